/*
 * Runs a pool of tween and sequence nodes, reached through index and generation pairs. Update
 * walks the top-level list and sends each playing node through Advance to GotoElapsed, which turns
 * total played time into a loop and a local time; GotoLocal then writes a value or, for a
 * sequence, calls GotoElapsed on the children. Callbacks run in the middle of this and may kill
 * nodes, so the code checks Alive after them before it touches the node again. Slots killed during
 * an update are recycled only once it ends.
 */
#include "engine/tween/TweenEngine.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wh {
namespace {
constexpr double INF = std::numeric_limits<double>::infinity();

Quat Slerp(Quat a, Quat b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping one when the dot product is negative takes the
    // shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa = 1 - t, wb = t;
    // Nearly equal rotations keep the linear weights, since sin(th) nears 0 and would be divided
    // by. Otherwise, for a th of 45 degrees and t = 0.5, both weights are 0.383 / 0.707 = 0.541.
    if (d < 0.9995f) {
        float th = std::acos(d), s = std::sin(th);
        wa = std::sin((1 - t) * th) / s;
        wb = std::sin(t * th) / s;
    }
    Quat q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    float l = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return l > 0 ? Quat{q.x / l, q.y / l, q.z / l, q.w / l} : Quat{};
}
}  // namespace

TweenEngine& TweenEngine::Get() {
    static TweenEngine engine;
    return engine;
}

void TweenEngine::SetUp(int tweens, int sequences) {
    int want = std::max(0, tweens) + std::max(0, sequences);
    while (int(nodes_.size()) < want) {
        nodes_.emplace_back();
        free_.push_back(uint32_t(nodes_.size() - 1));
    }
    // Sequences keep their entry lists between uses; give the first ones room up front.
    int seqRoom = 0;
    for (auto it = free_.rbegin(); it != free_.rend() && seqRoom < sequences; ++it, ++seqRoom)
        nodes_[*it].entries.reserve(8);
    topLevel_.reserve(nodes_.size());
    free_.reserve(nodes_.size());
    pending_.reserve(nodes_.size());
}

void TweenEngine::Install(Runtime& rt) {
    rt.AddPhaseHook(FramePhase::Tween, [this](double) {
        auto& r = Runtime::Get();
        Update(r.DeltaTime(), r.UnscaledDeltaTime());
    });
}

TweenEngine::Node* TweenEngine::Resolve(uint32_t index, uint32_t gen) {
    if (index >= nodes_.size()) return nullptr;
    Node& n = nodes_[index];
    return n.used && n.gen == gen ? &n : nullptr;
}

const TweenEngine::Node* TweenEngine::Resolve(uint32_t index, uint32_t gen) const {
    if (index >= nodes_.size()) return nullptr;
    const Node& n = nodes_[index];
    return n.used && n.gen == gen ? &n : nullptr;
}

Tween TweenEngine::Allocate(Kind kind, bool /*sequence*/) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        nodes_.emplace_back();
        index = uint32_t(nodes_.size() - 1);
    }
    Node& n = nodes_[index];
    uint32_t gen = n.gen;
    // The three vectors are carried across the reset so their capacity survives; the generation
    // must survive too, or old handles could match the new tween.
    auto entries = std::move(n.entries);
    auto points = std::move(n.points);
    auto lengths = std::move(n.lengths);
    n = Node{};
    n.gen = gen;
    n.entries = std::move(entries);
    n.points = std::move(points);
    n.lengths = std::move(lengths);
    n.used = true;
    n.playing = true;  // auto-play
    n.kind = kind;
    ++active_;
    topLevel_.push_back({index, gen});
    return Tween(index, gen);
}

void TweenEngine::Free(uint32_t index) {
    Node& n = nodes_[index];
    if (!n.used) return;
    n.used = false;
    ++n.gen;
    --active_;
    if (updating_ > 0)
        pending_.push_back(index);  // a callback of this node may still be running
    else
        Recycle(index);
}

void TweenEngine::Recycle(uint32_t index) {
    Node& n = nodes_[index];
    n.access = std::monostate{};
    n.onComplete = nullptr;
    n.onUpdate = nullptr;
    n.target.reset();
    n.entries.clear();
    n.points.clear();
    n.lengths.clear();
    free_.push_back(index);
}

