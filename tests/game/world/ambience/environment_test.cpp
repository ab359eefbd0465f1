/*
 * Checks that EnvironmentManager gives the world the look of the current location. On a reset it
 * puts the location's texture on the environment materials and copies the scheme's colours into
 * RenderSettings, and a settings change applies the scheme again without a reset. The tests choose
 * a level, raise the event and read back the material and the static render settings.
 */
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "game/events.h"
#include "game/world/ambience/ambience_fixture.h"

namespace {

using engine::render::RenderSettings;
using Tavrin::Application::Managers::EnvironmentManager;

class EnvironmentTest : public tavrin::test::AmbienceTest {
  protected:
    // Requests no reset, so a test can choose its level first.
    void Start(TavrinTests::Files extra = {}) {
        Open({}, std::move(extra));
        StartLevels();
        EnvironmentManager::EnsureInitialized();
    }
    // The colour of the texture on the one environment material.
    static glm::u8vec4 Texture() {
        EXPECT_EQ(EnvironmentManager::materials().size(), 1u);
        const auto& texture = EnvironmentManager::materials().front()->GetTexture("_BaseMap");
        EXPECT_TRUE(texture);
        // Any pixel would do, as the test textures are of one colour. A missing texture has
        // already failed above and gives zero here, so the test can go on.
        return texture ? texture->pixels().GetPixel(0, 0) : glm::u8vec4(0);
    }
};

TEST_F(EnvironmentTest, EveryResetDressesTheWorldInTheLocationsLook) {
    Start();
    const struct {
        int level;
        glm::u8vec4 texture;
        glm::vec4 fog;
    } cases[] = {{1, {255, 0, 0, 255}, {0.1f, 0.2f, 0.3f, 1}}, {2, {0, 0, 255, 255}, {0.7f, 0.6f, 0.5f, 1}}};
    for (const auto& c : cases) {
        PlayLevel(c.level);
        Tavrin::Events::RequestReset();
        EXPECT_EQ(Texture(), c.texture) << "level " << c.level;
        EXPECT_EQ(RenderSettings::fogColor(), c.fog) << "level " << c.level;
        EXPECT_EQ(RenderSettings::ambientSkyColor(), glm::vec4(1, 0, 0, 1));
        EXPECT_EQ(RenderSettings::ambientEquatorColor(), glm::vec4(0, 1, 0, 1));
        EXPECT_EQ(RenderSettings::ambientGroundColor(), glm::vec4(0, 0, 1, 1));
    }
    Tavrin::Events::ApplicationFinished.Call();
    // Level 2 was played last and left the material blue, so red shows that the texture was really
    // restored.
    EXPECT_EQ(Texture(), glm::u8vec4(255, 0, 0, 255)) << "the first location's texture is put back";
}

TEST_F(EnvironmentTest, AnEditedSchemeIsAppliedAtOnce) {
    Start();
    Tavrin::Events::RequestReset();
    // The scheme is held by shared pointer, so the edit below changes the very object that the
    // manager reads when the event comes.
    auto scheme = Tavrin::Application::Managers::LocationsManager::GetCurrentLocationSettings()->scheme.Get();
    scheme->fogColor = {1, 1, 1, 1};
    scheme->ambientSkyColor = {0.5f, 0.5f, 0.5f, 1};
    Tavrin::Application::Events::SettingsChanged.Call();
    EXPECT_EQ(RenderSettings::fogColor(), glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(RenderSettings::ambientSkyColor(), glm::vec4(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(EnvironmentTest, BadLocationDataKeepsTheResetGoing) {
    // Level 1's location names a texture that is not there and a scheme of another class.
    Start({{"Locations/A/settings.json",
            R"({"type": "Tavrin.Application.Settings.LocationSettings", "texture": "Textures/missing",)"
            R"( "scheme": "Locations/A/level.1"})"}});
    // Level 2 goes first to put a good blue texture and its own fog colour in place. The broken
    // level 1 must then leave both as they are, which could not be seen from a fresh start.
    PlayLevel(2);
    Tavrin::Events::RequestReset();
    PlayLevel(1);
    EXPECT_NO_THROW(Tavrin::Events::RequestReset());
    EXPECT_EQ(Texture(), glm::u8vec4(0, 0, 255, 255)) << "the materials keep the last good texture";
    EXPECT_EQ(RenderSettings::fogColor(), glm::vec4(0.7f, 0.6f, 0.5f, 1)) << "and the colours theirs";
}

}  // namespace
