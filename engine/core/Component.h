#pragma once
// Components: behaviour attached to an object, called by the runtime at fixed points of
// the frame (see Runtime.h for the order).
#include "engine/core/Coroutine.h"
#include "engine/core/Handle.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace wh {

class Component;
class Object;
struct Collision2D;  // defined by the physics layer

// Kinds: a small number for every class of component an object is given, so asking whether a
// component is a T costs one table read instead of a dynamic_cast (which walks the class's
// bases and compares their type names as text). Each asked-for T keeps a table indexed by
// kind: the offset from the Component to its T part, learnt by one dynamic_cast the first time
// that pair meets. A component's class is fixed for its life, so the answer never changes.
namespace kind {
inline constexpr int32_t UNKNOWN = INT32_MIN;   // this pair has not met yet
inline constexpr int32_t NONE = INT32_MIN + 1;  // the kind is not a T
/// A new kind number (1, 2, …); 0 means "not known", for components made outside AddComponent.
uint32_t NewId();
/// The kind number of class T, the same for the whole run.
template <class T>
uint32_t IdOf() {
    static const uint32_t id = NewId();
    return id;
}
/// True when class T (or a class between it and Component) has an Update of its own; the
/// frame calls Update only on those.
template <class T>
constexpr bool Updates() {
    return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
}
/// The offsets to a T's part, by kind (never destroyed: lookups may run during exit).
template <class T>
std::vector<int32_t>& Offsets() {
    static auto* table = new std::vector<int32_t>;
    return *table;
}
}  // namespace kind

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
    /// This component as a T (its class, a class it derives from, or another base of its
    /// class), or nullptr. Main thread only.
    template <class T>
    T* As() {
        std::vector<int32_t>& offsets = kind::Offsets<T>();
        int32_t at = kind_ < offsets.size() ? offsets[kind_] : kind::UNKNOWN;
        if (at == kind::UNKNOWN) {
            T* t = dynamic_cast<T*>(this);
            if (kind_ == 0) return t;
            at = t ? int32_t(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(this))
                   : kind::NONE;
            if (offsets.size() <= kind_) offsets.resize(kind_ + 1, kind::UNKNOWN);
            offsets[kind_] = at;
        }
        return at == kind::NONE ? nullptr
                                : reinterpret_cast<T*>(reinterpret_cast<char*>(this) + at);
    }
    template <class T>
    const T* As() const {
        return const_cast<Component*>(this)->As<T>();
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
    uint32_t kind_ = 0;    // kind::IdOf its class, set by Object::AddComponent
    bool updates_ = true;  // its class has an Update of its own (kind::Updates)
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
    size_t updateIndex_ = SIZE_MAX;
    std::vector<Running> coroutines_;
};

}  // namespace wh
