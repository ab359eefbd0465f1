#pragma once

// Inside of the tween module: pools and the timeline walk. Use engine/tween/tweens.h instead.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/tween/sequence.h"
#include "engine/tween/target.h"
#include "engine/tween/tween_def.h"

namespace engine::tween::detail {

inline constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// Fixed-address slots in chunks, so a callback that creates sequences mid-update never moves the
// slot being walked. Growing is the only allocation. Each slot may have parts kept in arrays of
// their own (Part<P>), so a walk over one part touches none of the others' memory.
template <class T, class... More>
class SlotPool {
  public:
    void Reserve(std::uint32_t count) {
        while (capacity() < count) AddChunk();
    }
    std::uint32_t Acquire() {
        if (free_.empty()) AddChunk();
        const std::uint32_t i = free_.back();
        free_.pop_back();
        return i;
    }
    void Release(std::uint32_t i) { free_.push_back(i); }
    T& operator[](std::uint32_t i) { return Part<T>(i); }
    const T& Slot(std::uint32_t i) const { return std::get<0>(chunks_)[i / kChunk][i % kChunk]; }
    template <class P>
    P& Part(std::uint32_t i) {
        return std::get<Chunks<P>>(chunks_)[i / kChunk][i % kChunk];
    }
    std::uint32_t capacity() const {
        return static_cast<std::uint32_t>(std::get<0>(chunks_).size()) * kChunk;
    }
    std::uint32_t inUse() const { return capacity() - static_cast<std::uint32_t>(free_.size()); }
    int growths() const { return growths_; }

  private:
    static constexpr std::uint32_t kChunk = 128;
    template <class P>
    using Chunks = std::vector<std::unique_ptr<P[]>>;
    void AddChunk() {
        const std::uint32_t base = capacity();
        std::apply([](auto&... parts) { (AddPartChunk(parts), ...); }, chunks_);
        free_.reserve(capacity());
        // Lowest index handed out first.
        for (std::uint32_t i = kChunk; i-- > 0;) free_.push_back(base + i);
        ++growths_;
    }
    template <class P>
    static void AddPartChunk(Chunks<P>& chunks) {
        chunks.push_back(std::make_unique<P[]>(kChunk));
    }
    std::tuple<Chunks<T>, Chunks<More>...> chunks_;
    std::vector<std::uint32_t> free_;
    int growths_ = 0;
};

// What the timeline walk reads of a step: its place, its times and its flags, packed apart from
// the tween's values and functions, so passing a step that is done or not due touches a few bytes.
struct StepNode {
    std::uint32_t generation = 1;
    std::uint32_t owner = kNone;
    std::uint32_t prev = kNone;
    std::uint32_t next = kNone;
    float start = 0.f;
    float end = 0.f;  // start plus the tween's duration; start for a callback
    bool isCallback = false;
    bool done = false;      // passed in the current loop
    bool captured = false;  // start (and end) values read
};

// What a step does when it is applied: the tween and what it has added so far, or the callback.
struct alignas(64) StepBody {
    TweenDef tween;          // first: its hot fields start the slot's first line
    glm::vec4 applied{0.f};  // By and Shake: what the increments have added so far
    Callback callback;
};

// A sequence's name, held in place: names are short constants ("audio.singleLoopTween"), set on
// sequences made while racing, which must not reach the heap. A longer one is kept whole beside.
class SequenceId {
  public:
    static constexpr std::size_t kInline = 47;
    void assign(std::string_view id) {
        if (id.size() <= kInline) {
            id.copy(text_, id.size());
            size_ = static_cast<std::uint8_t>(id.size());
            long_.clear();
        } else {
            long_.assign(id);
            size_ = kLong;
        }
    }
    void clear() { assign({}); }
    std::string_view view() const {
        return size_ == kLong ? std::string_view(long_) : std::string_view(text_, size_);
    }
    bool operator==(std::string_view other) const { return view() == other; }

