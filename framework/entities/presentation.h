#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/data/field_table.h"
#include "framework/core/ui_state.h"
#include "framework/entities/node.h"

namespace Tavrin::Entities {
class Button;
}

namespace Tavrin::Presentations {

// A piece of the interface under the canvas that shows and hides itself on time and locks its
// buttons while it moves. Created hidden at start-up (it hides itself at its first frame) and
// hidden at once on every PreReset; never destroyed.
//
//   hidden  --Show-->  showing (delay)  -->  shown  --Hide-->  hiding (delay)  -->  hidden
//
// A Hide during a show drops the show (its finish and callback never run); a Show during a hide
// finishes the hide at once and shows again. Subclasses animate in the four On… hooks and call
// the base.
class Presentation : public Entities::Node {
  public:
    using Callback = std::function<void()>;

    // Room for its buttons, so its first show (in a race, for the race's panels) does not allocate.
    Presentation();

    struct Values {
        bool shouldLockContentOnStartShowing = true;
        int orderInParent = 0;
        float showingAnimationTime = 0.f;  // seconds; 0 or less: at once
        float hidingAnimationTime = 0.f;
        static const engine::data::FieldTable<Values>& Fields();
    };
    void ApplyValues(const Values& values);

    // Locks the buttons while the show animation runs. Default true.
    bool shouldLockContentOnStartShowing = true;
    // Drawing order under the canvas; higher draws over lower.
    int orderInParent = 0;
    float showingAnimationTime = 0.f;
    float hidingAnimationTime = 0.f;

    // Shows, then calls back when shown; on a shown presentation calls back at once. A refused
    // show (IsShowAvailable false) does nothing.
    void Show() { Show(nullptr); }
    void Show(Callback action);
    // Hides, then calls back when hidden; on a hidden presentation does nothing, not even call back.
    void Hide() { Hide(nullptr); }
    void Hide(Callback action);
    // Hidden now, whatever was running; nothing when already hidden.
    void InstantHide();
    // Hide when shown, else Show.
    virtual void Toggle(Callback action);

    virtual bool IsContentLocked() const { return contentLocked_; }
    // False refuses being shown.
    virtual bool IsShowAvailable() { return true; }
    // Whether it hides itself at its first frame; a presentation visible from the start says false.
    virtual bool IsDisposeOnStartNeeded() { return true; }

    bool isShowAnimationRunning() const { return showAnimationRunning_; }
    bool isHideAnimationRunning() const { return hideAnimationRunning_; }
    // The buttons collected at the last show.
    const std::vector<Entities::Button*>& interactableButtons() const { return interactableButtons_; }

    // Joins PreReset (an instant hide) after the node's subscriptions.
    void Subscribe() override;
    // The first start: hides itself unless IsDisposeOnStartNeeded says otherwise.
    void Start() override;

  protected:
    virtual void OnStartShowing();
    virtual void OnStartHiding();
    virtual void OnFinishShowing();
    virtual void OnFinishHiding();
    // Empties the list, then takes every Button below (inactive ones too).
    virtual void CollectInteractableButtons();
    virtual void ClearInteractableButtons() { interactableButtons_.clear(); }

    // Ties the presentation to the UI state of its bare class name (screens and popups); a popup
    // passes its answer to the back button.
    void LinkToUIState(UIState::BackAnswer back = nullptr);

  private:
    void OnPreReset() { InstantHide(); }
    void LockContent();
    void UnlockContent();
    // Finishes the show (or the hide) after `time` seconds, or at once for 0 or less, then calls back.
    void FinishAfter(bool showing, float time, Callback action);
    // Drops a pending show delay without finishing it.
    void KillShowing();

    std::vector<Entities::Button*> interactableButtons_;
    Entities::TweenSequence showingTween_;
    Entities::TweenSequence hidingTween_;
    bool contentLocked_ = false;
    bool showAnimationRunning_ = false;
    bool hideAnimationRunning_ = false;
};

}  // namespace Tavrin::Presentations
