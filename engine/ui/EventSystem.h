#pragma once
// EventSystem: routes touches to the canvas. Once a frame, right after
// Input::Update, it finds what each touch is over: buttons get their press,
// release and click, input fields their focus. The game's touch tools ask
// IsPointerOverUI on Began and leave such touches alone, so the UI always
// takes a touch before the world does.
#include <string>

#include "engine/core/Types.h"

namespace engine {

class Graphic;
class InputField;

class EventSystem {
 public:
  // True when the finger (a touch of this frame) is over a raycast-target
  // graphic of an active canvas, or on the spot of a button clicked in the
  // last half second (which may have hidden itself on its click). False for
  // a finger that is not down.
  static bool IsPointerOverUI(int fingerId);
  // The topmost graphic that pointer tests hit at a point, or nullptr.
  static Graphic* RaycastScreen(Vector2 screenPixels);
  static Graphic* RaycastWorld(Vector2 world);
  // Screen pixels (origin bottom-left) to world units, through the main
  // camera, or through the canvas fit when no camera is live.
  static Vector2 ScreenToWorld(Vector2 screenPixels);

  // Handles this frame's touches (Input::Update calls it).
  static void Process();

  // Clicks the Button at an object path ("Canvas/Gameplay/NextButton"; a
  // path that is not found whole may match the end of an active object's
  // path). False, with an error line, when there is no such button.
  static bool PressPath(const std::string& path);
  // True when the object at a path (found as PressPath finds it) is active
  // on screen; scripts wait on it.
  static bool IsOnScreen(const std::string& path);

  // The input field that takes typed text, or nullptr.
  static InputField* focused();
  static void SetFocused(InputField* field);

  // Forgets presses and focus (between tests).
  static void Reset();
};

}  // namespace engine
