/*
 * Writes small asset files into a throw-away folder, loads them through an asset store with the
 * render loaders registered, and checks the textures, materials, meshes and sprites that come out.
 * Paths leave out the file extension, and a "%name" suffix picks one mesh or sprite from a
 * container. Sharing holds within one store, so tests that compare assets or rewrite a file
 * between loads keep one store throughout. Bad input must throw an asset error that names the path
 * and the cause, except image data found broken after a sound header, which is logged and shown as
 * magenta.
 */
#include "engine/render/render_assets.h"
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_file.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "support/case_folder.h"
#include "support/logged_lines.h"

namespace engine::render {
namespace {

namespace fs = std::filesystem;

// A throw-away asset folder with a 4×2 image and whatever text files a test adds.
class RenderAssets : public ::testing::Test {
  protected:
    // Clears the folder before filling it, so files left by a run that stopped before its teardown
    // cannot reach this test. The red pixel at (0, 0) of the otherwise uniform image shows whether
    // row order survives the file.
    void SetUp() override {
        root = tavrin::test::CaseFolder("render_assets");
        fs::remove_all(root);
        fs::create_directories(root / "Textures");
        Bitmap image(4, 2, {10, 20, 30, 255});
        image.SetPixel(0, 0, {255, 0, 0, 255});
        ASSERT_TRUE(image.WritePng((root / "Textures/grid.png").string()));
    }
    void TearDown() override { fs::remove_all(root); }
    // Creates the parent folders and replaces a file that already exists, which the read-once
    // tests use to swap good text for broken. The text may hold zero bytes, because its length
    // comes from the string.
    void Write(const std::string& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    }
    // Builds a new store on each call and destroys the one before, so a reference from an earlier
    // call dangles and nothing cached carries over. Keep the returned reference when several loads
    // must share assets. Assets held by shared pointer outlive the store that loaded them.
    assets::AssetStore& Store() {
        store = std::make_unique<assets::AssetStore>(root);
        RegisterRenderLoaders(*store);
        return *store;
    }
    fs::path root;
    std::unique_ptr<assets::AssetStore> store;
};

// Textures decoded at their first use, or ahead on the shared decode threads where frames are drawn:
// the same pixels, and the same failures.
class TextureDecoding : public RenderAssets, public ::testing::WithParamInterface<bool> {
  protected:
    // The base set-up comes first because it writes the image. The decode mode is a static setting
    // of Texture, so it outlasts the test unless it is put back.
    void SetUp() override {
        RenderAssets::SetUp();
        Texture::SetDecodeAhead(GetParam());
    }
    // Switches decoding ahead off again, so that later tests in the same process start from
    // decoding at first use.
    void TearDown() override {
        Texture::SetDecodeAhead(false);
        RenderAssets::TearDown();
    }
};
// Runs each test of the suite once per mode and ends its name in the mode, so a failure tells
// which one broke.
INSTANTIATE_TEST_SUITE_P(AtFirstUseOrAhead, TextureDecoding, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& c) {
                             return c.param ? "Ahead" : "AtFirstUse";
                         });

// Loading reads the header only; the pixels are there at their first use, bottom row first.
TEST_P(TextureDecoding, TextureDecodesAtItsFirstUseWithTheBottomRowFirst) {
    auto texture = Store().Load<Texture>("Textures/grid");
    ASSERT_EQ(texture->width(), 4);
    EXPECT_EQ(texture->height(), 2);
    // Holds in both modes: even when a decode thread has finished already, the texture counts as
    // decoded only once its pixels are asked for.
    EXPECT_FALSE(texture->decoded());
    EXPECT_EQ(texture->pixels().GetPixel(0, 0), glm::u8vec4(255, 0, 0, 255));
    EXPECT_TRUE(texture->decoded());
}

// A file whose header is sound but whose image data is not: the load succeeds on the header, and
// the first use says which texture failed and why, and shows magenta instead of crashing.
TEST_P(TextureDecoding, ATextureThatFailsToDecodeLateIsNamedAndMagenta) {
    std::ifstream in(root / "Textures/grid.png", std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The PNG signature takes 8 bytes and the header chunk 25, together 33, so 40 bytes keep the
    // size readable and end 7 bytes into what follows.
    Write("Textures/cut.png", png.substr(0, 40));  // signature and header, the pixels cut off
    auto texture = Store().Load<Texture>("Textures/cut");
    ASSERT_EQ(texture->width(), 4);
    // Capturing starts after the load and before the first use, since it is the first use that
    // reports the failure.
    tavrin::test::LoggedLines logged(spdlog::level::err);
    EXPECT_EQ(texture->pixels().GetPixel(3, 1), glm::u8vec4(255, 0, 255, 255));
    EXPECT_EQ(texture->pixels().width(), 4);
    // Exactly one line although the pixels were asked for twice: the failure is reported once and
    // not at every use.
    EXPECT_EQ(logged.With("texture Textures/cut:").size(), 1u);
}

// Pixels set before the decode is taken win over the file's, however far the decode got.
TEST_P(TextureDecoding, PixelsSetBeforeTheFirstUseReplaceTheFiles) {
    auto texture = Store().Load<Texture>("Textures/grid");
    texture->SetPixels(Bitmap(2, 2, {1, 2, 3, 255}));
    EXPECT_TRUE(texture->decoded());
    EXPECT_EQ(texture->pixels().GetPixel(0, 0), glm::u8vec4(1, 2, 3, 255));
    // The size follows the new 2×2 pixels and no longer the file's 4×2 header.
    EXPECT_EQ(texture->width(), 2);
}

// Linux lists one entry per live thread of the process under this folder, so the number of entries
// is the number of threads.
std::size_t ThreadCount() {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator{}));
}

