#include "engine/native/ui_ad_overlay.h"

#include <cmath>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer.h"
#include "engine/ui/text.h"

namespace engine::native {
namespace {

// The panel: counts down, shows what is left and closes on a click when allowed.
class AdOverlayPanel : public Component, public ui::PointerHandler {
  public:
    AdOverlayPanel(AdOverlayRequest request, std::function<void(bool)> done, ui::Text& caption)
        : request_(std::move(request)), done_(std::move(done)), caption_(caption), left_(request_.seconds) {
        Wants(kUpdate);
        Refresh();
    }

    void Update() override {
        if (left_ <= 0.f) return;
        left_ -= Time::unscaledDeltaTime();
        Refresh();
    }

    void OnPointerClick(const ui::PointerEventData&) override {
        const bool ended = left_ <= 0.f;
        if (!ended && !request_.skippableBeforeEnd) return;
        Close(ended);
    }

  private:
    void Refresh() {
        const bool rewarded = request_.kind == AdKind::Rewarded;
        std::string text = std::string(rewarded ? "Rewarded ad" : "Ad") + "\n" + request_.tag + "\n\n";
        if (left_ > 0.f) {
            text += std::to_string(static_cast<int>(std::ceil(left_))) + " s";
            if (request_.skippableBeforeEnd) text += "\nclick to skip";
        } else {
            text += rewarded ? "Reward earned: click to close" : "click to close";
        }
        caption_.SetText(std::move(text));
    }

    void Close(bool watchedToEnd) {
        auto done = std::move(done_);
        SceneObject* root = object().parent();
        SceneObject::Destroy(root != nullptr ? root : &object());
        if (done) done(watchedToEnd);
    }

    AdOverlayRequest request_;
    std::function<void(bool)> done_;
    ui::Text& caption_;
    float left_;
};

// Stretches a UI object over its parent.
ui::RectTransform& Fill(SceneObject& object) {
    auto& rect = object.AddComponent<ui::RectTransform>();
    rect.anchorMin = {0.f, 0.f};
    rect.anchorMax = {1.f, 1.f};
    rect.sizeDelta = {0.f, 0.f};
    return rect;
}

}  // namespace

void UiAdOverlay::Show(const AdOverlayRequest& request, std::function<void(bool)> done) {
    SceneObject* root = SceneObject::Create("ad overlay");
    root->AddComponent<ui::Canvas>().sortingOrder = kSortingOrder;
    SceneObject* panel = SceneObject::Create("panel", root);
    Fill(*panel);
    panel->AddComponent<ui::Image>().color = {0.08f, 0.08f, 0.12f, 0.94f};
    SceneObject* label = SceneObject::Create("caption", panel);
    Fill(*label);
    auto& caption = label->AddComponent<ui::Text>();
    caption.fontSize = 56.f;
    caption.alignment = render::TextAnchor::MiddleCenter;
    caption.color = {1.f, 1.f, 1.f, 1.f};
    caption.raycastTarget = false;
    panel->AddComponent<AdOverlayPanel>(request, std::move(done), caption);
}

}  // namespace engine::native
