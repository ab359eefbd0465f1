#include "app/autoplay.h"

#include <cmath>

#include "engine/core/input.h"
#include "engine/core/main_loop.h"
#include "engine/core/time.h"
#include "framework/core/events.h"
#include "game/events.h"
#include "game/racers/character/player.h"
#include "game/racers/managers/characters_manager.h"
#include "game/racers/states_manager.h"

namespace app {

namespace {

using Tavrin::Application::Managers::CharactersManager;
using Tavrin::Application::Managers::StatesManager;
using Tavrin::Application::Settings::CharacterVehicleType;

enum Phase { None = 0, Menu, Game, Jetpack, Finish };

Phase CurrentPhase() {
    if (StatesManager::IsGlobalStateMenu()) return Menu;
    if (StatesManager::IsGlobalStateGame()) return Game;
    if (StatesManager::IsGlobalStateJetpack()) return Jetpack;
    if (StatesManager::IsGlobalStateFinish()) return Finish;
    return None;
}

// Seconds the finished race stays on screen before the next one starts.
constexpr double kFinishPause = 1.0;
// Seconds in the menu before the first touch.
constexpr double kMenuPause = 0.5;

// What the power bar does with a press: the power goes to the player and the slow motion ends.
void SetPower(float power) {
    CharactersManager::SetPlayerFinishPower(power);
    Tavrin::Application::Events::PowerBarSet.Call();
}

float Uniform(std::mt19937_64& random, float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
}

}  // namespace

Autoplay::Autoplay(engine::MainLoop& loop, glm::vec2 screenSize, std::uint64_t seed)
    : finger_(screenSize * 0.5f), random_(seed) {
    loop.AddHook(engine::Stage::Input, "app.autoplay", [this] { Step(); });
}

void Autoplay::Press(bool down) {
    if (down == holding_) return;
    holding_ = down;
    engine::Input::PushPointer(down ? engine::PointerEvent::Type::Down : engine::PointerEvent::Type::Up,
                               finger_);
}

void Autoplay::NewRace() {
    targetHeight_ = Uniform(random_, 3.f, 9.f);
    powerDelay_ = Uniform(random_, 0.2f, 0.9f);
    powerSet_ = false;
    resetRequested_ = false;
}

void Autoplay::Step() {
    const Phase phase = CurrentPhase();
    const double now = engine::Time::unscaledTime();
    if (phase != phase_) {
        phase_ = phase;
        phaseStart_ = now;
        if (phase == Menu) NewRace();
    }
    const double inPhase = now - phaseStart_;
    switch (phase) {
        case Menu:
            // Press and keep holding: the race starts on the press and the player picks up the
            // held finger a moment later.
            if (inPhase >= kMenuPause) Press(true);
            break;
        case Game: {
            auto* player = CharactersManager::GetPlayer();
            if (player == nullptr) break;
            if (player->vehicleType == CharacterVehicleType::None) {
                // On foot a touch is a jump: tap when on the ground, let go soon after.
                if (holding_) {
                    if (!player->isControlled) Press(false);
                } else if (player->isGrounded) {
                    Press(true);
                }
                break;
            }
            const float height = CharactersManager::GetPlayerHeight();
            if (height < targetHeight_)
                Press(true);
            else if (height > targetHeight_ + 1.5f)
                Press(false);
            break;
        }
        case Jetpack:
            Press(false);
            if (!powerSet_ && inPhase >= powerDelay_) {
                powerSet_ = true;
                SetPower(Uniform(random_, 0.5f, 1.f));
            }
            break;
        case Finish:
            Press(false);
            if (!resetRequested_ && inPhase >= kFinishPause) {
                resetRequested_ = true;
                Tavrin::Events::RequestReset();
            }
            break;
        case None:
            break;
    }
}

FinishStandIn::FinishStandIn(engine::MainLoop& loop) {
    loop.AddHook(engine::Stage::Update, "app.finishStandIn", [this] { Step(); });
}

void FinishStandIn::Step() {
    const double now = engine::Time::unscaledTime();
    if (StatesManager::IsGlobalStateJetpack()) {
        if (!powerSet_ && engine::Input::pointerDown()) {
            powerSet_ = true;
            // A gauge swinging once a second between empty and full.
            const double swing = std::fmod(now, 2.0);
            SetPower(static_cast<float>(swing < 1.0 ? swing : 2.0 - swing));
        }
        return;
    }
    powerSet_ = false;
    if (!StatesManager::IsGlobalStateFinish()) {
        finishSeen_ = -1.;
        return;
    }
    if (finishSeen_ < 0.) finishSeen_ = now;
    if (now - finishSeen_ >= 2.0) {
        finishSeen_ = -1.;
        Tavrin::Events::RequestReset();
    }
}

}  // namespace app
