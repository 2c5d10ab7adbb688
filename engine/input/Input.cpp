/*
 * Collects raw touches and virtual turns in a queue and, once per frame, turns them into a touch
 * list for polling and into pointer and gesture notices for listeners. The Queue functions check
 * each event against the events queued before it. ProcessFrame then runs the frame sources,
 * handles the queue in order and has the recognizer send the summed rotation. Finger state is
 * therefore held twice: the queued side runs ahead of the handled side until the queue is drained.
 * It all lives in one static State without locking, so calls must come from one thread, and Attach
 * hooks it to a runtime.
 */
#include "engine/input/Input.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/GestureRecognizer.h"

#include <algorithm>
#include <map>
#include <utility>

namespace wh {
namespace {

using SourceKey = std::pair<InputSource, int64_t>;

struct RawEvent {
    enum class Kind { Touch, TurnBegin, Turn, TurnEnd, CancelAll } kind;
    explicit RawEvent(Kind k) : kind(k) {}
    SourceKey key{};
    TouchPhase phase = TouchPhase::Began;
    Vec2 pos;
    float degrees = 0;
};

// An empty fn marks an entry as removed; the entry stays in the list until no dispatch is running.
// The owned flag tells a listener that never had an owner from one whose owner is gone, since both
// give a null owner.
template <class Fn>
struct Listener {
    int id;
    bool owned;
    Handle<Component> owner;
    Fn fn;
};

struct Queued {  // a finger as of the events queued so far
    Vec2 pos;
    // Taken from a counter that grows with each queued touch-down, so DownKeys can sort by age
    // although the map is sorted by key.
    int64_t order;
};

struct State {
    Runtime* runtime = nullptr;
    int phaseHook = 0, focusHook = 0;
    bool logNotices = true;

    std::vector<RawEvent> queue;
    std::map<SourceKey, Queued> queued;
    int64_t queuedOrder = 0;
    // Producer-side view of the virtual turn; the recognizer learns of it when the TurnBegin event
    // is handled.
    bool turnQueued = false;

    // Kept in touch-down order, so front() is the oldest. A lifted finger stays here with its
    // final phase until the next ProcessFrame.
    std::vector<Touch> touches;
    std::map<SourceKey, int> fingerOf;  // live raw key -> fingerId
    // The finger that drives pointer notices, or -1. It is set when a finger lands on an empty
    // screen and is not passed on when that finger lifts while others stay down.
    int primaryId = -1;
    Vec2 lastPointer;
    GestureRecognizer recognizer;

