/*
 * Shows the player's race position and animates its background in and out. Awake finds the nodes
 * the other methods dereference, so it has to run before them. Showing restarts the animation and
 * forgets the remembered text, then late updates keep the number current.
 */
#include "game/ui/panels/hud/position.h"

#include "framework/entities/text.h"
#include "game/racers/managers/characters_manager.h"
#include "game/ui/panels/hud/panel_parts.h"
#include "game/world/managers/levels_manager.h"

namespace Tavrin::Application::Panels {

using Tavrin::Entities::Node;
namespace tw = engine::tween;

Position::Position() {
    Wants(engine::kLateUpdate);
}

void Position::Awake() {
    Panel::Awake();
    background = &FindPart<Node>(object(), "background");
    text = &FindPart<Tavrin::Entities::Text>(object(), "background/text");
}

bool Position::IsShowAvailable() {
    return !Managers::LevelsManager::IsTutorialLevel();
}

void Position::OnStartShowing() {
    Panel::OnStartShowing();
    // Ends a hide still in progress, so its shrinking and fading do not compete with the pop.
    background->StopTweens();
    background->SetScale(popStartScale);
    background->SetFade(0.f);
    const tw::EaseParams elastic{.amplitude = 0.f, .period = elasticPeriod};
    background->Delay(popDelay);
    background->Scale(popTime, 1.f).SetEase(tw::Ease::OutElastic, elastic);
    background->Sequence();
    Node* fading = background;
    // The background stays fully faded for the 0.1 s delay, then jumps to 0.5 before the fade to
    // 1.
    background->Delay(popDelay, [fading] { fading->SetFade(popStartFade); });
    background->Fade(popTime, 1.f).SetEase(tw::Ease::OutElastic, elastic);
    background->Sequence();
    // Makes the update below write the text even when the position equals the one last shown.
    shown_.Clear();
    UpdatePosition();
}

void Position::OnStartHiding() {
    Panel::OnStartHiding();
    background->StopTweens();
    background->Scale(hideTime, popStartScale).SetEase(tw::Ease::InSine);
    background->Sequence();
    background->Fade(hideTime, 0.f).SetEase(tw::Ease::InSine);
    background->Sequence();
}

void Position::LateUpdate() {
    Panel::LateUpdate();
    UpdatePosition();
}

void Position::UpdatePosition() {
    // Without a player the label keeps its last text.
    if (!Managers::CharactersManager::GetPlayer()) return;
    shown_.ShowPosition(*text, Managers::CharactersManager::GetPlayerPosition());
}

}  // namespace Tavrin::Application::Panels
