#pragma once

namespace engine::assets {
class AssetStore;
}

namespace engine::render {

// Registers the render asset loaders with a store:
//   Texture  .png .jpg             the image, bottom row first
//   Sprite   .png                  the whole image (pivot centre, 100 px per unit)
//            .atlas                JSON {"texture": path, "pixelsPerUnit": 100,
//                                  "sprites": {name: {"rect": [x, y, w, h], "pivot": [px, py]}}};
//                                  "sheet%name" picks one sprite, rects in pixels from bottom left
//   Material .mat                  JSON {"shader": "Tavrin/Lit", "renderQueue": 2000,
//                                  "keywords": [...], "properties": {name: value}}; a value is an
//                                  integer (int), a number (float), 3 or 4 numbers (colour/vector)
//                                  or a texture path
//   Mesh     .mesh                 JSON {"meshes": [{"name", "positions", "normals"?, "uvs"?,
//                                  "colors"?, "subMeshes": [{"name", "indices"}]}]}; flat number
//                                  lists; "file%name" picks a mesh, the bare path the first one
//   Font     .ttf                  the face baked into an atlas
void RegisterRenderLoaders(assets::AssetStore& store);

}  // namespace engine::render
