#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace Tavrin {

namespace Detail {

template <class T>
constexpr std::string_view RawTypeName() {
    return __PRETTY_FUNCTION__;
}

// Cuts "Outer<A::B>::Inner" down to "Inner": the text after the last "::" outside brackets.
constexpr std::string_view StripScopes(std::string_view name) {
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<' || c == '(') ++depth;
        if (c == '>' || c == ')') --depth;
        if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return name.substr(start);
}

// The type's spelling inside the compiler's pretty function name ("[with T = X; ...]" or "[T = X]").
constexpr std::string_view ExtractTypeName(std::string_view pretty) {
    const std::size_t key = pretty.find("T = ");
    if (key == std::string_view::npos) return pretty;
    std::size_t begin = key + 4;
    int depth = 0;
    std::size_t end = begin;
    for (; end < pretty.size(); ++end) {
        const char c = pretty[end];
        if (c == '<' || c == '(' || c == '[') ++depth;
        if (c == '>' || c == ')') --depth;
        if (c == ']') {
            if (depth == 0) break;
            --depth;
        }
        if (depth == 0 && c == ';') break;
    }
    return pretty.substr(begin, end - begin);
}

}  // namespace Detail

// Qualified name of T as the compiler spells it, known at compile time.
template <class T>
constexpr std::string_view TypeName() {
    return Detail::ExtractTypeName(Detail::RawTypeName<T>());
}

// Class name of T without namespaces or enclosing classes: what states and pools are keyed by.
template <class T>
constexpr std::string_view BareTypeName() {
    return Detail::StripScopes(TypeName<T>());
}

// The same for a type known only at run time (the dynamic type of an object).
std::string TypeName(const std::type_info& type);
std::string TypeName(std::type_index type);
std::string BareTypeName(const std::type_info& type);

}  // namespace Tavrin
