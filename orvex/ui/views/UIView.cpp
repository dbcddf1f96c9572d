/*
 * Ties a view to its template, its controls, the localisation event and a scheduler proxy.
 * Initialize instantiates the template and binds the controls in its component list, so their
 * events reach the view's virtual handlers. The static steps then carry the view through opening,
 * focus changes and closing, after which it can be opened again. m_Subscribed says whether the
 * localisation handler is registered, m_Listening whether it may call the view. Closing gives up
 * the context and the proxy but keeps the subscription, which destroying or abandoning the view
 * removes.
 */
#include "orvex/ui/views/UIView.h"

#include <exception>

#include "engine/base/Exception.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "orvex/assets/Assets.h"
#include "orvex/locale/Locale.h"
#include "orvex/ui/controls/UITableView.h"
#include "orvex/ui/controls/UITableViewCell.h"
#include "orvex/ui/views/FirstError.h"
#include "orvex/ui/views/UIViewRoot.h"
#include "orvex/ui/views/UIViewSettings.h"
#include "orvex/ui/views/UIViewStack.h"

namespace Orvex {

namespace {
// The identity of a view's subscription to the internal localisation event.
constexpr std::uintptr_t kLocalizedTag = 0x10CA1;
}  // namespace

// The localisation handler holds a raw pointer to this view, so it has to be removed before the
// memory goes.
UIView::~UIView() {
  Unsubscribe();
  ReleaseScheduler();
}

Scheduler::Proxy* UIView::scheduler() {
  if (!m_Scheduler) m_Scheduler = Scheduler::Proxy::Get();
  return m_Scheduler.get();
}

// The member is emptied before the proxy goes back, so code that runs during the release finds no
// proxy here, and a second call does nothing.
void UIView::ReleaseScheduler() {
  if (!m_Scheduler) return;
  auto proxy = std::move(m_Scheduler);
  m_Scheduler.reset();
  Scheduler::Proxy::Release(proxy);
}

void UIView::Unsubscribe() {
  m_Listening = false;
  if (!m_Subscribed) return;
  m_Subscribed = false;
  Locale::onInternalLocalized().Remove(engine::CallbackKey::Of(this, kLocalizedTag));
}

// Needs a view already owned by a shared_ptr, because binding takes weak_from_this. A missing
// template throws before any member is set.
void UIView::Initialize(const std::string& prefabPath) {
  std::shared_ptr<engine::Node> node = Assets::InstantiatePrefab(prefabPath);
  if (!node) throw engine::FileNotFoundException("view template not found: '" + prefabPath + "'");
  gameObject = engine::WeakRef<engine::Node>(node);
  setting = node->GetComponent<UIViewSettings>();
  if (!setting) setting = node->AddComponent<UIViewSettings>();
  componentCollection = GetComponents(node->transform());
}

engine::Component* UIView::GetComponent(int index) {
  if (!componentCollection) throw engine::ArgumentOutOfRangeException("index", "the view has no component list");
  return componentCollection->At(index);
}

// Returns null when the component, its node or the list is absent. Nothing records that a list was
// bound, so each call binds its controls again; ask once per list.
UIComponentCollection* UIView::GetComponents(engine::Component* component) {
  if (!component || !component->node()) return nullptr;
  UIComponentCollection* collection = component->node()->GetComponent<UIComponentCollection>();
  if (collection) BindEvents(*collection);
  return collection;
}

void UIView::BindEvents(const UIComponentCollection& collection) {
  std::weak_ptr<UIView> self = weak_from_this();
  // Each handler finds the view again, so an event that outlives it does nothing.
  auto forward = [self](auto&& call) {
    if (auto view = self.lock()) call(*view);
  };
  for (const auto& ref : collection.components) {
    engine::Component* com = ref.get();
    if (!com) continue;
    // The first kind the component is decides, in this order.
    if (auto* button = dynamic_cast<engine::Button*>(com)) {
      button->onClick().Add([forward, com] { forward([com](UIView& v) { v.OnButtonClick(com); }); });
    } else if (auto* slider = dynamic_cast<engine::Slider*>(com)) {
      slider->onValueChanged().Add(
          [forward, com](float value) { forward([com, value](UIView& v) { v.OnValueChanged(com, value); }); });
    } else if (auto* scrollbar = dynamic_cast<engine::Scrollbar*>(com)) {
      scrollbar->onValueChanged().Add(
          [forward, com](float value) { forward([com, value](UIView& v) { v.OnValueChanged(com, value); }); });
    } else if (auto* toggle = dynamic_cast<engine::Toggle*>(com)) {
      toggle->onValueChanged().Add(
          [forward, com](bool value) { forward([com, value](UIView& v) { v.OnValueChanged(com, value); }); });
    } else if (auto* dropdown = dynamic_cast<engine::Dropdown*>(com)) {
      dropdown->onValueChanged().Add([forward, com](int value) {
        forward([com, value](UIView& v) { v.OnValueChanged(com, static_cast<int32_t>(value)); });
      });
    } else if (auto* input = dynamic_cast<engine::InputField*>(com)) {
      input->onValueChanged().Add([forward, com](const std::string& value) {
        forward([com, &value](UIView& v) { v.OnValueChanged(com, value); });
      });
    } else if (auto* stack = dynamic_cast<UIViewStack*>(com)) {
      // The view hears of the change before it gets the value, and both calls share one lock, so
      // it cannot die between them.
      stack->onValueChanged().Add([forward, stack](int32_t value) {
        forward([stack, value](UIView& v) {
          v.OnBeforeViewStackValueChanged(stack);
          v.OnValueChanged(stack, value);
        });
      });
    } else if (auto* table = dynamic_cast<UITableView*>(com)) {
      table->onCellInit().Add([forward](UITableView* t, UITableViewCell* cell, const Value& data) {
        forward([&](UIView& v) { v.OnTableViewCellInit(t, cell, data); });
      });
      table->onSelected().Add([forward](UITableView* t, const Value& data) {
        forward([&](UIView& v) { v.OnTableViewSelected(t, data); });
      });
      table->onCellClick().Add(
          [forward](UITableView* t, UITableViewCell* cell, engine::Node* target, const Value& data) {
            forward([&](UIView& v) { v.OnTableViewCellClick(t, cell, target, data); });
          });
    }
  }
}

void UIView::InternalCreated(UIView& view) { view.OnCreated(); }

void UIView::InternalOpened(UIView& view, UIContext::Ptr context) {
  // The subscription is made on the first open and kept, silent while the view is closed, so
  // reopening a hidden view allocates nothing.
  if (!view.m_Subscribed) {
    view.m_Subscribed = true;
    UIView* v = &view;
    Locale::onInternalLocalized().Add(engine::CallbackKey::Of(v, kLocalizedTag), [v] {
      if (v->m_Listening) v->OnLocalized();
    });
  }
  // Listening and the context are set before OnOpened, which may rely on both; if it throws, they
  // stay set.
  view.m_Listening = true;
  view.context = std::move(context);
  view.OnOpened();
}

// The raycaster is switched first, so a view whose callback throws still takes or refuses touches
// as its focus says.
void UIView::InternalFocusChanged(UIView& view, bool active) {
  if (engine::Node* node = view.gameObject.get())
    if (auto* raycaster = node->GetComponent<engine::GraphicRaycaster>()) raycaster->set_enabled(active);
  view.OnFocusChanged(active);
}

void UIView::InternalClosed(UIView& view) {
  // Keeps the view alive should OnClosed drop the last other owner.
  auto keep = view.shared_from_this();
  FirstError error;
  // OnClosed runs while the context and the proxy are still in place; they go afterwards, even if
  // it failed.
  error.Run([&] { view.OnClosed(); });
  view.m_Listening = false;
  // Views in nested roots, inactive ones included, are closed but not destroyed, and one failing
  // root does not stop the next.
  if (engine::Node* node = view.gameObject.get())
    for (UIViewRoot* nested : node->GetComponentsInChildren<UIViewRoot>(true))
      error.Run([nested] { nested->CloseAll(false); });
  view.context.reset();
  view.ReleaseScheduler();
  error.Rethrow();
}

// Unsubscribing first keeps localisation events away from the view even when OnDestroyed throws.
void UIView::InternalDestroyed(UIView& view) {
  view.Unsubscribe();
  view.OnDestroyed();
}

void UIView::InternalBackButtonPressed(UIView& view) { view.OnBackButtonPressed(); }

// The context pointer is dropped here without UIContext::Release; a caller that wants to release
// it takes a copy first.
void UIView::InternalAbandon(UIView& view) {
  view.Unsubscribe();
  view.ReleaseScheduler();
  view.context.reset();
}

}  // namespace Orvex
