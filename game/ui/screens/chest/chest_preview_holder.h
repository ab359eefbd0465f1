#pragma once

#include "framework/entities/node.h"
#include "framework/templates/children.h"

namespace Tavrin::Application::Entities {

// The glow behind a prize: lights turning and breathing while it shows.
class ChestPreviewHolder : public Tavrin::Entities::Node {
  public:
    static const Templates::Children<ChestPreviewHolder>& ChildTable();
    Tavrin::Entities::Node* decorationLights = nullptr;
    Tavrin::Entities::Node* decorationStart = nullptr;

    void Awake() override;
    void OnEnable() override;
};

}  // namespace Tavrin::Application::Entities
