#pragma once

#include "engine/core/component.h"

namespace engine::audio {

// Where the player's ears are: 3D sources are heard relative to its object. The most recently
// enabled listener is the current one; without any, the ears sit at the origin facing +z.
class AudioListener : public Component {
  public:
    ~AudioListener() override;
    void OnEnable() override;
    void OnDisable() override;
    static AudioListener* current();
};

}  // namespace engine::audio
