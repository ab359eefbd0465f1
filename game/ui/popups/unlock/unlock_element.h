#pragma once

#include "framework/entities/node.h"
#include "framework/templates/children.h"
#include "game/progression/items/skin_unlock_manager.h"
#include "game/progression/items/skins.h"

namespace Tavrin::Entities {
class Text;
}

namespace Tavrin::Application::Entities {

// What the finish panel asks of an unlock bar, whatever its skin kind.
class IUnlockableElement {
  public:
    virtual ~IUnlockableElement() = default;
    virtual int GetCurrentUnlockedIndex() = 0;
    virtual float GetPreviousUnlockProgress() = 0;
    virtual float GetCurrentUnlockProgress() = 0;
    virtual void StartAnimation() = 0;
    virtual void PauseAnimation() = 0;
    virtual void ResumeAnimation() = 0;
    virtual void UnlockCurrentUnlocked() = 0;
    virtual void RejectCurrentUnlocked() = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    virtual bool IsUnlockInProgress() = 0;
    virtual bool IsUnlockAvailable() = 0;
};

// The bar of one skin kind's unlock target on the finish panel: it fills from the progress shown
// at the last finish to the current one, then opens the offer when the target is complete.
//
// Template children: "background", "foreground" (a filled image), "text" (the percentage).
class BaseUnlockElement : public Tavrin::Entities::Node, public IUnlockableElement {
  public:
    static const Templates::Children<BaseUnlockElement>& ChildTable();
    static constexpr float kPopupDelay = 0.5f;

    void Awake() override;
    void OnEnable() override;

    void StartAnimation() override;
    void PauseAnimation() override { SetTweensSpeed(0.f); }
    void ResumeAnimation() override { SetTweensSpeed(1.f); }
    virtual void ShowUnlockPopup() = 0;
    void Activate() override { Tavrin::Entities::Node::Activate(); }
    void Deactivate() override { Tavrin::Entities::Node::Deactivate(); }

    // The fill and the whole-number percentage of `progress` (0..1).
    void SetProgress(float progress) override;
    float shownProgress() const { return shown_; }

  protected:
    // A won level whose target had no progress yet, or no target at all: a full bar, no animation.
    bool IsFullBarShown();
    virtual bool IsUnlockProgressStarted() = 0;

    Tavrin::Entities::Node* background = nullptr;
    Tavrin::Entities::Node* foreground = nullptr;
    Tavrin::Entities::Text* textProgress = nullptr;

  private:
    float shown_ = 0.f;
};

template <class T>
class UnlockElement : public BaseUnlockElement {
    using Manager = Managers::SkinUnlockManager<T>;

  public:
    int GetCurrentUnlockedIndex() override { return Manager::GetCurrentUnlockedIndex(); }
    float GetPreviousUnlockProgress() override { return Manager::GetPreviousUnlockProgress(); }
    float GetCurrentUnlockProgress() override { return Manager::GetCurrentUnlockProgress(); }
    void UnlockCurrentUnlocked() override { Manager::UnlockCurrentUnlocked(); }
    void RejectCurrentUnlocked() override { Manager::RejectCurrentUnlocked(); }
    bool IsUnlockInProgress() override { return Manager::IsUnlockInProgress(); }
    bool IsUnlockAvailable() override { return Manager::IsUnlockAvailable(); }

  protected:
    bool IsUnlockProgressStarted() override { return Manager::IsUnlockProgressStarted(); }
};

class UnlockElementGlider : public UnlockElement<Items::GliderSkin> {
  public:
    void ShowUnlockPopup() override;
};

class UnlockElementJetpack : public UnlockElement<Items::JetPackSkin> {
  public:
    void ShowUnlockPopup() override;
};

// The holder of the bars: when it shows, a bar shows only while its kind has an unlock target.
class UnlockElementsGroup : public Tavrin::Entities::Node {
  public:
    void OnEnable() override;
};

}  // namespace Tavrin::Application::Entities
