/*
 * Registers the engine's camera and UI components, and the framework's own UI entities, in
 * ComponentTypes so that a template can name them. For an engine component, an adapter record of
 * optional fields is read from the template's node through its field table and kept as stored
 * values. Applying those values later writes the fields the template gave onto a live component
 * and leaves the others as they were. Names of enum values and layers, and asset paths, stay plain
 * strings in the record and are resolved only at that later step. The entities go through
 * ComponentTypes' own registration, except the particles button, which gets a reader that fills
 * two records from one node.
 */
#include "framework/templates/ui_component_types.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/core/layers.h"
#include "engine/data/data.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/entities/button.h"
#include "framework/entities/camera.h"
#include "framework/entities/canvas.h"
#include "framework/entities/particles_button.h"
#include "framework/entities/presentation.h"
#include "framework/entities/text.h"
#include "framework/panels/panel.h"
#include "framework/popups/popup.h"
#include "framework/screens/screen.h"
#include "framework/templates/component_types.h"

namespace Tavrin::Templates {
namespace {

namespace ui = engine::ui;
namespace render = engine::render;
using engine::data::FieldTable;

// Writes the value only when the template gave one. An absent key leaves the component's current
// value alone, so the defaults live in the component class and are not repeated in the records.
template <class T>
void Set(T& target, const std::optional<T>& value) {
    if (value) target = *value;
}

// One row of a table that maps the spelling used in a template to an enum value. The name is a
// view, so it must point at text that lives as long as the table; the tables here use string
// literals.
template <class E>
struct Named {
    std::string_view name;
    E value;
};

// Looks a stored name up in a table by exact, case-sensitive comparison and writes the matching
// enum value. An absent name leaves the target alone. The enum type is deduced from both the
// target and the table, so pairing a field with another enum's table does not compile. The array
// length is deduced too, so a new row needs no other change here.
template <class E, std::size_t N>
void SetNamed(E& target, const std::optional<std::string>& value, const Named<E> (&names)[N],
              std::string_view source, std::string_view key) {
    if (!value) return;
    for (const Named<E>& n : names)
        if (n.name == *value) {
            target = n.value;
            return;
        }
    // Reached only when no row matched, with the target still unchanged. For source "menu.prefab",
    // key "clearFlags" and value "Solid" the message reads: menu.prefab: clearFlags: no value is
    // named "Solid".
    throw std::runtime_error(std::string(source) + ": " + std::string(key) + ": no value is named \"" +
                             *value + "\"");
}

// An engine component read through an adapter record V: `void V::Apply(C&, source) const`.
template <class C, class V>
void RegisterEngine(std::string fullName) {
    ComponentTypes::Entry entry;
    // The parameter is empty after this move, so whatever needs the name further down has to take
    // it from the entry.
    entry.fullName = std::move(fullName);
    // The short name would shadow the entities of the same name.
    entry.shortName = entry.fullName;
    entry.type = typeid(C);
    entry.add = [](engine::SceneObject& object) -> engine::Component& { return object.AddComponent<C>(); };
    // Runs once per read and returns the filled record together with the code that applies it. The
    // lambda captures nothing, so all it knows of the component is in the types C and V.
    entry.read = [](const engine::data::Node& node,
                    engine::data::ReadContext& context) -> std::shared_ptr<const StoredValues> {
        // The source name is copied into the applier as a string of its own, because the stored
        // values can be applied after the read context is gone and a view into it would dangle.
        return ReadStored<V>(node, context,
                             [source = std::string(context.source())](
                                 const V& values, engine::Component& component, engine::SceneObject&) {
                                 // The cast is unchecked. It holds as long as the component handed
                                 // in is the C that this entry's add function creates.
                                 values.Apply(static_cast<C&>(component), source);
                             });
    };
    ComponentTypes::Register(std::move(entry));
}

// Every field is optional so that "not given" differs from a given false or 0: {"depth": 0} sets
// the depth to 0, while {} keeps the camera's own depth.
struct CameraValues {
    std::optional<bool> orthographic;
    std::optional<float> fieldOfView, orthographicSize, nearClipPlane, farClipPlane, depth;
    std::optional<std::string> clearFlags, renderType;
    std::optional<glm::vec4> backgroundColor;
    std::optional<std::vector<std::string>> cullingMask;

