#pragma once
// Orvex::IUIView and Orvex::UIView: the view contract and its base. A view is a node tree made
// from a template plus the behaviour that reacts to its controls; the view root creates, opens,
// focuses, closes and destroys it through the Internal... steps. UIView binds the controls of a
// component list to its virtual handlers; the script bridge (UIScriptableView) forwards them to
// a Lua instance.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Node.h"
#include "engine/core/WeakRef.h"
#include "orvex/scheduler/Scheduler.h"
#include "orvex/ui/views/UIComponentCollection.h"
#include "orvex/ui/views/UIContext.h"

namespace engine {
class Component;
class Transform;
}  // namespace engine

namespace Orvex {

class UIViewRoot;
class UIViewSettings;
class UIViewStack;

class IUIView {
 public:
  virtual ~IUIView() = default;
  // Builds the view's node tree from the template at prefabPath.
  virtual void Initialize(const std::string& prefabPath) = 0;
  // Entry index of the view's component list as a component.
  virtual engine::Component* GetComponent(int index) = 0;
  // The component list on component's node, its controls bound to this view.
  virtual UIComponentCollection* GetComponents(engine::Component* component) = 0;
};

class UIView : public IUIView, public std::enable_shared_from_this<UIView> {
 public:
  UIView() = default;
  ~UIView() override;
  UIView(const UIView&) = delete;
  UIView& operator=(const UIView&) = delete;

  // The view's scheduler proxy, taken from the pool on first read after each open.
  Scheduler::Proxy* scheduler();
  const std::shared_ptr<Scheduler::Proxy>& schedulerShared() {
    scheduler();
    return m_Scheduler;
  }
  bool hasScheduler() const { return m_Scheduler != nullptr; }

  UIViewRoot* root = nullptr;
  UIContext::Ptr context;
  engine::WeakRef<engine::Node> gameObject;
  engine::Transform* transform() const { return gameObject.get() ? gameObject.get()->transform() : nullptr; }
  UIViewSettings* setting = nullptr;
  UIComponentCollection* componentCollection = nullptr;

  void Initialize(const std::string& prefabPath) override;
  engine::Component* GetComponent(int index) override;
  template <class T>
  T* GetComponent(int index) {
    if (!componentCollection) throw engine::ArgumentOutOfRangeException("index", "the view has no component list");
    return componentCollection->Get<T>(index);
  }
  UIComponentCollection* GetComponents(engine::Component* component) override;

  virtual bool blockBackButton() const { return m_BlockBackButton; }
  virtual void set_blockBackButton(bool value) { m_BlockBackButton = value; }
  virtual void OnBackButtonPressed() {}
  virtual void OnLocalized() {}
  virtual void OnCreated() {}
  virtual void OnOpened() {}
  virtual void OnFocusChanged(bool focus) { (void)focus; }
  virtual void OnClosed() {}
  virtual void OnDestroyed() {}
  virtual void OnButtonClick(engine::Component* com) { (void)com; }
  virtual void OnValueChanged(engine::Component* com, int32_t value) { (void)com, (void)value; }
  virtual void OnValueChanged(engine::Component* com, float value) { (void)com, (void)value; }
  virtual void OnValueChanged(engine::Component* com, bool value) { (void)com, (void)value; }
  virtual void OnValueChanged(engine::Component* com, const std::string& value) { (void)com, (void)value; }
  virtual void OnTableViewCellInit(engine::Component* tableView, engine::Component* cell, const Value& data) {
    (void)tableView, (void)cell, (void)data;
  }
  virtual void OnTableViewSelected(engine::Component* tableView, const Value& data) { (void)tableView, (void)data; }
  virtual void OnTableViewCellClick(engine::Component* tableView, engine::Component* cell, engine::Node* target,
                                    const Value& data) {
    (void)tableView, (void)cell, (void)target, (void)data;
  }
  virtual void OnBeforeViewStackValueChanged(UIViewStack* viewStack) { (void)viewStack; }

  // The steps the view root (and the back key) run. A failing callback does not stop the
  // framework's own bookkeeping of the step; the first failure is raised at its end.
  static void InternalCreated(UIView& view);
  static void InternalOpened(UIView& view, UIContext::Ptr context);
  static void InternalFocusChanged(UIView& view, bool active);
  static void InternalClosed(UIView& view);
  static void InternalDestroyed(UIView& view);
  static void InternalBackButtonPressed(UIView& view);
  // Drops the view's subscriptions, proxy and context without calling anything (its root is
  // going away).
  static void InternalAbandon(UIView& view);

 protected:
  // Binds every control of the list to this view (see the kinds in UIView.cpp).
  void BindEvents(const UIComponentCollection& collection);
  void ReleaseScheduler();
  void Unsubscribe();

 private:
  std::shared_ptr<Scheduler::Proxy> m_Scheduler;
  bool m_BlockBackButton = false;
  bool m_Subscribed = false;
};

}  // namespace Orvex
