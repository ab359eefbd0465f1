#pragma once

#include <glm/glm.hpp>

#include "engine/core/scene_object.h"
#include "engine/render/bitmap.h"
#include "engine/ui/rect_transform.h"

namespace tavrin::test {

// A rectangle of screen pixels, origin bottom left.
struct Box {
    int x0, y0, x1, y1;
    int area() const { return (x1 - x0) * (y1 - y0); }
};

// How many pixels of the box are within 0.1 per channel of the colour.
inline int CountNear(const engine::render::Bitmap& b, Box box, glm::vec3 colour) {
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            const glm::vec3 p = glm::vec3(b.GetPixel(x, y)) / 255.f;
            if (glm::all(glm::lessThan(glm::abs(p - colour), glm::vec3(0.1f)))) ++n;
        }
    return n;
}

// The box of a canvas object on the screen.
inline Box ScreenBox(const engine::SceneObject& object) {
    glm::vec3 c[4];
    object.GetComponent<engine::ui::RectTransform>()->GetWorldCorners(c);
    return {static_cast<int>(c[0].x), static_cast<int>(c[0].y), static_cast<int>(c[2].x),
            static_cast<int>(c[2].y)};
}

}  // namespace tavrin::test
