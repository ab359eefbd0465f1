#pragma once

#include <glm/vec3.hpp>

#include "framework/entities/tweener.h"

namespace Tavrin::Entities {
class Node;
}

namespace Tavrin::Application::Kit {

using ::Tavrin::Entities::Node;
using ::Tavrin::Entities::TweenSequence;

// The "no" wobble of a widget: six quick sideways moves in its parent's space that end where it
// started. Every move is aimed at the rest position plus an offset rather than made relative, and
// the rest position is put back whenever the shake goes away (finished, killed by a deactivation or
// by the next shake), so an interrupted or repeated shake never leaves the widget off its place.
class Shake {
  public:
    // Each move's change along x; they add up to zero.
    static constexpr float kMoves[] = {15.f, -30.f, 25.f, -20.f, 15.f, -5.f};
    static constexpr float kMoveTime = 0.1f;  // seconds a move

    // Starts on node; one already running is stopped first, back at rest, and the rest position
    // stays the one it had before that shake.
    void Play(Node& node);
    // Back at rest at once; nothing when no shake runs.
    void Stop();
    bool IsPlaying() const { return sequence_.IsActive(); }
    // Where the widget rests: the position before the running (or last) shake.
    glm::vec3 restPosition() const { return rest_; }

  private:
    TweenSequence sequence_;
    glm::vec3 rest_{0.f};
};

}  // namespace Tavrin::Application::Kit
