#pragma once

#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "framework/entities/presentation.h"

namespace Tavrin::Panels {

// A presentation that is no UI state: it reads the (screen, popup) pairs it is visible in from the
// names of the text assets under "Prefabs/UI/Panels/data" ("<Panel>-<Screen>-<Popup>", popup
// "null" for none) and shows or hides itself whenever the UI machine reports a change. A panel
// visible in both the old and the new pair stays up without animating again.
class Panel : public Presentations::Presentation {
  public:
    static constexpr std::string_view dataFilesPath = "Prefabs/UI/Panels/data";

    // The pairs it is shown in; read when the panel first wakes.
    const std::set<std::pair<std::string, std::string>>& states() const { return states_; }

    ~Panel() override;

    // Follows the UI machine's two notifications after the presentation's subscriptions.
    void Subscribe() override;
    void Unsubscribe() override;
    void Awake() override;
    void OnDestroy() override;

    virtual void OnStateChanging(std::string_view screen, std::string_view popup);
    virtual void OnStateUpdated(std::string_view screen, std::string_view popup);
    // Show in a listed pair, hide in any other; nothing when IsStateChangeProceedNeeded is false.
    virtual void ProceedStateChange(std::string_view screen, std::string_view popup);
    // False for a panel that manages its own visibility.
    virtual bool IsStateChangeProceedNeeded() { return true; }
    virtual bool IsShowAvailableWithStates(std::string_view screen, std::string_view popup);
    // The same for the UI machine's current screen (none: "") without a popup.
    virtual bool IsShowAvailableWithStates();

  protected:
    // Reads the pairs of this panel's class; a name with fewer than three parts is logged and skipped.
    virtual void LoadStates();

  private:
    void LeaveMachine();

    // The UI machine's changes, joined on the machine running then.
    Connections uiMachine_;
    const void* joinedMachine_ = nullptr;

    std::set<std::pair<std::string, std::string>> states_;
    bool statesLoaded_ = false;
};

}  // namespace Tavrin::Panels
