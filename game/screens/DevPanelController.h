#pragma once
// The developer panel of the gameplay screen: previous level, go to a typed
// level, and win the level at once. Hidden from players; it opens with the
// --dev flag or the F1 key, which toggles it. With --dev, F5 builds the live
// level again from its file and F2 outlines what the level's checks touch.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class LineRenderer;
class Text;
}  // namespace engine

class DevPanelController : public engine::Component {
 public:
  // Set from the command line (--dev) before the gameplay screen starts: the
  // panel shows at once, and F5 and F2 work.
  static inline bool ShowAtStart = false;

  engine::Handle<engine::GameObject> Panel;  // the part that shows and hides
  engine::Handle<engine::Text> Message;      // why a control did nothing; optional

  bool IsShown() const;
  void Toggle();
  // Shows a line under the controls for a few seconds.
  void ShowMessage(const std::string& text);
  void HideMessage();

  // F5: the live level made again from its file, as the designer just saved
  // it. A file that does not load leaves the level on screen (the loader
  // logs why, in one line); false then.
  bool ReloadLevel();
  // F2: outlines over the live level, drawn each frame so they follow moving
  // items: colliders by layer (pass points yellow, paths and boxes orange,
  // items green, the rest white) and the checker's parts (targets, items,
  // boxes) as magenta frames.
  void ToggleOutlines();
  bool OutlinesShown() const { return outlinesShown_; }
  // Lines drawn in the last frame (for tests).
  int outlineCount() const { return outlineCount_; }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void DrawOutlines();
  engine::LineRenderer* OutlineLine(int index);

  bool outlinesShown_ = false;
  int outlineCount_ = 0;
  engine::Handle<engine::GameObject> outlineRoot_;
  std::vector<engine::Handle<engine::LineRenderer>> outlineLines_;
};
