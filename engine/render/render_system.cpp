#include "engine/render/render_system.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/main_loop.h"
#include "engine/platform/gl_context.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/detail/gl.h"
#include "engine/render/detail/shader_source.h"
#include "engine/render/draw_queue.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/ui_draw_list.h"

namespace engine::render {

namespace detail {
namespace {
std::uint32_t g_generation = 0;
}
std::uint32_t GlGeneration() {
    return g_generation;
}
void SetGlGeneration(std::uint32_t generation) {
    g_generation = generation;
}
}  // namespace detail

namespace {

struct Uniforms {
    GLint model, view, proj, normalMatrix, baseMapSt, bendEnabled, bendValue, bendPosition;
    GLint baseMap, baseColor, finalColor, cutoff;
    GLint lightDir, lightColor, ambientSky, ambientEquator, ambientGround, fogColor, fogParams;
    GLint skinned, bones;
};

struct PropertyIds {
    int baseMap, baseColor, finalColor, cutoff, baseMapSt, bendEnabled, bendValue, bendPosition;
};

// The program variants, by bits (see the shader sources), each compiled at its first use: the
// alpha test's discard or none, one instance per call (matrices as uniforms) or many (matrices per
// instance), sampled map or white, lit or not, and the fog mode in the top two bits.
constexpr int kAlphaTestProgram = 1;
constexpr int kInstancedProgram = 2;
constexpr int kLitProgram = 4;
constexpr int kTexturedProgram = 8;
constexpr int kFogShift = 4;
constexpr int kProgramCount = 64;

struct Program {
    GLuint id = 0;
    Uniforms u{};
    bool failed = false;           // does not build: its draws are skipped, no retry
    std::uint64_t passSerial = 0;  // the pass whose shared uniforms it holds
    bool skinned = false;          // the skinning switch as last sent to it
};

// Sort key of one queued draw; the items stay where they were queued. Draws with the same state
// (program, material, blocks, texture, mesh range, winding) sort together and draw as one.
struct SortEntry {
    int queue;
    int program;  // without the instanced bit
    int sortingOrder;
    const Material* material;
    const PropertySheet* rendererBlock;
    const PropertySheet* slotBlock;
    const Texture* mainTexture;
    const Mesh* mesh;
    int subMesh;
    bool flip;     // a mirroring model matrix
    bool skinned;  // carries its own bones, so it never joins another draw
    float key;     // distance, negated for back-to-front
    std::uint32_t index;
};

// A run of sort entries with one state, drawn in one call.
struct Batch {
    int queue;
    float group;  // opaque: nearest distance of its material's draws; transparent: its rank
    float nearest;
    std::uint32_t first;  // into the sorted entries
    std::uint32_t count;
    std::uint32_t instanceOffset;  // into the instance buffer, when count > 1
};

// Per-instance attributes of the instanced programs (locations 4-7 and 8-10).
struct InstanceData {
    glm::mat4 model;
    glm::mat3 normalMatrix;
};

struct State {
    // Every renderer registers, drawn or not (headless too): room for a race's worth up front.
    State() { renderers.reserve(4096); }
    bool initialized = false;
    bool loggedUnavailable = false;
    bool offscreen = false;
    GLsync frameFence = nullptr;  // off-screen: the end of the frame before
    glm::ivec2 screen{540, 960};
    std::shared_ptr<RenderTexture> screenTarget;
    Program programs[kProgramCount];
    int currentProgram = -1;
    // The pass being drawn.
    glm::mat4 passView{1.f}, passProj{1.f};
    int passFog = 0;  // fog mode + 1; 0 without fog
    std::uint64_t passSerial = 0;
    Uniforms u{};  // of the current program
    PropertyIds ids{};
    std::vector<Camera*> cameras;
    std::vector<std::pair<Camera*, size_t>> sortedCameras;  // with registration order
    std::vector<Renderer*> renderers;
    std::vector<Light*> lights;
    std::vector<RenderOverlay*> overlays;
    std::vector<RenderOverlay*> sortedOverlays;
    DrawQueue queue;
    std::vector<SortEntry> order;
    std::vector<Batch> batches;
    std::vector<InstanceData> instances;
    GLuint instanceBuffer = 0;
    RenderStats stats;
    RenderStats counting;
    std::uint32_t nextGeneration = 1;
    std::unique_ptr<Material> uiMaterial;
    // The last material state sent, so runs of one material upload once.
    const Material* lastMaterial = nullptr;
    const PropertySheet* lastRendererBlock = nullptr;
    const PropertySheet* lastSlotBlock = nullptr;
    const Texture* lastMainTexture = nullptr;
    GLuint boundTexture = 0;
    Bitmap* capture = nullptr;
};

State& S() {
    static State state;
    return state;
}

GLuint Compile(GLenum type, const char* defines, const char* source) {
    GLuint shader = glCreateShader(type);
    const char* parts[] = {detail::kShaderVersion, defines, source};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        spdlog::error("render: shader does not compile: {}", log);
    }
    return shader;
}

bool BuildProgram(Program& program, int variant) {
    std::string defines;
    if (variant & kAlphaTestProgram) defines += "#define ALPHA_TEST\n";
    if (variant & kInstancedProgram) defines += "#define INSTANCED\n";
    if (variant & kLitProgram) defines += "#define LIT\n";
    if (variant & kTexturedProgram) defines += "#define TEXTURED\n";
    defines += "#define FOG_MODE " + std::to_string(variant >> kFogShift) + "\n";
    GLuint vs = Compile(GL_VERTEX_SHADER, defines.c_str(), detail::kVertexShader);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, defines.c_str(), detail::kFragmentShader);
    program.id = glCreateProgram();
    glAttachShader(program.id, vs);
    glAttachShader(program.id, fs);
    glLinkProgram(program.id);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(program.id, sizeof log, nullptr, log);
        spdlog::error("render: shader program does not link: {}", log);
        return false;
    }
    auto at = [&](const char* name) { return glGetUniformLocation(program.id, name); };
    program.u = Uniforms{at("uModel"),         at("uView"),        at("uProj"),       at("uNormalMatrix"),
                         at("_BaseMap_ST"),    at("_BendEnabled"), at("_BendValue"),  at("_BendPosition"),
                         at("_BaseMap"),       at("_BaseColor"),   at("_FinalColor"), at("_Cutoff"),
                         at("uLightDir"),      at("uLightColor"),  at("uAmbientSky"), at("uAmbientEquator"),
                         at("uAmbientGround"), at("uFogColor"),    at("uFogParams"),  at("uSkinned"),
                         at("uBones")};
    return true;
}

