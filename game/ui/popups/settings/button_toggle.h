#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/data/field_table.h"
#include "framework/entities/button.h"
#include "framework/templates/children.h"

namespace Tavrin::Application::Entities {

// An on/off switch that mirrors one service switch: a tap flips the service, then the knob slides
// to the side the service now reports and the track takes its colour. Becoming active shows the
// service's state without animation, so a switch flipped elsewhere is never shown stale.
//
// Template children: "action" (the knob), "background", "foreground" (the coloured track).
class ButtonToggle : public Tavrin::Entities::Button {
  public:
    static const Templates::Children<ButtonToggle>& ChildTable();
    static constexpr glm::vec3 kEnabledPosition{186.f, 0.f, 0.f};
    static constexpr glm::vec3 kDisabledPosition{134.f, 0.f, 0.f};
    static constexpr float kSlideTime = 0.3f;  // seconds
    static constexpr float kSquashTime = 0.15f;

    struct Values : Button::Values {
        glm::vec4 foregroundColorEnabled{0.30f, 0.78f, 0.31f, 1.f};
        glm::vec4 foregroundColorDisabled{0.55f, 0.58f, 0.66f, 1.f};
        static const engine::data::FieldTable<Values>& Fields();
    };
    void ApplyValues(const Values& values);

    Tavrin::Entities::Node* action = nullptr;
    Tavrin::Entities::Node* background = nullptr;
    Tavrin::Entities::Node* foreground = nullptr;
    glm::vec4 foregroundColorEnabled{0.30f, 0.78f, 0.31f, 1.f};
    glm::vec4 foregroundColorDisabled{0.55f, 0.58f, 0.66f, 1.f};

    // Flips the service switch.
    virtual void OnStateChanged() = 0;
    // Shows the state at once.
    virtual void SetState(bool state);
    virtual void SetStateEnabled();
    virtual void SetStateDisabled();
    // Flips the service, then animates to what it reports.
    virtual void ChangeState();
    virtual void ChangeStateEnabled();
    virtual void ChangeStateDisabled();
    // The service switch is on.
    virtual bool GetState() = 0;

    void Awake() override;
    void OnEnable() override;

  protected:
    void OnPointerClick() override;

  private:
    void Show(bool state);
    void Animate(bool state);
};

class ButtonToggleSound : public ButtonToggle {
  public:
    void OnStateChanged() override;
    bool GetState() override;
};

class ButtonToggleMusic : public ButtonToggle {
  public:
    void OnStateChanged() override;
    bool GetState() override;
};

class ButtonToggleHaptic : public ButtonToggle {
  public:
    void OnStateChanged() override;
    bool GetState() override;
};

// The developer mode is locked off here, so this one always slides back to off.
class ButtonToggleDevelop : public ButtonToggle {
  public:
    void OnStateChanged() override;
    bool GetState() override;
};

}  // namespace Tavrin::Application::Entities
