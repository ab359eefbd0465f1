/*
 * Files boxes into fixed-length buckets along z, so a walk over a z range touches only nearby
 * ones. Place stores the bounds in an entry and File links it into each bucket it spans; Remove,
 * or a repeated Place, unlinks it through Unfile. Entries and nodes refer to each other by index,
 * and freed ones go onto free lists that later placements draw from first.
 */
#include "engine/physics/detail/static_boxes.h"

#include <cmath>

namespace engine::physics::detail {
namespace {
// Room made at the first box: more than the longest track keeps at once, so no race grows it.
constexpr std::size_t kRoomEntries = 4096;
constexpr std::size_t kRoomNodes = 16384;
}  // namespace

int StaticBoxes::BucketOf(float z) {
    const float bucket = std::floor((z - kOrigin) / kBucketLength);
    // With origin -512 and length 8, z = 0 gives bucket 64; anything below -504 lands in bucket 0.
    if (!(bucket > 0.f)) return 0;  // NaN too
    return bucket >= float(kBuckets - 1) ? kBuckets - 1 : static_cast<int>(bucket);
}

void StaticBoxes::Reserve() {
    reserved_ = true;
    entries_.reserve(kRoomEntries);
    nodes_.reserve(kRoomNodes);
    // The array starts zeroed and 0 is a valid node index, so the heads must become -1 before the
    // first File.
    heads_.fill(-1);
}

void StaticBoxes::Place(btCollisionObject& object, const btVector3& min, const btVector3& max, int& entry) {
    if (!reserved_) Reserve();
    if (entry >= 0) {
        Unfile(entry);
    } else if (freeEntry_ >= 0) {
        entry = freeEntry_;
        freeEntry_ = entries_[std::size_t(entry)].nextFree;
    } else {
        entry = static_cast<int>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[std::size_t(entry)];
    e.object = &object;
    e.bounds[0] = min;
    e.bounds[1] = max;
    File(entry);
}

void StaticBoxes::Remove(int& entry) {
    if (entry < 0) return;
    Unfile(entry);
    Entry& e = entries_[std::size_t(entry)];
    e.object = nullptr;
    e.nextFree = freeEntry_;
    freeEntry_ = entry;
    entry = -1;
}

void StaticBoxes::File(int index) {
    Entry& e = entries_[std::size_t(index)];
    e.first = BucketOf(e.bounds[0].z());
    e.last = BucketOf(e.bounds[1].z());
    // From z = 0 to 255 is buckets 64 to 95, filed 32 times; reaching 256 makes the difference 32,
    // so the box gets one node in the long list.
    if (e.last - e.first >= kLongestFiled) e.first = e.last = kLong;
    e.nodes = -1;
    for (int b = e.first; b <= e.last; ++b) {
        int n = freeNode_;
        if (n >= 0) {
            freeNode_ = nodes_[std::size_t(n)].next;
        } else {
            n = static_cast<int>(nodes_.size());
            nodes_.emplace_back();
        }
        int& head = heads_[std::size_t(b)];
        // The first node keeps its bucket in `previous`: bucket 64 is stored as -66, which Unfile
        // turns back into 64.
        nodes_[std::size_t(n)] = Node{index, head, Head(b), e.nodes};
        if (head >= 0) nodes_[std::size_t(head)].previous = n;
        head = n;
        e.nodes = n;
    }
}

void StaticBoxes::Unfile(int index) {
    Entry& e = entries_[std::size_t(index)];
    for (int n = e.nodes; n >= 0;) {
        Node& node = nodes_[std::size_t(n)];
        if (node.previous >= 0)
            nodes_[std::size_t(node.previous)].next = node.next;
        else
            heads_[std::size_t(-2 - node.previous)] = node.next;
        if (node.next >= 0) nodes_[std::size_t(node.next)].previous = node.previous;
        const int sibling = node.sibling;
        node.next = freeNode_;
        freeNode_ = n;
        n = sibling;
    }
    e.nodes = -1;
}

}  // namespace engine::physics::detail