// The plainest variant is built at once, so a shader fault shows at start-up.
bool BuildPrograms(State& s) {
    if (!BuildProgram(s.programs[0], 0)) return false;
    s.ids =
        PropertyIds{PropertyToId("_BaseMap"),   PropertyToId("_BaseColor"),   PropertyToId("_FinalColor"),
                    PropertyToId("_Cutoff"),    PropertyToId("_BaseMap_ST"),  PropertyToId("_BendEnabled"),
                    PropertyToId("_BendValue"), PropertyToId("_BendPosition")};
    return true;
}

// Slot block, then renderer block, then the material.
const PropertyValue* Lookup(const DrawItem& item, int id) {
    if (item.slotBlock)
        if (const PropertyValue* v = item.slotBlock->Find(id)) return v;
    if (item.rendererBlock)
        if (const PropertyValue* v = item.rendererBlock->Find(id)) return v;
    return item.material->sheet().Find(id);
}

glm::vec4 LookupVector(const DrawItem& item, int id, glm::vec4 fallback) {
    const PropertyValue* v = Lookup(item, id);
    return v && v->type != PropertyType::Texture ? v->vector : fallback;
}

void BindTexture(State& s, Texture* texture) {
    if (!texture) texture = Texture::White().get();
    GLuint id = texture->BindableId();
    if (id != s.boundTexture) {
        glBindTexture(GL_TEXTURE_2D, id);
        s.boundTexture = id;
    }
}

// The map a draw samples: blocks win over the renderer's own map, which wins over the material's.
// Null: white.
Texture* ResolveTexture(const State& s, const DrawItem& item) {
    const PropertyValue* map = nullptr;
    if (item.slotBlock) map = item.slotBlock->Find(s.ids.baseMap);
    if (!map && item.rendererBlock) map = item.rendererBlock->Find(s.ids.baseMap);
    Texture* texture = map && map->type == PropertyType::Texture ? map->texture.get() : nullptr;
    if (!map && item.mainTexture) texture = item.mainTexture;
    if (!map && !item.mainTexture) {
        map = item.material->sheet().Find(s.ids.baseMap);
        texture = map && map->type == PropertyType::Texture ? map->texture.get() : nullptr;
    }
    return texture;
}

