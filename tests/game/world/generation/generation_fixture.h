/*
 * Shared base for tests that lay blocks: it loads block assets by short name and lets a test move
 * the generation anchor by hand. A derived fixture with its own TearDown should release its blocks
 * first and call this one last.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "framework/core/data_asset.h"
#include "game/world/generation/blocks_generator.h"
#include "game/world/generation/generation_anchor.h"
#include "game/world/managers/data_manager.h"
#include "game/world/shipped_world.h"
#include "serializer/serialized_block_data.h"
#include "support/reset_game.h"

namespace tavrin::test {

using Block = std::shared_ptr<Tavrin::Serialization::SerializedBlockData>;

// The shipped blocks over the game's asset folder, with warm masked pools and an anchor object
// that stands in for the race camera.
class GenerationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Tavrin::Managers::MaskedPoolsManager::EnsureInitialized();
        Tavrin::Application::Generation::GenerationAnchor::Follow(&anchor->transform());
    }
    void TearDown() override {
        // Detached before the reset, since the anchor object belongs to this test's scene and the
        // next test follows a new one.
        Tavrin::Application::Generation::GenerationAnchor::Follow(nullptr);
        tavrin::test::ResetGame();
    }

    static Block Load(const std::string& name) {
        // The name is relative to Data/Blocks/, as in "Track/hills", and must be a block asset:
        // the cast gives null for another type.
        auto block = std::dynamic_pointer_cast<Tavrin::Serialization::SerializedBlockData>(
            Tavrin::DataAssets::Load("Data/Blocks/" + name));
        block->Initialize();
        return block;
    }
    static std::vector<Block> LoadAll(const std::vector<std::string>& names) {
        std::vector<Block> out;
        for (const auto& name : names) out.push_back(Load(name));
        return out;
    }
    void MoveAnchor(float z) { anchor->transform().SetPosition({0, 0, z}); }

    ShippedWorld scene;
    engine::SceneObject* anchor = engine::SceneObject::Create("anchor");
};

}  // namespace tavrin::test
