// orvik-pascal run FILE | check FILE | dump FILE (bytecode listing)
#include "scripts/pascal/runner/ConsoleHost.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char **argv)
{
    bool known = argc == 3
        && (std::strcmp(argv[1], "run") == 0 || std::strcmp(argv[1], "check") == 0 || std::strcmp(argv[1], "dump") == 0);
    if (!known) {
        std::cerr << "usage: orvik-pascal run FILE | check FILE | dump FILE\n";
        return 64;
    }
    std::ifstream f(argv[2], std::ios::binary);
    if (!f) {
        std::cerr << "orvik-pascal: cannot open " << argv[2] << '\n';
        return 66;
    }
    std::ostringstream ss;
    ss << f.rdbuf();
    std::ios::sync_with_stdio(false);
    int rc = std::strcmp(argv[1], "dump") == 0
        ? orvik::pascal::dumpSource(argv[2], ss.str(), std::cout, std::cerr)
        : orvik::pascal::runSource(argv[2], ss.str(), std::strcmp(argv[1], "run") == 0, std::cout, std::cerr);
    std::cout.flush();
    return rc;
}