bool TweenEngine::TargetDead(const Node& n) const {
    return n.target && !n.target->alive;
}

double TweenEngine::LoopDuration(const Node& n) const {
    return n.duration > 0 ? n.duration : 0;
}

double TweenEngine::TotalDuration(const Node& n) const {
    double d = LoopDuration(n);
    // Tested before the loop count, so an endless tween of zero length totals 0 and completes
    // instead of running forever.
    if (d <= 0) return 0;
    return n.loops < 0 ? INF : d * n.loops;
}

void TweenEngine::KillNode(uint32_t index, bool complete) {
    Node& n = nodes_[index];
    if (!n.used) return;
    uint32_t gen = n.gen;
    if (complete && !n.complete && std::isfinite(TotalDuration(n))) {
        // With auto-kill on, a top-level tween frees itself in here, hence the Alive check; one
        // that is kept or inside a sequence is freed below.
        GotoElapsed(index, TotalDuration(n));
        if (!Alive(index, gen)) return;
    }
    if (n.kind == Kind::Sequence)
        for (auto& e : n.entries)
            if (e.index != UINT32_MAX && Resolve(e.index, e.gen)) KillNode(e.index, false);
    Free(index);
}

void TweenEngine::KillAll() {
    for (uint32_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].used) Free(i);
}

int TweenEngine::KillTarget(const std::shared_ptr<LiveToken>& target, bool complete) {
    int n = 0;
    for (uint32_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].used && nodes_[i].target == target && !nodes_[i].inSequence) {
            KillNode(i, complete);
            ++n;
        }
    return n;
}

void TweenEngine::Update(double scaledDt, double realDt) {
    if (!std::isfinite(scaledDt) || scaledDt < 0) scaledDt = 0;
    if (!std::isfinite(realDt) || realDt < 0) realDt = 0;
    ++updating_;
    size_t count = topLevel_.size();  // tweens created by callbacks start next update
    for (size_t i = 0; i < count; ++i) {
        Ref r = topLevel_[i];
        Node* n = Resolve(r.index, r.gen);
        if (!n || n->inSequence || !n->playing) continue;
        Advance(r.index, n->realTime ? realDt : scaledDt);
    }
    --updating_;
    std::erase_if(topLevel_, [this](const Ref& r) {
        const Node* n = Resolve(r.index, r.gen);
        return !n || n->inSequence;
    });
    if (updating_ == 0) {
        // Until now these slots stayed out of free_, so no tween created by a callback could take
        // over a node still in use further up the stack.
        for (uint32_t index : pending_) Recycle(index);
        pending_.clear();
    }
}

void TweenEngine::Seal(uint32_t index) {
    Node& n = nodes_[index];
    if (n.started) return;
    n.started = true;
    if (n.kind != Kind::Sequence) return;
    for (auto& e : n.entries) {
        Node* c = Resolve(e.index, e.gen);
        if (!c) continue;
        if (c->loops < 0) {
            Log::Warning("an endless tween inside a sequence plays once");
            c->loops = 1;
        }
        Seal(e.index);
        // Worked out again here because a nested sequence may have gained entries since it was
        // added; it must be sealed first, as its own length is final only then. A child at 1 s
        // with three loops of 2 s ends at 7 s.
        n.duration = std::max(n.duration, e.start + TotalDuration(*c));
    }
}

void TweenEngine::Advance(uint32_t index, double dt) {
    Node& n = nodes_[index];
    if (TargetDead(n)) {  // safe mode: the target is gone, never touch it
        KillNode(index, false);
        return;
    }
    Seal(index);
    GotoElapsed(index, n.elapsed + dt);
}

