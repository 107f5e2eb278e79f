#pragma once
// The developer panel of the gameplay screen: previous level, go to a typed
// level, and win the level at once. Hidden from players; it opens with the
// --dev flag or the F1 key, which toggles it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

class DevPanelController : public engine::Component {
 public:
  // Set from the command line before the gameplay screen starts.
  static inline bool ShowAtStart = false;

  engine::Handle<engine::GameObject> Panel;  // the part that shows and hides
  engine::Handle<engine::Text> Message;      // why a control did nothing; optional

  bool IsShown() const;
  void Toggle();
  // Shows a line under the controls for a few seconds.
  void ShowMessage(const std::string& text);
  void HideMessage();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;
};
