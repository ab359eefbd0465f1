#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/fx/animation_clip.h"

namespace engine::fx {

// The legacy clip player: named clips played, cross-faded and stopped by name.
class Animation : public Component {
  public:
    // Played by Play() and, with playAutomatically, when the component is enabled.
    std::shared_ptr<AnimationClip> clip;
    bool playAutomatically = true;
    // Stored for content: clips keep their own wrap modes; culling does not apply off-screen here.
    int wrapMode = 0;
    bool animatePhysics = false;
    int cullingType = 0;

    // Adds (or replaces) a clip under `name`.
    void AddClip(std::shared_ptr<AnimationClip> clip, std::string name);
    void RemoveClip(std::string_view name);
    AnimationClip* GetClip(std::string_view name) const;
    int clipCount() const { return static_cast<int>(states_.size()); }

    // The default clip; false when there is none.
    bool Play();
    // From the start, stopping the others; false (and a log line) for an unknown name.
    bool Play(std::string_view name);
    // Fades `name` in and the others out over `seconds`.
    void CrossFade(std::string_view name, float seconds = 0.3f);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;

    void Advance(float seconds);
    static void UpdateAll(float scaledSeconds);

    void OnEnable() override;
    void OnDisable() override;
    Animation();
    ~Animation() override;

  private:
    struct State {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        ClipSampler sampler;
        float time = 0.f;
        float weight = 0.f;
        float target = 0.f;     // weight it fades toward
        float fadeSpeed = 0.f;  // weight per second; 0 jumps
        bool playing = false;
    };
    State* Find(std::string_view name);
    const State* Find(std::string_view name) const;
    std::vector<State> states_;
    int registry_ = -1;
};

}  // namespace engine::fx
