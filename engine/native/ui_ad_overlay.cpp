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
    // left_ reads the seconds from request_, not from the moved-from parameter; this works because
    // request_ is declared, and so initialized, first.
    AdOverlayPanel(AdOverlayRequest request, std::function<void(bool)> done, ui::Text& caption)
        : request_(std::move(request)), done_(std::move(done)), caption_(caption), left_(request_.seconds) {
        Wants(kUpdate);
        Refresh();
    }

    void Update() override {
        // Once the time is up the caption no longer changes. The frame that crosses zero still
        // refreshes it, which puts up the closing text.
        if (left_ <= 0.f) return;
        left_ -= Time::unscaledDeltaTime();
        Refresh();
    }

    void OnPointerClick(const ui::PointerEventData&) override {
        // A click at zero or below reports true. An earlier one reports false, and only if
        // skipping is allowed; otherwise it does nothing.
        const bool ended = left_ <= 0.f;
        if (!ended && !request_.skippableBeforeEnd) return;
        Close(ended);
    }

  private:
    // What is left and what a click does; the placement tag is the game's, never the player's.
    void Refresh() {
        const bool rewarded = request_.kind == AdKind::Rewarded;
        std::string text;
        if (left_ > 0.f) {
            // Rounded up, so 4.2 seconds left reads "5 s" and "0 s" never shows while time
            // remains.
            const std::string seconds = std::to_string(static_cast<int>(std::ceil(left_))) + " s";
            text = rewarded ? "Reward in " + seconds : seconds;
            if (request_.skippableBeforeEnd) text += "\nclick to skip";
        } else {
            text = rewarded ? "Reward earned: click to close" : "click to close";
        }
        caption_.SetText(std::move(text));
    }

    void Close(bool watchedToEnd) {
        // Taken out of the panel first, so that the call after Destroy uses no member of an object
        // that is going away.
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

// Stretches a UI object over the part of its parent between two anchors.
ui::RectTransform& Fill(SceneObject& object, glm::vec2 anchorMin = {0.f, 0.f},
                        glm::vec2 anchorMax = {1.f, 1.f}) {
    auto& rect = object.AddComponent<ui::RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    // With no size of its own beyond the anchors, the rectangle follows its parent's size.
    rect.sizeDelta = {0.f, 0.f};
    return rect;
}

ui::Text& Label(SceneObject& parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax, float size) {
    SceneObject* label = SceneObject::Create(name, &parent);
    Fill(*label, anchorMin, anchorMax);
    auto& text = label->AddComponent<ui::Text>();
    text.fontSize = size;
    text.alignment = render::TextAnchor::MiddleCenter;
    text.color = {0.12f, 0.13f, 0.18f, 1.f};
    // Labels let clicks through to the panel behind them, as the card does.
    text.raycastTarget = false;
    return text;
}

}  // namespace

void UiAdOverlay::Show(const AdOverlayRequest& request, std::function<void(bool)> done) {
    SceneObject* root = SceneObject::Create("ad overlay");
    root->AddComponent<ui::Canvas>().sortingOrder = kSortingOrder;
    // The whole screen takes the click; on it, a plain card that says "Ad" and what is left.
    SceneObject* panel = SceneObject::Create("panel", root);
    Fill(*panel);
    panel->AddComponent<ui::Image>().color = {0.08f, 0.08f, 0.12f, 0.94f};
    SceneObject* card = SceneObject::Create("card", panel);
    // From 0.12 to 0.88 across and 0.36 to 0.64 up: 76% of the width and 28% of the height,
    // centred.
    Fill(*card, {0.12f, 0.36f}, {0.88f, 0.64f});
    auto& plate = card->AddComponent<ui::Image>();
    plate.color = {0.93f, 0.94f, 0.97f, 1.f};
    plate.raycastTarget = false;
    ui::Text& title = Label(*card, "title", {0.f, 0.5f}, {1.f, 0.95f}, 110.f);
    title.bold = true;
    title.SetText("Ad");
    ui::Text& caption = Label(*card, "caption", {0.f, 0.08f}, {1.f, 0.5f}, 48.f);
    // Added last because its constructor already writes to the caption.
    panel->AddComponent<AdOverlayPanel>(request, std::move(done), caption);
}

}  // namespace engine::native
