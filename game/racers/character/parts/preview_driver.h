#pragma once

#include <string_view>

#include "engine/data/data.h"
#include "game/racers/character/parts/driver.h"

namespace engine::fx {
class Animator;
}

namespace Tavrin::Application::Entities {

// The rider of the menu previews (store, unlock and chest screens): only the animated figure, in
// the skin the preview puts on it, and a dance whenever a skin comes out of a chest.
class PreviewDriver : public Driver {
  public:
    static constexpr std::string_view driverPreviewAnimationName = "Character_UI_Preview";
    static constexpr std::string_view danceTypeAnimatorValue = "DanceType";
    static constexpr int kDefaultDancesCount = 4;

    struct Values {
        int dancesCount = kDefaultDancesCount;
        static const engine::data::FieldTable<Values>& Fields();
    };
    void ApplyValues(const Values& values) { dancesCount = values.dancesCount; }

    // The preview state of the animator.
    virtual void PlayPreviewAnimation();
    // PlayPreviewAnimation, then SkinCollected.
    virtual void OnSkinFromChestUnlocked();
    // "DanceType" = one of 1 … dancesCount, each as likely.
    virtual void SkinCollected();

    // Also listen to SkinFromChestUnlocked.
    void Subscribe() override;
    void Unsubscribe() override;

    int dancesCount = kDefaultDancesCount;
    engine::fx::Animator* animator = nullptr;  // the first one below, inactive included

  protected:
    // The rider's creation, then every plain (unskinned) mesh below is switched off: the preview
    // shows the animated figure alone.
    void OnCreate() override;

  private:
    bool listening_ = false;
};

}  // namespace Tavrin::Application::Entities
