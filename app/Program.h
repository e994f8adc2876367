// The program: command line, set-up of a run, the headless or window loop.
#pragma once

namespace ec::app {

int Main(int argc, char** argv);

}  // namespace ec::app
