// Leak checking with the GL driver loaded. Mesa's drivers keep a few
// allocations for the life of the process; once SDL unloads the driver the
// leak checker cannot even name them. Sanitizer builds therefore keep every
// library that the renderer loaded resident, and tell the checker to ignore
// leaks from inside those driver libraries (never from our own code).
#include "engine/platform/SanitizerSupport.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

namespace engine::detail {

void PinLoadedLibraries() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && info->dlpi_name[0])
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

}  // namespace engine::detail

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libLLVM\n"
         "leak:libgallium\n"
         "leak:swrast_dri\n"
         "leak:kms_swrast_dri\n"
         "leak:libEGL_mesa\n"
         "leak:libGLX_mesa\n"
         "leak:libglapi\n"
         "leak:libdrm\n"
         "leak:libX11\n"
         "leak:libdbus\n"
         "leak:libfontconfig\n";
}

#else

namespace engine::detail {
void PinLoadedLibraries() {}
}  // namespace engine::detail

#endif
