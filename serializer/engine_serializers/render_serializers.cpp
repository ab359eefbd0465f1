#include "serializer/engine_serializers/render_serializers.h"

#include "serializer/engine_serializers/apply.h"

// The renderer key groups in their stored order; bracketed keys of some records sit between them.
#define TAVRIN_RENDERER_KEYS_A(R)                                             \
    {"enabled", &R::enabled}, {"shadowCastingMode", &R::shadowCastingMode}, { \
        "receiveShadows", &R::receiveShadows                                  \
    }
#define TAVRIN_RENDERER_KEYS_B(R)                                                                     \
    {"motionVectorGenerationMode", &R::motionVectorGenerationMode},                                   \
        {"lightProbeUsage", &R::lightProbeUsage}, {"reflectionProbeUsage", &R::reflectionProbeUsage}, \
        {"renderingLayerMask", &R::renderingLayerMask}, {                                             \
        "rendererPriority", &R::rendererPriority                                                      \
    }
#define TAVRIN_RENDERER_KEYS_C(R)                                                       \
    {"sortingLayerName", &R::sortingLayerName}, {"sortingLayerID", &R::sortingLayerID}, \
        {"sortingOrder", &R::sortingOrder}, {                                           \
        "allowOcclusionWhenDynamic", &R::allowOcclusionWhenDynamic                      \
    }
#define TAVRIN_RENDERER_KEYS_D(R)                                           \
    {"probeAnchor", &R::probeAnchor}, {"lightmapIndex", &R::lightmapIndex}, \
        {"realtimeLightmapIndex", &R::realtimeLightmapIndex},               \
        {"lightmapScaleOffset", &R::lightmapScaleOffset},                   \
        {"realtimeLightmapScaleOffset", &R::realtimeLightmapScaleOffset},   \
        {"sharedMaterialPath", &R::sharedMaterialPath}, {                   \
        "tag", &R::tag                                                      \
    }
// Every bracketed key, the override as an in-block reference, and the name.
#define TAVRIN_RENDERER_KEYS_FULL(R)                                                                       \
    TAVRIN_RENDERER_KEYS_A(R), {"forceRenderingOff", &R::forceRenderingOff}, TAVRIN_RENDERER_KEYS_B(R),    \
        {"rayTracingMode", &R::rayTracingMode}, TAVRIN_RENDERER_KEYS_C(R),                                 \
        {"lightProbeProxyVolumeOverride", &R::lightProbeProxyVolumeOverride}, TAVRIN_RENDERER_KEYS_D(R), { \
        "name", &R::name                                                                                   \
    }

