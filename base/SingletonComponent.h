#pragma once
// Base of a scene component that registers itself as the one live instance of its class T
// (T derives from SingletonComponent<T>). The most recently created one wins; destroying
// any instance of T empties Instance, even when a later one is still alive.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace wordhook {

template <class T>
class SingletonComponent : public wh::Component {
  public:
    /// The live instance of T, or nullptr.
    static T* Instance() { return instance_.Get(); }

  protected:
    static void SetInstance(T* t) { instance_ = t ? t->template HandleAs<T>() : wh::Handle<T>{}; }
    /// Derived classes that override these call the base first.
    void Awake() override { SetInstance(static_cast<T*>(this)); }
    void OnDestroy() override { SetInstance(nullptr); }

  private:
    static inline wh::Handle<T> instance_;
};

}  // namespace wordhook
