#pragma once
// Orvex::UIScriptableView: the view whose behaviour is a Lua class. It forwards each life-cycle
// step and control event to a method of its script instance `this`, passing the instance first.
// The class provides a `name` (its identity in a root, read raw) and every method it is sent:
// OnCreated, OnAppear, OnOpened, OnFocusChanged, OnClosed, OnDisappear, OnDestroyed,
// OnBackButtonPressed, OnLocalized, OnButtonClick, OnValueChanged, OnBeforeViewStackValueChanged,
// OnTableViewCellInit, OnTableViewSelected, OnTableViewCellClick.
#include <string>
#include <vector>

#include "orvex/ui/views/UIView.h"
#include "script/Handles.h"

namespace Orvex {

class UIScriptableView final : public UIView {
 public:
  // The class of the view about to be created; the root sets it around the creation.
  static script::Table ScriptClass;

  script::Table class_;
  script::Table this_;
  std::string ident;

  // The identity of a class table: its own `name` as text, read without metamethods; none when
  // the class has no name.
  static std::optional<std::string> IdentOf(const script::Table& classTable);

  bool blockBackButton() const override;
  void set_blockBackButton(bool value) override;
  void OnBackButtonPressed() override;
  void OnLocalized() override;
  void OnCreated() override;
  void OnOpened() override;
  void OnFocusChanged(bool focus) override;
  void OnClosed() override;
  void OnDestroyed() override;
  void OnButtonClick(engine::Component* com) override;
  void OnValueChanged(engine::Component* com, int32_t value) override;
  void OnValueChanged(engine::Component* com, float value) override;
  void OnValueChanged(engine::Component* com, bool value) override;
  void OnValueChanged(engine::Component* com, const std::string& value) override;
  void OnBeforeViewStackValueChanged(UIViewStack* viewStack) override;
  void OnTableViewCellInit(engine::Component* tableView, engine::Component* cell, const Value& data) override;
  void OnTableViewSelected(engine::Component* tableView, const Value& data) override;
  void OnTableViewCellClick(engine::Component* tableView, engine::Component* cell, engine::Node* target,
                            const Value& data) override;

  // Drops the instance reference without calling the script.
  void ReleaseInstance();

  // Orvex.UIScriptableView.Initialize(instance, prefabPath, count): builds the node, sets the
  // instance's gameObject and transform, and gives entries 0 .. count - 1 of the component list.
  std::vector<engine::Component*> InitializeFromScript(const std::string& prefabPath, int count);
  // Entries 0 .. count - 1 of a component list (count <= 0: none); an index outside the list fails.
  static std::vector<engine::Component*> Entries(const UIComponentCollection* collection, int count);
};

}  // namespace Orvex
