#pragma once
// A fresh world per test with an overlay canvas over a 1280 x 720 screen and an event system,
// plus helpers to build UI nodes and feed pointer events.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/RectTransform.h"

namespace engine_ui_test {

inline std::shared_ptr<engine::Node> UiNode(const std::string& name, engine::Node* parent) {
  auto n = engine::Node::Create(name, parent);
  n->AddComponent<engine::RectTransform>();
  return n;
}

inline engine::RectTransform* Rt(const std::shared_ptr<engine::Node>& n) {
  return dynamic_cast<engine::RectTransform*>(n->transform());
}

// Places a rect by its bottom-left corner and size, relative to the parent rect's bottom-left.
inline void Place(engine::RectTransform* rt, float x, float y, float w, float h) {
  rt->set_anchorMin({0, 0});
  rt->set_anchorMax({0, 0});
  rt->set_pivot({0, 0});
  rt->set_sizeDelta({w, h});
  rt->set_anchoredPosition({x, y});
}

class World : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Player::Reset();
    engine::Canvas::SetScreenSize(1280, 720);
    canvasNode = engine::Node::Create("Canvas");
    canvas = canvasNode->AddComponent<engine::Canvas>();
    raycaster = canvasNode->AddComponent<engine::GraphicRaycaster>();
    esNode = engine::Node::Create("EventSystem");
    events = esNode->AddComponent<engine::EventSystem>();
  }
  void TearDown() override { engine::Player::Reset(); }

  // An image with its bottom-left corner at (x, y) from the parent's bottom-left; on the canvas
  // that is the screen point (x, y).
  engine::Image* AddImage(const std::string& name, engine::Node* parent, float x, float y, float w, float h) {
    auto n = UiNode(name, parent ? parent : canvasNode.get());
    auto* img = n->AddComponent<engine::Image>();
    Place(Rt(n), x, y, w, h);
    return img;
  }

  void Pointer(engine::PointerPhase phase, float x, float y, int id = 0) {
    engine::PointerEvent e;
    e.pointerId = id;
    e.phase = phase;
    e.position = {x, y};
    events->ProcessPointerEvent(e);
  }
  void Down(float x, float y, int id = 0) { Pointer(engine::PointerPhase::Down, x, y, id); }
  void Move(float x, float y, int id = 0) { Pointer(engine::PointerPhase::Move, x, y, id); }
  void Up(float x, float y, int id = 0) { Pointer(engine::PointerPhase::Up, x, y, id); }

  std::shared_ptr<engine::Node> canvasNode;
  engine::Canvas* canvas = nullptr;
  engine::GraphicRaycaster* raycaster = nullptr;
  std::shared_ptr<engine::Node> esNode;
  engine::EventSystem* events = nullptr;
};

}  // namespace engine_ui_test
