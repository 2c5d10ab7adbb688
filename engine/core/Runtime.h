#pragma once
// The scene runtime: scenes, the frame loop, time, the main-thread queue, timers, workers,
// templates, resources and the hooks other engine layers plug into.
//
// One frame, in this order (the clocks and the frame count advance first):
//  1. Start of components enabled since the last frame
//  2. Input: events, UI routing and gesture notices            (FramePhase::Input)
//  3. Zero or more fixed physics steps of 1/60 s of scaled time (FramePhase::FixedStep),
//     each delivering the collision notices it produced
//  4. Update of every active component, in creation order
//  5. Coroutines resume
//  6. Tweens advance; collision notices raised outside a step (a collider disabled during
//     Update ends its contacts) are delivered                   (FramePhase::Tween)
//  7. Workers of this frame joined (headless), main-thread queue, due timers
//  8. Layout and drawing                                         (FramePhase::Render)
//  9. Deferred destroys: disabled, then destroyed hooks
// 10. A pending scene load: old scene disabled then destroyed hooks, then the new scene's
//     created and enabled hooks, then the scene-loaded listeners; its Start hooks run at the
//     next frame's step 1 (or, between frames, at FinishSceneLoad: the headless driver's).
// 11. End-of-frame hooks                                         (FramePhase::EndOfFrame)
// engine/core/README.md gives each component hook: when it runs and what it may do.
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <typeindex>
#include <vector>

namespace wh {

enum class FramePhase { Input, FixedStep, Tween, Render, EndOfFrame, Count };

struct RuntimeConfig {
    bool headless = true;  ///< fixed 1/60 s clock, workers joined every frame
    std::string contentDir;
    std::string dataDir;
    std::string cacheDir;
    std::string artCacheDir;  ///< the rasterised shipped art, read-only (empty: the build's)
};

class Runtime {
  public:
    static constexpr double FIXED_DT = 1.0 / 60.0;
    static constexpr int MAX_STEPS_PER_FRAME = 4;
    static constexpr double MAX_FRAME_DT = 0.1;

