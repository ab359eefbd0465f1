#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/text_layout.h"

namespace engine::render {

// Text in the 3D world, in its object's x/y plane facing -z. A line is fontSize × characterSize / 10
// world units tall; anchor places the block on the object's origin.
class TextMesh : public Renderer {
  public:
    TextMesh();

    std::string text;
    // nullptr: the default font.
    std::shared_ptr<Font> font;
    // 0 means 13.
    int fontSize = 0;
    float characterSize = 1.f;
    TextAnchor anchor = TextAnchor::UpperLeft;
    float lineSpacing = 1.f;
    bool richText = true;
    bool bold = false;
    glm::vec4 color{1.f};

    void Submit(DrawQueue& queue, const Camera& camera) override;

  private:
    Mesh mesh_{"text"};
    std::vector<GlyphQuad> glyphs_;
};

}  // namespace engine::render
