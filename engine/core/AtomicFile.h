#pragma once
// AtomicFile: replaces a whole file in one step. The new text goes to a
// temporary file of its own beside the target ("<name>.tmp-<pid>-<n>-<random>",
// made with O_EXCL and without following links), reaches the disk, and is
// renamed over the target; the folder is synced so the rename survives a
// power cut too. A kill at any moment leaves the old file or the new one,
// never a mix; a second writer, a leftover, a folder or a planted link at a
// temporary name is never written through.
#include <string>
#include <vector>

namespace engine::AtomicFile {

// Writes text as the file at path. False on any failure, with the step and
// the system's reason in error (the caller logs it once); a failure before
// the rename leaves the old file as it was and no temporary file behind.
bool Replace(const std::string& path, const std::string& text, std::string& error);

// The temporary files beside path that a writer killed before its rename
// left: the ones named after a process that no longer runs. Each may be
// cut short or complete; the caller decides what it is worth.
std::vector<std::string> Leftovers(const std::string& path);

// Removes the leftovers of path (see Leftovers).
void RemoveLeftovers(const std::string& path);

}  // namespace engine::AtomicFile