    // The table is built on the first call and lives until the program ends, so the returned
    // reference can be kept. A new field needs a member, a row here and a line in Apply.
    static const FieldTable<CameraValues>& Fields() {
        static const FieldTable<CameraValues> table{{"orthographic", &CameraValues::orthographic},
                                                    {"fieldOfView", &CameraValues::fieldOfView},
                                                    {"orthographicSize", &CameraValues::orthographicSize},
                                                    {"nearClipPlane", &CameraValues::nearClipPlane},
                                                    {"farClipPlane", &CameraValues::farClipPlane},
                                                    {"depth", &CameraValues::depth},
                                                    {"clearFlags", &CameraValues::clearFlags},
                                                    {"renderType", &CameraValues::renderType},
                                                    {"backgroundColor", &CameraValues::backgroundColor},
                                                    {"cullingMask", &CameraValues::cullingMask}};
        return table;
    }
    void Apply(render::Camera& c, std::string_view source) const {
        static constexpr Named<render::CameraClearFlags> kClear[] = {
            {"SolidColor", render::CameraClearFlags::SolidColor},
            {"DepthOnly", render::CameraClearFlags::DepthOnly},
            {"Nothing", render::CameraClearFlags::Nothing}};
        static constexpr Named<render::CameraRenderType> kType[] = {
            {"Base", render::CameraRenderType::Base}, {"Overlay", render::CameraRenderType::Overlay}};
        Set(c.orthographic, orthographic);
        Set(c.fieldOfView, fieldOfView);
        Set(c.orthographicSize, orthographicSize);
        Set(c.nearClipPlane, nearClipPlane);
        Set(c.farClipPlane, farClipPlane);
        Set(c.depth, depth);
        Set(c.backgroundColor, backgroundColor);
        // The two names are checked here and not while reading, so a misspelled one passes the
        // read and throws when the values are applied, after the plain fields above have been
        // written.
        SetNamed(c.clearFlags, clearFlags, kClear, source, "clearFlags");
        SetNamed(c.renderType, renderType, kType, source, "renderType");
        // A given list replaces the whole mask, it does not add to the camera's current one. An
        // empty list therefore sets the mask to 0, while an absent key leaves it untouched.
        if (cullingMask) {
            std::uint32_t mask = 0;
            for (const std::string& name : *cullingMask) {
                const int layer = engine::Layers::NameToLayer(name);
                // This test has to come before the shift below, since shifting by a negative count
                // is undefined.
                if (layer < 0)
                    throw std::runtime_error(std::string(source) + ": cullingMask: no layer is named \"" +
                                             name + "\"");
                // Each layer sets the bit of its index: layers 0 and 5 give 1 | 32 = 33. Order
                // does not matter and a name listed twice changes nothing.
                mask |= 1u << layer;
            }
            // Assigned after the loop, so an unknown layer name throws with the old mask still in
            // place.
            c.cullingMask = mask;
        }
    }
};

struct CanvasValues {
    std::optional<std::string> renderMode;
    std::optional<glm::vec2> referenceResolution;
    std::optional<float> matchWidthOrHeight;
    std::optional<int> sortingOrder;

