// ScreenNumber and ScreenNumberManager in the frame loop: the mesh a text writes, the free queue,
// the instances the manager makes, and what the per-frame step hands to the material.
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/base/Exception.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "engine/media/Camera.h"
#include "engine/media/MeshFilter.h"
#include "engine/media/Renderer.h"
#include "engine/media/Screen.h"
#include "orvex/game/numbers/ScreenNumberManager.h"
#include "tests/orvex/game/numbers/Glyphs.h"
#include "tween/lib/TweenManager.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
constexpr float kDt = 0.1f;

class NumbersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Player::Reset();
    engine::Screen::SetResolution(200, 100);
    sheet = numbers_test::GlyphSheet();
    sprites = numbers_test::GlyphSprites(sheet);
    material = std::make_shared<engine::Material>("Orvex/ScreenNumber");
    material->set_mainTexture(sheet);
  }
  void TearDown() override { engine::Player::Reset(); }

  // A node with a filter, a renderer sharing `material` and a ScreenNumber with the glyphs.
  std::shared_ptr<engine::Node> NumberNode(const std::string& name, bool active) {
    auto n = engine::Node::Create(name);
    n->SetActive(active);
    n->AddComponent<engine::MeshFilter>();
    n->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(material);
    n->AddComponent<ScreenNumber>()->m_Sprites = sprites;
    return n;
  }

  // A manager whose template is an inactive child, as a map scene holds it.
  ScreenNumberManager* Manager() {
    managerNode = engine::Node::Create("numbers");
    auto* m = managerNode->AddComponent<ScreenNumberManager>();
    templateNode = NumberNode("template", false);
    templateNode->transform()->SetParent(managerNode->transform(), false);
    templateNode->transform()->set_localPosition({0, 0, 5});
    m->m_Template.set(templateNode->GetComponent<ScreenNumber>());
    return m;
  }

  engine::Camera* MainCamera() {
    auto n = engine::Node::Create("camera");
    n->set_tag("MainCamera");
    n->transform()->set_position({0, 0, -10});
    auto* c = n->AddComponent<engine::Camera>();
    cameraNode = n;
    return c;
  }

  static float GlyphWidth(char c) { return c == '1' ? 6.0f : 8.0f; }

  std::shared_ptr<engine::Texture> sheet;
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  std::shared_ptr<engine::Material> material;
  std::shared_ptr<engine::Node> managerNode, templateNode, cameraNode;
};

TEST_F(NumbersTest, TheMeshIsBuiltOnceWithEveryVertexOnItsSlot) {
  auto n = NumberNode("n", true);
  auto* sn = n->GetComponent<ScreenNumber>();
  const auto& mesh = sn->mesh();
  ASSERT_TRUE(mesh);
  EXPECT_EQ(n->GetComponent<engine::MeshFilter>()->sharedMesh(), mesh);
  EXPECT_EQ(mesh->vertexCount(), 4000);
  EXPECT_EQ(mesh->uv().size(), 4000u);
  ASSERT_EQ(mesh->triangles().size(), 6000u);
  for (int s : {0, 57, 99}) {
    EXPECT_EQ(mesh->vertices()[static_cast<std::size_t>(s * 40 + 39)], Vector3(0, 0, static_cast<float>(s)));
    const int c = s * 40 + 9 * 4;
    const std::vector<int> quad(mesh->triangles().begin() + (s * 10 + 9) * 6,
                                mesh->triangles().begin() + (s * 10 + 9) * 6 + 6);
    EXPECT_EQ(quad, (std::vector<int>{c, c + 1, c + 3, c + 1, c + 2, c + 3}));
  }
  // Its own material instance, not the shared one.
  EXPECT_NE(sn->material(), material);
  EXPECT_EQ(sn->material()->shader(), "Orvex/ScreenNumber");
  EXPECT_EQ(sn->freeIndices().front(), 0);
  EXPECT_EQ(sn->freeCount(), 100);
}

