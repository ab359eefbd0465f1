/*
 * Starts endless turning and fading on two nodes, with the second node's fade starting one second
 * late.
 */
#include "game/ui/popups/unlock/unlock_decorations.h"

#include "engine/tween/ease.h"
#include "framework/entities/node.h"

namespace Tavrin::Application::Popups {

using engine::tween::Ease;
using engine::tween::LoopType;

namespace {

constexpr float kTurn = 50.f;   // degrees a second
constexpr float kBreath = 1.f;  // seconds each way
constexpr float kLow = 0.7f;

// Incremental loops add each round to the last, so the angle goes 50, 100, 150 and does not jump
// back. Linear easing keeps the speed even where rounds meet.
void Spin(Tavrin::Entities::Node& node, float degrees) {
    node.Sequence({node.RotateBy(1.f, degrees).SetEase(Ease::Linear), node.Loops(-1, LoopType::Incremental)});
}

void Breathe(Tavrin::Entities::Node& node) {
    node.Sequence({node.Fade(kBreath, kLow).SetEase(Ease::InOutCubic),
                   node.Fade(kBreath, 1.f).SetEase(Ease::InOutCubic), node.Loops()});
}

}  // namespace

void SpinAndBreathe(Tavrin::Entities::Node* first, Tavrin::Entities::Node* second) {
    if (first != nullptr) {
        // Calling this again on a later show would otherwise stack new loops on the old ones.
        // Either pointer may be null and is then skipped.
        first->StopTweens();
        first->SetFade(1.f);
        Spin(*first, kTurn);
        Breathe(*first);
    }
    if (second != nullptr) {
        Tavrin::Entities::Node& node = *second;
        node.StopTweens();
        node.SetFade(1.f);
        Spin(node, -kTurn);
        // Half a breath behind the first: it stays full while the first fades.
        node.Sequence({node.Delay(kBreath, [&node] { Breathe(node); })});
    }
}

}  // namespace Tavrin::Application::Popups
