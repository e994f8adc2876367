#include "app/Program.h"

namespace ec::app {

int Main(int, char**) { return 0; }

}  // namespace ec::app
