#include "app/Program.h"

int main(int argc, char** argv) { return ec::app::Main(argc, argv); }
