/*
 * Creates tweens and sequences as nodes of the TweenEngine and lets callers configure and steer
 * them through small handles. A handle holds an index and a generation; when Resolve no longer
 * finds that pair, setters and controls do nothing and queries return false or 0. Typed getters
 * and setters are kept in the node, and Slots converts their values to and from plain floats so
 * that nodes of different types share one layout. Sequences add other tweens and callbacks to
 * their node as entries at given times.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenEngine.h"

#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

namespace wh {
namespace {

// Not-a-number and positive infinity become 0 with a warning. A negative duration, minus infinity
// included, becomes 0 silently through the last line.
float SafeDuration(float d) {
    if (std::isnan(d)) {
        Log::Warning("tween duration NaN taken as 0");
        return 0;
    }
    if (d == std::numeric_limits<float>::infinity()) {
        Log::Warning("infinite tween duration taken as 0");
        return 0;
    }
    return d > 0 ? d : 0;
}

bool CheckEnd(const float* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) {
            Log::Warning("tween end value is not finite; the tween completes without moving");
            return false;
        }
    return true;
}

}  // namespace

// ------------------------------------------------------------------ creation

#define WH_NEW_NODE(kind)                                   \
    TweenEngine& eng = TweenEngine::Get();                  \
    Tween t = eng.Allocate(TweenEngine::Kind::kind, false); \
    TweenEngine::Node& n = eng.nodes_[t.index_];            \
    n.duration = SafeDuration(duration)

// How each tweened type is laid out in a node's float slots.
template <class T>
struct Slots;
// N is the number of floats used. Put and Take must keep the same component order, because Read
// stores through one and Write rebuilds the value through the other. The general template has no
// body, so tweening a type without its own version fails to compile.
template <>
struct Slots<float> {
    static constexpr int N = 1;
    static void Put(float v, float* o) { o[0] = v; }
    static float Take(const float* v) { return v[0]; }
};
template <>
struct Slots<Vec2> {
    static constexpr int N = 2;
    static void Put(Vec2 v, float* o) { o[0] = v.x, o[1] = v.y; }
    static Vec2 Take(const float* v) { return {v[0], v[1]}; }
};
template <>
struct Slots<Vec3> {
    static constexpr int N = 3;
    static void Put(Vec3 v, float* o) { o[0] = v.x, o[1] = v.y, o[2] = v.z; }
    static Vec3 Take(const float* v) { return {v[0], v[1], v[2]}; }
};
template <>
struct Slots<Color> {
    static constexpr int N = 4;
    static void Put(Color c, float* o) { o[0] = c.r, o[1] = c.g, o[2] = c.b, o[3] = c.a; }
    static Color Take(const float* v) { return {v[0], v[1], v[2], v[3]}; }
};
template <>
struct Slots<Quat> {
    static constexpr int N = 4;
    static void Put(Quat q, float* o) { o[0] = q.x, o[1] = q.y, o[2] = q.z, o[3] = q.w; }
    static Quat Take(const float* v) { return {v[0], v[1], v[2], v[3]}; }
};

// T is the type the getter and setter exchange, E the type of the end value. They differ just for
// rotations, where T is Quat and E is Vec3: dims becomes 4, while end holds three floats.
template <class T, class E>
Tween Tween::MakeValue(bool rotation, std::function<T()> get, std::function<void(T)> set, E end,
                       float duration) {
    TweenEngine& eng = TweenEngine::Get();
    Tween t =
        eng.Allocate(rotation ? TweenEngine::Kind::Rotation : TweenEngine::Kind::Value, false);
    TweenEngine::Node& n = eng.nodes_[t.index_];
    n.duration = SafeDuration(duration);
    n.dims = Slots<T>::N;
    Slots<E>::Put(end, n.end);
    n.noop = !CheckEnd(n.end, Slots<E>::N);  // a rotation's end is three Euler angles
    // Zero duration lets a tween with an unusable end finish at once, so code waiting on its
    // completion is not left hanging; noop marks that no value may be written from that end.
    if (n.noop) n.duration = 0;
    n.access = TweenEngine::Access<T>{std::move(get), std::move(set)};
    return t;
}

// Copies the current value into out, which needs room for the type's N floats. A node without
// accessors, or with an empty getter, leaves out as it was, so the caller must not count on it
// being filled.
void TweenEngine::Read(const Node& n, float* out) {
    std::visit(
        [out](const auto& a) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(a)>, std::monostate>)
                if (a.get) Slots<std::decay_t<decltype(a.get())>>::Put(a.get(), out);
        },
        n.access);
}

void TweenEngine::Write(const Node& n, const float* v) {
    std::visit(
        [v](const auto& a) {
            // The getter's return type tells Take which value to rebuild. It is named inside
            // decltype only, so the getter is not called here.
            if constexpr (!std::is_same_v<std::decay_t<decltype(a)>, std::monostate>)
                if (a.set) a.set(Slots<std::decay_t<decltype(a.get())>>::Take(v));
        },
        n.access);
}

Tween Tween::Float(std::function<float()> get, std::function<void(float)> set, float end,
                   float duration) {
    return MakeValue(false, std::move(get), std::move(set), end, duration);
}

Tween Tween::Vector2(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end,
                     float duration) {
    return MakeValue(false, std::move(get), std::move(set), end, duration);
}

Tween Tween::Vector3(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
                     float duration) {
    return MakeValue(false, std::move(get), std::move(set), end, duration);
}

Tween Tween::ColorTo(std::function<Color()> get, std::function<void(Color)> set, Color end,
                     float duration) {
    return MakeValue(false, std::move(get), std::move(set), end, duration);
}

// The end stays in Euler degrees because a quaternion target could not tell a full turn of 360
// degrees from no turn at all.
Tween Tween::Rotation(std::function<Quat()> get, std::function<void(Quat)> set, Vec3 endDegrees,
                      float duration) {
    return MakeValue(true, std::move(get), std::move(set), endDegrees, duration);
}

Tween Tween::Path(std::function<Vec3()> get, std::function<void(Vec3)> set,
                  std::vector<Vec3> points, float duration, bool closed) {
    WH_NEW_NODE(Path);
    n.dims = 3;
    n.closed = closed;
    n.points.clear();
    n.points.push_back({});  // the start, read when the tween starts
    bool ok = !points.empty();
    for (Vec3 p : points) {
        // One non-finite point makes ok false for good and turns the whole path into a no-op, even
        // if the other points are fine.
        ok = ok && IsFinite(p);
        n.points.push_back(p);
    }
    // A closed path gets a second placeholder for the return to the start. Points A and B are
    // stored as start, A, B when open and as start, A, B, start when closed.
    if (closed) n.points.push_back({});
    if (!ok)
        Log::Warning("path tween needs at least one finite point; it completes without moving");
    n.noop = !ok;
    if (n.noop) n.duration = 0;
    n.access = TweenEngine::Access<Vec3>{std::move(get), std::move(set)};
    return t;
}
#undef WH_NEW_NODE

// ------------------------------------------------------------------ settings

#define WH_NODE_OR_RETURN(ret)                                       \
    TweenEngine::Node* n = TweenEngine::Get().Resolve(index_, gen_); \
    if (!n) return ret

Tween& Tween::SetEase(Ease ease) {
    WH_NODE_OR_RETURN(*this);
    // Count and anything above it are not curves, so they fall back to Unset, which stands for the
    // default ease.
    n->ease = ease < Ease::Count ? ease : Ease::Unset;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    WH_NODE_OR_RETURN(*this);
    // Any negative count is stored as -1, and 0 becomes 1, so a node never holds a count of zero:
    // -5 gives -1, 3 stays 3.
    n->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    n->loopType = type;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    WH_NODE_OR_RETURN(*this);
    // Ignored once the captured flag is set, since the meaning of the end value is settled by
    // then. Call it before the tween starts.
    if (!n->captured) n->relative = relative;
    return *this;
}

Tween& Tween::SetUpdate(bool realTime) {
    WH_NODE_OR_RETURN(*this);
    n->realTime = realTime;
    return *this;
}

// The node keeps the object's live token, not its pointer, so the target's end can be noticed
// without touching freed memory. A null target clears the tie.
Tween& Tween::SetTarget(Object* target) {
    return SetTarget(target ? target->GetHandle().Token() : nullptr);
}

Tween& Tween::SetTarget(Component* target) {
    return SetTarget(target ? target->GetHandle().Token() : nullptr);
}

Tween& Tween::SetTarget(std::shared_ptr<LiveToken> token) {
    WH_NODE_OR_RETURN(*this);
    n->target = std::move(token);
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    WH_NODE_OR_RETURN(*this);
    n->autoKill = autoKill;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    WH_NODE_OR_RETURN(*this);
    // Replaces an earlier callback instead of adding to it; an empty function removes it.
    n->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    WH_NODE_OR_RETURN(*this);
    n->onUpdate = std::move(fn);
    return *this;
}

// ------------------------------------------------------------------ control

void Tween::Play() {
    WH_NODE_OR_RETURN();
    if (n->inSequence) return;  // its sequence drives it
    // Setting playing alone would not revive a finished tween, because its complete flag would
    // stay set and IsPlaying would still be false. It is restarted instead.
    if (n->complete)
        TweenEngine::Get().Restart(index_);
    else
        n->playing = true;
}

void Tween::Pause() {
    WH_NODE_OR_RETURN();
    n->playing = false;
}

void Tween::Kill(bool complete) {
    WH_NODE_OR_RETURN();
    TweenEngine::Get().KillNode(index_, complete);
}

void Tween::Restart() {
    WH_NODE_OR_RETURN();
    if (!n->inSequence) TweenEngine::Get().Restart(index_);
}

void Tween::Complete() {
    WH_NODE_OR_RETURN();
    auto& eng = TweenEngine::Get();
    double total = eng.TotalDuration(*n);
    // A child's position is set by its sequence, and without a finite total there is no end to
    // jump to, so both cases leave the tween as it is.
    if (n->inSequence || !std::isfinite(total)) return;
    eng.Seal(index_);
    eng.GotoElapsed(index_, total);
}

// True for paused and for completed tweens too, as long as their node still resolves; IsPlaying is
// the stricter test.
bool Tween::IsActive() const {
    return TweenEngine::Get().Resolve(index_, gen_) != nullptr;
}

bool Tween::IsPlaying() const {
    const auto* n = std::as_const(TweenEngine::Get()).Resolve(index_, gen_);
    return n && n->playing && !n->complete;
}

bool Tween::IsComplete() const {
    const auto* n = std::as_const(TweenEngine::Get()).Resolve(index_, gen_);
    return n && n->complete;
}

// The result can be infinite with includeLoops, the case Complete tests for, so check it before
// using it in sums.
float Tween::Duration(bool includeLoops) const {
    auto& eng = TweenEngine::Get();
    const auto* n = std::as_const(eng).Resolve(index_, gen_);
    if (!n) return 0;
    return float(includeLoops ? eng.TotalDuration(*n) : eng.LoopDuration(*n));
}

float Tween::Elapsed() const {
    const auto* n = std::as_const(TweenEngine::Get()).Resolve(index_, gen_);
    return n ? float(n->elapsed) : 0;
}

float Tween::Value() const {
    const auto* n = std::as_const(TweenEngine::Get()).Resolve(index_, gen_);
    // Gives the first float slot only: the whole value of a float tween, but just x of a vector or
    // r of a colour.
    return n ? n->value[0] : 0;
}

// ------------------------------------------------------------------ sequences

Sequence Sequence::Create() {
    auto& eng = TweenEngine::Get();
    Tween t = eng.Allocate(TweenEngine::Kind::Sequence, true);
    eng.nodes_[t.index_].duration = 0;
    return Sequence(t.index_, t.gen_);
}

Sequence& Sequence::Append(Tween t) {
    WH_NODE_OR_RETURN(*this);
    // The current duration is the end of the timeline, so the tween starts after what has been
    // appended so far.
    TweenEngine::Get().AddEntry(*n, n->duration, t, nullptr);
    return *this;
}

Sequence& Sequence::Join(Tween t) {
    WH_NODE_OR_RETURN(*this);
    // Starts at lastStart, the same moment as the latest appended step, so the two run side by
    // side.
    TweenEngine::Get().AddEntry(*n, n->lastStart, t, nullptr);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween t) {
    WH_NODE_OR_RETURN(*this);
    TweenEngine::Get().AddEntry(*n, atSeconds, t, nullptr);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    WH_NODE_OR_RETURN(*this);
    if (n->started) {
        Log::Warning("a sequence cannot change once it has started; interval ignored");
        return *this;
    }
    // The interval counts as a step of its own. At a duration of 2, an interval of 1 sets
    // lastStart to 2 and duration to 3: a Join that follows starts at 2, an Append at 3.
    n->lastStart = n->duration;
    n->duration += SafeDuration(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    WH_NODE_OR_RETURN(*this);
    // The empty Tween marks an entry that carries just a function. An empty function is dropped
    // here, so the sequence gets no entry for it.
    if (fn) TweenEngine::Get().AddEntry(*n, n->duration, {}, std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    WH_NODE_OR_RETURN(*this);
    if (fn) TweenEngine::Get().AddEntry(*n, atSeconds, {}, std::move(fn));
    return *this;
}
#undef WH_NODE_OR_RETURN

}  // namespace wh
