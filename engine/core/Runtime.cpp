/*
 * Runs the game's main loop and owns the lifetime of scenes, components, timers and worker
 * threads. Frame advances the clocks, then runs starts, phase hooks, updates, coroutines and
 * queued calls in a fixed order, leaving destruction and scene changes to the end so that earlier
 * steps work on a stable set of objects. Most requests made by game code are only queued:
 * destroys, starts, reparenting, posted calls and scene loads wait for the step that drains them.
 * Build and walk scopes are nested counters that hold back activation and parent changes until the
 * outermost scope closes. Start must come before the first Frame, and Shutdown runs the teardown
 * hooks once.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace wh {
namespace {
// Set by the constructor and cleared as the destructor's last step, so hooks run during teardown
// can still call Get().
Runtime* g_current = nullptr;
}

Runtime::Runtime(RuntimeConfig config) : config_(std::move(config)) {
    WH_ASSERT(!g_current, "only one Runtime may exist at a time");
    g_current = this;
    // An unnamed empty scene stands in until Start, because FindObject, ReloadScene and TearDown
    // use scene_ without a null check.
    scene_ = std::make_unique<Scene>("", -1);
}

Runtime::~Runtime() {
    Shutdown();
    // Shutdown returns early if it already ran, so workers begun after it are joined here.
    // Destroying a std::thread that is still joinable would end the process.
    JoinWorkers(true);
    scene_.reset();
    persistent_.roots_.clear();
    components_.clear();
    g_current = nullptr;
}

Runtime& Runtime::Get() {
    WH_ASSERT(g_current, "no Runtime exists");
    return *g_current;
}

bool Runtime::Exists() {
    return g_current != nullptr;
}

// ---------------------------------------------------------------- scenes

void Runtime::RegisterScene(std::string name, int buildIndex, SceneBuilder builder) {
    WH_ASSERT(!FindScene(name) && !FindScene(buildIndex),
              "scene name or build index registered twice");
    // pendingScene_ points into this vector, so it must not grow while a load is pending: a
    // reallocation would leave that pointer dangling.
    scenes_.push_back({std::move(name), buildIndex, std::move(builder)});
}

void Runtime::AddBeforeFirstSceneHook(std::function<void()> hook) {
    beforeFirstScene_.push_back(std::move(hook));
}

const Runtime::SceneEntry* Runtime::FindScene(const std::string& name) const {
    for (auto& s : scenes_)
        if (s.name == name) return &s;
    return nullptr;
}

const Runtime::SceneEntry* Runtime::FindScene(int index) const {
    for (auto& s : scenes_)
        if (s.buildIndex == index) return &s;
    return nullptr;
}

bool Runtime::HasScene(const std::string& name) const {
    return FindScene(name) != nullptr;
}

void Runtime::Start() {
    WH_ASSERT(!started_, "Runtime::Start called twice");
    started_ = true;
    for (auto& hook : beforeFirstScene_) hook();
    const SceneEntry* first = FindScene(0);
    WH_ASSERT(first, "no scene registered at build index 0");
    BuildScene(*first);
}

bool Runtime::LoadScene(const std::string& name) {
    const SceneEntry* e = FindScene(name);
    if (!e) {
        Log::Error("LoadScene: no scene named \"{}\"", name);
        return false;
    }
    // Only the choice is recorded, so the last request before the load is carried out wins.
    pendingScene_ = e;
    return true;
}

bool Runtime::LoadScene(int buildIndex) {
    const SceneEntry* e = FindScene(buildIndex);
    if (!e) {
        Log::Error("LoadScene: no scene at build index {}", buildIndex);
        return false;
    }
    pendingScene_ = e;
    return true;
}

void Runtime::ReloadScene() {
    LoadScene(scene_->BuildIndex());
}

Object* Runtime::FindObject(std::string_view path) const {
    // An inactive match in the active scene does not end the search; the persistent scene is still
    // tried.
    if (Object* o = scene_->Find(path); o && o->ActiveInHierarchy()) return o;
    if (Object* o = persistent_.Find(path); o && o->ActiveInHierarchy()) return o;
    return nullptr;
}

void Runtime::BuildScene(const SceneEntry& entry) {
    scene_ = std::make_unique<Scene>(entry.name, entry.buildIndex);
    BeginBuild();
    entry.builder(*scene_);
    EndBuild();
    for (size_t i = 0; i < sceneLoadedListeners_.size(); ++i) sceneLoadedListeners_[i].second();
}

void Runtime::EndBuild() {
    WH_ASSERT(buildDepth_ > 0, "EndBuild without BeginBuild");
    // Only the outermost scope activates anything. An Instantiate inside a scene builder takes the
    // depth from 1 to 2, and its EndBuild brings it back to 1 and returns here, so its components
    // activate together with the rest of the scene.
    if (--buildDepth_ > 0) return;
    std::vector<Component*> built;
    // The list is taken over first, so components built by the hooks below collect in a fresh list
    // for their own scope.
    built.swap(builtComponents_);
    // Every pending flag is cleared before the first Activate, so no component of this batch still
    // counts as pending while another's hooks run. Live() is tested in the second loop because an
    // earlier hook may have destroyed a later component.
    for (Component* c : built) c->pendingBuild_ = false;
    for (Component* c : built)
        if (c->Live() && c->owner_->ActiveInHierarchy()) c->Activate();
}

void Runtime::TearDown(Scene& scene) {
    // All roots are marked dead before any hook runs, and the disable hooks of the whole scene
    // finish before the first destroy hook, so an OnDisable can still reach components whose
    // OnDestroy has not run.
    for (auto& r : scene.roots_) r->MarkDead();
    BeginWalk();
    for (size_t i = 0; i < scene.roots_.size(); ++i) RunDisableHooks(scene.roots_[i].get());
    for (size_t i = 0; i < scene.roots_.size(); ++i) RunDestroyHooks(scene.roots_[i].get());
    EndWalk();
    // The destroy queues hold raw pointers, so they must be emptied while the scene still owns its
    // objects; clearing the roots first would leave them dangling.
    FlushDestroys();
    scene.roots_.clear();
}

void Runtime::RunDisableHooks(Object* o) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        c->StopAllCoroutines();
        if (c->enabledState_) {
            // Cleared before the call, so a second walk over the same component, from a queued
            // destroy and a scene teardown for instance, does not repeat OnDisable.
            c->enabledState_ = false;
            c->OnDisable();
        }
    }
    for (size_t i = 0; i < o->children_.size(); ++i) RunDisableHooks(o->children_[i].get());
}

void Runtime::RunDestroyHooks(Object* o) {
    for (size_t i = 0; i < o->components_.size(); ++i) RunDestroyHook(o->components_[i].get());
    for (size_t i = 0; i < o->children_.size(); ++i) RunDestroyHooks(o->children_[i].get());
}

void Runtime::RunDestroyHook(Component* c) {
    // A component that never awoke gets no OnDestroy, and the flag set before the call keeps the
    // hook to one run.
    if (c->awoken_ && !c->destroyHookRun_) {
        c->destroyHookRun_ = true;
        c->OnDestroy();
    }
}

void Runtime::DoLoadScene() {
    const SceneEntry* entry = pendingScene_;
    // Cleared before the teardown, so a LoadScene made by a hook of the old or the new scene stays
    // pending for the next load instead of being wiped.
    pendingScene_ = nullptr;
    TearDown(*scene_);
    BuildScene(*entry);
    sceneStartsDue_ = true;
}

void Runtime::FinishSceneLoad() {
    WH_ASSERT(started_, "Runtime::FinishSceneLoad before Start");
    if (quitRequested_) return;
    if (pendingScene_) DoLoadScene();
    if (!sceneStartsDue_) return;
    sceneStartsDue_ = false;
    RunStarts();
}

// ---------------------------------------------------------------- components

void Runtime::RegisterComponent(Component* c) {
    c->regIndex_ = components_.size();
    components_.push_back(c);
    if (c->updates_) {
        c->updateIndex_ = updaters_.size();
        updaters_.push_back(c);
    }
}

void Runtime::UnregisterComponent(Component* c) {
    // The slot is nulled, not erased, so loops walking these lists by index do not shift. The
    // indices become SIZE_MAX at the end, which makes a second call do nothing.
    if (c->regIndex_ < components_.size() && components_[c->regIndex_] == c) {
        components_[c->regIndex_] = nullptr;
        ++nullComponents_;
    }
    if (c->updateIndex_ < updaters_.size() && updaters_[c->updateIndex_] == c)
        updaters_[c->updateIndex_] = nullptr;
    c->regIndex_ = c->updateIndex_ = SIZE_MAX;
}

void Runtime::CompactComponents() {
    // Compacts only with at least 64 empty slots that make up a quarter of the list or more: 64
    // empty of 256 compacts, 64 of 300 does not. Both lists keep creation order, and the stored
    // indices are rewritten to match the new positions.
    if (nullComponents_ < 64 || nullComponents_ * 4 < components_.size()) return;
    size_t w = 0;
    for (size_t r = 0; r < components_.size(); ++r) {
        if (!components_[r]) continue;
        components_[r]->regIndex_ = w;
        components_[w++] = components_[r];
    }
    components_.resize(w);
    nullComponents_ = 0;
    w = 0;
    for (size_t r = 0; r < updaters_.size(); ++r) {
        if (!updaters_[r]) continue;
        updaters_[r]->updateIndex_ = w;
        updaters_[w++] = updaters_[r];
    }
    updaters_.resize(w);
}

int64_t Runtime::LiveComponentCount() const {
    int64_t n = 0;
    for (Component* c : components_)
        if (c && c->Live()) ++n;
    return n;
}

void Runtime::QueueStart(Component* c) {
    pendingStart_.push_back(c->GetHandle());
}

void Runtime::QueueCoroutines(Component* c) {
    coroutineOwners_.push_back(c->GetHandle());
}

void Runtime::QueueDestroy(Object* o) {
    destroyObjects_.push_back(o);
}

void Runtime::QueueDestroy(Component* c) {
    destroyComponents_.push_back(c);
}

void Runtime::QueueReparent(Object* o, Object* parent, bool keepWorld) {
    // toRoot tells a deliberate move to the root from a parent that died while the request waited;
    // EndWalk drops the request in the second case.
    reparents_.push_back({o->GetHandle(), parent ? parent->GetHandle() : Handle<Object>{},
                          parent == nullptr, keepWorld});
}

void Runtime::EndWalk() {
    WH_ASSERT(walkDepth_ > 0, "EndWalk without BeginWalk");
    if (--walkDepth_ > 0 || reparents_.empty()) return;
    std::vector<Reparent> todo;
    todo.swap(reparents_);
    for (auto& r : todo)
        if (r.obj.Live() && (r.toRoot || r.parent.Live()))
            r.obj->DoSetParent(r.toRoot ? nullptr : r.parent.Get(), r.keepWorld);
}

void Runtime::RunStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Handle<Component>> todo;
    // Swapped out first, so a component enabled by a Start hook waits for the next RunStarts.
    todo.swap(pendingStart_);
    for (auto& h : todo) {
        Component* c = h.Get();
        if (!c || c->started_) continue;
        if (!c->IsActiveAndEnabled()) {
            c->startQueued_ = false;  // queued again when it is next enabled
            continue;
        }
        c->started_ = true;
        c->Start();
    }
}

void Runtime::RunUpdates() {
    // The count is taken up front, so components created by an Update are first considered next
    // frame. The started_ test keeps Update from running before Start.
    size_t n = updaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updaters_[i];
        if (c && c->started_ && c->enabledState_ && c->Live()) c->Update();
    }
}

void Runtime::RunCoroutines() {
    if (coroutineOwners_.empty()) return;
    size_t n = coroutineOwners_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = coroutineOwners_[i].Get();
        if (c && c->owner_->ActiveInHierarchy()) c->RunCoroutines(frameCount_, time_, realTime_);
    }
    // An owner on an inactive object keeps its place while it has coroutines left. Clearing
    // inCoroutineList_ on removal records that the component is no longer listed.
    std::erase_if(coroutineOwners_, [](Handle<Component>& h) {
        Component* c = h.Get();
        if (c && !c->coroutines_.empty()) return false;
        if (c) c->inCoroutineList_ = false;
        return true;
    });
}

void Runtime::FlushDestroys() {
    // Hooks may destroy more; keep going until nothing is queued.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        std::vector<Component*> comps;
        comps.swap(destroyComponents_);
        // Single components go before whole objects, while their owners still exist to erase them
        // from.
        for (Component* c : comps) {
            c->StopAllCoroutines();
            if (c->enabledState_) {
                c->enabledState_ = false;
                c->OnDisable();
            }
            RunDestroyHook(c);
            auto& list = c->owner_->components_;
            std::erase_if(list, [c](auto& p) { return p.get() == c; });
        }
        std::vector<Object*> objs;
        objs.swap(destroyObjects_);
        BeginWalk();
        for (Object* o : objs) RunDisableHooks(o);
        for (Object* o : objs) RunDestroyHooks(o);
        EndWalk();
        for (Object* o : objs) o->DetachFromParent().reset();
    }
    CompactComponents();
}

// ---------------------------------------------------------------- frame

int Runtime::AddPhaseHook(FramePhase phase, PhaseHook hook) {
    hooks_.push_back({nextHookId_, phase, std::move(hook)});
    return nextHookId_++;
}

void Runtime::RemovePhaseHook(int id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Runtime::RunPhase(FramePhase phase, double dt) {
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].phase == phase) hooks_[i].fn(dt);
}

void Runtime::SetTimeScale(double s) {
    if (!std::isfinite(s) || s < 0) {
        Log::Warning("time scale {} ignored", s);
        return;
    }
    timeScale_ = s;
}

void Runtime::Frame(double realDt) {
    WH_ASSERT(started_, "Runtime::Frame before Start");
    // Non-finite input becomes 0 before the clamp, since std::clamp would pass NaN through. A
    // measured 0.25 s counts as 0.1 s and a negative time as 0.
    double dt = config_.headless
                    ? FIXED_DT
                    : std::clamp(std::isfinite(realDt) ? realDt : 0.0, 0.0, MAX_FRAME_DT);
    ++frameCount_;
    unscaledDeltaTime_ = dt;
    deltaTime_ = dt * timeScale_;
    realTime_ += dt;
    time_ += deltaTime_;

    // The RunStarts below covers any newly loaded scene, so FinishSceneLoad has no starts left to
    // run for it.
    sceneStartsDue_ = false;
    RunStarts();                      // 1
    RunPhase(FramePhase::Input, dt);  // 2
    accumulator_ += deltaTime_;       // 3
    int steps = 0;
    // The small tolerance keeps rounding from delaying a step that is due: a 0.05 s frame at scale
    // 1 yields its three steps.
    while (accumulator_ >= FIXED_DT - 1e-9 && steps < MAX_STEPS_PER_FRAME) {
        RunPhase(FramePhase::FixedStep, FIXED_DT);
        accumulator_ -= FIXED_DT;
        ++steps;
    }
    // At the step limit the backlog is cut to one step, so slow frames do not pile up physics
    // work. A 0.1 s frame holds six steps: four run, about 0.033 s remains, and that is cut to
    // about 0.0167 s.
    if (steps == MAX_STEPS_PER_FRAME) accumulator_ = std::min(accumulator_, FIXED_DT);
    RunUpdates();                             // 4
    RunCoroutines();                          // 5
    RunPhase(FramePhase::Tween, deltaTime_);  // 6
    // Joining comes before the queue is drained, so what a joined worker posted runs in this same
    // frame. With a window only finished workers are joined, so the frame does not wait for a long
    // job.
    JoinWorkers(config_.headless);            // 7
    RunQueueAndTimers();
    RunPhase(FramePhase::Render, dt);  // 8
    FlushDestroys();                   // 9
    if (pendingScene_) DoLoadScene();  // 10
    RunPhase(FramePhase::EndOfFrame, dt);
}

int Runtime::AddFocusListener(std::function<void(bool)> fn) {
    int id = nextHookId_++;
    focusListeners_.emplace_back(id, std::move(fn));
    return id;
}

void Runtime::RemoveFocusListener(int id) {
    std::erase_if(focusListeners_, [id](const auto& l) { return l.first == id; });
}

int Runtime::AddSceneLoadedListener(std::function<void()> fn) {
    int id = nextHookId_++;
    sceneLoadedListeners_.emplace_back(id, std::move(fn));
    return id;
}

void Runtime::RemoveSceneLoadedListener(int id) {
    std::erase_if(sceneLoadedListeners_, [id](const auto& l) { return l.first == id; });
}

void Runtime::SetFocus(bool focused) {
    focused_ = focused;
    for (size_t i = 0; i < focusListeners_.size(); ++i) focusListeners_[i].second(focused);
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->enabledState_ && c->Live()) c->OnApplicationFocus(focused);
    }
}

void Runtime::AddQuitHook(std::function<void()> hook) {
    quitHooks_.push_back(std::move(hook));
}

void Runtime::Shutdown() {
    if (shutDown_) return;
    // Set before the hooks, so a quit hook that calls Shutdown again returns at once. Quit hooks
    // run while both scenes are still intact.
    shutDown_ = true;
    for (auto it = quitHooks_.rbegin(); it != quitHooks_.rend(); ++it) (*it)();
    TearDown(*scene_);
    TearDown(persistent_);
    JoinWorkers(true);
}

// ---------------------------------------------------------------- threads and timers

void Runtime::Post(std::function<void()> fn) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(fn));
}

void Runtime::RunWorker(std::function<void()> job) {
    // The flag is shared on the heap because the Worker entry may move when the vector grows,
    // while the thread keeps writing to its own reference.
    auto done = std::make_shared<std::atomic<bool>>(false);
    auto run = [job = std::move(job), done]() {
        job();
        done->store(true);
    };
    try {
        // The thread gets a copy of run, so the original is still usable in the catch branch.
        workers_.push_back({std::thread(run), done});
    } catch (const std::system_error&) {
        run();  // no threads here (a page without workers): the job runs now, on this thread
    }
}

void Runtime::JoinWorkers(bool all) {
    if (workers_.empty()) return;
    for (auto& w : workers_)
        if (w.thread.joinable() && (all || w.done->load())) w.thread.join();
    // Only joined threads are no longer joinable, so a running one is never destroyed here.
    std::erase_if(workers_, [](Worker& w) { return !w.thread.joinable(); });
}

int Runtime::AddTimer(double seconds, std::function<void()> fn, bool realTime) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    // The due time is absolute on the chosen clock, so a scaled timer stands still while the time
    // scale is 0.
    double base = realTime ? realTime_ : time_;
    timers_.push_back({nextTimerId_, base + seconds, realTime, std::move(fn)});
    return nextTimerId_++;
}

void Runtime::CancelTimer(int id) {
    std::erase_if(timers_, [id](const Timer& t) { return t.id == id; });
}

void Runtime::RunQueueAndTimers() {
    {
        std::lock_guard lock(queueMutex_);
        // Callbacks run after the lock is released, so they can call Post without deadlocking;
        // what they post lands in queue_ and waits for the next drain.
        draining_.swap(queue_);
    }
    for (auto& fn : draining_) fn();
    draining_.clear();
    if (timers_.empty()) return;
    // Due timers in order of their due time; a callback may add or cancel timers.
    for (;;) {
        auto due = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            double now = it->real ? realTime_ : time_;
            // On equal due times the strict comparison keeps the timer added first.
            if (it->due <= now + 1e-9 && (due == timers_.end() || it->due < due->due)) due = it;
        }
        if (due == timers_.end()) break;
        // The callback is moved out and its entry erased before the call, because the callback may
        // change timers_. The search then starts afresh, so a zero-second timer it adds runs in
        // this same loop.
        auto fn = std::move(due->fn);
        timers_.erase(due);
        fn();
    }
}

// ---------------------------------------------------------------- templates

void Runtime::RegisterTemplate(std::string name, TemplateBuilder builder) {
    templates_[std::move(name)] = std::move(builder);
}

bool Runtime::HasTemplate(const std::string& name) const {
    return templates_.count(name) > 0;
}

Object* Runtime::Instantiate(const std::string& name, Object* parent) {
    auto it = templates_.find(name);
    if (it == templates_.end()) {
        Log::Error("no template named \"{}\"", name);
        return nullptr;
    }
    BeginBuild();
    Object* obj = it->second(parent);
    // Set before the build scope closes, so hooks run by EndBuild already see the template name,
    // which copying by object depends on.
    if (obj) obj->templateName_ = name;
    EndBuild();
    return obj;
}

Object* Runtime::Instantiate(const Object& original, Object* parent) {
    if (original.TemplateName().empty()) {
        Log::Error("\"{}\" was not built from a template and cannot be copied", original.Name());
        return nullptr;
    }
    return Instantiate(original.TemplateName(), parent);
}

}  // namespace wh
