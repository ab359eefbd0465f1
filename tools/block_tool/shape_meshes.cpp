/*
 * Builds the shape meshes in code and writes them as the JSON text of one model. ModelText calls
 * Cube and Cylinder, which fill a MeshData with vertices and triangle indices. Has and NameList
 * answer from the list of names, which the description reader uses to check shapes.
 */
#include "tools/block_tool/shape_meshes.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>
#include <vector>

#include "tools/block_tool/json_number.h"

namespace block_tool {
namespace {

using nlohmann::ordered_json;

// Keep in step with ModelText: a name added only here would pass the check without having a mesh.
constexpr std::string_view kShapes[] = {"Cube", "Cylinder"};

// Five decimals keep the files short and the same on every machine.
double Rounded(double value) {
    // For example 0.5 * cos(15 degrees) = 0.482963 becomes 0.48296.
    const double r = std::round(value * 1e5) / 1e5;
    return r == 0.0 ? 0.0 : r;  // no "-0.0"
}

struct MeshData {
    nlohmann::ordered_json positions = nlohmann::ordered_json::array(),
                           normals = nlohmann::ordered_json::array();
    std::vector<unsigned> indices;
    void Vertex(double x, double y, double z, double nx, double ny, double nz) {
        for (double v : {x, y, z}) positions.push_back(JsonNumber(Rounded(v)));
        for (double v : {nx, ny, nz}) normals.push_back(JsonNumber(Rounded(v)));
    }
    // Three numbers per vertex, so this is also the index the next vertex will get.
    unsigned count() const { return static_cast<unsigned>(positions.size() / 3); }
    ordered_json ToJson(std::string_view name) const {
        return {{"name", name},
                {"positions", positions},
                {"normals", normals},
                {"subMeshes", ordered_json::array({{{"name", "main"}, {"indices", indices}}})}};
    }
};

// Six faces of four vertices each, front faces clockwise seen from outside (left-handed space).
MeshData Cube() {
    MeshData mesh;
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign : {-1, 1}) {
            // The two axes other than `axis`, in rising order: y, z for x; x, z for y; x, y for z.
            const int u = axis == 0 ? 1 : 0, v = axis == 2 ? 1 : 2;
            const unsigned base = mesh.count();
            // The corners go round the face, so 0, 1, 2 and 0, 2, 3 split it along one diagonal.
            // Corners are not shared between faces, because each face needs its own normal: 24
            // vertices and 36 indices in all.
            for (auto [du, dv] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
                double p[3] = {0, 0, 0}, n[3] = {0, 0, 0};
                p[axis] = 0.5 * sign;
                p[u] = 0.5 * du;
                p[v] = 0.5 * dv;
                n[axis] = sign;
                mesh.Vertex(p[0], p[1], p[2], n[0], n[1], n[2]);
            }
            // The u, v order of the y faces turns the other way round.
            const bool forward = (sign > 0) != (axis == 1);
            for (unsigned i :
                 forward ? std::vector<unsigned>{0, 1, 2, 0, 2, 3} : std::vector<unsigned>{0, 2, 1, 0, 3, 2})
                mesh.indices.push_back(base + i);
        }
    }
    return mesh;
}

// A side of `sides` quads with smooth normals, and two capped ends.
MeshData Cylinder(int sides = 24) {
    MeshData mesh;
    auto angle = [&](int i) { return 2.0 * std::numbers::pi * i / sides; };
    // One column more than there are sides: the last repeats the first to close the ring, giving
    // 50 side vertices for 24 sides.
    for (int i = 0; i <= sides; ++i) {
        const double x = 0.5 * std::cos(angle(i)), z = 0.5 * std::sin(angle(i));
        // The radius is 0.5, so doubling x and z gives a normal of length 1.
        mesh.Vertex(x, -0.5, z, x * 2, 0, z * 2);
        mesh.Vertex(x, 0.5, z, x * 2, 0, z * 2);
    }
    for (unsigned i = 0; i < static_cast<unsigned>(sides); ++i) {
        // Column i holds its bottom vertex at 2i and its top at 2i + 1; the next column follows at
        // b + 2 and b + 3.
        const unsigned b = 2 * i;
        for (unsigned k : {b, b + 1, b + 3, b, b + 3, b + 2}) mesh.indices.push_back(k);
    }
    for (int ny : {1, -1}) {
        const unsigned centre = mesh.count();
        mesh.Vertex(0, 0.5 * ny, 0, 0, ny, 0);
        // The rim is made again for each cap, as its normals point along y and not outwards.
        for (int i = 0; i <= sides; ++i)
            mesh.Vertex(0.5 * std::cos(angle(i)), 0.5 * ny, 0.5 * std::sin(angle(i)), 0, ny, 0);
        for (unsigned i = 0; i < static_cast<unsigned>(sides); ++i) {
            const unsigned a = centre + 1 + i, b = centre + 2 + i;
            // Seen from outside, the two caps turn opposite ways, so the bottom one swaps its rim
            // vertices to keep its front face outwards.
            for (unsigned k :
                 ny > 0 ? std::vector<unsigned>{centre, b, a} : std::vector<unsigned>{centre, a, b})
                mesh.indices.push_back(k);
        }
    }
    return mesh;
}

}  // namespace

bool ShapeMeshes::Has(std::string_view shape) {
    for (std::string_view s : kShapes)
        if (s == shape) return true;
    return false;
}

std::string ShapeMeshes::NameList() {
    std::string list;
    for (std::string_view s : kShapes) list += (list.empty() ? "" : ", ") + std::string(s);
    return list;
}

std::string ShapeMeshes::ModelText() {
    const ordered_json model = {
        {"meshes", ordered_json::array({Cube().ToJson("Cube"), Cylinder().ToJson("Cylinder")})}};
    return model.dump(1) + "\n";
}

}  // namespace block_tool
