#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace engine {
namespace {

// A wait of 1 s after 60 steps of 1/60 s is due, rounding notwithstanding.
constexpr double kDueSlack = 1e-7;
constexpr uint64_t kDefaultSeed = 20240601;

struct Invocation {
  uint64_t order;
  Handle<Component> target;
  std::string method;
  const std::function<void(Component&)>* call;  // owned by the registry, lives for the run
  double due;
};

struct Routine {
  uint64_t id;
  Handle<Component> target;
  bool bound;  // false: started without a target, runs until done or stopped
  std::function<bool()> condition;
  std::function<void()> then;
  int64_t startFrame;
};

struct Schedules {
  std::vector<Invocation> invocations;
  std::vector<Routine> routines;
  uint64_t nextOrder = 0;
  uint64_t nextRoutineId = 0;
};

Schedules& Sched() {
  static Schedules schedules;
  return schedules;
}

std::mt19937_64& Rng() {
  static std::mt19937_64 rng(kDefaultSeed);
  return rng;
}

// A target that is destroyed, or on its way out at the end of this frame,
// gets no more callbacks.
bool Gone(const Handle<Component>& target) {
  const Component* c = target.Get();
  return !c || c->IsDestroyed();
}

}  // namespace

void Invoke(Component* target, const std::string& method, float seconds) {
  if (!target) {
    Log::Error("Invoke: no target for method \"" + method + "\"");
    return;
  }
  const auto* call = ComponentRegistry::FindMethod(*target, method);
  if (!call) {
    Log::Error(std::string("Invoke: ") + target->TypeName() + " has no invocable method \"" + method + "\"");
    return;
  }
  // A negative or NaN delay means "as soon as possible": the next invocation phase.
  const double delay = seconds >= 0 ? seconds : 0;
  Schedules& s = Sched();
  s.invocations.push_back(
      {++s.nextOrder, Handle<Component>(target), method, call, Time::timeAsDouble + delay});
}

void CancelInvoke(Component* target, const std::string& method) {
  if (!target) {
    Log::Error("CancelInvoke: no target given");
    return;
  }
  const Handle<Component> h(target);
  std::erase_if(Sched().invocations, [&](const Invocation& inv) {
    return inv.target == h && (method.empty() || inv.method == method);
  });
}

bool IsInvoking(Component* target, const std::string& method) {
  if (!target) return false;
  const Handle<Component> h(target);
  for (const Invocation& inv : Sched().invocations)
    if (inv.target == h && (method.empty() || inv.method == method)) return true;
  return false;
}

uint64_t StartRoutine(Component* target, std::function<bool()> condition, std::function<void()> then) {
  Schedules& s = Sched();
  const uint64_t id = ++s.nextRoutineId;
  s.routines.push_back({id, Handle<Component>(target), target != nullptr, std::move(condition),
                        std::move(then), Time::frameCount});
  return id;
}

void StopRoutine(uint64_t id) {
  if (id == 0) return;
  std::erase_if(Sched().routines, [id](const Routine& r) { return r.id == id; });
}

namespace detail {

void RunRoutines() {
  Schedules& s = Sched();
  std::erase_if(s.routines, [](const Routine& r) { return r.bound && Gone(r.target); });

  // Only routines that existed before this phase and were started on an
  // earlier frame are tested; a condition or a `then` may start or stop others.
  std::vector<uint64_t> ids;
  for (const Routine& r : s.routines)
    if (r.startFrame < Time::frameCount) ids.push_back(r.id);

  const auto find = [&s](uint64_t id) {
    return std::find_if(s.routines.begin(), s.routines.end(), [id](const Routine& r) { return r.id == id; });
  };
  for (const uint64_t id : ids) {
    auto it = find(id);
    if (it == s.routines.end()) continue;
    if (it->bound && Gone(it->target)) {
      s.routines.erase(it);
      continue;
    }
    // Copied out: the condition may start routines and move the list.
    const std::function<bool()> condition = it->condition;
    if (condition && !condition()) continue;
    it = find(id);
    if (it == s.routines.end()) continue;  // stopped by its own condition
    if (it->bound && Gone(it->target)) {
      s.routines.erase(it);
      continue;
    }
    const std::function<void()> then = std::move(it->then);
    s.routines.erase(it);
    if (then) then();
  }
}

void RunInvocations() {
  Schedules& s = Sched();
  std::erase_if(s.invocations, [](const Invocation& inv) { return Gone(inv.target); });

  const double now = Time::timeAsDouble + kDueSlack;
  std::vector<std::pair<double, uint64_t>> due;
  for (const Invocation& inv : s.invocations)
    if (inv.due <= now) due.emplace_back(inv.due, inv.order);
  std::sort(due.begin(), due.end());

  for (const auto& entry : due) {
    const uint64_t order = entry.second;
    // An earlier call in this batch may have cancelled this one.
    const auto it = std::find_if(s.invocations.begin(), s.invocations.end(),
                                 [order](const Invocation& inv) { return inv.order == order; });
    if (it == s.invocations.end()) continue;
    const Invocation inv = std::move(*it);
    s.invocations.erase(it);
    if (Gone(inv.target)) continue;
    (*inv.call)(*inv.target.Get());
  }
}

void ClearSchedules() {
  Schedules& s = Sched();
  s.invocations.clear();
  s.routines.clear();
}

}  // namespace detail

void Random::Seed(uint64_t seed) { Rng().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Rejection sampling rather than std::uniform_int_distribution, whose
  // mapping differs between standard libraries: a seed replays the same
  // numbers on every machine.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  const uint64_t limit = std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % span;
  uint64_t x = Rng()();
  while (x >= limit) x = Rng()();
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(x % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (!(maxInclusive > minInclusive)) return minInclusive;
  return std::min(maxInclusive, minInclusive + (maxInclusive - minInclusive) * Value());
}

float Random::Value() {
  // 24 random bits: every float step of 0..1 is reachable, both ends included.
  return static_cast<float>(static_cast<double>(Rng()() >> 40) / static_cast<double>((1u << 24) - 1));
}

}  // namespace engine
