#pragma once
// The localized components: behaviours that keep one UI element in step with the current
// language. Each is subscribed to Locale's internal announcement from its creation to its
// destruction, as a member of the switch's batch (LocalizeRecords.h): an active one redoes its
// element together with the other texts reached in a row, before the next subscriber outside them
// runs; an inactive one only remembers that it is out of date and catches up (once, with the
// language then current) at its next enabling. m_IsDirty is the component's own flag: set by a
// switch (once while it stays inactive), cleared by the catch-up.
//
// References are weak in effect: a target, font or atlas whose object has been destroyed counts
// as unset, and nothing touches it.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Node.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "orvex/locale/Locale.h"
#include "orvex/locale/LocalizeRecords.h"
#include "orvex/ui/controls/IResettable.h"
#include "orvex/ui/controls/UIAtlas.h"
#include "orvex/ui/controls/UIFont.h"

namespace Orvex {

// The object behind a reference, or null when unset or destroyed.
template <class U>
U* Live(const std::shared_ptr<U>& p) {
  return p && p->alive() ? p.get() : nullptr;
}

namespace detail {
template <class T>
std::string LocalizeTypeName() {
  return "Orvex.Localize`1[" + T::StaticType().fullName() + "]";
}
}  // namespace detail

// T is the kind of element driven, found once on the same node when the component is created.
template <class T>
class Localize : public engine::Behaviour {
  ENGINE_OBJECT_TEMPLATE(Localize, engine::Behaviour, detail::LocalizeTypeName<T>())

 public:
  std::string m_Key;
  bool m_IsDirty = false;
  bool m_IsActive = false;
  engine::WeakRef<T> target;

  ~Localize() override { Unsubscribe(); }

  void Awake() override {
    m_IsDirty = true;
    target = node()->template GetComponent<T>();
    if (!m_Joined) Subscribe();
  }
  void OnEnable() override {
    m_IsActive = true;
    NoteState();
    if (m_IsDirty) {
      m_IsDirty = false;
      OnAnnouncement();
      NoteState();
    }
  }
  void OnDisable() override {
    m_IsActive = false;
    NoteState();
  }
  void OnDestroy() override { Unsubscribe(); }

  static void Describe(engine::Descriptor<Localize>& d) { d.Field("m_Key", &Localize::m_Key); }

 protected:
  // Redoes the element from a key; called only with a live target.
  virtual void OnLocalized(const std::string& key) { (void)key; }

  // How a switch redoes this component: by default through OnLocalized; a kind that only needs
  // its key's text gives a function taking the text the switch looked up.
  struct SwitchRedo {
    LocalizeRecords::Redo redo;
    bool looksUp;
  };
  virtual SwitchRedo switchRedo() const { return {&RedoThroughOnLocalized, false}; }

 private:
  static void RedoThroughOnLocalized(void* owner, std::string_view, bool) {
    static_cast<Localize*>(owner)->OnAnnouncement();
  }
  void OnAnnouncement() {
    if (!alive()) return;
    if (!m_IsActive) {
      m_IsDirty = true;
      NoteState();
      return;
    }
    if (target.get()) OnLocalized(m_Key);
  }
  void Subscribe() {
    LocalizeRecords& records = LocalizeRecords::Instance();
    const SwitchRedo how = switchRedo();
    m_Slot = records.Join({this, &m_IsDirty, &m_Key, how.redo, how.looksUp});
    m_Joined = true;
    records.SetState(m_Slot, m_IsActive, m_IsDirty);
    // What the redo reads, fetched ahead by the switch: this component, the element and what it
    // shows, and the element's rebuild marks (a graphic's queue places and dirty flags, where a
    // repeated layout marking ends without visiting its node or transform).
    const T* element = target.get();
    const void* hints[LocalizeRecords::kHints] = {this, element, element ? ElementHint(*element) : nullptr,
                                                  element ? RebuildMarksHint(*element) : nullptr};
    records.SetHints(m_Slot, hints);
    m_Subscription = Locale::onInternalLocalized().Add(records, m_Slot);
  }
  void NoteState() {
    if (m_Joined) LocalizeRecords::Instance().SetState(m_Slot, m_IsActive, m_IsDirty);
  }
  void Unsubscribe() {
    if (!m_Joined) return;
    Locale::onInternalLocalized().Remove(std::exchange(m_Subscription, 0));
    LocalizeRecords::Instance().Leave(m_Slot);
    m_Joined = false;
  }
  static const void* RebuildMarksHint(const T& element) {
    if constexpr (std::is_base_of_v<engine::ICanvasElement, T>)
      return static_cast<const engine::ICanvasElement*>(&element);
    else
      return nullptr;
  }
  // A second line of the element a redo writes, where it has one worth fetching.
  static const void* ElementHint(const T& element) {
    if constexpr (requires { element.text(); })
      return &element.text();
    else
      return nullptr;
  }

  engine::Event<>::Token m_Subscription = 0;
  std::uint32_t m_Slot = 0;
  bool m_Joined = false;
};

// A UI text: the shared font's replacement (when m_Font is set, even when that is none: the text
// then draws with the default font), then the key's text unless the key is empty.
class LocalizeText : public Localize<engine::Text>, public IResettable {
  ENGINE_OBJECT(LocalizeText, Localize<engine::Text>, "Orvex.LocalizeText")

 public:
  std::shared_ptr<UIFont> m_Font;

  void Reset() override {}
  static void Describe(engine::Descriptor<LocalizeText>& d);

 protected:
  void OnLocalized(const std::string& key) override;
  SwitchRedo switchRedo() const override;

 private:
  static void RedoWithText(void* owner, std::string_view text, bool hasText);
};

// The same for a text mesh in the scene.
class LocalizeTextMesh : public Localize<engine::TextMesh>, public IResettable {
  ENGINE_OBJECT(LocalizeTextMesh, Localize<engine::TextMesh>, "Orvex.LocalizeTextMesh")

 public:
  std::shared_ptr<UIFont> m_Font;

  void Reset() override {}
  static void Describe(engine::Descriptor<LocalizeTextMesh>& d);

 protected:
  void OnLocalized(const std::string& key) override;
  SwitchRedo switchRedo() const override;

 private:
  static void RedoWithText(void* owner, std::string_view text, bool hasText);
};

// A UI image: the sprite named by the key's text (the key itself when it has none) in the atlas's
// replacement chain; a name the atlas does not have clears the image.
class LocalizeImage : public Localize<engine::Image> {
  ENGINE_OBJECT(LocalizeImage, Localize<engine::Image>, "Orvex.LocalizeImage")

 public:
  std::shared_ptr<UIAtlas> m_Atlas;

  static void Describe(engine::Descriptor<LocalizeImage>& d);

 protected:
  void OnLocalized(const std::string& key) override;
};

// A button: a fresh sprite state with the highlighted sprite from the key and the pressed and
// disabled sprites from their keys when those are not empty; every other sprite is none.
class LocalizeButton : public Localize<engine::Button> {
  ENGINE_OBJECT(LocalizeButton, Localize<engine::Button>, "Orvex.LocalizeButton")

 public:
  std::shared_ptr<UIAtlas> m_Atlas;
  std::string m_PressedKey;
  std::string m_DisabledKey;

  static void Describe(engine::Descriptor<LocalizeButton>& d);

 protected:
  void OnLocalized(const std::string& key) override;
};

}  // namespace Orvex
