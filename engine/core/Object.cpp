/*
 * Keeps the object tree and tells caches what changed in it. A parent's children list or a scene's
 * root list owns an object, while parent_ and scene_ are plain pointers back that must change
 * together with those lists. Changes stamp the object and its ancestors from one shared clock.
 * Activation walks a subtree and runs component hooks, and SetParent calls made during a walk are
 * queued in the Runtime. Destroy marks things dead at once and leaves the rest to the Runtime's
 * queue.
 */
#include "engine/core/Object.h"

#include "engine/core/Runtime.h"

#include <algorithm>

namespace wh {
namespace {
uint64_t g_clock = 0;      // the change clock: ticks at every recorded change
uint64_t g_hierarchy = 0;  // parents, children and components anywhere
}  // namespace

uint64_t Object::HierarchyVersion() {
    return g_hierarchy;
}

uint64_t Object::ChangeClock() {
    return g_clock;
}

void Object::MarkChanged() {
    uint64_t now = ++g_clock;
    // One tick serves the whole chain: if the clock goes from 7 to 8, this object and its
    // ancestors all read 8, while siblings keep their stamps.
    for (Object* o = this; o; o = o->parent_) o->subtreeStamp_ = now;
}

void Object::PoseChanged() {
    MarkChanged();
    poseStamp_ = g_clock;
}

// Descendants are not stamped when an ancestor moves; the maximum up the chain finds the move
// instead. Own stamp 5, parent 9 and root 3 give 9.
uint64_t Object::PoseStamp() const {
    uint64_t s = poseStamp_;
    for (const Object* o = parent_; o; o = o->parent_) s = std::max(s, o->poseStamp_);
    return s;
}

// A child was added, left, moved, was (de)activated or changed its components.
void Object::ChildrenChanged() {
    ++childrenVersion_;
}

Object::Object(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}

Object::~Object() {
    // Children first, then our components, so no component outlives its object.
    children_.clear();
    components_.clear();
}

Object* Object::Create(std::string name, Object* parent) {
    auto& rt = Runtime::Get();
    Scene* scene = parent ? parent->scene_ : rt.scene_.get();
    WH_ASSERT(scene, "Object::Create needs an active scene or a parent");
    std::unique_ptr<Object> obj(new Object(std::move(name), scene));
    Object* raw = obj.get();
    if (parent) {
        raw->parent_ = parent;
        // activeSelf_ starts true, so the parent's state alone decides. No hooks are due, as there
        // are no components yet.
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(obj));
    } else {
        raw->activeInHierarchy_ = true;
        scene->roots_.push_back(std::move(obj));
    }
    if (parent) parent->ChildrenChanged();
    raw->PoseChanged();
    return raw;
}

void Object::Destroy(Object* obj) {
    // A second call stops here, since MarkDead has cleared the flag, so an object is queued only
    // once.
    if (!obj || !obj->Live()) return;
    obj->MarkChanged();
    if (obj->parent_) obj->parent_->ChildrenChanged();
    obj->MarkDead();
    Runtime::Get().QueueDestroy(obj);
}

void Object::Destroy(Component* c) {
    if (!c || !c->Live()) return;
    c->token_->alive = false;
    ++g_hierarchy;
    if (Object* o = c->owner_) {
        o->MarkChanged();
        if (o->parent_) o->parent_->ChildrenChanged();
    }
    Runtime::Get().QueueDestroy(c);
}

void Object::MarkDead() {
    ++g_hierarchy;
    token_->alive = false;
    for (auto& c : components_) c->token_->alive = false;
    for (auto& ch : children_) ch->MarkDead();
}

