/*
 * Passes the save request on to a JavaScript function that the hosting page may define.
 */
#include "platform/save/WebFiles.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace ec::platform {

void PersistWebFiles() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.persistDataFolder) Module.persistDataFolder();
    });
#endif
}

}  // namespace ec::platform