void ApplyMaterial(State& s, const DrawItem& item) {
    if (item.material == s.lastMaterial && item.rendererBlock == s.lastRendererBlock &&
        item.slotBlock == s.lastSlotBlock && item.mainTexture == s.lastMainTexture)
        return;
    s.lastMainTexture = item.mainTexture;
    s.lastMaterial = item.material;
    s.lastRendererBlock = item.rendererBlock;
    s.lastSlotBlock = item.slotBlock;
    const ShaderKind kind = item.material->shader();
    glUniform4fv(s.u.baseColor, 1, glm::value_ptr(LookupVector(item, s.ids.baseColor, glm::vec4(1.f))));
    glUniform4fv(s.u.finalColor, 1,
                 glm::value_ptr(LookupVector(item, s.ids.finalColor, glm::vec4(1, 1, 1, 0))));
    glUniform4fv(s.u.baseMapSt, 1,
                 glm::value_ptr(LookupVector(item, s.ids.baseMapSt, glm::vec4(1, 1, 0, 0))));
    glUniform4fv(s.u.bendValue, 1, glm::value_ptr(LookupVector(item, s.ids.bendValue, glm::vec4(0.f))));
    glUniform4fv(s.u.bendPosition, 1, glm::value_ptr(LookupVector(item, s.ids.bendPosition, glm::vec4(0.f))));
    glUniform1i(s.u.bendEnabled,
                static_cast<int>(LookupVector(item, s.ids.bendEnabled, glm::vec4(0.f)).x) == 1);
    glUniform1f(s.u.cutoff, LookupVector(item, s.ids.cutoff, glm::vec4(0.5f)).x);
    BindTexture(s, ResolveTexture(s, item));
    const bool blended = item.material->transparent();
    if (blended) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    glDepthMask(blended ? GL_FALSE : GL_TRUE);
    if (kind == ShaderKind::Sprite || kind == ShaderKind::Ui)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
}

void ResetMaterialCache(State& s) {
    s.lastMaterial = nullptr;
    s.lastRendererBlock = s.lastSlotBlock = nullptr;
    s.lastMainTexture = nullptr;
    s.boundTexture = 0;
}

void SetSceneUniforms(State& s) {
    // The brightest directional light lights the scene.
    const Light* best = nullptr;
    float bestPower = -1.f;
    for (const Light* light : s.lights) {
        if (light->type != LightType::Directional) continue;
        float power = light->intensity * glm::dot(glm::vec3(light->color), glm::vec3(0.3f, 0.59f, 0.11f));
        if (power > bestPower) {
            bestPower = power;
            best = light;
        }
    }
    glm::vec3 dir(0, 0, 1), colour(0.f);
    if (best) {
        dir = glm::normalize(best->transform().forward());
        colour = glm::vec3(best->color) * best->intensity;
    }
    glUniform3fv(s.u.lightDir, 1, glm::value_ptr(dir));
    glUniform3fv(s.u.lightColor, 1, glm::value_ptr(colour));
    glUniform3fv(s.u.ambientSky, 1, glm::value_ptr(glm::vec3(RenderSettings::ambientSkyColor())));
    glUniform3fv(s.u.ambientEquator, 1, glm::value_ptr(glm::vec3(RenderSettings::ambientEquatorColor())));
    glUniform3fv(s.u.ambientGround, 1, glm::value_ptr(glm::vec3(RenderSettings::ambientGroundColor())));
    glUniform3fv(s.u.fogColor, 1, glm::value_ptr(glm::vec3(RenderSettings::fogColor())));
    glUniform3f(s.u.fogParams, RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance(),
                RenderSettings::fogDensity());
}

// Makes a variant current, building it at its first use and sending it the pass's shared
// uniforms once per pass. False when it does not build.
bool UseProgram(State& s, int variant) {
    if (variant == s.currentProgram) return true;
    Program& program = s.programs[variant];
    if (program.failed) return false;
    if (!program.id && !BuildProgram(program, variant)) {
        program.failed = true;
        return false;
    }
    glUseProgram(program.id);
    s.u = program.u;
    s.currentProgram = variant;
    if (program.passSerial != s.passSerial) {
        program.passSerial = s.passSerial;
        glUniformMatrix4fv(s.u.view, 1, GL_FALSE, glm::value_ptr(s.passView));
        glUniformMatrix4fv(s.u.proj, 1, GL_FALSE, glm::value_ptr(s.passProj));
        glUniformMatrix4fv(s.u.model, 1, GL_FALSE, glm::value_ptr(glm::mat4(1.f)));
        glUniformMatrix3fv(s.u.normalMatrix, 1, GL_FALSE, glm::value_ptr(glm::mat3(1.f)));
        glUniform1i(s.u.baseMap, 0);
        SetSceneUniforms(s);
    }
    // Material uniforms belong to the program: the next draw sends them again.
    ResetMaterialCache(s);
    return true;
}

