#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/data/data_error.h"
#include "engine/data/float_format.h"
#include "engine/data/node.h"

// How each supported value type is read from a Node and written to a Writer. A record's field may
// have any type with a Codec; add a specialization for a new value type next to that type.
namespace engine::data {

template <class T>
struct Codec;  // no default: an unsupported field type fails to compile at its table

template <class T>
concept Codable = requires(const Node& node, T& value, ReadContext& context, Writer& writer) {
    Codec<T>::Read(node, value, context);
    Codec<T>::Write(std::as_const(value), writer);
};

// ---- Scalars ------------------------------------------------------------------------------

template <>
struct Codec<bool> {
    static void Read(const Node& node, bool& out, ReadContext& context) {
        std::optional<bool> value = node.AsBool();
        if (!value) context.Fail("expected true or false");
        out = *value;
    }
    static void Write(bool value, Writer& writer) { writer.Bool(value); }
};

template <class T>
requires(std::integral<T> && !std::same_as<T, bool>) struct Codec<T> {
    static void Read(const Node& node, T& out, ReadContext& context) {
        std::optional<std::int64_t> value = node.AsInt();
        if (!value) context.Fail("expected an integer");
        if (!std::in_range<T>(*value)) {
            context.Fail(std::to_string(*value) + " is out of range (" +
                         std::to_string(std::numeric_limits<T>::min()) + " to " +
                         std::to_string(std::numeric_limits<T>::max()) + ")");
        }
        out = static_cast<T>(*value);
    }
    static void Write(T value, Writer& writer) { writer.Int(static_cast<std::int64_t>(value)); }
};

template <std::floating_point T>
struct Codec<T> {
    static void Read(const Node& node, T& out, ReadContext& context) {
        std::optional<double> value = node.AsDouble();
        if (!value) context.Fail("expected a number");
        if constexpr (std::same_as<T, float>) {
            std::optional<float> narrowed = NarrowToFloat(*value);
            if (!narrowed) context.Fail(FormatNumber(*value) + " is out of range");
            out = *narrowed;
        } else {
            out = static_cast<T>(*value);
        }
    }
    static void Write(T value, Writer& writer) {
        if constexpr (std::same_as<T, float>)
            writer.Number(ShortestDouble(value));
        else
            writer.Number(static_cast<double>(value));
    }
};

template <>
struct Codec<std::string> {
    static void Read(const Node& node, std::string& out, ReadContext& context) {
        std::optional<std::string> value = node.AsString();
        if (!value) context.Fail("expected a string");
        out = std::move(*value);
    }
    static void Write(const std::string& value, Writer& writer) { writer.String(value); }
};

// ---- Enums --------------------------------------------------------------------------------

// An enum reads by integer always (when a name table exists, only the integers it lists), and by
// name when a name table is found next to the enum:
//   constexpr engine::data::EnumName<Display> kDisplayNames[] = {{"None", Display::None}, ...};
//   constexpr std::span<const engine::data::EnumName<Display>> EnumNames(Display) { return kDisplayNames; }
// Named enums are written by name.
template <class E>
struct EnumName {
    std::string_view name;
    E value;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    { EnumNames(E{}) } -> std::convertible_to<std::span<const EnumName<E>>>;
};

template <class E>
requires std::is_enum_v<E>
struct Codec<E> {
    using Underlying = std::underlying_type_t<E>;

