/*
 * Shows text on the UI text and the text mesh of an object, either of them or both, and fills
 * numbered templates for it. SetText stores the template in parameter and shows it raw; SetData
 * passes it through Fill and shows the result, leaving parameter unchanged so that it can be
 * filled again. Both display through SetValue, so an override of that sees each change.
 */
#include "framework/entities/text.h"

#include <vector>

#include "engine/render/text_mesh.h"
#include "engine/ui/text.h"

namespace Tavrin::Entities {

const engine::data::FieldTable<Text::Values>& Text::Values::Fields() {
    static const engine::data::FieldTable<Values> table{{"parameter", &Values::parameter}};
    return table;
}

void Text::SetValue(std::string_view value) {
    if (auto* text = GetComponent<engine::ui::Text>()) text->text.assign(value);
    if (auto* mesh = GetComponent<engine::render::TextMesh>()) mesh->text.assign(value);
}

std::string Text::GetValue() const {
    if (auto* text = GetComponent<engine::ui::Text>()) return text->text;
    if (auto* mesh = GetComponent<engine::render::TextMesh>()) return mesh->text;
    return {};
}

void Text::SetText(std::string_view text) {
    parameter.assign(text);
    SetValue(parameter);
}

std::string Text::Fill(std::string_view pattern, std::span<const std::string> values) {
    std::string result(pattern);
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::string key(1, '{');
        key.append(std::to_string(i)).push_back('}');
        // The search resumes behind the inserted value, so a value that contains its own key, such
        // as "{0}" for index 0, cannot loop forever. "{0} of {1}" with "3" and "10" becomes "3 of
        // {1}", then "3 of 10".
        for (std::size_t at = result.find(key); at != std::string::npos;
             at = result.find(key, at + values[i].size()))
            result.replace(at, key.size(), values[i]);
    }
    return result;
}

void Text::SetData(std::span<const std::string> values) {
    SetValue(Fill(parameter, values));
}

void Text::SetData(std::span<const int> values) {
    std::vector<std::string> texts;
    texts.reserve(values.size());
    for (int value : values) texts.push_back(std::to_string(value));
    // The explicit span selects the string overload; texts lives until that call returns.
    SetData(std::span<const std::string>(texts));
}

}  // namespace Tavrin::Entities
