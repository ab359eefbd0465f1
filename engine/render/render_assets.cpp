/*
 * Turns asset files into textures, sprites, materials, meshes and fonts, and registers the loaders
 * for them with a store. The JSON formats are parsed once and then read through small helpers that
 * check a field and throw with its full key. Atlases and model files hold several assets, so their
 * parsed form sits in a cache that the loader and the function listing the names inside the file
 * share. Loaders report failure by throwing, not by returning null.
 */
#include "engine/render/render_assets.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_store.h"
#include "engine/assets/json_text.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_file.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine::render {
namespace {

using nlohmann::json;

// Gives messages such as "meshes[0].positions": missing. Being noreturn lets a function that
// returns a value, like ModelFile::Find, end with this call.
[[noreturn]] void Fail(const std::string& key, const std::string& reason) {
    throw std::runtime_error("\"" + key + "\": " + reason);
}

json Parse(const assets::AssetSource& source) {
    try {
        return assets::ParseJsonText(source.ReadText());
    } catch (const json::exception& e) {
        throw std::runtime_error(std::string("not JSON: ") + e.what());
    }
}

// object[field], failing with the field's full key (prefix "meshes[0]" gives "meshes[0].positions").
const json& Need(const json& object, const std::string& prefix, const char* field) {
    // The check must come first, because the const operator[] of the JSON library may not be used
    // with a missing key. The result points into object, which has to outlive it.
    if (!object.is_object() || !object.contains(field))
        Fail(prefix.empty() ? field : prefix + "." + field, "missing");
    return object[field];
}

std::vector<float> Floats(const json& value, const std::string& key, size_t stride) {
    return detail::ReadNumbers(value, key, stride);
}

glm::vec4 Vector(const json& value, const std::string& key) {
    std::vector<float> f = Floats(value, key, 0);
    if (f.size() < 2 || f.size() > 4) Fail(key, "expected 2 to 4 numbers");
    // Components left out keep these defaults, so a colour given as [1, 0.5, 0] becomes (1, 0.5,
    // 0, 1) with full alpha.
    glm::vec4 v(0, 0, 0, 1);
    for (size_t i = 0; i < f.size(); ++i) v[static_cast<int>(i)] = f[i];
    return v;
}

// The files of one kind of one store, parsed once each and kept for the store's life, as the
// assets made from them are: a file that holds several assets is asked for once per asset.
template <class File>
class ParsedFiles {
  public:
    // Keyed by the file, so paths that name different assets inside it share one entry. If parsing
    // throws, nothing is stored and the next request tries again. Map entries do not move when
    // others are added, so a returned reference stays valid.
    const File& Of(const assets::AssetSource& source) {
        const std::string key = source.file().string();
        auto it = files_.find(key);
        if (it == files_.end()) it = files_.emplace(key, File(source)).first;
        return it->second;
    }

