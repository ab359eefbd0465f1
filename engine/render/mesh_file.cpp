/*
 * Converts between meshes and a JSON document of flat number lists. On the reading side,
 * ReadMeshFileVersion yields the version that ReadMeshSkin needs, and ReadNumbers checks the lists
 * it takes apart; problems are thrown as runtime errors naming the key at fault. WriteMeshFile
 * does the reverse for whole meshes, with skins in the layout ReadMeshSkin accepts.
 */
#include "engine/render/mesh_file.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/render/mesh.h"

namespace engine::render {

using nlohmann::json;

namespace {

// Being marked noreturn lets callers use it as a guard and rely on the checked value afterwards.
[[noreturn]] void Fail(const std::string& key, const std::string& reason) {
    throw std::runtime_error("\"" + key + "\": " + reason);
}

}  // namespace

namespace detail {

// A stride of 0 turns the length check off. With stride 4, a list of 7 is refused, while an empty
// list passes, so callers that need an exact count check it themselves.
std::vector<float> ReadNumbers(const json& value, const std::string& key, size_t stride) {
    if (!value.is_array()) Fail(key, "expected a list of numbers");
    std::vector<float> out;
    out.reserve(value.size());
    for (const json& v : value) {
        if (!v.is_number()) Fail(key, "expected a list of numbers");
        out.push_back(v.get<float>());
    }
    if (stride && out.size() % stride) Fail(key, "length is not a multiple of " + std::to_string(stride));
    return out;
}

int ReadMeshFileVersion(const json& document) {
    // A document without the key counts as version 1.
    if (!document.contains("version")) return 1;
    const json& v = document["version"];
    // The type test comes first, so a string or 2.0 is reported here rather than converted.
    if (!v.is_number_integer() || v.get<int>() < 1 || v.get<int>() > kMeshFileVersion)
        Fail("version", "expected 1 to " + std::to_string(kMeshFileVersion) + ", got " + v.dump());
    return v.get<int>();
}

// The mesh must already hold its vertices, as their count decides how many influences are
// expected. Nothing is stored in the mesh until the final SetSkin call, so a failed check before
// it leaves the mesh as it was.
void ReadMeshSkin(const json& entry, const std::string& key, int version, Mesh& mesh) {
    const char* fields[] = {"bones", "boneIndices", "boneWeights"};
    bool any = false;
    for (const char* f : fields) {
        if (!entry.contains(f)) continue;
        // Skin fields in a version 1 document are an error rather than being ignored.
        if (version < 2) Fail(key + "." + f, "bones need \"version\": 2");
        any = true;
    }
    // None of the three fields means a rigid mesh; having just some of them is an error.
    if (!any) return;
    for (const char* f : fields)
        if (!entry.contains(f))
            Fail(key + "." + f, "missing (a skinned mesh needs bones, indices and weights)");

    const json& bones = entry["bones"];
    const std::string bonesKey = key + ".bones";
    if (!bones.is_array() || bones.empty()) Fail(bonesKey, "expected a non-empty list");
    if (bones.size() > static_cast<size_t>(Mesh::kMaxBones))
        Fail(bonesKey, std::to_string(bones.size()) + " bones, at most " + std::to_string(Mesh::kMaxBones));
    std::vector<std::string> names;
    std::vector<glm::mat4> bindPoses;
    for (size_t b = 0; b < bones.size(); ++b) {
        const std::string boneKey = bonesKey + "[" + std::to_string(b) + "]";
        const json& bone = bones[b];
        if (!bone.is_object() || !bone.contains("name") || !bone["name"].is_string())
            Fail(boneKey + ".name", "expected the bone's name");
        if (!bone.contains("bindPose")) Fail(boneKey + ".bindPose", "missing");
        std::vector<float> m = ReadNumbers(bone["bindPose"], boneKey + ".bindPose", 16);
        // The stride check alone would let 0 or 32 numbers through.
        if (m.size() != 16) Fail(boneKey + ".bindPose", "expected 16 numbers");
        glm::mat4 pose;
        // The numbers run column by column: number 13 lands in pose[3][1], the y of the
        // translation.
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) pose[c][r] = m[static_cast<size_t>(c * 4 + r)];
        names.push_back(bone["name"].get<std::string>());
        bindPoses.push_back(pose);
    }