    static void Read(const Node& node, E& out, ReadContext& context) {
        if constexpr (NamedEnum<E>) {
            std::span<const EnumName<E>> names = EnumNames(E{});
            if (std::optional<std::int64_t> number = node.AsInt()) {
                Underlying value{};
                Codec<Underlying>::Read(node, value, context);
                // A number the table does not list would reach switches as no known value.
                for (const EnumName<E>& entry : names) {
                    if (entry.value == static_cast<E>(value)) {
                        out = entry.value;
                        return;
                    }
                }
                context.Fail(std::to_string(*number) + " is not one of the listed values");
            }
            std::optional<std::string> name = node.AsString();
            if (!name) context.Fail("expected an enum name or an integer");
            for (const EnumName<E>& entry : names) {
                if (entry.name == *name) {
                    out = entry.value;
                    return;
                }
            }
            std::string known;
            for (const EnumName<E>& entry : names)
                known += (known.empty() ? "" : ", ") + std::string(entry.name);
            context.Fail("unknown name \"" + *name + "\" (expected one of " + known + ")");
        } else {
            Underlying value{};
            Codec<Underlying>::Read(node, value, context);
            out = static_cast<E>(value);
        }
    }
    static void Write(E value, Writer& writer) {
        if constexpr (NamedEnum<E>) {
            for (const EnumName<E>& entry : EnumNames(E{})) {
                if (entry.value == value) {
                    writer.String(entry.name);
                    return;
                }
            }
        }
        writer.Int(static_cast<std::int64_t>(static_cast<Underlying>(value)));
    }
};

// ---- Containers ---------------------------------------------------------------------------

// A list replaces the whole vector; its elements start from their defaults. A null reads as an
// empty list, which is what `key:` with nothing after it means in YAML.
template <Codable E, class A>
struct Codec<std::vector<E, A>> {
    static void Read(const Node& node, std::vector<E, A>& out, ReadContext& context) {
        if (node.kind() == Node::Kind::Null) {
            out.clear();
            return;
        }
        if (node.kind() != Node::Kind::List) context.Fail("expected a list");
        std::vector<E, A> items;
        items.reserve(node.size());
        node.ForEachElement([&](std::size_t index, const Node& element) {
            context.PushIndex(index);
            E item{};
            Codec<E>::Read(element, item, context);
            items.push_back(std::move(item));
            context.Pop();
        });
        out = std::move(items);
    }
    static void Write(const std::vector<E, A>& value, Writer& writer) {
        writer.BeginList();
        for (const auto& item : value) Codec<E>::Write(item, writer);
        writer.EndList();
    }
};

// null clears the optional; any other value fills it (from its current value, or the default).
template <Codable E>
struct Codec<std::optional<E>> {
    static void Read(const Node& node, std::optional<E>& out, ReadContext& context) {
        if (node.kind() == Node::Kind::Null) {
            out.reset();
            return;
        }
        if (!out) out.emplace();
        Codec<E>::Read(node, *out, context);
    }
    static void Write(const std::optional<E>& value, Writer& writer) {
        if (value)
            Codec<E>::Write(*value, writer);
        else
            writer.Null();
    }
};

// ---- Vectors, colours, rotations ----------------------------------------------------------

namespace detail {

inline constexpr std::string_view kAxisKeys[] = {"x", "y", "z", "w"};
inline constexpr std::string_view kColorKeys[] = {"r", "g", "b", "a"};

// Reads N components from a list of exactly N numbers or from an object; an object takes either
// x/y/z/w or r/g/b/a keys and a missing component keeps its value.
template <int N, class V>
void ReadComponents(const Node& node, V* components, ReadContext& context, std::string_view shape) {
    if (node.kind() == Node::Kind::List) {
        if (node.size() != static_cast<std::size_t>(N)) context.Fail("expected " + std::string(shape));
        node.ForEachElement([&](std::size_t index, const Node& element) {
            context.PushIndex(index);
            Codec<V>::Read(element, components[index], context);
            context.Pop();
        });
        return;
    }
    if (node.kind() != Node::Kind::Map) context.Fail("expected " + std::string(shape));
    for (int i = 0; i < N; ++i) {
        for (std::string_view key : {kAxisKeys[i], kColorKeys[i]}) {
            node.VisitMember(key, [&](const Node& element) {
                context.PushKey(key);
                Codec<V>::Read(element, components[i], context);
                context.Pop();
            });
        }
    }
}

template <int N, class V>
void WriteComponents(const V* components, Writer& writer) {
    writer.BeginList(true);
    for (int i = 0; i < N; ++i) Codec<V>::Write(components[i], writer);
    writer.EndList();
}

}  // namespace detail

// glm vectors (and colours held in them): [x, y, z] lists or {x, y, z} / {r, g, b, a} objects.
// Written as compact lists.
template <glm::length_t N, class V, glm::qualifier Q>
struct Codec<glm::vec<N, V, Q>> {
    static constexpr const char* kShape[] = {
        "", "a list of 1 number or an object with x", "a list of 2 numbers or an object with x, y",
        "a list of 3 numbers or an object with x, y, z (or r, g, b)",
        "a list of 4 numbers or an object with x, y, z, w (or r, g, b, a)"};
    static void Read(const Node& node, glm::vec<N, V, Q>& out, ReadContext& context) {
        V components[N];
        for (int i = 0; i < N; ++i) components[i] = out[i];
        detail::ReadComponents<N>(node, components, context, kShape[N]);
        for (int i = 0; i < N; ++i) out[i] = components[i];
    }
    static void Write(const glm::vec<N, V, Q>& value, Writer& writer) {
        V components[N];
        for (int i = 0; i < N; ++i) components[i] = value[i];
        detail::WriteComponents<N>(components, writer);
    }
};

// Rotations as [x, y, z, w] or {x, y, z, w}, the order the block data uses.
template <class V, glm::qualifier Q>
struct Codec<glm::qua<V, Q>> {
    static void Read(const Node& node, glm::qua<V, Q>& out, ReadContext& context) {
        V components[4] = {out.x, out.y, out.z, out.w};
        detail::ReadComponents<4>(node, components, context,
                                  "a list of 4 numbers or an object with x, y, z, w");
        out.x = components[0];
        out.y = components[1];
        out.z = components[2];
        out.w = components[3];
    }
    static void Write(const glm::qua<V, Q>& value, Writer& writer) {
        V components[4] = {value.x, value.y, value.z, value.w};
        detail::WriteComponents<4>(components, writer);
    }
};

}  // namespace engine::data
