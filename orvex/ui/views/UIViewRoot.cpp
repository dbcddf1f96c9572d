/*
 * Runs a stack of views: creates, orders, opens, closes and destroys them, and decides which have
 * focus. Each view sits in a pooled entity in m_Entities, which is searched from the back as the
 * top and carries the view's phase and style. Opening and closing run their callbacks at once and
 * set m_EntityViewChanged; the next Update then makes one focus pass that hands out focus and
 * places the touch blocker and the mask. m_PushStates is the history from which the back and popup
 * paths reopen an earlier view. Callbacks may re-enter the root, so entities are checked again
 * after them.
 */
#include "orvex/ui/views/UIViewRoot.h"

#include <algorithm>
#include <lua.hpp>

#include "engine/base/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/RectTransform.h"
#include "orvex/shell/OrvexHelper.h"
#include "orvex/ui/controls/UIRect.h"
#include "orvex/ui/views/FirstError.h"
#include "orvex/ui/views/UIScriptableView.h"
#include "orvex/ui/views/UIViewStack.h"
#include "script/Error.h"

namespace Orvex {

namespace {

// Loops that close views one by one stop after this many steps, so scripts that reopen what is
// being closed cannot keep them turning forever.
constexpr int kMaxSteps = 1 << 20;

script::Table RawTableField(const script::Table& t, const char* key) {
  lua_State* L = t.state();
  if (!L) return {};
  t.PushRawField(key);
  script::Table out = lua_istable(L, -1) ? script::Table::FromStack(L, -1) : script::Table();
  lua_pop(L, 1);
  return out;
}

// Errors of script callbacks that the engine drives were logged, with their traceback, by the
// protected call; anything else is logged here once.
void LogUnlessLogged(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const script::ScriptError&) {
  } catch (const std::exception& ex) {
    engine::Log::Exception(ex);
  }
}

}  // namespace

// --- View types -----------------------------------------------------------------------------

UIViewRoot::ViewType UIViewRoot::ViewType::FromScript(const script::Table& classOrInstance) {
  // An instance names its class in a raw field; a table without that field is taken as the class
  // itself, so both forms give an equal type.
  ViewType t;
  script::Table cls = RawTableField(classOrInstance, "class");
  t.script = cls ? cls : classOrInstance;
  t.ident = UIScriptableView::IdentOf(t.script);
  return t;
}

// A C++ type matches by type_index alone. Script classes match by table or, failing that, by
// ident, so two class tables with the same ident count as one view type.
bool operator==(const UIViewRoot::ViewType& a, const UIViewRoot::ViewType& b) {
  if (a.host || b.host) return a.host == b.host;
  if (a.script == b.script) return true;
  return a.ident && b.ident && *a.ident == *b.ident;
}

UIViewRoot::ViewType UIViewRoot::TypeOf(const UIView& view) {
  if (auto* sv = dynamic_cast<const UIScriptableView*>(&view)) {
    ViewType t;
    t.script = sv->class_;
    t.ident = sv->ident;
    return t;
  }
  ViewType t;
  t.host = std::type_index(typeid(view));
  t.hostName = typeid(view).name();
  return t;
}

// --- Statics --------------------------------------------------------------------------------

std::vector<UIViewRoot*>& UIViewRoot::m_ViewRootList() {
  static auto* list = new std::vector<UIViewRoot*>();
  return *list;
}

ClassPool<UIViewRoot::Entity>& UIViewRoot::m_EntityPool() {
  // Clears what a used entity carried; an empty phase is what makes OpenEntity treat its next view
  // as not yet opened.
  static auto* pool = new ClassPool<Entity>(nullptr, [](const EntityPtr& e) {
    e->view.reset();
    e->phase.reset();
    e->focused = false;
    e->style = UIStyle();
  });
  return *pool;
}

std::size_t UIViewRoot::pooledEntityCount() { return m_EntityPool().countInactive(); }

UIViewRoot::UIViewRoot() = default;
UIViewRoot::~UIViewRoot() { Unregister(); }

