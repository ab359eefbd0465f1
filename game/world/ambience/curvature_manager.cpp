#include "game/world/ambience/curvature_manager.h"

#include <algorithm>

#include <glm/vec4.hpp>

#include "engine/render/material.h"
#include "engine/render/property_sheet.h"
#include "framework/core/events.h"
#include "framework/core/reset_registry.h"
#include "framework/core/subscriptions.h"
#include "framework/entities/camera.h"
#include "framework/managers/camera_manager.h"
#include "framework/resources/resource_caches.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"

namespace Tavrin::Application::Managers {

namespace {

constexpr std::string_view kName = "Tavrin.Application.Managers.CurvatureManager";

struct State {
    bool initialized = false;
    std::vector<std::shared_ptr<engine::render::Material>> materials;
};

State& Get() {
    static State state;
    return state;
}

// Ids, so the per-frame write neither hashes a name nor allocates.
int BendValueId() {
    static const int id = engine::render::PropertyToId("_BendValue");
    return id;
}

int BendPositionId() {
    static const int id = engine::render::PropertyToId("_BendPosition");
    return id;
}

void SetOnAll(int id, const glm::vec4& value) {
    for (const auto& material : Get().materials) material->sheet().SetVector(id, value);
}

void OnReset() {
    if (CurvatureManager::IsEnable())
        CurvatureManager::UpdateCurvaturePower(CurvatureManager::bendPower());
    else
        CurvatureManager::ResetMaterials();
}

void OnUpdate() {
    if (!CurvatureManager::IsEnable()) return;
    float z = LevelsManager::GetCurrentLevelDistance();
    if (const Tavrin::Entities::Camera* camera = Tavrin::Managers::CameraManager::camera())
        z = std::max(z, camera->GetPositionZ());
    CurvatureManager::UpdateCurvaturePosition(z);
}

Subscriptions& Handlers() {
    static Subscriptions handlers(
        kName, {Subscriptions::On(Tavrin::Events::Reset, &OnReset),
                Subscriptions::On(Tavrin::Events::Update, &OnUpdate),
                Subscriptions::On(Tavrin::Events::ApplicationFinished, &CurvatureManager::ResetMaterials)});
    return handlers;
}

void ResetManager() {
    Handlers().Unsubscribe();
    Get() = State{};
}

}  // namespace

void CurvatureManager::EnsureInitialized() {
    State& s = Get();
    if (s.initialized) return;
    s.initialized = true;
    ResetRegistry::Register(kName, &ResetManager);
    for (const auto& material : Tavrin::Managers::MaterialsManager::GetMaterials())
        if (material->GetInt("_BendEnabled") == 1) s.materials.push_back(material);
    Handlers().Subscribe();
}

bool CurvatureManager::IsEnable() {
    return SettingsManager::settings().isFinishCurvatureEnabled;
}

float CurvatureManager::bendPower() {
    return SettingsManager::settings().jetpackCurvaturePower;
}

void CurvatureManager::UpdateCurvaturePower(float power) {
    SetOnAll(BendValueId(), {0.f, power, 0.f, 0.f});
}

void CurvatureManager::UpdateCurvaturePosition(float z) {
    SetOnAll(BendPositionId(), {0.f, 0.f, z, 0.f});
}

void CurvatureManager::ResetMaterials() {
    UpdateCurvaturePower(0.f);
    UpdateCurvaturePosition(0.f);
}

const std::vector<std::shared_ptr<engine::render::Material>>& CurvatureManager::curvatureMaterials() {
    return Get().materials;
}

}  // namespace Tavrin::Application::Managers
