// The path arrow's placement and texture coordinates, and the flip-book's frames.
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/media/MeshFilter.h"
#include "engine/media/Renderer.h"
#include "orvex/game/arrows/ArrowLine.h"
#include "orvex/game/arrows/UVdh.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Resets the player before and after each test so that game time and nodes don't carry over.
// FlipBookTest inherits this and depends on it, because its samples are given in absolute game
// time.
class ArrowsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Player::Reset(); }
  void TearDown() override { engine::Player::Reset(); }

  // A node with the four-vertex strip the arrow template carries.
  std::shared_ptr<engine::Node> ArrowNode(bool withMesh) {
    // ArrowLine goes on last, when the node already has its filter and renderer. Without a mesh
    // the filter stays empty and strip stays null.
    auto n = engine::Node::Create("arrow");
    auto* filter = n->AddComponent<engine::MeshFilter>();
    if (withMesh) {
      strip = std::make_shared<engine::Mesh>();
      // The strip is one unit long and centred on the origin, so scaling x by the distance and
      // placing it at the midpoint makes it reach exactly from start to end.
      strip->set_vertices({{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}});
      strip->set_uv({{0, 0}, {1, 1}, {1, 0}, {0, 1}});
      strip->set_triangles({0, 1, 2, 0, 3, 1});
      filter->set_sharedMesh(strip);
    }
    n->AddComponent<engine::MeshRenderer>();
    n->AddComponent<ArrowLine>();
    return n;
  }

  std::shared_ptr<engine::Mesh> strip;
};

// Failures are reported at these lines, so a caller that loops over cases needs SCOPED_TRACE to
// show which one failed.
void ExpectNear(Vector3 got, Vector3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-5f);
  EXPECT_NEAR(got.y, want.y, 1e-5f);
  EXPECT_NEAR(got.z, want.z, 1e-5f);
}

