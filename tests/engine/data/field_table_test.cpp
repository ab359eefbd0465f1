/*
 * Checks how text in JSON or YAML becomes typed records, and what happens when the text does not
 * fit. The parameterised suites take a label, a format and a text, pass the last two to one Read
 * call, and compare the resulting record or the DataError message. Records are filled in place, so
 * several tests start from non-default values to tell a kept value from a written one. The plain
 * tests at the end cover null, empty and missing values, and the single-format entry points
 * ReadJson, ReadYaml and FromYaml.
 */
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/data/data.h"
#include "engine/data/data_error.h"
#include "records.h"

namespace {

using engine::data::DataError;
using engine::data::Format;
using records::Campaign;
using records::Level;
using records::Shape;
using records::Tier;

// Test names and failure messages show a case's label rather than its bytes.
template <class Case>
std::string CaseLabel(const ::testing::TestParamInfo<Case>& info) {
    // The label becomes the last part of the test's name, so it must be unique within its suite
    // and made only of letters, digits and underscores; GoogleTest rejects other names.
    return info.param.label;
}
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the case structs. The constraint limits it to types with a label member; without it the template
// would also match any other type declared here.
template <class Case>
requires requires(const Case& c) {
    c.label;
}
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.label;
}

// A document in one format.
struct DocCase {
    const char* label;
    Format format;
    // Points at a string literal, which lives for the whole run, so copying a case into
    // GoogleTest's parameter storage is fine.
    const char* text;
};

// The same document in both formats must fill the record identically through one table.
class FillTest : public ::testing::TestWithParam<DocCase> {};

// Both documents below are held to this one set of expectations, so a value changed here has to
// change in the JSON and the YAML alike.
TEST_P(FillTest, EveryFieldKind) {
    Campaign campaign;
    engine::data::Read(GetParam().format, GetParam().text, campaign);

    // The size checks are ASSERTs because the lines after them index into the lists; a short list
    // must end the test rather than be read past its end.
    ASSERT_EQ(campaign.title, "Spring");
    ASSERT_EQ(campaign.levels.size(), 2u);
    const Level& level = campaign.levels[0];
    EXPECT_EQ(level.name, "Meadow");
    EXPECT_EQ(level.coins, 12);
    EXPECT_FLOAT_EQ(level.speed, 1.5f);
    EXPECT_DOUBLE_EQ(level.weight, 0.25);
    EXPECT_TRUE(level.bonus);
    EXPECT_EQ(level.lane, 3);
    // Both documents write 5 here. This enum is read by number only: the name High is an error, as
    // the name_for_unnamed_enum case shows.
    EXPECT_EQ(level.tier, Tier::High);
    ASSERT_EQ(level.blocks.size(), 2u);
    EXPECT_EQ(level.blocks[0].name, "start");
    EXPECT_EQ(level.blocks[0].shape, Shape::Ramp);              // by name
    EXPECT_EQ(level.blocks[1].shape, Shape::Jump);              // by integer
    EXPECT_EQ(level.blocks[0].size, glm::vec3(2.f, 1.f, 8.f));  // list
    EXPECT_EQ(level.blocks[1].size, glm::vec3(1.f, 4.f, 1.f));  // object, x and z keep defaults
    EXPECT_EQ(level.tags, (std::vector<std::string>{"easy", "grass"}));
    EXPECT_EQ(level.offset, glm::vec2(0.5f, -1.f));
    EXPECT_EQ(level.tint, glm::vec4(1.f, 0.5f, 0.25f, 1.f));  // {r, g, b}: alpha keeps 1
    // The list [0, 1, 0, 0] is taken in x, y, z, w order, giving y = 1 and w = 0. Read with w
    // first, the 1 would land in x and the next check would fail.
    EXPECT_EQ(level.rotation.w, 0.f);
    EXPECT_EQ(level.rotation.y, 1.f);
    EXPECT_EQ(level.limit, 40);
    EXPECT_EQ(campaign.levels[1].tint, glm::vec4(0.f, 0.f, 1.f, 0.5f));  // [r, g, b, a]
    EXPECT_EQ(campaign.levels[1],
              (Level{.name = "Cave", .tint = {0.f, 0.f, 1.f, 0.5f}}));  // everything else default
}

