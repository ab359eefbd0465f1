#include "framework/services/advertising.h"

#include "framework/core/events.h"
#include "framework/services/ad.h"

namespace Tavrin {

// ---- Banner -------------------------------------------------------------------------------

Banner::Slots& Banner::slots() {
    EnsureInitialized();
    static Slots slots;
    return slots;
}

void Banner::EnsureInitialized() {
    static const bool initialized = [] {
        Events::AdEnabled += &Banner::Show;
        Events::AdDisabled += &Banner::Hide;
        return true;
    }();
    (void)initialized;
}

void Banner::Show() {
    if (Ad::IsEnabled()) slots().show();
}

void Banner::Hide() {
    slots().hide();
}

// ---- Interstitial -------------------------------------------------------------------------

Interstitial::Slots& Interstitial::slots() {
    static Slots slots;
    return slots;
}

bool Interstitial::Show(std::string_view tag, std::function<void()> onClose) {
    if (!Ad::IsEnabled()) return false;
    if (slots().show(tag, onClose)) return true;
    if (onClose) onClose();
    return false;
}

void Interstitial::Fetch(std::string_view tag) {
    if (Ad::IsEnabled()) slots().fetch(tag);
}

bool Interstitial::IsAvailable(std::string_view tag) {
    return slots().isAvailable(tag);
}

// ---- Incentivized -------------------------------------------------------------------------

Incentivized::Slots& Incentivized::slots() {
    static Slots slots;
    return slots;
}

void Incentivized::Show(std::string_view tag, Completion completion) {
    if (!IsAvailable(tag)) {
        if (completion) completion(false);
        return;
    }
    slots().show(tag, std::move(completion));
}

bool Incentivized::IsAvailable(std::string_view tag) {
    return slots().isAvailable(tag);
}

void Incentivized::Fetch(std::string_view tag) {
    slots().fetch(tag);
}

// ---- Square -------------------------------------------------------------------------------

Square::Slots& Square::slots() {
    static Slots slots;
    return slots;
}

void Square::Show(float x, float y) {
    if (Ad::IsEnabled()) slots().show(x, y);
}

void Square::Hide() {
    slots().hide();
}

void Square::Fetch() {
    if (Ad::IsEnabled()) slots().fetch();
}

bool Square::IsAvailable() {
    return slots().isAvailable();
}

// ---- Promotion ----------------------------------------------------------------------------

Promotion::Slots& Promotion::slots() {
    static Slots slots;
    return slots;
}

void Promotion::Fetch() {
    if (Ad::IsEnabled()) slots().fetch();
}

void Promotion::Show() {
    if (Ad::IsEnabled()) slots().show();
}

void Promotion::Hide() {
    slots().hide();
}

// ---- Mediation ----------------------------------------------------------------------------

Mediation::Slots& Mediation::slots() {
    static Slots slots;
    return slots;
}

void Mediation::Show() {
    slots().show();
}

}  // namespace Tavrin