// Starts a pass: what every draw of it shares, sent to each variant as it is first used.
void BeginPass(State& s, const glm::mat4& view, const glm::mat4& proj, bool fogged) {
    s.passView = view;
    s.passProj = proj;
    s.passFog = 0;
    if (fogged && RenderSettings::fog()) s.passFog = static_cast<int>(RenderSettings::fogMode()) + 1;
    ++s.passSerial;
    s.currentProgram = -1;
}

// The variant of a draw in the current pass, but for the instanced bit.
int ProgramOf(const State& s, const DrawItem& item, bool textured) {
    int variant = s.passFog << kFogShift;
    if (item.material->IsKeywordEnabled("_ALPHATEST_ON")) variant |= kAlphaTestProgram;
    if (item.material->shader() == ShaderKind::Lit) variant |= kLitProgram;
    if (textured) variant |= kTexturedProgram;
    return variant;
}

bool Textured(const State& s, const DrawItem& item) {
    const Texture* texture = ResolveTexture(s, item);
    return texture && texture != Texture::White().get();
}

// Bone matrices of a skinned draw; the switch goes to the current variant only when it changes.
void UploadSkin(State& s, const DrawItem& item) {
    Program& program = s.programs[s.currentProgram];
    const bool skinned = item.skinCount > 0 && item.mesh->isSkinned();
    if (skinned != program.skinned) {
        glUniform1i(s.u.skinned, skinned ? 1 : 0);
        program.skinned = skinned;
    }
    if (skinned)
        glUniformMatrix4fv(s.u.bones, std::min(item.skinCount, Mesh::kMaxBones), GL_FALSE,
                           glm::value_ptr(item.skin[0]));
}

void Draw(State& s, Mesh& mesh, int subMesh) {
    if (subMesh < 0 || subMesh >= mesh.subMeshCount() || !mesh.Bind()) return;
    const SubMesh& range = mesh.subMeshes()[static_cast<size_t>(subMesh)];
    if (range.indexCount == 0) return;
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<std::uintptr_t>(range.indexStart) * sizeof(std::uint32_t)));
    ++s.counting.drawCalls;
    s.counting.triangles += static_cast<int>(range.indexCount / 3);
}

// count instances of one sub-mesh, their matrices from instanceOffset in the instance buffer.
void DrawInstanced(State& s, Mesh& mesh, int subMesh, std::uint32_t instanceOffset, std::uint32_t count) {
    if (subMesh < 0 || subMesh >= mesh.subMeshCount() || !mesh.Bind()) return;
    const SubMesh& range = mesh.subMeshes()[static_cast<size_t>(subMesh)];
    if (range.indexCount == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
    const std::uintptr_t base = instanceOffset * sizeof(InstanceData);
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    for (GLuint column = 0; column < 4; ++column) {
        const std::uintptr_t at = base + offsetof(InstanceData, model) + column * sizeof(glm::vec4);
        glEnableVertexAttribArray(4 + column);
        glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(at));
        glVertexAttribDivisor(4 + column, 1);
    }
    for (GLuint column = 0; column < 3; ++column) {
        const std::uintptr_t at = base + offsetof(InstanceData, normalMatrix) + column * sizeof(glm::vec3);
        glEnableVertexAttribArray(8 + column);
        glVertexAttribPointer(8 + column, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(at));
        glVertexAttribDivisor(8 + column, 1);
    }
    glDrawElementsInstanced(
        GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<std::uintptr_t>(range.indexStart) * sizeof(std::uint32_t)),
        static_cast<GLsizei>(count));
    // The mesh's own draws elsewhere read no per-instance attributes.
    for (GLuint location = 4; location < 11; ++location) glDisableVertexAttribArray(location);
    ++s.counting.drawCalls;
    s.counting.triangles += static_cast<int>(range.indexCount / 3 * count);
}

bool SameState(const SortEntry& a, const SortEntry& b) {
    return !a.skinned && !b.skinned && a.queue == b.queue && a.program == b.program &&
           a.material == b.material && a.rendererBlock == b.rendererBlock && a.slotBlock == b.slotBlock &&
           a.mainTexture == b.mainTexture && a.mesh == b.mesh && a.subMesh == b.subMesh && a.flip == b.flip;
}

