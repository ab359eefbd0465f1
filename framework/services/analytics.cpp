/*
 * Passes level, stage and item events on to the analytics slots, and finds the parameters of an
 * analytics event by name. Each game event has one small handler that calls the matching slot with
 * the same arguments. Handlers reach the slots through Storage(), while outside callers use
 * slots(), which makes sure the handlers are subscribed first.
 */
#include "framework/services/analytics.h"

#include <stdexcept>

#include "framework/core/events.h"
#include "framework/core/subscriptions.h"
#include "framework/services/facade_state.h"

namespace Tavrin {
namespace {

constexpr std::string_view kName = "Tavrin.Analytics";

// Declared ahead because the functions form a circle: Storage() hands this over, its body needs
// Handlers(), and that table names forwarders which call Storage().
void Unsubscribe();

Analytics::Slots& Storage() {
    return Detail::FacadeState<Analytics::Slots>::Get(kName, &Unsubscribe);
}

void OnLevelStarted(int level) {
    Storage().levelStarted(level);
}
void OnLevelFinished(int level) {
    Storage().levelFinished(level);
}
void OnLevelSucceed(int level, int score) {
    Storage().levelSucceed(level, score);
}
void OnLevelFailed(int level, int score) {
    Storage().levelFailed(level, score);
}
void OnStageStarted(int level, int stage) {
    Storage().stageStarted(level, stage);
}
void OnStageFinished(int level, int stage) {
    Storage().stageFinished(level, stage);
}
void OnStageSucceed(int level, int stage) {
    Storage().stageSucceed(level, stage);
}
void OnStageFailed(int level, int stage) {
    Storage().stageFailed(level, stage);
}
void OnItemUnlocked(ItemData item) {
    Storage().itemUnlocked(item);
}
void OnItemRejected(ItemData item) {
    Storage().itemRejected(item);
}

// Building the table subscribes nothing yet; EnsureInitialized does that. A new event needs a
// forwarder above and an entry here.
Subscriptions& Handlers() {
    static Subscriptions handlers(kName, {Subscriptions::On(Events::LevelStarted, &OnLevelStarted),
                                          Subscriptions::On(Events::LevelFinished, &OnLevelFinished),
                                          Subscriptions::On(Events::LevelSucceed, &OnLevelSucceed),
                                          Subscriptions::On(Events::LevelFailed, &OnLevelFailed),
                                          Subscriptions::On(Events::StageStarted, &OnStageStarted),
                                          Subscriptions::On(Events::StageFinished, &OnStageFinished),
                                          Subscriptions::On(Events::StageSucceed, &OnStageSucceed),
                                          Subscriptions::On(Events::StageFailed, &OnStageFailed),
                                          Subscriptions::On(Events::ItemUnlocked, &OnItemUnlocked),
                                          Subscriptions::On(Events::ItemRejected, &OnItemRejected)});
    return handlers;
}

void Unsubscribe() {
    Handlers().Unsubscribe();
}

}  // namespace

void Analytics::EnsureInitialized() {
    if (Handlers().subscribed()) return;
    // Called for its effect alone: the slots exist before the first event can arrive. Using
    // slots() here would recurse.
    Storage();
    Handlers().Subscribe();
}

Analytics::Slots& Analytics::slots() {
    EnsureInitialized();
    return Storage();
}

// Searches in list order and compares names exactly, case included. The answer refers to the
// stored value, so a later SetParameter shows through it, and growing the list may leave it
// dangling.
const std::any& AnalyticsEvent::GetParameter(std::string_view parameterName) const {
    for (const AnalyticsParameter& parameter : parameters)
        if (parameter.name == parameterName) return parameter.value;
    throw std::out_of_range("Event with name <b>" + std::string(parameterName) + "</b> did not found");
}

// Replaces the value of the first match and never adds a parameter, so the name must already be in
// the list. The new value may be of another type than the old one.
void AnalyticsEvent::SetParameter(std::string_view parameterName, std::any value) {
    for (AnalyticsParameter& parameter : parameters) {
        if (parameter.name == parameterName) {
            parameter.value = std::move(value);
            return;
        }
    }
    throw std::out_of_range("Event parameter with name <b>" + std::string(parameterName) +
                            "</b> did not found");
}

}  // namespace Tavrin
