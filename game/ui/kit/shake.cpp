#include "game/ui/kit/shake.h"

#include "framework/entities/node.h"

namespace Tavrin::Application::Kit {

void Shake::Play(Node& node) {
    // The running shake's kill puts the widget back at its rest, which stays the rest.
    if (sequence_.IsActive())
        sequence_.Kill();
    else
        rest_ = node.GetLocalPosition();
    const glm::vec3 rest = rest_;
    glm::vec3 at = rest;
    for (float move : kMoves) {
        at.x += move;
        node.MoveLocal(kMoveTime, at).SetEase(engine::tween::Ease::InOutSine);
    }
    Node* target = &node;
    node.Kill([target, rest] { target->SetLocalPosition(rest); });
    sequence_ = node.Sequence();
}

void Shake::Stop() {
    if (sequence_.IsActive()) sequence_.Kill();
}

}  // namespace Tavrin::Application::Kit
