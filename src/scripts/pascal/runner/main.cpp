// orvik-pascal [--timeout SECONDS] [--memory MB] run FILE | check FILE | dump FILE
// orvik-pascal --list (the routines, types and classes a script may use)
#include "scripts/pascal/Value.h"
#include "scripts/pascal/runner/ConsoleHost.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {
int usage()
{
    std::cerr << "usage: orvik-pascal [--timeout SECONDS] [--memory MB] run FILE | check FILE | dump FILE\n"
                 "       orvik-pascal --list\n";
    return 64;
}

bool number(const char *text, double &out)
{
    char *end = nullptr;
    out = std::strtod(text, &end);
    // Accepts only a whole positive number: "2.5" gives true, while "2s" has trailing text, ""
    // leaves end at text, and "0" or "-1" are not above zero, so each gives false.
    return end && *end == 0 && end != text && out > 0;
}
} // namespace

int main(int argc, char **argv)
{
    std::ios::sync_with_stdio(false);
    // --list must be the only argument; in any other position it falls into the option loop and
    // ends in usage.
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        orvik::pascal::listLibrary(std::cout);
        std::cout.flush();
        return 0;
    }
    orvik::pascal::RunLimits limits;
    int k = 1;
    // Options come in name-value pairs ahead of the command, and the loop stops at the first
    // argument not starting with "--"; for "prog --timeout 3 run a.pas" k ends at 3, pointing at
    // "run".
    for (; k + 1 < argc && std::strncmp(argv[k], "--", 2) == 0; k += 2) {
        double v = 0;
        if (!number(argv[k + 1], v))
            return usage();
        if (std::strcmp(argv[k], "--timeout") == 0)
            limits.timeoutSeconds = v;
        else if (std::strcmp(argv[k], "--memory") == 0)
            orvik::pascal::setHeapBudget(int64_t(v * 1024 * 1024));
        else
            return usage();
    }
    // Exactly a command and a file must follow the options; extra or missing arguments end in
    // usage.
    bool known = argc == k + 2 &&
        (std::strcmp(argv[k], "run") == 0 || std::strcmp(argv[k], "check") == 0 ||
         std::strcmp(argv[k], "dump") == 0);
    if (!known)
        return usage();
    const char *path = argv[k + 1];
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        std::cerr << "orvik-pascal: cannot open " << path << '\n';
        return 66;
    }
    std::ostringstream ss;
    ss << f.rdbuf();
    // check and run both go through runSource, and only run executes, so check stops after
    // compiling.
    int rc = std::strcmp(argv[k], "dump") == 0
        ? orvik::pascal::dumpSource(path, ss.str(), std::cout, std::cerr)
        : orvik::pascal::runSource(path, ss.str(), std::strcmp(argv[k], "run") == 0, std::cout, std::cerr,
                                   limits);
    std::cout.flush();
    return rc;
}
