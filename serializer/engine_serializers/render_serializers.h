#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/font.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture.h"
#include "engine/render/trail_renderer.h"
#include "serializer/base_serializer.h"
#include "serializer/engine_serializers/value_groups.h"

namespace Tavrin::Serialization {

// The keys renderer records store (each record lists the ones it has). enabled, shadowCastingMode,
// receiveShadows, renderingLayerMask, sortingOrder, the material, tag and name reach our renderer;
// the probe, lightmap, priority, ray-tracing, occlusion and sorting-layer keys are stored and inert.
struct RendererKeys {
    bool enabled = true;
    int shadowCastingMode = 1;
    bool receiveShadows = true;
    bool forceRenderingOff = false;
    int motionVectorGenerationMode = 0;
    int lightProbeUsage = 0;
    int reflectionProbeUsage = 0;
    std::uint32_t renderingLayerMask = 1;
    int rendererPriority = 0;
    int rayTracingMode = 0;
    std::string sortingLayerName;
    int sortingLayerID = 0;
    int sortingOrder = 0;
    bool allowOcclusionWhenDynamic = true;
    Path lightProbeProxyVolumeOverride;
    std::string lightProbeProxyVolumeOverridePath;
    Path probeAnchor;
    int lightmapIndex = -1;
    int realtimeLightmapIndex = -1;
    glm::vec4 lightmapScaleOffset{1.f, 1.f, 0.f, 0.f};
    glm::vec4 realtimeLightmapScaleOffset{1.f, 1.f, 0.f, 0.f};
    std::string sharedMaterialPath;
    std::string tag = "Untagged";
    std::string name;

    std::shared_ptr<engine::render::Material> sharedMaterial;
};

class MeshFilterSerializer : public SerializerOf<MeshFilterSerializer, engine::render::MeshFilter> {
  public:
    static constexpr const char* kKey = "MeshFilter";
    static constexpr bool kAuthored = true;
    std::string sharedMeshPath;
    std::string tag = "Untagged";
    std::string name;
    std::shared_ptr<engine::render::Mesh> sharedMesh;

