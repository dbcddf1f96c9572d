#pragma once
// ScreenNumber: up to NUMBER_TOTAL rising numbers of up to NUMBER_LENGTH glyphs, drawn as one mesh.
//  - The mesh (4000 vertices, 6000 indices) is built once and given to the node's mesh filter.
//    Slot s owns vertices s * 40 .. s * 40 + 39, ten quads of four; every vertex keeps z = s, and
//    the quads of a free slot or of characters past the text's end are zero in x, y and uv.
//  - ShowNumber lays a text out in pixels at twice the glyph size, centred on 0, takes the front
//    of the free queue and animates the slot's world point (y up by 1.5 over 1.5 s, cubic out)
//    and weight (0 to 1 over 0.5 s, exponential out) with one sequence targeted at this
//    component, which frees the slot when it completes.
//  - Every late update hands the slots' viewport points to the material as "_NumVars" (zero
//    for a free slot or without a main camera) and deactivates the node once every slot is free.
//  - A sequence killed before it completes frees its slot as well.
//  - Destroyed, it kills its sequences without running their steps.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

class ScreenNumber : public engine::Behaviour {
  ENGINE_OBJECT(ScreenNumber, engine::Behaviour, "ScreenNumber")
 public:
  static constexpr int NUMBER_TOTAL = 100;
  static constexpr int NUMBER_LENGTH = 10;
  static constexpr int kVerticesPerSlot = NUMBER_LENGTH * 4;
  static constexpr const char* kNumVars = "_NumVars";

  // False when no slot is free. Otherwise throws ArgumentException, before anything changes, for
  // a text that CheckText refuses.
  bool ShowNumber(const std::string& numbers, float x, float y, float z);
  // Completes every number of this component at once: their slots are free when it returns.
  void Clear();
  // Throws ArgumentException for a text longer than NUMBER_LENGTH or with a character that has
  // no glyph ("0" to "9" at 0 to 9, "-" at 10, "a" at 11).
  void CheckText(const std::string& numbers) const;

  std::vector<std::shared_ptr<engine::Sprite>> m_Sprites;

  const std::array<engine::Vector4, NUMBER_TOTAL>& numberList() const { return m_NumberList; }
  const std::array<engine::Vector4, NUMBER_TOTAL>& screenPointList() const { return m_ScreenPointList; }
  // The free slots, front first.
  std::vector<int> freeIndices() const;
  int freeCount() const { return m_FreeCount; }
  const std::shared_ptr<engine::Mesh>& mesh() const { return m_Mesh; }
  const std::shared_ptr<engine::Material>& material() const { return m_Material; }

  static void Describe(engine::Descriptor<ScreenNumber>& d);

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  // Builds the mesh and takes the material on first need (Awake, or a first ShowNumber on a
  // node that has never been active).
  void Build();
  const engine::Sprite* GetSprite(const std::string& numbers, std::size_t index) const;
  void RemoveNumber(int index);
  void WriteSlot(int slot);

  std::array<engine::Vector4, NUMBER_TOTAL> m_NumberList{};
  // Free slots as a ring: m_FreeCount entries from m_FreeHead.
  std::array<int, NUMBER_TOTAL> m_FreeIndices{};
  int m_FreeHead = 0;
  int m_FreeCount = 0;
  // Slots out of the free queue; a slot is freed once, by its completion or its kill.
  std::array<bool, NUMBER_TOTAL> m_Busy{};
  std::shared_ptr<engine::Mesh> m_Mesh;
  std::shared_ptr<engine::Material> m_Material;
  std::array<engine::Vector4, NUMBER_TOTAL> m_ScreenPointList{};
  // One slot's quads, written to the mesh as a range.
  std::array<engine::Vector3, kVerticesPerSlot> m_SlotVertices{};
  std::array<engine::Vector2, kVerticesPerSlot> m_SlotUVs{};
  bool m_Built = false;
  bool m_Dead = false;
};
