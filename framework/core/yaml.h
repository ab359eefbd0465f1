#pragma once

#include "framework/core/json.h"

namespace Tavrin {

// YAML by field name; JSON text is valid YAML and reads here too.
using Yaml = Detail::TextFormat<engine::data::Format::Yaml>;

}  // namespace Tavrin