    static const FieldTable<CanvasValues>& Fields() {
        static const FieldTable<CanvasValues> table{
            {"renderMode", &CanvasValues::renderMode},
            {"referenceResolution", &CanvasValues::referenceResolution},
            {"matchWidthOrHeight", &CanvasValues::matchWidthOrHeight},
            {"sortingOrder", &CanvasValues::sortingOrder}};
        return table;
    }
    void Apply(ui::Canvas& c, std::string_view source) const {
        static constexpr Named<ui::CanvasRenderMode> kModes[] = {
            {"ScreenSpaceOverlay", ui::CanvasRenderMode::ScreenSpaceOverlay},
            {"ScreenSpaceCamera", ui::CanvasRenderMode::ScreenSpaceCamera}};
        // The only step here that can reject a value comes first, so a bad mode name throws before
        // this method has changed the canvas.
        SetNamed(c.renderMode, renderMode, kModes, source, "renderMode");
        Set(c.referenceResolution, referenceResolution);
        Set(c.matchWidthOrHeight, matchWidthOrHeight);
        Set(c.sortingOrder, sortingOrder);
    }
};

// Each of the five pairs is independent: {"sizeDelta": [200, 50]} changes the size alone and keeps
// the anchors, pivot and position the transform already has.
struct RectValues {
    std::optional<glm::vec2> anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;

    static const FieldTable<RectValues>& Fields() {
        static const FieldTable<RectValues> table{{"anchorMin", &RectValues::anchorMin},
                                                  {"anchorMax", &RectValues::anchorMax},
                                                  {"pivot", &RectValues::pivot},
                                                  {"anchoredPosition", &RectValues::anchoredPosition},
                                                  {"sizeDelta", &RectValues::sizeDelta}};
        return table;
    }
    // The source goes unused because there are no names to look up; the parameter is there to fit
    // the call in RegisterEngine.
    void Apply(ui::RectTransform& r, std::string_view) const {
        Set(r.anchorMin, anchorMin);
        Set(r.anchorMax, anchorMax);
        Set(r.pivot, pivot);
        Set(r.anchoredPosition, anchoredPosition);
        Set(r.sizeDelta, sizeDelta);
    }
};

// What every graphic stores.
struct GraphicValues {
    // This base has no field table, so each record derived from it must list color and
    // raycastTarget in its own table, and its Apply must call ApplyGraphic for them to take
    // effect.
    std::optional<glm::vec4> color;
    std::optional<bool> raycastTarget;

    void ApplyGraphic(ui::Graphic& g) const {
        Set(g.color, color);
        Set(g.raycastTarget, raycastTarget);
    }
};

struct ImageValues : GraphicValues {
    std::optional<std::string> sprite, type, fillMethod;
    std::optional<float> fillAmount;
    std::optional<int> fillOrigin;
    std::optional<bool> fillClockwise, preserveAspect;

    static const FieldTable<ImageValues>& Fields() {
        static const FieldTable<ImageValues> table{{"color", &ImageValues::color},
                                                   {"raycastTarget", &ImageValues::raycastTarget},
                                                   {"sprite", &ImageValues::sprite},
                                                   {"type", &ImageValues::type},
                                                   {"fillMethod", &ImageValues::fillMethod},
                                                   {"fillAmount", &ImageValues::fillAmount},
                                                   {"fillOrigin", &ImageValues::fillOrigin},
                                                   {"fillClockwise", &ImageValues::fillClockwise},
                                                   {"preserveAspect", &ImageValues::preserveAspect}};
        return table;
    }
    void Apply(ui::Image& image, std::string_view source) const {
        static constexpr Named<ui::ImageType> kTypes[] = {{"Simple", ui::ImageType::Simple},
                                                          {"Filled", ui::ImageType::Filled},
                                                          {"Sliced", ui::ImageType::Sliced}};
        static constexpr Named<ui::FillMethod> kFills[] = {{"Horizontal", ui::FillMethod::Horizontal},
                                                           {"Vertical", ui::FillMethod::Vertical},
                                                           {"Radial360", ui::FillMethod::Radial360}};
        ApplyGraphic(image);
        // An empty path counts as not given: the image keeps the sprite it has. The load happens
        // on apply, through the main store, so reading a template does not touch the sprite.
        if (sprite && !sprite->empty())
            image.sprite = engine::assets::AssetStore::Main().Load<render::Sprite>(*sprite);
        SetNamed(image.type, type, kTypes, source, "type");
        SetNamed(image.fillMethod, fillMethod, kFills, source, "fillMethod");
        // The fill amount goes through the image's setter, unlike the fields around it, so keep
        // the call when changing this list.
        if (fillAmount) image.SetFillAmount(*fillAmount);
        // A plain number in the template, with no table of names behind it; it is passed on as
        // read.
        Set(image.fillOrigin, fillOrigin);
        Set(image.fillClockwise, fillClockwise);
        Set(image.preserveAspect, preserveAspect);
    }
};

struct RawImageValues : GraphicValues {
    std::optional<std::string> texture;
    std::optional<glm::vec4> uvRect;