// Decoding ahead started a thread per texture: the menu's load asked for dozens at once. Now a
// few shared threads decode them all, and each texture still gets its own pixels.
TEST_F(RenderAssets, ManyTexturesDecodingAheadShareAFewThreads) {
    Bitmap image(512, 512, {0, 0, 0, 255});
    for (int i = 0; i < 32; ++i) {
        // The same bitmap is reused, so file i holds the marks of columns 0 to i. The check at the
        // end reads column i of texture i and expects red i.
        image.SetPixel(i, 0, {static_cast<std::uint8_t>(i), 1, 2, 255});
        ASSERT_TRUE(image.WritePng((root / ("Textures/t" + std::to_string(i) + ".png")).string()));
    }
    // Switched on only after the files are written, so a failed write, which leaves the test
    // early, does not leave the mode on.
    Texture::SetDecodeAhead(true);
    // Counted before the first load, so the limit below covers just the threads that the 32 loads
    // add.
    const std::size_t before = ThreadCount();
    std::vector<std::shared_ptr<Texture>> textures;
    std::size_t most = before;
    for (int i = 0; i < 32; ++i) {
        // Each round makes a new store and drops the last one, so a texture must be able to finish
        // decoding after its store has gone. The vector keeps the textures alive until their
        // pixels are compared.
        textures.push_back(Store().Load<Texture>("Textures/t" + std::to_string(i)));
        most = std::max(most, ThreadCount());
    }
    // This fixture's teardown does not reset the mode, so the test does it itself, before the
    // checks.
    Texture::SetDecodeAhead(false);
    // At most two threads more than before, however many textures are waiting.
    EXPECT_LE(most, before + 2);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(textures[static_cast<std::size_t>(i)]->pixels().GetPixel(i, 0).r, i);
}

// A PNG of its signature and header alone, claiming width × height pixels.
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
    std::string png = "\x89PNG\r\n\x1a\n";
    // Appends four bytes with the highest first, the order PNG uses: 16000 is 0x3E80 and becomes
    // 00 00 3E 80.
    auto be32 = [&png](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xff);
    };
    // The length of the header chunk's data: 4 bytes of width, 4 of height and 5 of format.
    be32(13);
    png += "IHDR";
    be32(width);
    be32(height);
    // The length is passed because the literal holds zero bytes; without it the string would end
    // after the first two.
    png += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
    be32(0);                                        // CRC, not checked before the size
    return png;
}

