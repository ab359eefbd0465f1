#pragma once

#include "framework/entities/node.h"
#include "framework/templates/children.h"

namespace Tavrin::Application::Entities {

// The room's title: the best header takes over once the best chest is open.
class ChestHeaders : public Tavrin::Entities::Node {
  public:
    static const Templates::Children<ChestHeaders>& ChildTable();
    Tavrin::Entities::Node* headerNormal = nullptr;
    Tavrin::Entities::Node* headerBest = nullptr;

    void Awake() override;
    void OnEnable() override;
    void Subscribe() override;

  private:
    void OnBestChestOpened();
};

}  // namespace Tavrin::Application::Entities