    const size_t n = mesh.vertices().size();
    std::vector<float> indices = ReadNumbers(entry["boneIndices"], key + ".boneIndices", 4);
    std::vector<float> weights = ReadNumbers(entry["boneWeights"], key + ".boneWeights", 4);
    // Four numbers belong to each vertex, so 10 positions need lists of 40.
    for (auto [values, field] : {std::pair{&indices, "boneIndices"}, std::pair{&weights, "boneWeights"}})
        if (values->size() / 4 != n)
            Fail(key + "." + field,
                 std::to_string(values->size() / 4) + " entries for " + std::to_string(n) + " positions");
    std::vector<BoneWeights> out(n);
    for (size_t v = 0; v < n; ++v) {
        float total = 0.f;
        for (int i = 0; i < 4; ++i) {
            const float index = indices[v * 4 + static_cast<size_t>(i)];
            const float weight = weights[v * 4 + static_cast<size_t>(i)];
            // The range is tested before the cast, so the value fits an int. The cast then exposes
            // fractions: 1.5 becomes 1 and no longer matches. Slots with zero weight must name a
            // real bone too.
            if (index < 0.f || index >= static_cast<float>(bindPoses.size()) ||
                index != static_cast<float>(static_cast<int>(index)))
                Fail(key + ".boneIndices",
                     "vertex " + std::to_string(v) + ": " + std::to_string(index) + " is not a bone");
            if (weight < 0.f) Fail(key + ".boneWeights", "vertex " + std::to_string(v) + ": negative weight");
            out[v].indices[i] = index;
            out[v].weights[i] = weight;
            total += weight;
        }
        // Must precede the division below, which would otherwise divide by zero.
        if (total <= 0.f) Fail(key + ".boneWeights", "vertex " + std::to_string(v) + " has no weight");
        // Files may give weights on any scale: 2, 1, 1, 0 becomes 0.5, 0.25, 0.25, 0.
        out[v].weights /= total;
    }
    if (!mesh.SetSkin(std::move(out), std::move(bindPoses), std::move(names)))
        Fail(key + ".bones", "the skin does not fit the mesh");
}

}  // namespace detail

// The pointers must not be null, and each sub-mesh range must lie within its mesh's index list,
// since neither is checked here.
std::string WriteMeshFile(std::span<const Mesh* const> meshes) {
    json doc = {{"version", kMeshFileVersion}, {"meshes", json::array()}};
    for (const Mesh* mesh : meshes) {
        json positions = json::array(), normals = json::array(), uvs = json::array(), colours = json::array();
        for (const Vertex& v : mesh->vertices()) {
            for (int i = 0; i < 3; ++i) positions.push_back(v.position[i]);
            for (int i = 0; i < 3; ++i) normals.push_back(v.normal[i]);
            for (int i = 0; i < 2; ++i) uvs.push_back(v.uv[i]);
            for (int i = 0; i < 4; ++i) colours.push_back(v.color[i]);
        }
        json subs = json::array();
        const auto indices = mesh->indices();
        for (const SubMesh& sub : mesh->subMeshes()) {
            json list = json::array();
            // Each sub-mesh carries its own indices instead of a start and count. A start of 6
            // with a count of 3 writes entries 6, 7 and 8, and overlapping ranges repeat the
            // shared entries.
            for (std::uint32_t i = 0; i < sub.indexCount; ++i) list.push_back(indices[sub.indexStart + i]);
            subs.push_back({{"name", sub.name}, {"indices", std::move(list)}});
        }
        json entry = {{"name", mesh->name()},          {"positions", std::move(positions)},
                      {"normals", std::move(normals)}, {"uvs", std::move(uvs)},
                      {"colors", std::move(colours)},  {"subMeshes", std::move(subs)}};
        // Rigid meshes leave all three skin fields out, because a reader that finds one demands
        // the others.
        if (mesh->isSkinned()) {
            json bones = json::array();
            for (int b = 0; b < mesh->boneCount(); ++b) {
                const glm::mat4& pose = mesh->bindPoses()[static_cast<size_t>(b)];
                json m = json::array();
                // Same column order as ReadMeshSkin uses, so a pose keeps its layout.
                for (int c = 0; c < 4; ++c)
                    for (int r = 0; r < 4; ++r) m.push_back(pose[c][r]);
                const auto names = mesh->boneNames();
                // ReadMeshSkin insists on a name string for every bone, so unnamed bones get an
                // empty one.
                bones.push_back({{"name", names.empty() ? std::string() : names[static_cast<size_t>(b)]},
                                 {"bindPose", std::move(m)}});
            }
            json boneIndices = json::array(), boneWeights = json::array();
            for (const BoneWeights& w : mesh->boneWeights())
                for (int i = 0; i < 4; ++i) {
                    // Indices are stored as floats but written as whole numbers, 3 rather than
                    // 3.0.
                    boneIndices.push_back(static_cast<int>(w.indices[i]));
                    boneWeights.push_back(w.weights[i]);
                }
            entry["bones"] = std::move(bones);
            entry["boneIndices"] = std::move(boneIndices);
            entry["boneWeights"] = std::move(boneWeights);
        }
        doc["meshes"].push_back(std::move(entry));
    }
    return doc.dump(1) + "\n";
}

}  // namespace engine::render
