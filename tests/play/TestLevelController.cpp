#include "tests/play/TestLevelController.h"

#include "engine/core/Registry.h"
#include "engine/res/FieldVisitor.h"
#include "game/kinds/Par.h"

namespace {
const bool kRegistered = engine::RegisterComponent<TestLevelController>("TestLevelController");
}

void TestLevelController::Fields(engine::FieldVisitor& v) {
  BaseLevelController::Fields(v);
  v.Field("need", need);
}

void TestLevelController::CheckWin(const Verdict& verdict, AfterCheck afterCheck) {
  const par* read = verdict.As<par>(*this);
  if (!read) return;
  const par& p = *read;
  ++checks;
  const bool solved = p.GetInt(0) >= need;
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
  const AfterCheck answer = std::move(pending);
  pending = nullptr;
  if (pendingSolved) OnLevelEnd();
  answer(pendingSolved);
}

float TestLevelController::GetNumFillBar(const Verdict& verdict) {
  const par* read = verdict.As<par>(*this);
  if (!read) return 0.f;
  const par& p = *read;
  ++fillBarCalls;
  return static_cast<float>(p.GetInt(0)) / static_cast<float>(need);
}