// Found by fuzzing: a few header bytes claimed a gigabyte of pixels and the decoder allocated it
// up front; 62 bytes read as a run-length TGA of 4112×4112 kept it busy for seconds.
TEST_F(RenderAssets, TextureIsRefusedByItsHeaderWhenTooLargeOrNotPngOrJpeg) {
    // The file's bytes, and the words the error must contain besides the asset's path.
    struct Case {
        std::string bytes;
        std::string mentions;
    };
    // The first case claims 256 million pixels, which at 4 bytes each is about a gigabyte. The
    // next two are a single pixel wide or high, so it is their long side that must be refused. The
    // last builds 62 bytes, 16 + 45 + 1, and passes the 16 explicitly because that literal starts
    // with zero bytes.
    const Case cases[] = {
        {PngHeader(16000, 16000), "16000x16000"},
        {PngHeader(Bitmap::kMaxDecodedSide + 1, 1), std::to_string(Bitmap::kMaxDecodedSide + 1) + "x1"},
        {PngHeader(1, 70000), "1x70000"},
        {std::string("\0\0\x0a\0\xcb\x4b\x0a\0\x5b\x10\x10\x10\xff\xdd\x10\x10", 16) +
             std::string(45, '\x10') + "C",
         "not a PNG or JPEG"},
    };
    for (const Case& c : cases) {
        // Every case reuses one file name, which works because each load goes through a new store
        // that has cached nothing.
        Write("Textures/bad.png", c.bytes);
        try {
            Store().Load<Texture>("Textures/bad");
            FAIL() << c.mentions << ": loaded";
        } catch (const assets::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find("Textures/bad"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
    // The limit itself still loads.
    ASSERT_TRUE(
        Bitmap(Bitmap::kMaxDecodedSide, 1, {1, 2, 3, 255}).WritePng((root / "Textures/wide.png").string()));
    // One pixel high, so the side reaches the limit while the image itself stays small.
    EXPECT_EQ(Store().Load<Texture>("Textures/wide")->width(), Bitmap::kMaxDecodedSide);
}

TEST_F(RenderAssets, MaterialReadsShaderKeywordsAndTypedProperties) {
    Write("Materials/track.mat", R"({"shader": "Tavrin/Transparent", "keywords": ["_ALPHATEST_ON"],
        "properties": {"_BendEnabled": 1, "_Cutoff": 0.25, "_BaseColor": [1, 0.5, 0],
                       "_BaseMap": "Textures/grid"}})");
    // One store for all the loads, because the pointer comparisons at the end hold only within a
    // store.
    auto& s = Store();
    auto m = s.Load<Material>("Materials/track");
    EXPECT_EQ(m->shader(), ShaderKind::Transparent);
    // The file gives no queue, so 3000 follows from the transparent shader.
    EXPECT_EQ(m->renderQueue(), 3000);
    EXPECT_TRUE(m->IsKeywordEnabled("_ALPHATEST_ON"));
    EXPECT_EQ(m->GetInt("_BendEnabled"), 1);
    EXPECT_FLOAT_EQ(m->GetFloat("_Cutoff"), 0.25f);
    // The file lists three numbers for the colour, and the alpha it leaves out becomes 1.
    EXPECT_EQ(m->color(), glm::vec4(1, 0.5f, 0, 1));
    EXPECT_EQ(m->mainTexture(), s.Load<Texture>("Textures/grid")) << "the texture comes from the same store";
    EXPECT_EQ(s.Load<Material>("Materials/track"), m) << "materials are shared assets";
}

TEST_F(RenderAssets, MeshContainerGivesNamedMeshesWithSubMeshes) {
    Write("Models/glider.mesh", R"({"meshes": [
        {"name": "Body", "positions": [0,0,0, 0,1,0, 1,1,0, 1,0,0],
         "subMeshes": [{"name": "top", "indices": [0,1,2]}, {"name": "bottom", "indices": [0,2,3]}]},
        {"name": "Wing", "positions": [0,0,0, 0,1,0, 1,0,0], "subMeshes": [{"indices": [0,1,2]}]}]})");
    auto& s = Store();
    // A path without a mesh name gives the first mesh of the file, here Body.
    auto body = s.Load<Mesh>("Models/glider");
    EXPECT_EQ(body->name(), "Body");
    ASSERT_EQ(body->subMeshCount(), 2);
    EXPECT_EQ(body->FindSubMesh("bottom"), 1);
    // The submeshes share one index list: "top" fills places 0 to 2, so "bottom" starts at 3.
    EXPECT_EQ(body->subMeshes()[1].indexStart, 3u);
    // The first triangle has edges (0,1,0) and (1,1,0) from its first corner. The z of their cross
    // product is 0 × 1 - 1 × 1 = -1, so the face looks toward -z.
    EXPECT_NEAR(body->vertices()[0].normal.z, -1.f, 1e-5f) << "normals worked out from clockwise faces";
    EXPECT_EQ(s.Load<Mesh>("Models/glider%Wing")->vertices().size(), 3u);
}

