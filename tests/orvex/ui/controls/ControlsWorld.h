#pragma once
// A fresh world per test: an overlay canvas over a 1280 x 720 screen, an event system, the
// scheduler's behaviour and the tweening library on the frame loop, and builders for scrollers
// and table views with cell templates.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/RectTransform.h"
#include "orvex/scheduler/Scheduler.h"
#include "orvex/scheduler/SchedulerBehaviour.h"
#include "orvex/ui/controls/UITableView.h"
#include "tween/lib/TweenManager.h"

namespace controls_test {

inline constexpr float kDt = 1.0f / 60.0f;

inline std::shared_ptr<engine::Node> UiNode(const std::string& name, engine::Node* parent) {
  auto n = engine::Node::Create(name, parent);
  n->AddComponent<engine::RectTransform>();
  return n;
}

inline engine::RectTransform* Rt(engine::Node* n) { return dynamic_cast<engine::RectTransform*>(n->transform()); }

// Places a rect by its bottom-left corner and size, relative to the parent rect's bottom-left.
inline void Place(engine::RectTransform* rt, float x, float y, float w, float h) {
  rt->set_anchorMin({0, 0});
  rt->set_anchorMax({0, 0});
  rt->set_pivot({0, 0});
  rt->set_sizeDelta({w, h});
  rt->set_anchoredPosition({x, y});
}

struct TableSpec {
  Orvex::UIScroller::Direction direction = Orvex::UIScroller::Direction::Vertical;
  float x = 0, y = 0, width = 300, height = 500;  // the view, bottom-left on the screen
  int32_t maxPerLine = 1;
  engine::Vector2 spacing;
  int32_t padLeft = 0, padRight = 0, padTop = 0, padBottom = 0;
};

struct CellSpec {
  std::string identifier = "cell";
  float width = 100, height = 100;
  Orvex::UITableViewCell::Mode mode = Orvex::UITableViewCell::Mode::Fixed;
  bool withStates = false;  // four child state nodes named Normal, Dimmed, Selected, Disabled
  bool withButton = false;  // a child button "Button"
  bool withImage = true;    // an image that takes touches
};

class World : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Player::Reset();
    engine::Time::Reset();
    engine::Canvas::SetScreenSize(1280, 720);
    Orvex::Scheduler::RemoveAll();
    tween::TweenManager::Instance().KillAll();
    canvasNode = engine::Node::Create("Canvas");
    canvas = canvasNode->AddComponent<engine::Canvas>();
    canvasNode->AddComponent<engine::GraphicRaycaster>();
    auto es = engine::Node::Create("EventSystem");
    events = es->AddComponent<engine::EventSystem>();
    auto sched = engine::Node::Create("Scheduler");
    sched->AddComponent<Orvex::Scheduler::SchedulerBehaviour>();
  }
  void TearDown() override {
    tween::TweenManager::Instance().KillAll();
    Orvex::Scheduler::RemoveAll();
    engine::Time::set_timeScale(1);
    engine::Player::Reset();
  }

  void Step(int frames = 1, float dt = kDt) {
    for (int i = 0; i < frames; ++i) engine::Player::Step(dt);
  }

  // An inactive table node on the canvas; finish with Activate once the fields are set.
  Orvex::UITableView* NewTable(const TableSpec& spec = {}) {
    tableNode = engine::Node::Create("Table", canvasNode.get());
    tableNode->SetActive(false);
    auto* rt = tableNode->AddComponent<engine::RectTransform>();
    Place(rt, spec.x, spec.y, spec.width, spec.height);
    tableNode->AddComponent<engine::Image>();  // takes the touches between cells
    auto* table = tableNode->AddComponent<Orvex::UITableView>();
    table->m_Direction = spec.direction;
    table->m_MaxPerLine = spec.maxPerLine;
    table->m_Spacing = spec.spacing;
    table->m_Padding = std::make_shared<engine::RectOffset>(spec.padLeft, spec.padRight, spec.padTop, spec.padBottom);
    return table;
  }

  Orvex::UITableViewCell* AddTemplate(Orvex::UITableView* table, const CellSpec& spec = {}) {
    auto n = UiNode(spec.identifier, tableNode.get());
    auto* rt = Rt(n.get());
    rt->set_anchorMin({0, 1});
    rt->set_anchorMax({0, 1});
    rt->set_pivot({0, 1});
    rt->set_sizeDelta({spec.width, spec.height});
    if (spec.withImage) n->AddComponent<engine::Image>();
    auto* cell = n->AddComponent<Orvex::UITableViewCell>();
    cell->identifier = spec.identifier;
    cell->mode = spec.mode;
    if (spec.withStates) {
      const char* names[] = {"Normal", "Dimmed", "Selected", "Disabled"};
      engine::WeakRef<engine::Node>* slots[] = {&cell->m_NormalState, &cell->m_DimmedState, &cell->m_SelectedState,
                                                &cell->m_DisabledState};
      for (int i = 0; i < 4; ++i) {
        auto s = UiNode(names[i], n.get());
        slots[i]->set(s.get());
      }
    }
    if (spec.withButton) {
      auto b = UiNode("Button", n.get());
      Rt(b.get())->set_sizeDelta({20, 20});
      b->AddComponent<engine::Image>();
      b->AddComponent<engine::Button>();
    }
    table->m_CellList.emplace_back(cell);
    return cell;
  }

  // Wakes the table and plays the frames it needs: start and the delay frame, then the relayout.
  void Activate(Orvex::UITableView* table, int frames = 2) {
    (void)table;
    tableNode->SetActive(true);
    Step(frames);
  }

  void Pointer(engine::PointerPhase phase, float x, float y, int id = 0) {
    engine::PointerEvent e;
    e.pointerId = id;
    e.phase = phase;
    e.position = {x, y};
    events->ProcessPointerEvent(e);
  }
  void Down(float x, float y) { Pointer(engine::PointerPhase::Down, x, y); }
  void Move(float x, float y) { Pointer(engine::PointerPhase::Move, x, y); }
  void Up(float x, float y) { Pointer(engine::PointerPhase::Up, x, y); }

  std::shared_ptr<engine::Node> canvasNode;
  engine::Canvas* canvas = nullptr;
  engine::EventSystem* events = nullptr;
  std::shared_ptr<engine::Node> tableNode;
};

}  // namespace controls_test
