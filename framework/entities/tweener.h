#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/tween/tweens.h"
#include "framework/entities/base.h"

namespace engine::audio {
class AudioSource;
}
namespace engine::render {
class Material;
class Renderer;
}  // namespace engine::render

namespace Tavrin::Entities {

using TweenSequence = engine::tween::Sequence;
using TweenHandle = engine::tween::Tween;

// What a builder hands back: the tween a value builder made (its ease can still change), the open
// sequence of a step builder, or nothing.
class TweenStep {
  public:
    TweenStep() = default;
    TweenStep(std::nullptr_t) {}                                // NOLINT: builders answer null
    TweenStep(TweenHandle tween) : tween_(tween) {}             // NOLINT
    TweenStep(TweenSequence sequence) : sequence_(sequence) {}  // NOLINT

    // Changes the curve of the tween; nothing for a step without one.
    TweenStep& SetEase(engine::tween::Ease ease, const engine::tween::EaseParams& params = {}) {
        tween_.SetEase(ease, params);
        return *this;
    }
    TweenHandle tween() const { return tween_; }
    TweenSequence sequence() const { return sequence_; }
    // False for a builder that appended nothing (no component to animate, or a setting step).
    explicit operator bool() const { return tween_.IsValid() || sequence_.IsValid(); }

  private:
    TweenHandle tween_;
    TweenSequence sequence_;
};

// An entity that animates itself. Every builder appends one step to the entity's open sequence
// (opening one when none is open) and `Sequence` closes it:
//
//   Sequence({Scale(0.1f, 1.2f).SetEase(Ease::OutBack), Delay(0.2f), Fade(0.3f, 0.f)});
//
// The braced list runs its builders left to right, so the steps play in the order written (a plain
// argument list would not guarantee that). Builders written as statements before `Sequence()`
// work the same way. Chains closed one after another play side by side. A sequence starts on the
// tween engine's next update and takes no more steps from then on.
//
// Every sequence targets this entity, so deactivating or destroying the object stops them. Classes
// overriding OnDisable or OnDestroy call the base.
class Tweener : public Base {
  public:
    // Room for the few sequences an entity runs at once, taken when it is built (in a pool, before
    // the race) rather than at its first animation mid-race.
    Tweener() { sequences_.reserve(kListedSequences); }
    static constexpr std::size_t kListedSequences = 4;

    // Name of the press animation of buttons that StopTweens(false, …) leaves running.
    static constexpr std::string_view buttonAnimationName = "button.animation";

    // Sequence control
    // The open sequence, opened when none is.
    TweenSequence GetSequence();
    // Opens a new sequence on this entity and lists it.
    virtual void CreateSequence();
    // Closes the open sequence and returns it (null handle when none was open). On the "UI" layer
    // the sequence runs on unscaled time. The steps are only there to be built first; not read.
    virtual TweenSequence Sequence(std::initializer_list<TweenStep> steps = {});
    // Sequences run on their own from creation: this is only a grouping for the reader.
    virtual TweenSequence Spawn(std::initializer_list<TweenSequence> /*sequences*/ = {}) { return {}; }
    virtual TweenHandle SetTween(TweenHandle tween) { return tween_ = tween; }
    virtual TweenHandle GetTween() const { return tween_; }
    // Kills the sequence (completing it first when asked) and unlists it.
    virtual void DestroySequence(TweenSequence sequence, bool complete);
    virtual void PauseSequence(TweenSequence sequence) { sequence.Pause(); }
    virtual void ResumeSequence(TweenSequence sequence) { sequence.Play(); }
    // Destroys every listed sequence, newest first, sparing "button.animation" unless reset; with
    // reset also kills whatever else still targets this entity. The list ends empty; sequences spared
    // keep running unlisted.
    virtual void StopTweens(bool reset = true, bool complete = false);
    virtual void PauseTweens();
    virtual void ResumeTweens();
    // Destroys every listed sequence of that name, newest first.
    virtual void StopTween(std::string_view name, bool complete = false);
    // The listed sequences that still run, oldest first. Finished ones leave the list as new ones
    // open, so a long-lived entity's list never grows past what it runs at once.
    virtual const std::vector<TweenSequence>& GetTweens();
    // The newest listed sequence of that name that is playing; null handle when none.
    virtual TweenSequence GetTween(std::string_view name);
    // Time scale (>= 0) of GetTween(name) / of every listed sequence.
    virtual void SetTweenSpeed(std::string_view name, float speed);
    virtual void SetTweensSpeed(float speed);