    static const FieldTable<RawImageValues>& Fields() {
        static const FieldTable<RawImageValues> table{{"color", &RawImageValues::color},
                                                      {"raycastTarget", &RawImageValues::raycastTarget},
                                                      {"texture", &RawImageValues::texture},
                                                      {"uvRect", &RawImageValues::uvRect}};
        return table;
    }
    void Apply(ui::RawImage& image, std::string_view) const {
        ApplyGraphic(image);
        // As with an image's sprite, an empty path keeps the current texture and does not clear
        // it.
        if (texture && !texture->empty())
            image.texture = engine::assets::AssetStore::Main().Load<render::Texture>(*texture);
        Set(image.uvRect, uvRect);
    }
};

struct TextValues : GraphicValues {
    std::optional<std::string> text, alignment;
    std::optional<float> fontSize, lineSpacing;
    std::optional<bool> richText, bold, wrap;

    static const FieldTable<TextValues>& Fields() {
        static const FieldTable<TextValues> table{
            {"color", &TextValues::color},       {"raycastTarget", &TextValues::raycastTarget},
            {"text", &TextValues::text},         {"alignment", &TextValues::alignment},
            {"fontSize", &TextValues::fontSize}, {"lineSpacing", &TextValues::lineSpacing},
            {"richText", &TextValues::richText}, {"bold", &TextValues::bold},
            {"wrap", &TextValues::wrap}};
        return table;
    }
    void Apply(ui::Text& t, std::string_view source) const {
        using A = render::TextAnchor;
        // The spelling must match in full, row first and then column: "MiddleCenter" is found,
        // "middleCenter" or "Center" throws.
        static constexpr Named<A> kAnchors[] = {
            {"UpperLeft", A::UpperLeft},   {"UpperCenter", A::UpperCenter},   {"UpperRight", A::UpperRight},
            {"MiddleLeft", A::MiddleLeft}, {"MiddleCenter", A::MiddleCenter}, {"MiddleRight", A::MiddleRight},
            {"LowerLeft", A::LowerLeft},   {"LowerCenter", A::LowerCenter},   {"LowerRight", A::LowerRight}};
        ApplyGraphic(t);
        // Here an empty string is a real value and blanks the text, unlike the empty asset paths
        // above, which are skipped.
        Set(t.text, text);
        SetNamed(t.alignment, alignment, kAnchors, source, "alignment");
        Set(t.fontSize, fontSize);
        Set(t.lineSpacing, lineSpacing);
        Set(t.richText, richText);
        Set(t.bold, bold);
        Set(t.wrap, wrap);
    }
};

// Holds no names or paths, so applying it is four independent writes with no lookup that could
// fail.
struct CanvasGroupValues {
    std::optional<float> alpha;
    std::optional<bool> interactable, blocksRaycasts, ignoreParentGroups;