void TweenEngine::GotoElapsed(uint32_t index, double el) {
    Node& n = nodes_[index];
    uint32_t gen = n.gen;
    Seal(index);
    double d = LoopDuration(n), total = TotalDuration(n);
    if (!(el >= 0)) el = 0;
    el = std::min(el, total);
    int loop = 0;
    double local = d;
    if (d > 0 && el < total) {
        // With d = 2 and 3 loops, el = 5 gives loop 2 and local 1. At el = 6 the branch below
        // keeps loop 2 with local = d, so the tween rests on its end and not on the start of a
        // fourth loop.
        loop = int(std::floor(el / d));
        local = el - loop * d;
    } else if (d > 0) {
        loop = n.loops - 1;
    }
    if (loop > n.loopIndex) {
        if (loop - n.loopIndex > 1) n.loopIndex = loop - 1;  // a huge step skips whole loops
        bool yoyoBack = n.loopType == LoopType::Yoyo && (n.loopIndex & 1);
        GotoLocal(index, yoyoBack ? 0 : d);  // finish the current loop (its callbacks run)
        if (!Alive(index, gen)) return;
        // For a sequence this also clears the children's complete flags, without which
        // SequenceGoto would pass them over in the new loop.
        if (n.loopType == LoopType::Restart) Rewind(index);
        n.loopIndex = loop;
    }
    // Odd loops of a yoyo run backwards: with d = 2 and local 0.5 the value is taken at 1.5.
    bool yoyoBack = n.loopType == LoopType::Yoyo && (loop & 1);
    GotoLocal(index, yoyoBack ? d - local : local);
    if (!Alive(index, gen)) return;
    n.elapsed = el;
    if (n.onUpdate) {
        n.onUpdate();
        if (!Alive(index, gen)) return;
    }
    if (el >= total && !n.complete) {
        n.complete = true;
        if (!n.inSequence) n.playing = false;
        if (n.onComplete) {
            auto fn = std::move(n.onComplete);  // the callback may kill or restart this tween
            fn();
            if (!Alive(index, gen)) return;
            if (!n.onComplete) n.onComplete = std::move(fn);
        }
        if (n.autoKill && !n.inSequence && n.complete) KillNode(index, false);
    }
}

void TweenEngine::GotoLocal(uint32_t index, double local) {
    Node& n = nodes_[index];
    if (n.kind == Kind::Sequence)
        SequenceGoto(index, local);
    else
        ApplyValue(n, local);
}

// Runs once per use of a node, when its first value is applied. Loops and restarts reuse these
// start values, and a relative end of 3 from a start of 2 becomes 5 just once.
void TweenEngine::Capture(Node& n) {
    n.captured = true;
    if (n.kind == Kind::Path) {
        Read(n, n.start);
        n.points[0] = {n.start[0], n.start[1], n.start[2]};
        if (n.relative)
            for (size_t i = 1; i < n.points.size(); ++i) n.points[i] += n.points[0];
        // Done after the relative offset, so the closing point is the start itself whatever was
        // added to it.
        if (n.closed) n.points.back() = n.points[0];
        n.lengths.resize(n.points.size());
        n.lengths[0] = 0;
        for (size_t i = 1; i < n.points.size(); ++i)
            n.lengths[i] = n.lengths[i - 1] + (n.points[i] - n.points[i - 1]).Length();
        return;
    }
    Read(n, n.start);
    if (n.kind == Kind::Value && n.relative)
        for (int d = 0; d < n.dims; ++d) n.end[d] += n.start[d];
}

void TweenEngine::ApplyValue(Node& n, double local) {
    if (n.noop) return;
    if (TargetDead(n)) {
        n.noop = true;  // inside a sequence: quietly stop touching the dead target
        return;
    }
    if (!n.captured) Capture(n);
    double d = LoopDuration(n);
    float e = EvaluateEase(n.ease, d > 0 ? float(local / d) : 1.0f);
    switch (n.kind) {
        case Kind::Value:
            for (int i = 0; i < n.dims; ++i) n.value[i] = n.start[i] + (n.end[i] - n.start[i]) * e;
            break;
        case Kind::Rotation: {
            Quat s{n.start[0], n.start[1], n.start[2], n.start[3]};
            Vec3 deg{n.end[0], n.end[1], n.end[2]};
            // Relative turns scale the angles, so 720 degrees at e = 0.5 is one full turn; Slerp
            // sees only the final orientation and takes the shorter arc to it.
            Quat q = n.relative ? s * Quat::FromEuler(deg * e) : Slerp(s, Quat::FromEuler(deg), e);
            n.value[0] = q.x, n.value[1] = q.y, n.value[2] = q.z, n.value[3] = q.w;
            break;
        }
        case Kind::Path:
            ApplyPath(n, e);
            break;
        case Kind::Sequence:
            return;
    }
    Write(n, n.value);
}