// A container held whole: a model's named meshes and an atlas's sprites, each the very asset a
// path to it loads; an image holds nothing by name, and a container that is not there is named.
TEST_F(RenderAssets, AContainerGivesEverySubAssetItHolds) {
    Write("Models/glider.mesh", R"({"meshes": [
        {"name": "Body", "positions": [0,0,0, 0,1,0, 1,0,0], "subMeshes": [{"indices": [0,1,2]}]},
        {"name": "Wing", "positions": [0,0,0, 0,1,0, 1,0,0], "subMeshes": [{"indices": [0,1,2]}]}]})");
    Write("UI/icons.atlas", R"({"texture": "Textures/grid",
        "sprites": {"coin": {"rect": [0, 0, 2, 2]}, "key": {"rect": [2, 0, 2, 2]}}})");
    auto& s = Store();
    // Returns the names a container holds, in order. Each one is also loaded by its full path and
    // compared by pointer, and a name whose asset is another object, or is neither a mesh nor a
    // sprite, gets a note that makes the comparison below fail and shows why.
    auto describe = [&s](std::string_view container) {
        std::vector<std::string> held;
        for (const assets::SubAsset& sub : s.LoadContainer(container)) {
            const std::string path = std::string(container) + "%" + sub.name;
            const bool same = sub.type == typeid(Mesh)     ? sub.asset == s.Load<Mesh>(path)
                              : sub.type == typeid(Sprite) ? sub.asset == s.Load<Sprite>(path)
                                                           : false;
            held.push_back(sub.name + (same ? "" : " (not the loaded one)"));
        }
        return held;
    };
    EXPECT_EQ(describe("Models/glider"), (std::vector<std::string>{"Body", "Wing"}));
    EXPECT_EQ(describe("UI/icons"), (std::vector<std::string>{"coin", "key"}));
    EXPECT_TRUE(describe("Textures/grid").empty());
    EXPECT_THROW(s.LoadContainer("Models/none"), assets::AssetError);
}

// A model file is read once for all its meshes: what the disk holds later is not read again, the
// bare path is the very first mesh, and a broken mesh leaves its siblings loadable.
TEST_F(RenderAssets, AModelFileIsReadOnceForAllItsMeshes) {
    // Wing has four positions where Body has three, so its vertex count shows that the right mesh
    // came back. Tail has two numbers, which is not a whole position.
    Write("Models/glider.mesh", R"({"meshes": [
        {"name": "Body", "positions": [0,0,0, 0,1,0, 1,0,0], "subMeshes": [{"indices": [0,1,2]}]},
        {"name": "Wing", "positions": [0,0,0, 0,1,0, 1,0,0, 1,1,0], "subMeshes": [{"indices": [0,1,2]}]},
        {"name": "Tail", "positions": [0,0], "subMeshes": [{"indices": [0,1,2]}]}]})");
    auto& s = Store();
    auto body = s.Load<Mesh>("Models/glider%Body");
    // From here the disk holds broken text, so any later load that read the file again would
    // throw.
    Write("Models/glider.mesh", "{not json");
    // The same object comes back for the bare path as for the path with the first mesh's name, not
    // just an equal copy.
    EXPECT_EQ(s.Load<Mesh>("Models/glider"), body);
    ASSERT_NO_THROW(s.Load<Mesh>("Models/glider%Wing"));
    EXPECT_EQ(s.Load<Mesh>("Models/glider%Wing")->vertices().size(), 4u);
    // The broken mesh throws when it is asked for itself, after its siblings have loaded without
    // trouble.
    EXPECT_THROW(s.Load<Mesh>("Models/glider%Tail"), assets::AssetError);
}

