#pragma once
// The localized components: behaviours that keep one UI element in step with the current
// language. Each is subscribed to Locale's internal announcement from its creation to its
// destruction; an active one redoes its element at once, an inactive one only remembers that it
// is out of date and catches up (once, with the language then current) at its next enabling.
//
// References are weak in effect: a target, font or atlas whose object has been destroyed counts
// as unset, and nothing touches it.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Node.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "orvex/locale/Locale.h"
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
  ENGINE_OBJECT(Localize, engine::Behaviour, detail::LocalizeTypeName<T>())

 public:
  std::string m_Key;
  bool m_IsDirty = false;
  bool m_IsActive = false;
  engine::WeakRef<T> target;

  ~Localize() override { Unsubscribe(); }

  void Awake() override {
    m_IsDirty = true;
    target = node()->template GetComponent<T>();
    if (!m_Subscription) m_Subscription = Locale::onInternalLocalized().Add([this] { OnAnnouncement(); });
  }
  void OnEnable() override {
    m_IsActive = true;
    if (m_IsDirty) {
      m_IsDirty = false;
      OnAnnouncement();
    }
  }
  void OnDisable() override { m_IsActive = false; }
  void OnDestroy() override { Unsubscribe(); }

  static void Describe(engine::Descriptor<Localize>& d) { d.Field("m_Key", &Localize::m_Key); }

 protected:
  // Redoes the element from a key; called only with a live target.
  virtual void OnLocalized(const std::string& key) { (void)key; }

 private:
  void OnAnnouncement() {
    if (!alive()) return;
    if (!m_IsActive) {
      m_IsDirty = true;
      return;
    }
    if (target.get()) OnLocalized(m_Key);
  }
  void Unsubscribe() {
    if (m_Subscription) Locale::onInternalLocalized().Remove(std::exchange(m_Subscription, 0));
  }

  engine::Event<>::Token m_Subscription = 0;
};

// A UI text: the shared font's replacement (when m_Font is set, even when that is none: the text
// then draws with the default font), then the key's text unless the key is empty.
class LocalizeText : public Localize<engine::Text>, public IResettable {
  ENGINE_OBJECT(LocalizeText, Localize<engine::Text>, "Orvex.LocalizeText")

 public:
  std::shared_ptr<UIFont> m_Font;

  void Reset() override {}
  static void Describe(engine::Descriptor<LocalizeText>& d) { d.Field("m_Font", &LocalizeText::m_Font); }

 protected:
  void OnLocalized(const std::string& key) override;
};

// The same for a text mesh in the scene.
class LocalizeTextMesh : public Localize<engine::TextMesh>, public IResettable {
  ENGINE_OBJECT(LocalizeTextMesh, Localize<engine::TextMesh>, "Orvex.LocalizeTextMesh")

 public:
  std::shared_ptr<UIFont> m_Font;

  void Reset() override {}
  static void Describe(engine::Descriptor<LocalizeTextMesh>& d) { d.Field("m_Font", &LocalizeTextMesh::m_Font); }

 protected:
  void OnLocalized(const std::string& key) override;
};

// A UI image: the sprite named by the key's text (the key itself when it has none) in the atlas's
// replacement chain; a name the atlas does not have clears the image.
class LocalizeImage : public Localize<engine::Image> {
  ENGINE_OBJECT(LocalizeImage, Localize<engine::Image>, "Orvex.LocalizeImage")

 public:
  std::shared_ptr<UIAtlas> m_Atlas;

  static void Describe(engine::Descriptor<LocalizeImage>& d) { d.Field("m_Atlas", &LocalizeImage::m_Atlas); }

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

  static void Describe(engine::Descriptor<LocalizeButton>& d) {
    d.Field("m_Atlas", &LocalizeButton::m_Atlas)
        .Field("m_PressedKey", &LocalizeButton::m_PressedKey)
        .Field("m_DisabledKey", &LocalizeButton::m_DisabledKey);
  }

 protected:
  void OnLocalized(const std::string& key) override;
};

}  // namespace Orvex