    explicit Runtime(RuntimeConfig config = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The one live runtime; asserts when there is none.
    static Runtime& Get();
    static bool Exists();
    const RuntimeConfig& Config() const { return config_; }
    bool Headless() const { return config_.headless; }

    // ---- scenes ----
    using SceneBuilder = std::function<void(Scene&)>;
    /// Registers a scene builder under a name and a build index (call before Start).
    void RegisterScene(std::string name, int buildIndex, SceneBuilder builder);
    /// Registers a function run once at Start, before the first scene loads.
    void AddBeforeFirstSceneHook(std::function<void()> hook);
    /// Runs the before-first-scene hooks and loads the scene at build index 0.
    void Start();
    /// Loads a scene by name at the end of this frame; false (and an error line) when unknown.
    bool LoadScene(const std::string& name);
    bool LoadScene(int buildIndex);
    /// Reloads the active scene (by its build index) at the end of this frame.
    void ReloadScene();
    Scene& ActiveScene() { return *scene_; }
    Scene& PersistentScene() { return persistent_; }
    bool HasScene(const std::string& name) const;
    /// Finds an active object by name or '/'-path in the active and persistent scenes.
    Object* FindObject(std::string_view path) const;

    // ---- the frame ----
    /// Steps one frame. Headless runs ignore realDt and advance exactly 1/60 s; a window
    /// passes its measured frame time, capped at 0.1 s.
    void Frame(double realDt = FIXED_DT);
    using PhaseHook = std::function<void(double dt)>;
    /// Adds a hook run at `phase` every frame (FixedStep: once per physics step, dt = 1/60).
    int AddPhaseHook(FramePhase phase, PhaseHook hook);
    void RemovePhaseHook(int id);
    /// Adds a function run when the game closes normally (flushes, goodbyes), newest first.
    void AddQuitHook(std::function<void()> hook);
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    /// Closes the game: quit hooks, then every scene's disabled and destroyed hooks.
    void Shutdown();
    /// App focus lost or regained: OnApplicationFocus on every active component.
    void SetFocus(bool focused);
    bool Focused() const { return focused_; }
    /// Between frames only (the driver, before it answers the next command): does a scene
    /// load still pending and runs the Start hooks of a scene loaded since the last frame's
    /// step 1, so the new scene is set up as its first frame would find it. Does nothing when
    /// no scene changed or the game is closing.
    void FinishSceneLoad();
    /// Adds a function called whenever a scene has been built (at Start and at every load),
    /// after its created and enabled hooks; returns an id for RemoveSceneLoadedListener.
    int AddSceneLoadedListener(std::function<void()> fn);
    /// Removes a scene-loaded listener; unknown ids are ignored.
    void RemoveSceneLoadedListener(int id);
    /// Adds a function told of every SetFocus before the components are (input drops its
    /// fingers on focus loss); returns an id for RemoveFocusListener.
    int AddFocusListener(std::function<void(bool focused)> fn);
    /// Removes a focus listener; unknown ids are ignored.
    void RemoveFocusListener(int id);

    // ---- time ----
    double Time() const { return time_; }
    double RealTime() const { return realTime_; }
    double DeltaTime() const { return deltaTime_; }
    double UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    double TimeScale() const { return timeScale_; }
    /// Sets the time scale (0 pauses game time and physics); negative or non-finite is ignored.
    void SetTimeScale(double s);
    int64_t FrameCount() const { return frameCount_; }
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // ---- threads and timers ----
    /// Queues fn for the main thread (step 7); callable from any thread.
    void Post(std::function<void()> fn);
    /// Runs job on a worker thread. Headless runs join it at step 7 of this frame. Where no
    /// thread can be started (a page without workers) the job runs at once, before this returns.
    void RunWorker(std::function<void()> job);
    /// Calls fn on the main thread after `seconds` of real time (or scaled time); returns an id.
    int AddTimer(double seconds, std::function<void()> fn, bool realTime = true);
    void CancelTimer(int id);

    // ---- components ----
    /// Every live component that is a T (or derives from it) on an active object.
    template <class T>
    void FindAll(std::vector<T*>& out) const {
        for (Component* c : components_)
            if (T* t = c ? c->As<T>() : nullptr;
                t && c->Live() && c->GetObject()->ActiveInHierarchy())
                out.push_back(t);
    }
    template <class T>
    T* FindFirst() const {
        for (Component* c : components_)
            if (T* t = c ? c->As<T>() : nullptr;
                t && c->Live() && c->GetObject()->ActiveInHierarchy())
                return t;
        return nullptr;
    }

    // ---- templates and resources ----
    using TemplateBuilder = std::function<Object*(Object* parent)>;
    /// Registers a named template; a copy is a fresh build of it.
    void RegisterTemplate(std::string name, TemplateBuilder builder);
    bool HasTemplate(const std::string& name) const;
    /// Builds a copy under `parent` (nullptr: a root of the active scene). Its created and
    /// enabled hooks have run when it returns. nullptr and an error line when unknown.
    Object* Instantiate(const std::string& name, Object* parent = nullptr);
    /// A copy of an authored object: a fresh build, under `parent`, of the template `original`
    /// was built from (what was changed on the original after its build is not copied).
    /// nullptr and an error line when `original` was not built from a template.
    Object* Instantiate(const Object& original, Object* parent = nullptr);
    /// Registers a resource loader; Load<T> calls it on every load.
    template <class T>
    void RegisterResource(std::string name, std::function<std::shared_ptr<T>()> loader) {
        resources_[std::move(name)] = [loader]() -> std::any { return loader(); };
    }
    /// Loads a resource by name; nullptr and an error line when unknown or of another type.
    template <class T>
    std::shared_ptr<T> LoadResource(const std::string& name) {
        auto it = resources_.find(name);
        if (it == resources_.end()) {
            Log::Error("resource \"{}\" is not registered", name);
            return nullptr;
        }
        std::any v = it->second();
        if (auto* p = std::any_cast<std::shared_ptr<T>>(&v)) return *p;
        Log::Error("resource \"{}\" is not of the requested type", name);
        return nullptr;
    }

    /// While a build scope is open, created/enabled hooks wait until it closes, so builders
    /// can set fields before Awake runs (as authored data would be).
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    bool Building() const { return buildDepth_ > 0; }

    // Hierarchy walks: changes of parents requested during a walk wait until it ends.
    void BeginWalk() { ++walkDepth_; }
    void EndWalk();
    bool Walking() const { return walkDepth_ > 0; }

    int64_t LiveComponentCount() const;

  private:
    friend class Object;
    friend class Component;
    struct SceneEntry {
        std::string name;
        int buildIndex;
        SceneBuilder builder;
    };
    struct Timer {
        int id;
        double due;
        bool real;
        std::function<void()> fn;
    };
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void RegisterComponent(Component* c);
    void UnregisterComponent(Component* c);
    void QueueStart(Component* c);
    void QueueCoroutines(Component* c);
    void QueueDestroy(Object* o);
    void QueueDestroy(Component* c);
    void QueueReparent(Object* o, Object* parent, bool keepWorld);
    void RunStarts();
    void RunUpdates();
    void RunCoroutines();
    void RunQueueAndTimers();
    void JoinWorkers(bool all);
    void FlushDestroys();
    void DoLoadScene();
    void BuildScene(const SceneEntry& entry);
    void TearDown(Scene& scene);
    void RunDisableHooks(Object* o);
    void RunDestroyHooks(Object* o);
    void RunDestroyHook(Component* c);
    void RunPhase(FramePhase phase, double dt);
    void CompactComponents();
    const SceneEntry* FindScene(const std::string& name) const;
    const SceneEntry* FindScene(int index) const;

    RuntimeConfig config_;
    std::vector<SceneEntry> scenes_;
    std::vector<std::function<void()>> beforeFirstScene_;
    std::vector<std::function<void()>> quitHooks_;
    std::unique_ptr<Scene> scene_;
    Scene persistent_{"DontDestroyOnLoad", -1};
    const SceneEntry* pendingScene_ = nullptr;

    std::vector<Component*> components_;  // creation order; null where destroyed
    std::vector<Component*> updaters_;    // those whose class has an Update, likewise
    size_t nullComponents_ = 0;
    std::vector<Handle<Component>> pendingStart_;
    std::vector<Handle<Component>> coroutineOwners_;
    std::vector<Object*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    struct Reparent {
        Handle<Object> obj, parent;
        bool toRoot;
        bool keepWorld;
    };
    std::vector<Reparent> reparents_;
    std::vector<Component*> builtComponents_;
    int buildDepth_ = 0;
    int walkDepth_ = 0;

    struct Hook {
        int id;
        FramePhase phase;
        PhaseHook fn;
    };
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;
    std::vector<std::pair<int, std::function<void(bool)>>> focusListeners_;
    std::vector<std::pair<int, std::function<void()>>> sceneLoadedListeners_;

    std::map<std::string, TemplateBuilder> templates_;
    std::map<std::string, std::function<std::any()>> resources_;

    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
    std::vector<std::function<void()>> draining_;
    std::vector<Worker> workers_;
    std::vector<Timer> timers_;
    int nextTimerId_ = 1;

    double time_ = 0, realTime_ = 0, deltaTime_ = 0, unscaledDeltaTime_ = 0;
    double timeScale_ = 1, accumulator_ = 0;
    int64_t frameCount_ = 0;
    int targetFrameRate_ = 60;
    bool focused_ = true;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    bool started_ = false;
    bool sceneStartsDue_ = false;  // a scene was loaded and its Start hooks have not run
};

}  // namespace wh
