#pragma once
// Tweens: values that move from a start to an end over a duration along an ease curve.
//
//   Tween t = Tween::Float([&] { return alpha; }, [&](float v) { alpha = v; }, 1.0f, 0.3f);
//   t.SetEase(Ease::OutBack).OnComplete([] { … });
//
// Rules every tween follows:
// - A tween plays on creation (auto-play) and starts at the next engine update; its start
//   value is read then (for a sequence child: when the sequence reaches it).
// - Default ease DEFAULT_EASE (OutQuad) wherever none is set; default update on scaled game
//   time, SetUpdate(true) for real time (unaffected by the time scale).
// - A finished tween is killed (auto-kill) unless SetAutoKill(false); Play on a finished,
//   kept tween restarts it from its start values.
// - A duration <= 0 (or NaN) completes at once at the end value; a non-finite end value
//   makes a tween that completes at once without touching its target (with a warning).
// - Safe mode: a tween whose target (SetTarget) was destroyed is killed quietly before it
//   would touch the target.
// A Tween is a small copyable handle (index + generation); a killed tween's handle answers
// IsActive() false and ignores every call.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace wh {

class Object;
class Component;

/// How a looping tween repeats: from its start each time, or back and forth.
enum class LoopType { Restart, Yoyo };

class Tween {
  public:
    Tween() = default;

    // ---- creation (all play at once) ----
    /// Float from the getter's value (read at start) to `end` over `duration` seconds.
    static Tween Float(std::function<float()> get, std::function<void(float)> set, float end,
                       float duration);
    /// 2D vector from the getter's value to `end`.
    static Tween Vector2(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end,
                         float duration);
    /// 3D vector from the getter's value to `end`.
    static Tween Vector3(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
                         float duration);
    /// Colour (all four channels) from the getter's value to `end`.
    static Tween ColorTo(std::function<Color()> get, std::function<void(Color)> set, Color end,
                         float duration);
    /// Rotation to the Euler angles `endDegrees` (z, then x, then y); with SetRelative the angles
    /// are added to the start rotation and may exceed a full turn.
    static Tween Rotation(std::function<Quat()> get, std::function<void(Quat)> set, Vec3 endDegrees,
                          float duration);
    /// Moves from the getter's position through `points` along straight pieces; `closed`
    /// returns to the start at the end (for endless loops). Speed is constant along the path.
    static Tween Path(std::function<Vec3()> get, std::function<void(Vec3)> set,
                      std::vector<Vec3> points, float duration, bool closed = false);

    // ---- settings (before it starts; each returns *this) ----
    /// The ease curve (Unset: DEFAULT_EASE).
    Tween& SetEase(Ease ease);
    /// Loops: -1 endless, 1 once (default); each repetition restarts (or yoyos).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// End values are offsets from the start values.
    Tween& SetRelative(bool relative = true);
    /// true: real time, unaffected by the time scale; false: scaled game time.
    Tween& SetUpdate(bool realTime);
    /// Ties the tween to an object's or component's life (safe mode).
    Tween& SetTarget(Object* target);
    /// Ties the tween to a component's life (safe mode).
    Tween& SetTarget(Component* target);
    /// Ties the tween to any liveness token (safe mode); nullptr unties it.
    Tween& SetTarget(std::shared_ptr<LiveToken> token);
    /// false keeps a finished tween so that Play restarts it.
    Tween& SetAutoKill(bool autoKill);
    /// Called once when the last loop finishes.
    Tween& OnComplete(std::function<void()> fn);
    /// Called after every update that moved the tween.
    Tween& OnUpdate(std::function<void()> fn);

    // ---- control ----
    /// Plays (resumes when paused, restarts when finished and kept).
    void Play();
    /// Stops advancing where it is; Play resumes.
    void Pause();
    /// Kills it now; with complete = true it first jumps to its end (callbacks run).
    void Kill(bool complete = false);
    /// Back to the start values, playing.
    void Restart();
    /// Jumps to the end of the last loop (OnComplete runs).
    void Complete();

    /// Not killed (finished tweens kept with SetAutoKill(false) stay active).
    bool IsActive() const;
    /// Active, not paused and not finished.
    bool IsPlaying() const;
    /// Its last loop has finished.
    bool IsComplete() const;
    /// Seconds of one loop (includeLoops: of all loops; endless gives infinity).
    float Duration(bool includeLoops = false) const;
    /// Seconds played since the start, over all loops.
    float Elapsed() const;
    /// Current value of a one-float tween (its last applied value).
    float Value() const;

    /// Pool slot of the tween (for logs).
    uint32_t Id() const { return index_; }
    bool operator==(const Tween& o) const { return index_ == o.index_ && gen_ == o.gen_; }

  protected:
    friend class TweenEngine;
    friend class Sequence;
    Tween(uint32_t index, uint32_t gen) : index_(index), gen_(gen) {}
    // The value tweens share one builder: T is the tweened type, E the type of the end value.
    template <class T, class E>
    static Tween MakeValue(bool rotation, std::function<T()> get, std::function<void(T)> set, E end,
                           float duration);
    uint32_t index_ = UINT32_MAX;
    uint32_t gen_ = 0;
};

/// A timeline of tweens, intervals and callbacks; itself a tween (can be nested, looped).
/// Build it before its first update; tweens added to it stop playing on their own.
class Sequence : public Tween {
  public:
    Sequence() = default;
    /// An empty sequence, playing (it starts at the next update).
    static Sequence Create();
    /// Adds `t` after everything added so far.
    Sequence& Append(Tween t);
    /// Adds `t` at the start time of the last appended or inserted item (runs alongside it).
    Sequence& Join(Tween t);
    /// Adds `t` at `atSeconds` from the sequence start.
    Sequence& Insert(float atSeconds, Tween t);
    /// Adds an empty stretch of `seconds` at the end.
    Sequence& AppendInterval(float seconds);
    /// Calls `fn` when the sequence reaches its current end.
    Sequence& AppendCallback(std::function<void()> fn);
    /// Calls `fn` when the sequence reaches `atSeconds`.
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

    // Settings returning the sequence type, for chaining.
    /// As Tween::SetLoops; yoyo sequences replay forwards.
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        Tween::SetLoops(loops, type);
        return *this;
    }
    /// As Tween::SetUpdate.
    Sequence& SetUpdate(bool realTime) {
        Tween::SetUpdate(realTime);
        return *this;
    }
    /// As Tween::SetAutoKill.
    Sequence& SetAutoKill(bool autoKill) {
        Tween::SetAutoKill(autoKill);
        return *this;
    }
    /// As Tween::OnComplete.
    Sequence& OnComplete(std::function<void()> fn) {
        Tween::OnComplete(std::move(fn));
        return *this;
    }

  private:
    friend class TweenEngine;
    Sequence(uint32_t index, uint32_t gen) : Tween(index, gen) {}
};

}  // namespace wh
