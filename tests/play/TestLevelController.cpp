/*
 * Judges a reported count against `need` and either answers the check at once or parks the
 * callback and its result until AnswerLater delivers them; a verdict that does not read as a
 * TestVerdict is neither counted nor answered.
 */
#include "tests/play/TestLevelController.h"

#include "engine/core/Registry.h"
#include "engine/res/FieldVisitor.h"

namespace {
const bool kRegistered = engine::RegisterComponent<TestLevelController>("TestLevelController");
}

void TestLevelController::Fields(engine::FieldVisitor& v) {
  BaseLevelController::Fields(v);
  v.Field("need", need);
}

void TestLevelController::CheckWin(const Verdict& verdict, AfterCheck afterCheck) {
  const TestVerdict* report = verdict.As<TestVerdict>(*this);
  if (!report) return;
  ++checks;
  const bool solved = report->count >= need;
  if (answerLater) {
    pending = std::move(afterCheck);
    pendingSolved = solved;
    return;
  }
  if (solved) OnLevelEnd();
  afterCheck(solved);
}

void TestLevelController::AnswerLater() {
  if (!pending) return;
  // The callback is moved out and `pending` cleared before it runs, so a check made from inside
  // the answer can park a new one.
  const AfterCheck answer = std::move(pending);
  pending = nullptr;
  if (pendingSolved) OnLevelEnd();
  answer(pendingSolved);
}

float TestLevelController::GetNumFillBar(const Verdict& verdict) {
  const TestVerdict* report = verdict.As<TestVerdict>(*this);
  if (!report) return 0.f;
  ++fillBarCalls;
  return static_cast<float>(report->count) / static_cast<float>(need);
}
