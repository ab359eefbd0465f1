/*
 * Lets a node pop in by hiding it at once and then running a delay and one value tween.
 */
#include "game/ui/controllers/ui_tweens.h"

#include "engine/tween/ease.h"

namespace Tavrin::Application::Controllers {

void PopIn(Tavrin::Entities::Node& node, float at, float time) {
    // Set outside the sequence, so the node is already hidden during the delay.
    node.SetFade(0.f);
    node.SetScale(0.f);
    // One value drives both, so fade and scale never part.
    node.Sequence({node.Delay(at), node.Value(time, 0.8f, 1.f,
                                              [&node](float v) {
                                                  // The lambda holds a reference, so the node must
                                                  // outlive the tween. The elastic ease can carry v
                                                  // past 1 before it settles.
                                                  node.SetFade(v);
                                                  node.SetScale(v);
                                              })
                                       .SetEase(engine::tween::Ease::OutElastic,
                                                engine::tween::EaseParams::Elastic(0.f, 0.2f))});
}

}  // namespace Tavrin::Application::Controllers
