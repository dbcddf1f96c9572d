#pragma once
// UVdh: a flip-book over a texture sheet of countX by countY frames, scrollSpeed frames a second
// of game time. At start the material's "_MainTex" scale becomes one frame; every update its
// offset selects frame floor(time * scrollSpeed): the column through the texture's wrapping of
// offsetX, the row through offsetY. A sheet of fewer than one frame per row or column leaves the
// material alone (one warning).
#include <cstdint>
#include <memory>

#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

class UVdh : public engine::Behaviour {
  ENGINE_OBJECT(UVdh, engine::Behaviour, "UVdh")
 public:
  std::int32_t scrollSpeed = 5;
  std::int32_t countX = 4;
  std::int32_t countY = 4;
  float offsetX = 0;
  float offsetY = 0;
  engine::Vector2 singleTexSize;

  static void Describe(engine::Descriptor<UVdh>& d);

 protected:
  void Start() override;
  void Update() override;

 private:
  bool Usable() const { return countX >= 1 && countY >= 1; }
  std::shared_ptr<engine::Material> m_Material;  // run-time: the renderer's own material
  bool m_Warned = false;
};
