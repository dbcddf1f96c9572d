// The scene pass: what it draws through the main camera, in which order, with which texture
// coordinates, and the vertex programs a shader name selects.
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <span>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Texture.h"
#include "engine/base/Exception.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "engine/media/Camera.h"
#include "engine/media/MeshFilter.h"
#include "engine/media/Renderer.h"
#include "engine/media/Screen.h"
#include "engine/render/CanvasPainter.h"
#include "engine/render/ScenePainter.h"
#include "engine/ui/Canvas.h"

namespace {

using engine::Color32;
using engine::Rgba8;
using engine::Vector2;
using engine::Vector3;

// Every test starts from a reset player and one orthographic camera at z = -10 looking towards +z.
// One world unit is 10 pixels and the world origin falls in the middle of the 40 x 40 image, so
// expected pixels follow directly from quad positions.
class ScenePainterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Player::Reset();
    engine::Screen::SetResolution(40, 40);
    engine::Canvas::SetScreenSize(40, 40);
    engine::ScenePainter::SetSortingLayers({"Default"});
    auto cam = engine::Node::Create("camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({0, 0, -10});
    camera = cam->AddComponent<engine::Camera>();
    camera->set_orthographic(true);
    camera->set_orthographicSize(2);  // 4 x 4 world units over 40 x 40 pixels
    cameraNode = cam;
  }
  void TearDown() override {
    // The sorting layers are static state that outlives a test, so a list set by one test is put
    // back before the next runs.
    engine::ScenePainter::SetSortingLayers({"Default"});
    engine::Player::Reset();
  }

  // A quad of `size` world units centred on the node, in one colour (vertex colours).
  std::shared_ptr<engine::Node> Quad(const std::string& name, Vector3 at, float size, Color32 color,
                                     std::shared_ptr<engine::Material> material = nullptr) {
    auto n = engine::Node::Create(name);
    n->transform()->set_position(at);
    auto mesh = std::make_shared<engine::Mesh>();
    // Vertices lie half a size either side of the node, so size 2 spans -1 .. 1 and covers 20
    // pixels. The two triangles share vertices 0 and 2.
    const float h = size / 2;
    mesh->set_vertices({{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}});
    mesh->set_uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->set_colors32({color, color, color, color});
    mesh->set_triangles({0, 1, 2, 2, 3, 0});
    n->AddComponent<engine::MeshFilter>()->set_sharedMesh(mesh);
    auto* r = n->AddComponent<engine::MeshRenderer>();
    // Without a material given, each quad gets a fresh one, so changing the render queue of one
    // quad leaves the others alone.
    r->set_sharedMaterial(material ? material : std::make_shared<engine::Material>());
    // The fixture holds a reference too, so a quad stays alive even when the test ignores the
    // returned pointer.
    nodes.push_back(n);
    return n;
  }

  // Pixel (20, 20) touches the exact middle of the image, so a quad centred on the world origin
  // covers it.
  static Rgba8 Centre(const engine::PixelBuffer& image) { return image.at(20, 20); }

  // Owned by cameraNode; the raw pointer is for changing camera settings in the tests.
  engine::Camera* camera = nullptr;
  std::shared_ptr<engine::Node> cameraNode;
  std::vector<std::shared_ptr<engine::Node>> nodes;
};

const Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