// Line breaks and indentation inside the YAML literal are part of the document, so reindenting it
// with the surrounding code can change its structure.
INSTANTIATE_TEST_SUITE_P(Formats, FillTest,
                         ::testing::Values(DocCase{"json", Format::Json, R"({
            "title": "Spring",
            "levels": [
              {"name": "Meadow", "coins": 12, "speed": 1.5, "weight": 0.25, "bonus": true, "lane": 3,
               "tier": 5,
               "blocks": [{"name": "start", "shape": "Ramp", "size": [2, 1, 8]},
                          {"shape": 2, "size": {"y": 4}}],
               "tags": ["easy", "grass"], "offset": {"x": 0.5, "y": -1},
               "tint": {"r": 1, "g": 0.5, "b": 0.25}, "rotation": [0, 1, 0, 0], "limit": 40},
              {"name": "Cave", "tint": [0, 0, 1, 0.5]}
            ]})"},
                                           DocCase{"yaml", Format::Yaml, R"(
title: Spring
levels:
  - name: Meadow
    coins: 12
    speed: 1.5
    weight: 0.25
    bonus: true
    lane: 3
    tier: 5
    blocks:
      - {name: start, shape: Ramp, size: [2, 1, 8]}
      - shape: 2
        size: {y: 4}
    tags: [easy, grass]
    offset: {x: 0.5, y: -1}
    tint: {r: 1, g: 0.5, b: 0.25}
    rotation: [0, 1, 0, 0]
    limit: 40
  - name: Cave
    tint: [0, 0, 1, 0.5]
)"}),
                         CaseLabel<DocCase>);

// Overwriting keeps every value the text does not name and ignores keys the record lacks: the
// remote-parameter overwrite relies on both.

class OverwriteTest : public ::testing::TestWithParam<DocCase> {};

TEST_P(OverwriteTest, UnknownKeysIgnoredMissingKeysKept) {
    // The starting values differ from what the text gives, so a reset field would show: coins must
    // go from 7 to 99 while speed 2, the tag "a" and limit 3 stay.
    Level level{.name = "Meadow", .coins = 7, .speed = 2.f, .tags = {"a"}, .limit = 3};
    Level expected = level;
    expected.coins = 99;

    engine::data::Read(GetParam().format, GetParam().text, level);
    EXPECT_EQ(level, expected);
}

// The unknown keys hold a nested object and a null, so skipping has to work for a whole subtree
// and for an empty value, not just for a plain number.
INSTANTIATE_TEST_SUITE_P(
    Formats, OverwriteTest,
    ::testing::Values(DocCase{"json", Format::Json,
                              R"({"coins": 99, "unknown": {"deep": [1, 2]}, "x": null})"},
                      DocCase{"yaml", Format::Yaml, "coins: 99\nunknown: {deep: [1, 2]}\nx:\n"}),
    CaseLabel<DocCase>);

// A wrong value names the source and the key path down to the element at fault.
struct ErrorCase {
    const char* label;
    Format format;
    const char* text;
    // The complete what() text, including the source name passed to Read and the key path; list
    // positions in the path count from 0.
    const char* message;
};

class WrongTypeTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(WrongTypeTest, NamesSourceAndKeyPath) {
    Campaign campaign{.title = "before"};
    try {
        engine::data::Read(GetParam().format, GetParam().text, campaign, "Data/campaign");
        // Reached only when Read returns without throwing; FAIL leaves the test function at once.
        FAIL() << "no error for " << GetParam().text;
    } catch (const DataError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
        EXPECT_EQ(error.source(), "Data/campaign");
    }
    // In the list_expected case the valid title "x" precedes the bad blocks value, so a reader
    // that wrote fields straight into the record would leave "x" here instead of "before".
    EXPECT_EQ(campaign, Campaign{.title = "before"}) << "a failed read must change nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrongTypeTest,
    ::testing::Values(
        ErrorCase{"list_expected", Format::Json, R"({"title": "x", "levels": [{}, {}, {"blocks": 3}]})",
                  "Data/campaign: levels[2].blocks: expected a list"},
        ErrorCase{"json_string_is_not_int", Format::Json, R"({"levels": [{"coins": "3"}]})",
                  "Data/campaign: levels[0].coins: expected an integer"},
        ErrorCase{"yaml_text_is_not_int", Format::Yaml, "levels:\n  - coins: many\n",
                  "Data/campaign: levels[0].coins: expected an integer"},
        ErrorCase{"fraction_is_not_int", Format::Json, R"({"levels": [{"coins": 2.5}]})",
                  "Data/campaign: levels[0].coins: expected an integer"},
        ErrorCase{"int32_range", Format::Json, R"({"levels": [{"coins": 3000000000}]})",
                  "Data/campaign: levels[0].coins: 3000000000 is out of range (-2147483648 to 2147483647)"},
        ErrorCase{"uint8_range", Format::Yaml, "levels: [{lane: 300}]",
                  "Data/campaign: levels[0].lane: 300 is out of range (0 to 255)"},
        ErrorCase{"float_range", Format::Json, R"({"levels": [{"speed": 1e300}]})",
                  "Data/campaign: levels[0].speed: 1e+300 is out of range"},
        ErrorCase{"bool_from_int", Format::Json, R"({"levels": [{"bonus": 1}]})",
                  "Data/campaign: levels[0].bonus: expected true or false"},
        ErrorCase{"string_from_number", Format::Json, R"({"title": 5})",
                  "Data/campaign: title: expected a string"},
        ErrorCase{"unknown_enum_name", Format::Yaml, "levels: [{blocks: [{shape: Loop}]}]",
                  "Data/campaign: levels[0].blocks[0].shape: unknown name \"Loop\" (expected one of Flat, "
                  "Ramp, Jump)"},
        ErrorCase{"name_for_unnamed_enum", Format::Yaml, "levels: [{tier: High}]",
                  "Data/campaign: levels[0].tier: expected an integer"},
        ErrorCase{
            "short_colour_list", Format::Json, R"({"levels": [{"tint": [1, 0]}]})",
            "Data/campaign: levels[0].tint: expected a list of 4 numbers or an object with x, y, z, w (or r, "
            "g, b, a)"},
        ErrorCase{"colour_component", Format::Yaml, "levels: [{tint: {r: red}}]",
                  "Data/campaign: levels[0].tint.r: expected a number"},
        ErrorCase{"vector_element", Format::Json, R"({"levels": [{"blocks": [{"size": [1, true, 1]}]}]})",
                  "Data/campaign: levels[0].blocks[0].size[1]: expected a number"},
        ErrorCase{"record_expected", Format::Json, R"({"levels": [7]})",
                  "Data/campaign: levels[0]: expected an object"},
        ErrorCase{"top_level", Format::Json, R"([1, 2])", "Data/campaign: expected an object"},
        ErrorCase{"malformed_json", Format::Json, "{\"title\": \"x\",\n \"levels\": [}",
                  "Data/campaign: malformed JSON at line 2, column 13: syntax error while parsing value - "
                  "unexpected '}'; expected '[', "
                  "'{', or a literal"},
        ErrorCase{"malformed_yaml", Format::Yaml, "title: x\nlevels: [1, 2\n",
                  "Data/campaign: malformed YAML at line 3, column 1: end of sequence flow not found"}),
    CaseLabel<ErrorCase>);

// One record goes through all three reads, so their order matters: 5 survives a text without the
// key, null empties the optional, and 8 then fills it again.
TEST(FieldTableTest, OptionalClearsOnNullAndKeepsWhenMissing) {
    Level level{.limit = 5};
    engine::data::ReadJson(R"({"coins": 1})", level);
    EXPECT_EQ(level.limit, 5);
    engine::data::ReadJson(R"({"limit": null})", level);
    EXPECT_EQ(level.limit, std::nullopt);
    engine::data::ReadYaml("limit: 8", level);
    EXPECT_EQ(level.limit, 8);
}

// An unquoted YAML 2024 is accepted for a string field, while a JSON number is refused, as in
// string_from_number. A key present with no value replaces the old list by an empty one, unlike a
// missing key, which would keep "old".
TEST(FieldTableTest, YamlTextReadsIntoStringsAndEmptyValuesAreEmptyLists) {
    Level level{.tags = {"old"}};
    engine::data::ReadYaml("name: 2024\ntags:\n", level);
    EXPECT_EQ(level.name, "2024");
    EXPECT_TRUE(level.tags.empty());
}

// A document holding only a comment has no top-level object, yet it counts as one that names no
// keys rather than failing as a top-level list does.
TEST(FieldTableTest, EmptyYamlDocumentChangesNothing) {
    Level level{.coins = 4};
    engine::data::ReadYaml("# nothing here yet\n", level);
    EXPECT_EQ(level, (Level{.coins = 4}));
}

// FromYaml returns a new record instead of filling one passed in, so the type has to be given
// explicitly.
TEST(FieldTableTest, DerivedRecordReadsBaseMembers) {
    auto settings = engine::data::FromYaml<records::GameSettings>("version: 3\ngravity: 20\nextra: 1\n");
    EXPECT_EQ(settings.version, 3);
    EXPECT_FLOAT_EQ(settings.gravity, 20.f);
}

TEST(FieldTableTest, JsonIsValidYaml) {
    // Remote parameters arrive as JSON and some readers take them through YAML.
    auto level = engine::data::FromYaml<Level>(R"({"name": "Dunes", "coins": 3, "tint": [1, 1, 0, 1]})");
    // The braces, quoted keys and brackets are read as YAML's flow style, so strings, integers and
    // number lists must all come through the YAML path unchanged.
    EXPECT_EQ(level.name, "Dunes");
    EXPECT_EQ(level.coins, 3);
    EXPECT_EQ(level.tint, glm::vec4(1.f, 1.f, 0.f, 1.f));
}

}  // namespace