void Object::DontDestroyOnLoad(Object* obj) {
    if (!obj || !obj->Live()) return;
    auto& rt = Runtime::Get();
    // A child is owned by its parent and cannot change scenes alone, so the topmost ancestor moves
    // with everything under it.
    Object* root = obj;
    while (root->parent_) root = root->parent_;
    if (root != obj)
        Log::Warning("DontDestroyOnLoad on \"{}\" keeps its root \"{}\"", obj->Path(), root->name_);
    if (root->scene_ == &rt.persistent_) return;
    auto& roots = root->scene_->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == root; });
    WH_ASSERT(it != roots.end(), "root object missing from its scene");
    std::unique_ptr<Object> owned = std::move(*it);
    roots.erase(it);
    rt.persistent_.roots_.push_back(std::move(owned));
    root->SetSceneRecursive(&rt.persistent_);
}

void Object::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& ch : children_) ch->SetSceneRecursive(s);
}

std::string Object::Path() const {
    std::string p = name_;
    for (const Object* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

void Object::Attach(std::unique_ptr<Component> c) {
    auto& rt = Runtime::Get();
    Component* raw = c.get();
    raw->owner_ = this;
    if (!Live()) raw->token_->alive = false;
    components_.push_back(std::move(c));
    ++g_hierarchy;
    MarkChanged();
    if (parent_) parent_->ChildrenChanged();
    rt.RegisterComponent(raw);
    // Inside a build scope the hooks wait: the component is listed for later, and ApplyActive
    // skips it while pendingBuild_ is set.
    if (rt.Building()) {
        raw->pendingBuild_ = true;
        rt.builtComponents_.push_back(raw);
    } else if (activeInHierarchy_) {
        raw->Activate();
    }
}

void Object::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    MarkChanged();
    if (parent_) parent_->ChildrenChanged();
    RefreshActive();
}

void Object::RefreshActive() {
    // A root counts as having an active parent. Turning on an object under an inactive parent
    // leaves now false, so no hooks run.
    bool now = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : true);
    if (now != activeInHierarchy_) ApplyActive(now);
}

void Object::ApplyActive(bool now) {
    auto& rt = Runtime::Get();
    activeInHierarchy_ = now;
    rt.BeginWalk();
    // Indexing with a fresh size() each turn survives a hook that adds a component and makes the
    // vector reallocate.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->pendingBuild_ || !c->Live()) continue;
        if (now)
            c->Activate();
        else
            c->Deactivate();
        if (activeInHierarchy_ != now) {  // a hook flipped us again; that call walked the rest
            rt.EndWalk();
            return;
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        Object* ch = children_[i].get();
        // A child whose own flag is off stays off when its parent turns on, and its subtree is not
        // walked.
        bool childNow = now && ch->activeSelf_;
        if (ch->activeInHierarchy_ != childNow) ch->ApplyActive(childNow);
    }
    rt.EndWalk();
}

int Object::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return int(i);
    return -1;
}

void Object::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    int from = SiblingIndex();
    if (from < 0) return;
    index = std::clamp(index, 0, int(list.size()) - 1);
    if (index == from) return;
    auto owned = std::move(list[from]);
    list.erase(list.begin() + from);
    // index is the final position: moving A to 2 in A, B, C, D first leaves B, C, D and then gives
    // B, C, A, D.
    list.insert(list.begin() + index, std::move(owned));
    ++g_hierarchy;
    MarkChanged();
    if (parent_) parent_->ChildrenChanged();
}

std::unique_ptr<Object> Object::DetachFromParent() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
    WH_ASSERT(it != list.end(), "object missing from its parent");
    std::unique_ptr<Object> owned = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    return owned;
}

void Object::SetParent(Object* parent, bool keepWorld) {
    auto& rt = Runtime::Get();
    // ApplyActive steps through children_ by index, so moving an object in the middle of a walk
    // could skip or repeat siblings.
    if (rt.Walking()) {
        rt.QueueReparent(this, parent, keepWorld);
        return;
    }
    DoSetParent(parent, keepWorld);
}