  private:
    std::map<std::string, File> files_;
};

// An atlas document: its texture and the sprites' entries by name.
struct AtlasFile {
    json doc;
    explicit AtlasFile(const assets::AssetSource& source) : doc(Parse(source)) {}
};
using AtlasFiles = ParsedFiles<AtlasFile>;

std::shared_ptr<Texture> LoadTexture(const assets::AssetSource& source) {
    std::string error;
    // A null result comes with its reason in error, which is passed on as an exception.
    auto texture = Texture::FromEncoded(source.ReadBytes(), source.path().container, &error);
    if (!texture) throw std::runtime_error(error);
    return texture;
}

// A plain image gives one sprite made from its texture, while an atlas needs the name of one of
// its entries. The atlas document comes from the cache, so loading ten sprites from it parses the
// file once.
std::shared_ptr<Sprite> LoadSprite(AtlasFiles& atlases, const assets::AssetSource& source) {
    if (source.extension() != "atlas") {
        if (source.path().hasSubAsset()) throw std::runtime_error("a plain image holds no named sprites");
        return Sprite::Create(source.store().Load<Texture>(source.path().container), source.path().container);
    }
    const json& doc = atlases.Of(source).doc;
    const json& texturePath = Need(doc, "", "texture");
    if (!texturePath.is_string()) Fail("texture", "expected a resource path");
    // The path goes to the store as written in the document; it is not resolved against the
    // atlas's own folder here.
    auto texture = source.store().Load<Texture>(texturePath.get<std::string>());
    float ppu = doc.value("pixelsPerUnit", 100.f);
    const json& sprites = Need(doc, "", "sprites");
    const std::string& name = source.subAsset();
    if (name.empty()) throw std::runtime_error("an atlas needs a sprite name after '%'");
    if (!sprites.is_object() || !sprites.contains(name)) Fail("sprites", "no sprite named " + name);
    const json& entry = sprites[name];
    const std::string key = "sprites." + name;
    glm::vec4 rect = Vector(Need(entry, key, "rect"), key + ".rect");
    // Without a pivot the sprite is centred on the middle of its rect.
    glm::vec2 pivot =
        entry.contains("pivot") ? glm::vec2(Vector(entry["pivot"], key + ".pivot")) : glm::vec2(0.5f);
    glm::vec4 border(0.f);
    if (entry.contains("border")) {
        const std::string borderKey = key + ".border";
        std::vector<float> b = Floats(entry["border"], borderKey, 0);
        if (b.size() != 4) Fail(borderKey, "expected 4 numbers: left, bottom, right, top");
        border = {b[0], b[1], b[2], b[3]};
        if (border.x < 0.f || border.y < 0.f || border.z < 0.f || border.w < 0.f)
            Fail(borderKey, "a border cannot be negative");
        // rect.z and rect.w are the width and height. With a width of 32, borders of 16 left and
        // 16 right just fit and leave no middle, while 20 and 16 add up to 36 and are refused.
        if (border.x + border.z > rect.z || border.y + border.w > rect.w)
            Fail(borderKey, "the border is wider or taller than the sprite's rect");
    }
    return std::make_shared<Sprite>(texture, rect, pivot, ppu, name, border);
}

std::shared_ptr<Material> LoadMaterial(const assets::AssetSource& source) {
    json doc = Parse(source);
    // Every key of a material document is optional; with no "shader" the material is Lit.
    ShaderKind kind = ShaderKind::Lit;
    if (doc.contains("shader")) {
        const json& shader = doc["shader"];
        // The string test has to come first, since converting another JSON type would throw the
        // library's own error without the key. FindShader writes its result into kind.
        if (!shader.is_string() || !FindShader(shader.get<std::string>(), kind))
            Fail("shader", "unknown shader " + shader.dump());
    }
    auto material = Material::Create(kind, source.path().container);
    if (doc.contains("renderQueue")) {
        if (!doc["renderQueue"].is_number_integer()) Fail("renderQueue", "expected an integer");
        material->SetRenderQueue(doc["renderQueue"].get<int>());
    }
    if (doc.contains("keywords")) {
        if (!doc["keywords"].is_array()) Fail("keywords", "expected a list of names");
        for (const json& k : doc["keywords"]) {
            if (!k.is_string()) Fail("keywords", "expected a list of names");
            material->EnableKeyword(k.get<std::string>());
        }
    }
    if (doc.contains("properties")) {
        const json& props = doc["properties"];
        if (!props.is_object()) Fail("properties", "expected an object");
        for (const auto& [name, value] : props.items()) {
            const std::string key = "properties." + name;
            // Integers also count as numbers, so they must be tested first: 2 is stored as Int and
            // 2.0 as Float. A list becomes a Vector of two to four numbers, and a string is taken
            // as the path of a texture to load.
            if (value.is_number_integer())
                material->SetInt(name, value.get<int>());
            else if (value.is_number())
                material->SetFloat(name, value.get<float>());
            else if (value.is_array())
                material->SetVector(name, Vector(value, key));
            else if (value.is_string())
                material->SetTexture(name, source.store().Load<Texture>(value.get<std::string>()));
            else
                Fail(key, "expected a number, a list of numbers or a texture path");
        }
    }
    return material;
}

// The number of positions fixes the vertex count that the other lists and the indices are checked
// against. key is the place of the entry in the document and serves only to build error messages.
std::shared_ptr<Mesh> BuildMesh(const json& m, const std::string& key, int version) {
    auto mesh = Mesh::Create(m.value("name", std::string()));
    std::vector<float> p = Floats(Need(m, key, "positions"), key + ".positions", 3);
    const size_t n = p.size() / 3;
    // Returns an empty list when the field is absent or empty, and the vertices then keep their
    // default value for it. Otherwise the count must match: 12 position numbers make 4 vertices,
    // so "uvs" needs 8 numbers and "colors" 16.
    auto optional = [&](const char* field, size_t stride) {
        std::vector<float> f =
            m.contains(field) ? Floats(m[field], key + "." + field, stride) : std::vector<float>();
        if (!f.empty() && f.size() / stride != n)
            Fail(key + "." + field,
                 std::to_string(f.size() / stride) + " entries for " + std::to_string(n) + " positions");
        return f;
    };
    std::vector<float> normals = optional("normals", 3), uvs = optional("uvs", 2),
                       colours = optional("colors", 4);
    std::vector<Vertex> vertices(n);
    for (size_t i = 0; i < n; ++i) {
        vertices[i].position = {p[i * 3], p[i * 3 + 1], p[i * 3 + 2]};
        if (!normals.empty()) vertices[i].normal = {normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2]};
        if (!uvs.empty()) vertices[i].uv = {uvs[i * 2], uvs[i * 2 + 1]};
        if (!colours.empty())
            vertices[i].color = {colours[i * 4], colours[i * 4 + 1], colours[i * 4 + 2], colours[i * 4 + 3]};
    }
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subMeshes;
    const json& subs = Need(m, key, "subMeshes");
    if (!subs.is_array() || subs.empty()) Fail(key + ".subMeshes", "expected a non-empty list");
    for (size_t s = 0; s < subs.size(); ++s) {
        const std::string subKey = key + ".subMeshes[" + std::to_string(s) + "]";
        // The stride of 3 refuses a list that does not consist of whole triangles.
        std::vector<float> idx = Floats(Need(subs[s], subKey, "indices"), subKey + ".indices", 3);
        // Sub-meshes share one index list, and a sub-mesh starts where the list ends before its
        // own indices are added. Two with 6 and 3 indices get start 0, count 6 and start 6, count
        // 3.
        SubMesh sub{subs[s].value("name", std::string()), static_cast<std::uint32_t>(indices.size()),
                    static_cast<std::uint32_t>(idx.size())};
        for (float f : idx) {
            // Indices arrive as floats. The sign is tested first because converting a negative
            // float to an unsigned type is undefined, and the comparison with the value cast back
            // refuses fractions: 1.5 becomes 1 and no longer matches.
            if (f < 0.f || static_cast<size_t>(f) >= n || f != static_cast<float>(static_cast<size_t>(f)))
                Fail(subKey + ".indices", "index " + std::to_string(f) + " is not a vertex");
            indices.push_back(static_cast<std::uint32_t>(f));
        }
        subMeshes.push_back(std::move(sub));
    }
    mesh->Set(std::move(vertices), std::move(indices), std::move(subMeshes));
    // Normals are worked out from the geometry, so this has to follow Set. The skin comes after it
    // too, because ReadMeshSkin expects the vertices to be in place.
    if (normals.empty()) mesh->RecalculateNormals();
    detail::ReadMeshSkin(m, key, version, *mesh);
    return mesh;
}

