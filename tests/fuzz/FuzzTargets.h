#pragma once
// What each fuzz target does with one input, shared by the libFuzzer
// programs in fuzz/ and by the regression test that replays every input
// they ever crashed on. Each returns normally for any input; a crash, a
// sanitizer report or a hang is the fault.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Quiet logging and a scratch folder for the prefs target (removed at exit);
// call once.
void Setup();

// Stored-object JSON through the checked loader (parse, fields, references).
void StoredObject(const uint8_t* data, size_t size);
// A prefs file as the game would find it in its data folder, opened, read,
// changed and saved.
void PrefsFile(const uint8_t* data, size_t size);
// An input script or replay; every command read must write back to a line
// that reads the same.
void InputScript(const uint8_t* data, size_t size);

// The folder of a target's seed inputs and of its regression inputs.
std::string CorpusFolder(const std::string& target);
std::string RegressionFolder(const std::string& target);

}  // namespace fuzz
