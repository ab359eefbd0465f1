#pragma once

#include <string>

#include "engine/data/field_table.h"
#include "framework/entities/node.h"

namespace Tavrin::Application::Entities {

// A node that wears one of a numbered set of meshes: "<prefix><index>" from the mesh cache.
class SkinChanger : public Tavrin::Entities::Node {
  public:
    struct Values {
        std::string prefix;
        static const engine::data::FieldTable<Values>& Fields() {
            static const engine::data::FieldTable<Values> table{{"prefix", &Values::prefix}};
            return table;
        }
    };
    void ApplyValues(const Values& values) { prefix = values.prefix; }

    // The node's mesh filter takes the cached mesh named prefix + index.
    virtual void SetSkin(int index);

    std::string prefix;
};

}  // namespace Tavrin::Application::Entities
