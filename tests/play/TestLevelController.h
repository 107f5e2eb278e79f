#pragma once
// A small level kind for the flow tests: solved when a reported count
// reaches `need`, failed below it; its bar is count / need. It counts every
// call so tests can see what the flow manager asked of it.
#include "game/core/BaseLevelController.h"

struct TestVerdict {
  static constexpr const char* kName = "test";
  int count = 0;
};

class TestLevelController : public BaseLevelController {
 public:
  int need = 1;

  int starts = 0, hints = 0, ends = 0, checks = 0, fillBarCalls = 0;
  // When set, CheckWin keeps the verdict for AnswerLater instead of answering.
  bool answerLater = false;
  AfterCheck pending;
  bool pendingSolved = false;

  void OnLevelStart() override { ++starts; }
  void OnUseHint() override { ++hints; }
  void OnLevelEnd() override { ++ends; }
  void CheckWin(const Verdict& verdict, AfterCheck afterCheck) override;
  float GetNumFillBar(const Verdict& verdict) override;
  void AnswerLater();

  void Fields(engine::FieldVisitor& v) override;
};
