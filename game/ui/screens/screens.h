#pragma once

#include <string_view>

#include "framework/screens/screen.h"
#include "framework/templates/children.h"

namespace Tavrin::Entities {
class Node;
class Text;
}  // namespace Tavrin::Entities

namespace Tavrin::Application::Screens {

// The base of every game screen.
class Screen : public Tavrin::Screens::Screen {};

// The phase screens: their content is the panels listed for their pairs.
class Menu : public Screen {};
class Game : public Screen {};
class Jetpack : public Screen {};
class Finish : public Screen {};

// The loading screen: visible from the first frame, a bar over the start-up walk (the class names
// only in develop mode), gone once the application has started.
class Preloader : public Screen {
  public:
    static const Templates::Children<Preloader>& ChildTable();
    // The walk's report: the bar of the loading screen, if one exists, follows it.
    static void ReportStep(float progress, std::string_view name);
    static Preloader* instance() { return instance_; }
    static void ForgetInstance() { instance_ = nullptr; }

    bool IsDisposeOnStartNeeded() override { return false; }
    void Awake() override;
    void Start() override;
    void Subscribe() override;
    void OnDestroy() override;

    // The bar's fill, 0..1.
    float progress() const;

  private:
    void OnApplicationStarted() { Hide(); }
    void SetStep(float progress, std::string_view name);

    static inline Preloader* instance_ = nullptr;
    Tavrin::Entities::Node* foreground_ = nullptr;
    Tavrin::Entities::Node* decorationLogo_ = nullptr;
    Tavrin::Entities::Node* decorationGlow_ = nullptr;
    Tavrin::Entities::Node* decorationLights_ = nullptr;
    Tavrin::Entities::Text* description_ = nullptr;
};

// A short notice that a new location has been reached; it hides itself and leads to the menu.
class NewLocationNotification : public Screen {
  public:
    static const Templates::Children<NewLocationNotification>& ChildTable();
    static constexpr float delayAnimationtime = 1.4f;

    void Awake() override;

  protected:
    void OnStartShowing() override;
    void OnFinishShowing() override;
    void OnStartHiding() override;
    void OnFinishHiding() override;

  private:
    Tavrin::Entities::Node* background_ = nullptr;
    // Only its own hide leads to the menu, not a reset's.
    bool hidingItself_ = false;
};

}  // namespace Tavrin::Application::Screens
