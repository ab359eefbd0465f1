#pragma once

#include "engine/data/field_table.h"
#include "framework/services/audio/reference.h"

namespace Tavrin::Application::Entities {

// The sounds a glider template may put in place of its racer's set; a reference without a clip
// leaves the set's own.
struct GliderSounds {
    Tavrin::Audio::Reference runTexture, flyActiveTexture, flyNormalTexture, bigSpeedTexture, controllStarted,
        controllFinished;
};

// What a glider part offers the racer's sounds, whatever part class carries it.
class IGliderSounds {
  public:
    virtual const GliderSounds& GetGliderSounds() const = 0;

  protected:
    ~IGliderSounds() = default;
};

// What a jetpack part offers: the loop of the finish flight.
class IJetpackSounds {
  public:
    virtual const Tavrin::Audio::Reference& GetFlyTexture() const = 0;

  protected:
    ~IJetpackSounds() = default;
};

}  // namespace Tavrin::Application::Entities
