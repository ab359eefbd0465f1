/*
 * Generates the vertices and triangles of the basic shapes and wraps them in meshes. Build chooses
 * the shape, fills a Builder through its flat-face, revolved-surface and disc helpers, then moves
 * the finished lists into a new mesh. The helpers append to the same two lists, so indices are
 * offset by the number of vertices already there, and one shape can combine several parts. Shared
 * meshes are built once and cached, while callers that want to edit get a new build.
 */
#include "engine/render/primitives.h"

#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine::render {
namespace {

// Collects the geometry of one shape. Vertices are not merged between parts, so neighbouring parts
// can meet in a hard edge with different normals.
struct Builder {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    std::uint32_t Add(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        vertices.push_back({p, n, uv, glm::vec4(1.f)});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    // A triangle turned to wind clockwise seen from where its vertex normals point.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        glm::vec3 face = glm::cross(vertices[b].position - vertices[a].position,
                                    vertices[c].position - vertices[a].position);
        // The sum of the three normals stands in for the outward direction. If the cross product
        // points against it, swapping b and c reverses the winding, so callers may pass corners in
        // either order.
        glm::vec3 outward = vertices[a].normal + vertices[b].normal + vertices[c].normal;
        if (glm::dot(face, outward) < 0.f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // A rectangle facing n; u is its right and v its up seen from outside.
    void Face(glm::vec3 centre, glm::vec3 n, glm::vec3 v, glm::vec2 half) {
        // n and v must be perpendicular unit vectors, or u is not a unit vector and the size comes
        // out wrong. For the Quad, n = (0, 0, -1) and v = (0, 1, 0) give u = (1, 0, 0).
        glm::vec3 u = glm::cross(n, v);
        glm::vec3 du = u * half.x, dv = v * half.y;
        auto base = static_cast<std::uint32_t>(vertices.size());
        Add(centre - du - dv, n, {0, 0});
        Add(centre - du + dv, n, {0, 1});
        Add(centre + du + dv, n, {1, 1});
        Add(centre + du - dv, n, {1, 0});
        // The corners run lower left, upper left, upper right, lower right, which is already
        // clockwise from outside, so Triangle is not needed here.
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // Rings of a surface of revolution about y: radius and height per ring, normals given.
    void Lathe(std::span<const glm::vec3> profile, std::span<const glm::vec2> normals, int segments) {
        // In a profile entry x is the radius, y the height and z the v texture coordinate of the
        // ring. A ring has segments + 1 vertices: the last repeats the first position but has u =
        // 1 instead of 0, so the texture does not run backwards across the seam.
        auto base = static_cast<std::uint32_t>(vertices.size());
        const auto rings = static_cast<std::uint32_t>(profile.size());
        for (std::uint32_t r = 0; r < rings; ++r)
            for (int s = 0; s <= segments; ++s) {
                float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
                glm::vec3 dir(std::cos(a), 0.f, std::sin(a));
                glm::vec3 p = dir * profile[r].x + glm::vec3(0, profile[r].y, 0);
                glm::vec3 n = glm::normalize(dir * normals[r].x + glm::vec3(0, normals[r].y, 0));
                Add(p, n, {static_cast<float>(s) / static_cast<float>(segments), profile[r].z});
            }
        const auto stride = static_cast<std::uint32_t>(segments + 1);
        for (std::uint32_t r = 0; r + 1 < rings; ++r)
            for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
                std::uint32_t a = base + r * stride + s, b = a + 1, c = a + stride, d = c + 1;
                // At a pole the ring shrinks to a point and the triangle with two corners on it
                // would have no area, so it is left out. The test is > 0 because the cosine at a
                // pole can round to slightly below zero. The sphere's 16 bands of 24 segments thus
                // give 14 * 48 + 2 * 24 = 720 triangles.
                if (profile[r].x > 0.f || profile[r + 1].x > 0.f) {
                    if (profile[r].x > 0.f) Triangle(a, b, d);
                    if (profile[r + 1].x > 0.f) Triangle(a, d, c);
                }
            }
    }
    // A fan around a centre vertex. Triangle takes the winding from n, so the same loop serves a
    // top and a bottom cap. The texture coordinates place the rim on the circle of radius 0.5
    // inside the unit square.
    void Disc(float y, float radius, glm::vec3 n, int segments) {
        std::uint32_t centre = Add({0, y, 0}, n, {0.5f, 0.5f});
        auto first = static_cast<std::uint32_t>(vertices.size());
        for (int s = 0; s <= segments; ++s) {
            float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            Add({std::cos(a) * radius, y, std::sin(a) * radius}, n,
                {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
        }
        for (int s = 0; s < segments; ++s)
            Triangle(centre, first + static_cast<std::uint32_t>(s),
                     first + static_cast<std::uint32_t>(s) + 1);
    }
};

// A quarter circle of latitude from fromLat to fromLat + 90 degrees, centred at height centreY.
void Arc(std::vector<glm::vec3>& profile, std::vector<glm::vec2>& normals, float radius, float centreY,
         float fromLat, int steps) {
    for (int i = 0; i <= steps; ++i) {
        float lat = fromLat + glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(steps);
        profile.push_back({radius * std::cos(lat), centreY + radius * std::sin(lat), 0.f});
        normals.push_back({std::cos(lat), std::sin(lat)});
    }
}

std::shared_ptr<Mesh> Build(PrimitiveType type) {
    Builder b;
    const char* name = "";
    switch (type) {
        case PrimitiveType::Cube: {
            name = "Cube";
            const glm::vec2 h(0.5f);
            // Six faces with four vertices of their own, 24 in all, keep the normals flat and give
            // each face the full texture.
            b.Face({0, 0, -0.5f}, {0, 0, -1}, {0, 1, 0}, h);
            b.Face({0, 0, 0.5f}, {0, 0, 1}, {0, 1, 0}, h);
            b.Face({-0.5f, 0, 0}, {-1, 0, 0}, {0, 1, 0}, h);
            b.Face({0.5f, 0, 0}, {1, 0, 0}, {0, 1, 0}, h);
            b.Face({0, 0.5f, 0}, {0, 1, 0}, {0, 0, 1}, h);
            b.Face({0, -0.5f, 0}, {0, -1, 0}, {0, 0, -1}, h);
            break;
        }
        case PrimitiveType::Quad:
            name = "Quad";
            b.Face({0, 0, 0}, {0, 0, -1}, {0, 1, 0}, glm::vec2(0.5f));
            break;
        case PrimitiveType::Plane:
            name = "Plane";
            b.Face({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, glm::vec2(5.f));
            break;
        case PrimitiveType::Sphere: {
            name = "Sphere";
            std::vector<glm::vec3> profile;
            std::vector<glm::vec2> normals;
            const int rings = 16;
            for (int i = 0; i <= rings; ++i) {
                float lat = -glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / rings;
                profile.push_back(
                    {0.5f * std::cos(lat), 0.5f * std::sin(lat), static_cast<float>(i) / rings});
                normals.push_back({std::cos(lat), std::sin(lat)});
            }
            b.Lathe(profile, normals, 24);
            break;
        }
        case PrimitiveType::Cylinder: {
            name = "Cylinder";
            // The side has horizontal normals; the two discs below bring their own rim vertices
            // with vertical normals, which keeps the edges sharp.
            const std::array<glm::vec3, 2> profile = {glm::vec3(0.5f, -1.f, 0.f), glm::vec3(0.5f, 1.f, 1.f)};
            const std::array<glm::vec2, 2> normals = {glm::vec2(1, 0), glm::vec2(1, 0)};
            b.Lathe(profile, normals, 24);
            b.Disc(1.f, 0.5f, {0, 1, 0}, 24);
            b.Disc(-1.f, 0.5f, {0, -1, 0}, 24);
            break;
        }
        case PrimitiveType::Capsule: {
            name = "Capsule";
            std::vector<glm::vec3> profile;
            std::vector<glm::vec2> normals;
            // The lower arc climbs from y = -1 to -0.5 and the upper from 0.5 to 1. Both contain a
            // ring of radius 0.5 at the equator, and Lathe joins those two rings into the straight
            // side.
            Arc(profile, normals, 0.5f, -0.5f, -glm::half_pi<float>(), 8);
            Arc(profile, normals, 0.5f, 0.5f, 0.f, 8);
            // Arc leaves v at 0, so it is set here from the height: y = -1 gives 0, y = -0.5 gives
            // 0.25 and y = 1 gives 1.
            for (auto& p : profile) p.z = (p.y + 1.f) * 0.5f;
            b.Lathe(profile, normals, 24);
            break;
        }
    }
    auto mesh = Mesh::Create(name);
    mesh->Set(std::move(b.vertices), std::move(b.indices));
    return mesh;
}

}  // namespace

const std::shared_ptr<Mesh>& GetPrimitiveMesh(PrimitiveType type) {
    // Indexed by the enum value, so a new PrimitiveType needs a larger array as well as a case in
    // Build. Edits to a cached mesh show up for everyone who uses it.
    static std::array<std::shared_ptr<Mesh>, 6> cache;
    auto& slot = cache[static_cast<size_t>(type)];
    if (!slot) slot = Build(type);
    return slot;
}

std::shared_ptr<Mesh> CreatePrimitiveMesh(PrimitiveType type) {
    return Build(type);
}

}  // namespace engine::render
