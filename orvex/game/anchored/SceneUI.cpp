#include "orvex/game/anchored/SceneUI.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Exception.h"
#include "engine/core/Node.h"
#include "engine/media/Camera.h"

engine::RectTransform* SceneUI::rect() {
  if (!rectTrans && node()) rectTrans = GetComponent<engine::RectTransform>();
  return rectTrans.get();
}

void SceneUI::Awake() { rect(); }

engine::Vector2 SceneUI::position() {
  engine::RectTransform* r = rect();
  return r ? r->anchoredPosition() : engine::Vector2();
}

void SceneUI::set_position(engine::Vector2 p) {
  if (engine::RectTransform* r = rect()) r->set_anchoredPosition(p);
}

void SceneUI::Set(engine::Transform* newTarget, float x, float y, float z, std::int32_t newPriority) {
  target = newTarget;
  offset = engine::Vector3(x, y, z);
  priority = newPriority;
}

engine::RectTransform* SceneUIManager::canvasTrans() {
  if (!m_CanvasTrans && node()) m_CanvasTrans = GetComponent<engine::RectTransform>();
  return m_CanvasTrans.get();
}

void SceneUIManager::Start() { canvasTrans(); }

void SceneUIManager::AddUI(SceneUI* ui) {
  if (!ui || !ui->alive() || !ui->node())
    throw engine::ArgumentNullException("ui", "Value cannot be null. (Parameter 'ui')");
  if (node()) ui->node()->SetParent(node(), false);
  UpdatePosition(*ui, ui->rect(), CurrentProjection());
  m_SceneUIList.push_back({engine::WeakRef<SceneUI>(ui), nullptr, 0, 0, 0});
}

void SceneUIManager::RemoveUI(SceneUI* ui) {
  if (!ui) return;
  auto it = std::find_if(m_SceneUIList.begin(), m_SceneUIList.end(), [ui](const Entry& e) { return e.ui == ui; });
  if (it != m_SceneUIList.end()) m_SceneUIList.erase(it);
}

void SceneUIManager::Clear() { m_SceneUIList.clear(); }

std::vector<SceneUI*> SceneUIManager::sceneUIList() const {
  std::vector<SceneUI*> out;
  out.reserve(m_SceneUIList.size());
  for (const Entry& e : m_SceneUIList)
    if (SceneUI* ui = e.ui.get(); ui && ui->node()) out.push_back(ui);
  return out;
}

SceneUIManager::Projection SceneUIManager::CurrentProjection() {
  Projection p;
  p.camera = engine::Camera::main();
  if (engine::RectTransform* canvas = canvasTrans()) {
    p.size = canvas->rect().size();
    p.pivot = canvas->pivot();
  }
  return p;
}

void SceneUIManager::UpdatePosition(SceneUI& ui, engine::RectTransform* rect, const Projection& p) {
  if (!p.camera || !rect) return;
  engine::Transform* target = ui.target.get();
  if (!target) return;  // an absent target keeps the element where it is
  const engine::Vector3 v = p.camera->WorldToViewportPoint(target->position() + ui.offset);
  rect->set_anchoredPosition(
      engine::Vector2(v.x * p.size.x - p.size.x * p.pivot.x, v.y * p.size.y - p.size.y * p.pivot.y));
}

namespace {
// A position that is not a number sorts as 0, so the order stays a strict weak one.
float SortKey(float v) { return std::isnan(v) ? 0.0f : v; }
}  // namespace

void SceneUIManager::Step() {
  // Elements whose node or component is gone leave the list. The others are held for the step:
  // placing an element calls its rectangle's listeners, which may change the list or destroy an
  // element; the list is walked by index and nothing held dangles.
  for (Entry& e : m_SceneUIList) e.held = e.ui.lock();
  std::erase_if(m_SceneUIList, [](const Entry& e) { return !e.held || !e.held->node(); });
  if (m_SceneUIList.empty()) return;

  const Projection projection = CurrentProjection();
  for (std::size_t i = 0; i < m_SceneUIList.size(); ++i) {
    Entry& e = m_SceneUIList[i];
    if (!e.held) e.held = e.ui.lock();  // added by a listener during this step
    if (!e.held || !e.held->node()) continue;
    engine::RectTransform* rect = e.held->rect();
    UpdatePosition(*e.held, rect, projection);
    const engine::Vector2 at = rect ? rect->anchoredPosition() : engine::Vector2();
    e.priority = e.held->priority;
    e.x = SortKey(at.x);
    e.y = SortKey(at.y);
  }
  std::erase_if(m_SceneUIList, [](const Entry& e) { return !e.held || !e.held->node(); });

  // Lower priority first; then higher on the screen first; then further left first.
  const auto drawnFirst = [](const Entry& a, const Entry& b) {
    if (a.priority != b.priority) return a.priority < b.priority;
    if (a.y != b.y) return a.y > b.y;
    return a.x < b.x;
  };
  if (!std::is_sorted(m_SceneUIList.begin(), m_SceneUIList.end(), drawnFirst))
    std::sort(m_SceneUIList.begin(), m_SceneUIList.end(), drawnFirst);

  // The same final order as moving each element's node to the end of its parent's children in
  // list order, done once per parent. A rearrangement notifies the parent's components, so the
  // orders are gathered before any of them moves.
  m_Order.clear();
  m_Parents.clear();
  for (const Entry& e : m_SceneUIList) {
    engine::Node* n = e.held->node();
    m_Order.push_back(n);
    if (std::find(m_Parents.begin(), m_Parents.end(), n->parent()) == m_Parents.end()) m_Parents.push_back(n->parent());
  }
  if (m_Parents.size() == 1 && m_Parents[0]) {
    m_Parents[0]->MoveChildrenToEnd(m_Order);
  } else {
    // Elements under several parents (a script moved some): one list per parent, each node
    // held while the walk notifies.
    m_Held.clear();
    for (engine::Node* n : m_Order) m_Held.push_back(n->SharedFromThis<engine::Node>());
    for (engine::Node* parent : m_Parents) {
      m_Order.clear();
      for (const auto& n : m_Held)
        if (!n->destroyed() && n->parent() == parent) m_Order.push_back(n.get());
      if (m_Order.empty()) continue;
      if (parent) {
        m_Order.front()->parent()->MoveChildrenToEnd(m_Order);
      } else {
        for (engine::Node* n : m_Order) n->SetAsLastSibling();
      }
    }
    m_Held.clear();
  }
  for (Entry& e : m_SceneUIList) e.held.reset();
}

void RegisterAnchoredTypes() {
  (void)SceneUI::StaticType();
  (void)SceneUIManager::StaticType();
}
