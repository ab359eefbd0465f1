/*
 * Writes records to JSON and YAML and reads them back, comparing whole records where possible and
 * exact text where the layout matters. The later tests turn to input at the edges: extreme floats,
 * bytes that are not UTF-8, and text that the reader must refuse with a DataError. The last one
 * checks the bracket counter and its depth limit directly.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/data/data.h"
#include "engine/data/nesting.h"
#include "records.h"

namespace {

using records::Block;
using records::Campaign;
using records::Level;
using records::Shape;
using records::Tier;

// Picks values that are easy to lose. The lane of 255 is the top of a uint8_t and must come out as
// a number, not a character; the tags look like YAML nulls, booleans, numbers, comments or list
// items. The cave keeps its defaults apart from an empty name and a limit, so empty lists and a
// filled optional are covered too.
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
    // An indent of -1 puts the JSON on one line. The float 0.1f widened to double would print as
    // 0.10000000149011612, so the writer has to shorten it as a float.
    EXPECT_EQ(engine::data::ToJson(block, -1), R"({"name":"ramp","shape":"Ramp","size":[0.1,1.0,2.5]})");
    EXPECT_EQ(engine::data::ToYaml(block), "name: ramp\nshape: Ramp\nsize: [0.1, 1, 2.5]\n");
}

TEST(WriterTest, UnnamedEnumAndEmptyOptionalAreWrittenAsIntegerAndNull) {
    Level level{.tier = Tier::High};
    std::string json = engine::data::ToJson(level, -1);
    EXPECT_NE(json.find(R"("tier":5)"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("limit":null)"), std::string::npos) << json;
}

// Extreme floats must come back exactly: the largest float's shortest text lies just above it as a
// double, and JSON has no spelling of its own for infinities or NaN.
TEST(WriterTest, ExtremeFloatsReadBackInBothFormats) {
    // Its shortest text is 3.4028235e38, while the value itself is nearer 3.40282347e38, so a
    // strict range check on the parsed double would refuse it.
    constexpr float kMax = std::numeric_limits<float>::max();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    for (float value : {kMax, -kMax, std::numeric_limits<float>::denorm_min(), kInf, -kInf}) {
        Level level{.speed = value};
        EXPECT_EQ(engine::data::FromJson<Level>(engine::data::ToJson(level)).speed, value) << value;
        EXPECT_EQ(engine::data::FromYaml<Level>(engine::data::ToYaml(level)).speed, value) << value;
    }
    // NaN is unequal to itself, so it cannot join the loop above and needs isnan.
    Level nan{.speed = std::numeric_limits<float>::quiet_NaN()};
    EXPECT_TRUE(std::isnan(engine::data::FromJson<Level>(engine::data::ToJson(nan)).speed));
    // Past rounding distance of the float range is still an error naming the key.
    EXPECT_THROW(engine::data::FromJson<Level>(R"({"speed": 3.5e38})"), engine::data::DataError);
}

TEST(WriterTest, TextThatIsNotUtf8StillWritesAsJson) {
    // The lone byte E9 starts a UTF-8 sequence that never finishes. The YAML reader keeps it as it
    // is, while the JSON writer has to replace it, so this round trip is not exact.
    const auto level = engine::data::FromYaml<Level>("name: caf\xE9\n");
    ASSERT_EQ(level.name, "caf\xE9");
    std::string json;
    ASSERT_NO_THROW(json = engine::data::ToJson(level, -1));
    EXPECT_EQ(engine::data::FromJson<Level>(json).name, "caf\xEF\xBF\xBD");  // U+FFFD in its place
}

// Every reader failure is a DataError, so callers that catch it are not bypassed.
struct BadTextCase {
    // Becomes part of the test's name, so it must be unique and hold just letters, digits and
    // underscores.
    const char* label;
    engine::data::Format format;
    std::string text;
};

class BadTextTest : public ::testing::TestWithParam<BadTextCase> {};

TEST_P(BadTextTest, FailsWithADataError) {
    // The name differs from the default, so a failed read that touched the record would be
    // noticed.
    Level level{.name = "kept"};
    EXPECT_THROW(engine::data::Read(GetParam().format, GetParam().text, level, "bad.json"),
                 engine::data::DataError);
    EXPECT_EQ(level.name, "kept");
}

// 1e400 is beyond a double's range of about 1.8e308, and 7 matches none of the values 0 to 2 of
// Shape. The deep texts close each bracket they open.
INSTANTIATE_TEST_SUITE_P(
    Texts, BadTextTest,
    ::testing::Values(BadTextCase{"json_number_overflow", engine::data::Format::Json, R"({"weight": 1e400})"},
                      BadTextCase{"json_nested_deep", engine::data::Format::Json,
                                  "{\"tags\": " + std::string(10000, '[') + std::string(10000, ']') + "}"},
                      BadTextCase{"yaml_nested_deep", engine::data::Format::Yaml,
                                  "tags: " + std::string(10000, '[') + std::string(10000, ']')},
                      BadTextCase{"enum_number_not_listed", engine::data::Format::Json,
                                  R"({"blocks": [{"shape": 7}]})"}),
    [](const ::testing::TestParamInfo<BadTextCase>& param) { return param.param.label; });

TEST(WriterTest, NestingJustUnderTheCapReads) {
    const int depth = engine::data::kMaxNestingDepth;
    // Exactly the cap is still accepted; one level more, on the next line, is too deep even though
    // nothing is closed.
    EXPECT_FALSE(engine::data::NestedDeeperThan(std::string(depth, '[') + std::string(depth, ']'), depth));
    EXPECT_TRUE(engine::data::NestedDeeperThan(std::string(depth + 1, '{'), depth));
    // Just one bracket lies outside the string. If the escaped quote ended the string, the three
    // brackets after it would count, giving 4, over the limit of 2.
    EXPECT_FALSE(engine::data::NestedDeeperThan("[\"[[[[\\\"[[[\"]", 2)) << "brackets inside strings";
}

}  // namespace
