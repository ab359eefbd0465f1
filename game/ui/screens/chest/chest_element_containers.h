#pragma once

#include "framework/entities/button.h"
#include "framework/entities/node.h"
#include "framework/templates/children.h"

namespace Tavrin::Entities {
class Text;
}

namespace Tavrin::Application::Entities {

class ChestElement;
class RendererPreview;

// One content of a chest slot; it finds its slot when created.
class ChestElementContainer : public Tavrin::Entities::Node {
  public:
    ChestElement* element = nullptr;

    void Awake() override;
};

// The closed chest: its background is the slot's tap target.
class ChestElementContainerClose : public ChestElementContainer {
  public:
    static const Templates::Children<ChestElementContainerClose>& ChildTable();
    Tavrin::Entities::Button* background = nullptr;

    void Awake() override;
};

// The coins of an opened chest. Showing it pays the slot's coins, once per opening: showing it
// again (the slot's hierarchy switched off and on) shows the amount and pays nothing.
class ChestElementContainerOpenWithCurrency : public ChestElementContainer {
  public:
    static const Templates::Children<ChestElementContainerOpenWithCurrency>& ChildTable();
    Tavrin::Entities::Text* text = nullptr;
    Tavrin::Entities::Node* icon = nullptr;

    void Awake() override;
    void OnEnable() override;
};

// The driver skin a best chest gives, or the chest's top when none is locked.
class ChestElementContainerOpenWithItem : public ChestElementContainer {
  public:
    static const Templates::Children<ChestElementContainerOpenWithItem>& ChildTable();
    RendererPreview* preview = nullptr;

    void Awake() override;
    void OnEnable() override;
};

}  // namespace Tavrin::Application::Entities
