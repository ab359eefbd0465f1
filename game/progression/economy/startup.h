#pragma once

namespace Tavrin::Application::Progression {

// Currency, keys, counters, records, upgrades and chests: data assets and start-up entries.
void RegisterEconomyStartup();

}  // namespace Tavrin::Application::Progression
