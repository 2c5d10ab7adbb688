#pragma once
// The tween engine: a pool of tween and sequence nodes advanced once per frame at the
// tween step of the frame (FramePhase::Tween), scaled tweens by the frame's scaled time and
// real-time tweens by Runtime::UnscaledDeltaTime.
//
// Memory: SetUp(tweens, sequences) preallocates nodes; going past the capacity grows the
// pool (never drops a tween). Nodes live in a deque, so growing during an update (a
// callback creating tweens) never moves a node. Steady-state updates do not allocate.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

namespace wh {

class Runtime;

class TweenEngine {
  public:
    static constexpr int DEFAULT_TWEENS = 200;
    static constexpr int DEFAULT_SEQUENCES = 50;

    /// The one engine (created on first use).
    static TweenEngine& Get();
    /// Preallocates room for `tweens` tweens and `sequences` sequences; safe to call again at
    /// any time, also while tweens run (it only ever adds room).
    void SetUp(int tweens, int sequences);
    /// Adds the per-frame update to the runtime's tween step; once per runtime.
    void Install(Runtime& rt);
    /// Advances every playing top-level tween: scaled ones by scaledDt, real-time ones by realDt.
    void Update(double scaledDt, double realDt);
    /// Kills every tween at once (no callbacks).
    void KillAll();
    /// Kills every tween whose target is `target` (complete: jump to the end first).
    int KillTarget(const std::shared_ptr<LiveToken>& target, bool complete = false);

    /// Tweens and sequences alive now.
    int ActiveCount() const { return active_; }
    /// Nodes allocated (free and used).
    int Capacity() const { return int(nodes_.size()); }

  private:
    friend class Tween;
    friend class Sequence;
    enum class Kind : uint8_t { Value, Rotation, Path, Sequence };
    // A value tween's getter and setter as they were given: wrapping them in one more
    // function would take both from the heap for every tween.
    template <class T>
    struct Access {
        std::function<T()> get;
        std::function<void(T)> set;
    };
    using Accessors = std::variant<std::monostate, Access<float>, Access<Vec2>, Access<Vec3>,
                                   Access<Color>, Access<Quat>>;
    struct Entry {
        double start = 0;
        uint32_t index = UINT32_MAX, gen = 0;  // child tween, or none for a callback
        std::function<void()> callback;
    };
    struct Node {
        uint32_t gen = 1;
        bool used = false;
        bool playing = false;
        bool complete = false;
        bool started = false;
        bool captured = false;  // start values read
        bool relative = false;
        bool realTime = false;
        bool autoKill = true;
        bool inSequence = false;
        bool closed = false;  // path returns to its start
        bool noop = false;    // invalid end value: completes without touching the target
        Kind kind = Kind::Value;
        Ease ease = Ease::Unset;
        LoopType loopType = LoopType::Restart;
        int loops = 1;
        int loopIndex = 0;
        int dims = 1;
        double duration = 0;
        double elapsed = 0;
        double position = -1;  // sequences: local time last reached; -1 before the start
        float start[4]{}, end[4]{}, value[4]{};
        Accessors access;
        std::function<void()> onComplete, onUpdate;
        std::shared_ptr<LiveToken> target;
        std::vector<Vec3> points;    // path: start + authored points (+ start when closed)
        std::vector<float> lengths;  // path: cumulative length at each point
        std::vector<Entry> entries;  // sequence: sorted by start
        double lastStart = 0;        // sequence: start of the last added item (Join)
    };

    TweenEngine() = default;
    Node* Resolve(uint32_t index, uint32_t gen);
    const Node* Resolve(uint32_t index, uint32_t gen) const;
    Tween Allocate(Kind kind, bool sequence);
    void Free(uint32_t index);
    void Recycle(uint32_t index);
    void Seal(uint32_t index);
    bool Alive(uint32_t index, uint32_t gen) const { return Resolve(index, gen) != nullptr; }
    void KillNode(uint32_t index, bool complete);
    bool TargetDead(const Node& n) const;
    void Advance(uint32_t index, double dt);
    void GotoElapsed(uint32_t index, double elapsed);
    void GotoLocal(uint32_t index, double local);
    void ApplyValue(Node& n, double local);
    void ApplyPath(Node& n, float progress);
    void Capture(Node& n);
    static void Read(const Node& n, float* out);
    static void Write(const Node& n, const float* v);
    void Rewind(uint32_t index);
    void SequenceGoto(uint32_t index, double local);
    void AddEntry(Node& seq, double start, Tween child, std::function<void()> callback);
    void Restart(uint32_t index);
    double LoopDuration(const Node& n) const;
    double TotalDuration(const Node& n) const;

    std::deque<Node> nodes_;
    std::vector<uint32_t> free_;
    struct Ref {
        uint32_t index, gen;
    };
    std::vector<Ref> topLevel_;      // tweens not inside a sequence, playing or paused
    std::vector<uint32_t> pending_;  // killed during an update; recycled after it
    int active_ = 0;
    int updating_ = 0;
};

}  // namespace wh
