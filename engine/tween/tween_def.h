#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/ease.h"
#include "engine/tween/inplace_function.h"

namespace engine::tween {

// What a tween animates. Values travel packed in a vec4 (a quaternion as x, y, z, w).
enum class ValueKind : std::uint8_t { Float, Vec2, Vec3, Vec4, Quat };

using Getter = InplaceFunction<glm::vec4()>;
using Setter = InplaceFunction<void(const glm::vec4&)>;

// One tween before it joins a sequence: made by To, From, FromTo, By or Shake below, then copied
// into the sequence by Append or Insert. Holds no heap memory.
struct TweenDef {
    enum class Mode : std::uint8_t {
        To,      // from the value read at its start to `end`
        From,    // from `start` to the value read at its start
        FromTo,  // from `start` to `end`, nothing read
        By,      // adds `end` in steps through the setter, so tweens on one value add up
        Shake,   // adds a jitter of strength `end` that returns to zero
    };

    // What every update of a running tween reads comes first, within two cache lines.
    Mode mode = Mode::To;
    ValueKind kind = ValueKind::Float;
    Ease ease = Ease::Linear;
    bool fadeOut = true;   // Shake only: whether it fades out
    float duration = 0.f;  // seconds, >= 0
    EaseParams easeParams;
    glm::vec4 start{0.f};
    glm::vec4 end{0.f};
    Setter set;  // receives the value, or the increment for By and Shake
    Getter get;  // To and From only
    // Shake only: jitters per second, spread of directions in degrees (0..180) and the seed of the
    // directions.
    int vibrato = 10;
    float randomness = 90.f;
    std::uint32_t seed = 0;

    TweenDef& SetEase(Ease e, const EaseParams& params = {}) {
        ease = e;
        easeParams = params;
        return *this;
    }
};

// The value types a tween can animate.
template <class T>
struct ValueTraits;
template <>
struct ValueTraits<float> {
    static constexpr ValueKind kKind = ValueKind::Float;
    static glm::vec4 Pack(float v) { return {v, 0.f, 0.f, 0.f}; }
    static float Unpack(const glm::vec4& v) { return v.x; }
};
template <>
struct ValueTraits<glm::vec2> {
    static constexpr ValueKind kKind = ValueKind::Vec2;
    static glm::vec4 Pack(const glm::vec2& v) { return {v, 0.f, 0.f}; }
    static glm::vec2 Unpack(const glm::vec4& v) { return {v.x, v.y}; }
};
template <>
struct ValueTraits<glm::vec3> {
    static constexpr ValueKind kKind = ValueKind::Vec3;
    static glm::vec4 Pack(const glm::vec3& v) { return {v, 0.f}; }
    static glm::vec3 Unpack(const glm::vec4& v) { return {v.x, v.y, v.z}; }
};
template <>
struct ValueTraits<glm::vec4> {
    static constexpr ValueKind kKind = ValueKind::Vec4;
    static glm::vec4 Pack(const glm::vec4& v) { return v; }
    static glm::vec4 Unpack(const glm::vec4& v) { return v; }
};
template <>
struct ValueTraits<glm::quat> {
    static constexpr ValueKind kKind = ValueKind::Quat;
    static glm::vec4 Pack(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
    static glm::quat Unpack(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
};

namespace detail {
template <class T>
struct Identity {
    using type = T;
};
// The value type is what the getter returns, so `To(get, set, 1, 0.5f)` on a float works.
template <class G>
using GetterValue = std::decay_t<std::invoke_result_t<std::decay_t<G>&>>;

template <class T, class G>
Getter WrapGetter(G&& getter) {
    return [g = std::forward<G>(getter)]() mutable { return ValueTraits<T>::Pack(g()); };
}
template <class T, class S>
Setter WrapSetter(S&& setter) {
    return [s = std::forward<S>(setter)](const glm::vec4& v) mutable { s(ValueTraits<T>::Unpack(v)); };
}
template <class T>
TweenDef MakeDef(TweenDef::Mode mode, const T& start, const T& end, float duration) {
    TweenDef d;
    d.mode = mode;
    d.kind = ValueTraits<T>::kKind;
    d.start = ValueTraits<T>::Pack(start);
    d.end = ValueTraits<T>::Pack(end);
    d.duration = duration > 0.f ? duration : 0.f;
    return d;
}
// Shake directions come from the game's random source, so seeded runs repeat.
std::uint32_t NextShakeSeed();
}  // namespace detail

// Animates the value behind getter/setter to `end` over `duration` seconds. Quaternions take the
// shortest way.
template <class G, class S, class T = detail::GetterValue<G>>
TweenDef To(G&& getter, S&& setter, const typename detail::Identity<T>::type& end, float duration) {
    TweenDef d = detail::MakeDef<T>(TweenDef::Mode::To, T{}, end, duration);
    d.get = detail::WrapGetter<T>(std::forward<G>(getter));
    d.set = detail::WrapSetter<T>(std::forward<S>(setter));
    return d;
}

// Jumps to `start` when the tween starts, then animates back to the value it read.
template <class G, class S, class T = detail::GetterValue<G>>
TweenDef From(G&& getter, S&& setter, const typename detail::Identity<T>::type& start, float duration) {
    TweenDef d = detail::MakeDef<T>(TweenDef::Mode::From, start, T{}, duration);
    d.get = detail::WrapGetter<T>(std::forward<G>(getter));
    d.set = detail::WrapSetter<T>(std::forward<S>(setter));
    return d;
}

// Hands the values from `start` to `end` to the setter; reads nothing.
template <class T, class S>
TweenDef FromTo(S&& setter, const T& start, const typename detail::Identity<T>::type& end, float duration) {
    TweenDef d = detail::MakeDef<T>(TweenDef::Mode::FromTo, start, end, duration);
    d.set = detail::WrapSetter<T>(std::forward<S>(setter));
    return d;
}

// Adds `delta` over `duration` through `add(increment)`, a little each update, so several relative
// tweens on one value at once add up. Not for quaternions: add Euler angles instead.
template <class T, class A>
TweenDef By(A&& add, const T& delta, float duration) {
    static_assert(ValueTraits<T>::kKind != ValueKind::Quat,
                  "relative tweens take Euler angles, not quaternions");
    TweenDef d = detail::MakeDef<T>(TweenDef::Mode::By, T{}, delta, duration);
    d.set = detail::WrapSetter<T>(std::forward<A>(add));
    return d;
}

// Jitters a position, rotation or scale by adding offsets through `add(increment)`; the offsets
// sum to zero at the end, so the value comes back where it started. `strength` is the largest
// offset per axis, `vibrato` the jitters per second, `randomness` the spread of directions in
// degrees (0 shakes along one line, 180 anywhere), `fadeOut` shrinks the jitter towards the end.
template <class A>
TweenDef Shake(A&& add, float duration, const glm::vec3& strength, int vibrato = 10, float randomness = 90.f,
               bool fadeOut = true) {
    TweenDef d = detail::MakeDef<glm::vec3>(TweenDef::Mode::Shake, glm::vec3(0.f), strength, duration);
    d.set = detail::WrapSetter<glm::vec3>(std::forward<A>(add));
    d.vibrato = vibrato;
    d.randomness = randomness;
    d.fadeOut = fadeOut;
    d.seed = detail::NextShakeSeed();
    return d;
}

}  // namespace engine::tween
