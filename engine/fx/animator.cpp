/*
 * Runs a state machine over clips: parameters set by the game let transitions fire, and the
 * resulting states pose the object. UpdateAll calls Advance on the enabled animators, which tests
 * the exits of the current state, moves the clocks and then poses or, while nothing is drawn, may
 * put the pose off. The current state is current_ and the one fading in is next_, each -1 when
 * there is none. values_ follows the controller's parameters and samplers_ its states, index for
 * index. Calls that change state first run CatchUpPose, so a delayed pose is written from the old
 * state.
 */
#include "engine/fx/animator.h"

#include <spdlog/spdlog.h>
#include <algorithm>
#include <cmath>

#include "engine/core/drawing.h"
#include "engine/core/scene_object.h"
#include "engine/fx/detail/enabled_list.h"

namespace engine::fx {

using Enabled = detail::EnabledList<Animator>;

namespace {
std::uint64_t NextControllerSerial() {
    static std::uint64_t last = 0;
    // One counter serves all animators, so an index cached for one controller assignment cannot be
    // taken for valid in another, even on a different animator.
    return ++last;
}
}  // namespace

Animator::Animator() : controllerSerial_(NextControllerSerial()) {
    Enabled::Made();
}

Animator::~Animator() {
    Enabled::Remove(registry_, &Animator::registry_);
    Enabled::Unmade();
}

void Animator::OnEnable() {
    Enabled::Add(this, registry_);
    // A template sets the controller before it builds the children the clips move: bind again.
    for (std::size_t i = 0; i < samplers_.size(); ++i) Bind(int(i), samplers_[i]);
    // Enabling starts over: the default state at time 0, with parameters at their defaults.
    Reset();
}

void Animator::OnDisable() {
    // Left as it would have been shown, for whoever looks at the parts next.
    CatchUpPose();
    Enabled::Remove(registry_, &Animator::registry_);
}

bool Animator::isCulled() const {
    // Mode 2 skips Advance altogether, so the clocks stand still; any other mode but 0 keeps them
    // running and only delays the pose.
    return cullingMode == 2 && NothingIsDrawn();
}

void Animator::UpdateAll(float scaledSeconds, float unscaledSeconds) {
    auto& list = Enabled::items();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!list[i]->isCulled())
            list[i]->Advance(list[i]->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledSeconds
                                                                                     : scaledSeconds);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Must come before the controller and samplers are replaced, as the delayed pose needs the old
    // ones.
    CatchUpPose();
    controller_ = std::move(controller);
    controllerSerial_ = NextControllerSerial();
    samplers_.clear();
    if (controller_) {
        samplers_.resize(controller_->states.size());
        for (std::size_t i = 0; i < samplers_.size(); ++i) Bind(int(i), samplers_[i]);
    }
    Reset();
}

void Animator::Bind(int state, ClipSampler& sampler) {
    // The sampler of a state without a clip stays unbound, and Pose passes over it.
    if (const auto& clip = controller_->states[std::size_t(state)].clip) sampler.Bind(*clip, object());
}

void Animator::Reset() {
    values_.clear();
    current_ = next_ = -1;
    time_ = nextTime_ = fade_ = fadeLength_ = 0.f;
    if (!controller_ || controller_->states.empty()) return;
    for (const auto& p : controller_->parameters) values_.push_back(p.defaultValue);
    const int d = controller_->stateIndex(controller_->defaultState);
    // An unknown default state falls back to the first one.
    current_ = d >= 0 ? d : 0;
}

float* Animator::Value(std::string_view name, ParameterType type) {
    return const_cast<float*>(static_cast<const Animator*>(this)->Value(name, type));
}

const float* Animator::Value(std::string_view name, ParameterType type) const {
    if (controller_) {
        const int i = controller_->parameterIndex(name);
        if (i >= 0 && std::size_t(i) < values_.size()) {
            const ParameterType actual = controller_->parameters[std::size_t(i)].type;
            // Bools and triggers share their storage and their If/IfNot tests.
            const auto kind = [](ParameterType t) {
                return t == ParameterType::Trigger ? ParameterType::Bool : t;
            };
            if (kind(actual) == kind(type)) return &values_[std::size_t(i)];
        }
    }
    // One warning covers the animator's whole life, so a name missed every frame does not flood
    // the log.
    if (!warned_) {
        warned_ = true;
        spdlog::warn("animator on '{}': no parameter '{}' of that type", object().name(), name);
    }
    return nullptr;
}

