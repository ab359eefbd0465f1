#pragma once

#include <memory>

#include "engine/render/mesh.h"

namespace engine::render {

// Unit shapes centred on the origin:
//   Cube 1×1×1; Sphere diameter 1; Capsule radius 0.5, height 2 along y; Cylinder the same;
//   Plane 10×10 in x/z facing +y; Quad 1×1 in x/y facing -z (toward a default camera).
enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

// The shared mesh of a primitive; made at the first request.
const std::shared_ptr<Mesh>& GetPrimitiveMesh(PrimitiveType type);
// A fresh mesh of a primitive, for callers that edit it.
std::shared_ptr<Mesh> CreatePrimitiveMesh(PrimitiveType type);

}  // namespace engine::render
