#pragma once
// The framework's marker interfaces for its components; they have no operations. IControl marks
// the controls (the table view carries it).
namespace Orvex {

class IComponent {
 public:
  virtual ~IComponent() = default;
};

class IControl : public IComponent {};

}  // namespace Orvex
