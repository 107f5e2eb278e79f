#pragma once
// InputLock: a hold on the gameplay screen's input lock, the one that stops
// its settings, hint, next and go-to buttons while something plays (the
// loading slide, a win presentation, a rate prompt on its way). The screen
// names the lock (GameplayUIController::IsAnimRuning) and reads it; whoever
// needs it takes a hold and gives it back, by Release or by going away, so
// no one sets or clears the flag by hand and a hold lost with its owner
// never leaves the buttons dead. The lock is on while any hold is.
class InputLock {
 public:
  // The lock as a flag, for readers: true while any hold is taken.
  struct Flag {
    explicit operator bool() const { return InputLock::IsHeld(); }
  };

  InputLock() = default;  // holds nothing
  ~InputLock() { Release(); }
  InputLock(const InputLock&) = delete;
  InputLock& operator=(const InputLock&) = delete;
  InputLock(InputLock&& other) noexcept : holds_(other.holds_) { other.holds_ = false; }
  InputLock& operator=(InputLock&& other) noexcept;

  // Takes a hold (a second Take on the same token keeps the one hold).
  void Take();
  // Gives the hold back; nothing when this token holds none.
  void Release();
  bool Holds() const { return holds_; }

  static bool IsHeld() { return holders_ > 0; }

 private:
  bool holds_ = false;
  static inline int holders_ = 0;
};
