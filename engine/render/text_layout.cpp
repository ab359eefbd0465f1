/*
 * Lays out UTF-8 text with simple tags as glyph quads inside a rectangle. LayoutText reads the
 * text twice through Next, which returns one token at a time and updates the Run, the style in
 * force at that point. The first pass finds line ranges and widths in baked pixels; the second
 * walks those ranges, scales, aligns and emits quads. Both passes must start from the same style
 * and meet the tags in the same order, or widths and glyphs would disagree.
 */
#include "engine/render/text_layout.h"

#include <charconv>

#include "engine/render/font.h"

namespace engine::render {
namespace {

// Needs i < s.size() and moves i by at least one byte, so callers make progress. Bytes C3 A9 give
// 3 from the first, then (3 << 6) | 0x29 = E9. A stray continuation byte becomes '?', and a
// sequence cut off by the end of the text stops there.
char32_t NextCodepoint(std::string_view s, size_t& i) {
    auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra && i < s.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return extra ? cp : U'?';
}

bool ParseHex(std::string_view hex, glm::vec4& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    unsigned value = 0;
    auto [p, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    // The end pointer check refuses text that is hex only at its start; out is untouched on
    // failure.
    if (ec != std::errc() || p != hex.data() + hex.size()) return false;
    // Six digits get full alpha: FF8000 becomes FF8000FF.
    if (hex.size() == 6) value = (value << 8) | 0xFF;
    out = glm::vec4((value >> 24) & 0xFF, (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF) / 255.f;
    return true;
}

// One laid character: a glyph, a space, a line break, or a tag that changes the style.
struct Token {
    enum Kind { Glyph, Space, Break, Style, End } kind;
    char32_t codepoint = 0;
    size_t next = 0;
};

// Copied whole, colour stack included, when wrapping has to return to an earlier point.
struct Run {
    Run(bool b, glm::vec4 c) : bold(b), color(c) {}
    bool bold;
    glm::vec4 color;
    int colorDepth = 0;
    glm::vec4 colorStack[8]{};
};

Token Next(std::string_view s, size_t i, const TextStyle& style, Run& run) {
    if (i >= s.size()) return {Token::End, 0, i};
    if (style.richText && s[i] == '<') {
        size_t close = s.find('>', i);
        if (close != std::string_view::npos) {
            std::string_view tag = s.substr(i + 1, close - i - 1);
            bool known = true;
            if (tag == "b")
                run.bold = true;
            else if (tag == "/b")
                run.bold = style.bold;
            else if (tag.starts_with("color=")) {
                std::string_view v = tag.substr(6);
                if (!v.empty() && v.front() == '#') v.remove_prefix(1);
                glm::vec4 c;
                if (ParseHex(v, c)) {
                    if (run.colorDepth < 8) run.colorStack[run.colorDepth++] = run.color;
                    // The style's alpha multiplies the tag's, so fading the whole text fades
                    // coloured parts too.
                    run.color = glm::vec4(glm::vec3(c), c.a * style.color.a);
                } else {
                    known = false;
                }
            } else if (tag == "/color") {
                // A closing tag without an opening one falls back to the style's colour.
                run.color = run.colorDepth > 0 ? run.colorStack[--run.colorDepth] : style.color;
            } else if (tag == "i" || tag == "/i" || tag.starts_with("size=") || tag == "/size") {
                // Accepted and dropped: no italic face, one size per text.
            } else {
                known = false;
            }
            if (known) return {Token::Style, 0, close + 1};
        }
    }
    // An unknown or unclosed tag ends up here, and its '<' is drawn as an ordinary character.
    size_t j = i;
    char32_t cp = NextCodepoint(s, j);
    if (cp == U'\n') return {Token::Break, cp, j};
    if (cp == U' ' || cp == U'\t') return {Token::Space, U' ', j};
    // Passed over without width, so a CR LF pair makes one break.
    if (cp == U'\r') return {Token::Style, 0, j};
    return {Token::Glyph, cp, j};
}

float Advance(const Font& font, char32_t cp, bool bold) {
    const Font::Glyph* g = font.Find(cp, bold);
    return g ? g->advance : 0.f;
}

struct Line {
    size_t start, end;
    float width;
};

}  // namespace

glm::vec2 LayoutText(const Font& font, std::string_view text, const TextStyle& style, const glm::vec4& rect,
                     std::vector<GlyphQuad>& out) {
    // Keeps its capacity between calls, one list per thread.
    static thread_local std::vector<Line> lines;
    lines.clear();
    const float scale = style.size / font.bakedSize();
    // Widths are compared in baked pixels: size 16 from a font baked at 32 has scale 0.5, so a
    // rect 100 wide holds 200.
    const float maxWidth = (rect.z - rect.x) / scale;

    // Pass 1: line breaks (explicit, and at spaces when wrapping) and line widths in baked px.
    Run run{style.bold, style.color};
    size_t lineStart = 0, i = 0;
    float width = 0.f, widthAtSpace = 0.f;
    size_t lastSpace = std::string_view::npos;
    Run runAtSpace = run;
    for (;;) {
        Token t = Next(text, i, style, run);
        if (t.kind == Token::End || t.kind == Token::Break) {
            // The end of the text closes a line as well, so empty text has one line and
            // lines.size() - 1 below cannot wrap around.
            lines.push_back({lineStart, i, width});
            if (t.kind == Token::End) break;
            lineStart = t.next;
            width = 0.f;
            lastSpace = std::string_view::npos;
        } else if (t.kind == Token::Space || t.kind == Token::Glyph) {
            float advance = Advance(font, t.codepoint, run.bold);
            // Only a glyph can cause a wrap, and only after a space on this line; a single long
            // word runs past the edge. With advances of 10 and a width of 50, "abc def" overflows
            // at 'e': the line ends before the space with width 30 and the next starts at 'd'.
            if (style.wrap && t.kind == Token::Glyph && width + advance > maxWidth &&
                lastSpace != std::string_view::npos) {
                lines.push_back({lineStart, lastSpace, widthAtSpace});
                // Restart the line after the space and measure again from there.
                lineStart = lastSpace + 1;
                // Tags after the space are read again, so the style must go back too, or a colour
                // would be pushed twice.
                run = runAtSpace;
                i = lineStart;
                width = 0.f;
                // The new line needs a space of its own before it can wrap, which keeps this loop
                // from repeating the same break.
                lastSpace = std::string_view::npos;
                continue;
            }
            if (t.kind == Token::Space) {
                // Space and tab are one byte each, which is why the next line can start at
                // lastSpace + 1.
                lastSpace = i;
                widthAtSpace = width;
                runAtSpace = run;
            }
            width += advance;
        }
        i = t.next;
    }

    // Pass 2: place glyphs.
    const float lineHeight = font.lineHeight() * style.lineSpacing * scale;
    const float blockHeight =
        lineHeight * static_cast<float>(lines.size() - 1) + (font.ascent() - font.descent()) * scale;
    // Anchors count row by row, three to a row: 5 gives row 1 and column 2, the middle right.
    const int vertical = static_cast<int>(style.anchor) / 3, horizontal = static_cast<int>(style.anchor) % 3;
    float top = vertical == 0   ? rect.w
                : vertical == 1 ? (rect.y + rect.w) * 0.5f + blockHeight * 0.5f
                                : rect.y + blockHeight;
    float blockWidth = 0.f;
    // Reset once, not per line: a tag opened on one line still holds on the next.
    run = Run{style.bold, style.color};
    float baseline = top - font.ascent() * scale;
    for (const Line& line : lines) {
        float w = line.width * scale;
        blockWidth = std::max(blockWidth, w);
        float x = horizontal == 0   ? rect.x
                  : horizontal == 1 ? (rect.x + rect.z) * 0.5f - w * 0.5f
                                    : rect.z - w;
        for (size_t k = line.start; k < line.end;) {
            Token t = Next(text, k, style, run);
            if (t.kind == Token::End) break;
            k = t.next;
            if (t.kind != Token::Glyph && t.kind != Token::Space) continue;
            const Font::Glyph* g = font.Find(t.codepoint, run.bold);
            if (!g) continue;
            // Glyphs without a size, like spaces, only move x. Quads are appended, so whatever out
            // held before stays.
            if (t.kind == Token::Glyph && g->size.x > 0.f) {
                glm::vec2 min(x + g->offset.x * scale, baseline + g->offset.y * scale);
                out.push_back({min, min + g->size * scale, g->uv, run.color});
            }
            x += g->advance * scale;
        }
        // y points up, so later lines have a lower baseline.
        baseline -= lineHeight;
    }
    return {blockWidth, blockHeight};
}

}  // namespace engine::render