TEST_F(ScenePainterTest, ARendererIsDrawnThroughTheMainCameraOnlyWhenItMayBe) {
  auto n = Quad("q", {0, 0, 0}, 2, kRed);
  auto* r = n->GetComponent<engine::MeshRenderer>();
  struct Case {
    const char* what;
    std::function<void()> change;
    bool drawn;
  };
  // Each change breaks a single condition for drawing. The first changes nothing and proves that
  // the quad shows when all conditions hold.
  const std::vector<Case> cases = {
      {"as made", [] {}, true},
      {"renderer disabled", [&] { r->set_enabled(false); }, false},
      {"node inactive", [&] { n->SetActive(false); }, false},
      {"layer culled", [&] { camera->set_cullingMask(~(1 << 8)), n->set_layer(8); }, false},
      {"behind the camera",
       [&] {
         // The camera stands at z = -10, so -20 puts the quad 10 units behind it.
         n->transform()->set_position({0, 0, -20});
       },
       false},
      {"no main camera", [&] { cameraNode->set_tag("Untagged"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All the settings are put back before the one change is applied; otherwise a case would
    // inherit the failure of the one before and pass for the wrong reason.
    r->set_enabled(true);
    n->SetActive(true);
    n->set_layer(0);
    camera->set_cullingMask(-1);
    n->transform()->set_position({0, 0, 0});
    cameraNode->set_tag("MainCamera");
    c.change();
    const engine::PixelBuffer image = engine::CanvasPainter::PaintScreen();
    EXPECT_EQ(Centre(image) == (Rgba8{255, 0, 0, 255}), c.drawn);
    // 2 of 4 world units: the quad covers pixels 10 .. 29.
    if (c.drawn) {
      EXPECT_EQ(image.at(10, 10), (Rgba8{255, 0, 0, 255}));
      // Pixels 9 and 30 are the first ones outside the quad on either side, and show the opaque
      // black background.
      EXPECT_EQ(image.at(9, 20), (Rgba8{0, 0, 0, 255}));
      EXPECT_EQ(image.at(30, 20), (Rgba8{0, 0, 0, 255}));
    }
  }
}

TEST_F(ScenePainterTest, SortingLayerThenOrderThenQueueThenFarToNear) {
  engine::ScenePainter::SetSortingLayers({"Back", "Default", "Front"});
  struct Case {
    const char* what;
    // Settings of the red quad and the green quad (drawn at the same place).
    std::string redLayer, greenLayer;
    int redOrder, greenOrder, redQueue, greenQueue;
    float redZ, greenZ;
    Color32 top;
  };
  // Where possible the weaker keys favour the losing quad. In the first row green has the higher
  // order, the later queue and the nearer position (z = 0 against 5), yet red wins by its layer
  // alone. In the queue row green is farther away but still ends on top, so painting order decides
  // and not depth.
  const std::vector<Case> cases = {
      {"layer", "Front", "Default", 0, 5, 2000, 3000, 5, 0, kRed},
      {"unknown layer counts as Default", "Nowhere", "Back", 0, 0, 2000, 2000, 0, 0, kRed},
      {"order within a layer", "Default", "Default", 1, 0, 2000, 3000, 5, 0, kRed},
      {"queue within an order", "Default", "Default", 0, 0, 2000, 2450, 0, 5, kGreen},
      {"far to near", "Default", "Default", 0, 0, 2000, 2000, 0, 3, kRed},
      {"far to near, swapped", "Default", "Default", 0, 0, 2000, 2000, 3, 0, kGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the references to the quads of the previous case, which have already been destroyed in
    // the scene.
    nodes.clear();
    auto red = Quad("red", {0, 0, c.redZ}, 2, kRed);
    auto green = Quad("green", {0, 0, c.greenZ}, 2, kGreen);
    auto set = [](engine::Node& n, const std::string& layer, int order, int queue) {
      auto* r = n.GetComponent<engine::MeshRenderer>();
      r->set_sortingLayerName(layer);
      r->set_sortingOrder(order);
      // The material belongs to this quad alone, so the queue set here does not reach the other
      // quad.
      r->sharedMaterial()->set_renderQueue(queue);
    };
    set(*red, c.redLayer, c.redOrder, c.redQueue);
    set(*green, c.greenLayer, c.greenOrder, c.greenQueue);
    const Rgba8 want{c.top.r, c.top.g, c.top.b, 255};
    EXPECT_EQ(Centre(engine::CanvasPainter::PaintScreen()), want);
    // Both quads must leave the scene before the next case, or they would be painted along with
    // the new pair and could cover it.
    engine::Object::DestroyImmediate(red.get());
    engine::Object::DestroyImmediate(green.get());
  }
}

TEST_F(ScenePainterTest, MainTextureOffsetScaleAndWrapMode) {
  // Left half red, right half blue; the probes below sample texel centres.
  auto tex = std::make_shared<engine::Texture>(8, 1);
  // Texels 0 .. 3 are red and 4 .. 7 blue. Pixel x = 2 has its centre at u = 2.5 / 40 = 0.0625,
  // the centre of texel 0, and x = 37 has u = 0.9375, the centre of texel 7.
  for (int x = 0; x < 8; ++x) tex->SetPixel(x, 0, x < 4 ? kRed : kBlue);
  auto material = std::make_shared<engine::Material>();
  material->set_mainTexture(tex);
  Quad("q", {0, 0, 0}, 4, {255, 255, 255, 255}, material);  // the whole image
  struct Case {
    const char* what;
    engine::TextureWrapMode wrap;
    Vector2 scale, offset;
    // Colour at x = 2 (near the left edge) and x = 37 (near the right edge).
    Rgba8 left, right;
  };
  const Rgba8 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
  // The coordinate is u * scale + offset, then wrapped. With offset 0.5 the right probe becomes
  // 1.4375: clamping stays on blue, repeating gives 0.4375, which is red. With scale 2 it becomes
  // 1.875: repeating gives 0.875 (blue), mirroring gives 0.125 (red) and clamping the blue edge.
  const std::vector<Case> cases = {
      {"plain", engine::TextureWrapMode::Clamp, {1, 1}, {0, 0}, red, blue},
      {"offset by half, clamped", engine::TextureWrapMode::Clamp, {1, 1}, {0.5f, 0}, blue, blue},
      {"offset by half, repeated", engine::TextureWrapMode::Repeat, {1, 1}, {0.5f, 0}, blue, red},
      {"scaled twice, repeated", engine::TextureWrapMode::Repeat, {2, 1}, {0, 0}, red, blue},
      {"scaled twice, mirrored", engine::TextureWrapMode::Mirror, {2, 1}, {0, 0}, red, red},
      {"scaled twice, clamped", engine::TextureWrapMode::Clamp, {2, 1}, {0, 0}, red, blue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same texture and material are altered between paints, so a paint has to use their
    // current settings and not those of an earlier one.
    tex->set_wrapMode(c.wrap);
    material->set_mainTextureScale(c.scale);
    material->set_mainTextureOffset(c.offset);
    const engine::PixelBuffer image = engine::CanvasPainter::PaintScreen();
    EXPECT_EQ(image.at(2, 20), c.left);
    EXPECT_EQ(image.at(37, 20), c.right);
  }
}

TEST_F(ScenePainterTest, AShaderNameSelectsItsVertexProgram) {
  EXPECT_TRUE(engine::ScenePainter::HasVertexProgram("Orvex/ScreenNumber"));
  auto material = std::make_shared<engine::Material>("Test/Shifted");
  int calls = 0;
  // Moves every vertex 10 pixels right of where the camera puts the node's origin.
  engine::ScenePainter::RegisterVertexProgram("Test/Shifted", [&](const engine::SceneProgramContext& ctx, Vector3 p,
                                                                  engine::Color c, engine::RasterVertex& out) {
    ++calls;
    // The viewport point runs from 0 to 1 across the image, so the world origin gives 0.5 and
    // becomes pixel 20 after scaling by the width. With p.x at -0.5 .. 0.5 the quad then lands on
    // x = 25 .. 35.
    const Vector3 origin = ctx.camera.WorldToViewportPoint(ctx.localToWorld.MultiplyPoint3x4({0, 0, 0}));
    out.x = origin.x * ctx.width + p.x * 10 + 10;
    out.y = origin.y * ctx.height + p.y * 10;
    out.r = c.r, out.g = c.g, out.b = c.b, out.a = c.a;
    // The result says whether the vertex is usable; here any vertex off the plane z = 0 is
    // refused.
    return p.z == 0;
  });
  auto n = Quad("q", {0, 0, 0}, 1, kGreen, material);
  engine::PixelBuffer image = engine::CanvasPainter::PaintScreen();
  // The program runs once for each of the six triangle indices, not once for each of the four
  // vertices.
  EXPECT_EQ(calls, 6);
  EXPECT_EQ(image.at(25, 20), (Rgba8{0, 255, 0, 255}));
  // Pixel 17 would be green if the camera's own placement were used, since that puts the quad on x
  // = 15 .. 25.
  EXPECT_EQ(image.at(17, 20), (Rgba8{0, 0, 0, 255}));
  // A vertex the program refuses takes its triangles with it.
  auto mesh = n->GetComponent<engine::MeshFilter>()->sharedMesh();
  // Only vertex 0 is replaced. Both triangles use it, so refusing this one vertex removes the
  // whole quad.
  const std::array<Vector3, 1> lifted{Vector3(-0.5f, -0.5f, 1)};
  mesh->SetVertices(0, std::span<const Vector3>(lifted));
  image = engine::CanvasPainter::PaintScreen();
  EXPECT_EQ(image.at(25, 20), (Rgba8{0, 0, 0, 255}));
}

TEST_F(ScenePainterTest, TheNumberProgramPlacesSlotsFromTheirVectorEntries) {
  auto material = std::make_shared<engine::Material>("Orvex/ScreenNumber");
  // For this shader the mesh is measured in pixels. Through the camera a size of 8 would be 80
  // pixels and fill the image; here it is an 8 x 8 pixel block around the slot's position.
  auto n = Quad("numbers", {0, 0, 0}, 8, {255, 255, 255, 255}, material);  // vertices at +-4 pixels, slot 0
  struct Case {
    const char* what;
    std::vector<engine::Vector4> vars;
    Rgba8 at10_30, atCentre;
  };
  const Rgba8 black{0, 0, 0, 255}, white{255, 255, 255, 255};
  // In an entry x and y place the slot as fractions of the screen and w is its opacity. For
  // example {0.25, 0.75, 0, 1} centres the block on canvas point (10, 30), so it covers x = 6 ..
  // 14 and misses the image centre. With w = 0.5, white over black gives 128.
  const std::vector<Case> cases = {
      {"no array", {}, black, black},
      {"slot at a quarter across, three quarters up", {{0.25f, 0.75f, 0, 1}}, white, black},
      {"slot in the middle", {{0.5f, 0.5f, 0, 1}}, black, white},
      {"invisible slot", {{0.5f, 0.5f, 0, 0}}, black, black},
      {"half faded", {{0.5f, 0.5f, 0, 0.5f}}, black, Rgba8{128, 128, 128, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    material->SetVectorArray("_NumVars", std::span<const engine::Vector4>(c.vars));
    const engine::PixelBuffer image = engine::CanvasPainter::PaintScreen();
    // The probe is given with y running up, so canvas row 30 is image row 40 - 1 - 30 = 9.
    EXPECT_EQ(image.at(10, 40 - 1 - 30), c.at10_30);
    const Rgba8 centre = Centre(image);
    EXPECT_NEAR(centre.r, c.atCentre.r, 1);
    EXPECT_EQ(centre.a, 255);
  }
}

TEST_F(ScenePainterTest, VertexColoursAndTheMaterialTintAndBlend) {
  // The back quad is farther away (z = 1) and is therefore painted first, which gives the front
  // one a known blue to blend with.
  auto back = Quad("back", {0, 0, 1}, 4, {0, 0, 200, 255});
  auto material = std::make_shared<engine::Material>();
  auto front = Quad("front", {0, 0, 0}, 2, {255, 128, 0, 255}, material);
  struct Case {
    const char* what;
    engine::Color tint;
    engine::BlendFactor src, dst;
    Rgba8 centre;
  };
  // The source colour is vertex colour times tint. Half transparent, it gives 255 * 0.5 = 128 red,
  // 128 * 0.5 = 64 green and 200 * 0.5 = 100 blue from behind. Additive blending sums both
  // colours, so the 200 blue arrives undimmed.
  const std::vector<Case> cases = {
      {"vertex colour",
       {1, 1, 1, 1},
       engine::BlendFactor::SrcAlpha,
       engine::BlendFactor::OneMinusSrcAlpha,
       {255, 128, 0, 255}},
      {"tinted",
       {0.5f, 1, 1, 1},
       engine::BlendFactor::SrcAlpha,
       engine::BlendFactor::OneMinusSrcAlpha,
       {128, 128, 0, 255}},
      {"half transparent",
       {1, 1, 1, 0.5f},
       engine::BlendFactor::SrcAlpha,
       engine::BlendFactor::OneMinusSrcAlpha,
       {128, 64, 100, 255}},
      {"additive", {1, 1, 1, 1}, engine::BlendFactor::One, engine::BlendFactor::One, {255, 128, 200, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    material->set_color(c.tint);
    material->set_srcBlend(c.src);
    material->set_dstBlend(c.dst);
    const Rgba8 got = Centre(engine::CanvasPainter::PaintScreen());
    // One step of tolerance allows for rounding of halves such as 127.5.
    EXPECT_NEAR(got.r, c.centre.r, 1);
    EXPECT_NEAR(got.g, c.centre.g, 1);
    EXPECT_NEAR(got.b, c.centre.b, 1);
    // The far quad still shows around the near one.
    EXPECT_EQ(engine::CanvasPainter::PaintScreen().at(2, 2), (Rgba8{0, 0, 200, 255}));
  }
}

TEST(MeshRangeTest, RangedWritesStayInsideTheArrays) {
  engine::Mesh mesh;
  mesh.set_vertices(std::vector<Vector3>(8));
  mesh.set_uv(std::vector<Vector2>(8));
  const std::array<Vector3, 4> four{Vector3(1, 1, 1), Vector3(2, 2, 2), Vector3(3, 3, 3), Vector3(4, 4, 4)};
  const std::array<Vector2, 4> uv{Vector2(1, 0), Vector2(2, 0), Vector2(3, 0), Vector2(4, 0)};
  // Four entries from index 4 fill the array exactly to its end, the last range that is allowed.
  mesh.SetVertices(4, std::span<const Vector3>(four));
  mesh.SetUVs(2, std::span<const Vector2>(uv));
  EXPECT_EQ(mesh.vertices()[3], Vector3(0, 0, 0));
  EXPECT_EQ(mesh.vertices()[4], Vector3(1, 1, 1));
  EXPECT_EQ(mesh.vertices()[7], Vector3(4, 4, 4));
  EXPECT_EQ(mesh.uv()[2], Vector2(1, 0));
  // The write from index 2 covers 2 .. 5, so entry 6 keeps its zero.
  EXPECT_EQ(mesh.uv()[6], Vector2(0, 0));
  // -1 is before the array, 5 runs one entry past the end (5 + 4 = 9 of 8), 8 starts at the end
  // and 9 beyond it.
  for (int start : {-1, 5, 8, 9}) {
    SCOPED_TRACE(start);
    EXPECT_THROW(mesh.SetVertices(start, std::span<const Vector3>(four)), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(mesh.SetUVs(start, std::span<const Vector2>(uv)), engine::ArgumentOutOfRangeException);
  }
  // A refused write must leave the array untouched. Copying before the check would have put (3, 3,
  // 3) here from start 5.
  EXPECT_EQ(mesh.vertices()[7], Vector3(4, 4, 4));
  engine::Mesh bare;
  bare.set_vertices(std::vector<Vector3>(4));
  EXPECT_THROW(bare.SetUVs(0, std::span<const Vector2>(uv)), engine::ArgumentOutOfRangeException);  // no uv array yet
}

TEST(MaterialArrayTest, AVectorArrayOfTheSameLengthIsCopiedIntoItsStorage) {
  engine::Material m;
  std::vector<engine::Vector4> a(100, engine::Vector4(1, 2, 3, 4));
  m.SetVectorArray("_NumVars", std::span<const engine::Vector4>(a));
  // Remembers where the material keeps its array, to show that an update of equal length reuses
  // that memory instead of allocating again.
  const engine::Vector4* storage = m.VectorArrayView("_NumVars").data();
  a[7] = engine::Vector4(9, 9, 9, 9);
  m.SetVectorArray("_NumVars", std::span<const engine::Vector4>(a));
  EXPECT_EQ(m.VectorArrayView("_NumVars").data(), storage);
  EXPECT_EQ(m.GetVectorArray("_NumVars")[7], engine::Vector4(9, 9, 9, 9));
  // A new length replaces the whole array, so no old entries remain after the three.
  a.resize(3);
  m.SetVectorArray("_NumVars", std::span<const engine::Vector4>(a));
  EXPECT_EQ(m.GetVectorArray("_NumVars").size(), 3u);
  // A name that was never set gives an empty view and no exception.
  EXPECT_TRUE(m.VectorArrayView("_Other").empty());
}

}  // namespace
