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

// A stored object with a base, merged onto the base (a second stored object
// or itself, which must be refused as a loop). The input is split at its
// first NUL byte: the object before it, the base after it.
void TemplateMerge(const uint8_t* data, size_t size);
// A strings table; every text read from it must be well-formed UTF-8 and
// no longer than an entry may be.
void StringsTable(const uint8_t* data, size_t size);
// A mediation configuration; a record read must write back to text that
// reads the same.
void MediationConfig(const uint8_t* data, size_t size);

// The folder of a target's seed inputs and of its regression inputs.
std::string CorpusFolder(const std::string& target);
std::string RegressionFolder(const std::string& target);

}  // namespace fuzz
