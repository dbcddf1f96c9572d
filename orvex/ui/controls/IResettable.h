#pragma once
// Orvex::IResettable: the contract of components that could be returned to their saved state.
// Every implementation (UIImage, UIIcon, UIRendererSprite, the localised texts) leaves Reset
// empty and nothing in the framework calls it; it stays because game code names the interface.
namespace Orvex {

class IResettable {
 public:
  virtual ~IResettable() = default;
  virtual void Reset() = 0;
};

}  // namespace Orvex
