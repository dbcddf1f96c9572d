/*
 * Fetches a component by zero-based index, rejecting an index outside the list.
 */
#include "orvex/ui/views/UIComponentCollection.h"

namespace Orvex {

engine::Component* UIComponentCollection::At(int index) const {
  if (index < 0 || index >= count())
    throw engine::ArgumentOutOfRangeException(
        "index", "component index " + std::to_string(index) + " is outside the list of " + std::to_string(count()));
  // The entry is a weak reference, so a valid index can still give null.
  return components[static_cast<std::size_t>(index)].get();
}

}  // namespace Orvex
