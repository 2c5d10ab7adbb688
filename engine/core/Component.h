#pragma once
// Components: behaviour attached to an object, called by the runtime at fixed points of
// the frame (see Runtime.h for the order).
#include "engine/core/Coroutine.h"
#include "engine/core/Handle.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace wh {

class Object;
struct Collision2D;  // defined by the physics layer

class Component {
  public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// The object this component is attached to (never null while live).
    Object* GetObject() const { return owner_; }
    /// True until Destroy is requested on the component or its object.
    bool Live() const { return token_->alive; }
    Handle<Component> GetHandle() { return {this, token_}; }
    template <class T>
    Handle<T> HandleAs() {
        return {static_cast<T*>(this), token_};
    }

    bool Enabled() const { return enabled_; }
    /// Enables or disables the component; runs OnEnable/OnDisable when that changes its state.
    void SetEnabled(bool on);
    /// Enabled, live, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// Runs the coroutine's body up to its first wait; the component owns its frame.
    void StartCoroutine(Task task);
    /// Stops every coroutine of this component; safe from inside a coroutine.
    void StopAllCoroutines();
    bool HasCoroutines() const { return !coroutines_.empty(); }

    // Hooks, in the order of their first call.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    /// Collision notices, delivered after the physics step that produced them.
    virtual void OnCollisionEnter2D(const Collision2D& /*c*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*c*/) {}

  private:
    friend class Object;
    friend class Runtime;
    struct Running {
        Task::Handle handle;
        bool stop = false;
        bool executing = false;
    };
    void Activate();
    void Deactivate();
    void RunEnable();
    void RunCoroutines(int64_t frame, double time, double realTime);
    void DestroyCoroutines();
    void Prune();

    Object* owner_ = nullptr;
    std::shared_ptr<LiveToken> token_ = std::make_shared<LiveToken>();
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledState_ = false;  // OnEnable called without a matching OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool inCoroutineList_ = false;
    bool pendingBuild_ = false;  // added inside a build scope whose hooks have not run yet
    bool destroyHookRun_ = false;
    int executing_ = 0;
    size_t regIndex_ = SIZE_MAX;
    std::vector<Running> coroutines_;
};

}  // namespace wh
