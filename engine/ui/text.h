#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/text_layout.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

// A label in its rect. Rich text by default (<b>, <color=#rrggbb>). Labels do not take the pointer
// unless raycastTarget is set, so a caption never hides its button.
class Text : public Graphic {
  public:
    Text();

    std::string text;
    // nullptr: the default font (DejaVu Sans).
    std::shared_ptr<render::Font> font;
    // Canvas units. Default 14.
    float fontSize = 14.f;
    render::TextAnchor alignment = render::TextAnchor::UpperLeft;
    bool richText = true;
    bool bold = false;
    float lineSpacing = 1.f;
    // Breaks lines at spaces to fit the rect's width. Default on.
    bool wrap = true;

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    // Size of the laid text, canvas units.
    glm::vec2 preferredSize();

    void Populate(const glm::mat4& matrix, const glm::vec4& rect, float alpha,
                  render::UiDrawList& list) override;

  private:
    render::TextStyle Style(float alpha) const;
    std::vector<render::GlyphQuad> glyphs_;
};

}  // namespace engine::ui
