// The racers' sounds: which set a racer uses, what its glider and jetpack put in place of it, and
// when each loop starts and stops.

#include <algorithm>

#include "framework/services/audio/entities/node.h"
#include "framework/services/sound.h"
#include "game/racers/character/character.h"
#include "game/racers/character/parts/glider.h"
#include "game/racers/character/parts/jet_pack.h"
#include "game/racers/character/player.h"
#include "game/world/managers/settings_manager.h"

namespace Tavrin::Application::Entities {

namespace {

using Tavrin::Audio::NodeHandle;
using Tavrin::Audio::Reference;

const Settings::Sound& SoundSettings() {
    return Managers::SettingsManager::sound();
}

// The override when it has a clip, else the set's own.
const Reference& Either(const Reference* override, const Reference& fallback) {
    // The choice is made per sound: a glider that brings only a run loop replaces that loop and
    // leaves the rest of the set as it is.
    return override && override->clip ? *override : fallback;
}

// The node is parented to the racer and centred on it, so the sound travels along. Play may yield
// no node; the handle is then returned as it came, and callers keep it without checking.
NodeHandle PlayOn(Character& racer, const Reference& reference, bool loop) {
    NodeHandle node = Tavrin::Sound::Play(reference, loop);
    if (Audio::Entities::Node* played = node.get()) {
        played->SetParent(&racer, false);
        played->SetLocalPosition(0.f, 0.f, 0.f);
    }
    return node;
}

// Callers do not check whether anything is playing. Emptying the handle keeps later calls from
// reaching the old node through it.
void StopAndForget(NodeHandle& node) {
    node.Stop();
    node = {};
}

// A loop kept in `node`, replacing the one it held.
void Loop(NodeHandle& node, Character& racer, const Reference& reference) {
    // Stopping comes first: once the handle is overwritten, nothing could stop the old loop any
    // more.
    StopAndForget(node);
    node = PlayOn(racer, reference, true);
}

}  // namespace

// ---- Set and one-shots -------------------------------------------------------------------------

void Character::UpdateSoundSettings() {
    // The base choice ignores the vehicle. Player calls this first and then picks its own set over
    // it.
    currentSoundSettings = SoundSettings().botOnGliderSounds;
}

// Null means that the racer's own set applies: either it is not on a glider, or the vehicle part
// does not implement IGliderSounds. The pointer refers into the part itself, so callers use it at
// once and do not store it.
const GliderSounds* Character::GetGliderSounds() const {
    if (vehicleType != CharacterVehicleType::Glider) return nullptr;
    const auto* sounds = dynamic_cast<const IGliderSounds*>(vehicle.Get());
    return sounds ? &sounds->GetGliderSounds() : nullptr;
}

void Character::PlayBoostSound() {
    PlayOn(*this, currentSoundSettings.boosted, false);
}

void Character::PlayRunStartSound() {
    PlayOn(*this, currentSoundSettings.runStarted, false);
}

void Character::PlayRunStopSound() {
    PlayOn(*this, currentSoundSettings.runFinished, false);
}

void Character::PlayLoseSound() {
    PlayOn(*this, currentSoundSettings.losed, false);
}

void Character::PlayFlyStartSound() {
    const GliderSounds* glider = GetGliderSounds();
    PlayOn(*this, Either(glider ? &glider->controllStarted : nullptr, currentSoundSettings.flyStarted),
           false);
}

void Character::PlayFlyStopSound() {
    const GliderSounds* glider = GetGliderSounds();
    PlayOn(*this, Either(glider ? &glider->controllFinished : nullptr, currentSoundSettings.flyFinished),
           false);
}

// ---- Loops -------------------------------------------------------------------------------------

const Reference& Character::GetRunTextureReference() const {
    // Resolved when the loop starts. A later change of vehicle does not touch a loop that is
    // already playing; it has to be started again.
    const GliderSounds* glider = GetGliderSounds();
    return Either(glider ? &glider->runTexture : nullptr, currentSoundSettings.runTexture);
}

const Reference& Character::GetFlyActiveTextureReference() const {
    const GliderSounds* glider = GetGliderSounds();
    return Either(glider ? &glider->flyActiveTexture : nullptr, currentSoundSettings.flyActiveTexture);
}

const Reference& Character::GetFlyNormalTextureReference() const {
    const GliderSounds* glider = GetGliderSounds();
    return Either(glider ? &glider->flyNormalTexture : nullptr, currentSoundSettings.flyNormalTexture);
}

void Character::PlayRunTexture() {
    if (isFinished) return;
    Loop(runTexture, *this, GetRunTextureReference());
}

void Character::StopRunTexture() {
    StopAndForget(runTexture);
}

void Character::PlayFlyActiveTexture() {
    // After the finish the same call means the jetpack's flight. Its loop has a handle of its own,
    // and a jetpack part without IJetpackSounds leaves the flight silent.
    if (isFinished) {
        const auto* jetpack = dynamic_cast<const IJetpackSounds*>(jetPack.Get());
        if (!jetpack) return;
        Loop(jetpackFlyTexture, *this, jetpack->GetFlyTexture());
        return;
    }
    Loop(flyActiveTexture, *this, GetFlyActiveTextureReference());
}

// Stops both loops whatever isFinished says, because the finish may fall between start and stop: a
// loop begun on the glider must still end after the flag has changed.
void Character::StopFlyActiveTexture() {
    StopAndForget(flyActiveTexture);
    StopAndForget(jetpackFlyTexture);
}

void Character::PlayFlyNormalTexture() {
    if (isFinished) return;
    Loop(flyNormalTexture, *this, GetFlyNormalTextureReference());
}

void Character::StopFlyNormalTexture() {
    StopAndForget(flyNormalTexture);
}

void Character::StopTextures() {
    StopRunTexture();
    StopFlyActiveTexture();
    StopFlyNormalTexture();
}

// ---- Hooks -------------------------------------------------------------------------------------

void Character::ResetSounds() {
    // Left true, this would make UpdateSounds miss the first controlled stretch of the next race
    // and start no engine loop for it.
    isEngineActivated = false;
    // Loops of the race before must not carry on into this one, whatever state it ended in.
    StopTextures();
}

// The engine loop follows isControlled; the gliding loop therefore starts only once a first
// controlled stretch has ended.
void Character::UpdateSounds() {
    // Acts only on a change, so loops are not restarted each frame. With isControlled going false,
    // true, true, false, the second frame starts the engine loop, the third does nothing and the
    // fourth starts the gliding loop.
    if (isControlled && !isEngineActivated) {
        isEngineActivated = true;
        PlayFlyActiveTexture();
        StopFlyNormalTexture();
    } else if (!isControlled && isEngineActivated) {
        isEngineActivated = false;
        PlayFlyNormalTexture();
        StopFlyActiveTexture();
    }
}

// ---- Player ------------------------------------------------------------------------------------

void Player::UpdateSoundSettings() {
    // Sets the bots' sounds as a base, which a vehicle type without a case below would keep.
    Character::UpdateSoundSettings();
    const Settings::Sound& sounds = SoundSettings();
    switch (vehicleType) {
        case CharacterVehicleType::Glider:
            currentSoundSettings = sounds.playerOnGliderSounds;
            break;
        case CharacterVehicleType::None:
            currentSoundSettings = sounds.playerOnDriverSounds;
            break;
        case CharacterVehicleType::Parachute:
            currentSoundSettings = sounds.playerOnParachuteSounds;
            break;
    }
    // Restarted here because its reference comes from the set and vehicle just chosen.
    PlayBigSpeedTexture();
}

// A linear fade between bigSpeedStart and bigSpeedFinish, silent below and at full reference
// volume above. Halfway between them t is 0.5, so a reference volume of 0.8 gives 0.4. The two
// bounds must differ, since their difference is the divisor.
float Player::BigSpeedVolume(float referenceVolume, float allSpeedModification) {
    const float t =
        std::clamp((allSpeedModification - bigSpeedStart) / (bigSpeedFinish - bigSpeedStart), 0.f, 1.f);
    return referenceVolume * t;
}

void Player::UpdateSounds() {
    Character::UpdateSounds();
    // Scales the volume from the reference, not the node's current one, so the factor does not
    // build up from frame to frame.
    if (Audio::Entities::Node* node = bigSpeedTexture.get())
        node->SetVolume(BigSpeedVolume(node->reference().volume, GetCurrentAllSpeedModification()));
}

void Player::StopFlyActiveTexture() {
    Character::StopFlyActiveTexture();
    // Before the finish the big-speed loop outlives the end of a controlled stretch; after it,
    // both end together.
    if (isFinished) StopBigSpeedTexture();
}

void Player::StopTextures() {
    Character::StopTextures();
    StopBigSpeedTexture();
}

void Player::PlayBigSpeedTexture() {
    // Stopped before the clip is checked, so switching to a set without this sound also silences
    // the previous one.
    StopBigSpeedTexture();
    const GliderSounds* glider = GetGliderSounds();
    const Reference& reference =
        Either(glider ? &glider->bigSpeedTexture : nullptr, currentSoundSettings.bigSpeedTexture);
    if (!reference.clip) return;
    bigSpeedTexture = Tavrin::Sound::Play(reference, true);
    // Starts silent; UpdateSounds sets the audible level from the racer's speed at its next run.
    bigSpeedTexture.SetVolume(0.f);
}

void Player::StopBigSpeedTexture() {
    StopAndForget(bigSpeedTexture);
}

}  // namespace Tavrin::Application::Entities
