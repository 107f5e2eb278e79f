#include "game/tools/MapTool.h"

#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/res/FieldVisitor.h"
#include "game/levels/DrawLevelController.h"

namespace {

// The bool exists so that registration runs during static initialization.
const bool kRegistered =
    engine::RegisterComponent<MapTool>("MapTool", {{"CreateModelCollider", &MapTool::CreateModelCollider}});

}  // namespace

void MapTool::Fields(engine::FieldVisitor& v) {
  v.Field("levelName", levelName);
  v.Field("colliderType", colliderType);
  v.Field("levelParent", levelParent);
  v.Field("animObject", animObject);
  v.Field("drawLevel", drawLevel);
  v.Field("hintObject", hintObject);
  v.Field("hintCollider", hintCollider);
  v.Field("line", line);
  v.Field("multiBy", multiBy);
  v.Field("pathWidth", pathWidth);  // world units
}

void MapTool::CreateModelCollider() {
  // The engine frees components at the end of the frame; switched off first,
  // the old collider is never found again from this moment on.
  if (engine::PolygonCollider2D* old = modelCollider.Get()) {
    old->SetEnabled(false);
    engine::Destroy(old);
  }
  // The handle now follows the new collider, so the next call retires this one. The path pieces
  // sit on child objects and are not touched.
  modelCollider.Reset(gameObject()->AddComponent<engine::PolygonCollider2D>());
}

engine::PolygonCollider2D* MapTool::modelColliderGet() const { return modelCollider.Get(); }
