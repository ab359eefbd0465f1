/*
 * Builds an entity's animations as tween sequences, one step at a time. A value builder such as
 * Scale wraps a getter and a setter into a tween definition and passes it to Append, which adds it
 * to the open sequence, opening one when needed, and remembers the tween in tween_. Sequence hands
 * the open chain out and clears sequence_, so the next builder starts another. The list sequences_
 * serves stopping, pausing and lookup by name, while the shared target lets OnDisable and
 * OnDestroy reach tweens that are no longer listed.
 */
#include "framework/entities/tweener.h"

#include <algorithm>
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/layers.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Tavrin::Entities {

namespace tw = engine::tween;
using engine::audio::AudioSource;
using engine::physics::RigidBody;
using engine::render::Camera;
using engine::render::Material;
using engine::render::MeshRenderer;
using engine::render::Renderer;
using engine::render::SpriteRenderer;
using engine::ui::CanvasGroup;
using engine::ui::Image;
using engine::ui::RawImage;
using engine::ui::RectTransform;
using engine::ui::Text;

namespace {

// Tweens read and write a material through a shared owner, so a renderer that swaps its materials
// mid-tween leaves the old copy alive rather than dangling.
tw::TweenDef MaterialColor(std::shared_ptr<Material> material, const glm::vec4& colour, float time) {
    // Getter and setter each hold their own reference to the material, so it lives as long as the
    // tween keeps either of them.
    return tw::To([m = material] { return m->GetColor(Base::materialColorValue); },
                  [m = material](const glm::vec4& c) { m->SetColor(Base::materialColorValue, c); }, colour,
                  time);
}

tw::TweenDef MaterialAlpha(std::shared_ptr<Material> material, float alpha, float time) {
    return tw::To([m = material] { return m->GetColor(Base::materialColorValue).a; },
                  [m = material](float a) {
                      // Reads the colour back on each update and replaces only alpha, so a change
                      // made to red, green or blue during the fade survives. With (1, 0.5, 0, 1)
                      // in the material and a = 0.25, the result is (1, 0.5, 0, 0.25).
                      glm::vec4 c = m->GetColor(Base::materialColorValue);
                      c.a = a;
                      m->SetColor(Base::materialColorValue, c);
                  },
                  alpha, time);
}

// The renderer's own copy of slot 0, as a shared owner; null without a material.
std::shared_ptr<Material> OwnMaterial(Renderer& renderer) {
    // An empty list and an empty slot 0 both come out as null, so callers need just one test
    // before they build a tween.
    auto materials = renderer.materials();
    return materials.empty() ? nullptr : materials[0];
}

// Offsets of the rect's corners from its anchors, as the layout defines them.
glm::vec2 OffsetMin(const RectTransform& r) {
    // The pivot says which share of the size lies before the anchored position. On one axis,
    // position 10, size 100 and pivot 0.5 give 10 - 50 = -40 here and 10 + 50 = 60 in OffsetMax.
    return r.anchoredPosition - r.sizeDelta * r.pivot;
}
glm::vec2 OffsetMax(const RectTransform& r) {
    return r.anchoredPosition + r.sizeDelta * (glm::vec2(1.f) - r.pivot);
}
// Moving one corner keeps the other where it is.
void SetOffsetMin(RectTransform& r, int axis, float value) {
    // The distance has to be taken before size and position change, as OffsetMin depends on both.
    // From position 10, size 100, pivot 0.5, a new value of -20 gives delta 20, size 80 and
    // position 20: the lower corner is at 20 - 40 = -20 and the upper one still at 20 + 40 = 60.
    const float delta = value - OffsetMin(r)[axis];
    r.sizeDelta[axis] -= delta;
    r.anchoredPosition[axis] += delta * (1.f - r.pivot[axis]);
}
void SetOffsetMax(RectTransform& r, int axis, float value) {
    // Mirror of SetOffsetMin: the size grows by delta and the position follows by the pivot's
    // share. From position 10, size 100, pivot 0.5, a new value of 80 gives delta 20, size 120 and
    // position 20, so the lower corner stays at 20 - 60 = -40.
    const float delta = value - OffsetMax(r)[axis];
    r.sizeDelta[axis] += delta;
    r.anchoredPosition[axis] += delta * r.pivot[axis];
}

}  // namespace

// ---- Sequence control --------------------------------------------------------------------------

TweenSequence Tweener::GetSequence() {
    // Builders come through here, so the first one after Sequence has closed a chain opens the
    // next.
    if (!sequence_.IsValid()) CreateSequence();
    return sequence_;
}

void Tweener::CreateSequence() {
    // Finished and killed sequences leave here, so an entity that animates for the whole game keeps
    // a list as long as what it runs at once.
    std::erase_if(sequences_, [](TweenSequence s) { return !s.IsActive(); });
    // Room for a few at once from the first, so an entity that runs one more than it ever did
    // before does not allocate in the middle of a race.
    if (sequences_.size() == sequences_.capacity())
        sequences_.reserve(std::max<std::size_t>(kSequencesRoom, sequences_.size() * 2));
    // Replaces the open handle even if a chain was still open; that one keeps its place in the
    // list, but builders now add to the new one. The target set here is what KillTarget later
    // matches, so an override that makes its own sequence has to set it too.
    sequence_ = tw::NewSequence().SetTarget(tweenTarget_.target());
    sequences_.push_back(sequence_);
    // Stays true until OnDisable has swept, because a sequence can leave the list and still run.
    mayHaveTweens_ = true;
}

TweenSequence Tweener::Sequence(std::initializer_list<TweenStep> /*steps*/) {
    // By the time the body runs, the builders in the braces have already filled sequence_. It is
    // null when none of them opened a chain, for instance when the component they animate is
    // absent.
    if (!sequence_.IsValid()) return {};
    const TweenSequence closed = sequence_;
    // Set while the chain is being closed, so it covers the whole sequence whatever steps it
    // holds.
    if (object().layer() == engine::Layers::kUI) closed.SetUnscaled(true);
    sequence_ = {};
    return closed;
}

void Tweener::Unlist(TweenSequence sequence) {
    // A handle that is not listed is ignored. That happens when a callback run by Kill has already
    // removed it, or when StopTweens let the sequence go on unlisted.
    auto it = std::find(sequences_.begin(), sequences_.end(), sequence);
    if (it != sequences_.end()) sequences_.erase(it);
}

void Tweener::DestroySequence(TweenSequence sequence, bool complete) {
    // Kill comes first and may run callbacks that change the list, so Unlist looks the handle up
    // afresh instead of relying on an index found earlier. Taking the handle by value keeps it
    // usable when its list entry goes.
    sequence.Kill(complete);
    Unlist(sequence);
}

void Tweener::StopTweens(bool reset, bool complete) {
    // Newest first. Completing runs callbacks that may open or stop sequences, so the index is
    // checked against the list as it is now.
    for (std::size_t i = sequences_.size(); i-- > 0;) {
        if (i >= sequences_.size()) continue;
        // A copy, since DestroySequence erases the entry. Going from the back, that erase shifts
        // only entries already visited.
        const TweenSequence s = sequences_[i];
        if (!reset && s.Id() == buttonAnimationName) continue;
        DestroySequence(s, complete);
    }
    if (reset && !sequences_.empty()) tw::KillTarget(tweenTarget_.target(), complete);
    // Drops the spared button animations from the list as well. From then on StopTween, GetTween
    // and PauseTweens no longer find them; the target sweeps in OnDisable and OnDestroy still do.
    sequences_.clear();
}

void Tweener::PauseTweens() {
    // Goes through the virtual PauseSequence, so a class that overrides it takes part for each
    // listed sequence.
    for (std::size_t i = sequences_.size(); i-- > 0;) PauseSequence(sequences_[i]);
}

void Tweener::ResumeTweens() {
    for (std::size_t i = sequences_.size(); i-- > 0;) ResumeSequence(sequences_[i]);
}

void Tweener::StopTween(std::string_view name, bool complete) {
    for (std::size_t i = sequences_.size(); i-- > 0;) {
        // Completing a sequence can run callbacks that shorten the list, so the index is tested
        // again before use, as in StopTweens. The walk does not end at the first match: several
        // sequences may carry the same name.
        if (i >= sequences_.size()) continue;
        const TweenSequence s = sequences_[i];
        if (s.Id() == name) DestroySequence(s, complete);
    }
}

const std::vector<TweenSequence>& Tweener::GetTweens() {
    // The open sequence stays in the list even when it does not count as active, so a caller can
    // find a chain that is still being built. The returned reference is to the member itself, so
    // opening or destroying a sequence while iterating over it invalidates the iteration.
    std::erase_if(sequences_, [this](TweenSequence s) { return !s.IsActive() && s != sequence_; });
    return sequences_;
}

TweenSequence Tweener::GetTween(std::string_view name) {
    // Walks from the back so that the latest of several sequences with one name wins. A paused one
    // is passed over, unlike in StopTween, which tests the name alone.
    for (std::size_t i = sequences_.size(); i-- > 0;)
        if (sequences_[i].Id() == name && sequences_[i].IsPlaying()) return sequences_[i];
    return {};
}

void Tweener::SetTweenSpeed(std::string_view name, float speed) {
    // Reaches just the one sequence GetTween picks, and does nothing when none of that name is
    // playing.
    if (const TweenSequence s = GetTween(name); s.IsValid()) s.SetTimeScale(speed);
}

void Tweener::SetTweensSpeed(float speed) {
    // Covers paused sequences and the open one too, since it does not ask whether they play.
    for (const TweenSequence s : sequences_) s.SetTimeScale(speed);
}

void Tweener::OnDisable() {
    // Without completing, so no animation jumps to its end values because the object was switched
    // off.
    StopTweens(true, false);
    // Also what StopTweens(false, …) left running unlisted: an inactive entity never animates. The
    // sweep walks every live sequence, so entities that never animated skip it.
    if (mayHaveTweens_) tw::KillTarget(tweenTarget_.target());
    // Lowered after the sweep; CreateSequence raises it with the next chain, so disabling again in
    // between skips the walk.
    mayHaveTweens_ = false;
}

// Sequences spared by StopTweens still point at this entity; none may outlive it.
void Tweener::OnDestroy() {
    // Does not consult mayHaveTweens_. The tweens hold pointers to this entity and its components,
    // so they have to be gone before those are.
    tw::KillTarget(tweenTarget_.target());
}

TweenStep Tweener::Append(const tw::TweenDef& tween) {
    const TweenSequence s = GetSequence();
    s.Append(tween);
    // Remembered for GetTween and returned as a step that carries the tween, which is what lets
    // SetEase follow the builder call directly. The step holds no sequence handle.
    tween_ = s.LastTween();
    return tween_;
}

// ---- Step builders -----------------------------------------------------------------------------

TweenStep Tweener::Delay(float time) {
    // The step carries the sequence and no tween, so SetEase on it changes nothing, and GetTween
    // still gives the last value tween.
    return GetSequence().AppendInterval(time);
}

TweenStep Tweener::Delay(float time, tw::Callback callback) {
    const TweenSequence s = GetSequence().AppendInterval(time);
    // An empty callback is left out, so this overload then acts like the plain Delay.
    if (callback) s.AppendCallback(std::move(callback));
    return s;
}

TweenStep Tweener::Delay(float min, float max) {
    // The length is drawn once, while the chain is being built. A sequence that loops therefore
    // waits equally long in each round.
    return Delay(engine::Random::Range(min, max));
}

TweenStep Tweener::Finish(tw::Callback callback) {
    // A step at the current end of the chain, so steps written after it play later. Complete and
    // Kill below set a callback on the sequence as a whole, wherever they stand among the steps.
    // The null step tells the caller there is no tween to adjust.
    GetSequence().AppendCallback(std::move(callback));
    return nullptr;
}

TweenStep Tweener::Complete(tw::Callback callback) {
    GetSequence().OnComplete(std::move(callback));
    return nullptr;
}

TweenStep Tweener::Kill(tw::Callback callback) {
    GetSequence().OnKill(std::move(callback));
    return nullptr;
}

TweenStep Tweener::Loops() {
    return Loops(-1, tw::LoopType::Restart);
}

TweenStep Tweener::Loops(int count, tw::LoopType type) {
    // Applies to the whole open chain, including steps added after this call, and not just to the
    // step before it.
    GetSequence().SetLoops(count, type);
    return nullptr;
}

TweenStep Tweener::Loops(tw::LoopType type) {
    return Loops(-1, type);
}

TweenStep Tweener::Name(std::string_view name) {
    // The name is what StopTween and GetTween compare, and a chain named buttonAnimationName is
    // the one StopTweens(false, …) spares.
    GetSequence().SetId(name);
    return nullptr;
}

TweenStep Tweener::Insert(float time, const tw::TweenDef& tween) {
    const TweenSequence s = GetSequence();
    // Position is counted from the start of the chain: after Delay(2), Insert(0.5, …) begins
    // during that delay, where Append would begin after it. The tween still becomes the one
    // GetTween returns.
    s.Insert(time, tween);
    tween_ = s.LastTween();
    return tween_;
}

TweenStep Tweener::InsertCallback(float time, tw::Callback callback) {
    return GetSequence().InsertCallback(time, std::move(callback));
}

// ---- Value builders ----------------------------------------------------------------------------

TweenStep Tweener::Field(float time, float value) {
    auto* camera = GetComponent<Camera>();
    if (!camera) return nullptr;
    // The lambdas keep a plain pointer to the component, as the other component builders here do,
    // so the component has to stay in place while the tween runs.
    return Append(tw::To([camera] { return camera->fieldOfView; },
                         [camera](float v) { camera->fieldOfView = v; }, value, time));
}

TweenStep Tweener::Fade(float time, float fade) {
    // The first component found wins and the rest are left alone: an object with a canvas group
    // and an image fades the group's alpha, not the image's colour. Reordering these tests changes
    // what such objects animate. The typed overloads then do the work.
    if (auto* group = GetComponent<CanvasGroup>()) return Fade(*group, time, fade);
    if (auto* sprite = GetComponent<SpriteRenderer>()) return Fade(*sprite, time, fade);
    if (auto* image = GetComponent<Image>()) return Fade(*image, time, fade);
    if (auto* text = GetComponent<Text>()) return Fade(*text, time, fade);
    if (auto* renderer = GetComponent<Renderer>()) return Fade(*renderer, time, fade);
    if (auto* raw = GetComponent<RawImage>()) return Fade(*raw, time, fade);
    return nullptr;
}

TweenStep Tweener::Fade(float /*time*/, float /*start*/, float /*finish*/) {
    return nullptr;
}

TweenStep Tweener::Fade(SpriteRenderer& renderer, float time, float fade) {
    SpriteRenderer* r = &renderer;
    return Append(tw::To([r] { return r->color.a; }, [r](float a) { r->color.a = a; }, fade, time));
}

TweenStep Tweener::Fade(Image& image, float time, float fade) {
    Image* g = &image;
    return Append(tw::To([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, fade, time));
}

TweenStep Tweener::Fade(Text& text, float time, float fade) {
    Text* g = &text;
    return Append(tw::To([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, fade, time));
}

TweenStep Tweener::Fade(CanvasGroup& group, float time, float fade) {
    CanvasGroup* g = &group;
    return Append(tw::To([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, fade, time));
}

TweenStep Tweener::Fade(Renderer& renderer, float time, float fade) {
    // Looks at slot 0 alone and fetches the material now, while the chain is built. FadeMaterials
    // covers each slot and fetches them when its step is reached.
    std::shared_ptr<Material> material = OwnMaterial(renderer);
    if (!material) return nullptr;
    return Append(MaterialAlpha(std::move(material), fade, time));
}

TweenStep Tweener::Fade(RawImage& image, float time, float fade) {
    RawImage* g = &image;
    return Append(tw::To([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, fade, time));
}

TweenStep Tweener::FadeMaterials(float time, float fade, bool unscaled) {
    auto* renderer = GetComponent<Renderer>();
    if (!renderer) return nullptr;
    return FadeMaterials(*renderer, time, fade, unscaled);
}

TweenStep Tweener::FadeMaterials(Renderer& renderer, float time, float fade, bool unscaled) {
    // The fades do not exist until the callback runs, so there is no new tween to hand back. The
    // step returned at the end carries the tween remembered before this call, and SetEase on it
    // would alter that earlier tween.
    const TweenHandle before = tween_;
    const engine::ObjectId owner = renderer.object().id();
    Renderer* r = &renderer;
    // Copied so that the callback can mark its fades without going through this entity.
    const tw::Target self = tweenTarget_.target();
    GetSequence().AppendCallback([owner, r, self, time, fade, unscaled] {
        // The sequence only runs while this object lives, but the renderer may have gone alone.
        engine::SceneObject* object = engine::World::Current().Resolve(owner);
        // The stored pointer is only compared until it proves to be the renderer the object has
        // now; it is dereferenced after that. If the object or the renderer is gone, the fade is
        // skipped and the sequence still waits its interval.
        if (!object || object->GetComponent<Renderer>() != r) return;
        for (const std::shared_ptr<Material>& material : r->materials())
            if (material)
                tw::Start(MaterialAlpha(material, fade, time)).SetUnscaled(unscaled).SetTarget(self);
    });
    // The fades run beside the sequence, not inside it. This interval of the same length holds the
    // next step back until they have had their time.
    GetSequence().AppendInterval(time);
    return before;
}

TweenStep Tweener::Color(float time, const glm::vec4& colour) {
    // The order differs from Fade: a mesh renderer comes before the UI components here, and other
    // kinds of renderer are not looked for, so an object with only such a one gets a null step.
    if (auto* camera = GetComponent<Camera>()) return Color(*camera, time, colour);
    if (auto* sprite = GetComponent<SpriteRenderer>()) return Color(*sprite, time, colour);
    if (auto* mesh = GetComponent<MeshRenderer>()) return Color(*mesh, time, colour);
    if (auto* image = GetComponent<Image>()) return Color(*image, time, colour);
    if (auto* text = GetComponent<Text>()) return Color(*text, time, colour);
    if (auto* raw = GetComponent<RawImage>()) return Color(*raw, time, colour);
    return nullptr;
}

TweenStep Tweener::Color(Camera& camera, float time, const glm::vec4& colour) {
    Camera* c = &camera;
    return Append(tw::To([c] { return c->backgroundColor; },
                         [c](const glm::vec4& v) { c->backgroundColor = v; }, colour, time));
}

TweenStep Tweener::Color(SpriteRenderer& renderer, float time, const glm::vec4& colour) {
    SpriteRenderer* r = &renderer;
    return Append(tw::To([r] { return r->color; }, [r](const glm::vec4& v) { r->color = v; }, colour, time));
}

TweenStep Tweener::Color(Material& material, float time, const glm::vec4& colour) {
    // A plain pointer, unlike in MaterialColor: the caller has to keep the material alive until
    // the tween ends.
    Material* m = &material;
    return Append(tw::To([m] { return m->GetColor(materialColorValue); },
                         [m](const glm::vec4& v) { m->SetColor(materialColorValue, v); }, colour, time));
}

TweenStep Tweener::Color(Image& image, float time, const glm::vec4& colour) {
    Image* g = &image;
    return Append(tw::To([g] { return g->color; }, [g](const glm::vec4& v) { g->color = v; }, colour, time));
}

TweenStep Tweener::Color(Text& text, float time, const glm::vec4& colour) {
    Text* g = &text;
    return Append(tw::To([g] { return g->color; }, [g](const glm::vec4& v) { g->color = v; }, colour, time));
}

TweenStep Tweener::Color(MeshRenderer& renderer, float time, const glm::vec4& colour) {
    // Colours slot 0 of the renderer's own materials, so other objects keep their colour;
    // SharedColor is the counterpart that reaches them.
    std::shared_ptr<Material> material = OwnMaterial(renderer);
    if (!material) return nullptr;
    return Append(MaterialColor(std::move(material), colour, time));
}

TweenStep Tweener::Color(RawImage& image, float time, const glm::vec4& colour) {
    RawImage* g = &image;
    return Append(tw::To([g] { return g->color; }, [g](const glm::vec4& v) { g->color = v; }, colour, time));
}

TweenStep Tweener::SharedColor(float time, const glm::vec4& colour) {
    auto* mesh = GetComponent<MeshRenderer>();
    if (!mesh || !mesh->sharedMaterial()) return nullptr;
    return Append(MaterialColor(mesh->sharedMaterial(), colour, time));
}

TweenStep Tweener::OffsetMaxX(float time, float x) {
    RectTransform* r = GetRectTransform();
    if (!r) return nullptr;
    // The sign is flipped so that a positive x means an inset: 20 brings the right edge to -20
    // from its anchor, and 0 puts it on the anchor. OffsetMinX needs no flip, as a positive offset
    // already points inwards there.
    return Append(
        tw::To([r] { return OffsetMax(*r).x; }, [r](float v) { SetOffsetMax(*r, 0, v); }, -x, time));
}

TweenStep Tweener::OffsetMaxY(float time, float y) {
    RectTransform* r = GetRectTransform();
    if (!r) return nullptr;
    return Append(
        tw::To([r] { return OffsetMax(*r).y; }, [r](float v) { SetOffsetMax(*r, 1, v); }, -y, time));
}

TweenStep Tweener::OffsetMinX(float time, float x) {
    RectTransform* r = GetRectTransform();
    // Each tween touches one axis, so OffsetMinX and OffsetMinY can run side by side without
    // disturbing each other.
    if (!r) return nullptr;
    return Append(tw::To([r] { return OffsetMin(*r).x; }, [r](float v) { SetOffsetMin(*r, 0, v); }, x, time));
}

TweenStep Tweener::OffsetMinY(float time, float y) {
    RectTransform* r = GetRectTransform();
    if (!r) return nullptr;
    return Append(tw::To([r] { return OffsetMin(*r).y; }, [r](float v) { SetOffsetMin(*r, 1, v); }, y, time));
}

TweenStep Tweener::Pitch(float time, float pitch) {
    auto* source = GetComponent<AudioSource>();
    return source ? Pitch(*source, time, pitch) : nullptr;
}

TweenStep Tweener::Pitch(AudioSource& source, float time, float pitch) {
    AudioSource* s = &source;
    return Append(tw::To([s] { return s->pitch(); }, [s](float v) { s->SetPitch(v); }, pitch, time));
}

TweenStep Tweener::Volume(float time, float volume) {
    auto* source = GetComponent<AudioSource>();
    return source ? Volume(*source, time, volume) : nullptr;
}

TweenStep Tweener::Volume(AudioSource& source, float time, float volume) {
    AudioSource* s = &source;
    return Append(tw::To([s] { return s->volume(); }, [s](float v) { s->SetVolume(v); }, volume, time));
}

TweenStep Tweener::Progress(float time, float value) {
    auto* image = GetComponent<Image>();
    if (!image) return nullptr;
    return Append(tw::To([image] { return image->fillAmount; }, [image](float v) { image->SetFillAmount(v); },
                         value, time));
}

TweenStep Tweener::Shake(float time, float strength, float vibrato, float randomness, bool fadeOut) {
    // The same strength on each axis: 0.5 becomes (0.5, 0.5, 0.5).
    return Shake(time, glm::vec3(strength), vibrato, randomness, fadeOut);
}

TweenStep Tweener::Shake(float time, const glm::vec3& strength, float vibrato, float randomness,
                         bool fadeOut) {
    // Each offset is added to the current local position rather than to one stored at the start,
    // so a MoveByLocal running beside it keeps its effect. The cast drops the fraction of vibrato:
    // 10.9 counts as 10.
    return Append(tw::Shake([this](const glm::vec3& d) { SetLocalPosition(GetLocalPosition() + d); }, time,
                            strength, static_cast<int>(vibrato), randomness, fadeOut));
}

TweenStep Tweener::Size(float time, float x, float y) {
    RectTransform* r = GetRectTransform();
    if (!r) return nullptr;
    // Animates the resulting size() of the rectangle rather than its sizeDelta. Width and height
    // are set by separate calls, axis 0 and then axis 1.
    return Append(tw::To([r] { return r->size(); },
                         [r](const glm::vec2& v) {
                             r->SetSizeWithCurrentAnchors(0, v.x);
                             r->SetSizeWithCurrentAnchors(1, v.y);
                         },
                         glm::vec2(x, y), time));
}

TweenStep Tweener::Move(float time, const glm::vec3& p) {
    // A UI object is moved by its anchored position, which has two components, so p.z is dropped.
    // MoveLocal takes the same branch, and the two differ only for other objects.
    if (RectTransform* r = GetRectTransform())
        return Append(tw::To([r] { return r->anchoredPosition; },
                             [r](const glm::vec2& v) { r->anchoredPosition = v; }, glm::vec2(p), time));
    engine::Transform* t = &transform();
    return Append(
        tw::To([t] { return t->position(); }, [t](const glm::vec3& v) { t->SetPosition(v); }, p, time));
}

TweenStep Tweener::MoveLocal(float time, const glm::vec3& p) {
    if (RectTransform* r = GetRectTransform())
        return Append(tw::To([r] { return r->anchoredPosition; },
                             [r](const glm::vec2& v) { r->anchoredPosition = v; }, glm::vec2(p), time));
    engine::Transform* t = &transform();
    return Append(tw::To([t] { return t->localPosition(); },
                         [t](const glm::vec3& v) { t->SetLocalPosition(v); }, p, time));
}

TweenStep Tweener::MoveBy(float time, const glm::vec3& d) {
    // Each update adds its increment to the position as it stands, so two moves by 1 and 2 along x
    // at once end 3 further on. Two Move tweens would each write their own value instead. UI
    // objects get no branch of their own here.
    return Append(tw::By([this](const glm::vec3& step) { SetPosition(GetPosition() + step); }, d, time));
}

TweenStep Tweener::MoveByLocal(float time, const glm::vec3& d) {
    return Append(
        tw::By([this](const glm::vec3& step) { SetLocalPosition(GetLocalPosition() + step); }, d, time));
}

TweenStep Tweener::RBMove(float time, const glm::vec3& p) {
    auto* body = GetComponent<RigidBody>();
    if (!body) return nullptr;
    // Moves through the body's MovePosition rather than through the transform, which leaves the
    // motion to the physics side.
    return Append(tw::To([body] { return body->position(); },
                         [body](const glm::vec3& v) { body->MovePosition(v); }, p, time));
}

namespace {
tw::TweenDef BodyAxis(RigidBody* body, int axis, float value, float time) {
    return tw::To([body, axis] { return body->position()[axis]; },
                  [body, axis](float v) {
                      // The other two axes are read from the body on each update, not kept from
                      // the start, so its own motion along them goes on. With the body at (1, 2,
                      // 3), axis 1 and v = 5, the request is (1, 5, 3).
                      glm::vec3 p = body->position();
                      p[axis] = v;
                      body->MovePosition(p);
                  },
                  value, time);
}
}  // namespace

TweenStep Tweener::RBMoveX(float time, float x) {
    auto* body = GetComponent<RigidBody>();
    return body ? Append(BodyAxis(body, 0, x, time)) : nullptr;
}

TweenStep Tweener::RBMoveY(float time, float y) {
    auto* body = GetComponent<RigidBody>();
    return body ? Append(BodyAxis(body, 1, y, time)) : nullptr;
}

TweenStep Tweener::RBMoveZ(float time, float z) {
    auto* body = GetComponent<RigidBody>();
    return body ? Append(BodyAxis(body, 2, z, time)) : nullptr;
}

TweenStep Tweener::RBRotate(float time, const glm::vec3& euler) {
    auto* body = GetComponent<RigidBody>();
    if (!body) return nullptr;
    return Append(tw::To([body] { return body->rotation(); },
                         [body](const glm::quat& q) { body->MoveRotation(q); }, engine::EulerToQuat(euler),
                         time));
}

TweenStep Tweener::RBRotate(float time, float z) {
    // Read while the chain is built, and from the entity rather than the body. With (10, 20, 30)
    // now and z = 90 the goal is (10, 20, 90), even if an earlier step of the same chain turns x
    // or y before this one plays.
    const glm::vec3 current = GetRotation();
    return RBRotate(time, glm::vec3(current.x, current.y, z));
}

TweenStep Tweener::Rotate(float time, const glm::quat& q) {
    engine::Transform* t = &transform();
    return Append(
        tw::To([t] { return t->rotation(); }, [t](const glm::quat& v) { t->SetRotation(v); }, q, time));
}

TweenStep Tweener::Rotate(float time, float z) {
    // Also fixed at build time: x and y are those of this moment, not those at the start of the
    // step.
    const glm::vec3 current = GetRotation();
    return Rotate(time, glm::vec3(current.x, current.y, z));
}

TweenStep Tweener::RotateLocal(float time, const glm::quat& q) {
    engine::Transform* t = &transform();
    return Append(tw::To([t] { return t->localRotation(); },
                         [t](const glm::quat& v) { t->SetLocalRotation(v); }, q, time));
}

TweenStep Tweener::RotateLocal(float time, float z) {
    const glm::vec3 current = GetLocalRotation();
    return RotateLocal(time, glm::vec3(current.x, current.y, z));
}

// Increments turn the current rotation rather than add to Euler angles, which stay stable only away
// from the poles; for a turn about z of an object tilted about x both read the same.
TweenStep Tweener::RotateBy(float time, const glm::vec3& euler) {
    engine::Transform* t = &transform();
    // The step multiplies from the right, which turns about the object's own axes; with the
    // factors swapped it would turn about the world's.
    return Append(
        tw::By([t](const glm::vec3& step) { t->SetRotation(t->rotation() * engine::EulerToQuat(step)); },
               euler, time));
}

TweenStep Tweener::RotateByLocal(float time, const glm::vec3& euler) {
    engine::Transform* t = &transform();
    // Works like RotateBy on the rotation relative to the parent. Here the order of the factors
    // decides between the object's own axes and the parent's.
    return Append(tw::By(
        [t](const glm::vec3& step) { t->SetLocalRotation(t->localRotation() * engine::EulerToQuat(step)); },
        euler, time));
}

TweenStep Tweener::Scale(float time, const glm::vec3& s) {
    engine::Transform* t = &transform();
    return Append(
        tw::To([t] { return t->localScale(); }, [t](const glm::vec3& v) { t->SetLocalScale(v); }, s, time));
}

TweenStep Tweener::ScaleBy(float time, const glm::vec3& d) {
    engine::Transform* t = &transform();
    // Adds to the scale and does not multiply it: from 2, a d of 0.5 ends at 2.5, not at 1.
    // Increments from several such tweens add up, as in MoveBy.
    return Append(tw::By([t](const glm::vec3& step) { t->SetLocalScale(t->localScale() + step); }, d, time));
}

}  // namespace Tavrin::Entities
