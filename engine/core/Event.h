#pragma once
// Event<Args...>: a small multicast callback. Subscribe returns a token for
// Unsubscribe; a subscription bound to an Object handle is skipped (and
// dropped) once that object is destroyed. Raise copies the list first, so a
// handler may subscribe or unsubscribe, itself included, while it runs.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = uint64_t;

  Token Subscribe(Handler handler) { return Add(Handle<Object>(), std::move(handler), false); }
  // The handler runs only while owner lives.
  Token Subscribe(const Object* owner, Handler handler) {
    return Add(Handle<Object>(owner), std::move(handler), true);
  }
  void Unsubscribe(Token token) {
    std::erase_if(entries_, [token](const Entry& e) { return e.token == token; });
  }
  void Clear() { entries_.clear(); }

  bool HasSubscribers() const {
    for (const Entry& e : entries_)
      if (!e.bound || e.owner) return true;
    return false;
  }

  void Raise(Args... args) {
    std::erase_if(entries_, [](const Entry& e) { return e.bound && !e.owner; });
    const std::vector<Entry> copy = entries_;
    for (const Entry& e : copy) {
      if (e.bound && !e.owner) continue;  // destroyed by an earlier handler
      if (!Contains(e.token)) continue;   // unsubscribed by an earlier handler
      e.handler(args...);
    }
  }

 private:
  struct Entry {
    Token token;
    Handle<Object> owner;
    bool bound;
    Handler handler;
  };
  Token Add(Handle<Object> owner, Handler handler, bool bound) {
    const Token t = ++nextToken_;
    entries_.push_back({t, owner, bound, std::move(handler)});
    return t;
  }
  bool Contains(Token t) const {
    for (const Entry& e : entries_)
      if (e.token == t) return true;
    return false;
  }
  std::vector<Entry> entries_;
  Token nextToken_ = 0;
};

}  // namespace engine
