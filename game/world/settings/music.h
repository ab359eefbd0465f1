#pragma once

#include "engine/data/field_table.h"
#include "framework/services/audio/reference.h"
#include "framework/settings/application/music.h"

namespace Tavrin::Application::Settings {

// The menu music and its low-pass filter between menu and race ("Settings/settings.music").
class Music : public Tavrin::Settings::Application::Music {
  public:
    Tavrin::Audio::Reference music;  // its mixer group exposes "lowpass"
    // Effects
    float lowPassInGame = 0.f;      // cut-off, Hz
    float lowPassInMenu = 0.f;      // cut-off, Hz
    float lowPassChangeTime = 0.f;  // seconds
    static const engine::data::FieldTable<Music>& Fields();
};

}  // namespace Tavrin::Application::Settings