  private:
    static constexpr std::uint8_t kLong = 0xFF;
    char text_[kInline];
    std::uint8_t size_ = 0;
    std::string long_;
};

// What the update walk reads of a sequence, one cache line a slot; its name and callbacks are kept
// apart (SequenceExtras), its target in the engine's list beside the active order.
struct alignas(64) SequenceSlot {
    std::uint32_t generation = 1;
    bool inUse = false;
    bool killed = false;
    bool started = false;  // had its first update: takes no more steps
    bool begun = false;    // has advanced at least once
    bool paused = false;
    bool unscaled = false;
    bool finishing = false;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    int completedLoops = 0;
    float duration = 0.f;
    float position = 0.f;
    float timeScale = 1.f;
    std::uint32_t head = kNone;
    std::uint32_t tail = kNone;
    std::uint32_t lastTween = kNone;
    std::uint32_t callbacks = 0;    // callback steps; with none a pass needs no stops
    std::uint32_t activeIndex = 0;  // in Engine's active order and target list
};

struct SequenceExtras {
    SequenceId id;
    Callback onComplete;
    Callback onKill;
};

class Engine {
  public:
    static Engine& Get();

    void Reserve(std::uint32_t sequences, std::uint32_t tweens);
    void Update(float scaledDelta, float unscaledDelta);
    void Clear();

    // Sequences by index and generation; every call on a stale pair does nothing.
    std::uint32_t Create();  // returns the index; its generation is seq(index).generation
    SequenceSlot* Live(std::uint32_t index, std::uint32_t generation);
    SequenceSlot* Building(std::uint32_t index, std::uint32_t generation);  // live and not started
    StepNode* LiveStep(std::uint32_t index, std::uint32_t generation);
    std::uint32_t AddTween(std::uint32_t seq, float time, const TweenDef& tween);
    void AddCallback(std::uint32_t seq, float time, Callback callback);
    void Kill(std::uint32_t seq, bool complete);

    // Kills the sequences for which match(index) holds, in creation order.
    template <class Match>
    int KillMatching(Match match, bool complete) {
        // Only the sequences that exist now: completion callbacks may start new ones.
        const std::size_t count = active_.size();
        int killed = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t seq = active_[i];
            if (seqs_[seq].killed || !match(seq)) continue;
            Kill(seq, complete);
            ++killed;
        }
        return killed;
    }
    // Kills the live sequences of target, in creation order: a scan of the packed target list, not
    // of the slots.
    int KillTarget(Target target, bool complete);
    void SetTarget(std::uint32_t seq, Target target) { targets_[seqs_[seq].activeIndex] = target; }
    // A killed sequence answers the null target.
    Target TargetOf(std::uint32_t seq) const { return targets_[seqs_.Slot(seq).activeIndex]; }
    void SetPausedAll(bool paused);

    SequenceSlot& seq(std::uint32_t i) { return seqs_[i]; }
    SequenceExtras& extras(std::uint32_t i) { return seqs_.Part<SequenceExtras>(i); }
    StepNode& step(std::uint32_t i) { return steps_[i]; }
    StepBody& body(std::uint32_t i) { return steps_.Part<StepBody>(i); }
    int ActiveCount();
    std::uint32_t sequenceCapacity() const { return seqs_.capacity(); }
    std::uint32_t tweenCapacity() const { return steps_.capacity(); }
    int growths() const { return seqs_.growths() + steps_.growths(); }

  private:
    void Link(std::uint32_t seq, std::uint32_t step);
    void Advance(std::uint32_t seq, float dt, bool toEnd);
    bool RunPass(std::uint32_t seq, std::uint32_t generation, float target, bool forward, bool toEnd);
    bool ApplyAt(std::uint32_t seq, std::uint32_t generation, float time, bool forward, bool toEnd);
    std::uint32_t NextCallback(const SequenceSlot& s, float target, bool forward);
    void Wrap(SequenceSlot& s);
    void Finish(std::uint32_t seq);
    void MarkKilled(std::uint32_t seq);
    void Release(std::uint32_t seq);
    void Compact();

    void Capture(StepNode& node, StepBody& body);
    void ApplyTween(StepBody& body, float progress);

    SlotPool<SequenceSlot, SequenceExtras> seqs_;
    SlotPool<StepNode, StepBody> steps_;
    std::vector<std::uint32_t> active_;  // in creation order; killed ones leave at the next compaction
    std::vector<Target> targets_;        // of active_[k] at k; null once killed
    bool updating_ = false;
    int callbackDepth_ = 0;
    int killedSinceCompact_ = 0;
    struct InCallback;
};

}  // namespace engine::tween::detail