TEST_F(NumbersTest, ATwoGlyphTextWritesItsQuadsAtTwiceTheGlyphSize) {
  auto n = NumberNode("n", true);
  auto* sn = n->GetComponent<ScreenNumber>();
  ASSERT_TRUE(sn->ShowNumber("-5", 1, 2, 3));
  const auto& v = sn->mesh()->vertices();
  const auto& uv = sn->mesh()->uv();
  // W = 8 + 8, H = 12; "-" is 6 high, "5" 12 high.
  const std::vector<Vector3> want{{0, 6, 0},  {-16, 6, 0}, {-16, 12, 0}, {0, 12, 0},
                                  {16, 0, 0}, {0, 0, 0},   {0, 24, 0},   {16, 24, 0}};
  const auto& minus = sprites[10]->uv();
  const auto& five = sprites[5]->uv();
  const std::vector<Vector2> wantUv{minus[3], minus[2], minus[0], minus[1], five[3], five[2], five[0], five[1]};
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(v[i], want[i]) << i;
    EXPECT_EQ(uv[i], wantUv[i]) << i;
  }
  // The glyph corners in the sheet: "5" spans x 40..48 of 96, the full height.
  EXPECT_FLOAT_EQ(uv[4].x, 48.0f / 96);
  EXPECT_FLOAT_EQ(uv[4].y, 0);
  EXPECT_FLOAT_EQ(uv[6].x, 40.0f / 96);
  EXPECT_FLOAT_EQ(uv[6].y, 1);
  EXPECT_EQ(sn->numberList()[0], Vector4(1, 2, 3, 0));
}

TEST_F(NumbersTest, ATextFillsItsQuadsAndZeroesTheRestKeepingTheSlot) {
  auto n = NumberNode("n", true);
  auto* sn = n->GetComponent<ScreenNumber>();
  ASSERT_TRUE(sn->ShowNumber("1234567890", 0, 0, 0));  // slot 0, then reused below as slot 1
  struct Case {
    std::string text;
  };
  int slot = 1;
  for (const Case& c : {Case{"-a1234-a12"}, Case{"a30"}, Case{""}, Case{"7"}}) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(sn->ShowNumber(c.text, 0, 0, 0));
    const auto& v = sn->mesh()->vertices();
    const auto& uv = sn->mesh()->uv();
    float W = 0;
    for (char ch : c.text) W += GlyphWidth(ch);
    float x0 = -W;
    for (int q = 0; q < 10; ++q) {
      const std::size_t base = static_cast<std::size_t>(slot * 40 + q * 4);
      for (int k = 0; k < 4; ++k) EXPECT_EQ(v[base + k].z, static_cast<float>(slot)) << q;
      if (q < static_cast<int>(c.text.size())) {
        const float x1 = x0 + 2 * GlyphWidth(c.text[static_cast<std::size_t>(q)]);
        EXPECT_EQ(v[base].x, x1) << q;
        EXPECT_EQ(v[base + 1].x, x0) << q;
        EXPECT_GT(v[base + 2].y, v[base].y) << q;
        EXPECT_NE(uv[base + 2], uv[base]) << q;
        x0 = x1;
      } else {
        for (int k = 0; k < 4; ++k) {
          EXPECT_EQ(v[base + k], Vector3(0, 0, static_cast<float>(slot))) << q;
          EXPECT_EQ(uv[base + k], Vector2(0, 0)) << q;
        }
      }
    }
    if (!c.text.empty()) EXPECT_EQ(x0, W);  // centred on 0
    ++slot;
  }
}

