#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/data/field_table.h"

namespace Tavrin {

// The record of this build, written by continuous integration into the text "Settings/build".
class Build {
  public:
    struct Info {
        int id = 0;
        int number = 0;
        std::string version;
        std::string commit;
        std::string branch;

        static const engine::data::FieldTable<Info>& Fields();
    };
    static constexpr std::string_view resourcePath = "Settings/build";

    // Reads the record on first use (ResourceText); an absent text leaves it empty. A malformed
    // text is logged and leaves it empty too.
    static void EnsureInitialized();

    static const std::optional<Info>& info();
    // Throws Tavrin::Exception when there is no build record.
    static const Info& GetInfo();
};

}  // namespace Tavrin
