/*
 * Registers the UI controls with the script binder: each function describes one C++ class by its
 * script name, its base class and the members scripts can reach. A class that names another as its
 * Base lists only what it adds or registers anew. Two templates serve the event listener: one
 * turns a script function into a stored C++ callback, the other lets a script call the listener's
 * own handler directly.
 */
#include "orvex/ui/controls/bind_controls.h"

#include <lua.hpp>

#include "orvex/ui/controls/EventTriggerListener.h"
#include "orvex/ui/controls/UIAtlas.h"
#include "orvex/ui/controls/UIButton.h"
#include "orvex/ui/controls/UIFont.h"
#include "orvex/ui/controls/UIGraphicsDarkEffect.h"
#include "orvex/ui/controls/UIImage.h"
#include "orvex/ui/controls/UIRect.h"
#include "orvex/ui/controls/UIRendererSprite.h"
#include "orvex/ui/controls/UIScroller.h"
#include "orvex/ui/controls/UITableView.h"
#include "orvex/ui/controls/UITableViewCell.h"
#include "orvex/ui/controls/UIToggleButton.h"
#include "orvex/ui/controls/UIVirtualAtlas.h"
#include "script/ListInt.h"
#include "script/Script.h"
#include "script/engine/EngineEvents.h"

namespace Orvex {

namespace {

// A new sequence of the sprites, or nil.
std::optional<std::vector<std::shared_ptr<engine::Sprite>>> SpriteList(const UIAtlasBase& atlas) {
  // A null list and an empty one stay distinct here: null ends up as nil, an empty list as an
  // empty sequence.
  if (const auto* list = atlas.sprites()) return *list;
  return std::nullopt;
}

// `listener.onX = fn` makes fn the callback of that event; nil clears it. A script failure has been
// logged by the protected call and goes no further than the event.
template <class E>
auto CallbackSetter(std::function<void(E&)> EventTriggerListener::*field) {
  // The member pointer is captured and the listener arrives with each assignment, so one template
  // serves every callback field that has the same event type.
  return [field](EventTriggerListener& l, script::Function fn) {
    if (!fn) {
      // Stores an empty std::function instead of a wrapper around nil, so a test of the field
      // still tells whether a callback is set.
      l.*field = nullptr;
      return;
    }
    // The closure owns a copy of fn, because the parameter is gone by the time the event fires.
    // The field holds one callback, so a second assignment replaces the first.
    l.*field = [fn](E& e) {
      try {
        // The event goes in by address, with no copy made on this side. Only ScriptError is caught
        // below; an exception of another type still leaves the callback.
        fn.Call(&e);
      } catch (const script::ScriptError&) {}
    };
  };
}

// Turns a member function into a callable that takes the listener first. Callers spell out E, so
// pairing a handler with the wrong event type fails to compile.
template <class E>
auto Handler(void (EventTriggerListener::*handler)(E&)) {
  return [handler](EventTriggerListener& l, E& e) { (l.*handler)(e); };
}

}  // namespace

// replacement reads and writes the field itself, and the moved shared_ptr makes this atlas a
// co-owner of the one assigned. sprites and spriteCount are given a getter alone.
void BindUIAtlasBase(script::Binder& b) {
  b.Class<UIAtlasBase>("Orvex.UIAtlasBase")
      .Base<engine::Behaviour>()
      .Method("GetSprite", [](const UIAtlasBase& a, std::string_view name) { return a.GetSprite(name); })
      .Property(
          "replacement", [](const UIAtlasBase& a) { return a.replacement; },
          [](UIAtlasBase& a, std::shared_ptr<UIAtlasBase> r) { a.replacement = std::move(r); })
      .Property("sprites", &SpriteList)
      .Property("spriteCount", &UIAtlasBase::spriteCount);
}

// spriteCount is registered again here, so this class has its own entry beside the one it inherits
// from UIAtlasBase.
void BindUIAtlas(script::Binder& b) {
  b.Class<UIAtlas>("Orvex.UIAtlas").Base<UIAtlasBase>().Property("spriteCount", &UIAtlas::spriteCount);
}

// The base is UIAtlasBase, not UIAtlas, so GetSprite, replacement and sprites are inherited while
// anything added to UIAtlas alone would not show up here.
void BindUIVirtualAtlas(script::Binder& b) {
  b.Class<UIVirtualAtlas>("Orvex.UIVirtualAtlas")
      .Base<UIAtlasBase>()
      .Property("spriteCount", &UIVirtualAtlas::spriteCount);
}

// Both properties go through accessor functions, so a script assignment runs set_atlas or
// set_spriteName instead of writing a field as the atlas's replacement does.
void BindUIImage(script::Binder& b) {
  b.Class<UIImage>("Orvex.UIImage")
      .Base<engine::Image>()
      .Property("atlas", &UIImage::atlas, &UIImage::set_atlas)
      .Property("spriteName", &UIImage::spriteName, &UIImage::set_spriteName);
}

// Adds no members: atlas and spriteName come from UIImage, and the entry exists to give the class
// its own script type.
void BindUIIcon(script::Binder& b) { b.Class<UIIcon>("Orvex.UIIcon").Base<UIImage>(); }

void BindUIRect(script::Binder& b) { b.Class<UIRect>("Orvex.UIRect").Base<engine::MaskableGraphic>(); }

void BindUIToggleButton(script::Binder& b) { b.Class<UIToggleButton>("Orvex.UIToggleButton").Base<engine::Toggle>(); }

// Here replacement holds an engine::Font, not another UIFont as the atlas pattern might suggest.
// Assigning shares ownership of the new font and drops this object's hold on the previous one.
void BindUIFont(script::Binder& b) {
  b.Class<UIFont>("Orvex.UIFont")
      .Base<engine::Behaviour>()
      .Property(
          "replacement", [](const UIFont& f) { return f.replacement; },
          [](UIFont& f, std::shared_ptr<engine::Font> r) { f.replacement = std::move(r); });
}

// This script name has no "Orvex." prefix, as with several classes below. Scripts refer to the
// class by this exact string, so adding the prefix would break them.
void BindUIButton(script::Binder& b) { b.Class<UIButton>("UIButton").Base<engine::Button>(); }

void BindUIGraphicsDarkEffect(script::Binder& b) {
  b.Class<UIGraphicsDarkEffect>("UIGraphicsDarkEffect")
      .Base<engine::Behaviour>()
      .Property("dark", &UIGraphicsDarkEffect::dark, &UIGraphicsDarkEffect::set_dark);
}

void BindUIRendererSprite(script::Binder& b) {
  b.Class<UIRendererSprite>("UIRendererSprite")
      .Base<engine::Behaviour>()
      .Property("spriteName", &UIRendererSprite::spriteName, &UIRendererSprite::set_spriteName);
}

// Scripts see two sets of names that differ in the case of the first letter: OnX runs the
// listener's handler at once, onX stores a callback. For example, OnMove(e) calls the handler with
// e, while onMove = fn keeps fn for later AxisEventData. The template argument must match the
// member: move takes AxisEventData; cancel, deselect, select, submit and updateSelected take
// BaseEventData; the rest take PointerEventData.
void BindEventTriggerListener(script::Binder& b) {
  using L = EventTriggerListener;
  using engine::AxisEventData;
  using engine::BaseEventData;
  using engine::PointerEventData;
  b.Class<L>("EventTriggerListener")
      .Base<engine::EventTrigger>()
      .Method("OnBeginDrag", Handler<PointerEventData>(&L::OnBeginDrag))
      .Method("OnCancel", Handler<BaseEventData>(&L::OnCancel))
      .Method("OnDeselect", Handler<BaseEventData>(&L::OnDeselect))
      .Method("OnDrag", Handler<PointerEventData>(&L::OnDrag))
      .Method("OnDrop", Handler<PointerEventData>(&L::OnDrop))
      .Method("OnEndDrag", Handler<PointerEventData>(&L::OnEndDrag))
      .Method("OnInitializePotentialDrag", Handler<PointerEventData>(&L::OnInitializePotentialDrag))
      .Method("OnMove", Handler<AxisEventData>(&L::OnMove))
      .Method("OnPointerClick", Handler<PointerEventData>(&L::OnPointerClick))
      .Method("OnPointerDown", Handler<PointerEventData>(&L::OnPointerDown))
      .Method("OnPointerEnter", Handler<PointerEventData>(&L::OnPointerEnter))
      .Method("OnPointerExit", Handler<PointerEventData>(&L::OnPointerExit))
      .Method("OnPointerUp", Handler<PointerEventData>(&L::OnPointerUp))
      .Method("OnScroll", Handler<PointerEventData>(&L::OnScroll))
      .Method("OnSelect", Handler<BaseEventData>(&L::OnSelect))
      .Method("OnSubmit", Handler<BaseEventData>(&L::OnSubmit))
      .Method("OnUpdateSelected", Handler<BaseEventData>(&L::OnUpdateSelected))
      .Event("onBeginDrag", CallbackSetter<PointerEventData>(&L::onBeginDrag))
      .Event("onCancel", CallbackSetter<BaseEventData>(&L::onCancel))
      .Event("onDeselect", CallbackSetter<BaseEventData>(&L::onDeselect))
      .Event("onDrag", CallbackSetter<PointerEventData>(&L::onDrag))
      .Event("onDrog", CallbackSetter<PointerEventData>(&L::onDrog))
      .Event("onEndDrag", CallbackSetter<PointerEventData>(&L::onEndDrag))
      .Event("onInitializePotentialDrag", CallbackSetter<PointerEventData>(&L::onInitializePotentialDrag))
      .Event("onMove", CallbackSetter<AxisEventData>(&L::onMove))
      .Event("onPointerClick", CallbackSetter<PointerEventData>(&L::onPointerClick))
      .Event("onPointerDown", CallbackSetter<PointerEventData>(&L::onPointerDown))
      .Event("onPointerEnter", CallbackSetter<PointerEventData>(&L::onPointerEnter))
      .Event("onPointerExit", CallbackSetter<PointerEventData>(&L::onPointerExit))
      .Event("onPointerUp", CallbackSetter<PointerEventData>(&L::onPointerUp))
      .Event("onScroll", CallbackSetter<PointerEventData>(&L::onScroll))
      .Event("onSelect", CallbackSetter<BaseEventData>(&L::onSelect))
      .Event("onSubmit", CallbackSetter<BaseEventData>(&L::onSubmit))
      .Event("onUpdateSelected", CallbackSetter<BaseEventData>(&L::onUpdateSelected));
}

// Each frame list passes the same member for reading and for writing. The base chain runs through
// UIAtlas to UIAtlasBase, so GetSprite and replacement work on a collection too.
void BindSpriteCollection(script::Binder& b) {
  b.Class<SpriteCollection>("SpriteCollection")
      .Base<UIAtlas>()
      .Property("idleFrames", &SpriteCollection::idleFrames, &SpriteCollection::idleFrames)
      .Property("moveFrames", &SpriteCollection::moveFrames, &SpriteCollection::moveFrames)
      .Property("deadFrames", &SpriteCollection::deadFrames, &SpriteCollection::deadFrames)
      .Property("attackFrames", &SpriteCollection::attackFrames, &SpriteCollection::attackFrames);
}

// onValueChanged uses the binder's general EventSetter, since CallbackSetter above accepts only
// fields of EventTriggerListener. UITableView names this class as its base and so inherits both
// members.
void BindUIScroller(script::Binder& b) {
  b.Class<UIScroller>("Orvex.UIScroller")
      .Base<engine::UIBehaviour>()
      .Event("onValueChanged", script::EventSetter(&UIScroller::onValueChanged))
      .Property(
          "normalizedPosition", [](UIScroller& s) { return s.normalizedPosition(); },
          [](UIScroller& s, float v) { s.set_normalizedPosition(v); });
}

// Registered as a class of its own because UITableViewCell names it as base and gets the three
// pointer methods from it.
void BindUITableViewCellTrigger(script::Binder& b) {
  using T = UITableViewCellTrigger;
  b.Class<T>("Orvex.UITableViewCellTrigger")
      .Base<engine::UIBehaviour>()
      .Method("OnPointerClick", [](T& t, engine::PointerEventData& e) { t.OnPointerClick(e); })
      .Method("OnPointerDown", [](T& t, engine::PointerEventData& e) { t.OnPointerDown(e); })
      .Method("OnPointerUp", [](T& t, engine::PointerEventData& e) { t.OnPointerUp(e); });
}

// The getter returns the identifier by value, so a script changes it only by assigning the
// property.
void BindUITableViewCell(script::Binder& b) {
  b.Class<UITableViewCell>("Orvex.UITableViewCell")
      .Base<UITableViewCellTrigger>()
      .Property(
          "identifier", [](UITableViewCell& c) { return c.identifier; },
          [](UITableViewCell& c, const std::string& v) { c.identifier = v; });
}

}  // namespace Orvex
