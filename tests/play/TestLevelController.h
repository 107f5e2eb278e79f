#pragma once
// A small level kind for the flow tests: solved when an int report [0]
// reaches `need`, failed below it; its bar is [0] / need. It counts every
// call so tests can see what the flow manager asked of it.
#include "game/core/BaseLevelController.h"
#include "game/kinds/Par.h"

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
