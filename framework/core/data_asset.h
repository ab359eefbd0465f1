#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/data/data.h"
#include "engine/data/field_table.h"

namespace engine::assets {
class AssetStore;
}

namespace Tavrin {

// A record the designers author as a file: a JSON or YAML object whose key "type" names its class
// ("Tavrin.Settings.Application.Application"), the other keys its fields. The asset is named after
// its file, without the extension. Assets are copyable values so that an overwrite can be staged.
class DataAsset {
  public:
    virtual ~DataAsset() = default;

    // The file name without extension ("settings.application").
    const std::string& name() const { return name_; }
    // The resource path it was loaded from ("Settings/settings.application").
    const std::string& path() const { return path_; }
    // The class name the file gave.
    const std::string& typeName() const { return typeName_; }

    // Runs when the asset has been loaded; may run again if the asset is enabled again.
    virtual void OnEnable() {}
    // Runs on the file's own text once its fields are read, before OnEnable: the place to refuse
    // a value the file gives (a field the file leaves out is not in root). Fails through context.
    virtual void CheckRead(const engine::data::Node& root, engine::data::ReadContext& context) const {
        (void)root;
        (void)context;
    }

    // Overwrites the fields that the text names, through the field table of the asset's
    // registered class. All or nothing: on an engine::data::DataError nothing has changed.
    void Overwrite(engine::data::Format format, std::string_view text, std::string_view source = {});

  protected:
    DataAsset() = default;
    DataAsset(const DataAsset&) = default;
    DataAsset& operator=(const DataAsset&) = default;

  private:
    friend class DataAssets;

    std::string name_;
    std::string path_;
    std::string typeName_;
};

// The classes data-asset files may name, and the loading of those files through the main asset
// store (.json, .yaml and .yml).
class DataAssets {
  public:
    // The key of the class name in every data-asset file.
    static constexpr std::string_view kTypeKey = "type";

    struct Registration {
        std::string typeName;
        std::type_index type;
        std::shared_ptr<DataAsset> (*create)();
        // Reads the fields of an object node into an asset of this class.
        void (*read)(DataAsset&, const engine::data::Node&, engine::data::ReadContext&);
        // The all-or-nothing overwrite from text.
        void (*overwrite)(DataAsset&, engine::data::Format, std::string_view, std::string_view);
    };

    // Lets files name T by typeName. Registering the same pair again does nothing; a name or a
    // class already taken by another fails.
    template <class T>
    static void Register(std::string_view typeName) {
        static_assert(std::is_base_of_v<DataAsset, T>, "a data asset derives from Tavrin::DataAsset");
        static_assert(engine::data::Record<T>, "a data asset declares its own field table");
        Add(Registration{
            std::string(typeName), typeid(T),
            []() -> std::shared_ptr<DataAsset> { return std::make_shared<T>(); },
            [](DataAsset& asset, const engine::data::Node& node, engine::data::ReadContext& context) {
                engine::data::Codec<T>::Read(node, static_cast<T&>(asset), context);
            },
            [](DataAsset& asset, engine::data::Format format, std::string_view text,
               std::string_view source) {
                engine::data::Read(format, text, static_cast<T&>(asset), source);
            }});
    }

    // The registration of a class name or of an exact class; null when there is none.
    static const Registration* Find(std::string_view typeName);
    static const Registration* Find(const std::type_info& type);

    // The data asset at a resource path; cached by the store, so a path gives one object. Fails
    // (an engine::assets::AssetError naming the path and the file) for a missing file, a file
    // without "type", an unknown "type" or a field of the wrong type.
    static std::shared_ptr<DataAsset> Load(std::string_view path);
    // Every data asset in folder and its sub-folders, by resource path. JSON and YAML files
    // without a "type" are plain text assets (settings folders hold both) and are passed over.
    static std::vector<std::shared_ptr<DataAsset>> LoadAll(std::string_view folder);

    // Makes a store able to load data assets; Load and LoadAll do it for the main store.
    static void RegisterLoader(engine::assets::AssetStore& store);

  private:
    static void Add(Registration registration);
};

}  // namespace Tavrin
