#include "framework/services/analytics.h"

#include <stdexcept>

#include "framework/core/events.h"

namespace Tavrin {
namespace {

Analytics::Slots& Storage() {
    static Analytics::Slots slots;
    return slots;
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

}  // namespace

void Analytics::EnsureInitialized() {
    static const bool initialized = [] {
        Events::LevelStarted += &OnLevelStarted;
        Events::LevelFinished += &OnLevelFinished;
        Events::LevelSucceed += &OnLevelSucceed;
        Events::LevelFailed += &OnLevelFailed;
        Events::StageStarted += &OnStageStarted;
        Events::StageFinished += &OnStageFinished;
        Events::StageSucceed += &OnStageSucceed;
        Events::StageFailed += &OnStageFailed;
        Events::ItemUnlocked += &OnItemUnlocked;
        Events::ItemRejected += &OnItemRejected;
        return true;
    }();
    (void)initialized;
}

Analytics::Slots& Analytics::slots() {
    EnsureInitialized();
    return Storage();
}

const std::any& AnalyticsEvent::GetParameter(std::string_view parameterName) const {
    for (const AnalyticsParameter& parameter : parameters)
        if (parameter.name == parameterName) return parameter.value;
    throw std::out_of_range("Event with name <b>" + std::string(parameterName) + "</b> did not found");
}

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
