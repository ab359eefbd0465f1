#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fx/animation_clip.h"

namespace engine::fx {

enum class ParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultValue = 0.f;  // bools and triggers: 0 or 1
};

// If/IfNot test bools and triggers; the rest compare floats and ints with the threshold.
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.f;
    int parameterIndex = -1;  // of `parameter`, see ResolveNames
};

// From state `from` ("" for any state) to `to` when every condition holds (and, with
// hasExitTime, once the current state has played exitTime of its clip: 1 = once through).
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float duration = 0.1f;  // seconds of cross-fade
    bool hasExitTime = false;
    float exitTime = 1.f;
    bool canTransitionToSelf = false;  // any-state transitions only
    // Indices of `from` (-1 for any state) and `to`, see ResolveNames.
    int fromState = -1;
    int toState = -1;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // may be empty: the state holds the pose
    float speed = 1.f;
    // A Float parameter the speed is multiplied by (a run quickening with the racer); empty: none.
    std::string speedParameter;
    int speedParameterIndex = -1;  // see ResolveNames
    // The transitions that may leave this state, as indices into the controller's list, in its
    // order: those from this state and those from any state (bar one into this state unless it
    // may go to itself). See ResolveNames.
    std::vector<int> exits;
};

// The data of an animator: parameters, states with clips, and transitions between them, tested in
// list order. Shared by every animator that uses it.
struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // empty: the first state

    // -1 when absent.
    int stateIndex(std::string_view state) const;
    int parameterIndex(std::string_view parameter) const;

    // Looks up once the states and parameters that transitions, conditions and speed parameters
    // name, so playing compares indices rather than names every frame; -1 where a name is absent.
    // Lists each state's exits, so playing tests only those. FromJson does it; a controller built
    // by hand calls it once its lists are complete, and again after it changes them.
    void ResolveNames();

    // Parses {"name", "parameters": [{"name", "type": "Float|Int|Bool|Trigger", "default"}],
    // "states": [{"name", "clip", "speed", "speedParameter"}], "defaultState", "transitions": [{"from", "to",
    // "duration", "hasExitTime", "exitTime", "conditions": [{"parameter", "mode", "threshold"}]}]}.
    // Clip names go through `clips`; a name it cannot find, an unknown state or parameter, or a
    // wrong type throws std::runtime_error naming `source` and the key.
    static std::shared_ptr<AnimatorController> FromJson(
        std::string_view text, const std::string& source,
        const std::function<std::shared_ptr<AnimationClip>(const std::string&)>& clips);
};

}  // namespace engine::fx
