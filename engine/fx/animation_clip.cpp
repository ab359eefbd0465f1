/*
 * Evaluates keyframed curves, builds clips from JSON and writes their values to scene objects.
 * FromJson checks the text and turns each curve into a binding of path, property and keys. A
 * ClipSampler is bound to a clip and a root object once, which turns paths into object ids; Sample
 * then evaluates the bindings at a given time and blends the results into the targets. Times given
 * to Sample are clip-local, so players pass their running time through WrapTime first.
 */
#include "engine/fx/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/assets/json_text.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine::fx {

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The end tests above leave t strictly between the first and last key, so for ascending keys
    // the search finds a later key that has one before it.
    auto it =
        std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    const float span = b.time - a.time;
    // With ascending keys a.time <= t < b.time, so this guards only against keys that are out of
    // order.
    if (span <= 0.f) return b.value;
    // For Linear(0, 0, 2, 10) at t = 1, s is 0.5 and both tangents are 5: the terms are 0 + 1.25 +
    // 5 - 1.25 = 5, the middle of the line.
    const float s = (t - a.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    // Cubic Hermite; tangents are per second, so scale by the span.
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * a.outTangent * span +
           (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * b.inTangent * span;
}

float AnimationCurve::Step(float t) const {
    if (keys.empty()) return 0.f;
    auto it =
        std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    // With keys of 1 at time 0 and 0 at time 2, time 1.9 gives 1 and time 2 gives 0. Before the
    // first key its value holds.
    return it == keys.begin() ? keys.front().value : (it - 1)->value;
}

// Each tangent is the slope of the segment on its side: for (0, 0), (1, 10), (3, 10) the middle
// key gets 10 in and 0 out. The outer tangents of the end keys stay as they are, since Evaluate
// never uses them. Keys must already be in time order.
void AnimationCurve::SmoothLinear() {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto slope = [&](std::size_t a, std::size_t b) {
            const float dt = keys[b].time - keys[a].time;
            return dt > 0.f ? (keys[b].value - keys[a].value) / dt : 0.f;
        };
        if (i > 0) keys[i].inTangent = slope(i - 1, i);
        if (i + 1 < keys.size()) keys[i].outTangent = slope(i, i + 1);
    }
}

glm::quat RotationCurve::Evaluate(float t) const {
    // No keys means no turn: glm's constructor takes w first, so this is the identity.
    if (keys.empty()) return glm::quat(1.f, 0.f, 0.f, 0.f);
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float x, const RotationKey& k) { return x < k.time; });
    const RotationKey& b = *it;
    const RotationKey& a = *(it - 1);
    const float span = b.time - a.time;
    // glm::slerp negates one quaternion when needed to take the shorter way round.
    return span > 0.f ? glm::slerp(a.value, b.value, (t - a.time) / span) : b.value;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 > t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    return AnimationCurve{{{t0, v0, slope, slope}, {t1, v1, slope, slope}}};
}

AnimationClip::AnimationClip(std::string name, float length, WrapMode wrap)
    : name_(std::move(name)), length_(std::max(0.f, length)), wrap_(wrap) {}

