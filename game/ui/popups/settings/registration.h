#pragma once

namespace Tavrin::Application {

// The settings popup and its switches, the rate screen with its stars, and the square promo panel.
void RegisterSettingsTypes();

}  // namespace Tavrin::Application
