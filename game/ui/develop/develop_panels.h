#pragma once

#include "framework/templates/children.h"

#include <string>
#include <string_view>

#include "engine/data/field_table.h"
#include "game/ui/panels/menu/level.h"

namespace Tavrin::Entities {
class Button;
class Node;
class Text;
}  // namespace Tavrin::Entities

namespace Tavrin::Application::Panels {

// The level number's previous and next steps for testers. Each step, and each event that would
// bring the buttons up, asks whether develop mode is really on: a player never skips a level.
class LevelDebug : public Level {
  public:
    static const Templates::Children<LevelDebug>& ChildTable();
    static constexpr float kButtonStartX = 42.f;
    static constexpr float kButtonDelay = 0.3f;
    static constexpr float kButtonTime = 0.1f;

    void Awake() override;
    void Subscribe() override;

    virtual void OnDevelopEnabled();
    virtual void OnDevelopDisabled();
    virtual void ShowButtons();
    virtual void HideButtons();
    virtual void OnPreviousButtonPressed();
    virtual void OnNextButtonPressed();

  protected:
    void OnStartShowing() override;

  private:
    void ShowButton(Tavrin::Entities::Button* button, Tavrin::Entities::Node* background);

    Tavrin::Entities::Button* buttonPrevious_ = nullptr;
    Tavrin::Entities::Button* buttonNext_ = nullptr;
    Tavrin::Entities::Node* buttonBackgroundPrevious_ = nullptr;
    Tavrin::Entities::Node* buttonBackgroundNext_ = nullptr;
};

// The build's version, number and branch, up only in develop mode.
class SettingsDebug : public Panel {
  public:
    static const Templates::Children<SettingsDebug>& ChildTable();
    void Awake() override;
    void Subscribe() override;
    bool IsShowAvailable() override;

    void OnDevelopEnabled();
    void OnDevelopDisabled() { Hide(); }

  protected:
    void OnStartShowing() override;

  private:
    Tavrin::Entities::Text* version_ = nullptr;
    Tavrin::Entities::Text* build_ = nullptr;
    Tavrin::Entities::Text* branch_ = nullptr;
};

// The remote parameters as received, for testers: the version they carry, and the whole text in
// an alert.
class Remote : public Panel {
  public:
    static const Templates::Children<Remote>& ChildTable();
    static constexpr std::string_view alertTitle = "Remote Parameters";

    // The panel's own fields a received text may overwrite, by name.
    struct Values {
        std::string version;
        static const engine::data::FieldTable<Values>& Fields();
    };

    std::string version;
    bool isRemoteParametersReceived = false;
    std::string cachedRemoteParameters;

    void Awake() override;
    void Subscribe() override;
    bool IsDisposeOnStartNeeded() override;
    bool IsShowAvailable() override;

    void OnRemoteParametersReceived(const std::string& json);
    virtual void OnInfoButtonPressed();

  private:
    Tavrin::Entities::Text* textReceivedFailed_ = nullptr;
    Tavrin::Entities::Text* textReceivedSucceed_ = nullptr;
    Tavrin::Entities::Text* textVersion_ = nullptr;
    Tavrin::Entities::Button* buttonInfo_ = nullptr;
};

// The coin counter's debug press: 300 coins, in develop mode only.
void AddDebugCoins();

// The develop panels' classes for the templates.
void RegisterDevelopTypes();

}  // namespace Tavrin::Application::Panels
