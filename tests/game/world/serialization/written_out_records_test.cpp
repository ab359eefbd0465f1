#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/world/entities/obstacles/box.h"
#include "game/world/entities/obstacles/road_limiter.h"
#include "game/world/serialization/world_serializers.h"
#include "support/reset_game.h"

namespace {

using engine::SceneObject;
using nlohmann::json;
namespace S = Tavrin::Serialization;

// Every key off its default, so a key the written-out apply skips shows.
constexpr const char* kValues =
    R"({"useGUILayout": false, "enabled": false, "tag": "Crate", "name": "crate.7", "isDeadly": true})";

class WrittenOutRecords : public ::testing::Test {
  protected:
    void TearDown() override { tavrin::test::ResetGame(); }

    // A piece as a block takes it from its pool: inactive, named by the pool.
    template <class C>
    C& Piece() {
        SceneObject* object = SceneObject::Create("mask.element");
        object->SetActive(false);
        return object->AddComponent<C>();
    }

    // What the record leaves on a component through Deserialize, and through its table.
    template <class R>
    void Check(bool textsInPlace) {
        using C = typename R::Component;
        R record;
        record.ReadJson(kValues, R::kKey);

        C& written = Piece<C>();
        record.objectTextsInPlace = textsInPlace;
        record.Deserialize({&written.object(), &written});
        C& tabled = Piece<C>();
        R::Table().Apply(record, tabled, textsInPlace);

        R fromWritten, fromTable;
        R::Table().Capture(fromWritten, written);
        R::Table().Capture(fromTable, tabled);
        EXPECT_EQ(json::parse(fromWritten.WriteJson()), json::parse(fromTable.WriteJson()));
        EXPECT_FALSE(written.enabled());
        EXPECT_TRUE(written.isDeadly);
        EXPECT_EQ(written.object().name(), textsInPlace ? "mask.element" : "crate.7");
        EXPECT_EQ(written.object().tag(), textsInPlace ? "Untagged" : "Crate");
    }

    engine::World world;
};

TEST_F(WrittenOutRecords, ApplyAsTheirTablesWithAndWithoutTheObjectTexts) {
    for (const bool textsInPlace : {false, true}) {
        SCOPED_TRACE(textsInPlace ? "texts in place" : "texts written");
        Check<S::BoxSerializer>(textsInPlace);
        Check<S::RoadLimiterSerializer>(textsInPlace);
    }
}

}  // namespace