// An atlas is read once for all its sprites: what the disk holds later is not read again.
TEST_F(RenderAssets, AnAtlasIsReadOnceForAllItsSprites) {
    Write("UI/icons.atlas", R"({"texture": "Textures/grid",
        "sprites": {"coin": {"rect": [0, 0, 2, 2]}, "key": {"rect": [2, 0, 2, 1]}}})");
    auto& s = Store();
    ASSERT_NO_THROW(s.Load<Sprite>("UI/icons%coin"));
    // "key" has not been asked for yet, so it can only come from the atlas text read for "coin".
    Write("UI/icons.atlas", "{not json");
    ASSERT_NO_THROW(s.Load<Sprite>("UI/icons%key"));
    EXPECT_EQ(s.Load<Sprite>("UI/icons%key")->rect(), glm::vec4(2, 0, 2, 1));
}

TEST_F(RenderAssets, AtlasSpriteHasItsRectAndPivot) {
    Write("UI/icons.atlas", R"({"texture": "Textures/grid", "pixelsPerUnit": 2,
        "sprites": {"coin": {"rect": [2, 0, 2, 2], "pivot": [0, 1]}}})");
    auto coin = Store().Load<Sprite>("UI/icons%coin");
    EXPECT_EQ(coin->rect(), glm::vec4(2, 0, 2, 2));
    EXPECT_EQ(coin->pivot(), glm::vec2(0, 1));
    // The texture is 4×2, so the rectangle starts at u 2/4 = 0.5 and v 0 and ends at u (2 + 2)/4 =
    // 1 and v 2/2 = 1. The last two numbers are the far corner, not a size.
    EXPECT_EQ(coin->uvRect(), glm::vec4(0.5f, 0, 1, 1));
    // 2 pixels at 2 pixels per unit make 1 unit each way.
    EXPECT_EQ(coin->worldSize(), glm::vec2(1, 1));
}

// The first and third border numbers share the sprite's width, the second and fourth its height,
// and neither pair may add up to more than the sprite has. On the 4×2 sprite "frame" uses 1 + 2 =
// 3 of 4 across and 0 + 1 = 1 of 2 upward. "wide" asks for 3 + 2 = 5 of 4 and "tall" for 1 + 2 = 3
// of 2. Without a border the value is zero on all sides.
TEST_F(RenderAssets, AtlasSpriteReadsItsNineSliceBorderAndRejectsOneThatDoesNotFit) {
    Write("UI/frames.atlas", R"({"texture": "Textures/grid", "sprites": {
        "plain": {"rect": [0, 0, 4, 2]},
        "frame": {"rect": [0, 0, 4, 2], "border": [1, 0, 2, 1]},
        "short": {"rect": [0, 0, 4, 2], "border": [1, 1, 1]},
        "negative": {"rect": [0, 0, 4, 2], "border": [-1, 0, 0, 0]},
        "wide": {"rect": [0, 0, 4, 2], "border": [3, 0, 2, 0]},
        "tall": {"rect": [0, 0, 4, 2], "border": [0, 1, 0, 2]}}})");
    auto& s = Store();
    EXPECT_EQ(s.Load<Sprite>("UI/frames%plain")->border(), glm::vec4(0));
    EXPECT_EQ(s.Load<Sprite>("UI/frames%frame")->border(), glm::vec4(1, 0, 2, 1));
    for (const char* bad : {"short", "negative", "wide", "tall"}) {
        const std::string path = std::string("UI/frames%") + bad;
        try {
            s.Load<Sprite>(path);
            // Records the failure and goes on to the next name, where FAIL would leave the test at
            // the first one.
            ADD_FAILURE() << bad << " loaded";
        } catch (const assets::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find("UI/frames"), std::string::npos) << e.what();
            // The error must point at the key inside the atlas, for example "sprites.wide.border",
            // so that one bad sprite among many can be found.
            EXPECT_NE(std::string(e.what()).find(std::string("sprites.") + bad + ".border"),
                      std::string::npos)
                << e.what();
        }
    }
}

