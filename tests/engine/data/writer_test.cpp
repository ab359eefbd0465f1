#include <string>

#include <gtest/gtest.h>

#include "engine/data/data.h"
#include "records.h"

namespace {

using records::Block;
using records::Campaign;
using records::Level;
using records::Shape;
using records::Tier;

Campaign Sample() {
    Level meadow{.name = "Meadow",
                 .coins = -3,
                 .speed = 0.1f,
                 .weight = 1e-7,
                 .bonus = true,
                 .lane = 255,
                 .tier = Tier::High,
                 .blocks = {Block{.name = "start", .shape = Shape::Jump, .size = {2.f, 0.3f, 8.f}}},
                 .tags = {"", "~", "true", "123", "a: b", " padded ", "null", "- dash", "#hash", "quote\"d"},
                 .offset = {0.5f, -1.f},
                 .tint = {1.f, 0.2f, 0.f, 0.75f},
                 .rotation = {0.7071068f, 0.f, 0.7071068f, 0.f},
                 .limit = std::nullopt};
    Level cave{.name = "", .limit = 12};
    return Campaign{.title = "Spring: part 1", .levels = {meadow, cave}};
}

// Whatever the table writes, it must read back to the same record, in both formats; strings that
// YAML would take for something else are the usual way this breaks.
TEST(WriterTest, JsonRoundTrip) {
    Campaign original = Sample();
    std::string text = engine::data::ToJson(original);
    EXPECT_EQ(engine::data::FromJson<Campaign>(text), original) << text;
}

TEST(WriterTest, YamlRoundTrip) {
    Campaign original = Sample();
    std::string text = engine::data::ToYaml(original);
    EXPECT_EQ(engine::data::FromYaml<Campaign>(text), original) << text;
}

TEST(WriterTest, WritesInTableOrderWithShortFloatsAndEnumNames) {
    Block block{.name = "ramp", .shape = Shape::Ramp, .size = {0.1f, 1.f, 2.5f}};
    EXPECT_EQ(engine::data::ToJson(block, -1), R"({"name":"ramp","shape":"Ramp","size":[0.1,1.0,2.5]})");
    EXPECT_EQ(engine::data::ToYaml(block), "name: ramp\nshape: Ramp\nsize: [0.1, 1, 2.5]\n");
}

TEST(WriterTest, UnnamedEnumAndEmptyOptionalAreWrittenAsIntegerAndNull) {
    Level level{.tier = Tier::High};
    std::string json = engine::data::ToJson(level, -1);
    EXPECT_NE(json.find(R"("tier":5)"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("limit":null)"), std::string::npos) << json;
}

}  // namespace
