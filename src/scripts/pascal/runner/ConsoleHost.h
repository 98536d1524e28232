#pragma once
// The console host of orvik-pascal: WriteLn and Write on an output stream,
// includes read from the script's folder, messages in the engine's formats.

#include <ostream>
#include <string>

namespace orvik::pascal {

class Engine;

// Registers "procedure WriteLn(const S: string);" and "procedure Write(const S: string);".
void registerConsole(Engine &engine, std::ostream &out);

// Compiles `source` (read from `path`, whose folder serves includes) and, when
// `run`, executes it. Script output goes to `out`, compiler messages and the
// run-time error to `err`. Returns 0 on success, 1 on a compile error, 2 on a
// run-time error (also a stop at the time limit).
struct RunLimits
{
    double timeoutSeconds = 0; // 0: no limit; past it the script is stopped
};
int runSource(const std::string &path, const std::string &source, bool run, std::ostream &out,
              std::ostream &err, const RunLimits &limits = {});

// Writes every built-in routine, type, constant, variable and class member as its declaration.
void listLibrary(std::ostream &out);

// Compiles `source` and writes the bytecode listing to `out`; 1 on a compile error.
int dumpSource(const std::string &path, const std::string &source, std::ostream &out, std::ostream &err);

} // namespace orvik::pascal
