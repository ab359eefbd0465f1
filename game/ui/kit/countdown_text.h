#pragma once

#include <cstdint>
#include <optional>

#include "framework/core/connections.h"
#include "framework/entities/node.h"
#include "framework/templates/children.h"

namespace Tavrin::Entities {
class Text;
}

namespace Tavrin::Application::Kit {

// Hours, minutes and seconds left until a time, in the "text" child's three parts. It refreshes on
// the framework's Update while it shows and rewrites the text only when the time it shows changes,
// once a second.
class CountdownText : public Tavrin::Entities::Node {
  public:
    static const Templates::Children<CountdownText>& ChildTable();
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Refresh();

  protected:
    // The time counted down to; none while there is nothing to show yet.
    virtual std::optional<std::int64_t> Target() const = 0;

  private:
    void Listen(bool on);

    Tavrin::Entities::Text* text_ = nullptr;
    std::int64_t shown_ = -1;
    // Every frame's refresh, while enabled.
    Connections whileEnabled_;
};

}  // namespace Tavrin::Application::Kit
