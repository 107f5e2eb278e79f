/*
 * Keeps the shared count equal to the number of holding tokens: each adds at most one.
 */
#include "game/core/InputLock.h"

InputLock& InputLock::operator=(InputLock&& other) noexcept {
  if (this != &other) {
    Release();
    holds_ = other.holds_;
    other.holds_ = false;
  }
  return *this;
}

void InputLock::Take() {
  if (holds_) return;
  holds_ = true;
  ++holders_;
}

void InputLock::Release() {
  if (!holds_) return;
  holds_ = false;
  --holders_;
}
