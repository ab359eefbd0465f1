/*
 * Reads an animator's parameters, states and transitions from JSON and links them by index.
 * FromJson goes through the sections in that order because each is checked against names already
 * read: a state may name a parameter, a transition names states and parameters. ResolveNames runs
 * last, turning names into positions in the lists and collecting the transitions that may leave a
 * state. Those positions go stale when a list is reordered, until ResolveNames runs again.
 * Malformed JSON and unknown names surface as std::runtime_error carrying the source.
 */
#include "engine/fx/animator_controller.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/assets/json_text.h"

namespace engine::fx {

// Scans from the front, so of two states with the same name the first is found and the second
// cannot be reached by name.
int AnimatorController::stateIndex(std::string_view state) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return int(i);
    return -1;
}

// The first match wins here too. FromJson calls this while it is still reading, when it sees just
// the parameters added so far.
int AnimatorController::parameterIndex(std::string_view parameter) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameter) return int(i);
    return -1;
}

// May be repeated after an edit: the indices are overwritten and the exits cleared before they are
// filled.
void AnimatorController::ResolveNames() {
    for (AnimatorState& state : states)
        state.speedParameterIndex = state.speedParameter.empty() ? -1 : parameterIndex(state.speedParameter);
    for (AnimatorTransition& transition : transitions) {
        // -1 stands both for any state and for a name that was not found, so the exits below test
        // whether `from` is empty rather than fromState.
        transition.fromState = transition.from.empty() ? -1 : stateIndex(transition.from);
        transition.toState = stateIndex(transition.to);
        for (AnimatorCondition& condition : transition.conditions)
            condition.parameterIndex = parameterIndex(condition.parameter);
    }
    // With states Idle (0) and Run (1) and transitions 0: Idle to Run, 1: any to Idle, Idle gets
    // exits {0} and Run gets {1}. Transition 1 joins Idle's list only with canTransitionToSelf; a
    // transition naming the same state as both ends is listed regardless of that flag. Walking the
    // transitions in ascending order keeps their priority.
    for (std::size_t s = 0; s < states.size(); ++s) {
        states[s].exits.clear();
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            const AnimatorTransition& t = transitions[i];
            // An unresolved target is left out here, so an index taken from exits leads to a real
            // state.
            if (t.toState < 0) continue;
            const bool leaves =
                t.from.empty() ? t.toState != int(s) || t.canTransitionToSelf : t.fromState == int(s);
            if (leaves) states[s].exits.push_back(int(i));
        }
    }
}

namespace {

// What it throws is not a json exception, so FromJson's catch blocks let it through without a
// second prefix.
[[noreturn]] void Fail(const std::string& source, const std::string& what) {
    throw std::runtime_error(source + ": " + what);
}

// Returns the position of the name, which callers cast straight to an enum. The match is exact,
// including case.
template <std::size_t N>
int Pick(const char* const (&names)[N], const std::string& value, const std::string& source,
         const std::string& key) {
    for (std::size_t i = 0; i < N; ++i)
        if (value == names[i]) return int(i);
    Fail(source, key + ": unknown value \"" + value + "\"");
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(
    std::string_view text, const std::string& source,
    const std::function<std::shared_ptr<AnimationClip>(const std::string&)>& clips) {
    nlohmann::json j;
    try {
        j = engine::assets::ParseJsonText(text);
    } catch (const nlohmann::json::exception& e) {
        Fail(source, std::string("not JSON: ") + e.what());
    }
    // Both tables must keep the order of their enums: "Bool" is at 2 and ParameterType(2) is Bool.
    static const char* const types[] = {"Float", "Int", "Bool", "Trigger"};
    static const char* const modes[] = {"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};
    auto c = std::make_shared<AnimatorController>();
    // Declared outside the try so that the handler can still say which element was being read.
    std::string at;
    try {
        c->name = j.value("name", std::string());
        const auto& parameters = j.value("parameters", nlohmann::json::array());
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            at = "parameters[" + std::to_string(i) + "]";
            const auto& p = parameters[i];
            AnimatorParameter param;
            param.name = p.at("name").get<std::string>();
            param.type = ParameterType(Pick(types, p.at("type").get<std::string>(), source, at + ".type"));
            // Values are held as floats whatever the type, so true becomes 1 and false 0.
            if (p.contains("default"))
                param.defaultValue =
                    p["default"].is_boolean() ? float(p["default"].get<bool>()) : p["default"].get<float>();
            c->parameters.push_back(std::move(param));
        }
        // Required, unlike parameters and transitions, which default to an empty array.
        const auto& states = j.at("states");
        for (std::size_t i = 0; i < states.size(); ++i) {
            at = "states[" + std::to_string(i) + "]";
            const auto& s = states[i];
            AnimatorState state;
            state.name = s.at("name").get<std::string>();
            state.speed = s.value("speed", 1.f);
            state.speedParameter = s.value("speedParameter", std::string());
            if (!state.speedParameter.empty()) {
                const int p = c->parameterIndex(state.speedParameter);
                if (p < 0 || c->parameters[std::size_t(p)].type != ParameterType::Float)
                    Fail(source, at + ".speedParameter: no Float parameter \"" + state.speedParameter + "\"");
            }
            if (s.contains("clip")) {
                const std::string clip = s["clip"].get<std::string>();
                state.clip = clips(clip);
                if (!state.clip) Fail(source, at + ".clip: no clip \"" + clip + "\"");
            }
            c->states.push_back(std::move(state));
        }
        at = "defaultState";
        c->defaultState = j.value("defaultState", std::string());
        if (!c->defaultState.empty() && c->stateIndex(c->defaultState) < 0)
            Fail(source, "defaultState: no state \"" + c->defaultState + "\"");
        const auto& transitions = j.value("transitions", nlohmann::json::array());
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            at = "transitions[" + std::to_string(i) + "]";
            const auto& t = transitions[i];
            AnimatorTransition tr;
            tr.from = t.value("from", std::string());
            tr.to = t.at("to").get<std::string>();
            if (!tr.from.empty() && c->stateIndex(tr.from) < 0)
                Fail(source, at + ".from: no state \"" + tr.from + "\"");
            if (c->stateIndex(tr.to) < 0) Fail(source, at + ".to: no state \"" + tr.to + "\"");
            tr.duration = t.value("duration", 0.1f);
            tr.hasExitTime = t.value("hasExitTime", false);
            tr.exitTime = t.value("exitTime", 1.f);
            tr.canTransitionToSelf = t.value("canTransitionToSelf", false);
            const auto& conditions = t.value("conditions", nlohmann::json::array());
            for (std::size_t k = 0; k < conditions.size(); ++k) {
                const std::string cat = at + ".conditions[" + std::to_string(k) + "]";
                const auto& cond = conditions[k];
                AnimatorCondition ac;
                ac.parameter = cond.at("parameter").get<std::string>();
                if (c->parameterIndex(ac.parameter) < 0)
                    Fail(source, cat + ".parameter: no parameter \"" + ac.parameter + "\"");
                ac.mode =
                    ConditionMode(Pick(modes, cond.value("mode", std::string("If")), source, cat + ".mode"));
                ac.threshold = cond.value("threshold", 0.f);
                tr.conditions.push_back(std::move(ac));
            }
            c->transitions.push_back(std::move(tr));
        }
    } catch (const nlohmann::json::exception& e) {
        Fail(source, at + ": " + e.what());
    }
    c->ResolveNames();
    return c;
}

}  // namespace engine::fx
