/*
 * Polls the time left until the subclass's target on each Update while the node is enabled, and
 * hands the text child its parts only when the total in seconds has changed.
 */
#include "game/ui/kit/countdown_text.h"

#include <string>

#include "framework/core/events.h"
#include "framework/core/times.h"
#include "framework/entities/text.h"
#include "game/ui/controllers/ui_tweens.h"

namespace Tavrin::Application::Kit {

const Templates::Children<CountdownText>& CountdownText::ChildTable() {
    using C = Templates::Children<CountdownText>;
    static const C table{C::Required("text", &CountdownText::text_)};
    return table;
}

void CountdownText::Awake() {
    Node::Awake();
}

void CountdownText::Listen(bool on) {
    if (!on)
        whileEnabled_.Release();
    else if (whileEnabled_.empty())
        whileEnabled_.Connect(Tavrin::Events::Update, Bind<&CountdownText::Refresh>(this));
}

void CountdownText::OnEnable() {
    Node::OnEnable();
    // A total of zero or more never equals -1, so the refresh below rewrites the text after each
    // enable.
    shown_ = -1;
    Listen(true);
    Refresh();
}

void CountdownText::OnDisable() {
    Listen(false);
    Node::OnDisable();
}

void CountdownText::OnDestroy() {
    Listen(false);
    Node::OnDestroy();
}

void CountdownText::Refresh() {
    const std::optional<std::int64_t> target = Target();
    if (!target) return;
    const int hours = Times::HoursLeft(*target), minutes = Times::MinutesLeft(*target),
              seconds = Times::SecondsLeft(*target);
    // One number covers all three parts: 1 hour, 2 minutes and 3 seconds give (1 * 60 + 2) * 60 +
    // 3 = 3723.
    const std::int64_t shown = (std::int64_t{hours} * 60 + minutes) * 60 + seconds;
    if (shown == shown_) return;
    shown_ = shown;
    const std::string parts[] = {Times::Decorate(hours), Times::Decorate(minutes), Times::Decorate(seconds)};
    text_->SetData(parts);
}

}  // namespace Tavrin::Application::Kit