// One broken mesh file: the name to write it under, its text, the path to load, and the words the
// error must contain besides that path.
struct BadAsset {
    const char* file;
    const char* text;
    const char* path;
    const char* mentions;
};

// Takes its folder and store from the asset fixture and its case from the parameter, so each case
// runs as a test of its own in a fresh folder.
class RenderAssetErrors : public RenderAssets, public ::testing::WithParamInterface<BadAsset> {};

TEST_P(RenderAssetErrors, NameThePathAndTheKeyAtFault) {
    const BadAsset& c = GetParam();
    Write(c.file, c.text);
    try {
        Store().Load<Mesh>(c.path);
        // Reached only when the load did not throw, which for these files is itself the failure.
        FAIL() << "loaded";
    } catch (const assets::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
}

// Each file breaks one rule, and the error must name the key by its place in the file. Case b
// points at vertex 5 where only vertex 0 exists, and c has 4 numbers where positions come in
// threes. Case d asks for a name the file does not hold. Case i gives vertex 1 a bone index of 1
// with a single bone, whose index is 0, and j gives a vertex weights that are all zero. In k the
// bind pose has 3 numbers where the other cases give 16.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderAssetErrors,
    ::testing::Values(
        BadAsset{"Models/a.mesh", R"({"meshes": [{"subMeshes": []}]})", "Models/a", "meshes[0].positions"},
        BadAsset{"Models/b.mesh",
                 R"({"meshes": [{"positions": [0,0,0], "subMeshes": [{"indices": [0,0,5]}]}]})", "Models/b",
                 "meshes[0].subMeshes[0].indices"},
        BadAsset{"Models/c.mesh",
                 R"({"meshes": [{"positions": [0,0,0, 1], "subMeshes": [{"indices": [0,0,0]}]}]})",
                 "Models/c", "multiple of 3"},
        BadAsset{"Models/d.mesh",
                 R"({"meshes": [{"name": "A", "positions": [], "subMeshes": [{"indices": []}]}]})",
                 "Models/d%B", "no mesh named B"},
        BadAsset{"Models/e.mesh", "{not json", "Models/e", "not JSON"},
        // One broken mesh of a file fails its own path with its own key.
        BadAsset{"Models/l.mesh",
                 R"({"meshes": [{"name": "A", "positions": [0,0,0], "subMeshes": [{"indices": [0,0,0]}]},
                 {"name": "B", "positions": [0,0], "subMeshes": [{"indices": [0,0,0]}]}]})",
                 "Models/l%B", "meshes[1].positions"},
        // Skins: version 2 only, every key present, every weight on a bone that exists.
        BadAsset{"Models/f.mesh", R"({"meshes": [{"positions": [0,0,0], "subMeshes": [{"indices": [0,0,0]}],
                 "bones": [{"name": "Hips", "bindPose": [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]}],
                 "boneIndices": [0,0,0,0], "boneWeights": [1,0,0,0]}]})",
                 "Models/f", "meshes[0].bones\": bones need \"version\": 2"},
        BadAsset{"Models/g.mesh", R"({"version": 3, "meshes": []})", "Models/g", "version"},
        BadAsset{"Models/h.mesh", R"({"version": 2, "meshes": [{"positions": [0,0,0],
                 "subMeshes": [{"indices": [0,0,0]}], "boneIndices": [0,0,0,0], "boneWeights": [1,0,0,0]}]})",
                 "Models/h", "meshes[0].bones"},
        BadAsset{"Models/i.mesh", R"({"version": 2, "meshes": [{"positions": [0,0,0, 1,0,0],
                 "subMeshes": [{"indices": [0,1,0]}],
                 "bones": [{"name": "Hips", "bindPose": [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]}],
                 "boneIndices": [0,0,0,0, 1,0,0,0], "boneWeights": [1,0,0,0, 1,0,0,0]}]})",
                 "Models/i", "meshes[0].boneIndices\": vertex 1"},
        BadAsset{"Models/j.mesh", R"({"version": 2, "meshes": [{"positions": [0,0,0],
                 "subMeshes": [{"indices": [0,0,0]}],
                 "bones": [{"name": "Hips", "bindPose": [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]}],
                 "boneIndices": [0,0,0,0], "boneWeights": [0,0,0,0]}]})",
                 "Models/j", "meshes[0].boneWeights\": vertex 0 has no weight"},
        BadAsset{"Models/k.mesh", R"({"version": 2, "meshes": [{"positions": [0,0,0],
                 "subMeshes": [{"indices": [0,0,0]}], "bones": [{"name": "Hips", "bindPose": [1,0,0]}],
                 "boneIndices": [0,0,0,0], "boneWeights": [1,0,0,0]}]})",
                 "Models/k", "meshes[0].bones[0].bindPose"}));