void Object::DoSetParent(Object* parent, bool keepWorld) {
    for (Object* p = parent; p; p = p->parent_)
        WH_ASSERT(p != this, "SetParent would make an object its own ancestor");
    // World values are computed from the parent chain, so they must be read before the object
    // leaves it.
    Vec3 worldPos = WorldPosition();
    Quat worldRot = WorldRotation();
    Vec3 worldScale = LossyScale();
    Scene* scene = parent ? parent->scene_ : scene_;
    if (parent_) {
        // The old parent is told while the link still exists; PoseChanged below climbs only the
        // new chain.
        parent_->ChildrenChanged();
        parent_->MarkChanged();
    }
    std::unique_ptr<Object> owned = DetachFromParent();
    parent_ = parent;
    if (parent)
        parent->children_.push_back(std::move(owned));
    else
        scene->roots_.push_back(std::move(owned));
    ++g_hierarchy;
    if (parent) parent->ChildrenChanged();
    PoseChanged();
    SetSceneRecursive(scene);
    if (keepWorld) {
        SetWorldPosition(worldPos);
        SetWorldRotation(worldRot);
        Vec3 ps = parent ? parent->LossyScale() : Vec3{1, 1, 1};
        // Dividing by the parent's scale undoes LossyScale: world 6 under a parent of 2 becomes
        // local 3. Where the parent's scale is 0 no local value could restore it, so the world
        // value is stored as it is.
        SetLocalScale({ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                       ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0 ? worldScale.z / ps.z : worldScale.z});
    }
    // Runs last, so hooks see the new parent, scene and pose.
    RefreshActive();
}

namespace {
// The first live object of `list` named by the path's first name, then the rest of the path
// below it; each level may hold several objects of one name, so later ones are tried too.
Object* FindIn(const std::vector<std::unique_ptr<Object>>& list, std::string_view path) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& o : list) {
        if (!o->Live() || o->Name() != head) continue;
        if (slash == std::string_view::npos) return o.get();
        if (Object* found = o->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}
}  // namespace

Object* Object::Find(std::string_view path) const {
    return FindIn(children_, path);
}

Mat4 Object::WorldMatrix() const {
    return parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vec3 Object::WorldPosition() const {
    return WorldMatrix().TransformPoint({0, 0, 0});
}

Quat Object::WorldRotation() const {
    return parent_ ? parent_->WorldRotation() * localRotation_ : localRotation_;
}

// Multiplies axis by axis and ignores rotation, so for a rotated child under an unevenly scaled
// parent it differs from the stretch in WorldMatrix.
Vec3 Object::LossyScale() const {
    return parent_ ? parent_->LossyScale().Scale(localScale_) : localScale_;
}

void Object::SetLocalPosition(Vec3 p) {
    // An identical value must not tick the clock, or caches that compare stamps would go stale for
    // nothing.
    if (SameBits(p, localPosition_)) return;
    localPosition_ = p;
    PoseChanged();
}

void Object::SetLocalRotation(Quat q) {
    if (SameBits(q, localRotation_)) return;
    localRotation_ = q;
    PoseChanged();
}

void Object::SetLocalScale(Vec3 s) {
    if (SameBits(s, localScale_)) return;
    localScale_ = s;
    PoseChanged();
}

void Object::SetWorldPosition(Vec3 p) {
    if (!parent_) return SetLocalPosition(p);
    // Undoes the parent's translation, then its rotation, then its scale. With an unrotated parent
    // at x = 10 and scale 2, world x 14 gives d.x 4 and local x 2.
    Vec3 d = parent_->WorldRotation().Inverse().Rotate(p - parent_->WorldPosition());
    Vec3 s = parent_->LossyScale();
    SetLocalPosition(
        {s.x != 0 ? d.x / s.x : d.x, s.y != 0 ? d.y / s.y : d.y, s.z != 0 ? d.z / s.z : d.z});
}

void Object::SetWorldRotation(Quat q) {
    // Solves parent * local = q for local, so the inverse goes on the left.
    SetLocalRotation(parent_ ? parent_->WorldRotation().Inverse() * q : q);
}

Scene::~Scene() {
    roots_.clear();
}

Object* Scene::Find(std::string_view path) const {
    return FindIn(roots_, path);
}

std::string ListName(std::string_view field, size_t index) {
    return std::string(field) + '_' + std::to_string(index);
}

}  // namespace wh
