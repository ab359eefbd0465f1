#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace engine::ui {
namespace {

// A 100×100 screen and canvas with overlapping images nested three deep: parents under their
// children, later siblings over earlier ones, and everything that takes a graphic out of the
// hit test (a group that does not block or interact, one that ignores it above, an image that is
// off, not a target, a half fill, an object switched off, two images on one object).
struct Layers {
    World world;
    SceneObject* canvas = nullptr;

    Layers() {
        render::RenderSystem::SetScreenSize({100, 100});
        canvas = SceneObject::Create("canvas");
        canvas->AddComponent<Canvas>().referenceResolution = {100, 100};
        canvas->AddComponent<Image>();  // the whole screen, under everything
        SceneObject& panel = Add("panel", *canvas, {0, 0}, {80, 80});
        Add("left", panel, {-20, 0}, {40, 60});
        SceneObject& right = Add("right", panel, {20, 0}, {40, 60});
        Add("right.inner", right, {0, 10}, {20, 20});
        SceneObject& shy = Add("shy", panel, {0, -20}, {60, 20});
        shy.AddComponent<CanvasGroup>().blocksRaycasts = false;
        SceneObject& bold = Add("bold", shy, {10, 0}, {10, 10});
        bold.AddComponent<CanvasGroup>().ignoreParentGroups = true;
        SceneObject& idle = Add("idle", *canvas, {-30, 30}, {30, 30});
        idle.AddComponent<CanvasGroup>().interactable = false;
        Add("off", *canvas, {30, 30}, {30, 30}).GetComponent<Image>()->SetEnabled(false);
        Add("decor", *canvas, {30, -30}, {30, 30}).GetComponent<Image>()->raycastTarget = false;
        Add("hidden", *canvas, {-30, -30}, {20, 20}).SetActive(false);
        auto& half = *Add("half", *canvas, {0, 40}, {40, 10}).GetComponent<Image>();
        half.type = ImageType::Filled;
        half.fillAmount = 0.5f;
        SceneObject& twice = Add("twice", *canvas, {40, 0}, {10, 10});
        twice.AddComponent<Image>();
    }
    SceneObject& Add(const char* name, SceneObject& parent, glm::vec2 position, glm::vec2 size) {
        SceneObject* o = SceneObject::Create(name, &parent);
        auto& rt = o->AddComponent<RectTransform>();
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        o->AddComponent<Image>();
        return *o;
    }
};

// What the draw list says is on top at a point: its last raycastable element there.
const Graphic* TopOfTheDrawList(Canvas& canvas, glm::vec2 screen) {
    const Graphic* top = nullptr;
    for (const Canvas::Element& e : canvas.Collect()) {
        if (!e.raycastable) continue;
        const glm::vec2 local(glm::inverse(e.matrix) * glm::vec4(screen, 0.f, 1.f));
        const glm::vec4& r = e.rect;
        if (local.x >= r.x && local.x <= r.z && local.y >= r.y && local.y <= r.w &&
            e.graphic->HitLocal(local, r))
            top = e.graphic;
    }
    return top;
}

TEST(CanvasRaycastTest, HitsWhatTheDrawListHasOnTopEverywhere) {
    Layers layers;
    Canvas& canvas = *layers.canvas->GetComponent<Canvas>();
    int hitsBelowTheTop = 0;
    for (float y = 0.5f; y < 100.f; y += 2.5f) {
        for (float x = 0.5f; x < 100.f; x += 2.5f) {
            const Graphic* expected = TopOfTheDrawList(canvas, {x, y});
            EXPECT_EQ(canvas.Raycast({x, y}), expected) << x << ", " << y;
            if (expected && expected->object().name() != "canvas") ++hitsBelowTheTop;
        }
    }
    EXPECT_GT(hitsBelowTheTop, 100) << "the points reach the nested images";
}

}  // namespace
}  // namespace engine::ui
