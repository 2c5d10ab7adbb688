#pragma once
// Base of a scene component registered as its class's single live instance: creating one
// makes it the instance (the latest wins, nothing is destroyed), and destroying any one of
// the class empties the instance, whether or not it was that one.
#include "engine/core/Component.h"

namespace wordhook {

template <class T>
class SingletonComponent : public wh::Component {
  public:
    /// The live instance, or nullptr.
    static T* Instance() { return instance_; }

    void Awake() override { SetInstance(static_cast<T*>(this)); }
    void OnDestroy() override { SetInstance(nullptr); }

  protected:
    static void SetInstance(T* t) { instance_ = t; }

  private:
    static inline T* instance_ = nullptr;
};

}  // namespace wordhook
