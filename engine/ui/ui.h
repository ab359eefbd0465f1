#pragma once

// The UI canvas: rect layout scaled from a portrait reference resolution, graphics drawn in
// hierarchy order over the world, and pointer events hit-tested in draw order.

// ---- Layout -----------------------------------------------------------------------------
#include "engine/ui/canvas.h"          // Canvas: reference resolution, match, camera, sorting order
#include "engine/ui/canvas_group.h"    // CanvasGroup: alpha, interactable, blocks raycasts
#include "engine/ui/rect_transform.h"  // RectTransform: anchors, pivot, anchored position, size

// ---- Graphics ---------------------------------------------------------------------------
#include "engine/ui/graphic.h"    // Graphic: colour, raycast target, colour cross-fades
#include "engine/ui/image.h"      // Image: sprite, horizontal/vertical/radial fill, preserve aspect
#include "engine/ui/raw_image.h"  // RawImage: texture (render textures too) with a uv rect
#include "engine/ui/text.h"       // Text: font size, alignment, colour, rich text, wrapping

// ---- Pointer ----------------------------------------------------------------------------
#include "engine/ui/event_system.h"  // EventSystem: press, release, click, enter/exit, drag
#include "engine/ui/pointer.h"       // PointerHandler, PointerEventData