// Opaque draws: by state, nearest first within it. Transparent ones: back to front.
bool EntryBefore(const SortEntry& a, const SortEntry& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.queue < 2500) {
        if (a.program != b.program) return a.program < b.program;
        if (a.material != b.material) return std::less<>()(a.material, b.material);
        if (a.rendererBlock != b.rendererBlock) return std::less<>()(a.rendererBlock, b.rendererBlock);
        if (a.slotBlock != b.slotBlock) return std::less<>()(a.slotBlock, b.slotBlock);
        if (a.mainTexture != b.mainTexture) return std::less<>()(a.mainTexture, b.mainTexture);
        if (a.mesh != b.mesh) return std::less<>()(a.mesh, b.mesh);
        if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
        if (a.flip != b.flip) return a.flip < b.flip;
    }
    if (a.key != b.key) return a.key < b.key;
    return a.index < b.index;
}

// Sorts the queued draws and gathers them into batches: draws of one state become one batch (for
// transparent ones only when they follow each other back to front). Opaque batches go by material,
// materials nearest first, so each material is sent once and near surfaces hide far ones early.
void BuildBatches(State& s) {
    std::vector<DrawItem>& items = s.queue.items();
    s.order.clear();
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        const bool back = item.material->transparent();
        s.order.push_back({item.material->renderQueue(), ProgramOf(s, item, Textured(s, item)),
                           back ? item.sortingOrder : 0, item.material, item.rendererBlock, item.slotBlock,
                           item.mainTexture, item.mesh, item.subMesh,
                           glm::determinant(glm::mat3(item.model)) < 0.f, item.skinCount > 0,
                           back ? -item.distance : item.distance, i});
    }
    std::sort(s.order.begin(), s.order.end(), EntryBefore);
    s.batches.clear();
    for (std::uint32_t i = 0; i < s.order.size(); ++i) {
        const SortEntry& e = s.order[i];
        if (!s.batches.empty()) {
            Batch& last = s.batches.back();
            const SortEntry& head = s.order[last.first];
            if (SameState(head, e) && head.sortingOrder == e.sortingOrder) {
                ++last.count;
                continue;
            }
        }
        s.batches.push_back({e.queue, static_cast<float>(s.batches.size()), e.key, i, 1, 0});
    }
    // An opaque material's group distance is its nearest batch's.
    for (std::size_t b = 0; b < s.batches.size();) {
        const SortEntry& head = s.order[s.batches[b].first];
        std::size_t end = b;
        float nearest = s.batches[b].nearest;
        while (end < s.batches.size()) {
            const SortEntry& other = s.order[s.batches[end].first];
            if (other.queue != head.queue || other.queue >= 2500 || other.program != head.program ||
                other.material != head.material)
                break;
            nearest = std::min(nearest, s.batches[end].nearest);
            ++end;
        }
        if (end == b) {  // transparent: keeps its rank
            ++b;
            continue;
        }
        for (; b < end; ++b) s.batches[b].group = nearest;
    }
    std::sort(s.batches.begin(), s.batches.end(), [&](const Batch& a, const Batch& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.group != b.group) return a.group < b.group;
        const SortEntry& ea = s.order[a.first];
        const SortEntry& eb = s.order[b.first];
        if (ea.program != eb.program) return ea.program < eb.program;
        if (ea.material != eb.material) return std::less<>()(ea.material, eb.material);
        if (a.nearest != b.nearest) return a.nearest < b.nearest;
        return a.first < b.first;
    });
    // Matrices of every instanced batch, sent in one upload.
    s.instances.clear();
    for (Batch& batch : s.batches) {
        if (batch.count < 2) continue;
        batch.instanceOffset = static_cast<std::uint32_t>(s.instances.size());
        for (std::uint32_t k = 0; k < batch.count; ++k) {
            const glm::mat4& model = items[s.order[batch.first + k].index].model;
            s.instances.push_back({model, glm::transpose(glm::inverse(glm::mat3(model)))});
        }
    }
    if (s.instances.empty()) return;
    if (!s.instanceBuffer) glGenBuffers(1, &s.instanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
    // Fresh storage each pass: the draws of the pass before may still read the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instances.capacity() * sizeof(InstanceData)),
                 nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(s.instances.size() * sizeof(InstanceData)),
                    s.instances.data());
}

bool Visible(const Component& c, std::uint32_t mask) {
    int layer = c.object().layer();
    return layer >= 0 && layer < 32 && (mask >> layer) & 1u;
}

GLuint ScreenFramebuffer(State& s) {
    if (!s.offscreen) return 0;
    if (!s.screenTarget || s.screenTarget->width() != s.screen.x || s.screenTarget->height() != s.screen.y)
        s.screenTarget = RenderTexture::Create(s.screen.x, s.screen.y, 24, "screen");
    return s.screenTarget->FramebufferId();
}

