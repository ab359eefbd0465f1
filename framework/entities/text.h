#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/data/field_table.h"
#include "framework/entities/node.h"

namespace Tavrin::Entities {

// A label with a template of numbered placeholders ("{0} of {1}"), shown through the UI text or
// the text mesh of its object, whichever it has.
class Text : public Node {
  public:
    struct Values {
        std::string parameter;
        static const engine::data::FieldTable<Values>& Fields();
    };
    void ApplyValues(const Values& values) { parameter = values.parameter; }

    // The template that SetData fills.
    std::string parameter;

    // The shown text of the UI text and of the text mesh, each when present.
    virtual void SetValue(std::string_view value);
    // The UI text's text, else the text mesh's, else "".
    virtual std::string GetValue() const;
    // Stores the template and shows it as it is.
    virtual void SetText(std::string_view text);
    // The shown text, not the template.
    virtual std::string GetText() const { return GetValue(); }

    // The template with every "{i}" replaced by values[i]; placeholders past the values stay.
    void SetData(std::span<const int> values);
    void SetData(std::span<const std::string> values);
    void SetData(std::initializer_list<int> values) {
        SetData(std::span<const int>(values.begin(), values.size()));
    }

    // The filling itself, for callers without an entity.
    static std::string Fill(std::string_view pattern, std::span<const std::string> values);
};

}  // namespace Tavrin::Entities