    // Step builders
    // An interval of `time` seconds.
    virtual TweenStep Delay(float time);
    // An interval, then the callback (none when empty).
    virtual TweenStep Delay(float time, engine::tween::Callback callback);
    // An interval drawn uniformly from [min, max].
    virtual TweenStep Delay(float min, float max);
    // The callback, when the sequence reaches it.
    virtual TweenStep Finish(engine::tween::Callback callback);
    // The sequence's complete / kill callback.
    virtual TweenStep Complete(engine::tween::Callback callback);
    virtual TweenStep Kill(engine::tween::Callback callback);
    // Forever, restarting each loop.
    virtual TweenStep Loops();
    // `count` loops in all (-1 forever).
    virtual TweenStep Loops(int count, engine::tween::LoopType type);
    // Forever, of that type.
    virtual TweenStep Loops(engine::tween::LoopType type);
    virtual TweenStep Name(std::string_view name);
    // A tween placed `time` seconds from the start of the open sequence, beside whatever runs then;
    // the sequence's end does not move unless the tween reaches past it.
    TweenStep Insert(float time, const engine::tween::TweenDef& tween);
    // The callback at `time` seconds from the start.
    TweenStep InsertCallback(float time, engine::tween::Callback callback);

    // Value builders: one tween on a component of this object, appended; null without the component.
    // Durations in seconds.
    // Camera field of view, degrees.
    virtual TweenStep Field(float time, float value);
    // Alpha of the first of: canvas group, sprite renderer, UI image, UI text, any other renderer
    // ("_BaseColor" of its own material), raw image.
    virtual TweenStep Fade(float time, float fade);
    // A line renderer's start and end alpha; there are none here, so always null.
    virtual TweenStep Fade(float time, float start, float finish);
    virtual TweenStep Fade(engine::render::SpriteRenderer& renderer, float time, float fade);
    virtual TweenStep Fade(engine::ui::Image& image, float time, float fade);
    virtual TweenStep Fade(engine::ui::Text& text, float time, float fade);
    virtual TweenStep Fade(engine::ui::CanvasGroup& group, float time, float fade);
    virtual TweenStep Fade(engine::render::Renderer& renderer, float time, float fade);
    virtual TweenStep Fade(engine::ui::RawImage& image, float time, float fade);
    // When the sequence gets here, every material slot of the renderer fades to `fade` over `time`
    // on its own tween (unscaled when `unscaled`); the sequence waits `time`. Returns GetTween().
    virtual TweenStep FadeMaterials(float time, float fade, bool unscaled);
    virtual TweenStep FadeMaterials(engine::render::Renderer& renderer, float time, float fade,
                                    bool unscaled);
    virtual TweenStep Color(float time, float r, float g, float b, float a) {
        return Color(time, {r, g, b, a});
    }
    // Colour of the first of: camera background, sprite renderer, mesh renderer, UI image, UI text,
    // raw image.
    virtual TweenStep Color(float time, const glm::vec4& colour);
    virtual TweenStep Color(engine::render::Camera& camera, float time, const glm::vec4& colour);
    virtual TweenStep Color(engine::render::SpriteRenderer& renderer, float time, const glm::vec4& colour);
    // "_BaseColor" of that material.
    virtual TweenStep Color(engine::render::Material& material, float time, const glm::vec4& colour);
    virtual TweenStep Color(engine::ui::Image& image, float time, const glm::vec4& colour);
    virtual TweenStep Color(engine::ui::Text& text, float time, const glm::vec4& colour);
    virtual TweenStep Color(engine::render::MeshRenderer& renderer, float time, const glm::vec4& colour);
    virtual TweenStep Color(engine::ui::RawImage& image, float time, const glm::vec4& colour);
    // "_BaseColor" of the mesh renderer's shared material: every object sharing it changes.
    virtual TweenStep SharedColor(float time, const glm::vec4& colour);
    // The UI rectangle's upper-right offset to -x (-y), lower-left offset to x (y).
    virtual TweenStep OffsetMaxX(float time, float x);
    virtual TweenStep OffsetMaxY(float time, float y);
    virtual TweenStep OffsetMinX(float time, float x);
    virtual TweenStep OffsetMinY(float time, float y);
    // The audio source's pitch (0..5) / volume (0..1).
    virtual TweenStep Pitch(float time, float pitch);
    virtual TweenStep Pitch(engine::audio::AudioSource& source, float time, float pitch);
    virtual TweenStep Volume(float time, float volume);
    virtual TweenStep Volume(engine::audio::AudioSource& source, float time, float volume);
    // The UI image's fill amount.
    virtual TweenStep Progress(float time, float value);
    // Jitters the local position by up to `strength` per axis, `vibrato` jitters per second
    // (truncated), directions spread by `randomness` degrees, fading out when `fadeOut`.
    virtual TweenStep Shake(float time, float strength, float vibrato = 10.f, float randomness = 90.f,
                            bool fadeOut = true);
    virtual TweenStep Shake(float time, const glm::vec3& strength, float vibrato = 10.f,
                            float randomness = 90.f, bool fadeOut = true);
    // The UI rectangle's size, canvas units.
    virtual TweenStep Size(float time, float x, float y);
    // A float from start to finish handed to setter on every update (capture up to 48 bytes).
    template <class F>
    TweenStep Value(float time, float start, float finish, F&& setter) {
        return Append(engine::tween::FromTo<float>(std::forward<F>(setter), start, finish, time));
    }