// Every mesh of one model file, built from one parse of it: parsing the file again for each of
// its "file%name" paths costs more than building all of them. A mesh that fails keeps its error for the path
// that asks for it.
struct ModelFile {
    // Holds either a mesh or the error that stopped it from being built.
    struct Entry {
        std::string name;
        std::shared_ptr<Mesh> mesh;
        std::exception_ptr error;
    };
    std::vector<Entry> meshes;

    explicit ModelFile(const assets::AssetSource& source) {
        json doc = Parse(source);
        // A problem with the version or the list itself leaves the constructor, so the whole file
        // fails and is not cached.
        const int version = detail::ReadMeshFileVersion(doc);
        const json& list = Need(doc, "", "meshes");
        if (!list.is_array() || list.empty()) Fail("meshes", "expected a non-empty list");
        meshes.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            Entry& entry = meshes.emplace_back();
            // Catching everything here keeps one broken entry from taking the others down with it.
            // The name is read first, so that a later failure is still filed under it; a name that
            // is not a string is itself such a failure and leaves the entry unnamed.
            try {
                entry.name = list[i].is_object() ? list[i].value("name", std::string()) : std::string();
                entry.mesh = BuildMesh(list[i], "meshes[" + std::to_string(i) + "]", version);
            } catch (...) {
                entry.error = std::current_exception();
            }
        }
    }
    // The first mesh named `name`; the bare path ("") the first of the file.
    std::shared_ptr<Mesh> Find(const std::string& name) const {
        for (const Entry& entry : meshes) {
            if (!name.empty() && entry.name != name) continue;
            // The stored error is thrown again at each request for this mesh. When two meshes
            // share a name the first one answers, even if it failed and the second did not.
            if (entry.error) std::rethrow_exception(entry.error);
            return entry.mesh;
        }
        Fail("meshes", "no mesh named " + name);
    }
};
using ModelFiles = ParsedFiles<ModelFile>;

