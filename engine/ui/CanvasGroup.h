#pragma once
// engine::CanvasGroup: settings for a whole subtree of UI at once. alpha multiplies the opacity of
// every graphic below (groups above multiply in too); interactable false makes the selectables
// below non-interactable; blocksRaycasts false lets pointer hits pass through the graphics below.
// A group with ignoreParentGroups stops the groups above it from having a say.
#include "engine/math/Vector2.h"
#include "engine/ui/RaycastFilter.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class CanvasGroup : public UIBehaviour, public ICanvasRaycastFilter {
  ENGINE_OBJECT(CanvasGroup, UIBehaviour, "engine.CanvasGroup")

 public:
  CanvasGroup() = default;

  float alpha() const { return m_Alpha; }
  // Kept in 0..1.
  void set_alpha(float v);
  bool interactable() const { return m_Interactable; }
  void set_interactable(bool v);
  bool blocksRaycasts() const { return m_BlocksRaycasts; }
  void set_blocksRaycasts(bool v) { m_BlocksRaycasts = v; }
  bool ignoreParentGroups() const { return m_IgnoreParentGroups; }
  void set_ignoreParentGroups(bool v);

  bool IsRaycastLocationValid(Vector2, Camera*) const override { return m_BlocksRaycasts; }

  // What the enabled groups at and above a node give it (up to a group that ignores its parents).
  static float GroupAlpha(const Node* node);
  static bool GroupsAllowInteraction(const Node* node);

  static void Describe(Descriptor<CanvasGroup>& d);

 protected:
  void OnEnable() override { NotifyChanged(); }
  void OnDisable() override { NotifyChanged(); }
  void OnTransformParentChanged() override { NotifyChanged(); }

 private:
  // The selectables below refresh their look; the graphics below repaint with the new alpha.
  void NotifyChanged();

  float m_Alpha = 1.0f;
  bool m_Interactable = true;
  bool m_BlocksRaycasts = true;
  bool m_IgnoreParentGroups = false;
};

}  // namespace engine
