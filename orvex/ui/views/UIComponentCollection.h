#pragma once
// Orvex::UIComponentCollection: the ordered list of components a template names for its view
// (buttons, toggles, texts...). Views bind the controls' events and hand the list to scripts.
#include <string>
#include <vector>

#include "engine/base/Exception.h"
#include "engine/core/Behaviour.h"
#include "engine/core/WeakRef.h"

namespace Orvex {

class UIComponentCollection : public engine::Behaviour {
  ENGINE_OBJECT(UIComponentCollection, engine::Behaviour, "Orvex.UIComponentCollection")

 public:
  std::vector<engine::WeakRef<engine::Component>> components;

  int count() const { return static_cast<int>(components.size()); }
  // Entry index (0-based): raises ArgumentOutOfRangeException outside the list.
  engine::Component* At(int index) const;
  // Entry index as T: also fails for an entry of another kind (or an empty one).
  template <class T>
  T* Get(int index) const {
    engine::Component* c = At(index);
    auto* t = dynamic_cast<T*>(c);
    if (!t)
      throw engine::InvalidOperationException("component " + std::to_string(index) + " is " +
                                              (c ? c->GetType().fullName() : std::string("empty")) + ", not " +
                                              T::StaticType().fullName());
    return t;
  }

  static void Describe(engine::Descriptor<UIComponentCollection>& d);
};

}  // namespace Orvex
