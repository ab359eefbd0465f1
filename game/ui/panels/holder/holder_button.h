#pragma once

#include <string_view>

#include "framework/entities/button.h"
#include "framework/templates/children.h"

namespace Tavrin::Application::Entities {

// The menu's drawer of side buttons. Closed it is a small button; a tap unfolds it to twice the
// width with its open content, whose buttons open the daily rewards or the missions, or fold it
// again. Every switch folds through zero width and swaps the content at that moment. It always
// comes back closed when it is shown again.
//
// Template children: "close" (the closed content) and "open" (the open content, holding the
// buttons "open/dailyRewards", "open/missions" and "open/close").
class HolderButton : public Tavrin::Entities::Button {
  public:
    enum class State { None, Close, Open };
    struct Close {
        static constexpr float hostTargetWidth = 200.f;
        static constexpr float hostTargetHeight = 176.f;
    };
    struct Open {
        static constexpr float hostTargetWidth = 400.f;
        static constexpr float hostTargetHeight = 176.f;
    };
    static constexpr float kFoldTime = 0.2f;
    static constexpr float kUnfoldTime = 0.5f;
    static constexpr std::string_view kContainerOpen = "open";
    static constexpr std::string_view kContainerClose = "close";
    // The daily rewards' button: its popup is shown by name, so it works once that popup exists.
    static constexpr std::string_view kRewardButton = "open/dailyRewards";
    static constexpr std::string_view kMissionsButton = "open/missions";
    static constexpr std::string_view kCloseButton = "open/close";
    static const Templates::Children<HolderButton>& ChildTable();

    void Awake() override;
    void OnEnable() override;

    virtual void ResetContainers();
    virtual void ResetState();
    virtual void OnCloseButtonPressed();
    virtual void OnRewardButtonPressed();
    virtual void OnMissionsButtonPressed();

    State state() const { return state_; }

  protected:
    void OnPointerClick() override;

  private:
    void Enter(State state);
    // The content shown in the open or the closed state.
    Tavrin::Entities::Node& ContainerOf(State state) const;

    Tavrin::Entities::Node* containerOpen_ = nullptr;
    Tavrin::Entities::Node* containerClose_ = nullptr;
    Tavrin::Entities::Button* rewardButton_ = nullptr;
    Tavrin::Entities::Button* missionsButton_ = nullptr;
    Tavrin::Entities::Button* closeButton_ = nullptr;
    State state_ = State::None;
};

// The holder's class for the templates.
void RegisterHolderTypes();

}  // namespace Tavrin::Application::Entities
