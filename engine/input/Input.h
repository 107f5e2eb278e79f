#pragma once
// Input: the touches of this frame. The mouse is finger 0 on desktop; SDL
// touch events map to fingers; scripts and replays feed the same queue.
// Positions are screen pixels, origin bottom-left, y up. Losing focus or
// going to the background cancels every touch.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Types.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // screen pixels
  Vector2 deltaPosition;  // since last frame
  TouchPhase phase = TouchPhase::Began;
};

// A raw event from the platform, a script or a replay.
struct TouchEvent {
  enum class Kind { Down, Move, Up, Cancel };
  Kind kind = Kind::Down;
  int fingerId = 0;
  Vector2 position;  // screen pixels
};

// Anything put in the input queue, as a recorder sees it.
struct QueuedInput {
  enum class Kind { Touch, Key, Text, Backspace, CancelAll };
  Kind kind = Kind::Touch;
  TouchEvent touch;   // Touch
  std::string value;  // Key: the key's name; Text: the UTF-8 text
};

struct Input {
  static int touchCount();
  // The touch at index (0 = first finger down); an out-of-range index logs an
  // error and returns a Canceled touch.
  static Touch GetTouch(int index);
  // The touch of a finger this frame; false when that finger is not down.
  static bool FindTouch(int fingerId, Touch& out);

  static void Queue(const TouchEvent& e);
  // Cancels every touch on the next Update (focus loss, background).
  static void CancelAll();
  // Turns the queued events into this frame's touches: a finger that went
  // down is Began, then Moved or Stationary each frame, then Ended or
  // Canceled for one frame before it is dropped. Several events of one finger
  // in a frame fold into one phase (a down and up in the same frame still
  // shows Began this frame and Ended the next); events of a finger that
  // already ends this frame wait for the next one. A move to the same spot
  // leaves the touch Stationary. A cancel drops what was queued before it.
  static void Update();
  static void Clear();

  // Keys the game reads (F1 toggles the developer panel).
  static bool GetKeyDown(const std::string& keyName);  // this frame only
  static void QueueKey(const std::string& keyName);
  // Forgets the keys queued for the next frame: a key that only takes
  // control (a person ending the demo) does nothing else.
  static void DropQueuedKeys();
  // Text typed this frame (the focused InputField reads it), and backspaces.
  static const std::string& typedText();
  static void QueueText(const std::string& utf8);
  static int backspaces();
  static void QueueBackspace();

  // Sees every input as it is queued (the recorder); empty: nobody.
  static void SetQueueObserver(std::function<void(const QueuedInput&)> observer);
  // Raised at the end of every Update, once this frame's touches are known
  // (the EventSystem hands them to the canvas here).
  static Event<>& Updated();
};

}  // namespace engine