TEST_F(ArrowsTest, AnArrowSitsBetweenItsPointsFacingTheEndWithItsTextureRepeated) {
  struct Case {
    const char* what;
    float arrowSize;
    bool withHeight;
    float sx, sy, ex, ey, z;
    Vector3 position;
    float length;
    Vector3 right;
  };
  // Map (x, y) becomes world (x, z, y). From (0, 0) to (3, 4) the length is sqrt(9 + 16) = 5 and
  // the right axis is (3, 0, 4) / 5 = (0.6, 0, 0.8). In the four-argument row z is only the
  // expected height and isn't passed.
  const std::vector<Case> cases = {
      {"the map's (0, 0) to (3, 4) at height 1", 1, true, 0, 0, 3, 4, 1, {1.5f, 1, 2}, 5, {0.6f, 0, 0.8f}},
      {"the four-argument form draws at height 1", 1, false, 0, 0, 3, 4, 1, {1.5f, 1, 2}, 5, {0.6f, 0, 0.8f}},
      {"a longer pattern repeats less", 2, true, 0, 0, 3, 4, 0, {1.5f, 0, 2}, 5, {0.6f, 0, 0.8f}},
      {"backwards along x", 1, true, 4, 2, 0, 2, 3, {2, 3, 2}, 4, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto n = ArrowNode(true);
    auto* arrow = n->GetComponent<ArrowLine>();
    arrow->m_ArrowSize = c.arrowSize;
    // The stale x scale of 7 shows that Draw replaces the length instead of multiplying it.
    n->transform()->set_localScale({7, 1, 1});
    if (c.withHeight)
      arrow->Draw(c.sx, c.sy, c.ex, c.ey, c.z);
    else
      arrow->Draw(c.sx, c.sy, c.ex, c.ey);
    ExpectNear(n->transform()->position(), c.position);
    ExpectNear(n->transform()->localScale(), {c.length, 1, 1});
    ExpectNear(n->transform()->right(), c.right);
    ExpectNear(arrow->m_StartPos, {c.sx, c.z, c.sy});
    ExpectNear(arrow->m_EndPos, {c.ex, c.z, c.ey});
    // The node's own mesh is rewritten; the shared strip is left alone.
    auto own = n->GetComponent<engine::MeshFilter>()->sharedMesh();
    ASSERT_NE(own, strip);
    const float r = c.length / c.arrowSize;
    // Only the corners with u = 1 change, to 5 / 2 = 2.5 repeats in the third case. Lengths 5 and
    // 4 are exact floats, so plain equality holds.
    EXPECT_EQ(own->uv(), (std::vector<Vector2>{{0, 0}, {r, 1}, {r, 0}, {0, 1}}));
    EXPECT_EQ(strip->uv()[1], Vector2(1, 1));
    engine::Object::DestroyImmediate(n.get());
  }
}

TEST_F(ArrowsTest, AnArrowWithoutAMeshIsStillPlaced) {
  auto n = ArrowNode(false);
  auto* arrow = n->GetComponent<ArrowLine>();
  arrow->Draw(0, 0, 3, 4, 1);
  ExpectNear(n->transform()->position(), {1.5f, 1, 2});
  EXPECT_NEAR(n->transform()->localScale().x, 5, 1e-5f);
  EXPECT_FALSE(arrow->m_Mesh);
  EXPECT_FALSE(n->GetComponent<engine::MeshFilter>()->sharedMesh());
}

class FlipBookTest : public ArrowsTest {
 protected:
  UVdh* FlipBook(int countX, int countY) {
    node = engine::Node::Create("flipbook");
    // Kept inactive during set-up so that both counts are in place before the component first
    // runs.
    node->SetActive(false);
    node->AddComponent<engine::MeshFilter>();
    shared = std::make_shared<engine::Material>();
    node->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(shared);
    auto* f = node->AddComponent<UVdh>();
    f->countX = countX;
    f->countY = countY;
    node->SetActive(true);
    return f;
  }
  engine::Material& Own() { return *node->GetComponent<engine::MeshRenderer>()->material(); }

  std::shared_ptr<engine::Node> node;
  std::shared_ptr<engine::Material> shared;
};

TEST_F(FlipBookTest, TheDefaultsShowFrameZeroThenFrameFiveAtOneSecond) {
  auto* f = FlipBook(4, 4);
  struct Sample {
    float until;  // seconds of game time
    Vector2 offset;
  };
  const float dt = 0.05f;
  // The samples share one running clock, so they must stay in ascending order. The offsets fit
  // five frames a second: at 1.05 s the index is 5, so x is 5 * 0.25 = 1.25 without wrapping, and
  // y is -0.25 for one full row passed. Each time lies 0.05 s from the nearest frame change, so
  // rounding in the summed steps can't shift the index.
  for (const Sample& s : {Sample{0.15f, {0, 0}}, Sample{1.05f, {1.25f, -0.25f}}, Sample{1.15f, {1.25f, -0.25f}},
                          Sample{3.25f, {4.0f, -1.0f}}}) {
    while (engine::Time::time() + 1e-4f < s.until) engine::Player::Step(dt);
    SCOPED_TRACE(s.until);
    EXPECT_EQ(Own().mainTextureScale(), Vector2(0.25f, 0.25f));
    EXPECT_EQ(Own().mainTextureOffset(), s.offset);
    EXPECT_EQ(Vector2(f->offsetX, f->offsetY), s.offset);
    EXPECT_EQ(f->singleTexSize, Vector2(0.25f, 0.25f));
  }
  // Its own material instance, the shared one untouched.
  EXPECT_EQ(shared->mainTextureOffset(), Vector2(0, 0));
  EXPECT_EQ(shared->mainTextureScale(), Vector2(1, 1));
}

TEST_F(FlipBookTest, ASheetWithoutFramesLeavesTheMaterialAloneWithOneWarning) {
  for (auto counts : {std::pair{0, 4}, std::pair{4, 0}, std::pair{-1, -1}}) {
    SCOPED_TRACE(counts.first);
    // Opened before FlipBook so that a warning raised on activation counts too, and made anew for
    // each pair so that the count covers one case.
    engine::LogCapture log;
    FlipBook(counts.first, counts.second);
    engine::Player::StepFrames(30, 0.1f);
    EXPECT_EQ(Own().mainTextureScale(), Vector2(1, 1));
    EXPECT_EQ(Own().mainTextureOffset(), Vector2(0, 0));
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "UVdh on 'flipbook'"));
    engine::Object::DestroyImmediate(node.get());
  }
}

}  // namespace
