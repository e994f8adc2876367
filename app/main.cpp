#include "app/Program.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Main returns in a page only when the game could not start, or ended at once.
EM_JS(void, ec_page_main_returned, (int code), {
    if (Module.onGameEnded) Module.onGameEnded(code);
});

int main(int argc, char** argv) {
    const int code = ec::app::Main(argc, argv);
    ec_page_main_returned(code);
    return code;
}
#else
int main(int argc, char** argv) { return ec::app::Main(argc, argv); }
#endif