void DrawOverlays(State& s, Camera* camera, glm::ivec2 size, std::uint32_t mask) {
    s.sortedOverlays.clear();
    for (RenderOverlay* o : s.overlays) {
        if (o->overlayCamera() != camera) continue;
        if (camera && !(o->overlayLayer() >= 0 && o->overlayLayer() < 32 && (mask >> o->overlayLayer()) & 1u))
            continue;
        s.sortedOverlays.push_back(o);
    }
    // std::sort with the registration slot as tie-break: stable without stable_sort's buffer.
    std::sort(s.sortedOverlays.begin(), s.sortedOverlays.end(),
              [](const RenderOverlay* a, const RenderOverlay* b) {
                  if (a->overlayOrder() != b->overlayOrder()) return a->overlayOrder() < b->overlayOrder();
                  return a->overlaySlot < b->overlaySlot;
              });
    // Overlays may register others while drawing; iterate over a stable count.
    const size_t count = s.sortedOverlays.size();
    for (size_t i = 0; i < count; ++i) s.sortedOverlays[i]->DrawOverlay(size);
}

// Past the end of linear fog everything is the fog's colour; where the camera clears to that
// very colour, what lies wholly past it cannot be seen and is not drawn.
bool FogHides(const Camera& camera, bool clearDepthOnly) {
    if (clearDepthOnly || camera.clearFlags != CameraClearFlags::SolidColor || !RenderSettings::fog() ||
        RenderSettings::fogMode() != FogMode::Linear)
        return false;
    const glm::vec3 fog(RenderSettings::fogColor());
    const glm::vec3 background(camera.backgroundColor);
    return glm::all(glm::lessThanEqual(glm::abs(fog - background), glm::vec3(0.5f / 255.f)));
}