float* Animator::Value(AnimatorParameterRef& parameter, ParameterType type) {
    // The name is looked up again only after the controller is set or another type is asked for;
    // otherwise the stored index is used directly.
    if (parameter.controllerSerial_ != controllerSerial_ || parameter.type_ != int(type)) {
        // By name once, which also warns of a parameter the controller lacks.
        const float* v = static_cast<const Animator*>(this)->Value(parameter.name_, type);
        parameter.controllerSerial_ = controllerSerial_;
        parameter.type_ = int(type);
        // A failed lookup is cached as -1 too, so it is not repeated on each call.
        parameter.index_ = v ? int(v - values_.data()) : -1;
    }
    return parameter.index_ >= 0 && std::size_t(parameter.index_) < values_.size()
               ? &values_[std::size_t(parameter.index_)]
               : nullptr;
}

void Animator::SetBool(AnimatorParameterRef& parameter, bool value) {
    if (float* v = Value(parameter, ParameterType::Bool)) *v = value ? 1.f : 0.f;
}
void Animator::SetInteger(AnimatorParameterRef& parameter, int value) {
    if (float* v = Value(parameter, ParameterType::Int)) *v = float(value);
}
void Animator::SetFloat(AnimatorParameterRef& parameter, float value) {
    if (float* v = Value(parameter, ParameterType::Float)) *v = value;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (float* v = Value(name, ParameterType::Bool)) *v = value ? 1.f : 0.f;
}
bool Animator::GetBool(std::string_view name) const {
    const float* v = Value(name, ParameterType::Bool);
    return v && *v != 0.f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (float* v = Value(name, ParameterType::Int)) *v = float(value);
}
int Animator::GetInteger(std::string_view name) const {
    const float* v = Value(name, ParameterType::Int);
    return v ? int(*v) : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (float* v = Value(name, ParameterType::Float)) *v = value;
}
float Animator::GetFloat(std::string_view name) const {
    const float* v = Value(name, ParameterType::Float);
    return v ? *v : 0.f;
}
void Animator::SetTrigger(std::string_view name) {
    // Works for triggers because Value treats them as bools; Passes sets them back to 0 when a
    // transition uses them.
    SetBool(name, true);
}
void Animator::ResetTrigger(std::string_view name) {
    SetBool(name, false);
}

std::string_view Animator::currentState() const {
    return controller_ && current_ >= 0 ? std::string_view(controller_->states[std::size_t(current_)].name)
                                        : "";
}

float Animator::normalizedTime() const {
    if (!controller_ || current_ < 0) return 0.f;
    const auto& clip = controller_->states[std::size_t(current_)].clip;
    // Not wrapped: 3 seconds into a 2-second clip gives 1.5, so an exit time above 1 can wait for
    // a later pass of a looping clip.
    return clip && clip->length() > 0.f ? time_ / clip->length() : 0.f;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    if (!controller_) return;
    CatchUpPose();
    const int i = controller_->stateIndex(state);
    if (i < 0) {
        spdlog::warn("animator on '{}': no state '{}'", object().name(), state);
        return;
    }
    current_ = i;
    // Drops any fade in progress. The new pose is written by the next Advance that poses.
    next_ = -1;
    const auto& clip = controller_->states[std::size_t(i)].clip;
    time_ = clip ? normalizedTime * clip->length() : 0.f;
}

void Animator::CrossFade(std::string_view state, float seconds) {
    if (!controller_) return;
    CatchUpPose();
    const int i = controller_->stateIndex(state);
    if (i < 0) {
        spdlog::warn("animator on '{}': no state '{}'", object().name(), state);
        return;
    }
    Enter(i, seconds);
}