TEST_F(NumbersTest, BadTextsFailBeforeAnySlotOrInstance) {
  auto* m = Manager();
  // Fill the first instance so that a good text would need a second one.
  for (int i = 0; i < 100; ++i) m->ShowNumber("1", 0, 0, 0);
  ASSERT_EQ(m->m_ScreenNumbers.size(), 1u);
  auto* first = m->m_ScreenNumbers[0].get();
  ASSERT_EQ(first->freeCount(), 0);
  struct Case {
    std::string text;
    std::string message;
  };
  for (const Case& c :
       {Case{"+5", "no glyph for '+' in \"+5\""}, Case{"1 2", "no glyph for ' ' in \"1 2\""},
        Case{"12345678901", "at most 10 characters"}, Case{"b", "no glyph for 'b'"}, Case{"9/", "no glyph for '/'"}}) {
    SCOPED_TRACE(c.text);
    try {
      m->ShowNumber(c.text, 0, 0, 0);
      ADD_FAILURE() << "accepted";
    } catch (const engine::ArgumentException& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(m->m_ScreenNumbers.size(), 1u);
    EXPECT_EQ(managerNode->transform()->childCount(), 2);  // the template and the first copy
  }
  // Directly on an instance with room: nothing taken either.
  auto other = NumberNode("other", true);
  auto* sn = other->GetComponent<ScreenNumber>();
  EXPECT_THROW(sn->ShowNumber("1+", 0, 0, 0), engine::ArgumentException);
  EXPECT_EQ(sn->freeCount(), 100);
  EXPECT_EQ(sn->mesh()->vertices()[0], Vector3(0, 0, 0));
  // A glyph list with a hole: the absent sprite is named like a missing one.
  sn->m_Sprites[7] = nullptr;
  EXPECT_THROW(sn->ShowNumber("7", 0, 0, 0), engine::ArgumentException);
  EXPECT_EQ(sn->freeCount(), 100);
}

TEST_F(NumbersTest, SlotsLeaveTheFrontAndComeBackAtTheEndOfTheFreeQueue) {
  auto n = NumberNode("n", true);
  auto* sn = n->GetComponent<ScreenNumber>();
  ASSERT_TRUE(sn->ShowNumber("1", 0, 0, 0));  // slot 0
  engine::Player::StepFrames(5, kDt);
  ASSERT_TRUE(sn->ShowNumber("1", 0, 0, 0));  // slot 1, half a second later
  ASSERT_TRUE(sn->ShowNumber("1", 0, 0, 0));  // slot 2
  EXPECT_EQ(sn->freeIndices().front(), 3);
  engine::Player::StepFrames(11, kDt);  // 1.6 s: slot 0 is done, 1 and 2 are not
  std::vector<int> queue = sn->freeIndices();
  ASSERT_EQ(queue.size(), 98u);
  EXPECT_EQ(queue.front(), 3);
  EXPECT_EQ(queue.back(), 0);
  engine::Player::StepFrames(5, kDt);
  queue = sn->freeIndices();
  ASSERT_EQ(queue.size(), 100u);
  EXPECT_EQ(std::vector<int>(queue.end() - 3, queue.end()), (std::vector<int>{0, 1, 2}));
  ASSERT_TRUE(sn->ShowNumber("1", 0, 0, 0));
  EXPECT_EQ(sn->numberList()[3].w, 0);  // taken, not yet visible
  EXPECT_EQ(sn->freeIndices().front(), 4);
}

TEST_F(NumbersTest, TwoNumbersAtOnePointAnimateInTwoSlots) {
  MainCamera();
  auto n = NumberNode("n", true);
  auto* sn = n->GetComponent<ScreenNumber>();
  ASSERT_TRUE(sn->ShowNumber("12", 0, 0, 0));
  engine::Player::StepFrames(3, kDt);
  ASSERT_TRUE(sn->ShowNumber("12", 0, 0, 0));
  engine::Player::StepFrames(2, kDt);
  const auto& list = sn->numberList();
  EXPECT_GT(list[0].y, list[1].y);
  EXPECT_GT(list[0].w, list[1].w);
  EXPECT_GT(list[1].w, 0);
  // The first slot's quads are untouched by the second number.
  EXPECT_EQ(sn->mesh()->vertices()[0], sn->mesh()->vertices()[40] - Vector3(0, 0, 1));
}

TEST_F(NumbersTest, TheHundredAndFirstNumberMakesASecondInstanceAndTheFirstIsTriedFirstAgain) {
  auto* m = Manager();
  for (int i = 0; i < 100; ++i) m->ShowNumber("5", 0, 0, 0);
  ASSERT_EQ(m->m_ScreenNumbers.size(), 1u);
  engine::Player::StepFrames(5, kDt);
  m->ShowNumber("6", 0, 0, 0);
  ASSERT_EQ(m->m_ScreenNumbers.size(), 2u);
  auto* first = m->m_ScreenNumbers[0].get();
  auto* second = m->m_ScreenNumbers[1].get();
  EXPECT_EQ(second->freeCount(), 99);
  // A copy of the template under the manager, its local placement kept.
  EXPECT_EQ(second->node()->transform()->parent(), managerNode->transform());
  EXPECT_EQ(second->node()->transform()->localPosition(), Vector3(0, 0, 5));
  EXPECT_NE(second->mesh(), first->mesh());
  EXPECT_NE(second->material(), first->material());
  engine::Player::StepFrames(11, kDt);  // the first hundred are done, the 101st is not
  EXPECT_EQ(first->freeCount(), 100);
  EXPECT_EQ(second->freeCount(), 99);
  m->ShowNumber("7", 0, 0, 0);
  EXPECT_EQ(first->freeCount(), 99);
  EXPECT_EQ(second->freeCount(), 99);
  EXPECT_EQ(m->m_ScreenNumbers.size(), 2u);
}

TEST_F(NumbersTest, ClearFreesWithinTheCallAndTheNodeGoesOffOnTheNextFrame) {
  auto* m = Manager();
  for (int i = 0; i < 150; ++i) m->ShowNumber("99", 0, 0, 0);
  engine::Player::Step(kDt);
  ASSERT_EQ(m->m_ScreenNumbers.size(), 2u);
  m->Clear();
  for (const auto& instance : m->m_ScreenNumbers) {
    auto* sn = instance.get();
    EXPECT_EQ(sn->freeCount(), 100);
    EXPECT_TRUE(sn->node()->activeSelf());
    EXPECT_EQ(sn->mesh()->vertices()[41], Vector3(0, 0, 1));
    EXPECT_EQ(sn->numberList()[1], Vector4::zero());
  }
  EXPECT_FALSE(tween::TweenManager::Instance().IsTweening(static_cast<const void*>(m->m_ScreenNumbers[0].get())));
  engine::Player::Step(kDt);
  for (const auto& instance : m->m_ScreenNumbers) EXPECT_FALSE(instance.get()->node()->activeSelf());
  // Reused: the next number wakes the first instance again.
  m->ShowNumber("1", 0, 0, 0);
  EXPECT_TRUE(m->m_ScreenNumbers[0].get()->node()->activeSelf());
  EXPECT_FALSE(m->m_ScreenNumbers[1].get()->node()->activeSelf());
  // A number cleared in the frame it was shown, before its tweens ever ran, is freed as well.
  m->Clear();
  EXPECT_EQ(m->m_ScreenNumbers[0].get()->freeCount(), 100);
  EXPECT_EQ(m->m_ScreenNumbers[0].get()->numberList()[0], Vector4::zero());
}

TEST_F(NumbersTest, WithoutAMainCameraBusySlotsAreZero) {
  auto n = NumberNode("n", true);
  auto* sn = n->GetComponent<ScreenNumber>();
  ASSERT_TRUE(sn->ShowNumber("1", 1, 1, 1));
  engine::Player::StepFrames(3, kDt);
  EXPECT_GT(sn->numberList()[0].w, 0);
  EXPECT_EQ(sn->screenPointList()[0], Vector4::zero());
  const auto vars = sn->material()->GetVectorArray("_NumVars");
  ASSERT_EQ(vars.size(), 100u);
  EXPECT_EQ(vars[0], Vector4::zero());
  MainCamera();
  engine::Player::Step(kDt);
  EXPECT_NE(sn->material()->GetVectorArray("_NumVars")[0], Vector4::zero());
}

// Every slot of the step's hand-over is the camera's own viewport point of the slot's world
// point, for a moved and turned perspective camera and for an orthographic one; free slots stay
// zero.
TEST_F(NumbersTest, TheStepProjectsEverySlotAsTheCameraDoes) {
  struct Lens {
    const char* name;
    bool orthographic;
    Vector3 position, euler;
  };
  const Lens lenses[] = {{"ahead", false, {0, 0, -10}, {0, 0, 0}},
                         {"turned", false, {3, 12, -18}, {30, -20, 5}},
                         {"orthographic", true, {-2, 4, -6}, {10, 15, 0}}};
  for (const Lens& lens : lenses) {
    SCOPED_TRACE(lens.name);
    auto* camera = MainCamera();
    camera->set_orthographic(lens.orthographic);
    camera->set_orthographicSize(7);
    cameraNode->transform()->set_position(lens.position);
    cameraNode->transform()->set_eulerAngles(lens.euler);
    auto n = NumberNode("n", true);
    auto* sn = n->GetComponent<ScreenNumber>();
    // 37 busy slots at points in front of, beside and behind the camera's axis; 63 free ones.
    for (int i = 0; i < 37; ++i)
      ASSERT_TRUE(
          sn->ShowNumber("7", static_cast<float>(i % 7) - 3, static_cast<float>(i % 5), static_cast<float>(i % 4)));
    engine::Player::Step(kDt);
    const auto seen = sn->numberList();
    engine::Player::Step(kDt);
    const auto sent = sn->material()->GetVectorArray("_NumVars");
    ASSERT_EQ(sent.size(), 100u);
    for (std::size_t s = 0; s < sent.size(); ++s) {
      SCOPED_TRACE(s);
      if (seen[s].w == 0) {
        EXPECT_EQ(sent[s], Vector4::zero());
        continue;
      }
      const Vector3 vp = camera->WorldToViewportPoint(Vector3(seen[s].x, seen[s].y, seen[s].z));
      EXPECT_FLOAT_EQ(sent[s].x, vp.x);
      EXPECT_FLOAT_EQ(sent[s].y, vp.y);
      EXPECT_EQ(sent[s].z, seen[s].z);
      EXPECT_EQ(sent[s].w, seen[s].w);
    }
    EXPECT_GT(seen[36].w, 0);
    EXPECT_EQ(seen[37].w, 0);
    engine::Object::Destroy(n.get());
    engine::Object::Destroy(cameraNode.get());
    engine::Player::Step(kDt);
  }
}

TEST_F(NumbersTest, TheStepHandsViewportPointsToTheMaterialAsTheNumberRisesAndFades) {
  auto* camera = MainCamera();
  auto n = NumberNode("n", true);
  auto* sn = n->GetComponent<ScreenNumber>();
  ASSERT_TRUE(sn->ShowNumber("30", 2, 1, 0));
  struct Sample {
    int frames;  // of 0.1 s after the show
    float w;     // expected weight, within `tolerance`
    float tolerance;
  };
  int at = 0;
  for (const Sample& s : {Sample{2, 0.9375f, 0.01f}, Sample{5, 1, 1e-3f}, Sample{6, 1, 0}, Sample{14, 1, 0}}) {
    engine::Player::StepFrames(s.frames - at - 1, kDt);
    // The late update runs before the tweens: the last step sends the values the one before left.
    const Vector4 seen = sn->numberList()[0];
    engine::Player::Step(kDt);
    at = s.frames;
    SCOPED_TRACE(s.frames);
    const Vector4 slot = sn->numberList()[0];
    EXPECT_NEAR(slot.w, s.w, s.tolerance);
    EXPECT_GT(slot.y, 1);
    EXPECT_LT(slot.y, 2.5f);
    const Vector3 vp = camera->WorldToViewportPoint(Vector3(seen.x, seen.y, seen.z));
    const Vector4 sent = sn->material()->GetVectorArray("_NumVars")[0];
    EXPECT_FLOAT_EQ(sent.x, vp.x);
    EXPECT_FLOAT_EQ(sent.y, vp.y);
    EXPECT_FLOAT_EQ(sent.z, 0);
    EXPECT_FLOAT_EQ(sent.w, seen.w);
    EXPECT_EQ(sn->material()->GetVectorArray("_NumVars")[1], Vector4::zero());
  }
  // Just before 1.5 s the slot has risen by 1.5; at 1.5 s it is free.
  engine::Player::Step(0.0999f);
  EXPECT_NEAR(sn->numberList()[0].y, 2.5f, 1e-3f);
  EXPECT_EQ(sn->freeCount(), 99);
  engine::Player::Step(0.001f);
  EXPECT_EQ(sn->freeCount(), 100);
  EXPECT_EQ(sn->numberList()[0], Vector4::zero());
}

TEST_F(NumbersTest, ADestroyedComponentKillsItsNumbersWithoutRunningTheirSteps) {
  auto n = NumberNode("n", true);
  auto* sn = n->GetComponent<ScreenNumber>();
  ASSERT_TRUE(sn->ShowNumber("12", 0, 0, 0));
  ASSERT_TRUE(sn->ShowNumber("34", 0, 0, 0));
  const void* key = sn;
  ASSERT_TRUE(tween::TweenManager::Instance().IsTweening(key));
  engine::Object::DestroyImmediate(n.get());
  n.reset();
  EXPECT_FALSE(tween::TweenManager::Instance().IsTweening(key));
  engine::Player::StepFrames(20, kDt);  // would run RemoveNumber on freed memory under ASan
}

TEST_F(NumbersTest, NumbersKilledBeforeTheyEndFreeTheirSlotsOnce) {
  struct Case {
    const char* name;
    void (*kill)(const void* key);
  };
  const Case cases[] = {
      {"every tween", [](const void*) { tween::TweenManager::Instance().KillAll(); }},
      {"by target", [](const void* key) { tween::TweenManager::Instance().Kill(key); }},
      {"completed on the way", [](const void*) { tween::TweenManager::Instance().KillAll(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto n = NumberNode("n", true);
    auto* sn = n->GetComponent<ScreenNumber>();
    ASSERT_TRUE(sn->ShowNumber("12", 1, 2, 3));
    ASSERT_TRUE(sn->ShowNumber("34", 1, 2, 3));
    engine::Player::StepFrames(2, kDt);
    ASSERT_GT(sn->numberList()[1].w, 0);
    c.kill(sn);
    EXPECT_EQ(sn->freeCount(), 100);
    EXPECT_EQ(sn->numberList()[0], Vector4::zero());
    EXPECT_EQ(sn->numberList()[1], Vector4::zero());
    EXPECT_EQ(sn->mesh()->vertices()[40], Vector3(0, 0, 1));
    // Each slot came back to the queue once, in the order the numbers were shown.
    const std::vector<int> free = sn->freeIndices();
    EXPECT_EQ(std::vector<int>(free.end() - 2, free.end()), (std::vector<int>{0, 1}));
    engine::Player::Step(kDt);
    EXPECT_FALSE(n->activeSelf());
    engine::Object::DestroyImmediate(n.get());
  }
}

TEST_F(NumbersTest, AManagerWithoutTemplateRaisesAndMakesNothing) {
  auto node = engine::Node::Create("numbers");
  auto* m = node->AddComponent<ScreenNumberManager>();
  try {
    m->ShowNumber("1", 0, 0, 0);
    ADD_FAILURE() << "accepted";
  } catch (const engine::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "ScreenNumberManager has no template");
  }
  EXPECT_TRUE(m->m_ScreenNumbers.empty());
  EXPECT_EQ(node->transform()->childCount(), 0);
  m->Clear();  // nothing to clear
}

}  // namespace
