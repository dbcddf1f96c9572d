#pragma once
// Orvex::UIViewStack: a tab-like container inside a view: an ordered list of pages of which at
// most one is shown. A page is a node already in the template (value set, path empty) or a
// template loaded under the stack's node on first selection (path set). onValueChanged is raised
// with the new index (-1: none) after every change of selection.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "engine/core/ValueRecord.h"
#include "engine/core/WeakRef.h"

namespace Orvex {

class UIViewStackViewRecord;

class UIViewStack : public engine::Behaviour {
  ENGINE_OBJECT(UIViewStack, engine::Behaviour, "Orvex.UIViewStack")

 public:
  // One page; a value record, written inline in templates:
  //   {"name": "Info", "path": "", "value": {"node": "info"}}
  struct View {
    using Record = UIViewStackViewRecord;
    std::string name;
    std::string path;
    engine::WeakRef<engine::Transform> value;
    static View Remap(const View& v, const engine::ObjectRemap& remap);
  };

  engine::Event<int32_t>& onValueChanged() { return m_OnValueChanged; }

  int32_t selectedIndex() const { return m_SelectedIndex; }
  // Clamps to -1 .. count - 1; the same index raises nothing. A page whose template is missing
  // fails naming its path before anything changes.
  void set_selectedIndex(int32_t value);
  // The selected page's name, or none.
  std::optional<std::string> selectedName() const;
  // None or empty selects nothing; otherwise the last page with that name (none: no change).
  void set_selectedName(const std::optional<std::string>& value);
  engine::Transform* selectedValue() const;

  void Push(const View& view) { m_ViewList.push_back(view); }
  void Push(std::string path) { m_ViewList.push_back({{}, std::move(path), {}}); }
  void Push(std::string name, std::string path) { m_ViewList.push_back({std::move(name), std::move(path), {}}); }
  void Push(std::string name, std::string path, engine::Transform* transform) {
    m_ViewList.push_back({std::move(name), std::move(path), engine::WeakRef<engine::Transform>(transform)});
  }
  // Forgets the pages (their nodes stay) and selects nothing, raising nothing.
  void Clear();
  // Loads every page with a path ahead of time, from the last to the first.
  void Preload();

  const std::vector<View>& views() const { return m_ViewList; }
  int32_t count() const { return static_cast<int32_t>(m_ViewList.size()); }

  static void Describe(engine::Descriptor<UIViewStack>& d);

 private:
  // The page's node (loaded when it has a path); throws naming the path when it cannot be made.
  View LoadView(const View& view, bool preload);

  engine::Event<int32_t> m_OnValueChanged;
  std::vector<View> m_ViewList;
  int32_t m_SelectedIndex = -1;
};

class UIViewStackViewRecord : public engine::Object, public UIViewStack::View {
  ENGINE_OBJECT(UIViewStackViewRecord, engine::Object, "Orvex.UIViewStack.View")

 public:
  static void Describe(engine::Descriptor<UIViewStackViewRecord>& d);
};

}  // namespace Orvex
