/*
 * Checks the bend that CurvatureManager writes into the shared materials. A reset sets the power
 * from the settings, each Update event places the bend from the camera and the finish line, and
 * the end of the application clears both. The tests read the values back from the materials
 * themselves through Bend, which also checks that all bending materials agree.
 */
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "game/world/ambience/ambience_fixture.h"

namespace {

using Tavrin::Application::Managers::CurvatureManager;

class CurvatureTest : public tavrin::test::AmbienceTest {
  protected:
    // The manager must start before the reset is requested, since it sets the power in answer to
    // that reset. Open comes first because it supplies the materials.
    void Start(Tuning tuning) {
        Open(tuning);
        StartLevels();
        CurvatureManager::EnsureInitialized();
        Tavrin::Events::RequestReset();
    }
    // The bend of every bend material, which must all agree: (power, position z).
    static std::pair<float, float> Bend() {
        const auto& materials = CurvatureManager::curvatureMaterials();
        EXPECT_FALSE(materials.empty());
        const glm::vec4 value = materials.front()->GetVector("_BendValue");
        const glm::vec4 position = materials.front()->GetVector("_BendPosition");
        for (const auto& m : materials) {
            EXPECT_EQ(m->GetVector("_BendValue"), value) << m->name();
            EXPECT_EQ(m->GetVector("_BendPosition"), position) << m->name();
        }
        // The power lives in y and the position in z; the other components must stay zero.
        EXPECT_EQ(value, glm::vec4(0, value.y, 0, 0));
        EXPECT_EQ(position, glm::vec4(0, 0, position.z, 0));
        return {value.y, position.z};
    }
};

TEST_F(CurvatureTest, OnlyTheCachedMaterialsThatBendTakePart) {
    Start({});
    std::vector<std::string> names;
    for (const auto& m : CurvatureManager::curvatureMaterials()) names.push_back(m->name());
    // The comparison covers order as well as names. The sign is missing because its file does not
    // set _BendEnabled.
    EXPECT_EQ(names, (std::vector<std::string>{"Materials/Environment/ground", "Materials/Track/floor"}));
    EXPECT_EQ(Tavrin::Managers::MaterialsManager::GetMaterialByName("sign")->GetVector("_BendValue"),
              glm::vec4(0))
        << "a material that does not bend keeps its own values";
}

TEST_F(CurvatureTest, TheBendStartsAtTheFinishLineAndFollowsACameraBeyondIt) {
    Start({});
    EXPECT_FLOAT_EQ(Bend().first, 0.002f) << "power from the first reset on";
    // The position is the larger of the finish distance, 500 for level 1, and the camera's z: at
    // 320 it stays 500, at 540 it becomes 540. The case at exactly 500 pins the point where the
    // two meet.
    const struct {
        float camera;
        float position;
    } cases[] = {{-30, 500}, {320, 500}, {500, 500}, {540, 540}, {900, 900}};
    for (const auto& c : cases) {
        MoveCamera(c.camera);
        Tavrin::Events::Update.Call();
        EXPECT_FLOAT_EQ(Bend().second, c.position) << "camera at " << c.camera;
    }
    Tavrin::Events::ApplicationFinished.Call();
    EXPECT_EQ(Bend(), std::make_pair(0.f, 0.f)) << "the shared materials are left unbent";
}

TEST_F(CurvatureTest, SwitchedOffTheWorldNeverBends) {
    // A bend left on the shared materials by an earlier run must go as well.
    Open({.curvature = false});
    StartLevels();
    CurvatureManager::EnsureInitialized();
    // Plants values other than zero; without them, the zeros checked after the reset could simply
    // be untouched defaults.
    CurvatureManager::UpdateCurvaturePower(0.5f);
    CurvatureManager::UpdateCurvaturePosition(100.f);
    Tavrin::Events::RequestReset();
    EXPECT_EQ(Bend(), std::make_pair(0.f, 0.f));
    // Lies beyond the finish at 500, where a bend that was switched on would move to 800.
    MoveCamera(800);
    Tavrin::Events::Update.Call();
    EXPECT_EQ(Bend(), std::make_pair(0.f, 0.f));
}

}  // namespace
