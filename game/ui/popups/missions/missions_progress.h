#pragma once

#include <optional>

#include "framework/entities/node.h"
#include "framework/templates/children.h"
#include "game/ui/kit/countdown_text.h"

namespace Tavrin::Entities {
class Text;
}  // namespace Tavrin::Entities

namespace Tavrin::Application::Entities {

// A row's bar: shows the progress last seen, and a second later runs up to the progress now. Each
// progress runs once: the mission remembers it as seen as soon as the run starts.
class MissionsProgress : public Tavrin::Entities::Node {
  public:
    static const Templates::Children<MissionsProgress>& ChildTable();
    static constexpr float kRunDelay = 1.f;
    static constexpr float kRunTime = 1.f;

    void Awake() override;
    void OnEnable() override;
    virtual void Refresh();

  private:
    void Show(float value, float reach);

    Tavrin::Entities::Node* progressBackground_ = nullptr;
    Tavrin::Entities::Node* progressForeground_ = nullptr;
    Tavrin::Entities::Text* textProgress_ = nullptr;
    BaseMissionsElement* element_ = nullptr;
    float fullWidth_ = 0.f;
};

// The time left until the next missions, once the game has started.
class MissionsCounter : public Kit::CountdownText {
  protected:
    std::optional<std::int64_t> Target() const override;
};

}  // namespace Tavrin::Application::Entities
