/*
 * Draws a sprite whole, cut along one axis, as a radial fan or as nine slices. Populate fits the
 * rect through DrawRect, then picks the form; a sliced image without a border and a full fill both
 * end up as a plain quad. Uvs are cut in step with the geometry, so a partial fill hides part of
 * the sprite instead of squashing it. HitLocal goes through DrawRect too, so the margins left by
 * preserveAspect do not hit.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/render/ui_draw_list.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {
namespace {

// Angle (radians, counter-clockwise from +x) of each radial origin.
float OriginAngle(int origin) {
    switch (origin) {
        case 1:
            return 0.f;
        case 2:
            return glm::half_pi<float>();
        case 3:
            return glm::pi<float>();
        default:
            // Origin 0 and any value outside 1 to 3 start at the bottom.
            return -glm::half_pi<float>();
    }
}

// Where a ray from the rect's centre at angle a leaves the rect.
glm::vec2 Boundary(const glm::vec4& r, float a) {
    glm::vec2 c((r.x + r.z) * 0.5f, (r.y + r.w) * 0.5f), half((r.z - r.x) * 0.5f, (r.w - r.y) * 0.5f);
    glm::vec2 d(std::cos(a), std::sin(a));
    // A ray nearly parallel to an edge pair gets a huge distance, so the other axis decides. For a
    // 200 by 100 rect at angle 0, tx is 100 and ty 1e30, which gives the middle of the right edge.
    float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
    float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
}

float Wrap(float a) {
    const float tau = glm::two_pi<float>();
    a = std::fmod(a, tau);
    // fmod keeps the sign, so -225 degrees stays negative and gains a full turn to give 135.
    return a < 0.f ? a + tau : a;
}

}  // namespace

void Image::SetNativeSize() {
    if (!sprite) return;
    if (auto* rt = GetComponent<RectTransform>()) {
        glm::vec4 r = sprite->rect();
        // With the anchors together the parent adds nothing to the size, so sizeDelta alone is the
        // size.
        rt->anchorMax = rt->anchorMin;
        rt->sizeDelta = {r.z, r.w};
    }
}

glm::vec4 Image::DrawRect(const glm::vec4& rect) const {
    if (!preserveAspect || !sprite) return rect;
    glm::vec4 sr = sprite->rect();
    if (sr.z <= 0.f || sr.w <= 0.f) return rect;
    glm::vec2 size(rect.z - rect.x, rect.w - rect.y);
    float want = sr.z / sr.w;
    // A rect wider than the sprite's shape is limited by its height, otherwise by its width: a 50
    // by 50 sprite in a 200 by 100 rect is drawn 100 by 100.
    glm::vec2 fitted =
        size.x / size.y > want ? glm::vec2(size.y * want, size.y) : glm::vec2(size.x, size.x / want);
    glm::vec2 centre((rect.x + rect.z) * 0.5f, (rect.y + rect.w) * 0.5f);
    return {centre - fitted * 0.5f, centre + fitted * 0.5f};
}

void Image::AddSliced(const glm::mat4& matrix, const glm::vec4& r, const glm::vec4& uv,
                      const glm::vec4& colour, render::UiDrawList& list) {
    render::Texture* texture = sprite->texture().get();
    const glm::vec4 border = sprite->border(), sr = sprite->rect();
    const glm::vec2 size(r.z - r.x, r.w - r.y);
    // A rect smaller than its two borders shrinks them alike rather than folding the slices over.
    const float sx = border.x + border.z > size.x ? size.x / (border.x + border.z) : 1.f;
    // Borders of 30 and 30 in a height of 40 give 40 / 60, so both shrink to 20 and nothing is
    // left for the middle row.
    const float sy = border.y + border.w > size.y ? size.y / (border.y + border.w) : 1.f;
    const glm::vec2 uvPerPixel(sr.z > 0.f ? (uv.z - uv.x) / sr.z : 0.f,
                               sr.w > 0.f ? (uv.w - uv.y) / sr.w : 0.f);
    const float xs[4] = {r.x, r.x + border.x * sx, r.z - border.z * sx, r.z};
    const float ys[4] = {r.y, r.y + border.y * sy, r.w - border.w * sy, r.w};
    // Uvs use the full border even when the slice on screen was shrunk, so a corner is scaled down
    // and not cropped.
    const float us[4] = {uv.x, uv.x + border.x * uvPerPixel.x, uv.z - border.z * uvPerPixel.x, uv.z};
    const float vs[4] = {uv.y, uv.y + border.y * uvPerPixel.y, uv.w - border.w * uvPerPixel.y, uv.w};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            AddRect(list, matrix, {xs[i], ys[j], xs[i + 1], ys[j + 1]}, {us[i], vs[j], us[i + 1], vs[j + 1]},
                    colour, texture, material.get());
        }
}

void Image::Populate(const glm::mat4& matrix, const glm::vec4& rect, float alpha, render::UiDrawList& list) {
    glm::vec4 colour(glm::vec3(color), color.a * alpha);
    if (colour.a <= 0.f) return;
    render::Texture* texture = sprite ? sprite->texture().get() : nullptr;
    glm::vec4 uv = sprite ? sprite->uvRect() : glm::vec4(0, 0, 1, 1);
    glm::vec4 r = DrawRect(rect);
    if (type == ImageType::Sliced && sprite && sprite->border() != glm::vec4(0.f)) {
        AddSliced(matrix, r, uv, colour, list);
        return;
    }
    if (type != ImageType::Filled || fillAmount >= 1.f) {
        AddRect(list, matrix, r, uv, colour, texture, material.get());
        return;
    }
    if (fillAmount <= 0.f) return;
    if (fillMethod != FillMethod::Radial360) {
        // Cut the rect and its uvs along one axis from the origin side.
        const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        glm::vec4 cut = r, cutUv = uv;
        float lo = r[axis], hi = r[axis + 2], ulo = uv[axis], uhi = uv[axis + 2];
        // A fill of 0.25 on a rect from x 0 to 200 keeps 0 to 50 for origin 0 and 150 to 200 for
        // any other origin.
        if (fillOrigin == 0) {
            cut[axis + 2] = lo + (hi - lo) * fillAmount;
            cutUv[axis + 2] = ulo + (uhi - ulo) * fillAmount;
        } else {
            cut[axis] = hi - (hi - lo) * fillAmount;
            cutUv[axis] = uhi - (uhi - ulo) * fillAmount;
        }
        AddRect(list, matrix, cut, cutUv, colour, texture, material.get());
        return;
    }
    // Radial: a fan from the centre through the start, every corner swept over, and the end.
    glm::vec2 positions[8];
    // At most seven points are used: the centre, the start, four corners and the end.
    int count = 0;
    const float start = OriginAngle(fillOrigin);
    const float sweep = glm::two_pi<float>() * fillAmount * (fillClockwise ? -1.f : 1.f);
    positions[count++] = {(r.x + r.z) * 0.5f, (r.y + r.w) * 0.5f};
    positions[count++] = Boundary(r, start);
    const glm::vec2 corners[4] = {{r.z, r.w}, {r.x, r.w}, {r.x, r.y}, {r.z, r.y}};
    float cornerAngles[4];
    for (int i = 0; i < 4; ++i) {
        glm::vec2 d = corners[i] - positions[0];
        cornerAngles[i] = std::atan2(d.y, d.x);
    }
    // Corners in sweep order.
    float along[4];
    // How far the sweep travels before it reaches each corner. On a square, clockwise from the
    // bottom, bottom-left lies at 45 degrees, top-left at 135, top-right at 225 and bottom-right
    // at 315, so a half fill (180) takes the first two and ends at the top middle.
    for (int i = 0; i < 4; ++i)
        along[i] = Wrap(fillClockwise ? start - cornerAngles[i] : cornerAngles[i] - start);
    int order[4] = {0, 1, 2, 3};
    std::sort(order, order + 4, [&](int a, int b) { return along[a] < along[b]; });
    // The strict limits leave out a corner lying exactly at the start or end, where Boundary
    // already gives the point.
    for (int k : order)
        if (along[k] > 0.f && along[k] < std::abs(sweep)) positions[count++] = corners[k];
    positions[count++] = Boundary(r, start + sweep);
    glm::vec3 world[8];
    glm::vec2 uvs[8];
    for (int i = 0; i < count; ++i) {
        world[i] = glm::vec3(matrix * glm::vec4(positions[i], 0, 1));
        glm::vec2 t = (positions[i] - glm::vec2(r.x, r.y)) / glm::vec2(r.z - r.x, r.w - r.y);
        uvs[i] = glm::mix(glm::vec2(uv.x, uv.y), glm::vec2(uv.z, uv.w), t);
    }
    list.AddFan(world, uvs, count, colour, texture, material.get());
}

bool Image::HitLocal(const glm::vec2& local, const glm::vec4& rect) const {
    glm::vec4 r = DrawRect(rect);
    return local.x >= r.x && local.x <= r.z && local.y >= r.y && local.y <= r.w;
}

}  // namespace engine::ui
