#pragma once
// Objects: a named node in a scene with an active flag, a parent, ordered children, a
// transform and components. Objects own their children and their components.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wh {

class Scene;

class Object {
  public:
    /// Creates an active object under `parent`, or as a root of the active scene.
    static Object* Create(std::string name, Object* parent = nullptr);
    /// Requests destruction: at once the object, its subtree and their components answer
    /// "not live"; their disabled and destroyed hooks run and memory goes at the end of the frame.
    static void Destroy(Object* obj);
    static void Destroy(Component* c);
    /// Keeps a root object (and its subtree) alive across scene loads.
    static void DontDestroyOnLoad(Object* obj);

    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    /// Names from the root down, joined with '/'.
    std::string Path() const;
    bool Live() const { return token_->alive; }
    Handle<Object> GetHandle() { return {this, token_}; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Sets the own active flag; hooks of the subtree run when its hierarchy state changes.
    void SetActive(bool on);

    Object* Parent() const { return parent_; }
    /// Moves this object under `parent` (nullptr: a root of its scene), last among siblings.
    /// With keepWorld the world pose stays. Deferred while the hierarchy is being walked.
    void SetParent(Object* parent, bool keepWorld = false);
    size_t ChildCount() const { return children_.size(); }
    Object* Child(size_t i) const { return children_[i].get(); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    /// Finds a descendant by name or by a '/'-joined path of names; nullptr when absent.
    Object* Find(std::string_view path) const;
    Scene* GetScene() const { return scene_; }
    /// The template this object was built from by Runtime::Instantiate (empty otherwise).
    const std::string& TemplateName() const { return templateName_; }

    // Transform: local values relative to the parent; world values derived from the chain.
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q);
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);
    Mat4 LocalMatrix() const { return Mat4::TRS(localPosition_, localRotation_, localScale_); }
    Mat4 WorldMatrix() const;
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 p);
    Quat WorldRotation() const;
    void SetWorldRotation(Quat q);
    Vec3 LossyScale() const;

    /// Adds a component; its created and enabled hooks run at once when the object is active
    /// (or, inside a build scope, when the scope closes).
    template <class T, class... A>
    T* AddComponent(A&&... a) {
        auto c = std::make_unique<T>(std::forward<A>(a)...);
        c->kind_ = kind::IdOf<T>();
        c->updates_ = kind::Updates<T>();
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    /// The first live component that is a T (or derives from it), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (T* t = c->template As<T>(); t && c->Live()) return t;
        return nullptr;
    }
    /// Live components that are T on this object and its descendants, in hierarchy order.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (T* t = c->template As<T>(); t && c->Live()) out.push_back(t);
        for (auto& ch : children_)
            if (ch->Live()) ch->GetComponentsInChildren(out, includeInactive);
    }
    /// Live components that are T on this object and on the descendants whose own active flags
    /// are on, in hierarchy order; what lies above this object does not matter (a template's
    /// parts are the same wherever the copy was placed).
    template <class T>
    void GetComponentsInActiveSubtree(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (T* t = c->template As<T>(); t && c->Live()) out.push_back(t);
        for (auto& ch : children_)
            if (ch->Live() && ch->activeSelf_) ch->GetComponentsInActiveSubtree(out);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        std::vector<T*> v;
        GetComponentsInChildren(v, includeInactive);
        return v.empty() ? nullptr : v.front();
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Change tracking, for what keeps results between frames (layout, draw lists, bodies):
    // a cache notes the versions or stamps it was built from and is stale once they moved.
    // Stamps are readings of one change clock that ticks at every recorded change.
    /// Changes whenever any object moves to another parent or among its siblings, gains or
    /// loses a component (added or destroyed), or is destroyed.
    static uint64_t HierarchyVersion();
    /// Changes whenever this object's children change: one is added, leaves, is destroyed,
    /// moves among its siblings, is activated or deactivated, or gains or loses a component.
    uint64_t ChildrenVersion() const { return childrenVersion_; }
    /// When this object's world pose last changed: the latest change of its own or an
    /// ancestor's local position, rotation or scale, or of their parents.
    uint64_t PoseStamp() const;
    /// When anything in this subtree last changed that its picture can show: a transform, an
    /// active flag, children, components, a component's enabled flag, or what a component
    /// reported with MarkChanged.
    uint64_t SubtreeStamp() const { return subtreeStamp_; }
    /// Records a change of this object that caches of its subtree must see (components call it
    /// from their setters). Any time, on the main thread.
    void MarkChanged();
    /// The change clock now: every stamp recorded from here on is greater.
    static uint64_t ChangeClock();

  private:
    friend class Runtime;
    friend class Scene;
    friend class Component;
    Object(std::string name, Scene* scene);
    void Attach(std::unique_ptr<Component> c);
    void RefreshActive();
    void ApplyActive(bool nowActive);
    void MarkDead();
    void SetSceneRecursive(Scene* s);
    std::unique_ptr<Object> DetachFromParent();
    void DoSetParent(Object* parent, bool keepWorld);
    void PoseChanged();
    void ChildrenChanged();

    std::string name_;
    std::string templateName_;
    std::shared_ptr<LiveToken> token_ = std::make_shared<LiveToken>();
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    Object* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    uint64_t childrenVersion_ = 0;
    uint64_t poseStamp_ = 0;     // the last change of its own local pose or parent
    uint64_t subtreeStamp_ = 0;  // the last change anywhere in its subtree
};

/// A loaded scene: its name, build index and root objects.
class Scene {
  public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    size_t RootCount() const { return roots_.size(); }
    Object* Root(size_t i) const { return roots_[i].get(); }
    /// The first active root-or-descendant with this name or path; nullptr when absent.
    Object* Find(std::string_view path) const;

  private:
    friend class Object;
    friend class Runtime;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<Object>> roots_;
};

/// The name of the copy made for entry `index` of a list field: "<field>_<index>"
/// ("stageButtons_4"), the form the driver's paths and tests rely on.
std::string ListName(std::string_view field, size_t index);

}  // namespace wh
