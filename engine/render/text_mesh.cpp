/*
 * Rebuilds the text's quads on the CPU at each Submit and queues them as one mesh textured with
 * the font's atlas. LayoutText fills glyphs_, and each glyph then becomes four vertices and two
 * triangles in mesh_. Both buffers are emptied first and used again by the next call.
 */
#include "engine/render/text_mesh.h"

#include "engine/render/sprite_renderer.h"

namespace engine::render {

TextMesh::TextMesh() {
    SetSharedMaterial(SpriteRenderer::DefaultMaterial());
}

void TextMesh::Submit(DrawQueue& queue, const Camera&) {
    const std::shared_ptr<Font>& f = font ? font : Font::Default();
    if (!f || text.empty() || color.a <= 0.f) return;
    TextStyle style;
    style.size = static_cast<float>(fontSize > 0 ? fontSize : 13) * characterSize * 0.1f;
    style.anchor = anchor;
    style.color = color;
    style.richText = richText;
    style.bold = bold;
    style.lineSpacing = lineSpacing;
    glyphs_.clear();
    // The zero-size rect makes the anchor refer to the origin; wrap stays off, so its zero width
    // breaks no lines.
    LayoutText(*f, text, style, glm::vec4(0.f), glyphs_);
    auto& v = mesh_.editVertices();
    auto& idx = mesh_.editIndices();
    v.clear();
    idx.clear();
    const glm::vec3 n(0, 0, -1);
    for (const GlyphQuad& q : glyphs_) {
        auto base = static_cast<std::uint32_t>(v.size());
        v.push_back({{q.min.x, q.min.y, 0}, n, {q.uv.x, q.uv.y}, q.color});
        v.push_back({{q.min.x, q.max.y, 0}, n, {q.uv.x, q.uv.w}, q.color});
        v.push_back({{q.max.x, q.max.y, 0}, n, {q.uv.z, q.uv.w}, q.color});
        v.push_back({{q.max.x, q.min.y, 0}, n, {q.uv.z, q.uv.y}, q.color});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh_.Commit();
    SubmitMesh(queue, mesh_, transform().localToWorld(), f->atlas().get());
}

}  // namespace engine::render
