#pragma once

namespace Tavrin::Templates {

// Registers, for object templates, the engine's camera and canvas components and the framework's
// interface entities. Engine classes go by full name only, since their short names ("Camera",
// "Canvas", "Text") are also the entities' names:
//   engine.render.Camera   orthographic, fieldOfView, orthographicSize, nearClipPlane,
//                          farClipPlane, clearFlags ("SolidColor", "DepthOnly", "Nothing"),
//                          backgroundColor, cullingMask (layer names), depth, renderType
//                          ("Base", "Overlay")
//   engine.ui.Canvas       renderMode ("ScreenSpaceOverlay", "ScreenSpaceCamera"),
//                          referenceResolution, matchWidthOrHeight, sortingOrder
//   engine.ui.RectTransform anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta
//   engine.ui.Image        color, raycastTarget, sprite (resource path), type ("Simple",
//                          "Filled", "Sliced": nine-sliced by the sprite's border), fillMethod ("Horizontal",
//                          "Vertical", "Radial360"), fillAmount, fillOrigin, fillClockwise, preserveAspect
//   engine.ui.RawImage     color, raycastTarget, texture (resource path), uvRect
//   engine.ui.Text         color, raycastTarget, text, fontSize, alignment ("UpperLeft" …
//                          "LowerRight"), richText, bold, lineSpacing, wrap
//   engine.ui.CanvasGroup  alpha, interactable, blocksRaycasts, ignoreParentGroups
// Keys a template leaves out keep the component's defaults; an unknown enum name fails naming the
// template and the key. Needs "Tavrin.Entities.Node" registered first.
void RegisterUIComponentTypes();

}  // namespace Tavrin::Templates
