/*
 * Turns pointer downs, moves and ups into calls on PointerHandler components. The handlers are
 * picked once, at the down, and kept in a record per pointer id, which later events read until an
 * up or a cancel removes it. All of it lives in the one static EventState. Handlers may call back
 * into these functions, so the code copies or stores a record before it calls out, and checks a
 * handler again at delivery. Queued events take the same route as direct ones once DrainQueue
 * runs.
 */
#include "engine/ui/UiEventSystem.h"

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/UiSystem.h"

#include <map>

namespace wh {
namespace {

// Handles rather than pointers, because a component can be destroyed between the down and the up.
struct PointerState {
    Handle<Component> press, click, drag;
    Vec2 pressPos, lastPos;
    bool dragging = false;
};

struct Queued {
    UiEventSystem::Phase phase;
    int id;
    Vec2 pos;
};

struct EventState {
    std::map<int, PointerState> pointers;
    std::vector<Queued> queue;
    std::vector<Queued> draining;  // swapped with queue, so both keep their capacity
    std::vector<RaycastHit> hits;
};

EventState& S() {
    static EventState s;
    return s;
}

enum class Want { Press, Click, Drag };

PointerHandler* AsHandler(Component* c, Want w) {
    auto* h = c->As<PointerHandler>();
    if (!h || !c->IsActiveAndEnabled()) return nullptr;
    bool ok = w == Want::Press   ? h->HandlesPress()
              : w == Want::Click ? h->HandlesClick()
                                 : h->HandlesDrag();
    return ok ? h : nullptr;
}

// Climbs from the hit to the root and takes the first match, so the three wants can land on
// different objects: a press on a button inside a scroll view can press the button while an
// ancestor takes the drag.
Handle<Component> Nearest(Object* hit, Want w) {
    for (Object* o = hit; o; o = o->Parent())
        for (auto& c : o->Components())
            if (AsHandler(c.get(), w)) return c->GetHandle();
    return {};
}

// Asks again at delivery: a handler that died, was disabled or no longer handles this want since
// the down gives nullptr.
PointerHandler* Get(const Handle<Component>& h, Want w) {
    return h.Live() ? AsHandler(h.Get(), w) : nullptr;
}

// The delta is measured from lastPos, so build the event before lastPos moves on.
PointerEvent MakeEvent(int id, Vec2 pos, const PointerState& st, Object* hit) {
    PointerEvent e;
    e.pointerId = id;
    e.position = pos;
    e.pressPosition = st.pressPos;
    e.delta = pos - st.lastPos;
    e.hit = hit;
    return e;
}

bool Under(const Object* o, const Object* root) {
    for (; o; o = o->Parent())
        if (o == root) return true;
    return false;
}

// Ends a pointer without a click: up to its press handler, end-drag when dragging.
void Cancel(int id) {
    auto it = S().pointers.find(id);
    if (it == S().pointers.end()) return;
    PointerState st = it->second;
    // Erased before the callbacks, so a handler that cancels again finds no record and nothing is
    // delivered twice.
    S().pointers.erase(it);
    PointerEvent e = MakeEvent(id, st.lastPos, st, nullptr);
    if (PointerHandler* h = Get(st.press, Want::Press)) h->OnPointerUp(e);
    if (st.dragging)
        if (PointerHandler* h = Get(st.drag, Want::Drag)) h->OnEndDrag(e);
}

}  // namespace

Object* UiEventSystem::TopmostHit(Vec2 screen) {
    UiSystem::Raycast(screen, S().hits);
    return S().hits.empty() ? nullptr : S().hits.front().object;
}

void UiEventSystem::PointerDown(int id, Vec2 pos) {
    if (!IsFinite(pos)) return;
    Cancel(id);  // a second down without an up: the lost up never clicks
    Object* hit = TopmostHit(pos);
    PointerState st;
    st.pressPos = st.lastPos = pos;
    if (hit) {
        st.press = Nearest(hit, Want::Press);
        st.click = Nearest(hit, Want::Click);
        st.drag = Nearest(hit, Want::Drag);
    }
    // Stored before the callback, so IsDown is already true inside OnPointerDown. A down that hits
    // nothing is stored too, with empty handles.
    S().pointers[id] = st;
    if (PointerHandler* h = Get(st.press, Want::Press))
        h->OnPointerDown(MakeEvent(id, pos, st, hit));
}

void UiEventSystem::PointerMove(int id, Vec2 pos) {
    auto it = S().pointers.find(id);
    if (it == S().pointers.end() || !IsFinite(pos)) return;
    PointerState st = it->second;
    // Measured from the press, not the last move: a press at (100, 100) moved to (106, 108) is 10
    // pixels away and starts the drag.
    if (!st.dragging && (pos - st.pressPos).Length() >= DRAG_THRESHOLD) {
        if (PointerHandler* h = Get(st.drag, Want::Drag)) {
            st.dragging = true;
            // Written back before OnBeginDrag, so IsDragging is true inside it and a cancel from
            // there still sends OnEndDrag.
            S().pointers[id] = st;
            PointerEvent e = MakeEvent(id, pos, st, nullptr);
            // The begin event covers the whole way from the press. Pressed at x 0, moved to 6 and
            // then 12, it gets a delta of 12, while the OnDrag after it gets 6.
            e.delta = pos - st.pressPos;
            h->OnBeginDrag(e);
        }
    }
    if (st.dragging)
        if (PointerHandler* h = Get(st.drag, Want::Drag))
            h->OnDrag(MakeEvent(id, pos, st, nullptr));
    // Looked up afresh because a handler may have cancelled the pointer; writing through
    // operator[] would bring it back.
    if (auto again = S().pointers.find(id); again != S().pointers.end())
        again->second.lastPos = pos;
}

void UiEventSystem::PointerUp(int id, Vec2 pos) {
    auto it = S().pointers.find(id);
    if (it == S().pointers.end()) return;
    // A bad position still has to release the pointer, so the last good one stands in.
    if (!IsFinite(pos)) pos = it->second.lastPos;
    PointerState st = it->second;
    S().pointers.erase(it);
    Object* hit = TopmostHit(pos);
    PointerEvent e = MakeEvent(id, pos, st, hit);
    if (PointerHandler* h = Get(st.press, Want::Press)) h->OnPointerUp(e);
    if (st.dragging) {
        if (PointerHandler* h = Get(st.drag, Want::Drag)) h->OnEndDrag(e);
        return;
    }
    // The release may hit the click handler's object or anything below it, so sliding from a
    // button's image to a child icon still clicks.
    if (PointerHandler* h = Get(st.click, Want::Click))
        if (hit && Under(hit, st.click->GetObject())) h->OnPointerClick(e);
}

void UiEventSystem::CancelAll() {
    // Ids are copied first, since Cancel erases from the map being read.
    std::vector<int> ids;
    for (auto& [id, st] : S().pointers) ids.push_back(id);
    for (int id : ids) Cancel(id);
}

void UiEventSystem::Queue(Phase phase, int id, Vec2 pos) {
    S().queue.push_back({phase, id, pos});
}

void UiEventSystem::DrainQueue() {
    // A handler draining again returns at once: what it queued waits for the next frame.
    if (S().queue.empty() || !S().draining.empty()) return;
    std::vector<Queued>& todo = S().draining;
    // After the swap, events queued by handlers go to the other vector, so the loop's list can't
    // reallocate under it.
    todo.swap(S().queue);
    struct Done {  // empty again however routing ends, so the next frame drains
        std::vector<Queued>& list;
        ~Done() { list.clear(); }
    } done{todo};
    for (const Queued& q : todo) {
        switch (q.phase) {
            case Phase::Down:
                PointerDown(q.id, q.pos);
                break;
            case Phase::Move:
                PointerMove(q.id, q.pos);
                break;
            case Phase::Up:
                PointerUp(q.id, q.pos);
                break;
        }
    }
}

bool UiEventSystem::IsDown(int id) {
    return S().pointers.count(id) > 0;
}

bool UiEventSystem::IsDragging(int id) {
    auto it = S().pointers.find(id);
    return it != S().pointers.end() && it->second.dragging;
}

// Unlike CancelAll, this calls no handlers: a press or drag in progress gets no up or end.
void UiEventSystem::Reset() {
    S().pointers.clear();
    S().queue.clear();  // a drain under way (a handler resetting) finishes its own list
}

}  // namespace wh
