#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/property_sheet.h"

namespace engine::render {

// Our shaders. Every one applies the world bend when "_BendEnabled" is 1, and all but Ui take fog.
enum class ShaderKind {
    Unlit,        // "_BaseColor" × "_BaseMap"
    Lit,          // as Unlit, lit by one directional light and the ambient colours
    Transparent,  // Unlit blended by alpha, drawn back to front without depth writes ("fade")
    Sprite,       // Transparent with vertex colour and no face culling
    Ui,           // canvas graphics: screen space, vertex colour, no fog
};

// Shader name, e.g. "Tavrin/Lit"; FindShader answers the kind for such a name.
std::string_view ShaderName(ShaderKind kind);
bool FindShader(std::string_view name, ShaderKind& out);

// A shader and its named property values. Shared between renderers; Renderer::material() makes a
// renderer its own copy. Properties every shader reads, with their defaults:
//   "_BaseColor" (1,1,1,1) colour, "_BaseMap" white texture, "_BaseMap_ST" (1,1,0,0) tiling/offset,
//   "_FinalColor" (1,1,1,0) colour blended over the result by its alpha,
//   "_BendEnabled" 0, "_BendValue" (0,0,0,0), "_BendPosition" (0,0,0,0): beyond z = _BendPosition.z
//   a vertex moves by -_BendValue.xyz × d², d its distance past that plane,
//   "_Cutoff" 0.5 alpha-test threshold while the keyword "_ALPHATEST_ON" is on.
class Material : public NamedProperties {
  public:
    explicit Material(ShaderKind shader = ShaderKind::Lit, std::string name = {});
    static std::shared_ptr<Material> Create(ShaderKind shader, std::string name = {});
    // A copy with the same shader, values and keywords, named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    ShaderKind shader() const { return shader_; }
    void SetShader(ShaderKind shader);
    // 2000 opaque, 3000 transparent by default; a higher queue draws later.
    int renderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue) { renderQueue_ = queue; }
    bool transparent() const { return renderQueue_ >= 2500; }

    using NamedProperties::SetColor;
    // "_BaseColor" and "_BaseMap".
    glm::vec4 color() const { return GetColor("_BaseColor"); }
    void SetColor(const glm::vec4& rgba) { SetColor("_BaseColor", rgba); }
    const std::shared_ptr<Texture>& mainTexture() const { return GetTexture("_BaseMap"); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_BaseMap", std::move(texture)); }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& keywords() const { return keywords_; }

  private:
    std::string name_;
    ShaderKind shader_;
    int renderQueue_ = 2000;
    std::vector<std::string> keywords_;
};

}  // namespace engine::render