namespace Tavrin::Serialization {
namespace {

const engine::render::MaterialPropertyBlock& EmptyBlock() {
    static const engine::render::MaterialPropertyBlock empty;
    return empty;
}

void ClearSlotBlocks(engine::render::Renderer& renderer) {
    for (int slot = 0; slot < renderer.materialCount(); ++slot)
        if (renderer.HasPropertyBlock(slot)) renderer.SetPropertyBlock(EmptyBlock(), slot);
}

}  // namespace

void RendererKeys::LoadMaterial() {
    LoadInto(sharedMaterial, sharedMaterialPath);
}

void RendererKeys::ApplyTo(engine::render::Renderer& renderer) const {
    renderer.SetEnabled(enabled);
    renderer.shadowCastingMode = static_cast<engine::render::ShadowCastingMode>(shadowCastingMode);
    renderer.receiveShadows = receiveShadows;
    renderer.renderingLayerMask = renderingLayerMask;
    renderer.sortingOrder = sortingOrder;
    if (renderer.sharedMaterial() != sharedMaterial) renderer.SetSharedMaterial(sharedMaterial);
    SetTagAndName(renderer.object(), tag, name);
}

void RendererKeys::CaptureFrom(const engine::render::Renderer& renderer) {
    enabled = renderer.enabled();
    shadowCastingMode = static_cast<int>(renderer.shadowCastingMode);
    receiveShadows = renderer.receiveShadows;
    renderingLayerMask = renderer.renderingLayerMask;
    sortingOrder = renderer.sortingOrder;
    sharedMaterialPath = ResourcesManager::PathOf(renderer.sharedMaterial());
    tag = renderer.object().tag();
    name = renderer.object().name();
}

// ---- MeshFilter -------------------------------------------------------------------------------

const engine::data::FieldTable<MeshFilterSerializer>& MeshFilterSerializer::Fields() {
    using S = MeshFilterSerializer;
    static const engine::data::FieldTable<S> table{
        {"sharedMeshPath", &S::sharedMeshPath}, {"tag", &S::tag}, {"name", &S::name}};
    return table;
}

void MeshFilterSerializer::Load() {
    LoadInto(sharedMesh, sharedMeshPath);
}

void MeshFilterSerializer::Apply(engine::render::MeshFilter& filter) {
    if (filter.sharedMesh() != sharedMesh) filter.SetSharedMesh(sharedMesh);
    SetTagAndName(filter.object(), tag, name);
}

void MeshFilterSerializer::Capture(const engine::render::MeshFilter& filter) {
    sharedMeshPath = ResourcesManager::PathOf(filter.sharedMesh());
    tag = filter.object().tag();
    name = filter.object().name();
}

// ---- MeshRenderer -----------------------------------------------------------------------------

const engine::data::FieldTable<MeshRendererSerializer>& MeshRendererSerializer::Fields() {
    using S = MeshRendererSerializer;
    using R = RendererKeys;
    static const engine::data::FieldTable<S> table{
        {"additionalVertexStreamsPath", &S::additionalVertexStreamsPath},
        TAVRIN_RENDERER_KEYS_A(R),
        TAVRIN_RENDERER_KEYS_B(R),
        TAVRIN_RENDERER_KEYS_C(R),
        {"lightProbeProxyVolumeOverridePath", &R::lightProbeProxyVolumeOverridePath},
        TAVRIN_RENDERER_KEYS_D(R)};
    return table;
}

void MeshRendererSerializer::Load() {
    LoadInto(additionalVertexStreams, additionalVertexStreamsPath);
    LoadMaterial();
}

void MeshRendererSerializer::Unload() {
    additionalVertexStreams.reset();
    sharedMaterial.reset();
}

void MeshRendererSerializer::Apply(engine::render::MeshRenderer& renderer) {
    ApplyTo(renderer);
    // Stored blocks carry no per-object overrides: clear the renderer-wide block, then each slot's.
    if (renderer.HasPropertyBlock(-1)) renderer.SetPropertyBlock(EmptyBlock(), -1);
    ClearSlotBlocks(renderer);
}

// ---- SkinnedMeshRenderer ----------------------------------------------------------------------

const engine::data::FieldTable<SkinnedMeshRendererSerializer>& SkinnedMeshRendererSerializer::Fields() {
    using S = SkinnedMeshRendererSerializer;
    using R = RendererKeys;
    static const engine::data::FieldTable<S> table{
        {"quality", &S::quality},
        {"updateWhenOffscreen", &S::updateWhenOffscreen},
        {"forceMatrixRecalculationPerRender", &S::forceMatrixRecalculationPerRender},
        {"rootBone", &S::rootBone},
        {"bones", &S::bones},
        {"sharedMeshPath", &S::sharedMeshPath},
        {"skinnedMotionVectors", &S::skinnedMotionVectors},
        {"localBounds", &S::localBounds},
        TAVRIN_RENDERER_KEYS_FULL(R)};
    return table;
}

void SkinnedMeshRendererSerializer::Load() {
    LoadInto(sharedMesh, sharedMeshPath);
    LoadMaterial();
}

void SkinnedMeshRendererSerializer::Unload() {
    sharedMesh.reset();
    sharedMaterial.reset();
}

void SkinnedMeshRendererSerializer::Apply(engine::render::SkinnedMeshRenderer& renderer) {
    renderer.quality = quality;
    renderer.updateWhenOffscreen = updateWhenOffscreen;
    renderer.forceMatrixRecalculationPerRender = forceMatrixRecalculationPerRender;
    engine::SceneObject* rootObject = Resolve<engine::SceneObject>(*this, rootBone);
    renderer.rootBone = rootObject ? rootObject->id() : engine::ObjectId{};
    if (bones) {
        renderer.bones.resize(bones->size());
        for (std::size_t i = 0; i < bones->size(); ++i) {
            engine::SceneObject* bone = Resolve<engine::SceneObject>(*this, (*bones)[i]);
            renderer.bones[i] = bone ? bone->id() : engine::ObjectId{};
        }
    }
    if (renderer.sharedMesh() != sharedMesh) renderer.SetSharedMesh(sharedMesh);
    renderer.skinnedMotionVectors = skinnedMotionVectors;
    renderer.localBoundsCenter = localBounds.center;
    renderer.localBoundsExtents = localBounds.extents;
    ApplyTo(renderer);
}

// ---- SpriteRenderer ---------------------------------------------------------------------------

const engine::data::FieldTable<SpriteRendererSerializer>& SpriteRendererSerializer::Fields() {
    using S = SpriteRendererSerializer;
    using R = RendererKeys;
    static const engine::data::FieldTable<S> table{{"spritePath", &S::spritePath},
                                                   {"drawMode", &S::drawMode},
                                                   {"size", &S::size},
                                                   {"adaptiveModeThreshold", &S::adaptiveModeThreshold},
                                                   {"tileMode", &S::tileMode},
                                                   {"color", &S::color},
                                                   {"maskInteraction", &S::maskInteraction},
                                                   {"flipX", &S::flipX},
                                                   {"flipY", &S::flipY},
                                                   {"spriteSortPoint", &S::spriteSortPoint},
                                                   TAVRIN_RENDERER_KEYS_FULL(R),
                                                   {"localScale", &S::localScale}};
    return table;
}

void SpriteRendererSerializer::Load() {
    LoadInto(sprite, spritePath);
    LoadMaterial();
}

void SpriteRendererSerializer::Unload() {
    sprite.reset();
    sharedMaterial.reset();
}

void SpriteRendererSerializer::Apply(engine::render::SpriteRenderer& renderer) {
    if (renderer.sprite() != sprite) renderer.SetSprite(sprite);
    renderer.color = color;
    renderer.flipX = flipX;
    renderer.flipY = flipY;
    ApplyTo(renderer);
    renderer.transform().SetLocalScale(localScale);
}

// ---- TextMesh ---------------------------------------------------------------------------------

const engine::data::FieldTable<TextMeshSerializer>& TextMeshSerializer::Fields() {
    using S = TextMeshSerializer;
    static const engine::data::FieldTable<S> table{{"text", &S::text},
                                                   {"fontPath", &S::fontPath},
                                                   {"fontSize", &S::fontSize},
                                                   {"fontStyle", &S::fontStyle},
                                                   {"offsetZ", &S::offsetZ},
                                                   {"alignment", &S::alignment},
                                                   {"anchor", &S::anchor},
                                                   {"characterSize", &S::characterSize},
                                                   {"lineSpacing", &S::lineSpacing},
                                                   {"tabSize", &S::tabSize},
                                                   {"richText", &S::richText},
                                                   {"color", &S::color},
                                                   {"tag", &S::tag},
                                                   {"name", &S::name}};
    return table;
}

void TextMeshSerializer::Load() {
    LoadInto(font, fontPath);
}

void TextMeshSerializer::Apply(engine::render::TextMesh& mesh) {
    if (mesh.text != text) mesh.text = text;
    mesh.font = font;
    mesh.fontSize = fontSize;
    mesh.bold = (fontStyle & 1) != 0;
    mesh.anchor = static_cast<engine::render::TextAnchor>(anchor);
    mesh.characterSize = characterSize;
    mesh.lineSpacing = lineSpacing;
    mesh.richText = richText;
    mesh.color = color;
    SetTagAndName(mesh.object(), tag, name);
}

// ---- TrailRenderer ----------------------------------------------------------------------------

const engine::data::FieldTable<TrailRendererSerializer>& TrailRendererSerializer::Fields() {
    using S = TrailRendererSerializer;
    using R = RendererKeys;
    static const engine::data::FieldTable<S> table{
        {"time", &S::time},
        {"startWidth", &S::startWidth},
        {"endWidth", &S::endWidth},
        {"widthMultiplier", &S::widthMultiplier},
        {"autodestruct", &S::autodestruct},
        {"emitting", &S::emitting},
        {"numCornerVertices", &S::numCornerVertices},
        {"numCapVertices", &S::numCapVertices},
        {"minVertexDistance", &S::minVertexDistance},
        {"startColor", &S::startColor},
        {"endColor", &S::endColor},
        {"shadowBias", &S::shadowBias},
        {"generateLightingData", &S::generateLightingData},
        {"textureMode", &S::textureMode},
        {"alignment", &S::alignment},
        {"widthCurve", &S::widthCurve},
        {"colorGradient", &S::colorGradient},
        TAVRIN_RENDERER_KEYS_A(R),
        TAVRIN_RENDERER_KEYS_B(R),
        TAVRIN_RENDERER_KEYS_C(R),
        {"lightProbeProxyVolumeOverridePath", &R::lightProbeProxyVolumeOverridePath},
        TAVRIN_RENDERER_KEYS_D(R),
        {"name", &R::name}};
    return table;
}

void TrailRendererSerializer::Apply(engine::render::TrailRenderer& trail) {
    trail.time = time;
    trail.startWidth = startWidth;
    trail.endWidth = endWidth;
    trail.widthMultiplier = widthMultiplier;
    trail.autodestruct = autodestruct;
    trail.emitting = emitting;
    trail.minVertexDistance = minVertexDistance;
    trail.startColor = startColor;
    trail.endColor = endColor;
    ApplyTo(trail);
    ClearSlotBlocks(trail);
}

// ---- ParticleSystemRenderer -------------------------------------------------------------------

const engine::data::FieldTable<ParticleSystemRendererSerializer>& ParticleSystemRendererSerializer::Fields() {
    using S = ParticleSystemRendererSerializer;
    using R = RendererKeys;
    static const engine::data::FieldTable<S> table{{"alignment", &S::alignment},
                                                   {"renderMode", &S::renderMode},
                                                   {"sortMode", &S::sortMode},
                                                   {"lengthScale", &S::lengthScale},
                                                   {"velocityScale", &S::velocityScale},
                                                   {"cameraVelocityScale", &S::cameraVelocityScale},
                                                   {"normalDirection", &S::normalDirection},
                                                   {"shadowBias", &S::shadowBias},
                                                   {"sortingFudge", &S::sortingFudge},
                                                   {"minParticleSize", &S::minParticleSize},
                                                   {"maxParticleSize", &S::maxParticleSize},
                                                   {"pivot", &S::pivot},
                                                   {"flip", &S::flip},
                                                   {"maskInteraction", &S::maskInteraction},
                                                   {"trailMaterialPath", &S::trailMaterialPath},
                                                   {"enableGPUInstancing", &S::enableGPUInstancing},
                                                   {"allowRoll", &S::allowRoll},
                                                   TAVRIN_RENDERER_KEYS_FULL(R)};
    return table;
}

void ParticleSystemRendererSerializer::Load() {
    LoadInto(trailMaterial, trailMaterialPath);
    LoadMaterial();
}

void ParticleSystemRendererSerializer::Unload() {
    trailMaterial.reset();
    sharedMaterial.reset();
}

void ParticleSystemRendererSerializer::Apply(engine::render::ParticleSystemRenderer& renderer) {
    ApplyTo(renderer);
}

// ---- Light ------------------------------------------------------------------------------------

const engine::data::FieldTable<LightSerializer>& LightSerializer::Fields() {
    using S = LightSerializer;
    static const engine::data::FieldTable<S> table{
        {"type", &S::type},
        {"spotAngle", &S::spotAngle},
        {"innerSpotAngle", &S::innerSpotAngle},
        {"color", &S::color},
        {"colorTemperature", &S::colorTemperature},
        {"intensity", &S::intensity},
        {"bounceIntensity", &S::bounceIntensity},
        {"useBoundingSphereOverride", &S::useBoundingSphereOverride},
        {"boundingSphereOverride", &S::boundingSphereOverride},
        {"shadowCustomResolution", &S::shadowCustomResolution},
        {"shadowBias", &S::shadowBias},
        {"shadowNormalBias", &S::shadowNormalBias},
        {"shadowNearPlane", &S::shadowNearPlane},
        {"useShadowMatrixOverride", &S::useShadowMatrixOverride},
        {"shadowMatrixOverride", &S::shadowMatrixOverride},
        {"range", &S::range},
        {"flarePath", &S::flarePath},
        {"bakingOutput", &S::bakingOutput},
        {"cullingMask", &S::cullingMask},
        {"renderingLayerMask", &S::renderingLayerMask},
        {"lightShadowCasterMode", &S::lightShadowCasterMode},
        {"shadows", &S::shadows},
        {"shadowStrength", &S::shadowStrength},
        {"shadowResolution", &S::shadowResolution},
        {"layerShadowCullDistances", &S::layerShadowCullDistances},
        {"cookieSize", &S::cookieSize},
        {"cookiePath", &S::cookiePath},
        {"renderMode", &S::renderMode},
        {"enabled", &S::enabled},
        {"tag", &S::tag},
        {"name", &S::name}};
    return table;
}

void LightSerializer::Load() {
    LoadInto(cookie, cookiePath);
}

void LightSerializer::Apply(engine::render::Light& light) {
    light.type = static_cast<engine::render::LightType>(type);
    light.spotAngle = spotAngle;
    light.color = color;
    light.intensity = intensity;
    light.range = range;
    light.cullingMask = cullingMask;
    light.shadows = static_cast<engine::render::LightShadows>(shadows);
    light.shadowStrength = shadowStrength;
    light.SetEnabled(enabled);
    SetTagAndName(light.object(), tag, name);
}

}  // namespace Tavrin::Serialization
