// The game binary. Until a window front end is linked in it runs headless: a scene at fixed frames,
// or a scenario script, with an optional state dump (docs/scenario-format.md).
#include "app/headless/driver.h"

int main(int argc, char** argv) { return headless::Main(argc, argv); }
