#pragma once
// CanvasGroup: fades and locks a whole panel. Its alpha multiplies the alpha
// of every graphic below it; a group that is not interactable makes its
// buttons and input fields ignore the pointer, and one that does not block
// raycasts lets touches fall through its graphics to what lies beneath.
#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
 public:
  float alpha = 1;  // 0..1
  bool interactable = true;
  bool blocksRaycasts = true;

  // The product of the alphas of the enabled groups on object and above.
  static float AlphaAt(const GameObject& object);
  static bool InteractableAt(const GameObject& object);
  static bool BlocksRaycastsAt(const GameObject& object);

  void Fields(FieldVisitor& v) override;
};

}  // namespace engine
