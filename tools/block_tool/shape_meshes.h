#pragma once

#include <string>
#include <string_view>

namespace block_tool {

// The unit shapes blocks are built from, all in one model file: each fits the unit cube centred on
// its origin, so a piece's scale is its size.
class ShapeMeshes {
  public:
    // The model's resource path; a piece's mesh is "<kModelPath>%<shape>".
    static constexpr std::string_view kModelPath = "Models/Blocks/shapes";

    static bool Has(std::string_view shape);
    // "Cube, Cylinder", for messages.
    static std::string NameList();
    // The model file's text (the engine's mesh format).
    static std::string ModelText();
};

}  // namespace block_tool