void TweenEngine::ApplyPath(Node& n, float progress) {
    float total = n.lengths.empty() ? 0 : n.lengths.back();
    Vec3 p = n.points[0];
    if (total > 0) {
        // With lengths 0, 2, 10 and progress 0.5, at is 5: the search stops at i = 2 and t = 3 /
        // 8. An ease that overshoots is held at the path's ends by the clamp.
        float at = progress * total;
        size_t i = 1;
        while (i + 1 < n.lengths.size() && n.lengths[i] < at) ++i;
        float seg = n.lengths[i] - n.lengths[i - 1];
        float t = seg > 0 ? (at - n.lengths[i - 1]) / seg : 1;
        t = std::clamp(t, 0.0f, 1.0f);
        p = n.points[i - 1] + (n.points[i] - n.points[i - 1]) * t;
    }
    n.value[0] = p.x, n.value[1] = p.y, n.value[2] = p.z;
}

void TweenEngine::Rewind(uint32_t index) {
    Node& n = nodes_[index];
    if (n.kind != Kind::Sequence) {
        if (n.captured) ApplyValue(n, 0);
    } else {
        // Last to first, so when several children drive the same property the earliest one writes
        // last and its start value stands.
        for (size_t i = n.entries.size(); i-- > 0;) {
            Entry& e = n.entries[i];
            Node* c = Resolve(e.index, e.gen);
            if (!c || !c->started) continue;
            Rewind(e.index);
            c->complete = false;
            c->elapsed = 0;
            c->loopIndex = 0;
        }
        n.position = -1;
    }
}

void TweenEngine::SequenceGoto(uint32_t index, double local) {
    Node& s = nodes_[index];
    uint32_t gen = s.gen;
    // Going back in time, as a yoyo does, rewinds the started children and replays the entries
    // from 0 up to the new local time.
    if (local < s.position) Rewind(index);
    double prev = s.position;
    for (size_t i = 0; i < s.entries.size(); ++i) {
        Entry& e = s.entries[i];
        if (e.start > local) break;  // entries are sorted by start
        if (e.index == UINT32_MAX) {
            // Fires once when passed: moving from 0.5 to 1.2 runs a callback at 1.0, and the next
            // step skips it because its start is no longer above prev.
            if (e.start > prev && e.callback) e.callback();
        } else if (Node* c = Resolve(e.index, e.gen); c && !c->complete) {
            // GotoElapsed clamps time past the child's end, so a child that one big step jumps
            // over still lands on its end value and completes.
            GotoElapsed(e.index, local - e.start);
        }
        if (!Alive(index, gen)) return;
    }
    s.position = local;
}

void TweenEngine::AddEntry(Node& seq, double start, Tween child, std::function<void()> callback) {
    if (seq.started) {
        Log::Warning("a sequence cannot change once it has started; item ignored");
        return;
    }
    if (!std::isfinite(start) || start < 0) start = 0;
    Entry e;
    e.start = start;
    double end = start;
    if (!callback) {
        Node* c = Resolve(child.index_, child.gen_);
        if (!c || c->inSequence || c->started || c == &seq) {
            Log::Warning("tween not added to the sequence: killed, started or already in one");
            return;
        }
        c->inSequence = true;
        c->playing = true;
        e.index = child.index_;
        e.gen = child.gen_;
        end = start + (c->loops < 0 ? LoopDuration(*c) : TotalDuration(*c));
    } else {
        e.callback = std::move(callback);
    }
    // upper_bound puts a new item after those with an equal start, so they run in the order they
    // were added.
    auto at = std::upper_bound(seq.entries.begin(), seq.entries.end(), start,
                               [](double t, const Entry& x) { return t < x.start; });
    seq.entries.insert(at, std::move(e));
    seq.duration = std::max(seq.duration, end);
    seq.lastStart = start;
}

void TweenEngine::Restart(uint32_t index) {
    Node& n = nodes_[index];
    // Puts the values back at once, not at the next update; a tween that has not captured its
    // start yet writes nothing.
    Rewind(index);
    n.elapsed = 0;
    n.loopIndex = 0;
    n.complete = false;
    n.playing = true;
}

}  // namespace wh
