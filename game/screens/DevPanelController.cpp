/*
 * Polls the keys in Update to switch the panel and, while outlines are on, redraws them over the
 * live level each frame. The lines come from a pool of LineRenderers under one root object that is
 * not part of the level, and the pool is filled afresh from the level's current colliders and
 * check parts, so no pointer into the level is kept between frames. Messages go up through
 * ShowMessage, which books HideMessage by name to take them down. A reload tries the level file
 * first and touches the live level only when that file holds a usable level.
 */
#include "game/screens/DevPanelController.h"

#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/render/LineRenderer.h"
#include "engine/res/FieldVisitor.h"
#include "engine/res/Resources.h"
#include "engine/ui/Text.h"
#include "game/core/BaseLevelController.h"
#include "game/core/GameplayManager.h"
#include "game/kinds/LevelKind.h"

namespace {
// ShowMessage and HideMessage pass this same string to Invoke and CancelInvoke, so a rename has to
// change them all together.
const bool kRegistered = engine::RegisterComponent<DevPanelController>(
    "DevPanelController", {{"HideMessage", &DevPanelController::HideMessage}});

constexpr float kMessageSeconds = 3.f;
constexpr float kOutlineWidth = 0.03f;     // world units: about 4 canvas units
constexpr int kOutlineSortingOrder = 900;  // over the level's art
// Steps of 15 degrees, so a ring takes 25 points with the closing one.
constexpr int kCircleSegments = 24;

engine::Color OutlineColour(int layer) {
  switch (layer) {
    case engine::Layer::PassPoint:
      return engine::Color::Hex(0xFFE03A);
    case engine::Layer::PassBox:
      return engine::Color::Hex(0xFF8A1F);
    case engine::Layer::MoveItem:
      return engine::Color::Hex(0x3CE06A);
    default:
      return engine::Color::White();
  }
}

// A collider piece as a closed line in world units (a chain stays open).
std::vector<engine::Vector3> WorldOutline(const engine::Transform& t, const engine::ColliderShape& shape) {
  std::vector<engine::Vector3> line;
  if (shape.kind == engine::ColliderShape::Kind::Circle) {
    // A circle with no points is centred on the transform's own origin.
    const engine::Vector2 centre = shape.points.empty() ? engine::Vector2{} : shape.points.front();
    // Runs up to and including the segment count: i = 24 is a full turn and lands on the point of
    // i = 0, which closes the ring.
    for (int i = 0; i <= kCircleSegments; ++i) {
      const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kCircleSegments;
      line.emplace_back(t.TransformPoint(centre + engine::Vector2{std::cos(a), std::sin(a)} * shape.radius));
    }
    return line;
  }
  for (const engine::Vector2& p : shape.points) line.emplace_back(t.TransformPoint(p));
  // Repeating the first point closes the polygon. The empty check is needed because front() on an
  // empty vector is undefined.
  if (shape.kind == engine::ColliderShape::Kind::Convex && !line.empty()) line.push_back(line.front());
  return line;
}

// The corners in order round the frame, the first one repeated to close it: x 1, y 2, width 3,
// height 4 gives (1,2), (4,2), (4,6), (1,6), (1,2).
std::vector<engine::Vector3> RectOutline(const engine::Rect& r) {
  return {engine::Vector3(engine::Vector2{r.x, r.y}), engine::Vector3(engine::Vector2{r.x + r.width, r.y}),
          engine::Vector3(engine::Vector2{r.x + r.width, r.y + r.height}),
          engine::Vector3(engine::Vector2{r.x, r.y + r.height}), engine::Vector3(engine::Vector2{r.x, r.y})};
}
}  // namespace

void DevPanelController::Fields(engine::FieldVisitor& v) {
  v.Field("Panel", Panel);
  v.Field("Message", Message);
}

void DevPanelController::Start() {
  if (engine::GameObject* panel = Panel.Get()) panel->SetActive(ShowAtStart);
  HideMessage();
}

void DevPanelController::ShowMessage(const std::string& text) {
  engine::Text* message = Message.Get();
  if (!message) return;
  message->text = text;
  // The line sits on a backing of its own, its parent.
  engine::GameObject* backing = message->gameObject()->parentObject();
  (backing ? backing : message->gameObject())->SetActive(true);
  // Restarts the countdown, so a new message gets its full time: one shown at 0 s and another at 2
  // s go away at 5 s, not at 3 s.
  engine::CancelInvoke(this, "HideMessage");
  engine::Invoke(this, "HideMessage", kMessageSeconds);
}

void DevPanelController::HideMessage() {
  engine::CancelInvoke(this, "HideMessage");
  engine::Text* message = Message.Get();
  if (!message) return;
  engine::GameObject* backing = message->gameObject()->parentObject();
  (backing ? backing : message->gameObject())->SetActive(false);
}

// Keys come before drawing, so outlines switched on by F2 appear in the same frame.
void DevPanelController::Update() {
  if (engine::Input::GetKeyDown("F1")) Toggle();
  if (ShowAtStart && engine::Input::GetKeyDown("F5")) ReloadLevel();
  if (ShowAtStart && engine::Input::GetKeyDown("F2")) ToggleOutlines();
  if (outlinesShown_) DrawOutlines();
}

