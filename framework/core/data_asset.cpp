/*
 * Turns JSON and YAML files into typed objects through a process-wide registry of classes. A class
 * has to be registered before a file naming it is loaded; the store's loader then looks up the
 * file's type, creates the object, reads its fields, lets it check them and enables it. Loading
 * one path or a whole folder goes through the main store, which gets the loader on first use. An
 * overwrite finds the same registration from the object's own class instead of a name.
 */
#include "framework/core/data_asset.h"

#include <cctype>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/assets/asset_error.h"
#include "engine/assets/asset_store.h"
#include "framework/core/exception.h"

namespace Tavrin {

namespace {

// Two indexes kept in step: the full record by name, and the name by class, so a lookup by class
// takes two steps.
struct Registry {
    std::map<std::string, DataAssets::Registration, std::less<>> byName;
    std::map<std::type_index, std::string> nameByType;
};

Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

bool IsDataFile(std::string_view extension) {
    return extension == "json" || extension == "yaml" || extension == "yml";
}

// Lower case, without the dot, like the store's loaders see it.
std::string ExtensionOf(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// Whatever is not json counts as YAML, so callers pass only the three data extensions.
engine::data::Format FormatOf(std::string_view extension) {
    return extension == "json" ? engine::data::Format::Json : engine::data::Format::Yaml;
}

std::string AssetName(std::string_view path) {
    // Only the folders are cut: Settings/settings.application gives settings.application, dot
    // included, and a path without a slash is returned whole.
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The "type" of a document whose root is an object; none when it has no such key.
std::optional<std::string> TypeOf(const engine::data::Node& root, engine::data::ReadContext& context) {
    std::optional<std::string> type;
    // An array or scalar root has no members to visit, so it counts as untyped.
    if (root.kind() != engine::data::Node::Kind::Map) return type;
    root.VisitMember(DataAssets::kTypeKey, [&](const engine::data::Node& value) {
        context.PushKey(DataAssets::kTypeKey);
        type = value.AsString();
        if (!type) context.Fail("expected the class name as a string");
        context.Pop();
    });
    return type;
}

engine::assets::AssetStore& MainStore() {
    engine::assets::AssetStore& store = engine::assets::AssetStore::Main();
    if (!store.HasLoader<DataAsset>()) DataAssets::RegisterLoader(store);
    return store;
}

}  // namespace

void DataAsset::Overwrite(engine::data::Format format, std::string_view text, std::string_view source) {
    // typeid on a dereferenced polymorphic object gives its most derived class, so a subclass
    // needs a registration of its own.
    const DataAssets::Registration* registration = DataAssets::Find(typeid(*this));
    if (registration == nullptr) throw Exception("The data asset class of " + name_ + " is not registered");
    registration->overwrite(*this, format, text, source);
}

void DataAssets::Add(Registration registration) {
    Registry& registry = GetRegistry();
    // Both checks come before either map is touched, so a refused registration leaves the two in
    // step.
    if (const auto found = registry.byName.find(registration.typeName); found != registry.byName.end()) {
        if (found->second.type == registration.type) return;
        throw Exception("The data asset type " + registration.typeName + " is registered twice");
    }
    if (registry.nameByType.contains(registration.type)) {
        throw Exception("The data asset class of " + registration.typeName + " is already registered as " +
                        registry.nameByType.at(registration.type));
    }
    // The name is stored here and copied below before the record is moved, since the move may
    // empty the string that serves as key.
    registry.nameByType.emplace(registration.type, registration.typeName);
    std::string name = registration.typeName;
    registry.byName.emplace(std::move(name), std::move(registration));
}

const DataAssets::Registration* DataAssets::Find(std::string_view typeName) {
    const Registry& registry = GetRegistry();
    const auto found = registry.byName.find(typeName);
    return found == registry.byName.end() ? nullptr : &found->second;
}

const DataAssets::Registration* DataAssets::Find(const std::type_info& type) {
    const Registry& registry = GetRegistry();
    const auto found = registry.nameByType.find(type);
    return found == registry.nameByType.end() ? nullptr : Find(found->second);
}

void DataAssets::RegisterLoader(engine::assets::AssetStore& store) {
    store.RegisterLoader<DataAsset>(
        "data asset", {"json", "yaml", "yml"}, [](const engine::assets::AssetSource& source) {
            const std::string file = source.file().filename().string();
            const std::string path = source.path().container;
            std::shared_ptr<DataAsset> asset;
            engine::data::Parse(
                FormatOf(source.extension()), source.ReadText(), path,
                [&](const engine::data::Node& root, engine::data::ReadContext& context) {
                    const std::optional<std::string> type = TypeOf(root, context);
                    if (!type) throw Exception("the file " + file + " has no \"type\" key naming its class");
                    const Registration* registration = Find(*type);
                    if (registration == nullptr)
                        throw Exception("the file " + file + " names the unknown type \"" + *type + "\"");
                    // The type decides which class to create, so it is read before the other
                    // fields; the reader casts to that class without a check.
                    asset = registration->create();
                    registration->read(*asset, root, context);
                    asset->CheckRead(root, context);
                    asset->typeName_ = registration->typeName;
                });
            // Set before OnEnable so that it can use name and path; CheckRead, run during the
            // parse, still sees them empty.
            asset->name_ = AssetName(path);
            asset->path_ = path;
            asset->OnEnable();
            return asset;
        });
}

std::shared_ptr<DataAsset> DataAssets::Load(std::string_view path) {
    return MainStore().Load<DataAsset>(path);
}

std::vector<std::shared_ptr<DataAsset>> DataAssets::LoadAll(std::string_view folder) {
    engine::assets::AssetStore& store = MainStore();
    std::vector<std::shared_ptr<DataAsset>> assets;
    for (const std::string& path : store.List(folder)) {
        // Loaded before, so typed: the resets list the same folders again and again.
        if (store.IsLoaded<DataAsset>(path)) {
            assets.push_back(store.Load<DataAsset>(path));
            continue;
        }
        // The extension comes from the file, since the resource path carries none.
        const std::string extension = ExtensionOf(store.FileOf(path));
        if (!IsDataFile(extension)) continue;
        bool typed = false;
        try {
            // Read for the type alone, and not kept: a typed file is read again as its asset.
            engine::data::Parse(FormatOf(extension), store.ReadText(path), path,
                                [&](const engine::data::Node& root, engine::data::ReadContext& context) {
                                    typed = TypeOf(root, context).has_value();
                                });
        } catch (const std::exception& error) {
            // A parse error stops the whole listing, even for a file that was never meant as a
            // data asset; the path is added to the message.
            throw engine::assets::AssetError(path, error.what());
        }
        // Untyped files drop out here without an error; loaded directly, they would fail for lack
        // of a type.
        if (typed) assets.push_back(store.Load<DataAsset>(path));
    }
    return assets;
}

}  // namespace Tavrin
