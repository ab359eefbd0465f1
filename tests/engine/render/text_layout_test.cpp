/*
 * Lays short strings into a rect with LayoutText and checks the glyph quads it fills in and the
 * block size it returns. Expected positions are worked out from that returned size, and Ink
 * reduces the quads to one bounding box to compare with them. The fixture gives a test the default
 * font and an empty quad list; the list is cleared before a further layout whose quads are
 * examined, so that earlier glyphs don't count.
 */
#include "engine/render/text_layout.h"

#include <gtest/gtest.h>

#include "engine/render/font.h"

namespace engine::render {
namespace {

class TextLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        font = Font::Default();
        // A skip in SetUp also keeps the test body from running, so no test dereferences a null
        // font.
        if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    // Bounds of every glyph laid: min xy, max zw.
    static glm::vec4 Ink(const std::vector<GlyphQuad>& quads) {
        // Starts inside out so that the first quad replaces both corners; an empty list gives the
        // inverted box back.
        glm::vec4 b(1e9f, 1e9f, -1e9f, -1e9f);
        for (const GlyphQuad& q : quads)
            b = {glm::min(glm::vec2(b), q.min), glm::max(glm::vec2(b.z, b.w), q.max)};
        return b;
    }
    std::shared_ptr<Font> font;
    std::vector<GlyphQuad> quads;
};

struct AnchorCase {
    TextAnchor anchor;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 top, 1 middle, 2 bottom
};

TEST_F(TextLayoutTest, AnchorPlacesTheBlockInItsRect) {
    const glm::vec4 rect(0, 0, 400, 200);
    const AnchorCase cases[] = {{TextAnchor::UpperLeft, 0, 0},   {TextAnchor::MiddleCenter, 1, 1},
                                {TextAnchor::LowerRight, 2, 2},  {TextAnchor::UpperRight, 2, 0},
                                {TextAnchor::LowerCenter, 1, 2}, {TextAnchor::MiddleLeft, 0, 1}};
    for (const AnchorCase& c : cases) {
        quads.clear();
        TextStyle style;
        style.size = 40;
        style.anchor = c.anchor;
        glm::vec2 size = LayoutText(*font, "Score", style, rect, quads);
        glm::vec4 ink = Ink(quads);
        // A block 100 wide in the 400 wide rect should start at 0, 150 or 300.
        const float left[] = {0.f, 200.f - size.x / 2, 400.f - size.x};
        EXPECT_NEAR(ink.x, left[c.column], 4.f) << "anchor " << static_cast<int>(c.anchor);
        // y grows upwards, so these are top edges: a block 40 high has its top at 200, 120 or 40.
        const float top[] = {200.f, 100.f + size.y / 2, size.y};
        EXPECT_NEAR(ink.w, top[c.row], 12.f) << "anchor " << static_cast<int>(c.anchor);
        EXPECT_GT(ink.y, rect.y - 1.f);
    }
}

TEST_F(TextLayoutTest, RichTextTagsColourAndDropButPlainTextKeepsThem) {
    TextStyle style;
    style.color = {1, 1, 1, 0.5f};
    LayoutText(*font, "a<color=#ff0000>b</color>c", style, {0, 0, 500, 100}, quads);
    // Stops the test here on a wrong count, since the lines below index into quads.
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[1].color, glm::vec4(1, 0, 0, 0.5f)) << "tag colour keeps the text's alpha";
    EXPECT_EQ(quads[2].color, style.color);

    quads.clear();
    style.richText = false;
    LayoutText(*font, "<b>", style, {0, 0, 500, 100}, quads);
    // With rich text off, the three characters of the tag are drawn as glyphs.
    EXPECT_EQ(quads.size(), 3u);
}

TEST_F(TextLayoutTest, BoldGlyphsAreWiderAndUnknownCodepointsFallBack) {
    TextStyle style;
    style.size = 40;
    glm::vec2 plain = LayoutText(*font, "WWW", style, {0, 0, 500, 100}, quads);
    glm::vec2 bold = LayoutText(*font, "<b>WWW</b>", style, {0, 0, 500, 100}, quads);
    // Compares the returned sizes alone, so the quads left by the first layout don't matter.
    EXPECT_GT(bold.x, plain.x);
    quads.clear();
    LayoutText(*font, "\xe4\xb8\xad", style, {0, 0, 500, 100}, quads);  // outside the atlas
    // The three bytes are one UTF-8 codepoint, so one fallback glyph is expected, not three.
    EXPECT_EQ(quads.size(), 1u);
}

TEST_F(TextLayoutTest, WrapBreaksAtSpacesToFitTheWidth) {
    TextStyle style;
    style.size = 20;
    style.wrap = true;
    // Measuring one word first ties the wrap width to the font in use instead of to a fixed
    // number.
    glm::vec2 one = LayoutText(*font, "tap", style, {0, 0, 1000, 100}, quads);
    quads.clear();
    glm::vec2 laid = LayoutText(*font, "tap to race now", style, {0, 0, one.x * 1.5f, 100}, quads);
    EXPECT_LE(laid.x, one.x * 1.5f);
    EXPECT_GT(laid.y, one.y * 3.f) << "four short lines";
    // 3 + 2 + 4 + 3 letters.
    EXPECT_EQ(quads.size(), 12u) << "spaces draw nothing";
}

}  // namespace
}  // namespace engine::render
