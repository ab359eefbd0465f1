#include "framework/services/sound.h"

#include "framework/services/service_settings.h"

namespace Tavrin {
namespace {

std::function<void()>& StopAll() {
    static std::function<void()> stopAll;
    return stopAll;
}

}  // namespace

void Sound::EnsureInitialized() {
    static const bool initialized = [] {
        Events::ApplicationLoaded += &Sound::OnApplicationLoaded;
        return true;
    }();
    (void)initialized;
}

void Sound::OnApplicationLoaded() {
    Switch().Load(ServiceSettings::Get().soundEnabledByDefault ? State::Enabled : State::Disabled);
}

Sound::State Sound::ChangeState(State state) {
    if (state == Sound::state()) return state;
    if (state == State::Disabled) {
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

void Sound::Stop() {
    EnsureInitialized();
    if (StopAll()) StopAll()();
}

void Sound::SetStopAll(std::function<void()> stopAll) {
    StopAll() = std::move(stopAll);
}

}  // namespace Tavrin
