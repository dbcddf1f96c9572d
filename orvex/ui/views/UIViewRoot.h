#pragma once
// Orvex::UIViewRoot: the component on a UI canvas node that creates, stacks, opens, hides,
// reopens and destroys views, keeps the push history, and once per frame after a change gives
// focus and places the dimming mask and the click blocker. Top-level roots receive the back key.
//
// Entities are pooled and a script callback may open, close or destroy views (even the one it
// runs for) re-entrantly; every step checks after each callback that the entity still holds the
// same view before it goes on. A callback that fails does not stop the framework's bookkeeping;
// the first failure is raised to the caller when the operation is done.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/WeakRef.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "orvex/scheduler/ObjectPool.h"
#include "orvex/ui/views/UIContext.h"
#include "orvex/ui/views/UIStyle.h"
#include "orvex/ui/views/UIView.h"
#include "orvex/ui/views/UIViewSettings.h"
#include "script/Handles.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

namespace Orvex {

class UIScriptableView;

class UIViewRoot : public engine::Behaviour {
  ENGINE_OBJECT(UIViewRoot, engine::Behaviour, "Orvex.UIViewRoot")

 public:
  using InvisibleMode = Orvex::InvisibleMode;

  class Entity {
   public:
    enum class Phase : int32_t { Opening = 0, Running = 1, Closing = 2 };
    std::shared_ptr<UIView> view;
    std::optional<Phase> phase;  // none until the view is first opened
    bool focused = false;
    UIStyle style;
  };
  using EntityPtr = std::shared_ptr<Entity>;

  // The class of a view: a script class table (identified by its name) or a host view class.
  struct ViewType {
    script::Table script;
    std::optional<std::string> ident;  // the script class's name; none: it has no name
    std::optional<std::type_index> host;
    std::shared_ptr<UIView> (*make)() = nullptr;
    std::string hostName;

    // From a script class table or instance: the instance's own `class` when that is a table,
    // then that table's own `name`, both read without metamethods.
    static ViewType FromScript(const script::Table& classOrInstance);
    template <class T>
    static ViewType Host() {
      static_assert(std::is_base_of_v<UIView, T>);
      ViewType t;
      t.host = std::type_index(typeid(T));
      t.make = [] { return std::shared_ptr<UIView>(std::make_shared<T>()); };
      t.hostName = typeid(T).name();
      return t;
    }
    bool isScript() const { return !host.has_value(); }
    std::string displayName() const { return host ? hostName : ident.value_or("?"); }
    friend bool operator==(const ViewType& a, const ViewType& b);
  };

  struct State {
    ViewType type;
    ViewType next;
    UIContext::Ptr context;
    UIStyle style;
  };

  // The layers a root places beneath a view: each is one node under the root's node, made on
  // first use and then only moved, shown and hidden.
  class Layer {
   public:
    virtual ~Layer() = default;
    virtual void Show(UIViewRoot& root, const EntityPtr& entity);
    virtual void Hide();
    virtual std::shared_ptr<engine::Node> CreateLayer(UIViewRoot& root) = 0;
    engine::Node* node() const { return m_Layer.get(); }
    const EntityPtr& entity() const { return m_Entity; }

   protected:
    engine::WeakRef<engine::Node> m_Layer;
    EntityPtr m_Entity;
  };
  class MaskLayer : public Layer {
   public:
    void Show(UIViewRoot& root, const EntityPtr& entity) override;
    std::shared_ptr<engine::Node> CreateLayer(UIViewRoot& root) override;
    engine::Image* image() const { return m_Image.get(); }

   private:
    engine::WeakRef<engine::Image> m_Image;
  };
  class EventLayer : public Layer {
   public:
    std::shared_ptr<engine::Node> CreateLayer(UIViewRoot& root) override;
    // A touch on the blocker: beneath a popup it returns to the previous view; otherwise it is
    // swallowed.
    void OnBlockerClick(UIViewRoot& root);
  };

  UIViewRoot();
  ~UIViewRoot() override;

  engine::Color m_DefaultMaskColor{0, 0, 0, 0};
  InvisibleMode m_InvisibleMode = InvisibleMode::SetActive;
  int32_t m_InvisibleLayer = 0;

  // --- The operations, by view type (scripts reach them through the binding's table forms) ---
  void Preload(const ViewType& type);
  UIView* Open(const ViewType& type, const std::optional<UIStyle>& style = std::nullopt,
               UIContext::Ptr context = nullptr);
  // Close with the history check; nothing happens when the view is absent.
  void Close(const ViewType& type, bool destroy = true);
  void Close(UIView* view, bool destroy = true);
  void CloseAll(bool destroy);
  void DestroyAll(const std::vector<ViewType>& excludeTypes);
  UIView* OpenAndClose(const ViewType& openView, const ViewType& closeView, const std::optional<UIStyle>& style,
                       UIContext::Ptr context, bool destroy = true);
  void OpenOrClose(const ViewType& view, const std::optional<UIStyle>& style, UIContext::Ptr context,
                   bool destroy = true);
  UIView* OpenAndPush(const ViewType& openView, const ViewType& pushView, const std::optional<UIStyle>& style,
                      UIContext::Ptr context, bool destroy = true);
  UIView* CloseAndBack(const ViewType& closeView, bool destroy = true);
  UIView* CloseAndBack(const ViewType& closeView, const ViewType& backView, bool destroy = true);
  bool Exists(const ViewType& type, bool checkInvisible = false) const;
  UIView* Get(const ViewType& type, bool checkInvisible = false) const;
  bool IsFocused(const ViewType& type) const;
  bool IsOnTop(const ViewType& type) const;

