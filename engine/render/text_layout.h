#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine::render {

class Font;

// Where text sits in its rect: vertical (upper, middle, lower) × horizontal (left, centre, right).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextStyle {
    float size = 14.f;  // line height unit: the font's pixel height, in the caller's units
    TextAnchor anchor = TextAnchor::UpperLeft;
    glm::vec4 color{1.f};
    // Tags <b>…</b> and <color=#rrggbb[aa]>…</color>; other tags are dropped. Off: tags are text.
    bool richText = true;
    bool bold = false;
    float lineSpacing = 1.f;
    // Breaks lines at spaces to fit the rect's width.
    bool wrap = false;
};

struct GlyphQuad {
    glm::vec2 min, max;  // y up
    glm::vec4 uv;        // min xy, max zw
    glm::vec4 color;
};

// Lays UTF-8 text into glyph quads inside rect (min xy, max zw, y up), appending to out. Returns the
// size of the laid block. Keeps no allocation of its own between calls once warmed up.
glm::vec2 LayoutText(const Font& font, std::string_view text, const TextStyle& style, const glm::vec4& rect,
                     std::vector<GlyphQuad>& out);

}  // namespace engine::render
