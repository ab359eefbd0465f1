/*
 * Compares the project's JSON reader with nlohmann's over hand-picked texts and thousands of
 * generated numbers. TryParseJsonText is the plain reader, which gives nullopt for whatever it
 * leaves to nlohmann; ParseJsonText has to match nlohmann in every case, down to the error
 * message. Each table row therefore states which route a text takes, and the test checks that
 * route as well as the result. SameDocument is the shared comparison, stricter than the library's
 * own equality.
 */
#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/json_text.h"

namespace {

using nlohmann::json;

// The same values with the same number types (nlohmann's == takes 1 and 1.0 as equal).
::testing::AssertionResult SameDocument(const json& a, const json& b) {
    // The dump tells 1 from "1.0", and also -0.0 from 0.0, which compare equal as doubles. The
    // type check separates signed from unsigned integers, which print alike.
    if (a.type() != b.type() || a.dump() != b.dump())
        return ::testing::AssertionFailure()
               << a.dump() << " (" << a.type_name() << ") vs " << b.dump() << " (" << b.type_name() << ")";
    if (a.is_array() || a.is_object()) {
        // Walking y without an end check is fine here: equal dumps mean both sides have the same
        // number of elements.
        for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
            if (auto same = SameDocument(*x, *y); !same) return same;
    }
    // Compares the stored values themselves, so equality does not rest on printed digits alone.
    if (a.is_number_float() && a.get<double>() != b.get<double>())
        return ::testing::AssertionFailure() << "doubles differ: " << a.dump();
    return ::testing::AssertionSuccess();
}

// What nlohmann makes of a text: the document, or its error message.
struct Outcome {
    std::optional<json> document;
    std::string error;
};
// Takes the parse as a callable so that it runs inside the try. Only nlohmann's exceptions become
// an Outcome; any other kind escapes and fails the test.
template <class Parse>
Outcome Read(Parse parse) {
    try {
        return {parse(), {}};
    } catch (const json::exception& e) {
        return {std::nullopt, e.what()};
    }
}

struct Case {
    const char* label;
    std::string text;
    bool readPlainly;  // read without nlohmann; otherwise left to it (valid or not)
};
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.label;
}

// Nested(3) gives "[[[]]]", so the depth is the number of open lists at the middle.
std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

class JsonTextTest : public ::testing::TestWithParam<Case> {};

// Whatever the path, the document and the errors are nlohmann's own.
TEST_P(JsonTextTest, ReadsAsNlohmannDoes) {
    const Case& c = GetParam();
    // The 200 is the deepest nesting allowed, matched by the Nested(200) and Nested(201) rows: the
    // first is read plainly and the second is handed over.
    const std::optional<json> plain = engine::assets::TryParseJsonText(c.text, 200);
    EXPECT_EQ(plain.has_value(), c.readPlainly);
    const Outcome expected = Read([&] { return json::parse(c.text); });
    const Outcome actual = Read([&] { return engine::assets::ParseJsonText(c.text); });
    // An ASSERT, because the lines below dereference the documents and must not run when only one
    // side has one.
    ASSERT_EQ(actual.document.has_value(), expected.document.has_value()) << actual.error << expected.error;
    EXPECT_EQ(actual.error, expected.error);
    if (expected.document) {
        EXPECT_TRUE(SameDocument(*actual.document, *expected.document));
        // When the plain reader did answer, its document is checked directly too, not just the one
        // from ParseJsonText.
        if (plain) {
            EXPECT_TRUE(SameDocument(*plain, *expected.document));
        }
    }
}

// A false row need not be invalid JSON: the unicode escape and the integers one past the 64-bit
// range are valid, and the plain reader merely passes them on. 18446744073709551615 is the largest
// unsigned 64-bit value and is kept as an integer; one more becomes a double. No name function is
// given, so GoogleTest numbers the tests and the labels may contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonTextTest,
    ::testing::Values(
        Case{"integers keep their types", "[0, -0, 7, -7, 18446744073709551615, -9223372036854775808]", true},
        Case{"fractions and exponents",
             "[0.5, -1.25e-3, 1E5, 2e+2, 3.0, 0.19092, -0.0, 1.7976931348623157e308]", true},
        Case{"words, strings and maps", R"( {"a": true, "b": {"c": [false, null, "x"]}, "": {}, "d": []} )",
             true},
        Case{"a repeated key keeps its place and the last value", R"({"b": 1, "a": 2, "b": [3]})", true},
        Case{"simple escapes", R"(["q\"b\\s\/b\bf\fn\nr\rt\t"])", true}, Case{"a bare value", " 42\n", true},
        Case{"unicode escapes go to nlohmann", R"(["caf\u00e9"])", false},
        Case{"UTF-8 of two, three and four bytes",
             "[\"\xc4\x81 \xe2\x82\xac \xed\x9f\xbf \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf\"]", true},
        Case{"a cut UTF-8 sequence", "[\"caf\xc3\"]", false},
        Case{"an overlong UTF-8 form", "[\"\xc0\x80 \xe0\x80\x80\"]", false},
        Case{"a UTF-8 surrogate", "[\"\xed\xa0\x80\"]", false},
        Case{"past the last code point", "[\"\xf4\x90\x80\x80\"]", false},
        Case{"a lone continuation byte", "[\"\x80\"]", false},
        Case{"an integer too big is a double", "[18446744073709551616, -9223372036854775809]", false},
        Case{"a byte order mark", "\xef\xbb\xbf[1]", false}, Case{"deeper than allowed", Nested(201), false},
        Case{"as deep as allowed", Nested(200), true}, Case{"overflow", "[1e400]", false},
        Case{"a trailing comma", "[1, 2,]", false}, Case{"a map's trailing comma", R"({"a": 1,})", false},
        Case{"a missing colon", R"({"a" 1})", false}, Case{"a key that is no string", "{1: 2}", false},
        Case{"a leading zero", "[01]", false}, Case{"a bare point", "[1.]", false},
        Case{"a bare exponent", "[1e]", false}, Case{"a lone minus", "[-]", false},
        Case{"a plus sign", "[+1]", false}, Case{"text after the document", "[1] x", false},
        Case{"nothing", "", false}, Case{"a cut word", "[tru]", false},
        Case{"an open string", "[\"abc", false}, Case{"an open list", "[1, [2]", false},
        Case{"a raw tab in a string", "[\"a\tb\"]", false}, Case{"an unknown escape", R"(["\x"])", false}));

// Numbers as the content tools print them, and at full precision: each the double strtod gives.
TEST(JsonText, NumbersRoundAsStrtodDoes) {
    // A fixed seed repeats the same numbers from run to run, so a failure can be reproduced.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::string text = "[";
    char buffer[64];
    for (int i = 0; i < 4000; ++i) {
        // Scales a value between -1 and 1 by a power of ten from -30 to 30, which covers plain and
        // exponent notation.
        const double value = unit(random) * std::pow(10.0, exponent(random));
        // Odd rounds print 17 significant digits, enough to identify any double exactly, and even
        // rounds print 5. The short form may drop the point and leave an integer, whose type must
        // match as well.
        std::snprintf(buffer, sizeof buffer, i % 2 ? "%.17g" : "%.5g", value);
        if (i) text += ',';
        text += buffer;
    }
    text += "]";
    const std::optional<json> plain = engine::assets::TryParseJsonText(text, 200);
    // Stops here if the plain reader gave up, since the comparison below dereferences its result
    // and the test would otherwise say nothing about its rounding.
    ASSERT_TRUE(plain.has_value());
    EXPECT_TRUE(SameDocument(*plain, json::parse(text)));
}

}  // namespace
