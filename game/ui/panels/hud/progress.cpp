/*
 * Keeps the race's progress bar and level number current. LevelStarted refreshes both the fill and
 * the number, the game's global update refreshes the fill alone, and entering the game UI state
 * pops the background in. The two state tables pair method names with bound handlers. Awake must
 * come before these handlers, because they use the nodes it finds.
 */
#include "game/ui/panels/hud/progress.h"

#include <algorithm>

#include "framework/core/events.h"
#include "framework/entities/text.h"
#include "game/racers/managers/characters_manager.h"
#include "game/ui/panels/hud/panel_parts.h"
#include "game/world/managers/levels_manager.h"

namespace Tavrin::Application::Panels {

using Tavrin::Entities::Node;
using Tavrin::Entities::Text;
namespace tw = engine::tween;

void Progress::Awake() {
    Panel::Awake();
    background = &FindPart<Node>(object(), "background");
    foreground = &FindPart<Node>(object(), "background/foreground");
    text = &FindPart<Text>(object(), "background/text");
}

void Progress::Subscribe() {
    Panel::Subscribe();
    if (subscribed_) return;
    subscribed_ = true;
    Connect(Tavrin::Events::LevelStarted, Bind<&Progress::OnLevelStarted>(this));
}

void Progress::Unsubscribe() {
    Panel::Unsubscribe();
    subscribed_ = false;
}

void Progress::OnDestroy() {
    if (subscribed_) Unsubscribe();
    Panel::OnDestroy();
}

std::vector<Attributes::StateMethod> Progress::GlobalStateMethods() {
    return {{"GlobalStateGameUpdate", Bind<&Progress::GlobalStateGameUpdate>(this)}};
}

std::vector<Attributes::StateMethod> Progress::UIStateMethods() {
    return {{"UIStateGameEnter", Bind<&Progress::UIStateGameEnter>(this)}};
}

// The level passed in is ignored; UpdateText reads the index from the levels manager.
void Progress::OnLevelStarted(int /*level*/) {
    UpdateProgress();
    UpdateText();
}

void Progress::UIStateGameEnter() {
    // Stopping first lets a repeated entry restart the pop cleanly from scale 0.8 and fade 0.5.
    background->StopTweens();
    background->SetScale(popStartScale);
    background->SetFade(popStartFade);
    const tw::EaseParams elastic{.amplitude = 0.f, .period = elasticPeriod};
    background->Scale(popTime, 1.f).SetEase(tw::Ease::OutElastic, elastic);
    background->Sequence();
    background->Fade(popTime, 1.f).SetEase(tw::Ease::OutElastic, elastic);
    background->Sequence();
}

void Progress::GlobalStateGameUpdate() {
    UpdateProgress();
}

void Progress::UpdateProgress() {
    // Clamping keeps the fill inside the bar: progress 0.5 gives 163.5 units, 1.2 gives the full
    // 327 and a negative value gives 0.
    const float progress = std::clamp(Managers::CharactersManager::GetPlayerProgress(), 0.f, 1.f);
    foreground->SetWidth(progress * progressBarWidth);
}

void Progress::UpdateText() {
    text->SetData({Managers::LevelsManager::currentLevelIndex()});
}

}  // namespace Tavrin::Application::Panels