    std::vector<Listener<Input::PointerFn>> pointerListeners;
    std::vector<Listener<Input::GestureFn>> gestureListeners;
    std::vector<std::pair<int, std::function<void(double)>>> frameSources;
    int nextId = 1;
    // Nesting depth of Dispatch, because a listener can set off another dispatch. Entries may be
    // erased from the listener lists only at zero.
    int dispatching = 0;
};

State& S() {
    static State s;
    return s;
}

// Walks by index because a listener may add others, and the growing vector would invalidate
// iterators. Removal during the walk just empties fn, so indices keep their meaning.
template <class L, class E>
void Dispatch(std::vector<L>& list, const E& event) {
    auto& s = S();
    ++s.dispatching;
    size_t n = list.size();  // listeners added meanwhile hear from the next event on
    for (size_t i = 0; i < n; ++i) {
        if (!list[i].fn) continue;
        if (list[i].owned) {
            Component* c = list[i].owner.Get();
            if (!c) {
                list[i].fn = nullptr;
                continue;
            }
            // An inactive owner misses this event but keeps its subscription.
            if (!c->IsActiveAndEnabled()) continue;
        }
        // The copy also keeps the running function alive if a listener added during the call makes
        // the vector reallocate.
        auto fn = list[i].fn;  // the listener may remove itself
        fn(event);
    }
    // Both lists are swept, since a pointer listener may have removed a gesture listener or the
    // other way round.
    if (--s.dispatching == 0) {
        std::erase_if(s.pointerListeners, [](auto& x) { return !x.fn; });
        std::erase_if(s.gestureListeners, [](auto& x) { return !x.fn; });
    }
}

void OnGesture(const Gesture& g) {
    auto& s = S();
    if (s.logNotices) {
        if (g.notice == GestureNotice::Transformed)
            Log::Info("gesture: transformed by {:+.2f} deg", g.deltaRotation);
        else if (g.notice == GestureNotice::Pressed || g.notice == GestureNotice::Released)
            Log::Info("gesture: {} at ({:.0f}, {:.0f})", GestureNoticeName(g.notice), g.position.x,
                      g.position.y);
        else
            Log::Info("gesture: {}", GestureNoticeName(g.notice));
    }
    Dispatch(s.gestureListeners, g);
}

// Once per process is enough: GestureRecognizer::Reset leaves the sink in place.
void EnsureSink() {
    static bool done = false;
    if (!done) {
        S().recognizer.SetSink(OnGesture);
        done = true;
    }
}

// Returns the lowest id not in the touch list. Lifted fingers still count until the next frame: if
// 0 and 1 are down and 0 lifts, a finger landing in that same frame gets 2, while one landing a
// frame later gets 0.
int FreeFingerId() {
    auto& s = S();
    for (int id = 0;; ++id) {
        bool used = std::any_of(s.touches.begin(), s.touches.end(),
                                [id](const Touch& t) { return t.fingerId == id; });
        if (!used) return id;
    }
}

Touch* FindTouch(int fingerId) {
    for (auto& t : S().touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void SendPointer(PointerPhase phase, const Touch& t, Vec2 delta, bool cancelled = false) {
    PointerNotice e;
    e.phase = phase;
    e.pointerId = t.fingerId;
    e.position = t.position;
    e.delta = delta;
    e.cancelled = cancelled;
    Dispatch(S().pointerListeners, e);
}

void FingerBegan(const SourceKey& key, Vec2 pos) {
    auto& s = S();
    // Must be read before FingerDown below adds this finger to the count.
    bool screenEmpty = s.recognizer.FingerCount() == 0;
    Touch t;
    t.fingerId = FreeFingerId();
    t.position = pos;
    t.phase = TouchPhase::Began;
    s.touches.push_back(t);
    s.fingerOf[key] = t.fingerId;
    if (screenEmpty) s.primaryId = t.fingerId;
    if (t.fingerId == s.primaryId) SendPointer(PointerPhase::Down, t, {});
    s.recognizer.FingerDown(t.fingerId, pos);
}

void FingerMovedOrEnded(const SourceKey& key, TouchPhase phase, Vec2 pos) {
    auto& s = S();
    auto it = s.fingerOf.find(key);
    if (it == s.fingerOf.end()) return;  // lost to a cancel before this event was handled
    int id = it->second;
    Touch* t = FindTouch(id);
    if (!t) return;
    Vec2 delta = pos - t->position;
    // Sums over the frame, while the pointer notice carries just its own step: moves of 3 and 4
    // pixels leave 7 here but send 3, then 4.
    t->deltaPosition += delta;
    t->position = pos;
    if (phase == TouchPhase::Moved) {
        // A finger that lands and moves in one frame stays Began, so code that polls once per
        // frame does not miss the start.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        if (id == s.primaryId) SendPointer(PointerPhase::Move, *t, delta);
        s.recognizer.FingerMove(id, pos);
        return;
    }
    t->phase = phase;
    // Dropping the key first lets the same raw key begin again later in this queue as a new
    // finger.
    s.fingerOf.erase(it);
    Touch copy = *t;  // listeners may queue events; keep our own copy
    if (id == s.primaryId) {
        s.primaryId = -1;
        SendPointer(PointerPhase::Up, copy, delta, phase == TouchPhase::Canceled);
    }
    s.recognizer.FingerUp(id, pos);
}

void CancelEverything() {
    auto& s = S();
    // Ended before the fingers go; otherwise the turn would hold the transform open past the last
    // finger's Released notice.
    s.recognizer.VirtualTurnEnd();
    // Newest first, so the transform completes before the release comes.
    std::map<int, SourceKey> keyOf;
    // Inverts the map to get from finger id to raw key. Touches that already ended have no key
    // here and are skipped, so they are not ended twice.
    for (auto& [key, id] : s.fingerOf) keyOf[id] = key;
    std::vector<std::pair<SourceKey, Vec2>> order;
    for (auto t = s.touches.rbegin(); t != s.touches.rend(); ++t)
        if (auto k = keyOf.find(t->fingerId); k != keyOf.end())
            order.emplace_back(k->second, t->position);
    // Works from the collected list because each call erases from fingerOf.
    for (auto& [key, pos] : order) FingerMovedOrEnded(key, TouchPhase::Canceled, pos);
}

void HandleEvent(const RawEvent& e) {
    auto& s = S();
    switch (e.kind) {
        case RawEvent::Kind::Touch:
            if (e.phase == TouchPhase::Began)
                FingerBegan(e.key, e.pos);
            else
                FingerMovedOrEnded(e.key, e.phase, e.pos);
            break;
        case RawEvent::Kind::TurnBegin:
            s.recognizer.VirtualTurnBegin();
            break;
        case RawEvent::Kind::Turn:
            s.recognizer.VirtualTurn(e.degrees);
            break;
        case RawEvent::Kind::TurnEnd:
            s.recognizer.VirtualTurnEnd();
            break;
        case RawEvent::Kind::CancelAll:
            CancelEverything();
            break;
    }
}

template <class L>
bool RemoveFrom(std::vector<L>& list, int id) {
    for (auto& l : list)
        if (l.id == id) {
            l.fn = nullptr;
            return true;
        }
    return false;
}

// Ids come from one counter that Reset leaves running, so an id kept from an earlier run cannot
// match a newer listener.
template <class L, class Fn>
int AddTo(std::vector<L>& list, Component* owner, Fn fn) {
    auto& s = S();
    int id = s.nextId++;
    list.push_back(
        {id, owner != nullptr, owner ? owner->GetHandle() : Handle<Component>{}, std::move(fn)});
    return id;
}

}  // namespace

void Input::Attach(Runtime& rt) {
    auto& s = S();
    EnsureSink();
    // A repeated call with the same runtime must not install the hooks a second time.
    if (s.runtime == &rt) return;
    s.runtime = &rt;
    s.phaseHook = rt.AddPhaseHook(FramePhase::Input, [](double dt) { ProcessFrame(dt); });
    s.focusHook = rt.AddFocusListener([](bool focused) {
        if (!focused) CancelAll();  // fingers do not survive a focus loss
    });
    // Nothing of one run reaches the next runtime (tests build several in one process).
    rt.AddQuitHook([]() { Reset(); });
}

void Input::Reset() {
    auto& s = S();
    // The stored pointer is used only if it is still the current runtime; otherwise there is
    // nothing to unhook and just the state is cleared.
    if (s.runtime && Runtime::Exists() && &Runtime::Get() == s.runtime) {
        s.runtime->RemovePhaseHook(s.phaseHook);
        s.runtime->RemoveFocusListener(s.focusHook);
    }
    s.runtime = nullptr;
    s.queue.clear();
    s.queued.clear();
    s.turnQueued = false;
    s.touches.clear();
    s.fingerOf.clear();
    s.primaryId = -1;
    s.lastPointer = {};
    s.recognizer.Reset();
    s.pointerListeners.clear();
    s.gestureListeners.clear();
    s.frameSources.clear();
    s.logNotices = true;
}

void Input::SetLogNotices(bool on) {
    S().logNotices = on;
}

int Input::TouchCount() {
    return int(S().touches.size());
}

// The index is a place in the list, not a fingerId, and may refer to a touch that ended this
// frame.
Touch Input::GetTouch(int index) {
    WH_ASSERT(index >= 0 && index < TouchCount(), "Input::GetTouch index out of range");
    return S().touches[size_t(index)];
}

const std::vector<Touch>& Input::Touches() {
    return S().touches;
}

// Counts fingers still held, so it can be false while TouchCount is 1 in the frame of a lift.
bool Input::PointerDown() {
    return S().recognizer.FingerCount() > 0;
}

Vec2 Input::PointerPosition() {
    auto& s = S();
    return s.touches.empty() ? s.lastPointer : s.touches.front().position;
}

bool Input::TransformActive() {
    return S().recognizer.TransformActive();
}

int Input::AddPointerListener(PointerFn fn) {
    return AddTo(S().pointerListeners, nullptr, std::move(fn));
}

int Input::AddPointerListener(Component& owner, PointerFn fn) {
    return AddTo(S().pointerListeners, &owner, std::move(fn));
}

void Input::RemovePointerListener(int id) {
    RemoveFrom(S().pointerListeners, id);
    if (!S().dispatching) std::erase_if(S().pointerListeners, [](auto& x) { return !x.fn; });
}

int Input::AddGestureListener(GestureFn fn) {
    return AddTo(S().gestureListeners, nullptr, std::move(fn));
}

int Input::AddGestureListener(Component& owner, GestureFn fn) {
    return AddTo(S().gestureListeners, &owner, std::move(fn));
}

// The lambda keeps a plain pointer to the handler, and just the owner's lifetime is checked before
// a call. The handler must therefore live as long as the owner or be unsubscribed first.
int Input::AddGestureHandler(Component& owner, GestureHandler& handler) {
    GestureHandler* h = &handler;
    return AddGestureListener(owner, [h](const Gesture& g) {
        switch (g.notice) {
            case GestureNotice::Pressed:
                h->OnPressed(g);
                break;
            case GestureNotice::Released:
                h->OnReleased(g);
                break;
            case GestureNotice::TransformStarted:
                h->OnTransformStarted(g);
                break;
            case GestureNotice::Transformed:
                h->OnTransformed(g);
                break;
            case GestureNotice::TransformCompleted:
                h->OnTransformCompleted(g);
                break;
        }
    });
}

void Input::RemoveGestureListener(int id) {
    RemoveFrom(S().gestureListeners, id);
    // During a dispatch the emptied entry is left for Dispatch to sweep; erasing it now would
    // shift entries under the running loop.
    if (!S().dispatching) std::erase_if(S().gestureListeners, [](auto& x) { return !x.fn; });
}

// Returns false for a second Began on a held key, or a Moved or Ended on a key that is not down.
// The check uses the queued state, so a tap whose Began and Ended arrive before one ProcessFrame
// is accepted whole.
bool Input::QueueTouch(InputSource source, int64_t key, TouchPhase phase, Vec2 pos) {
    auto& s = S();
    if (!IsFinite(pos)) return false;
    SourceKey k{source, key};
    auto it = s.queued.find(k);
    bool down = it != s.queued.end();
    switch (phase) {
        case TouchPhase::Began:
            if (down) return false;
            s.queued[k] = {pos, s.queuedOrder++};
            break;
        case TouchPhase::Moved:
            if (!down) return false;
            it->second.pos = pos;
            break;
        case TouchPhase::Ended:
            if (!down) return false;
            s.queued.erase(it);
            break;
        // Canceled cannot be queued for a single finger; cancelling goes through CancelAll.
        default:
            return false;
    }
    RawEvent e(RawEvent::Kind::Touch);
    e.key = k;
    e.phase = phase;
    e.pos = pos;
    s.queue.push_back(e);
    return true;
}

bool Input::IsDown(InputSource source, int64_t key) {
    return S().queued.count({source, key}) > 0;
}

std::optional<Vec2> Input::QueuedPosition(InputSource source, int64_t key) {
    auto it = S().queued.find({source, key});
    if (it == S().queued.end()) return std::nullopt;
    return it->second.pos;
}

std::vector<int64_t> Input::DownKeys(InputSource source) {
    std::vector<std::pair<int64_t, int64_t>> v;  // order, key
    for (auto& [k, q] : S().queued)
        if (k.first == source) v.emplace_back(q.order, k.second);
    std::sort(v.begin(), v.end());
    std::vector<int64_t> keys;
    for (auto& [order, key] : v) keys.push_back(key);
    return keys;
}

void Input::QueueTurnBegin() {
    auto& s = S();
    if (s.turnQueued) return;
    s.turnQueued = true;
    s.queue.push_back(RawEvent(RawEvent::Kind::TurnBegin));
}

void Input::QueueTurn(float degrees) {
    auto& s = S();
    // Checked before QueueTurnBegin so that a rejected value does not open a turn.
    if (!IsFinite(degrees)) return;
    QueueTurnBegin();
    RawEvent e(RawEvent::Kind::Turn);
    e.degrees = degrees;
    s.queue.push_back(e);
}

void Input::QueueTurnEnd() {
    auto& s = S();
    if (!s.turnQueued) return;
    s.turnQueued = false;
    s.queue.push_back(RawEvent(RawEvent::Kind::TurnEnd));
}

bool Input::TurnQueued() {
    return S().turnQueued;
}

// The queued side is cleared at once, so a producer may begin the same key again straight away.
// Live fingers are cancelled when the event is handled, after whatever was queued before it.
void Input::CancelAll() {
    auto& s = S();
    s.queued.clear();
    s.turnQueued = false;
    s.queue.push_back(RawEvent(RawEvent::Kind::CancelAll));
}

int Input::AddFrameSource(std::function<void(double dt)> fn) {
    int id = S().nextId++;
    S().frameSources.emplace_back(id, std::move(fn));
    return id;
}

void Input::RemoveFrameSource(int id) {
    std::erase_if(S().frameSources, [id](auto& f) { return f.first == id; });
}

void Input::ProcessFrame(double dt) {
    auto& s = S();
    EnsureSink();
    // Touches that ended last frame go; the others start this frame standing still.
    if (!s.touches.empty()) s.lastPointer = s.touches.front().position;
    // Dropping them here rather than at the end of the last frame lets that frame's later phases
    // still see the Ended or Canceled touch.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // Run before the queue is drained, so what a source queues takes effect in this frame.
    for (size_t i = 0; i < s.frameSources.size(); ++i) s.frameSources[i].second(dt);
    // Index loop: listeners may queue more events, which are handled in this frame too.
    for (size_t i = 0; i < s.queue.size(); ++i) {
        // Copied because a listener that queues an event may reallocate the vector.
        RawEvent e = s.queue[i];
        HandleEvent(e);
    }
    s.queue.clear();
    // Comes after the queue is drained so that the frame's turns add up: 3 and 4.5 degrees go out
    // as one notice of 7.5.
    s.recognizer.EndFrame();
    if (!s.touches.empty()) s.lastPointer = s.touches.front().position;
}

}  // namespace wh