    static const ComponentTable<MeshFilterSerializer, Component>& Table();
    // The table's application written out (see SerializerOf::Deserialize).
    void ApplyTo(engine::render::MeshFilter& filter, bool textsInPlace) const;
};

// Inline, so the record's Deserialize takes it in: applied to every piece at every lay.
inline void MeshFilterSerializer::ApplyTo(engine::render::MeshFilter& filter, bool textsInPlace) const {
    if (filter.sharedMesh() != sharedMesh) filter.SetSharedMesh(sharedMesh);
    if (textsInPlace) return;
    ObjectTag().Set(filter, tag);
    ObjectName().Set(filter, name);
}

// The empty block a renderer's property blocks are cleared with.
const engine::render::MaterialPropertyBlock& EmptyPropertyBlock();

// Clears each material slot's property block that holds any.
inline void ClearSlotBlocks(engine::render::Renderer& renderer) {
    for (int slot = 0; slot < renderer.materialCount(); ++slot)
        if (renderer.HasPropertyBlock(slot)) renderer.SetPropertyBlock(EmptyPropertyBlock(), slot);
}

// additionalVertexStreamsPath is loaded and inert; the proxy-volume template path is stored, inert.
class MeshRendererSerializer : public SerializerOf<MeshRendererSerializer, engine::render::MeshRenderer>,
                               public RendererKeys {
  public:
    static constexpr const char* kKey = "MeshRenderer";
    static constexpr bool kAuthored = true;
    std::string additionalVertexStreamsPath;
    std::shared_ptr<engine::render::Mesh> additionalVertexStreams;

    static const ComponentTable<MeshRendererSerializer, Component>& Table();
    // The table's application written out (see SerializerOf::Deserialize).
    void ApplyTo(engine::render::MeshRenderer& renderer, bool textsInPlace) const;
    // Stored blocks carry no per-object overrides: clear the renderer-wide block, then each slot's.
    void Finish(engine::render::MeshRenderer& renderer) {
        if (renderer.HasPropertyBlock(-1)) renderer.SetPropertyBlock(EmptyPropertyBlock(), -1);
        ClearSlotBlocks(renderer);
    }
};

inline void MeshRendererSerializer::ApplyTo(engine::render::MeshRenderer& renderer, bool textsInPlace) const {
    renderer.SetEnabled(enabled);
    renderer.shadowCastingMode = static_cast<engine::render::ShadowCastingMode>(shadowCastingMode);
    renderer.receiveShadows = receiveShadows;
    renderer.renderingLayerMask = renderingLayerMask;
    renderer.sortingOrder = sortingOrder;
    if (renderer.sharedMaterial() != sharedMaterial) renderer.SetSharedMaterial(sharedMaterial);
    if (!textsInPlace) ObjectTag().Set(renderer, tag);
}

// quality, updateWhenOffscreen, forceMatrixRecalculationPerRender, skinnedMotionVectors, the bones,
// the root bone, the mesh and the local bounds reach our renderer.
class SkinnedMeshRendererSerializer
    : public SerializerOf<SkinnedMeshRendererSerializer, engine::render::SkinnedMeshRenderer>,
      public RendererKeys {
  public:
    static constexpr const char* kKey = "SkinnedMeshRenderer";
    int quality = 0;
    bool updateWhenOffscreen = false;
    bool forceMatrixRecalculationPerRender = false;
    Path rootBone;
    std::optional<std::vector<Path>> bones;  // absent: the renderer's bones stay as they are
    std::string sharedMeshPath;
    bool skinnedMotionVectors = false;
    BoundsValue localBounds;
    std::shared_ptr<engine::render::Mesh> sharedMesh;

    static const ComponentTable<SkinnedMeshRendererSerializer, Component>& Table();
};

// The sprite, colour and flips reach our renderer; draw and tile modes, size, mask interaction and
// sort point are stored and inert. localScale is written into the object last.
class SpriteRendererSerializer
    : public SerializerOf<SpriteRendererSerializer, engine::render::SpriteRenderer>,
      public RendererKeys {
  public:
    static constexpr const char* kKey = "SpriteRenderer";
    std::string spritePath;
    int drawMode = 0;
    glm::vec2 size{1.f};
    float adaptiveModeThreshold = 0.5f;
    int tileMode = 0;
    glm::vec4 color{1.f};
    int maskInteraction = 0;
    bool flipX = false;
    bool flipY = false;
    int spriteSortPoint = 0;
    glm::vec3 localScale{1.f};
    std::shared_ptr<engine::render::Sprite> sprite;

    static const ComponentTable<SpriteRendererSerializer, Component>& Table();
};

// fontStyle bit 0 is bold; offsetZ, alignment and tabSize are stored and inert.
class TextMeshSerializer : public SerializerOf<TextMeshSerializer, engine::render::TextMesh> {
  public:
    static constexpr const char* kKey = "TextMesh";
    static constexpr bool kAuthored = true;
    std::string text;
    std::string fontPath;
    int fontSize = 0;
    int fontStyle = 0;
    float offsetZ = 0.f;
    int alignment = 0;
    int anchor = 0;
    float characterSize = 1.f;
    float lineSpacing = 1.f;
    float tabSize = 4.f;
    bool richText = true;
    glm::vec4 color{1.f};
    std::string tag = "Untagged";
    std::string name;
    std::shared_ptr<engine::render::Font> font;

