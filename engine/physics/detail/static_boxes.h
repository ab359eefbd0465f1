#pragma once

// Internal to engine/physics: the static boxes of the world filed by where they lie along z, so a
// ray down the track meets only the few boxes around it instead of walking Bullet's broadphase.

#include <LinearMath/btVector3.h>

#include <array>
#include <cstdint>
#include <vector>

class btCollisionObject;

namespace engine::physics::detail {

class StaticBoxes {
  public:
    // Files the object by its bounds as they are now; filed again when it has moved. `entry` is the
    // caller's handle, -1 while not filed.
    void Place(btCollisionObject& object, const btVector3& min, const btVector3& max, int& entry);
    void Remove(int& entry);

    // Calls visit(object) once for every filed object whose bounds meet z in [z0, z1] and pass
    // `meets(bounds)` (min and max), while visit returns true.
    template <class Meets, class Visit>
    void ForEachAlong(float z0, float z1, Meets&& meets, Visit&& visit);

  private:
    // Buckets of this many units along z from kOrigin; the track starts at 0 and runs forward.
    static constexpr float kBucketLength = 8.f;
    static constexpr float kOrigin = -512.f;
    // Past the last bucket nothing is filed further on: a box beyond shares it.
    static constexpr int kBuckets = 4096;
    // A box over more buckets than this is met on every walk instead, from the list after them.
    static constexpr int kLongestFiled = 32;
    static constexpr int kLong = kBuckets;

    struct Entry {
        btCollisionObject* object = nullptr;
        btVector3 bounds[2];       // min, max
        int first = 0, last = -1;  // buckets, or kLong for both
        int nodes = -1;            // its places in the buckets, threaded through Node::sibling
        std::uint32_t seen = 0;
        int nextFree = -1;
    };
    // One entry's place in one bucket: the buckets are lists threaded through one store, so the
    // boxes of a new stretch of track take room freed by the old ones and no bucket grows alone.
    // Linked both ways and to the entry's other places, so an entry leaves every bucket without
    // walking any: a block's boxes share buckets, and the first filed sit deepest in them.
    struct Node {
        int entry = -1;
        int next = -1;
        int previous = -1;  // or Head(bucket) when first in its bucket
        int sibling = -1;   // the entry's next place
    };
    static constexpr int Head(int bucket) { return -2 - bucket; }
    static int BucketOf(float z);
    void File(int index);
    void Unfile(int index);
    void Reserve();

    std::vector<Entry> entries_;
    std::vector<Node> nodes_;
    int freeEntry_ = -1, freeNode_ = -1;
    std::array<int, kBuckets + 1> heads_{};  // the last is the long boxes' list
    bool reserved_ = false;
    std::uint32_t walk_ = 0;
};

template <class Meets, class Visit>
void StaticBoxes::ForEachAlong(float z0, float z1, Meets&& meets, Visit&& visit) {
    if (!reserved_) return;
    const std::uint32_t walk = ++walk_;
    const auto walkBucket = [&](int bucket) {
        for (int n = heads_[std::size_t(bucket)]; n >= 0; n = nodes_[std::size_t(n)].next) {
            Entry& e = entries_[std::size_t(nodes_[std::size_t(n)].entry)];
            if (e.seen == walk) continue;
            e.seen = walk;
            if (e.bounds[1].z() < z0 || e.bounds[0].z() > z1 || !meets(e.bounds)) continue;
            if (!visit(*e.object)) return false;
        }
        return true;
    };
    if (!walkBucket(kLong)) return;
    const int last = BucketOf(z1);
    for (int b = BucketOf(z0); b <= last; ++b)
        if (!walkBucket(b)) return;
}

}  // namespace engine::physics::detail
