#pragma once
// Marker interfaces of the framework's components. Neither declares an operation: code asks
// "is this one of ours" (IComponent) or "is this an interactive control" (IControl).

namespace Orvex {

class IComponent {
 public:
  virtual ~IComponent() = default;
};

class IControl : public IComponent {};

}  // namespace Orvex
