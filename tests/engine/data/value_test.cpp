/*
 * Checks that a Value copied out of a parsed document reads into a record just as the original
 * text would. Keep() makes the copy, and each test then reads it with the same Read() that also
 * accepts raw text. The results of both routes are compared, in JSON and YAML, for success and for
 * failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/data.h"
#include "engine/data/value.h"

namespace {

using engine::data::Format;
using engine::data::Node;
using engine::data::Value;

struct Shape {
    std::string name;
    int sides = 0;
    std::vector<float> lengths;
    static const engine::data::FieldTable<Shape>& Fields() {
        static const engine::data::FieldTable<Shape> table{
            {"name", &Shape::name}, {"sides", &Shape::sides}, {"lengths", &Shape::lengths}};
        return table;
    }
};

// The copy is taken inside the callback, while the parsed tree behind the Node is still there. The
// caller gets a Value that outlives both.
Value Keep(Format format, std::string_view text) {
    Value kept;
    engine::data::Parse(format, text, "kept",
                        [&](const Node& root, engine::data::ReadContext&) { kept = Value::Of(root); });
    return kept;
}

// A kept value reads into records as its text did, long after the document is gone, and scalars keep
// what their format made of them.
TEST(ValueTest, AKeptValueReadsAsItsTextInEitherFormat) {
    struct Case {
        Format format;
        const char* text;
        bool sidesReads;  // "3" is a number in YAML, a string in JSON
    };
    const Case cases[] = {
        {Format::Json, R"({"name": "tri", "sides": 3, "lengths": [1, 2.5, 3]})", true},
        {Format::Yaml, "name: tri\nsides: 3\nlengths: [1, 2.5, 3]\n", true},
        {Format::Json, R"({"name": "tri", "sides": "3", "lengths": [1, 2.5, 3]})", false},
        {Format::Yaml, "name: tri\nsides: '3'\nlengths: [1, 2.5, 3]\n", true},
    };
    for (const Case& c : cases) {
        const Value kept = Keep(c.format, c.text);
        Shape fromKept;
        Shape fromText;
        // Both routes must refuse the quoted JSON number; a kept value that turned "3" into 3
        // would be more lenient than its text.
        if (!c.sidesReads) {
            EXPECT_THROW(engine::data::Read(kept, fromKept, "kept"), engine::data::DataError) << c.text;
            EXPECT_THROW(engine::data::Read(c.format, c.text, fromText, "kept"), engine::data::DataError);
            continue;
        }
        engine::data::Read(kept, fromKept, "kept");
        engine::data::Read(c.format, c.text, fromText, "kept");
        EXPECT_EQ(fromKept.name, fromText.name) << c.text;
        EXPECT_EQ(fromKept.sides, 3) << c.text;
        EXPECT_EQ(fromKept.lengths, fromText.lengths) << c.text;
    }
}

TEST(ValueTest, ReadingAKeptValueNamesTheKeyAtFault) {
    const Value kept = Keep(Format::Json, R"({"lengths": [1, "two"]})");
    Shape shape;
    // The text has no "sides", and 4 is not the default, so a read that reset or half filled the
    // record before failing would show.
    shape.sides = 4;
    try {
        engine::data::Read(kept, shape, "Shapes/square");
        FAIL();
    } catch (const engine::data::DataError& e) {
        // The message joins the source name given to Read with the path to the value; indexes
        // count from 0, so "two" is lengths[1].
        EXPECT_EQ(std::string(e.what()), "Shapes/square: lengths[1]: expected a number");
    }
    EXPECT_EQ(shape.sides, 4) << "a failed read changes nothing";
}

}  // namespace
