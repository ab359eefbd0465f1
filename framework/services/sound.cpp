/*
 * Plays sound effects on pooled nodes, governed by a stored on/off switch. Play asks the switch
 * and the reference first, and takes a node only when both let the sound through. ChangeState and
 * ToggleState add a stop of the running sounds to the plain switch of the base class. That stop
 * goes through one replaceable function, which a reset puts back to walking the active nodes.
 */
#include "framework/services/sound.h"

#include "framework/core/static_manager.h"
#include "framework/core/subscriptions.h"
#include "framework/managers/pools_manager.h"
#include "framework/services/audio/active_nodes.h"
#include "framework/services/audio/entities/sound.h"
#include "framework/services/audio/entities/sound_spatial.h"
#include "framework/services/audio/reference.h"
#include "framework/services/service_settings.h"

namespace Tavrin {
namespace {

void StopEverySoundNode() {
    Audio::ForEachActive<Audio::Entities::Sound>([](Audio::Entities::Sound& node) { node.Stop(); });
}

std::function<void()>& StopAll() {
    static std::function<void()> stopAll = &StopEverySoundNode;
    return stopAll;
}

// Nothing but its handlers; the switch and the pools' stop are the facade's own.
struct Facade {};
using Manager = StaticManager<Facade>;

}  // namespace

Subscriptions& Sound::Handlers() {
    static Subscriptions handlers(
        "Tavrin.Sound", {Subscriptions::On(Events::ApplicationLoaded, &Sound::OnApplicationLoaded)});
    return handlers;
}

void Sound::EnsureInitialized() {
    static constexpr Manager::Definition kManager{.handlers = &Handlers, .reset = [](Facade&) {
                                                      // ResetSwitch and StopAll are used here because
                                                      // neither calls EnsureInitialized, so a reset does
                                                      // not start the facade again.
                                                      ResetSwitch();
                                                      StopAll() = &StopEverySoundNode;
                                                  }};
    Manager::Start(kManager);
}

void Sound::OnApplicationLoaded() {
    Switch().Load(ServiceSettings::Get().soundEnabledByDefault ? State::Enabled : State::Disabled);
}

Sound::State Sound::ChangeState(State state) {
    // An unchanged state saves nothing, raises no event and stops nothing.
    if (state == Sound::state()) return state;
    if (state == State::Disabled) {
        // The switch goes off before the stop, so a Play attempted by a listener of the disabled
        // event is already refused.
        Disable();
        Stop();
    } else {
        Enable();
    }
    return Sound::state();
}

Sound::State Sound::ToggleState() {
    return ChangeState(state() == State::Disabled ? State::Enabled : State::Disabled);
}

Audio::NodeHandle Sound::Play(const Audio::Reference& reference, float pitch, float volume, bool loop) {
    // The draw comes last, so chance is not drawn for a sound that could not play anyway.
    if (!IsEnabled() || !reference.clip || !reference.DrawChance()) return {};
    using Managers::PoolsManager;
    Audio::Entities::Sound& node = reference.spatial
                                       ? PoolsManager::CreateElement<Audio::Entities::SoundSpatial>()
                                       : PoolsManager::CreateElement<Audio::Entities::Sound>();
    return node.Play(reference, pitch, volume, loop);
}

// The type of the second argument picks the overload: 1.0f is a pitch, true is a loop flag, and a
// plain 1 or 1.0 is ambiguous and does not compile.
Audio::NodeHandle Sound::Play(const Audio::Reference& reference, float pitch) {
    return Play(reference, pitch, reference.GetTargetVolume(), false);
}

Audio::NodeHandle Sound::Play(const Audio::Reference& reference, bool loop) {
    return Play(reference, reference.GetTargetPitch(), reference.GetTargetVolume(), loop);
}

void Sound::Stop() {
    EnsureInitialized();
    StopAll()();
}

void Sound::SetStopAll(std::function<void()> stopAll) {
    EnsureInitialized();
    StopAll() = stopAll ? std::move(stopAll) : &StopEverySoundNode;
}

}  // namespace Tavrin
