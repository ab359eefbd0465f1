#pragma once

#include "framework/panels/panel.h"

namespace Tavrin::Application::Panels {

// The base of every game panel.
class Panel : public Tavrin::Panels::Panel {};

}  // namespace Tavrin::Application::Panels
