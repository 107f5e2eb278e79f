#include "engine/input/Input.h"

#include <algorithm>
#include <deque>
#include <set>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A finger the game can see, with what happens to it this frame.
struct Finger {
  Touch touch;
  Vector2 lastFramePosition;
  bool newThisFrame = false;
  // Began and released in the same frame: it ends on the next Update.
  bool endPending = false;
  TouchPhase pendingPhase = TouchPhase::Ended;
};

struct InputState {
  std::vector<Finger> fingers;  // in order of going down
  std::deque<TouchEvent> queue;
  bool cancelRequested = false;
  std::vector<std::string> queuedKeys;
  std::set<std::string> keysDown;
  std::string queuedText, typed;
  int queuedBackspaces = 0, backspaces = 0;
  std::function<void(const QueuedInput&)> observer;
};

InputState& State() {
  static InputState state;
  return state;
}

void Notify(const QueuedInput& q) {
  if (State().observer) State().observer(q);
}

bool IsTerminal(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

Finger* FindFinger(int id) {
  for (Finger& f : State().fingers)
    if (f.touch.fingerId == id) return &f;
  return nullptr;
}

// True when the finger's phase for this frame is settled as an ending, so
// any later event of it has to wait for the next frame.
bool EndsThisFrame(const Finger& f) { return IsTerminal(f.touch.phase) || f.endPending; }

void ApplyEvent(Finger* f, const TouchEvent& e) {
  InputState& s = State();
  switch (e.kind) {
    case TouchEvent::Kind::Down:
      if (!f) {
        Finger n;
        n.touch.fingerId = e.fingerId;
        n.touch.position = e.position;
        n.touch.phase = TouchPhase::Began;
        n.lastFramePosition = e.position;
        n.newThisFrame = true;
        s.fingers.push_back(n);
      } else {
        // A second down of a finger that is down: the platform lost an up.
        // Keep the touch and treat it as a move.
        f->touch.position = e.position;
      }
      break;
    case TouchEvent::Kind::Move:
      if (f) f->touch.position = e.position;  // a hover without a finger down is nothing
      break;
    case TouchEvent::Kind::Up:
    case TouchEvent::Kind::Cancel: {
      if (!f) break;
      const TouchPhase end = e.kind == TouchEvent::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
      f->touch.position = e.position;
      if (f->newThisFrame) {
        f->endPending = true;
        f->pendingPhase = end;
      } else {
        f->touch.phase = end;
      }
      break;
    }
  }
}

}  // namespace

int Input::touchCount() { return static_cast<int>(State().fingers.size()); }

Touch Input::GetTouch(int index) {
  const auto& fingers = State().fingers;
  if (index < 0 || index >= static_cast<int>(fingers.size())) {
    Log::Error("Input.GetTouch: index " + std::to_string(index) + " is out of range (touchCount " +
               std::to_string(fingers.size()) + ")");
    Touch t;
    t.phase = TouchPhase::Canceled;
    return t;
  }
  return fingers[index].touch;
}

bool Input::FindTouch(int fingerId, Touch& out) {
  if (const Finger* f = FindFinger(fingerId)) {
    out = f->touch;
    return true;
  }
  return false;
}

void Input::Queue(const TouchEvent& e) {
  State().queue.push_back(e);
  Notify({QueuedInput::Kind::Touch, e, {}});
}

void Input::CancelAll() {
  State().cancelRequested = true;
  Notify({QueuedInput::Kind::CancelAll, {}, {}});
}

void Input::Update() {
  InputState& s = State();

  // Last frame's endings are gone now.
  std::erase_if(s.fingers, [](const Finger& f) { return IsTerminal(f.touch.phase); });
  for (Finger& f : s.fingers) {
    f.lastFramePosition = f.touch.position;
    f.newThisFrame = false;
    if (f.endPending) {
      f.touch.phase = f.pendingPhase;
      f.endPending = false;
    } else {
      f.touch.phase = TouchPhase::Stationary;
    }
  }

  if (s.cancelRequested) {
    // Focus went away: whatever was on its way no longer counts.
    s.cancelRequested = false;
    s.queue.clear();
    for (Finger& f : s.fingers) f.touch.phase = TouchPhase::Canceled;
  } else {
    std::deque<TouchEvent> later;
    std::set<int> waiting;  // fingers whose remaining events wait for the next frame
    for (const TouchEvent& e : s.queue) {
      Finger* f = FindFinger(e.fingerId);
      if (waiting.count(e.fingerId) || (f && EndsThisFrame(*f))) {
        waiting.insert(e.fingerId);
        later.push_back(e);
        continue;
      }
      ApplyEvent(f, e);
    }
    s.queue = std::move(later);
  }

  for (Finger& f : s.fingers) {
    if (f.newThisFrame) {
      f.touch.deltaPosition = {};
      continue;
    }
    f.touch.deltaPosition = f.touch.position - f.lastFramePosition;
    if (f.touch.phase == TouchPhase::Stationary && !f.touch.deltaPosition.IsZero())
      f.touch.phase = TouchPhase::Moved;
  }

  s.keysDown = std::set<std::string>(s.queuedKeys.begin(), s.queuedKeys.end());
  s.queuedKeys.clear();
  s.typed = std::move(s.queuedText);
  s.queuedText.clear();
  s.backspaces = s.queuedBackspaces;
  s.queuedBackspaces = 0;

  Updated().Raise();
}

void Input::Clear() {
  InputState& s = State();
  s.fingers.clear();
  s.queue.clear();
  s.cancelRequested = false;
  s.queuedKeys.clear();
  s.keysDown.clear();
  s.queuedText.clear();
  s.typed.clear();
  s.queuedBackspaces = 0;
  s.backspaces = 0;
}

bool Input::GetKeyDown(const std::string& keyName) { return State().keysDown.count(keyName) > 0; }

void Input::QueueKey(const std::string& keyName) {
  State().queuedKeys.push_back(keyName);
  Notify({QueuedInput::Kind::Key, {}, keyName});
}

void Input::DropQueuedKeys() { State().queuedKeys.clear(); }

const std::string& Input::typedText() { return State().typed; }

void Input::QueueText(const std::string& utf8) {
  State().queuedText += utf8;
  Notify({QueuedInput::Kind::Text, {}, utf8});
}

int Input::backspaces() { return State().backspaces; }

void Input::QueueBackspace() {
  ++State().queuedBackspaces;
  Notify({QueuedInput::Kind::Backspace, {}, {}});
}

void Input::SetQueueObserver(std::function<void(const QueuedInput&)> observer) {
  State().observer = std::move(observer);
}

Event<>& Input::Updated() {
  static Event<> updated;
  return updated;
}

}  // namespace engine
