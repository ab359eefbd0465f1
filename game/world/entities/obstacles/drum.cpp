/*
 * Gives a finish drum its multiplier, label and random place on creation, and hands that
 * multiplier to a racer who touches it. The player's touch goes out as one event that the created
 * drums listen to, so the others darken while the one hit stays clear. Listening starts in
 * OnCreate and ends on disposal or destruction.
 */
#include "game/world/entities/obstacles/drum.h"

#include <algorithm>
#include <string_view>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "engine/core/random.h"
#include "engine/fx/animation.h"
#include "engine/tween/ease.h"
#include "framework/entities/text.h"
#include "game/racer_events.h"
#include "game/world/entities/decor/material_property_block_helper.h"
#include "game/world/entities/decor/particles_kinds.h"
#include "game/world/entities/race_link.h"

namespace Tavrin::Application::Entities {

void Drum::OnCreate() {
    Interactable::OnCreate();
    if (!mpBlockHelper) mpBlockHelper = GetComponent<MaterialPropertyBlockHelper>();
    multiplier = Race::NextDrumMultiplier();
    DisableColorEffect();
    isHited = false;
    // The integer range leaves out its upper end, so the + 1 lets 9 be drawn.
    SetLocalPositionX(static_cast<float>(engine::Random::Range(kMinX, kMaxX + 1)));
    if (text) {
        // Formatted at every lay of a finish block: compiled, into a buffer of its own.
        char label[32];
        const auto written = fmt::format_to_n(label, sizeof label, FMT_COMPILE("{:.1f}"), multiplier);
        // format_to_n reports the full length even when it cuts the text, so the view is clamped
        // to the buffer; 2.5 gives three characters.
        text->SetText(std::string_view(label, std::min(written.size, sizeof label)));
    }
    if (hits_.empty()) hits_.Connect(RacerEvents::PlayerCollidedWithDrum, Bind<&Drum::OnDrumHit>(this));
}

void Drum::OnDispose() {
    StopListening();
    Interactable::OnDispose();
}

void Drum::OnDestroy() {
    StopListening();
    Interactable::OnDestroy();
}

void Drum::StopListening() {
    hits_.Release();
}

void Drum::OnInteractionWithCharacter(Character& character) {
    Interactable::OnInteractionWithCharacter(character);
    // Recorded first: the hit's listeners (the play log among them) read the racer's multiplier.
    Race::SetCharacterMultiplier(character, multiplier);
    if (Player* player = Race::AsPlayer(character)) {
        // Set before the event goes out, since this drum hears it too and would otherwise darken
        // itself.
        isHited = true;
        RacerEvents::PlayerCollidedWithDrum.Call(player);
    }
    if (Particles* effect = Particles::For<ParticlesDrum>(particles, *this)) effect->Play(kParticlesLifetime);
    if (interactionAnimation) interactionAnimation->Play();
}

void Drum::OnDrumHit(Player* player) {
    if (player) OnPlayerCollidedWithDrum(*player);
}

void Drum::OnPlayerCollidedWithDrum(Player&) {
    if (!isHited) EnableColorEffect();
}

void Drum::EnableColorEffect() {
    // With linear easing the alpha is 75 of 150 halfway, at 0.25 seconds.
    Sequence({Value(kDarkenTime, 0.f, static_cast<float>(kDarkenAlpha), [this](float a) {
                  SetDarkness(a);
              }).SetEase(engine::tween::Ease::Linear)});
}

void Drum::DisableColorEffect() {
    SetDarkness(0.f);
}

void Drum::SetDarkness(float alpha) {
    if (mpBlockHelper)
        mpBlockHelper->SetColor(glm::u8vec4(0, 0, 0, static_cast<std::uint8_t>(alpha)),
                                MaterialPropertyBlockHelper::ColorTypes::Final);
}

}  // namespace Tavrin::Application::Entities
