/*
 * Builds the tables that connect stored render component records to live engine components. Each
 * table entry ties a JSON key to a record member and, where the engine uses the value, to the way
 * it is set on and read from the component. The renderer types append a shared list from
 * RendererEntries to their own entries, while MeshFilter, TextMesh and Light list theirs in full.
 * Each Table() keeps its table in a function-local static, so it is built on the first call, once
 * even with several threads, and later calls return the same object. Values that need more than a
 * plain copy, such as bone references, carry their own pair of conversion functions.
 */
#include "serializer/engine_serializers/render_serializers.h"

#include "engine/core/world.h"
#include "serializer/engine_serializers/apply.h"

namespace Tavrin::Serialization {
namespace {

using engine::render::Renderer;

// Made with the program rather than at its first use: that may come in a race, where registering
// its destruction allocates.
const engine::render::MaterialPropertyBlock g_emptyBlock;

// The renderer keys come in three sets: the mesh renderer's (the proxy volume as a path, no name),
// the trail's (the same with the name) and the full set of the others (two more inert keys, the
// proxy volume as an in-block reference, the name).
enum class RendererKeySet { MeshRenderer, Trail, Full };

// The member pointers are taken from RendererKeys and Renderer, not from S and C, so one list
// serves each renderer type built on those two bases. The list is assembled at run time because
// some keys depend on the set; shared keys keep the same relative order in the three sets. A
// MeshRenderer list has 20 entries, a Trail list 21 and a Full list 23.
template <class S, class C>
std::vector<ComponentField<S, C>> RendererEntries(RendererKeySet set) {
    using F = FieldsOf<S, C>;
    using R = RendererKeys;
    // Gates forceRenderingOff, rayTracingMode and the form of the proxy volume key. The name key
    // needs its own test further down, because a trail has a name although its set is not full.
    const bool full = set == RendererKeySet::Full;
    // These three keys are in each set, so they can start the list before the conditional ones.
    // The enabled flag goes through SetEnabled, whereas the two shadow values are written straight
    // to the renderer's members.
    std::vector<ComponentField<S, C>> entries{
        F::Bound("enabled", &R::enabled, Sets(&Renderer::enabled, &Renderer::SetEnabled)),
        F::Bound("shadowCastingMode", &R::shadowCastingMode, Assigns(&Renderer::shadowCastingMode)),
        F::Bound("receiveShadows", &R::receiveShadows, Assigns(&Renderer::receiveShadows))};
    // An inert entry names a record member but no accessor of Renderer, so its value stays in the
    // record and does not reach the component. To make such a key take effect, it has to become a
    // bound entry with an accessor.
    if (full) entries.push_back(F::Inert("forceRenderingOff", &R::forceRenderingOff));
    entries.push_back(F::Inert("motionVectorGenerationMode", &R::motionVectorGenerationMode));
    entries.push_back(F::Inert("lightProbeUsage", &R::lightProbeUsage));
    entries.push_back(F::Inert("reflectionProbeUsage", &R::reflectionProbeUsage));
    entries.push_back(
        F::Bound("renderingLayerMask", &R::renderingLayerMask, Assigns(&Renderer::renderingLayerMask)));
    entries.push_back(F::Inert("rendererPriority", &R::rendererPriority));
    if (full) entries.push_back(F::Inert("rayTracingMode", &R::rayTracingMode));
    entries.push_back(F::Inert("sortingLayerName", &R::sortingLayerName));
    entries.push_back(F::Inert("sortingLayerID", &R::sortingLayerID));
    // Of the sorting keys, this one alone reaches the renderer; the layer name and layer ID above
    // are only stored.
    entries.push_back(F::Bound("sortingOrder", &R::sortingOrder, Assigns(&Renderer::sortingOrder)));
    entries.push_back(F::Inert("allowOcclusionWhenDynamic", &R::allowOcclusionWhenDynamic));
    // Exactly one of the two proxy volume keys is added, and each has its own record member.
    // Moving a renderer type to another set can therefore change both the key in its stored data
    // and the member that holds the value.
    if (full)
        entries.push_back(F::Inert("lightProbeProxyVolumeOverride", &R::lightProbeProxyVolumeOverride));
    else
        entries.push_back(
            F::Inert("lightProbeProxyVolumeOverridePath", &R::lightProbeProxyVolumeOverridePath));
    entries.push_back(F::Inert("probeAnchor", &R::probeAnchor));
    entries.push_back(F::Inert("lightmapIndex", &R::lightmapIndex));
    entries.push_back(F::Inert("realtimeLightmapIndex", &R::realtimeLightmapIndex));
    entries.push_back(F::Inert("lightmapScaleOffset", &R::lightmapScaleOffset));
    entries.push_back(F::Inert("realtimeLightmapScaleOffset", &R::realtimeLightmapScaleOffset));
    // An asset entry joins three things: the stored path, the record member holding the loaded
    // material, and the way it is put on the renderer. SetsWhenChanged gets the current material
    // as well as the setter, so the two can be compared before SetSharedMaterial is called.
    entries.push_back(F::Asset("sharedMaterialPath", &R::sharedMaterialPath, &R::sharedMaterial,
                               SetsWhenChanged(&Renderer::sharedMaterial, &Renderer::SetSharedMaterial)));
    entries.push_back(F::Bound("tag", &R::tag, ObjectTag()));
    if (set != RendererKeySet::MeshRenderer) entries.push_back(F::Bound("name", &R::name, ObjectName()));
    return entries;
}

}  // namespace

// Returns one shared block that lives until the program ends, so callers may keep the reference.
// Static initialisers in other source files must not depend on it, since the order of
// initialisation between source files is not fixed.
const engine::render::MaterialPropertyBlock& EmptyPropertyBlock() {
    return g_emptyBlock;
}

// ---- MeshFilter -------------------------------------------------------------------------------

const ComponentTable<MeshFilterSerializer, MeshFilterSerializer::Component>& MeshFilterSerializer::Table() {
    using S = MeshFilterSerializer;
    using C = engine::render::MeshFilter;
    using F = FieldsOf<S, C>;
    // A mesh filter is not a renderer, so its tag and name are listed here instead of coming from
    // RendererEntries.
    static const ComponentTable<S, C> table{F::Asset("sharedMeshPath", &S::sharedMeshPath, &S::sharedMesh,
                                                     SetsWhenChanged(&C::sharedMesh, &C::SetSharedMesh)),
                                            F::Bound("tag", &S::tag, ObjectTag()),
                                            F::Bound("name", &S::name, ObjectName())};
    return table;
}

// ---- MeshRenderer -----------------------------------------------------------------------------

const ComponentTable<MeshRendererSerializer, MeshRendererSerializer::Component>&
MeshRendererSerializer::Table() {
    using S = MeshRendererSerializer;
    using C = engine::render::MeshRenderer;
    using F = FieldsOf<S, C>;
    // The vertex streams entry names a path and a loaded member but no accessor of MeshRenderer,
    // so the asset is held by the record and not handed to the component.
    static const ComponentTable<S, C> table{
        F::LoadedInert("additionalVertexStreamsPath", &S::additionalVertexStreamsPath,
                       &S::additionalVertexStreams),
        RendererEntries<S, C>(RendererKeySet::MeshRenderer)};
    return table;
}

// ---- SkinnedMeshRenderer ----------------------------------------------------------------------

const ComponentTable<SkinnedMeshRendererSerializer, SkinnedMeshRendererSerializer::Component>&
SkinnedMeshRendererSerializer::Table() {
    using S = SkinnedMeshRendererSerializer;
    using C = engine::render::SkinnedMeshRenderer;
    using F = FieldsOf<S, C>;
    using engine::SceneObject;
    // The custom entries cover values whose stored form differs from the component's: the record
    // holds paths or one bounds value, the component object ids or two vectors. The first function
    // of each pair writes the record to the component, the second reads the component back into
    // the record; a change to one needs the matching change in the other.
    static const ComponentTable<S, C> table{
        F::Bound("quality", &S::quality, Assigns(&C::quality)),
        F::Bound("updateWhenOffscreen", &S::updateWhenOffscreen, Assigns(&C::updateWhenOffscreen)),
        F::Bound("forceMatrixRecalculationPerRender", &S::forceMatrixRecalculationPerRender,
                 Assigns(&C::forceMatrixRecalculationPerRender)),
        F::Custom(
            "rootBone", &S::rootBone,
            [](const S& r, C& renderer) {
                SceneObject* rootObject = Resolve<SceneObject>(r, r.rootBone);
                // A root bone that does not resolve is written as a default id, so a bone left
                // from an earlier use of the renderer is not kept.
                renderer.rootBone = rootObject ? rootObject->id() : engine::ObjectId{};
            },
            [](S& r, const C& renderer) {
                // The component stores only an id, so the object is looked up in the renderer's
                // own world before its path is formed.
                r.rootBone = PathTo(r, renderer.object().world().Resolve(renderer.rootBone));
            }),
        F::Custom(
            "bones", &S::bones,
            [](const S& r, C& renderer) {
                // A missing list and an empty list differ. Without a list the renderer keeps the
                // bones it has; with an empty one the resize below leaves it with none.
                if (!r.bones) return;
                renderer.bones.resize(r.bones->size());
                for (std::size_t i = 0; i < r.bones->size(); ++i) {
                    SceneObject* bone = Resolve<SceneObject>(r, (*r.bones)[i]);
                    // A bone that does not resolve still takes its slot, with a default id, so the
                    // bones after it keep their index. If the second of three paths fails, the
                    // result is the first id, a default id, then the third id.
                    renderer.bones[i] = bone ? bone->id() : engine::ObjectId{};
                }
            },
            [](S& r, const C& renderer) {
                // Starts a fresh list, dropping what the record held before, so the appends below
                // cannot add to old entries. A renderer without bones gives a present but empty
                // list, which clears the bones when applied.
                r.bones.emplace();
                for (engine::ObjectId bone : renderer.bones)
                    r.bones->push_back(PathTo(r, renderer.object().world().Resolve(bone)));
            }),
        F::Asset("sharedMeshPath", &S::sharedMeshPath, &S::sharedMesh,
                 SetsWhenChanged(&C::sharedMesh, &C::SetSharedMesh)),
        F::Bound("skinnedMotionVectors", &S::skinnedMotionVectors, Assigns(&C::skinnedMotionVectors)),
        F::Custom(
            "localBounds", &S::localBounds,
            [](const S& r, C& renderer) {
                renderer.localBoundsCenter = r.localBounds.center;
                renderer.localBoundsExtents = r.localBounds.extents;
            },
            [](S& r, const C& renderer) {
                // The braces fill the bounds by position, so the centre has to come before the
                // extents.
                r.localBounds = {renderer.localBoundsCenter, renderer.localBoundsExtents};
            }),
        RendererEntries<S, C>(RendererKeySet::Full)};
    return table;
}

// ---- SpriteRenderer ---------------------------------------------------------------------------

const ComponentTable<SpriteRendererSerializer, SpriteRendererSerializer::Component>&
SpriteRendererSerializer::Table() {
    using S = SpriteRendererSerializer;
    using C = engine::render::SpriteRenderer;
    using F = FieldsOf<S, C>;
    // The last entry, localScale, is not a value of the renderer: it reads and writes the scale of
    // the object's transform, so applying a sprite record also changes the object's scale. Draw
    // mode, size and tiling are inert and do not affect the sprite.
    static const ComponentTable<S, C> table{
        F::Asset("spritePath", &S::spritePath, &S::sprite, SetsWhenChanged(&C::sprite, &C::SetSprite)),
        F::Inert("drawMode", &S::drawMode),
        F::Inert("size", &S::size),
        F::Inert("adaptiveModeThreshold", &S::adaptiveModeThreshold),
        F::Inert("tileMode", &S::tileMode),
        F::Bound("color", &S::color, Assigns(&C::color)),
        F::Inert("maskInteraction", &S::maskInteraction),
        F::Bound("flipX", &S::flipX, Assigns(&C::flipX)),
        F::Bound("flipY", &S::flipY, Assigns(&C::flipY)),
        F::Inert("spriteSortPoint", &S::spriteSortPoint),
        RendererEntries<S, C>(RendererKeySet::Full),
        F::Bound(
            "localScale", &S::localScale,
            Via([](const C& renderer) { return renderer.transform().localScale(); },
                [](C& renderer, const glm::vec3& scale) { renderer.transform().SetLocalScale(scale); }))};
    return table;
}

// ---- TextMesh ---------------------------------------------------------------------------------

// Only bit 0 of fontStyle (bold) reaches our text; the other style bits stay as stored.
const ComponentTable<TextMeshSerializer, TextMeshSerializer::Component>& TextMeshSerializer::Table() {
    using S = TextMeshSerializer;
    using C = engine::render::TextMesh;
    using F = FieldsOf<S, C>;
    // Reading fontStyle back merges the component's bold flag into the value already in the
    // record, so the record must still hold its stored style at that point. With a stored 3, bold
    // is set; if bold is then switched off, (3 & ~1) | 0 gives 2 and the other bit survives. With
    // 2 stored and bold switched on, the result is 3.
    static const ComponentTable<S, C> table{
        F::Bound("text", &S::text, AssignsWhenChanged(&C::text)),
        F::Asset("fontPath", &S::fontPath, &S::font, Assigns(&C::font)),
        F::Bound("fontSize", &S::fontSize, Assigns(&C::fontSize)),
        F::Custom(
            "fontStyle", &S::fontStyle, [](const S& r, C& mesh) { mesh.bold = (r.fontStyle & 1) != 0; },
            [](S& r, const C& mesh) { r.fontStyle = (r.fontStyle & ~1) | (mesh.bold ? 1 : 0); }),
        F::Inert("offsetZ", &S::offsetZ),
        F::Inert("alignment", &S::alignment),
        F::Bound("anchor", &S::anchor, Assigns(&C::anchor)),
        F::Bound("characterSize", &S::characterSize, Assigns(&C::characterSize)),
        F::Bound("lineSpacing", &S::lineSpacing, Assigns(&C::lineSpacing)),
        F::Inert("tabSize", &S::tabSize),
        F::Bound("richText", &S::richText, Assigns(&C::richText)),
        F::Bound("color", &S::color, Assigns(&C::color)),
        F::Bound("tag", &S::tag, ObjectTag()),
        F::Bound("name", &S::name, ObjectName())};
    return table;
}

// ---- TrailRenderer ----------------------------------------------------------------------------

const ComponentTable<TrailRendererSerializer, TrailRendererSerializer::Component>&
TrailRendererSerializer::Table() {
    using S = TrailRendererSerializer;
    using C = engine::render::TrailRenderer;
    using F = FieldsOf<S, C>;
    // widthCurve and colorGradient are inert, so the trail gets its width from startWidth,
    // endWidth and widthMultiplier, and its colours from startColor and endColor.
    static const ComponentTable<S, C> table{
        F::Bound("time", &S::time, Assigns(&C::time)),
        F::Bound("startWidth", &S::startWidth, Assigns(&C::startWidth)),
        F::Bound("endWidth", &S::endWidth, Assigns(&C::endWidth)),
        F::Bound("widthMultiplier", &S::widthMultiplier, Assigns(&C::widthMultiplier)),
        F::Bound("autodestruct", &S::autodestruct, Assigns(&C::autodestruct)),
        F::Bound("emitting", &S::emitting, Assigns(&C::emitting)),
        F::Inert("numCornerVertices", &S::numCornerVertices),
        F::Inert("numCapVertices", &S::numCapVertices),
        F::Bound("minVertexDistance", &S::minVertexDistance, Assigns(&C::minVertexDistance)),
        F::Bound("startColor", &S::startColor, Assigns(&C::startColor)),
        F::Bound("endColor", &S::endColor, Assigns(&C::endColor)),
        F::Inert("shadowBias", &S::shadowBias),
        F::Inert("generateLightingData", &S::generateLightingData),
        F::Inert("textureMode", &S::textureMode),
        F::Inert("alignment", &S::alignment),
        F::Inert("widthCurve", &S::widthCurve),
        F::Inert("colorGradient", &S::colorGradient),
        RendererEntries<S, C>(RendererKeySet::Trail)};
    return table;
}

// Table() has no entry for the slot blocks, so applying the keys does not touch them; they are
// cleared in this separate step.
void TrailRendererSerializer::Finish(engine::render::TrailRenderer& trail) {
    ClearSlotBlocks(trail);
}

// ---- ParticleSystemRenderer -------------------------------------------------------------------

const ComponentTable<ParticleSystemRendererSerializer, ParticleSystemRendererSerializer::Component>&
ParticleSystemRendererSerializer::Table() {
    using S = ParticleSystemRendererSerializer;
    using C = engine::render::ParticleSystemRenderer;
    using F = FieldsOf<S, C>;
    // None of the keys listed here directly reaches the component, and the trail material is only
    // held by the record. What does take effect comes from the shared renderer entries, such as
    // enabled, sortingOrder and the shared material.
    static const ComponentTable<S, C> table{
        F::Inert("alignment", &S::alignment),
        F::Inert("renderMode", &S::renderMode),
        F::Inert("sortMode", &S::sortMode),
        F::Inert("lengthScale", &S::lengthScale),
        F::Inert("velocityScale", &S::velocityScale),
        F::Inert("cameraVelocityScale", &S::cameraVelocityScale),
        F::Inert("normalDirection", &S::normalDirection),
        F::Inert("shadowBias", &S::shadowBias),
        F::Inert("sortingFudge", &S::sortingFudge),
        F::Inert("minParticleSize", &S::minParticleSize),
        F::Inert("maxParticleSize", &S::maxParticleSize),
        F::Inert("pivot", &S::pivot),
        F::Inert("flip", &S::flip),
        F::Inert("maskInteraction", &S::maskInteraction),
        F::LoadedInert("trailMaterialPath", &S::trailMaterialPath, &S::trailMaterial),
        F::Inert("enableGPUInstancing", &S::enableGPUInstancing),
        F::Inert("allowRoll", &S::allowRoll),
        RendererEntries<S, C>(RendererKeySet::Full)};
    return table;
}

// ---- Light ------------------------------------------------------------------------------------

const ComponentTable<LightSerializer, LightSerializer::Component>& LightSerializer::Table() {
    using S = LightSerializer;
    using C = engine::render::Light;
    using F = FieldsOf<S, C>;
    // A light is not a renderer, and its renderingLayerMask is inert here although the renderers'
    // key of the same name is bound; cullingMask is the mask that reaches the light. Of the shadow
    // settings only shadows and shadowStrength are applied, while the bias, resolution and near
    // plane values stay in the record. The flare is kept as a path alone, whereas the cookie also
    // has a member for the loaded asset.
    static const ComponentTable<S, C> table{
        F::Bound("type", &S::type, Assigns(&C::type)),
        F::Bound("spotAngle", &S::spotAngle, Assigns(&C::spotAngle)),
        F::Inert("innerSpotAngle", &S::innerSpotAngle),
        F::Bound("color", &S::color, Assigns(&C::color)),
        F::Inert("colorTemperature", &S::colorTemperature),
        F::Bound("intensity", &S::intensity, Assigns(&C::intensity)),
        F::Inert("bounceIntensity", &S::bounceIntensity),
        F::Inert("useBoundingSphereOverride", &S::useBoundingSphereOverride),
        F::Inert("boundingSphereOverride", &S::boundingSphereOverride),
        F::Inert("shadowCustomResolution", &S::shadowCustomResolution),
        F::Inert("shadowBias", &S::shadowBias),
        F::Inert("shadowNormalBias", &S::shadowNormalBias),
        F::Inert("shadowNearPlane", &S::shadowNearPlane),
        F::Inert("useShadowMatrixOverride", &S::useShadowMatrixOverride),
        F::Inert("shadowMatrixOverride", &S::shadowMatrixOverride),
        F::Bound("range", &S::range, Assigns(&C::range)),
        F::Inert("flarePath", &S::flarePath),
        F::Inert("bakingOutput", &S::bakingOutput),
        F::Bound("cullingMask", &S::cullingMask, Assigns(&C::cullingMask)),
        F::Inert("renderingLayerMask", &S::renderingLayerMask),
        F::Inert("lightShadowCasterMode", &S::lightShadowCasterMode),
        F::Bound("shadows", &S::shadows, Assigns(&C::shadows)),
        F::Bound("shadowStrength", &S::shadowStrength, Assigns(&C::shadowStrength)),
        F::Inert("shadowResolution", &S::shadowResolution),
        F::Inert("layerShadowCullDistances", &S::layerShadowCullDistances),
        F::Inert("cookieSize", &S::cookieSize),
        F::LoadedInert("cookiePath", &S::cookiePath, &S::cookie),
        F::Inert("renderMode", &S::renderMode),
        F::Bound("enabled", &S::enabled, Sets(&C::enabled, &C::SetEnabled)),
        F::Bound("tag", &S::tag, ObjectTag()),
        F::Bound("name", &S::name, ObjectName())};
    return table;
}

}  // namespace Tavrin::Serialization
