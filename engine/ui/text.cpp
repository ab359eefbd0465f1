/*
 * Lays a string out into glyph quads and draws each one from the font's atlas. Populate and
 * preferredSize share glyphs_ as scratch space and clear it before laying out, so neither may rely
 * on what the other left there. Without a font of its own the text uses the default one.
 */
#include "engine/ui/text.h"

#include "engine/render/ui_draw_list.h"

namespace engine::ui {

Text::Text() {
    raycastTarget = false;
}

render::TextStyle Text::Style(float alpha) const {
    render::TextStyle style;
    style.size = fontSize;
    style.anchor = alignment;
    style.color = glm::vec4(glm::vec3(color), color.a * alpha);
    style.richText = richText;
    style.bold = bold;
    style.lineSpacing = lineSpacing;
    style.wrap = wrap;
    return style;
}

glm::vec2 Text::preferredSize() {
    const render::Font* f = font ? font.get() : render::Font::Default().get();
    if (!f) return glm::vec2(0.f);
    glyphs_.clear();
    render::TextStyle style = Style(1.f);
    // With wrapping off and a very wide rect, the measured width comes from the text and not from
    // the object's rect.
    style.wrap = false;
    return render::LayoutText(*f, text, style, {0, 0, 1e6f, 0}, glyphs_);
}

void Text::Populate(const glm::mat4& matrix, const glm::vec4& rect, float alpha, render::UiDrawList& list) {
    const std::shared_ptr<render::Font>& f = font ? font : render::Font::Default();
    if (!f || text.empty() || color.a * alpha <= 0.f) return;
    glyphs_.clear();
    render::LayoutText(*f, text, Style(alpha), rect, glyphs_);
    render::Texture* atlas = f->atlas().get();
    for (const render::GlyphQuad& q : glyphs_)
        AddRect(list, matrix, {q.min, q.max}, q.uv, q.color, atlas, material.get());
}

}  // namespace engine::ui
