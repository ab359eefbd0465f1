/*
 * Declares the records that the reader and writer tests share. Each record with a Fields() table
 * names its members there as pairs of key and member pointer, and reading and writing go through
 * that table. Records nest, a Campaign holding Levels and a Level holding Blocks, so one round
 * trip reaches lists, enums, vectors and optionals at several depths.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/data/data.h"

// Small records shaped like the game's data, covering every kind of field the readers support.
namespace records {

enum class Shape { Flat, Ramp, Jump };
constexpr engine::data::EnumName<Shape> kShapeNames[] = {
    {"Flat", Shape::Flat}, {"Ramp", Shape::Ramp}, {"Jump", Shape::Jump}};
// The argument's value is ignored; its type picks this overload, which is found through the
// namespace of the enum. An enum without such a function has no names to read or write.
constexpr std::span<const engine::data::EnumName<Shape>> EnumNames(Shape) {
    return kShapeNames;
}

// No name table: read and written by integer only.
enum class Tier : int { Low = 0, High = 5 };

struct Block {
    std::string name{};
    Shape shape = Shape::Flat;
    glm::vec3 size{1.f, 1.f, 1.f};

    bool operator==(const Block&) const = default;
    static const engine::data::FieldTable<Block>& Fields() {
        static const engine::data::FieldTable<Block> table{
            {"name", &Block::name}, {"shape", &Block::shape}, {"size", &Block::size}};
        return table;
    }
};

struct Level {
    std::string name = "unnamed";
    int coins = 0;
    float speed = 1.f;
    double weight = 0.0;
    bool bonus = false;
    std::uint8_t lane = 0;
    Tier tier = Tier::Low;
    std::vector<Block> blocks{};
    std::vector<std::string> tags{};
    glm::vec2 offset{0.f};
    glm::vec4 tint{1.f};
    // glm takes w first here, so this is the identity rotation.
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    std::optional<int> limit{};

    // Compares floats exactly, so a round trip must restore the same value, and a Level holding a
    // NaN is unequal even to itself.
    bool operator==(const Level&) const = default;
    static const engine::data::FieldTable<Level>& Fields() {
        static const engine::data::FieldTable<Level> table{
            {"name", &Level::name},     {"coins", &Level::coins},   {"speed", &Level::speed},
            {"weight", &Level::weight}, {"bonus", &Level::bonus},   {"lane", &Level::lane},
            {"tier", &Level::tier},     {"blocks", &Level::blocks}, {"tags", &Level::tags},
            {"offset", &Level::offset}, {"tint", &Level::tint},     {"rotation", &Level::rotation},
            {"limit", &Level::limit}};
        return table;
    }
};

struct Campaign {
    std::string title{};
    std::vector<Level> levels{};

    bool operator==(const Campaign&) const = default;
    static const engine::data::FieldTable<Campaign>& Fields() {
        static const engine::data::FieldTable<Campaign> table{{"title", &Campaign::title},
                                                              {"levels", &Campaign::levels}};
        return table;
    }
};

// A derived record lists its base's members in its own table.
struct BaseSettings {
    int version = 1;
};
struct GameSettings : BaseSettings {
    float gravity = 9.8f;

    static const engine::data::FieldTable<GameSettings>& Fields() {
        // The type of &GameSettings::version is int BaseSettings::*, because the base declares the
        // member, so the table's entries have to accept a base member pointer.
        static const engine::data::FieldTable<GameSettings> table{{"version", &GameSettings::version},
                                                                  {"gravity", &GameSettings::gravity}};
        return table;
    }
};

}  // namespace records
