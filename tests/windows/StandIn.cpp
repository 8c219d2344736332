// Stands in for the game's Windows executable, which needs Qt for Windows: it carries the
// game's resource script and the About window's shell call, so that both are compiled and
// linked as they are there. Given a web or "mailto:" address, it opens it as the links do.
#include "ShellExecuteOpen.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ADDRESS\n", argc > 0 ? argv[0] : "zarvel_stand_in");
        return 2;
    }
    ShellExecuteOpen(nullptr, argv[1]);
    return 0;
}
