#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/object_id.h"

namespace engine {
class SceneObject;
}

namespace engine::fx {

// One key of a curve: value at time (seconds) with Hermite tangents (value per second).
struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;
};

// A float over time; before the first key and after the last it holds the end value.
struct AnimationCurve {
    std::vector<Keyframe> keys;  // ascending time
    float Evaluate(float time) const;
    // Value of the last key at or before `time`, no blending: for on/off channels.
    float Step(float time) const;
    // Sets every key's tangents to the straight line toward its neighbours.
    void SmoothLinear();
    // Straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
};

// What a curve drives on its target object.
enum class AnimatedProperty {
    PositionX,
    PositionY,
    PositionZ,  // local position
    RotationX,
    RotationY,
    RotationZ,  // local Euler angles, degrees
    ScaleX,
    ScaleY,
    ScaleZ,    // local scale
    Active,    // active flag: on from a key ≥ 0.5 to the next key
    Rotation,  // whole local rotation, turned along the shortest arc between keys (bones)
};

// One key of a whole rotation.
struct RotationKey {
    float time = 0.f;
    glm::quat value{1.f, 0.f, 0.f, 0.f};
};

// A rotation over time; it holds the end keys outside them.
struct RotationCurve {
    std::vector<RotationKey> keys;  // ascending time
    glm::quat Evaluate(float time) const;
};

enum class WrapMode { Once, Loop, PingPong, ClampForever };

// Keyframed curves on transform properties and active flags of the clip's root and named
// descendants ("" is the root, "Arm/Hand" a path of child names).
class AnimationClip {
  public:
    struct Binding {
        std::string path;
        AnimatedProperty property;
        AnimationCurve curve;
        RotationCurve rotation;  // the Rotation property's keys
    };

    AnimationClip(std::string name, float length, WrapMode wrap = WrapMode::Once);

    const std::string& name() const { return name_; }
    // Seconds. A clip's length is set by its author; curves may end earlier.
    float length() const { return length_; }
    WrapMode wrapMode() const { return wrap_; }
    bool isLooping() const { return wrap_ == WrapMode::Loop || wrap_ == WrapMode::PingPong; }
    const std::vector<Binding>& bindings() const { return bindings_; }
    void AddCurve(std::string path, AnimatedProperty property, AnimationCurve curve);
    void AddRotation(std::string path, RotationCurve rotation);

    // Clip-local time of a player's running time under the wrap mode.
    float WrapTime(float time) const;

    // Parses a clip from JSON text: {"name", "length", "wrapMode": "Once|Loop|PingPong|ClampForever",
    // "curves": [{"path", "property": "PositionX"…"Active", "keys": [[t, v] or [t, v, in, out]…]}]}.
    // Keys without tangents join their neighbours by straight lines. A "Rotation" curve's keys are
    // [t, x, y, z], local Euler angles in degrees, each turned into one rotation.
    // Throws std::runtime_error naming `source` and the key at fault.
    static std::shared_ptr<AnimationClip> FromJson(std::string_view text, const std::string& source);

  private:
    std::string name_;
    float length_;
    WrapMode wrap_;
    std::vector<Binding> bindings_;
};

// Resolves a clip's bindings below one root once, then samples it without allocating.
class ClipSampler {
  public:
    void Bind(const AnimationClip& clip, SceneObject& root);
    const AnimationClip* clip() const { return clip_; }
    // Blends the clip's values at clip-local `time` into the targets: weight 1 sets them, less
    // moves part of the way from what they hold now.
    void Sample(float time, float weight) const;

  private:
    const AnimationClip* clip_ = nullptr;
    SceneObject* root_ = nullptr;
    std::vector<ObjectId> targets_;  // per binding; a missing child leaves the null id
};

}  // namespace engine::fx
