/*
 * Gives a material its starting properties, draw queue and keyword list, and maps shader kinds to
 * names and back. The queue follows the shader's blending class, both at construction and when
 * SetShader crosses between classes.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <array>

namespace engine::render {
namespace {
// Indexed by the value of ShaderKind, so the order here must match the enum's.
constexpr std::array<std::string_view, 5> kShaderNames = {"Tavrin/Unlit", "Tavrin/Lit", "Tavrin/Transparent",
                                                          "Tavrin/Sprite", "Tavrin/UI"};
bool IsTransparentKind(ShaderKind kind) {
    return kind != ShaderKind::Unlit && kind != ShaderKind::Lit;
}
}  // namespace

std::string_view ShaderName(ShaderKind kind) {
    return kShaderNames[static_cast<size_t>(kind)];
}

// On an unknown name, out is left untouched.
bool FindShader(std::string_view name, ShaderKind& out) {
    for (size_t i = 0; i < kShaderNames.size(); ++i)
        if (kShaderNames[i] == name) {
            out = static_cast<ShaderKind>(i);
            return true;
        }
    return false;
}

Material::Material(ShaderKind shader, std::string name) : name_(std::move(name)), shader_(shader) {
    renderQueue_ = IsTransparentKind(shader) ? 3000 : 2000;
    SetColor("_BaseColor", glm::vec4(1.f));
    SetVector("_BaseMap_ST", glm::vec4(1, 1, 0, 0));
    SetColor("_FinalColor", glm::vec4(1, 1, 1, 0));
    SetInt("_BendEnabled", 0);
    SetVector("_BendValue", glm::vec4(0.f));
    SetVector("_BendPosition", glm::vec4(0.f));
    SetFloat("_Cutoff", 0.5f);
}

std::shared_ptr<Material> Material::Create(ShaderKind shader, std::string name) {
    return std::make_shared<Material>(shader, std::move(name));
}

// The property values and queue come along through the copy constructor; only the name differs.
std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    copy->name_ = name_ + " (Instance)";
    return copy;
}

void Material::SetShader(ShaderKind shader) {
    // A queue set by hand survives a change within a class: Unlit at 2450 stays 2450 as Lit, but
    // becomes 3000 as Sprite.
    if (IsTransparentKind(shader) != IsTransparentKind(shader_))
        renderQueue_ = IsTransparentKind(shader) ? 3000 : 2000;
    shader_ = shader;
}

void Material::EnableKeyword(std::string_view keyword) {
    // Checking first keeps each keyword in the list at most once.
    if (!IsKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    std::erase_if(keywords_, [&](const std::string& k) { return k == keyword; });
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

}  // namespace engine::render