void AnimationClip::AddCurve(std::string path, AnimatedProperty property, AnimationCurve curve) {
    // Evaluate and Step search by halves, which needs ascending times.
    std::sort(curve.keys.begin(), curve.keys.end(),
              [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    bindings_.push_back(Binding{std::move(path), property, std::move(curve), {}});
}

void AnimationClip::AddRotation(std::string path, RotationCurve rotation) {
    std::sort(rotation.keys.begin(), rotation.keys.end(),
              [](const RotationKey& a, const RotationKey& b) { return a.time < b.time; });
    bindings_.push_back(Binding{std::move(path), AnimatedProperty::Rotation, {}, std::move(rotation)});
}

float AnimationClip::WrapTime(float t) const {
    // Also keeps fmod from dividing by zero, which would give NaN.
    if (length_ <= 0.f) return 0.f;
    switch (wrap_) {
        case WrapMode::Loop:
            // At length 2, time 5 gives 1 and time 2 gives 0, so a loop goes from its end straight
            // to its start.
            return std::fmod(std::max(t, 0.f), length_);
        case WrapMode::PingPong: {
            // One period runs there and back: at length 2, time 3 folds to 4 - 3 = 1, and time 5
            // is 1 again in the next period.
            const float m = std::fmod(std::max(t, 0.f), 2.f * length_);
            return m <= length_ ? m : 2.f * length_ - m;
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            return std::clamp(t, 0.f, length_);
    }
    return t;
}

namespace {

[[noreturn]] void Fail(const std::string& source, const std::string& what) {
    throw std::runtime_error(source + ": " + what);
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(std::string_view text, const std::string& source) {
    nlohmann::json j;
    try {
        j = engine::assets::ParseJsonText(text);
    } catch (const nlohmann::json::exception& e) {
        Fail(source, std::string("not JSON: ") + e.what());
    }
    if (!j.is_object()) Fail(source, "a clip must be a JSON object");
    // Fail throws std::runtime_error, which the handler below does not catch, so the precise
    // messages from inside this block pass through unchanged; only JSON errors such as a missing
    // key or a wrong type are reworded there.
    try {
        // The position in this list is cast to WrapMode, so the order must match the enum: "Loop"
        // is at 1, as WrapMode::Loop is.
        static const char* wraps[] = {"Once", "Loop", "PingPong", "ClampForever"};
        // Cast by position as well: a property added to AnimatedProperty needs its name at the
        // same place here.
        static const char* properties[] = {"PositionX", "PositionY", "PositionZ", "RotationX",
                                           "RotationY", "RotationZ", "ScaleX",    "ScaleY",
                                           "ScaleZ",    "Active",    "Rotation"};
        WrapMode wrap = WrapMode::Once;
        if (j.contains("wrapMode")) {
            const std::string w = j.at("wrapMode").get<std::string>();
            auto it = std::find(std::begin(wraps), std::end(wraps), w);
            if (it == std::end(wraps)) Fail(source, "wrapMode: unknown value \"" + w + "\"");
            wrap = WrapMode(it - std::begin(wraps));
        }
        auto clip = std::make_shared<AnimationClip>(j.at("name").get<std::string>(),
                                                    j.at("length").get<float>(), wrap);
        // A clip without curves is valid and gets no bindings.
        const auto& curves = j.value("curves", nlohmann::json::array());
        for (std::size_t i = 0; i < curves.size(); ++i) {
            const auto& c = curves[i];
            const std::string at = "curves[" + std::to_string(i) + "]";
            const std::string p = c.at("property").get<std::string>();
            auto it = std::find(std::begin(properties), std::end(properties), p);
            if (it == std::end(properties)) Fail(source, at + ".property: unknown value \"" + p + "\"");
            if (AnimatedProperty(it - std::begin(properties)) == AnimatedProperty::Rotation) {
                RotationCurve rotation;
                for (const auto& k : c.at("keys")) {
                    if (!k.is_array() || k.size() != 4)
                        Fail(source, at + ".keys: each rotation key is [time, x, y, z] in degrees");
                    // Converted to a quaternion at load, so evaluation blends whole rotations and
                    // not separate angles.
                    rotation.keys.push_back(
                        {k[0].get<float>(),
                         EulerToQuat({k[1].get<float>(), k[2].get<float>(), k[3].get<float>()})});
                }
                clip->AddRotation(c.value("path", std::string()), std::move(rotation));
                continue;
            }
            AnimationCurve curve;
            bool tangents = false;
            for (const auto& k : c.at("keys")) {
                if (!k.is_array() || (k.size() != 2 && k.size() != 4))
                    Fail(source, at + ".keys: each key is [time, value] or [time, value, in, out]");
                Keyframe key{k[0].get<float>(), k[1].get<float>(), 0.f, 0.f};
                if (k.size() == 4)
                    key.inTangent = k[2].get<float>(), key.outTangent = k[3].get<float>(), tangents = true;
                curve.keys.push_back(key);
            }
            // SmoothLinear measures slopes between neighbours, so the keys are put in order before
            // it runs and not just in AddCurve.
            std::sort(curve.keys.begin(), curve.keys.end(),
                      [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
            if (!tangents) curve.SmoothLinear();
            clip->AddCurve(c.value("path", std::string()), AnimatedProperty(it - std::begin(properties)),
                           std::move(curve));
        }
        return clip;
    } catch (const nlohmann::json::exception& e) {
        Fail(source, std::string("bad clip: ") + e.what());
    }
}

// Keeps plain pointers to both arguments, so the clip and the root must outlive the sampler's use.
// Curves added to the clip later need a new Bind, because Sample reads targets_ by binding index.
void ClipSampler::Bind(const AnimationClip& clip, SceneObject& root) {
    clip_ = &clip;
    root_ = &root;
    targets_.clear();
    for (const auto& b : clip.bindings()) {
        SceneObject* o = b.path.empty() ? &root : root.FindChild(b.path);
        // Ids are kept instead of pointers, so an object destroyed later is skipped in Sample. A
        // missing child still takes an entry, which keeps the two lists in step.
        targets_.push_back(o ? o->id() : ObjectId{});
    }
}

void ClipSampler::Sample(float time, float weight) const {
    if (!clip_ || weight <= 0.f) return;
    weight = std::min(weight, 1.f);
    const auto& bindings = clip_->bindings();
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        SceneObject* o = root_->world().Resolve(targets_[i]);
        if (!o) continue;
        if (bindings[i].property == AnimatedProperty::Rotation) {
            Transform& t = o->transform();
            const glm::quat q = bindings[i].rotation.Evaluate(time);
            t.SetLocalRotation(weight >= 1.f ? q : glm::slerp(t.localRotation(), q, weight));
            continue;
        }
        const bool flag = bindings[i].property == AnimatedProperty::Active;
        // An active flag is stepped, as a blend between on and off would switch halfway between
        // the keys.
        const float v = flag ? bindings[i].curve.Step(time) : bindings[i].curve.Evaluate(time);
        Transform& t = o->transform();
        // The enum's order is relied on from here: the first three values serve directly as vector
        // indices, and the later groups subtract their first member, so RotationY gives 4 - 3 = 1.
        const int p = int(bindings[i].property);
        if (p <= int(AnimatedProperty::PositionZ)) {
            glm::vec3 lp = t.localPosition();
            // At weight 0.25 a position of 2 with a clip value of 10 becomes 4; the other two axes
            // are left alone.
            lp[p] += (v - lp[p]) * weight;
            t.SetLocalPosition(lp);
        } else if (p <= int(AnimatedProperty::RotationZ)) {
            // The two axes this curve does not drive are taken from the current rotation.
            glm::vec3 e = t.localEulerAngles();
            e[p - int(AnimatedProperty::RotationX)] = v;
            t.SetLocalRotation(weight >= 1.f ? EulerToQuat(e)
                                             : glm::slerp(t.localRotation(), EulerToQuat(e), weight));
        } else if (p <= int(AnimatedProperty::ScaleZ)) {
            glm::vec3 s = t.localScale();
            const int axis = p - int(AnimatedProperty::ScaleX);
            s[axis] += (v - s[axis]) * weight;
            t.SetLocalScale(s);
        } else if (weight >= 0.5f) {
            // On and off cannot be mixed, so a clip sets the flag only once its weight reaches one
            // half.
            o->SetActive(v >= 0.5f);
        }
    }
}

}  // namespace engine::fx
