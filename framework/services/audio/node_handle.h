#pragma once

#include <cstdint>

namespace Tavrin::Audio {

namespace Entities {
class Node;
}

// What Sound.Play and Music.Play hand back: one play of a pooled audio node. It goes stale when
// that play ends (clip over, stopped, node back in its pool), and a stale handle does nothing, so
// a caller that kept it can never stop or change the node's next sound. The default handle is null.
class NodeHandle {
  public:
    NodeHandle() = default;

    // The play is still on: its node is out of the pool and has not been played again.
    bool IsValid() const;
    explicit operator bool() const { return IsValid(); }
    // The node while the play is on; null otherwise.
    Entities::Node* get() const;

    // The node's operations, only while the play is on.
    void Stop() const;
    void SetVolume(float volume) const;
    void SetPitch(float pitch) const;
    void SetLoop(bool loop) const;

    friend bool operator==(const NodeHandle&, const NodeHandle&) = default;

  private:
    friend class Entities::Node;
    NodeHandle(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}

    std::uint32_t index_ = 0;  // 0: null
    std::uint32_t generation_ = 0;
};

}  // namespace Tavrin::Audio
