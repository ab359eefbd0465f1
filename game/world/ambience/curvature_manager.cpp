/*
 * Feeds a bend strength and a bend position to a set of materials gathered at start-up. Each reset
 * writes the strength, or clears both values when the feature is off, and each update then moves
 * the position. When the application finishes, both go back to zero, because the materials are
 * shared and would otherwise keep the last bend.
 */
#include "game/world/ambience/curvature_manager.h"

#include <algorithm>

#include <glm/vec4.hpp>

#include "engine/render/material.h"
#include "engine/render/property_sheet.h"
#include "framework/core/events.h"
#include "framework/core/static_manager.h"
#include "framework/core/subscriptions.h"
#include "framework/entities/camera.h"
#include "framework/managers/camera_manager.h"
#include "framework/resources/resource_caches.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"

namespace Tavrin::Application::Managers {

namespace {

struct State {
    std::vector<std::shared_ptr<engine::render::Material>> materials;
};
using Manager = StaticManager<State>;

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
    for (const auto& material : Manager::state().materials) material->sheet().SetVector(id, value);
}

void OnReset() {
    // Only the strength is written here when bending is on; the position follows with the next
    // OnUpdate. A changed power setting therefore reaches the materials through this handler at
    // the next reset.
    if (CurvatureManager::IsEnable())
        CurvatureManager::UpdateCurvaturePower(CurvatureManager::bendPower());
    else
        CurvatureManager::ResetMaterials();
}

void OnUpdate() {
    // Switching the feature off during a run only stops the position from moving; the bend already
    // on the materials stays until the next reset clears it.
    if (!CurvatureManager::IsEnable()) return;
    // The level distance is the lower limit for the bend position. With a distance of 500, camera
    // z 480 gives 500 and camera z 520 gives 520. Without a camera the level distance is used
    // alone.
    float z = LevelsManager::GetCurrentLevelDistance();
    if (const Tavrin::Entities::Camera* camera = Tavrin::Managers::CameraManager::camera())
        z = std::max(z, camera->GetPositionZ());
    CurvatureManager::UpdateCurvaturePosition(z);
}

Subscriptions& Handlers() {
    static Subscriptions handlers(
        "Tavrin.Application.Managers.CurvatureManager",
        {Subscriptions::On(Tavrin::Events::Reset, &OnReset),
         Subscriptions::On(Tavrin::Events::Update, &OnUpdate),
         Subscriptions::On(Tavrin::Events::ApplicationFinished, &CurvatureManager::ResetMaterials)});
    return handlers;
}

constexpr Manager::Definition kManager{.handlers = &Handlers};

}  // namespace

void CurvatureManager::EnsureInitialized() {
    // Picks from the material cache as it stands at this moment, so the materials must be cached
    // beforehand; one cached later is not added by the handlers.
    Manager::Start(kManager, [](State& s) {
        for (const auto& material : Tavrin::Managers::MaterialsManager::GetMaterials())
            if (material->GetInt("_BendEnabled") == 1) s.materials.push_back(material);
    });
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
    return Manager::state().materials;
}

}  // namespace Tavrin::Application::Managers
