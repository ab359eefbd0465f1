#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine::render {

class Mesh;

// The .mesh format. Version 1 (no "version" key) holds rigid meshes; version 2 adds, per mesh,
// "bones": [{"name", "bindPose": 16 numbers, column by column}], "boneIndices" and "boneWeights"
// (4 per vertex; weights are scaled to add up to 1). Both versions load.
inline constexpr int kMeshFileVersion = 2;

// The meshes as a .mesh document of the current version.
std::string WriteMeshFile(std::span<const Mesh* const> meshes);

namespace detail {
// A flat list of numbers whose length is a multiple of stride (0: any length); throws naming key.
std::vector<float> ReadNumbers(const nlohmann::json& value, const std::string& key, std::size_t stride);
// Reads the skin keys of one mesh entry (key is its place, "meshes[0]") into mesh, whose
// vertices are already set. Throws std::runtime_error naming the key at fault.
void ReadMeshSkin(const nlohmann::json& entry, const std::string& key, int version, Mesh& mesh);
// The document's version; throws for one this build cannot read.
int ReadMeshFileVersion(const nlohmann::json& document);
}  // namespace detail

}  // namespace engine::render