    static const ComponentTable<TextMeshSerializer, Component>& Table();
};

// Times, widths, colours, emitting and autodestruct reach our trail; corner and cap vertices,
// shadow bias, lighting data, texture mode, alignment and the width curve ([time, value] keys) and
// colour gradient ([r, g, b, a] keys) are stored and inert.
class TrailRendererSerializer : public SerializerOf<TrailRendererSerializer, engine::render::TrailRenderer>,
                                public RendererKeys {
  public:
    static constexpr const char* kKey = "TrailRenderer";
    float time = 1.f;
    float startWidth = 0.2f;
    float endWidth = 0.f;
    float widthMultiplier = 1.f;
    bool autodestruct = false;
    bool emitting = true;
    int numCornerVertices = 0;
    int numCapVertices = 0;
    float minVertexDistance = 0.1f;
    glm::vec4 startColor{1.f};
    glm::vec4 endColor{1.f, 1.f, 1.f, 0.f};
    float shadowBias = 0.f;
    bool generateLightingData = false;
    int textureMode = 0;
    int alignment = 0;
    std::vector<glm::vec2> widthCurve;
    std::vector<glm::vec4> colorGradient;

    static const ComponentTable<TrailRendererSerializer, Component>& Table();
    void Finish(engine::render::TrailRenderer& trail);
};

// Only the renderer keys reach our particle renderer; its own keys and the trail material are
// stored (the material loaded) and inert.
class ParticleSystemRendererSerializer
    : public SerializerOf<ParticleSystemRendererSerializer, engine::render::ParticleSystemRenderer>,
      public RendererKeys {
  public:
    static constexpr const char* kKey = "ParticleSystemRenderer";
    int alignment = 0;
    int renderMode = 0;
    int sortMode = 0;
    float lengthScale = 2.f;
    float velocityScale = 0.f;
    float cameraVelocityScale = 0.f;
    float normalDirection = 1.f;
    float shadowBias = 0.f;
    float sortingFudge = 0.f;
    float minParticleSize = 0.f;
    float maxParticleSize = 0.5f;
    glm::vec3 pivot{0.f};
    glm::vec3 flip{0.f};
    int maskInteraction = 0;
    std::string trailMaterialPath;
    bool enableGPUInstancing = true;
    bool allowRoll = true;
    std::shared_ptr<engine::render::Material> trailMaterial;

    static const ComponentTable<ParticleSystemRendererSerializer, Component>& Table();
};

// Type, colour, intensity, range, spot angle, culling mask, shadows and their strength reach our
// light; the rest is stored (the cookie texture loaded) and inert.
class LightSerializer : public SerializerOf<LightSerializer, engine::render::Light> {
  public:
    static constexpr const char* kKey = "Light";
    int type = 0;  // our light codes: 0 directional, 1 point, 2 spot
    float spotAngle = 30.f;
    float innerSpotAngle = 21.8f;
    glm::vec4 color{1.f};
    float colorTemperature = 6570.f;
    float intensity = 1.f;
    float bounceIntensity = 1.f;
    bool useBoundingSphereOverride = false;
    glm::vec4 boundingSphereOverride{0.f};
    int shadowCustomResolution = -1;
    float shadowBias = 0.05f;
    float shadowNormalBias = 0.4f;
    float shadowNearPlane = 0.2f;
    bool useShadowMatrixOverride = false;
    std::vector<float> shadowMatrixOverride;  // 16 floats, column-major
    float range = 10.f;
    std::string flarePath;
    LightBakingOutputValue bakingOutput;
    std::uint32_t cullingMask = ~0u;
    int renderingLayerMask = 1;
    int lightShadowCasterMode = 0;
    int shadows = 0;
    float shadowStrength = 1.f;
    int shadowResolution = -1;
    std::vector<float> layerShadowCullDistances;
    float cookieSize = 10.f;
    std::string cookiePath;
    int renderMode = 0;
    bool enabled = true;
    std::string tag = "Untagged";
    std::string name;
    std::shared_ptr<engine::render::Texture> cookie;

    static const ComponentTable<LightSerializer, Component>& Table();
};

}  // namespace Tavrin::Serialization
