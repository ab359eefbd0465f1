#pragma once

#include "framework/services/audio/entities/sound.h"

namespace Tavrin::Audio::Entities {

// The nodes Sound.Play takes for spatial references; a pool of their own, also stopped by
// Sound.Stop. As many as of the plain ones are made up front.
class SoundSpatial : public Sound {
  public:
    int GetPoolStartElementsCount() const override { return 42; }
};

}  // namespace Tavrin::Audio::Entities
