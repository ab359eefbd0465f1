/*
 * Wires up the hidden preview rig when it is created, looking up its camera and one parent node
 * per model kind by child name, and turns the objects that carry the spinning node. A missing
 * child or component throws, so code that later receives the rig can use its camera and parents
 * without null checks.
 */
#include "game/ui/previews/renderer_helper.h"

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "framework/core/exception.h"

namespace Tavrin::Application::Entities {

namespace {

engine::SceneObject& Child(engine::SceneObject& root, std::string_view name) {
    engine::SceneObject* child = root.FindChild(name);
    if (child == nullptr)
        throw Exception("Preview rig " + root.name() + " has no child \"" + std::string(name) + "\"");
    return *child;
}

// Being found by name is not enough: the child must also carry a Node, because models are attached
// to it as entities.
Tavrin::Entities::Node* ParentNode(engine::SceneObject& root, std::string_view name) {
    engine::SceneObject& child = Child(root, name);
    auto* node = child.GetComponent<Tavrin::Entities::Node>();
    if (node == nullptr)
        throw Exception("Preview rig " + root.name() + ": \"" + std::string(name) + "\" is not an entity");
    return node;
}

}  // namespace

void RendererHelper::OnCreate() {
    Node::OnCreate();
    engine::SceneObject& root = object();
    camera = Child(root, "camera").GetComponent<engine::render::Camera>();
    if (camera == nullptr) throw Exception("Preview rig " + root.name() + ": \"camera\" has no camera");
    // Off the frame's camera list: it draws only when a renderer asks, into that renderer's texture.
    camera->SetEnabled(false);
    parents.glider = ParentNode(root, "glider");
    parents.jetpack = ParentNode(root, "jetpack");
    parents.parachute = ParentNode(root, "parachute");
    parents.chest = ParentNode(root, "chest");
    parents.driver = ParentNode(root, "driver");
}

RendererParent::RendererParent() {
    Wants(engine::kUpdate);
}

// The step is multiplied on the right, so it turns about the object's own y axis whatever its
// current tilt. It counts updates, not time: 360 updates make a full turn, which is 6 seconds at
// 60 updates a second.
void RendererParent::Update() {
    engine::Transform& t = object().transform();
    t.SetLocalRotation(t.localRotation() *
                       glm::angleAxis(glm::radians(degreesPerFrame), glm::vec3(0.f, 1.f, 0.f)));
}

}  // namespace Tavrin::Application::Entities
