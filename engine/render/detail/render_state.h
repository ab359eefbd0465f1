#pragma once

// Internal to engine/render: the renderer's state and the seams of a frame, shared by
// render_system.cpp (the public face), render_programs.cpp (shader variants and the pass's shared
// uniforms), render_materials.cpp (a draw's material state), render_batches.cpp (sorting queued
// draws into batches and drawing them) and render_passes.cpp (one camera's pass, its stack and the
// overlays).

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/detail/gl.h"
#include "engine/render/draw_queue.h"
#include "engine/render/render_system.h"

namespace engine::render {

class Camera;
class Light;
class Material;
class Mesh;
class PropertySheet;
class RenderTexture;
class Renderer;
class Texture;
class Bitmap;

namespace detail {

struct Uniforms {
    GLint model, view, proj, normalMatrix, baseMapSt, bendEnabled, bendValue, bendPosition;
    GLint baseMap, baseColor, finalColor, cutoff;
    GLint lightDir, lightColor, ambientSky, ambientEquator, ambientGround, fogColor, fogParams;
    GLint skinned, bones, clipDepth;
};

struct PropertyIds {
    int baseMap, baseColor, finalColor, cutoff, baseMapSt, bendEnabled, bendValue, bendPosition;
};

// The program variants, by bits (see the shader sources), each compiled at its first use: the
// alpha test's discard or none, one instance per call (matrices as uniforms) or many (matrices per
// instance), sampled map or white, lit or not, a sampled map's final colour added or none (it
// weighs nothing), the fog mode in two bits, and above them an orthographic pass's interpolation.
constexpr int kAlphaTestProgram = 1;
constexpr int kInstancedProgram = 2;
constexpr int kLitProgram = 4;
constexpr int kTexturedProgram = 8;
constexpr int kFinalColorProgram = 16;
constexpr int kFogShift = 5;
constexpr int kFlatProjectionProgram = 128;
constexpr int kProgramCount = 256;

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
    int passFog = 0;            // fog mode + 1; 0 without fog
    float passClipDepth = 0.f;  // opaque draws are clipped past it; 0: never
    bool clipping = false;      // the clip distance as last switched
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

// The renderer's one state, made at its first use.
State& S();

// Shader variants (render_programs.cpp).
// The plainest variant is built at once, so a shader fault shows at start-up.
bool BuildPrograms(State& s);
// Makes a variant current, building it at its first use and sending it the pass's shared
// uniforms once per pass. False when it does not build.
bool UseProgram(State& s, int variant);
// Starts a pass: what every draw of it shares, sent to each variant as it is first used. Past
// clipDepth (> 0) along the view axis nothing shows, so opaque draws are clipped there.
void BeginPass(State& s, const glm::mat4& view, const glm::mat4& proj, bool fogged, float clipDepth = 0.f);
// The variant of a draw in the current pass, but for the instanced bit.
int ProgramOf(const State& s, const DrawItem& item, bool textured);

// A draw's material state (render_materials.cpp).
void BindTexture(State& s, Texture* texture);
void ApplyMaterial(State& s, const DrawItem& item);
void ResetMaterialCache(State& s);
// Switches the clip distance on or off: on for a pass that clips its opaque draws (each draw's
// material sets how far).
void SetClipping(State& s, bool on);
// Whether the draw samples a map other than white.
bool Textured(const State& s, const DrawItem& item);
// Whether the draw's final colour has any weight (its alpha).
bool WeighsFinalColor(const State& s, const DrawItem& item);
// Bone matrices of a skinned draw; the switch goes to the current variant only when it changes.
void UploadSkin(State& s, const DrawItem& item);

// Batches (render_batches.cpp).
// Sorts the queued draws and gathers them into batches, and uploads the instanced ones' matrices.
void BuildBatches(State& s);
void Draw(State& s, Mesh& mesh, int subMesh);
// count instances of one sub-mesh, their matrices from instanceOffset in the instance buffer.
void DrawInstanced(State& s, Mesh& mesh, int subMesh, std::uint32_t instanceOffset, std::uint32_t count);

// Passes (render_passes.cpp).
// The off-screen screen's framebuffer, made or resized to the screen; 0 for a window's.
GLuint ScreenFramebuffer(State& s);
// The overlays of a camera (null: the screen's own), in their order.
void DrawOverlays(State& s, Camera* camera, glm::ivec2 size, std::uint32_t mask);
// A base camera's pass and then its stack's, into its target.
void RenderWithStack(State& s, Camera& camera);

}  // namespace detail
}  // namespace engine::render
