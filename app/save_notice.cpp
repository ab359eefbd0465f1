/*
 * Builds a red strip on an overlay canvas and hides it by a countdown. Create leaves the strip
 * inactive, Show fills the caption and starts the time, and Update runs it down in unscaled time,
 * so slow motion does not stretch it.
 */
#include "app/save_notice.h"

#include "app/overlay_ui.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace app {

SaveNotice& SaveNotice::Create() {
    engine::SceneObject& root = OverlayCanvas("save notice", kSaveNoticeOrder);
    engine::SceneObject* strip = engine::SceneObject::Create("strip", &root);
    auto& rect = strip->AddComponent<engine::ui::RectTransform>();
    rect.anchorMin = {0.f, 1.f};
    rect.anchorMax = {1.f, 1.f};
    rect.pivot = {0.5f, 1.f};
    // The anchors span the top edge, so a width of 0 means full width.
    rect.sizeDelta = {0.f, 170.f};
    Backdrop(*strip, {0.45f, 0.05f, 0.05f, 0.88f});
    engine::ui::Text& caption = Caption(Filling(*strip, "caption", 16.f), 34.f);
    // The root stays active, as this component sits there and needs its updates.
    strip->SetActive(false);
    return root.AddComponent<SaveNotice>(*strip, caption);
}

SaveNotice::SaveNotice(engine::SceneObject& strip, engine::ui::Text& caption)
    : strip_(strip), caption_(caption) {
    Wants(engine::kUpdate);
}

void SaveNotice::Show(const std::string& reason) {
    reason_ = reason;
    caption_.SetText("<b>PROGRESS IS NOT BEING SAVED</b>\n" + reason);
    strip_.SetActive(true);
    // A further call restarts the full time.
    left_ = kSeconds;
}

bool SaveNotice::shown() const {
    return strip_.activeSelf();
}

const std::string& SaveNotice::text() const {
    return caption_.GetText();
}

void SaveNotice::Update() {
    if (left_ <= 0.f) return;
    left_ -= engine::Time::unscaledDeltaTime();
    if (left_ <= 0.f) strip_.SetActive(false);
}

}  // namespace app
