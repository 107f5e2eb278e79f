// The tween phase on its own: plain value tweens, endless sequences like the
// hint button's wiggle, and the cost of making short tweens that finish.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

namespace {

// One 60 Hz frame, fed to Update as a fixed step so each run advances the tweens equally.
constexpr float kFrame = 1.f / 60.f;

void BM_ValueTweens(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  engine::Tweens::Clear();
  const int count = static_cast<int>(state.range(0));
  // Sized once before the tweens are made: their getters and setters hold references to its
  // elements, so a later resize would leave them dangling.
  std::vector<float> values(static_cast<size_t>(count));
  for (float& v : values)
    engine::Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1, 0.5f)
        .SetLoops(-1)
        .SetEase(engine::Ease::OutBack);
  // Half a second at 1/60 s a step is 30 updates per pass; endless loops keep the tween count
  // constant however many iterations run.
  for (auto _ : state) engine::Tweens::Update(kFrame);
  benchmark::DoNotOptimize(values.data());
  state.counters["tweens"] = engine::Tweens::ActiveCount();
  // The tweens refer to the local vector, so they must go before it does.
  engine::Tweens::Clear();
}
BENCHMARK(BM_ValueTweens)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_WiggleSequences(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  engine::Tweens::Clear();
  const int count = static_cast<int>(state.range(0));
  std::vector<float> angles(static_cast<size_t>(count));
  for (float& a : angles) {
    // The inner lambdas refer to the vector's element, not to this helper, which dies with the
    // loop turn.
    const auto turn = [&a](float to, float seconds) {
      return engine::Tweens::To([&a] { return a; }, [&a](float x) { a = x; }, to, seconds)
          .SetEase(engine::Ease::Linear);
    };
    engine::Sequence s = engine::Tweens::MakeSequence();
    // One pass takes 0.2 + 0.1 + 0.2 + 0.2 + 0.1 = 0.8 s, or 48 frames.
    s.AppendInterval(0.2f)
        .Append(turn(10, 0.1f))
        .Append(turn(-10, 0.2f))
        .Append(turn(10, 0.2f))
        .Append(turn(0, 0.1f));
    s.SetLoops(-1);
  }
  for (auto _ : state) engine::Tweens::Update(kFrame);
  benchmark::DoNotOptimize(angles.data());
  state.counters["sequences"] = engine::Tweens::ActiveCount();
  engine::Tweens::Clear();
}
BENCHMARK(BM_WiggleSequences)->Arg(300)->Unit(benchmark::kMicrosecond);

// A frame that starts 10 short tweens and lets others finish, as button
// presses and bar updates do.
void BM_MakeAndFinish(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  engine::Tweens::Clear();
  float value = 0;
  for (auto _ : state) {
    // 0.05 s is about three frames, so some 30 tweens are alive at once after the first few
    // iterations.
    for (int i = 0; i < 10; ++i)
      engine::Tweens::To([&value] { return value; }, [&value](float x) { value = x; }, 1, 0.05f)
          .OnComplete([] {});
    engine::Tweens::Update(kFrame);
  }
  benchmark::DoNotOptimize(value);
  engine::Tweens::Clear();
}
BENCHMARK(BM_MakeAndFinish)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
