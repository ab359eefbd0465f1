/*
 * Forwards advertising calls to slots, one set per facade, each kept under its own name. Calls
 * that show or fetch an ad ask the ad switch first, except for rewarded ads and the mediation
 * debugger; hiding and availability queries go straight to the slots. Only the banner listens to
 * events, so reaching its slots also subscribes it to the switch turning on and off.
 */
#include "framework/services/advertising.h"

#include "framework/core/events.h"
#include "framework/core/subscriptions.h"
#include "framework/services/ad.h"
#include "framework/services/facade_state.h"

namespace Tavrin {

// ---- Banner -------------------------------------------------------------------------------

namespace {

Subscriptions& BannerHandlers() {
    static Subscriptions handlers("Tavrin.Banner", {Subscriptions::On(Events::AdEnabled, &Banner::Show),
                                                    Subscriptions::On(Events::AdDisabled, &Banner::Hide)});
    return handlers;
}

void UnsubscribeBanner() {
    BannerHandlers().Unsubscribe();
}

}  // namespace

Banner::Slots& Banner::slots() {
    EnsureInitialized();
    return Detail::FacadeState<Slots>::Get("Tavrin.Banner", &UnsubscribeBanner);
}

// Gets the state directly and not through slots(), which would call back into this method before
// subscribed() holds and never end.
void Banner::EnsureInitialized() {
    if (BannerHandlers().subscribed()) return;
    Detail::FacadeState<Slots>::Get("Tavrin.Banner", &UnsubscribeBanner);
    BannerHandlers().Subscribe();
}

void Banner::Show() {
    if (Ad::IsEnabled()) slots().show();
}

// Not gated, because it also handles AdDisabled and must take the banner down whatever the switch
// says.
void Banner::Hide() {
    slots().hide();
}

// ---- Interstitial -------------------------------------------------------------------------

Interstitial::Slots& Interstitial::slots() {
    return Detail::FacadeState<Slots>::Get("Tavrin.Interstitial");
}

bool Interstitial::Show(std::string_view tag, std::function<void()> onClose) {
    if (!Ad::IsEnabled()) return false;
    // onClose is copied and not moved, as it is still needed below when the slot answers false.
    if (slots().show(tag, onClose)) return true;
    if (onClose) onClose();
    return false;
}

void Interstitial::Fetch(std::string_view tag) {
    if (Ad::IsEnabled()) slots().fetch(tag);
}

// Not gated: it can answer true while the switch is off, and Show still returns false then.
bool Interstitial::IsAvailable(std::string_view tag) {
    return slots().isAvailable(tag);
}

// ---- Incentivized -------------------------------------------------------------------------

Incentivized::Slots& Incentivized::slots() {
    return Detail::FacadeState<Slots>::Get("Tavrin.Incentivized");
}

// Availability is asked first because the show slot returns nothing: without the check, a caller
// would not learn that no ad came up. Once the slot is called, the completion belongs to the bound
// function.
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
    return Detail::FacadeState<Slots>::Get("Tavrin.Square");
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
    return Detail::FacadeState<Slots>::Get("Tavrin.Promotion");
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
    return Detail::FacadeState<Slots>::Get("Tavrin.Mediation");
}

void Mediation::Show() {
    slots().show();
}

}  // namespace Tavrin
