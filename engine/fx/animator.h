#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/fx/animation_clip.h"
#include "engine/fx/animator_controller.h"
#include "engine/fx/animator_parameter_ref.h"

namespace engine::fx {

enum class AnimatorUpdateMode { Normal, AnimatePhysics, UnscaledTime };

// Plays a controller's states on this object's tree, switching and cross-fading them as its
// parameters change. Enabling the animator starts over in the default state with default values.
class Animator : public Component {
  public:
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    void SetController(std::shared_ptr<const AnimatorController> controller);

    // Setting a parameter the controller lacks, or of another type, logs once and does nothing.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    // Stays set until a transition consumes it or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // The same by a remembered parameter.
    void SetBool(AnimatorParameterRef& parameter, bool value);
    void SetInteger(AnimatorParameterRef& parameter, int value);
    void SetFloat(AnimatorParameterRef& parameter, float value);
    void SetTrigger(AnimatorParameterRef& parameter) { SetBool(parameter, true); }
    void ResetTrigger(AnimatorParameterRef& parameter) { SetBool(parameter, false); }

    // Jumps to a state, at normalizedTime of its clip (0..1).
    void Play(std::string_view state, float normalizedTime = 0.f);
    // Fades into a state over `seconds`.
    void CrossFade(std::string_view state, float seconds);

    // Current state's name; empty without a controller.
    std::string_view currentState() const;
    // Seconds played in the current state divided by its clip length.
    float normalizedTime() const;
    bool IsInTransition() const { return next_ >= 0; }

    // Playback speed multiplier. Default 1.
    float speed = 1.f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    // Stored for content: poses never move the root.
    bool applyRootMotion = false;
    // 0 poses every frame, drawn or not: for parts that physics or a rule reads (a ragdoll's
    // bones). 1 leaves the pose behind while nothing is drawn (see Advance). 2 stops the animator
    // altogether while nothing is drawn, its states and time too: for one whose states only the
    // picture follows.
    int cullingMode = 0;
    // Stopped altogether: parameters set on it go unread.
    bool isCulled() const;

    // Tests transitions, advances time and poses the tree; the fx hook calls it. Culled with
    // nothing drawn, the states still change and time runs, but the pose is left behind and taken
    // up only when someone may look at it: when the animator is switched off, played or given
    // another controller. A controller whose clips all move the same properties then leaves the
    // pose it would have left frame by frame; with others a property only some clips move may keep
    // another clip's value, which only a picture would show.
    void Advance(float seconds);
    static void UpdateAll(float scaledSeconds, float unscaledSeconds);

    void OnEnable() override;
    void OnDisable() override;
    Animator();
    ~Animator() override;

  private:
    float* Value(std::string_view name, ParameterType type);
    const float* Value(std::string_view name, ParameterType type) const;
    float* Value(AnimatorParameterRef& parameter, ParameterType type);
    void Reset();
    void Enter(int state, float seconds);
    bool Passes(const AnimatorTransition& t);
    // The state's playing speed, with its speed parameter.
    float StateSpeed(int state) const;
    void Bind(int state, ClipSampler& sampler);
    // Samples the current state, and the one faded into, onto the tree.
    void Pose();
    void CatchUpPose();

    std::shared_ptr<const AnimatorController> controller_;
    // Which setting of the controller this is, unique in the process: what parameter refs check.
    std::uint64_t controllerSerial_ = 0;
    std::vector<float> values_;
    std::vector<ClipSampler> samplers_;  // one per state, bound when the controller is set
    int current_ = -1;
    int next_ = -1;
    float time_ = 0.f;
    float nextTime_ = 0.f;
    float fade_ = 0.f;
    float fadeLength_ = 0.f;
    int registry_ = -1;
    bool poseBehind_ = false;  // advanced since its last pose, culled with nothing drawn
    mutable bool warned_ = false;
};

}  // namespace engine::fx