TEST_F(RenderAssets, WrittenSkinnedMeshLoadsBackWithItsBonesAndNormalisedWeights) {
    auto mesh = Mesh::Create("Arm");
    mesh->Set({{{0, 0, 0}, {0, 0, -1}, {0.5f, 1}, {1, 0, 0, 1}}, {{0, 1, 0}}, {{1, 1, 0}}}, {0, 1, 2});
    glm::mat4 shoulder(1.f);
    // The fourth column of a glm matrix is its translation. If writer and reader disagreed on row
    // or column order, the -1 would come back in another place and the comparison below would
    // fail.
    shoulder[3] = glm::vec4(0, -1, 0, 1);
    // The second vertex has weights 1 and 3 on bones 0 and 1, which do not add up to 1. After
    // loading they are 1/4 = 0.25 and 3/4 = 0.75.
    ASSERT_TRUE(mesh->SetSkin({{}, {{0, 1, 0, 0}, {1, 3, 0, 0}}, {{1, 0, 0, 0}, {1, 0, 0, 0}}},
                              {glm::mat4(1.f), shoulder}, {"Root", "Shoulder"}));
    auto rigid = Mesh::Create("Stone");
    rigid->Set({{{0, 0, 0}}, {{0, 1, 0}}, {{1, 0, 0}}}, {0, 1, 2});
    // Plain pointers, so the two shared pointers above must stay alive until the file text is
    // made. The order matters too: the skinned mesh goes first and is what the bare path loads.
    const Mesh* both[] = {mesh.get(), rigid.get()};
    Write("Models/arm.mesh", WriteMeshFile(both));

    auto& s = Store();
    auto loaded = s.Load<Mesh>("Models/arm");
    ASSERT_TRUE(loaded->isSkinned());
    EXPECT_EQ(loaded->boneNames()[1], "Shoulder");
    EXPECT_EQ(loaded->bindPoses()[1], shoulder) << "bind poses keep their column order";
    EXPECT_EQ(loaded->boneWeights()[1].indices, glm::vec4(0, 1, 0, 0));
    EXPECT_EQ(loaded->boneWeights()[1].weights, glm::vec4(0.25f, 0.75f, 0, 0)) << "weights add up to 1";
    EXPECT_EQ(loaded->vertices()[0].uv, glm::vec2(0.5f, 1));
    EXPECT_EQ(loaded->vertices()[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_FALSE(s.Load<Mesh>("Models/arm%Stone")->isSkinned()) << "a rigid mesh in a version 2 file";
}

TEST_F(RenderAssets, UnknownShaderIsNamed) {
    Write("Materials/odd.mat", R"({"shader": "Tavrin/Glass"})");
    EXPECT_THROW(
        {
            try {
                Store().Load<Material>("Materials/odd");
            } catch (const assets::AssetError& e) {
                EXPECT_NE(std::string(e.what()).find("Tavrin/Glass"), std::string::npos) << e.what();
                // Throws the same error on after its text has been checked, so that the outer
                // expectation still sees the type.
                throw;
            }
        },
        assets::AssetError);
}

}  // namespace
}  // namespace engine::render