void DevPanelController::OnDestroy() {
  // The root is created without a parent, so it has to be destroyed here; the lines are its
  // children.
  if (engine::GameObject* root = outlineRoot_.Get()) engine::Destroy(root);
}

bool DevPanelController::ReloadLevel() {
  GameplayManager* manager = GameplayManager::Ins;
  if (!manager || !manager->curLevel) {
    engine::Log::Error("Developer panel: no live level to reload");
    return false;
  }
  const int level = manager->curLevelIndex;
  // Everything parsed is forgotten, so the level and the templates it is
  // built on are read again from disk.
  engine::Resources::ClearCache();
  // A trial load: the result is only checked, and ReplayLevel builds the level once it has passed.
  // Replaying first would give up the live level for a file that may not load.
  const engine::Prefab* fresh = manager->LoadLevelTemplate(level);
  if (!fresh || !fresh->RootIs<BaseLevelController>()) {
    if (fresh)
      engine::Log::Error("Developer panel: level " + std::to_string(level) + " has no level at its root");
    ShowMessage("Level " + std::to_string(level) + " not reloaded: see the log");
    return false;
  }
  manager->ReplayLevel();
  engine::Log::Info("Developer panel: level " + std::to_string(level) + " reloaded from its file");
  ShowMessage("Level " + std::to_string(level) + " reloaded");
  return true;
}

void DevPanelController::ToggleOutlines() {
  outlinesShown_ = !outlinesShown_;
  if (!outlinesShown_) {
    // Hiding the root hides the whole pool at once. Switching on needs no counterpart here, since
    // OutlineLine activates the root when the first line is asked for.
    if (engine::GameObject* root = outlineRoot_.Get()) root->SetActive(false);
    outlineCount_ = 0;
  }
  ShowMessage(outlinesShown_ ? "Outlines on (F2)" : "Outlines off (F2)");
}

// Hands out the pool's line at this index, making the root and any lines up to it on demand: index
// 2 on an empty pool creates three. The result can be null if that line has been destroyed, so
// callers check it.
engine::LineRenderer* DevPanelController::OutlineLine(int index) {
  engine::GameObject* root = outlineRoot_.Get();
  if (!root) {
    root = engine::GameObject::Create("DevOutlines");
    outlineRoot_ = root;
    // The old lines were children of the lost root, so their handles are dropped with it.
    outlineLines_.clear();
  }
  root->SetActive(true);
  while (static_cast<int>(outlineLines_.size()) <= index) {
    auto* line =
        engine::GameObject::Create("Outline", root->transform())->AddComponent<engine::LineRenderer>();
    line->width = kOutlineWidth;
    line->sortingOrder = kOutlineSortingOrder;
    outlineLines_.emplace_back(line);
  }
  return outlineLines_[static_cast<size_t>(index)].Get();
}

// Hands out pool slots in drawing order, with used as both the next slot and the count. Three
// collider shapes and two parts take slots 0 to 4; if the pool holds eight lines, slots 5 to 7 are
// cleared.
void DevPanelController::DrawOutlines() {
  int used = 0;
  const auto draw = [&](std::vector<engine::Vector3> points, engine::Color colour) {
    // Fewer than two points make no segment, so no slot is spent on them.
    if (points.size() < 2) return;
    engine::LineRenderer* line = OutlineLine(used);
    if (!line) return;
    ++used;
    line->color = colour;
    line->SetPositions(points);
  };
  const GameplayManager* manager = GameplayManager::Ins;
  const BaseLevelController* level = manager ? manager->curLevel.Get() : nullptr;
  if (level) {
    for (engine::Collider2D* collider : level->gameObject()->GetComponentsInChildren<engine::Collider2D>()) {
      if (!collider->enabled()) continue;
      const engine::Color colour = OutlineColour(collider->gameObject()->layer);
      for (const engine::ColliderShape& shape : collider->LocalShapes())
        draw(WorldOutline(*collider->transform(), shape), colour);
    }
    // The parts function is optional; a kind without one shows its colliders only.
    if (const LevelKind* kind = LevelKinds::For(*level); kind && kind->parts)
      for (const CheckPart& part : kind->parts(*level))
        draw(RectOutline(part.world), engine::Color::Hex(0xFF3AD0));
  }
  // Lines left over from a busier frame are emptied, not destroyed: the pool
  // is reused next frame.
  for (size_t i = static_cast<size_t>(used); i < outlineLines_.size(); ++i)
    if (engine::LineRenderer* line = outlineLines_[i].Get()) line->Clear();
  outlineCount_ = used;
}

bool DevPanelController::IsShown() const {
  const engine::GameObject* panel = Panel.Get();
  // Reads the panel's own flag, the one Toggle flips, so an inactive parent does not count.
  return panel && panel->activeSelf();
}

void DevPanelController::Toggle() {
  engine::GameObject* panel = Panel.Get();
  if (!panel) {
    engine::Log::Error("DevPanelController: no Panel to show");
    return;
  }
  panel->SetActive(!panel->activeSelf());
}