// The named meshes of a model file, each once, in file order.
std::vector<std::string> MeshNames(const ModelFile& file) {
    std::vector<std::string> names;
    for (const ModelFile::Entry& entry : file.meshes) {
        // Repeated names are listed once because Find can reach just the first of them. Meshes
        // that failed to build are listed as well, and asking for one gives its error.
        if (!entry.name.empty() && std::find(names.begin(), names.end(), entry.name) == names.end())
            names.push_back(entry.name);
    }
    return names;
}

// The sprites of an atlas; a plain image holds none by name.
std::vector<std::string> SpriteNames(AtlasFiles& atlases, const assets::AssetSource& source) {
    if (source.extension() != "atlas") return {};
    const json& doc = atlases.Of(source).doc;
    const json& sprites = Need(doc, "", "sprites");
    if (!sprites.is_object()) Fail("sprites", "expected an object");
    std::vector<std::string> names;
    // The JSON library keeps object keys sorted, so the names come in alphabetical order and not
    // in file order.
    for (const auto& [name, entry] : sprites.items()) names.push_back(name);
    return names;
}

std::shared_ptr<Font> LoadFont(const assets::AssetSource& source) {
    std::string error;
    // Opened by file path instead of from bytes read through the source; failure is reported as in
    // LoadTexture.
    auto font = Font::Load(source.file().string(), {}, &error);
    if (!font) throw std::runtime_error(error);
    return font;
}

}  // namespace

void RegisterRenderLoaders(assets::AssetStore& store) {
    store.RegisterLoader<Texture>("Texture", {"png", "jpg"}, LoadTexture);
    // The cache is owned jointly by the two functions that capture it, so it lives as long as the
    // store keeps either of them. Each call makes new caches, so separate stores do not share
    // parsed files.
    auto atlases = std::make_shared<AtlasFiles>();
    // "png" is registered for textures as well, so the requested type decides which loader handles
    // the file.
    store.RegisterLoader<Sprite>("Sprite", {"png", "atlas"}, [atlases](const assets::AssetSource& source) {
        return LoadSprite(*atlases, source);
    });
    store.RegisterLoader<Material>("Material", {"mat"}, LoadMaterial);
    auto models = std::make_shared<ModelFiles>();
    store.RegisterLoader<Mesh>("Mesh", {"mesh"}, [models](const assets::AssetSource& source) {
        // The first request for any mesh of a file builds all of its meshes; later ones are just a
        // search by name.
        return models->Of(source).Find(source.subAsset());
    });
    store.RegisterSubAssetNames<Sprite>(
        [atlases](const assets::AssetSource& source) { return SpriteNames(*atlases, source); });
    store.RegisterSubAssetNames<Mesh>(
        [models](const assets::AssetSource& source) { return MeshNames(models->Of(source)); });
    store.RegisterLoader<Font>("Font", {"ttf"}, LoadFont);
}

}  // namespace engine::render
