#pragma once
// engine::Image: draws a sprite over its rect, tinted by its colour; with no sprite it draws a
// plain rectangle in its colour. SetNativeSize sizes the rect to the sprite's natural size, which is
// also what it asks a layout for (its preferred size; nothing without a sprite).
#include <memory>

#include "engine/assets/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace engine {

class Image : public MaskableGraphic, public ILayoutElement {
  ENGINE_OBJECT(Image, MaskableGraphic, "engine.Image")

 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

  Image() = default;

  const std::shared_ptr<Sprite>& sprite() const { return m_Sprite; }
  void set_sprite(std::shared_ptr<Sprite> s);
  // Shown instead of sprite while set (control transitions use it).
  const std::shared_ptr<Sprite>& overrideSprite() const { return m_OverrideSprite ? m_OverrideSprite : m_Sprite; }
  void set_overrideSprite(std::shared_ptr<Sprite> s);
  Type type() const { return m_Type; }
  void set_type(Type t);
  bool preserveAspect() const { return m_PreserveAspect; }
  void set_preserveAspect(bool v);

  // Sprite pixels per canvas unit: the sprite's pixels-per-unit over the canvas's reference.
  float pixelsPerUnit() const;
  // anchorMax = anchorMin and sizeDelta = the sprite's natural size in canvas units.
  void SetNativeSize();

  std::shared_ptr<Texture> mainTexture() const override;
  void OnPopulateMesh(VertexHelper& vh) override;

  // ILayoutElement: min 0, preferred the sprite's natural size, no flexible share; priority 0,
  // so a layout element on the node overrides it.
  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return 0; }
  float preferredWidth() const override { return NativeSize(0); }
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return 0; }
  float preferredHeight() const override { return NativeSize(1); }
  float flexibleHeight() const override { return -1; }
  int layoutPriority() const override { return 0; }

  static void Describe(Descriptor<Image>& d);

 private:
  float NativeSize(int axis) const;

  std::shared_ptr<Sprite> m_Sprite;
  std::shared_ptr<Sprite> m_OverrideSprite;
  Type m_Type = Type::Simple;
  bool m_PreserveAspect = false;
};

}  // namespace engine
