#pragma once
// Keeps the libraries loaded so far resident for the rest of the run, in
// sanitizer builds only (see the .cpp); does nothing otherwise.
namespace engine::detail {
void PinLoadedLibraries();
}  // namespace engine::detail
