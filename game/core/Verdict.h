#pragma once
// Verdict: what a kind's tool measured of one gesture (a stroke's length,
// the pass points rubbed, a find, a drop) on its way through GameplayManager
// to the level that judges it. Each kind declares its own plain struct in its
// folder, with a kName for logs; the core carries it without knowing it.
// A Verdict only points at the struct it was made from, so it lives for the
// one call it is passed to and is never kept.
//
//   tools.SendCheckWin(DrawVerdict{.length = lineLong, .onPath = IsClear});
//   const DrawVerdict* stroke = verdict.As<DrawVerdict>(*this);
#include <concepts>
#include <type_traits>
#include <typeinfo>

namespace engine {
class Component;
}

class Verdict {
 public:
  template <class V>
  requires(!std::same_as<std::remove_cvref_t<V>, Verdict>) Verdict(const V& measured)
      : measured_(&measured), type_(&typeid(V)), name_(V::kName) {}

  // The struct this was made from when it is a V. Otherwise one error line
  // naming the reader and both kinds of verdict, and nullptr: the reader
  // treats the gesture as not won.
  template <class V>
  const V* As(const engine::Component& reader) const {
    if (*type_ == typeid(V)) return static_cast<const V*>(measured_);
    ReportWrongKind(reader, V::kName);
    return nullptr;
  }
  // Whether this is a V, without an error.
  template <class V>
  bool Is() const {
    return *type_ == typeid(V);
  }
  const char* name() const { return name_; }

 private:
  void ReportWrongKind(const engine::Component& reader, const char* wanted) const;

  const void* measured_;
  const std::type_info* type_;
  const char* name_;
};