    static const FieldTable<CanvasGroupValues>& Fields() {
        static const FieldTable<CanvasGroupValues> table{
            {"alpha", &CanvasGroupValues::alpha},
            {"interactable", &CanvasGroupValues::interactable},
            {"blocksRaycasts", &CanvasGroupValues::blocksRaycasts},
            {"ignoreParentGroups", &CanvasGroupValues::ignoreParentGroups}};
        return table;
    }
    void Apply(ui::CanvasGroup& g, std::string_view) const {
        Set(g.alpha, alpha);
        Set(g.interactable, interactable);
        Set(g.blocksRaycasts, blocksRaycasts);
        Set(g.ignoreParentGroups, ignoreParentGroups);
    }
};

// A particles button stores a button's values and its own side by side.
void RegisterParticlesButton() {
    using Entities::ParticlesButton;
    // Keeps what EntryOf fills in for the class and replaces only the reader below, which must
    // happen before the entry is moved into the registry.
    ComponentTypes::Entry entry =
        ComponentTypes::EntryOf<ParticlesButton, Entities::Button>("Tavrin.Entities.ParticlesButton");
    // Joins the two records in one object, since an entry's reader returns a single set of stored
    // values.
    struct BothValues {
        Entities::Button::Values button;
        ParticlesButton::Values own;
        // Static, so that its address is an ordinary function pointer, which the stored record
        // below takes as its applier.
        static void ApplyTo(BothValues& values, engine::Component& component, engine::SceneObject&) {
            auto& button = static_cast<ParticlesButton&>(component);
            // The type of the argument picks the overload, one for each record. The button's
            // values go first, so the particles button's own are applied on top of them.
            button.ApplyValues(values.button);
            button.ApplyValues(values.own);
        }
    };
    entry.read = [](const engine::data::Node& node,
                    engine::data::ReadContext& context) -> std::shared_ptr<const StoredValues> {
        auto both =
            std::make_shared<StoredRecord<BothValues, decltype(&BothValues::ApplyTo)>>(&BothValues::ApplyTo);
        // Both reads take the same node, so a template writes the keys of both records in one flat
        // object, without nesting.
        engine::data::Codec<Entities::Button::Values>::Read(node, both->record().button, context);
        engine::data::Codec<ParticlesButton::Values>::Read(node, both->record().own, context);
        return both;
    };
    ComponentTypes::Register(std::move(entry));
}

}  // namespace

// The engine classes get their full name as short name too, so a template has to write
// "engine.ui.Canvas" in full for the engine component. Canvas, Camera, Text and others exist on
// both sides, which is why the full names passed here must stay distinct. These strings are what
// template files refer to, so changing one breaks the files that use it.
void RegisterUIComponentTypes() {
    RegisterEngine<render::Camera, CameraValues>("engine.render.Camera");
    RegisterEngine<ui::Canvas, CanvasValues>("engine.ui.Canvas");
    RegisterEngine<ui::RectTransform, RectValues>("engine.ui.RectTransform");
    RegisterEngine<ui::Image, ImageValues>("engine.ui.Image");
    RegisterEngine<ui::RawImage, RawImageValues>("engine.ui.RawImage");
    RegisterEngine<ui::Text, TextValues>("engine.ui.Text");
    RegisterEngine<ui::CanvasGroup, CanvasGroupValues>("engine.ui.CanvasGroup");

    using Entities::Node;
    ComponentTypes::Register<Entities::Button, Node>("Tavrin.Entities.Button");
    RegisterParticlesButton();
    // The world's block serializers also name the text entity, and may have come first.
    if (!ComponentTypes::Find("Tavrin.Entities.Text"))
        ComponentTypes::Register<Entities::Text, Node>("Tavrin.Entities.Text");
    ComponentTypes::Register<Entities::Camera, Node>("Tavrin.Entities.Camera");
    ComponentTypes::Register<Entities::Canvas, Node>("Tavrin.Entities.Canvas");
    using Presentations::Presentation;
    ComponentTypes::Register<Presentation, Node>("Tavrin.Presentations.Presentation");
    ComponentTypes::Register<Screens::Screen, Presentation>("Tavrin.Screens.Screen");
    ComponentTypes::Register<Popups::Popup, Presentation>("Tavrin.Popups.Popup");
    ComponentTypes::Register<Panels::Panel, Presentation>("Tavrin.Panels.Panel");
}

}  // namespace Tavrin::Templates