// One pass of one camera into the bound target.
void Pass(State& s, Camera& camera, glm::ivec2 full, bool clearDepthOnly) {
    glm::ivec2 size = camera.pixelSize();
    glm::ivec2 origin(glm::vec2(full) * glm::vec2(camera.rect.x, camera.rect.y));
    glViewport(origin.x, origin.y, size.x, size.y);
    glEnable(GL_SCISSOR_TEST);
    glScissor(origin.x, origin.y, size.x, size.y);
    glDepthMask(GL_TRUE);
    if (clearDepthOnly || camera.clearFlags == CameraClearFlags::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == CameraClearFlags::SolidColor) {
        const glm::vec4& c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    ++s.counting.cameras;

    DrawQueue& queue = s.queue;
    queue.Clear();
    queue.cameraPosition = camera.transform().position();
    queue.cameraForward = camera.transform().forward();
    queue.cameraUp = camera.transform().up();
    queue.cameraRight = camera.transform().right();
    queue.SetVisibleVolume(camera.projectionMatrix() * camera.worldToCameraMatrix(),
                           FogHides(camera, clearDepthOnly) ? RenderSettings::fogEndDistance() : -1.f);
    for (size_t i = 0; i < s.renderers.size(); ++i) {
        Renderer* r = s.renderers[i];
        if (Visible(*r, camera.cullingMask)) r->Submit(queue, camera);
    }
    auto& items = queue.items();
    BeginPass(s, camera.worldToCameraMatrix(), camera.projectionMatrix(), true);
    BuildBatches(s);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glActiveTexture(GL_TEXTURE0);
    bool mirrored = false;
    for (const Batch& batch : s.batches) {
        const SortEntry& head = s.order[batch.first];
        const DrawItem& item = items[head.index];
        if (!UseProgram(s, head.program | (batch.count > 1 ? kInstancedProgram : 0))) continue;
        ApplyMaterial(s, item);
        // A mirroring scale turns the winding around.
        if (head.flip != mirrored) {
            glFrontFace(head.flip ? GL_CCW : GL_CW);
            mirrored = head.flip;
        }
        if (batch.count > 1) {
            DrawInstanced(s, *item.mesh, item.subMesh, batch.instanceOffset, batch.count);
            continue;
        }
        glUniformMatrix4fv(s.u.model, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(s.u.normalMatrix, 1, GL_FALSE,
                           glm::value_ptr(glm::transpose(glm::inverse(glm::mat3(item.model)))));
        UploadSkin(s, item);
        Draw(s, *item.mesh, item.subMesh);
    }
    glFrontFace(GL_CW);
    DrawOverlays(s, &camera, size, camera.cullingMask);
}

void RenderWithStack(State& s, Camera& camera) {
    GLuint fbo = camera.targetTexture() ? camera.targetTexture()->FramebufferId() : ScreenFramebuffer(s);
    glm::ivec2 full = camera.targetTexture()
                          ? glm::ivec2(camera.targetTexture()->width(), camera.targetTexture()->height())
                          : s.screen;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    Pass(s, camera, full, false);
    for (int i = 0; i < camera.stackCount(); ++i) {
        Camera* overlay = camera.GetStacked(i);
        if (!overlay || !overlay->isActiveAndEnabled()) continue;
        // The overlay draws into its base camera's target.
        std::shared_ptr<RenderTexture> own = overlay->targetTexture();
        overlay->SetTargetTexture(camera.targetTexture());
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        Pass(s, *overlay, full, true);
        overlay->SetTargetTexture(std::move(own));
    }
}

// Lists whose items remember their index, so removal needs no search.
template <class T>
void AddSlotted(std::vector<T*>& list, T* item, int& slot) {
    if (slot >= 0) return;
    slot = static_cast<int>(list.size());
    list.push_back(item);
}

template <class T>
void RemoveSlotted(std::vector<T*>& list, T* item, int T::*slot, bool keepOrder) {
    const int at = item->*slot;
    if (at < 0) return;
    if (keepOrder) {
        list.erase(list.begin() + at);
        for (size_t i = static_cast<size_t>(at); i < list.size(); ++i) list[i]->*slot = static_cast<int>(i);
    } else {
        list[static_cast<size_t>(at)] = list.back();
        list.pop_back();
        if (static_cast<size_t>(at) < list.size()) list[static_cast<size_t>(at)]->*slot = at;
    }
    item->*slot = -1;
}

template <class T>
void AddUnique(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
void RemoveFrom(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

}  // namespace

bool RenderSystem::Initialize(glm::ivec2 screenSize, bool offscreenScreen) {
    State& s = S();
    s.screen = glm::max(screenSize, glm::ivec2(1));
    s.offscreen = offscreenScreen;
    if (s.initialized) return true;
    if (!GlContextCurrent()) {
        if (!s.loggedUnavailable)
            spdlog::warn("render: no OpenGL context; the game runs but nothing is drawn");
        s.loggedUnavailable = true;
        return false;
    }
    detail::SetGlGeneration(s.nextGeneration++);
    if (!BuildPrograms(s)) {
        detail::SetGlGeneration(0);
        return false;
    }
    s.uiMaterial = std::make_unique<Material>(ShaderKind::Ui, "ui");
    s.initialized = true;
    s.queue.items().reserve(4096);
    s.order.reserve(4096);
    s.batches.reserve(4096);
    s.instances.reserve(4096);
    return true;
}

void RenderSystem::Shutdown() {
    State& s = S();
    if (!s.initialized) return;
    if (s.frameFence) glDeleteSync(s.frameFence);
    s.frameFence = nullptr;
    s.screenTarget.reset();
    for (Program& program : s.programs) {
        glDeleteProgram(program.id);
        program = {};
    }
    s.currentProgram = -1;
    if (s.instanceBuffer) glDeleteBuffers(1, &s.instanceBuffer);
    s.instanceBuffer = 0;
    s.initialized = false;
    detail::SetGlGeneration(0);
}

bool RenderSystem::available() {
    return S().initialized;
}

void RenderSystem::Install(MainLoop& loop) {
    loop.AddHook(Stage::Render, "render", [&loop] {
        SetScreenSize(loop.platform().screenSize());
        RenderFrame();
    });
}

glm::ivec2 RenderSystem::screenSize() {
    return S().screen;
}
void RenderSystem::SetScreenSize(glm::ivec2 size) {
    S().screen = glm::max(size, glm::ivec2(1));
}

namespace {

// A window's swap makes the driver wait when frames pile up; off-screen nothing ever waits, and
// every frame drawn faster than the GPU finishes queues inside the driver with its buffers. So
// each off-screen frame waits for the one before it: one frame in flight, memory bounded.
void WaitForFrameBefore(State& s) {
    constexpr GLuint64 kTimeoutNs = 5'000'000'000;  // a lost GPU must not hang the run
    if (s.frameFence) {
        if (glClientWaitSync(s.frameFence, GL_SYNC_FLUSH_COMMANDS_BIT, kTimeoutNs) == GL_TIMEOUT_EXPIRED)
            spdlog::warn("render: the GPU did not finish a frame within 5 s");
        glDeleteSync(s.frameFence);
    }
    s.frameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

}  // namespace

void RenderSystem::RenderFrame() {
    State& s = S();
    s.counting = {};
    if (!s.initialized) {
        s.stats = s.counting;
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, ScreenFramebuffer(s));
    glViewport(0, 0, s.screen.x, s.screen.y);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    s.sortedCameras.clear();
    for (size_t i = 0; i < s.cameras.size(); ++i)
        if (s.cameras[i]->renderType == CameraRenderType::Base) s.sortedCameras.push_back({s.cameras[i], i});
    std::sort(s.sortedCameras.begin(), s.sortedCameras.end(), [](const auto& a, const auto& b) {
        if (a.first->depth != b.first->depth) return a.first->depth < b.first->depth;
        return a.second < b.second;
    });
    const size_t count = s.sortedCameras.size();
    for (size_t i = 0; i < count; ++i) RenderWithStack(s, *s.sortedCameras[i].first);

    glBindFramebuffer(GL_FRAMEBUFFER, ScreenFramebuffer(s));
    glViewport(0, 0, s.screen.x, s.screen.y);
    DrawOverlays(s, nullptr, s.screen, ~0u);
    s.stats = s.counting;
    if (s.capture) {
        ReadScreen(*s.capture);
        s.capture = nullptr;
    }
    if (s.offscreen) WaitForFrameBefore(s);
}

void RenderSystem::CaptureNextFrame(Bitmap* out) {
    S().capture = out;
}

void RenderSystem::RenderCamera(Camera& camera) {
    State& s = S();
    if (!s.initialized) return;
    RenderStats outer = s.counting;
    RenderWithStack(s, camera);
    outer.drawCalls = s.counting.drawCalls;
    outer.triangles = s.counting.triangles;
    outer.cameras = s.counting.cameras;
    s.counting = outer;
    s.stats = s.counting;
}

bool RenderSystem::ReadScreen(Bitmap& out) {
    State& s = S();
    if (!s.initialized) return false;
    if (s.offscreen) return ScreenFramebuffer(s) && s.screenTarget->ReadPixels(out);
    out.Resize(s.screen.x, s.screen.y);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.screen.x, s.screen.y, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return true;
}

const RenderStats& RenderSystem::stats() {
    return S().stats;
}

void RenderSystem::DrawUi(UiDrawList& list, glm::ivec2 targetSize) {
    State& s = S();
    if (!s.initialized || list.empty()) return;
    Mesh& mesh = list.mesh();
    mesh.Commit();
    if (!mesh.Bind()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    const glm::mat4 proj = glm::ortho(0.f, static_cast<float>(targetSize.x), 0.f,
                                      static_cast<float>(targetSize.y), -1000.f, 1000.f);
    glActiveTexture(GL_TEXTURE0);
    BeginPass(s, glm::mat4(1.f), proj, false);
    ResetMaterialCache(s);
    for (const UiDrawList::Batch& batch : list.batches()) {
        DrawItem item;
        item.material = batch.material ? batch.material : s.uiMaterial.get();
        // Canvas graphics mostly sample an atlas: no white variant for them.
        if (!UseProgram(s, ProgramOf(s, item, true))) continue;
        // The graphic's texture wins over the material's own map.
        ApplyMaterial(s, item);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_CULL_FACE);
        if (batch.texture || !batch.material) BindTexture(s, batch.texture);
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(batch.indexStart) * sizeof(std::uint32_t)));
        ++s.counting.drawCalls;
        s.counting.triangles += static_cast<int>(batch.indexCount / 3);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    ResetMaterialCache(s);
}

Camera* RenderSystem::MainCamera() {
    for (Camera* c : S().cameras)
        if (c->object().CompareTag("MainCamera")) return c;
    return nullptr;
}

void RenderSystem::Register(Camera* camera) {
    AddUnique(S().cameras, camera);
}
void RenderSystem::Unregister(Camera* camera) {
    RemoveFrom(S().cameras, camera);
}

void RenderSystem::Register(Renderer* renderer) {
    AddSlotted(S().renderers, renderer, renderer->registrySlot);
}
// Renderers are gathered and sorted every pass, so their list order does not matter.
void RenderSystem::Unregister(Renderer* renderer) {
    RemoveSlotted(S().renderers, renderer, &Renderer::registrySlot, false);
}

void RenderSystem::Register(Light* light) {
    AddUnique(S().lights, light);
}
void RenderSystem::Unregister(Light* light) {
    RemoveFrom(S().lights, light);
}

void RenderSystem::Register(RenderOverlay* overlay) {
    AddSlotted(S().overlays, overlay, overlay->overlaySlot);
}
// Overlays keep registration order: it breaks ties between equal orders.
void RenderSystem::Unregister(RenderOverlay* overlay) {
    RemoveSlotted(S().overlays, overlay, &RenderOverlay::overlaySlot, true);
}

}  // namespace engine::render
