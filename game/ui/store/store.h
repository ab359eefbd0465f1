#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "framework/controllers/back_button.h"
#include "framework/core/connections.h"
#include "framework/core/item_data.h"
#include "framework/templates/children.h"
#include "game/ui/previews/renderer_manager.h"
#include "game/ui/screens/screens.h"

namespace Tavrin::Entities {
class Button;
class Node;
}  // namespace Tavrin::Entities

namespace Tavrin::Application::Items {
class BaseStoreTab;
class SimpleItem;
class StorePagePointersPanel;
class StoreTabButtonsPanel;
}  // namespace Tavrin::Application::Items

namespace Tavrin::Application::Entities {
class RendererPreview;
}

namespace Tavrin::Application::Screens {

// The screen of the store tabs: built once when the application has started, opened on the first
// tab, switched by the tab buttons, closed by the return button or a tap on the selected skin.
class BaseStore : public Screen {
  public:
    // The tab shown last, also while the store is hidden.
    static inline Items::BaseStoreTab* activeTab = nullptr;

    std::vector<Items::BaseStoreTab*> storeTabs;
    Items::StorePagePointersPanel* storePagePointersPanel = nullptr;
    Items::StoreTabButtonsPanel* storeTabButtonsPanel = nullptr;

    static const Templates::Children<BaseStore>& ChildTable();
    void Subscribe() override;
    void OnDestroy() override;

    virtual void LoadData();
    virtual void HideStore();
    virtual void TabChangeStarted() {}
    virtual void TabChangeFinished() {}
    virtual void ShowTab(int index, bool force);
    void OnReturnButtonClicked() { HideStore(); }

    bool isLoaded() const { return loaded_; }

  protected:
    void OnStartShowing() override;
    void OnStartHiding() override;
    // The store's tabs, found once, and its return button's click.
    void FindParts();

  private:
    // The back key leaves the store while it is up, as its return button does.
    void AnswerBackKey(bool answer);

    std::optional<Tavrin::Controllers::BackButton::Token> backKey_;

    Tavrin::Entities::Button* returnButton_ = nullptr;
    // The return button's press, heard from its finding to destruction.
    Connections untilDestroyed_;
    bool partsFound_ = false;
    bool loaded_ = false;
};

// The shipped store: its panel slides in over a dimmed backdrop, shows the selected skin in 3D
// (or a tapped locked one as a dark silhouette) and closing it resets the game into the menu.
class Store : public BaseStore {
  public:
    using Skin = Managers::RendererManager::Skin;
    using Texture = Managers::RendererManager::Texture;
    using Renderer = Managers::RendererManager::BaseRenderer;
    // Makes the preview's renderer: the renderer manager's store render, unless a test swaps it.
    using PreviewRenderer = std::shared_ptr<Renderer> (*)(Texture, const Skin&);
    static inline PreviewRenderer previewRenderer = &Managers::RendererManager::RenderStore;

    static constexpr float storeHideOffset = -1500.f;
    static constexpr glm::vec4 kNormalTint{1.f, 1.f, 1.f, 1.f};
    static constexpr glm::vec4 kLockedTint{0.1f, 0.1f, 0.1f, 1.f};

    Tavrin::Entities::Node* background = nullptr;
    Tavrin::Entities::Node* viewBG = nullptr;
    Entities::RendererPreview* preview = nullptr;

    static const Templates::Children<Store>& ChildTable();
    void Subscribe() override;

    void HideStore() override;
    void TabChangeFinished() override;
    virtual void UpdatePreviewNormal();
    virtual void UpdatePreviewLocked(Items::SimpleItem* item);

    // The skin the preview was last asked to show; null before.
    const Skin* previewItem() const { return previewItem_; }

  protected:
    void OnStartShowing() override;
    void OnStartHiding() override;

  private:
    void OnSelectionChanged();
    void OnItemSelected(ItemData) { OnSelectionChanged(); }
    void ShowInPreview(const Items::SimpleItem* item, const glm::vec4& tint);

    const Skin* previewItem_ = nullptr;
};

}  // namespace Tavrin::Application::Screens