void Animator::Enter(int state, float seconds) {
    if (seconds <= 0.f) {
        current_ = state;
        next_ = -1;
        time_ = 0.f;
        return;
    }
    // The current state keeps playing underneath until Advance completes the fade. A fade begun
    // during another replaces only the incoming state.
    next_ = state;
    nextTime_ = 0.f;
    fade_ = 0.f;
    fadeLength_ = seconds;
}

bool Animator::Passes(const AnimatorTransition& t) {
    for (const auto& c : t.conditions) {
        const int i = c.parameterIndex;
        // An index that matches no parameter makes the condition fail, so the transition cannot
        // fire.
        if (i < 0 || std::size_t(i) >= values_.size()) return false;
        const float v = values_[std::size_t(i)];
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v != 0.f;
                break;
            case ConditionMode::IfNot:
                ok = v == 0.f;
                break;
            case ConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case ConditionMode::Less:
                ok = v < c.threshold;
                break;
            case ConditionMode::Equals:
                ok = v == c.threshold;
                break;
            case ConditionMode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        // Returns before any trigger is cleared, so a trigger stays set until the other conditions
        // hold as well. A transition with no conditions passes.
        if (!ok) return false;
    }
    // The transition fires: it uses up the triggers it tested.
    for (const auto& c : t.conditions) {
        const int i = c.parameterIndex;
        if (controller_->parameters[std::size_t(i)].type == ParameterType::Trigger)
            values_[std::size_t(i)] = 0.f;
    }
    return true;
}

float Animator::StateSpeed(int state) const {
    const AnimatorState& s = controller_->states[std::size_t(state)];
    const int p = s.speedParameterIndex;
    // The parameter multiplies the state's own speed: 2 with a value of 0.5 plays at 1. Without
    // one the state's speed stands alone.
    return p >= 0 && std::size_t(p) < values_.size() ? s.speed * values_[std::size_t(p)] : s.speed;
}

void Animator::Advance(float seconds) {
    if (!controller_ || current_ < 0) return;
    // Transitions are not tested during a fade, so triggers set meanwhile wait for its end.
    if (next_ < 0) {
        const auto& transitions = controller_->transitions;
        for (const int exit : controller_->states[std::size_t(current_)].exits) {
            // A list changed without resolving again has lost its exits: none of them fires.
            if (std::size_t(exit) >= transitions.size()) break;
            const AnimatorTransition& t = transitions[std::size_t(exit)];
            // Checked before Passes, which uses up triggers when it succeeds.
            if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
            if (!Passes(t)) continue;
            Enter(t.toState, t.duration);
            // The first exit that passes wins, so their order is their priority. Enter may also
            // have changed current_, and the remaining exits belong to the old state.
            break;
        }
    }
    const float dt = seconds * speed;
    time_ += dt * StateSpeed(current_);
    if (next_ >= 0) {
        nextTime_ += dt * StateSpeed(next_);
        // Fades run on the seconds passed in, without the speed factor: at speed 2 a fade of 0.2
        // seconds still takes 0.2 seconds.
        fade_ += seconds;
        if (fade_ >= fadeLength_) {
            current_ = next_;
            // The incoming state keeps the time it reached while fading, so its motion goes on
            // without a jump.
            time_ = nextTime_;
            next_ = -1;
        }
    }
    // Nobody looks: the pose waits until someone may (CatchUpPose).
    poseBehind_ = cullingMode != 0 && NothingIsDrawn();
    if (!poseBehind_) Pose();
}

void Animator::CatchUpPose() {
    // Uses the times as they stand, which Advance kept moving while the pose was held back.
    if (poseBehind_ && controller_ && current_ >= 0) Pose();
    poseBehind_ = false;
}

void Animator::Pose() {
    const auto& states = controller_->states;
    auto sample = [&](int state, float t, float weight) {
        const auto& clip = states[std::size_t(state)].clip;
        if (clip) samplers_[std::size_t(state)].Sample(clip->WrapTime(t), weight);
    };
    sample(current_, time_, 1.f);
    // Laid over the full pose of the current state: 0.1 seconds into a fade of 0.4 gives weight
    // 0.25. The divisor is above 0, since Enter sets next_ only for a positive length.
    if (next_ >= 0) sample(next_, nextTime_, fade_ / fadeLength_);
}

}  // namespace engine::fx
