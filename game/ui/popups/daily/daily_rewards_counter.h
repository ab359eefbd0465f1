#pragma once

#include <cstdint>
#include <optional>

#include "game/ui/kit/countdown_text.h"

namespace Tavrin::Application::Entities {

// Hours, minutes and seconds until the next step falls due.
class DailyRewardsCounter : public Kit::CountdownText {
  protected:
    std::optional<std::int64_t> Target() const override;
};

}  // namespace Tavrin::Application::Entities