void UIViewRoot::InstallBackButtonHandler() {
  OrvexHelper::SetBackButtonHandler([] { return OnBackButtonPressed(); });
}

// --- Registration of top-level roots ----------------------------------------------------------

bool UIViewRoot::IsTopLevel() const {
  engine::Node* parent = node() ? node()->parent() : nullptr;
  return !parent || !parent->GetComponentInParent<UIViewRoot>(true);
}

// The flag keeps a root from being listed twice. List order is the order in which the back key
// asks the roots.
void UIViewRoot::Register() {
  if (m_Registered) return;
  m_Registered = true;
  m_ViewRootList().push_back(this);
}

void UIViewRoot::Unregister() {
  if (!m_Registered) return;
  m_Registered = false;
  auto& list = m_ViewRootList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void UIViewRoot::OnEnable() {
  // Each root puts the dispatch in place: the shell's handler does not outlive a teardown.
  InstallBackButtonHandler();
  if (IsTopLevel()) Register();
}

void UIViewRoot::OnDisable() { Unregister(); }

void UIViewRoot::OnTransformParentChanged() {
  if (!isActiveAndEnabled()) return;
  if (IsTopLevel())
    Register();
  else
    Unregister();
}

void UIViewRoot::OnDestroy() {
  // The views go without their scripts being called: only what the framework holds for them is
  // let go (locale subscription, scheduler tasks, contexts, script instances).
  Unregister();
  auto entities = std::move(m_Entities);
  m_Entities.clear();
  for (auto& e : entities) {
    if (auto view = e->view) {
      // InternalAbandon clears the view's own pointer, so the context is copied first to be
      // released.
      UIContext::Ptr ctx = view->context;
      UIView::InternalAbandon(*view);
      UIContext::Release(ctx);
      if (auto* sv = dynamic_cast<UIScriptableView*>(view.get())) sv->ReleaseInstance();
    }
    m_EntityPool().Release(e);
  }
  for (auto& s : m_PushStates) UIContext::Release(s.context);
  m_PushStates.clear();
}

// --- Lookup ---------------------------------------------------------------------------------

UIViewRoot::EntityPtr UIViewRoot::TryGet(const ViewType& type, bool checkInvisible) const {
  // Searches from the top. Closing is also the resting phase of a closed view kept for reuse, so
  // checkInvisible true finds hidden views as well.
  for (auto it = m_Entities.rbegin(); it != m_Entities.rend(); ++it) {
    const EntityPtr& e = *it;
    if (!e->view) continue;
    if (type.host) {
      if (std::type_index(typeid(*e->view)) != *type.host) continue;
      if (!checkInvisible && e->phase == Phase::Closing) return nullptr;
      return e;
    }
    auto* sv = dynamic_cast<UIScriptableView*>(e->view.get());
    if (!sv || !type.ident || sv->ident != *type.ident) continue;
    if (!checkInvisible && e->phase == Phase::Closing) continue;
    return e;
  }
  return nullptr;
}

UIViewRoot::EntityPtr UIViewRoot::EntityOf(const UIView* view) const {
  for (const auto& e : m_Entities)
    if (e->view.get() == view) return e;
  return nullptr;
}

bool UIViewRoot::Exists(const ViewType& type, bool checkInvisible) const {
  return TryGet(type, checkInvisible) != nullptr;
}

UIView* UIViewRoot::Get(const ViewType& type, bool checkInvisible) const {
  EntityPtr e = TryGet(type, checkInvisible);
  return e ? e->view.get() : nullptr;
}

bool UIViewRoot::IsFocused(const ViewType& type) const {
  EntityPtr e = TryGet(type, true);
  return e && e->focused;
}

bool UIViewRoot::IsOnTop(const ViewType& type) const {
  EntityPtr e = TryGet(type, true);
  if (!e || e->phase != Phase::Running) return false;
  for (auto it = m_Entities.rbegin(); it != m_Entities.rend(); ++it)
    if ((*it)->phase == Phase::Running) return *it == e;
  return false;
}

// --- Creating, showing and hiding -------------------------------------------------------------

std::shared_ptr<UIView> UIViewRoot::CreateView(const ViewType& type) {
  std::shared_ptr<UIView> view;
  // Clears the static on every way out, a throw included, so the class set for this view does not
  // linger for another.
  struct ClearScriptClass {
    ~ClearScriptClass() { UIScriptableView::ScriptClass = {}; }
  } clearScriptClass;
  if (type.host) {
    view = type.make();
  } else {
    UIScriptableView::ScriptClass = type.script;
    view = std::make_shared<UIScriptableView>();
  }
  view->root = this;
  try {
    UIView::InternalCreated(*view);
    if (!view->gameObject.get())
      throw engine::InvalidOperationException("view '" + type.displayName() +
                                              "' built no node in OnCreated (it must call Initialize)");
  } catch (...) {
    // Nothing of a view that failed to build stays behind.
    if (engine::Node* made = view->gameObject.get()) engine::Object::DestroyImmediate(made);
    UIView::InternalAbandon(*view);
    if (auto* sv = dynamic_cast<UIScriptableView*>(view.get())) sv->ReleaseInstance();
    throw;
  }
  engine::Node* n = view->gameObject.get();
  n->SetParent(node(), false);
  // Focus changes, and hiding by layer, switch the raycaster on the view's own node, so each view
  // needs one.
  if (!n->GetComponent<engine::Canvas>()) n->AddComponent<engine::Canvas>();
  if (!n->GetComponent<engine::GraphicRaycaster>()) n->AddComponent<engine::GraphicRaycaster>();
  return view;
}

namespace {
struct HideChoice {
  InvisibleMode mode;
  int32_t layer;
};
// The view's own setting wins over the root's. Showing and hiding each ask afresh, so the mode
// must not change while a view is hidden: one hidden with SetActive(false) and shown in the layer
// mode would stay inactive.
HideChoice ChoiceFor(const UIView& view, const UIViewRoot& root) {
  if (view.setting && view.setting->overrideMode) return {view.setting->invisibleMode, view.setting->invisibleLayer};
  return {root.m_InvisibleMode, root.m_InvisibleLayer};
}
}  // namespace

void UIViewRoot::ShowView(UIView& view) {
  engine::Node* n = view.gameObject.get();
  if (!n) return;
  const HideChoice c = ChoiceFor(view, *this);
  if (c.mode == InvisibleMode::SetActive) {
    n->SetActive(true);
  } else {
    OrvexHelper::SetLayer(n, node()->layer());
    if (auto* r = n->GetComponent<engine::GraphicRaycaster>()) r->set_enabled(true);
  }
}

// In the layer mode the node stays active but moves to the invisible layer, and its raycaster goes
// off so it takes no touches.
void UIViewRoot::HideView(UIView& view) {
  engine::Node* n = view.gameObject.get();
  if (!n) return;
  const HideChoice c = ChoiceFor(view, *this);
  if (c.mode == InvisibleMode::SetActive) {
    n->SetActive(false);
  } else {
    OrvexHelper::SetLayer(n, c.layer);
    if (auto* r = n->GetComponent<engine::GraphicRaycaster>()) r->set_enabled(false);
  }
}

// siblingIndex is counted with the transform still at its present place. Moving up takes it out
// first, which shifts the target down by one: from 1, with a view at 4 and below true, it gets 3
// and the view ends at 4, just above it. Moving down needs no correction: from 5, with the view at
// 2, it gets 2 and the view slides to 3.
void UIViewRoot::SetSiblingIndex(engine::Transform* transform, int siblingIndex, bool below) {
  if (!transform) return;
  engine::Node* n = transform->node();
  const int current = n->GetSiblingIndex();
  if (current == (below ? siblingIndex - 1 : siblingIndex)) return;
  n->SetSiblingIndex(siblingIndex >= current ? siblingIndex - 1 : siblingIndex);
}

// --- Preload and Open -----------------------------------------------------------------------

void UIViewRoot::Preload(const ViewType& type) {
  // TryGet finds script views by ident, so a view without one could never be found again.
  if (type.isScript() && !type.ident) throw engine::InvalidOperationException("a view class needs a name field");
  if (TryGet(type, true)) return;
  std::shared_ptr<UIView> view = CreateView(type);
  view->gameObject.get()->SetAsFirstSibling();
  for (UIViewStack* stack : view->gameObject.get()->GetComponentsInChildren<UIViewStack>(true)) stack->Preload();
  EntityPtr e = m_EntityPool().Get();
  // The phase stays empty, so the first Open still runs OnOpened.
  e->view = view;
  m_Entities.push_back(e);
  HideView(*view);
}

UIView* UIViewRoot::Open(const ViewType& type, const std::optional<UIStyle>& style, UIContext::Ptr context) {
  return OpenEntity(type, style, std::move(context));
}

// A view already in the list, hidden or running, is reused: it is taken out and put back at its
// new place. A running one is moved and restyled without a second OnOpened.
UIView* UIViewRoot::OpenEntity(const ViewType& type, const std::optional<UIStyle>& style, UIContext::Ptr context) {
  if (type.isScript() && !type.ident) throw engine::InvalidOperationException("a view class needs a name field");
  EntityPtr e = TryGet(type, true);
  if (e) {
    m_Entities.erase(std::find(m_Entities.begin(), m_Entities.end(), e));
  } else {
    // Created before an entity is taken, so a failing creation leaves no half-filled entity
    // behind.
    std::shared_ptr<UIView> made = CreateView(type);
    e = m_EntityPool().Get();
    e->view = std::move(made);
  }
  std::shared_ptr<UIView> view = e->view;

  // The caller's style comes first, then the template's setting, then the default. A style from
  // UIStyle::Get(false, false, false) has overrideColor false, so its alpha of 0 is replaced by
  // the root's mask colour.
  UIStyle s = style ? *style : (view->setting ? view->setting->style() : UIStyle());
  if (!s.overrideColor) s.maskColor = m_DefaultMaskColor;
  e->style = s;

  // A topmost view goes after the last entity, any other after the highest one that is not
  // topmost. With A, B and a topmost T listed, opening C stops at B, base() points to T, and the
  // list becomes A, B, C, T. If no such view exists, C goes to the front at sibling 0.
  int siblingIndex = 0;
  if (s.topmost) {
    if (!m_Entities.empty())
      if (engine::Transform* t = m_Entities.back()->view->transform()) siblingIndex = t->node()->GetSiblingIndex() + 1;
    m_Entities.push_back(e);
  } else {
    auto at = m_Entities.begin();
    for (auto it = m_Entities.rbegin(); it != m_Entities.rend(); ++it)
      if (!(*it)->style.topmost) {
        at = it.base();
        if (engine::Transform* t = (*it)->view->transform()) siblingIndex = t->node()->GetSiblingIndex() + 1;
        break;
      }
    m_Entities.insert(at, e);
  }
  SetSiblingIndex(view->transform(), siblingIndex, false);
  ShowView(*view);

  FirstError error;
  if (!e->phase || e->phase == Phase::Closing) {
    e->phase = Phase::Opening;
    if (!context) context = UIContext::Get();
    error.Run([&] { UIView::InternalOpened(*view, context); });
  } else if (context && context != view->context && !HistoryHolds(context)) {
    // The view keeps its own context; one passed in is returned unless something still holds it.
    UIContext::Release(context);
  }
  // OnOpened may have closed the view or given up its entity, so the phase is set just when
  // neither happened. A view whose OnOpened threw still becomes Running, and the error is raised
  // after that.
  if (Holds(e, view) && e->phase != Phase::Closing) e->phase = Phase::Running;
  // Focus and layers wait for the next Update, so several opens in a row cost one pass.
  m_EntityViewChanged = true;
  error.Rethrow();
  return view.get();
}

// --- Close and destroy ----------------------------------------------------------------------

bool UIViewRoot::HistoryHolds(const UIContext::Ptr& context) const {
  // A context in the history is needed again on the way back, so callers ask here before releasing
  // one.
  for (const auto& s : m_PushStates)
    if (s.context == context) return true;
  return false;
}

void UIViewRoot::ClearHistory() {
  auto states = std::move(m_PushStates);
  m_PushStates.clear();
  for (auto& s : states) UIContext::Release(s.context);
}

// entity is a reference, so pass a copy held by the caller: one that refers into m_Entities would
// be changed by the erase.
void UIViewRoot::DestroyEntity(const EntityPtr& entity) {
  std::shared_ptr<UIView> view = entity->view;
  auto it = std::find(m_Entities.begin(), m_Entities.end(), entity);
  if (it != m_Entities.end()) m_Entities.erase(it);
  FirstError error;
  if (view) {
    if (engine::Node* n = view->gameObject.get()) engine::Object::Destroy(n);
    error.Run([&] { UIView::InternalDestroyed(*view); });
    // A view whose OnDestroyed failed lets go of its instance all the same.
    if (auto* sv = dynamic_cast<UIScriptableView*>(view.get())) sv->ReleaseInstance();
  }
  // OnDestroyed may have led to the entity being released or reused; the check avoids releasing it
  // a second time.
  if (Holds(entity, view)) m_EntityPool().Release(entity);
  error.Rethrow();
}

// Takes focus away, runs OnClosed, then destroys or hides. Closing is set before the callbacks, so
// a nested close of the same view returns early or just destroys it. checkState drops a history
// that leads to this view; pushState says the history keeps the context.
void UIViewRoot::CloseEntity(const EntityPtr& entity, bool destroy, bool checkState, bool pushState) {
  std::shared_ptr<UIView> view = entity->view;
  if (!view) return;
  if (entity->phase == Phase::Closing) {
    if (destroy) DestroyEntity(entity);
    return;
  }
  FirstError error;
  entity->phase = Phase::Closing;
  if (entity->focused) {
    entity->focused = false;
    error.Run([&] { UIView::InternalFocusChanged(*view, false); });
  }
  m_EntityViewChanged = true;
  UIContext::Ptr context;
  // If losing focus made the view reopen, its phase is Running again and the rest of the close is
  // given up.
  if (Holds(entity, view) && entity->phase == Phase::Closing) {
    context = view->context;
    error.Run([&] { UIView::InternalClosed(*view); });
  }
  // Released unless the push path or the history keeps it, or the view took it again by reopening
  // during OnClosed.
  if (!pushState && context && !HistoryHolds(context) && context != view->context) UIContext::Release(context);
  if (Holds(entity, view) && entity->phase == Phase::Closing) {
    if (destroy)
      error.Run([&] { DestroyEntity(entity); });
    else
      HideView(*view);
  }
  if (checkState) {
    const ViewType type = TypeOf(*view);
    for (const auto& s : m_PushStates)
      if (s.next == type) {
        // Clearing empties the vector under this loop, so the loop must stop here.
        ClearHistory();
        break;
      }
  }
  error.Rethrow();
}

void UIViewRoot::Close(const ViewType& type, bool destroy) {
  EntityPtr e = TryGet(type, true);
  if (!e) return;
  for (const auto& s : m_PushStates)
    if (s.next == type) {
      ClearHistory();
      break;
    }
  CloseEntity(e, destroy, false, false);
}

void UIViewRoot::Close(UIView* view, bool destroy) {
  EntityPtr e = EntityOf(view);
  if (e) CloseEntity(e, destroy, true, false);
}

void UIViewRoot::CloseAll(bool destroy) {
  FirstError error;
  if (destroy) {
    // The last entity is read afresh on each step because callbacks may add or remove views; an
    // error in one view does not stop the others.
    for (int step = 0; !m_Entities.empty() && step < kMaxSteps; ++step) {
      EntityPtr last = m_Entities.back();
      error.Run([&] { CloseEntity(last, true, false, false); });
    }
    ClearHistory();
  } else {
    // Closed views stay in the list, so each step looks for the highest one not yet Closing. The
    // history is kept.
    for (int step = 0; step < kMaxSteps; ++step) {
      EntityPtr open;
      for (auto it = m_Entities.rbegin(); it != m_Entities.rend(); ++it)
        if ((*it)->phase != Phase::Closing) {
          open = *it;
          break;
        }
      if (!open) break;
      error.Run([&] { CloseEntity(open, false, false, false); });
    }
  }
  error.Rethrow();
}

void UIViewRoot::DestroyAll(const std::vector<ViewType>& excludeTypes) {
  if (excludeTypes.empty()) return CloseAll(true);
  FirstError error;
  // Excluded views are closed instead of destroyed. With A, B, C listed and B excluded, C is
  // destroyed, B is closed and from then on skipped, A is destroyed, and B remains hidden.
  for (int step = 0; step < kMaxSteps; ++step) {
    EntityPtr next;
    bool close = false;
    for (auto it = m_Entities.rbegin(); it != m_Entities.rend(); ++it) {
      const EntityPtr& e = *it;
      const bool excluded =
          e->view && std::find(excludeTypes.begin(), excludeTypes.end(), TypeOf(*e->view)) != excludeTypes.end();
      if (excluded && e->phase == Phase::Closing) continue;
      next = e;
      close = excluded;
      break;
    }
    if (!next) break;
    error.Run([&] { CloseEntity(next, !close, false, false); });
  }
  if (m_Entities.empty()) ClearHistory();
  error.Rethrow();
}

// --- The compound operations -----------------------------------------------------------------

UIView* UIViewRoot::OpenAndClose(const ViewType& openView, const ViewType& closeView,
                                 const std::optional<UIStyle>& style, UIContext::Ptr context, bool destroy) {
  Close(closeView, destroy);
  return Open(openView, style, std::move(context));
}

void UIViewRoot::OpenOrClose(const ViewType& view, const std::optional<UIStyle>& style, UIContext::Ptr context,
                             bool destroy) {
  // A hidden view kept in the list counts as absent, so it is opened again.
  if (Exists(view, false)) {
    Close(view, destroy);
  } else {
    Open(view, style, std::move(context));
  }
}

UIView* UIViewRoot::OpenAndPush(const ViewType& openView, const ViewType& pushView, const std::optional<UIStyle>& style,
                                UIContext::Ptr context, bool destroy) {
  // Checked before anything is pushed or closed, so a class without a name leaves the views and
  // the history as they were.
  if (openView.isScript() && !openView.ident)
    throw engine::InvalidOperationException("a view class needs a name field");
  if (EntityPtr e = TryGet(pushView, false)) {
    // Pushed before the close, which clears the view's context; the state keeps it, with the
    // style, for the way back.
    m_PushStates.push_back({TypeOf(*e->view), openView, e->view->context, e->style});
    CloseEntity(e, destroy, false, true);
  }
  return Open(openView, style, std::move(context));
}

// After A was pushed for B, the last state has type A and next B, so closing B here reopens A with
// its saved style and context. If the last state does not lead to closeView, the history is left
// alone and null is returned.
UIView* UIViewRoot::CloseAndBack(const ViewType& closeView, bool destroy) {
  if (EntityPtr e = TryGet(closeView, true)) CloseEntity(e, destroy, false, false);
  if (m_PushStates.empty() || !(m_PushStates.back().next == closeView)) return nullptr;
  State s = std::move(m_PushStates.back());
  m_PushStates.pop_back();
  return Open(s.type, s.style, s.context);
}

// Goes back several steps at once. With states A to B and B to C, closing C and going back to A
// finds index 0, releases the context saved for B, drops both states and opens A. The newest match
// wins; with none, closeView is closed all the same and null is returned.
UIView* UIViewRoot::CloseAndBack(const ViewType& closeView, const ViewType& backView, bool destroy) {
  if (EntityPtr e = TryGet(closeView, true)) CloseEntity(e, destroy, false, false);
  if (m_PushStates.empty() || !(m_PushStates.back().next == closeView)) return nullptr;
  int found = -1;
  for (int i = static_cast<int>(m_PushStates.size()) - 1; i >= 0; --i)
    if (m_PushStates[static_cast<std::size_t>(i)].type == backView) {
      found = i;
      break;
    }
  if (found < 0) return nullptr;
  State s = std::move(m_PushStates[static_cast<std::size_t>(found)]);
  for (std::size_t i = static_cast<std::size_t>(found) + 1; i < m_PushStates.size(); ++i)
    UIContext::Release(m_PushStates[i].context);
  m_PushStates.erase(m_PushStates.begin() + found, m_PushStates.end());
  return Open(s.type, s.style, s.context);
}

// Serves the back key and the popup blocker. The view is hidden, not destroyed, and the close
// leaves the history in place so that its last state can be reopened if it leads to this view.
void UIViewRoot::ReturnToPrevious(const EntityPtr& entity) {
  std::shared_ptr<UIView> view = entity->view;
  if (!view) return;
  const ViewType type = TypeOf(*view);
  CloseEntity(entity, false, false, false);
  if (m_PushStates.empty() || !(m_PushStates.back().next == type)) return;
  State s = std::move(m_PushStates.back());
  m_PushStates.pop_back();
  Open(s.type, s.style, s.context);
}

// --- Focus pass and layers ----------------------------------------------------------------------

void UIViewRoot::Update() {
  if (!m_EntityViewChanged) return;
  try {
    RunFocusPass();
  } catch (...) {
    LogUnlessLogged(std::current_exception());
  }
}

void UIViewRoot::RunFocusPass() {
  // Cleared first, so a change made by a callback sets it again; the pass then stops and the next
  // Update starts over.
  m_EntityViewChanged = false;
  // Going down from the top, overlapped views get focus and pass it on, the first other running
  // view takes it, and running views below lose it. With A, B and an overlapped C on top, C and B
  // have focus and A has none.
  bool focus = true, blockerPlaced = false, maskPlaced = false;
  FirstError error;
  // By index from the top, rechecking the bounds after every callback.
  for (int i = static_cast<int>(m_Entities.size()) - 1; i >= 0; --i) {
    if (i >= static_cast<int>(m_Entities.size())) continue;
    EntityPtr e = m_Entities[static_cast<std::size_t>(i)];
    if (e->phase != Phase::Running) continue;
    std::shared_ptr<UIView> view = e->view;
    if (e->focused != focus) {
      e->focused = focus;
      error.Run([&] { UIView::InternalFocusChanged(*view, focus); });
    }
    if (!Holds(e, view)) {
      if (m_EntityViewChanged) break;
      continue;
    }
    if (focus && !e->style.overlapped) {
      focus = false;
      // The blocker goes beneath the view that ends the focus, unless an overlapped popup above
      // already has it to catch outside touches.
      if (!blockerPlaced) m_EventLayer.Show(*this, e);
      blockerPlaced = true;
    } else if (focus && e->style.overlapped && !blockerPlaced && e->style.popup) {
      m_EventLayer.Show(*this, e);
      blockerPlaced = true;
    }
    // One mask serves the root. It goes under the highest running view that is not overlapped and
    // has a visible colour, which may lie below the focused one.
    if (!maskPlaced && !e->style.overlapped && e->style.maskColor.a != 0) {
      m_MaskLayer.Show(*this, e);
      maskPlaced = true;
    }
    if (m_EntityViewChanged) break;
  }
  if (!maskPlaced) m_MaskLayer.Hide();
  if (!blockerPlaced) m_EventLayer.Hide();
  error.Rethrow();
}

void UIViewRoot::Layer::Show(UIViewRoot& root, const EntityPtr& entity) {
  m_Entity = entity;
  // The node is made on first use, and again if it has gone since.
  engine::Node* layer = m_Layer.get();
  if (!layer) {
    std::shared_ptr<engine::Node> made = CreateLayer(root);
    layer = made.get();
    m_Layer = engine::WeakRef<engine::Node>(made);
    layer->set_layer(root.node()->layer());
    layer->SetParent(root.node(), false);
    if (auto* rt = dynamic_cast<engine::RectTransform*>(layer->transform())) {
      rt->set_anchorMin({0, 0});
      rt->set_anchorMax({1, 1});
      rt->set_sizeDelta({0, 0});
      rt->set_anchoredPosition({0, 0});
    }
  }
  // Places the layer just beneath the view. RunFocusPass shows the blocker before the mask, so for
  // the same view the order upward is blocker, mask, view.
  if (engine::Transform* t = entity && entity->view ? entity->view->transform() : nullptr)
    SetSiblingIndex(layer->transform(), t->node()->GetSiblingIndex(), true);
  layer->SetActive(true);
}

void UIViewRoot::Layer::Hide() {
  m_Entity.reset();
  if (engine::Node* layer = m_Layer.get()) layer->SetActive(false);
}

std::shared_ptr<engine::Node> UIViewRoot::MaskLayer::CreateLayer(UIViewRoot&) {
  std::shared_ptr<engine::Node> n = engine::Node::CreateDetached("__UI_MASK_LAYER__");
  n->AddComponent<engine::RectTransform>();
  auto* image = n->AddComponent<engine::Image>();
  // The mask can lie over the blocker, so it must let touches through to it.
  image->set_raycastTarget(false);
  m_Image = engine::WeakRef<engine::Image>(image);
  return n;
}

void UIViewRoot::MaskLayer::Show(UIViewRoot& root, const EntityPtr& entity) {
  Layer::Show(root, entity);
  if (engine::Image* image = m_Image.get()) image->set_color(entity->style.maskColor);
}

std::shared_ptr<engine::Node> UIViewRoot::EventLayer::CreateLayer(UIViewRoot& root) {
  std::shared_ptr<engine::Node> n = engine::Node::CreateDetached("__UI_EVENT_LAYER__");
  n->AddComponent<engine::RectTransform>();
  n->AddComponent<UIRect>();
  auto* button = n->AddComponent<engine::Button>();
  button->set_transition(engine::Selectable::Transition::None);
  // Should the button outlast the root, the weak owner is empty and this, a member of the root, is
  // not touched.
  engine::WeakRef<UIViewRoot> owner(&root);
  button->onClick().Add([this, owner] {
    if (UIViewRoot* r = owner.get()) OnBlockerClick(*r);
  });
  return n;
}

void UIViewRoot::EventLayer::OnBlockerClick(UIViewRoot& root) {
  // Copied because closing the view can change m_Entity. For a view that is not a popup, the touch
  // simply ends here.
  EntityPtr e = m_Entity;
  if (!e || !e->view || !e->style.popup) return;
  try {
    root.ReturnToPrevious(e);
  } catch (...) {
    LogUnlessLogged(std::current_exception());
  }
}

// --- The back key -----------------------------------------------------------------------------

bool UIViewRoot::OnBackButtonPressed() {
  // Over a copy: callbacks may enable or disable roots.
  const std::vector<UIViewRoot*> roots = m_ViewRootList();
  for (UIViewRoot* root : roots) {
    // The copied pointer may be stale, so it is looked up among the live roots before it is used.
    const auto& live = m_ViewRootList();
    if (std::find(live.begin(), live.end(), root) == live.end()) continue;
    for (int i = static_cast<int>(root->m_Entities.size()) - 1; i >= 0; --i) {
      if (i >= static_cast<int>(root->m_Entities.size())) continue;
      EntityPtr e = root->m_Entities[static_cast<std::size_t>(i)];
      if (e->phase != Phase::Running || !e->view) continue;
      try {
        // A view that blocks the key gets its own callback and stays open; otherwise the view is
        // closed as if touched outside.
        if (e->view->blockBackButton()) {
          UIView::InternalBackButtonPressed(*e->view);
          return true;
        }
        // An overlapped view that is no popup lets the key through to the view beneath.
        if (e->style.overlapped && !e->style.popup) continue;
        root->ReturnToPrevious(e);
      } catch (...) {
        LogUnlessLogged(std::current_exception());
      }
      // The key counts as handled even if the callback failed, so one press acts on one view at
      // most.
      return true;
    }
  }
  return false;
}

}  // namespace Orvex