    // Move: a UI object's anchored position (x, y); any other object's world / local position.
    TweenStep Move(float time, const glm::vec3& p);
    TweenStep Move(float time, float x, float y, float z) { return Move(time, {x, y, z}); }
    // Keeps the current z.
    TweenStep Move(float time, float x, float y) { return Move(time, {x, y, GetPositionZ()}); }
    TweenStep MoveLocal(float time, const glm::vec3& p);
    TweenStep MoveLocal(float time, float x, float y, float z) { return MoveLocal(time, {x, y, z}); }
    TweenStep MoveLocal(float time, float x, float y) { return MoveLocal(time, {x, y, GetLocalPositionZ()}); }
    // Relative moves add up while several run at once.
    TweenStep MoveBy(float time, const glm::vec3& d);
    TweenStep MoveBy(float time, float x, float y, float z) { return MoveBy(time, {x, y, z}); }
    TweenStep MoveBy(float time, float x, float y) { return MoveBy(time, {x, y, 0.f}); }
    TweenStep MoveByLocal(float time, const glm::vec3& d);
    TweenStep MoveByLocal(float time, float x, float y, float z) { return MoveByLocal(time, {x, y, z}); }
    TweenStep MoveByLocal(float time, float x, float y) { return MoveByLocal(time, {x, y, 0.f}); }
    // The rigid body's position (whole, or one axis) and rotation (Euler angles; (z) keeps x and y).
    TweenStep RBMove(float time, const glm::vec3& p);
    TweenStep RBMoveX(float time, float x);
    TweenStep RBMoveY(float time, float y);
    TweenStep RBMoveZ(float time, float z);
    TweenStep RBRotate(float time, const glm::vec3& euler);
    TweenStep RBRotate(float time, float z);
    // Rotate to Euler angles or a quaternion, the shortest way; (z) keeps the current x and y.
    TweenStep Rotate(float time, const glm::vec3& euler) { return Rotate(time, engine::EulerToQuat(euler)); }
    TweenStep Rotate(float time, float x, float y, float z) { return Rotate(time, glm::vec3(x, y, z)); }
    TweenStep Rotate(float time, const glm::quat& q);
    TweenStep Rotate(float time, float z);
    TweenStep RotateLocal(float time, const glm::vec3& euler) {
        return RotateLocal(time, engine::EulerToQuat(euler));
    }
    TweenStep RotateLocal(float time, float x, float y, float z) {
        return RotateLocal(time, glm::vec3(x, y, z));
    }
    TweenStep RotateLocal(float time, const glm::quat& q);
    TweenStep RotateLocal(float time, float z);
    // Rotate by Euler angles, about the object's own axes as they turn; (z) is (0, 0, z).
    TweenStep RotateBy(float time, const glm::vec3& euler);
    TweenStep RotateBy(float time, float x, float y, float z) { return RotateBy(time, glm::vec3(x, y, z)); }
    TweenStep RotateBy(float time, float z) { return RotateBy(time, glm::vec3(0.f, 0.f, z)); }
    TweenStep RotateByLocal(float time, const glm::vec3& euler);
    TweenStep RotateByLocal(float time, float x, float y, float z) {
        return RotateByLocal(time, glm::vec3(x, y, z));
    }
    TweenStep RotateByLocal(float time, float z) { return RotateByLocal(time, glm::vec3(0.f, 0.f, z)); }
    // Local scale; (x, y) keeps z; (s) is (s, s, s).
    TweenStep Scale(float time, const glm::vec3& s);
    TweenStep Scale(float time, float x, float y, float z) { return Scale(time, {x, y, z}); }
    TweenStep Scale(float time, float x, float y) { return Scale(time, {x, y, GetScaleZ()}); }
    TweenStep Scale(float time, float s) { return Scale(time, {s, s, s}); }
    // By d; (x, y) adds nothing to z; (s) is (s, s, s).
    TweenStep ScaleBy(float time, const glm::vec3& d);
    TweenStep ScaleBy(float time, float x, float y, float z) { return ScaleBy(time, {x, y, z}); }
    TweenStep ScaleBy(float time, float x, float y) { return ScaleBy(time, {x, y, 0.f}); }
    TweenStep ScaleBy(float time, float s) { return ScaleBy(time, {s, s, s}); }

    // Deactivation: every sequence of the entity goes, without completing.
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    // Appends the tween to the open sequence and remembers it as GetTween().
    TweenStep Append(const engine::tween::TweenDef& tween);

  private:
    void Unlist(TweenSequence sequence);

    static constexpr std::size_t kSequencesRoom = 8;
    std::vector<TweenSequence> sequences_;
    TweenHandle tween_;
    TweenSequence sequence_;                  // the open one; null when none is open
    bool mayHaveTweens_ = false;              // a sequence targeting this entity may still run
    engine::tween::TargetOwner tweenTarget_;  // what this entity's sequences name as their owner
};

}  // namespace Tavrin::Entities