  // --- Typed forms for views written in C++ ---
  template <class T>
  void Preload() {
    Preload(ViewType::Host<T>());
  }
  template <class T>
  T* Open(UIContext::Ptr context = nullptr) {
    return static_cast<T*>(Open(ViewType::Host<T>(), std::nullopt, std::move(context)));
  }
  template <class T>
  T* Open(const UIStyle& style, UIContext::Ptr context = nullptr) {
    return static_cast<T*>(Open(ViewType::Host<T>(), style, std::move(context)));
  }
  template <class T>
  void Close(bool destroy = true) {
    Close(ViewType::Host<T>(), destroy);
  }
  template <class TClose>
  UIView* CloseAndBack(bool destroy = true) {
    return CloseAndBack(ViewType::Host<TClose>(), destroy);
  }
  template <class TClose, class TBack>
  UIView* CloseAndBack(bool destroy = true) {
    return CloseAndBack(ViewType::Host<TClose>(), ViewType::Host<TBack>(), destroy);
  }
  template <class TOpen, class TClose>
  TOpen* OpenAndClose(const std::optional<UIStyle>& style = std::nullopt, UIContext::Ptr context = nullptr,
                      bool destroy = true) {
    return static_cast<TOpen*>(
        OpenAndClose(ViewType::Host<TOpen>(), ViewType::Host<TClose>(), style, std::move(context), destroy));
  }
  template <class T>
  void OpenOrClose(const std::optional<UIStyle>& style = std::nullopt, UIContext::Ptr context = nullptr,
                   bool destroy = true) {
    OpenOrClose(ViewType::Host<T>(), style, std::move(context), destroy);
  }
  template <class TOpen, class TPush>
  TOpen* OpenAndPush(const std::optional<UIStyle>& style = std::nullopt, UIContext::Ptr context = nullptr,
                     bool destroy = true) {
    return static_cast<TOpen*>(
        OpenAndPush(ViewType::Host<TOpen>(), ViewType::Host<TPush>(), style, std::move(context), destroy));
  }
  template <class T>
  bool Exists(bool checkInvisible = false) const {
    return Exists(ViewType::Host<T>(), checkInvisible);
  }
  template <class T>
  T* Get(bool checkInvisible = false) const {
    return static_cast<T*>(Get(ViewType::Host<T>(), checkInvisible));
  }
  template <class T>
  bool IsFocused() const {
    return IsFocused(ViewType::Host<T>());
  }
  template <class T>
  bool IsOnTop() const {
    return IsOnTop(ViewType::Host<T>());
  }

  // The back-key dispatch over the registered top-level roots; true when a view took the key.
  static bool OnBackButtonPressed();
  // Puts OnBackButtonPressed in place as the shell's back-key handler (done by the first root).
  static void InstallBackButtonHandler();
  static const std::vector<UIViewRoot*>& viewRootList() { return m_ViewRootList(); }
  static std::size_t pooledEntityCount();

  const std::vector<EntityPtr>& entities() const { return m_Entities; }
  const std::vector<State>& pushStates() const { return m_PushStates; }
  bool entityViewChanged() const { return m_EntityViewChanged; }
  const MaskLayer& maskLayer() const { return m_MaskLayer; }
  const EventLayer& eventLayer() const { return m_EventLayer; }
  // The root's entity for a view, or null.
  EntityPtr EntityOf(const UIView* view) const;

  // Sibling placement: siblingIndex is an insertion position counted with the node still in
  // place; below puts the node just beneath the sibling there instead of above the one before.
  static void SetSiblingIndex(engine::Transform* transform, int siblingIndex, bool below);

  void Update() override;

  static void Describe(engine::Descriptor<UIViewRoot>& d);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTransformParentChanged() override;

 private:
  using Phase = Entity::Phase;
  static std::vector<UIViewRoot*>& m_ViewRootList();
  static ClassPool<Entity>& m_EntityPool();

  EntityPtr TryGet(const ViewType& type, bool checkInvisible) const;
  std::shared_ptr<UIView> CreateView(const ViewType& type);
  UIView* OpenEntity(const ViewType& type, const std::optional<UIStyle>& style, UIContext::Ptr context);
  void CloseEntity(const EntityPtr& entity, bool destroy, bool checkState, bool pushState);
  void DestroyEntity(const EntityPtr& entity);
  void ReturnToPrevious(const EntityPtr& entity);
  void ClearHistory();
  bool HistoryHolds(const UIContext::Ptr& context) const;
  void ShowView(UIView& view);
  void HideView(UIView& view);
  void RunFocusPass();
  void Register();
  void Unregister();
  bool IsTopLevel() const;
  static ViewType TypeOf(const UIView& view);
  static bool Holds(const EntityPtr& entity, const std::shared_ptr<UIView>& view) { return entity->view == view; }

  bool m_EntityViewChanged = false;
  std::vector<EntityPtr> m_Entities;
  std::vector<State> m_PushStates;
  MaskLayer m_MaskLayer;
  EventLayer m_EventLayer;
  bool m_Registered = false;
};

}  // namespace Orvex
