#pragma once

// The renderer: a forward OpenGL 3.3 renderer for the game's left-handed world (+z forward),
// windowed or headless. Each header below holds one type; this one gathers them by topic.

// ---- System -----------------------------------------------------------------------------
#include "engine/render/render_assets.h"  // RegisterRenderLoaders: textures, sprites, materials, meshes, fonts
#include "engine/render/render_settings.h"  // RenderSettings: ambient colours, fog mode/colour/start/end/density
#include "engine/render/render_system.h"  // RenderSystem: start-up, the Render hook, frame, read-back, stats

// ---- Components -------------------------------------------------------------------------
#include "engine/render/camera.h"                 // Camera: projection, clear, culling mask, target, stack
#include "engine/render/light.h"                  // Light: directional light colour and intensity
#include "engine/render/mesh_renderer.h"          // MeshFilter + MeshRenderer: a mesh with material slots
#include "engine/render/quad_batch_renderer.h"    // QuadBatchRenderer: camera-facing quads (particles)
#include "engine/render/skinned_mesh_renderer.h"  // SkinnedMeshRenderer: a mesh with a kept bone list
#include "engine/render/sprite_renderer.h"        // SpriteRenderer: a sprite quad with colour and flips
#include "engine/render/text_mesh.h"              // TextMesh: text in the world
#include "engine/render/trail_renderer.h"         // TrailRenderer: a fading ribbon behind a moving object

// ---- Resources --------------------------------------------------------------------------
#include "engine/render/bitmap.h"          // Bitmap: RGBA8 pixels, PNG decode/encode
#include "engine/render/font.h"            // Font: TrueType glyph atlas
#include "engine/render/material.h"        // Material: shader kind, named properties, keywords, queue
#include "engine/render/mesh.h"            // Mesh: vertices, indices, named sub-meshes
#include "engine/render/primitives.h"      // cube, sphere, capsule, cylinder, plane, quad
#include "engine/render/property_sheet.h"  // MaterialPropertyBlock, PropertyToId
#include "engine/render/render_texture.h"  // RenderTexture: camera target, read-back, PNG
#include "engine/render/sprite.h"          // Sprite: named rect of a texture, pivot, pixels per unit
#include "engine/render/text_layout.h"     // LayoutText: alignment, wrapping, <b> and <color> tags
#include "engine/render/texture.h"         // Texture: 2D image, filter and wrap
