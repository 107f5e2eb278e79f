#pragma once
// The player's accessibility choices that the engine itself honours: the
// scale of all UI text and whether motion is kept to a minimum (no picture
// nudge on a buzz, no particle bursts). The game sets them from its stored
// preferences; everything else in the engine only reads them.
namespace engine {

struct Accessibility {
  // 1 normally, 1.25 with larger text; every Text is drawn this much bigger.
  static inline float textScale = 1;
  static inline bool reducedMotion = false;
  // The longest a panel or popup may take to move with reduced motion.
  static constexpr float kReducedMotionSeconds = 0.15f;

  // `seconds`, or at most kReducedMotionSeconds with reduced motion.
  static float MotionSeconds(float seconds) {
    return reducedMotion && seconds > kReducedMotionSeconds ? kReducedMotionSeconds : seconds;
  }

  static void Reset() {
    textScale = 1;
    reducedMotion = false;
  }
};

}  // namespace engine
