/*
 * Builds the console host around an Engine. registerConsole binds WriteLn and Write to an output
 * stream, and setUp adds those plus an include resolver rooted at the script's folder. dumpSource
 * and runSource each create a fresh engine, compile, print every compiler message to the error
 * stream and return 1 on failure. dumpSource then prints the listing, while runSource can execute
 * the script with a watchdog thread that calls stop once the time limit passes. listLibrary
 * registers the console routines only so that they appear among the registry's declarations.
 */
#include "scripts/pascal/runner/ConsoleHost.h"

#include "scripts/pascal/Engine.h"
#include "scripts/pascal/Registry.h"

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace orvik::pascal {

void registerConsole(Engine &engine, std::ostream &out)
{
    // The lambdas capture a pointer to the stream, so the stream must outlive every call the
    // engine makes to them.
    std::ostream *o = &out;
    engine.addFunction("procedure WriteLn(const S: string);", [o](HostCall &c) {
        std::string_view s = c.getString(0);
        o->write(s.data(), std::streamsize(s.size()));
        o->put('\n');
    });
    engine.addFunction("procedure Write(const S: string);", [o](HostCall &c) {
        std::string_view s = c.getString(0);
        o->write(s.data(), std::streamsize(s.size()));
    });
}

namespace {
void setUp(Engine &engine, const std::string &path, std::ostream &out)
{
    registerConsole(engine, out);
    std::string dir;
    // The folder keeps its trailing slash, so for "scripts/a.pas" dir is "scripts/" and include
    // "b.inc" opens "scripts/b.inc"; a path with no slash leaves dir empty, and names resolve
    // against the working directory.
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos)
        dir = path.substr(0, slash + 1);
    engine.setIncludeResolver([dir](const std::string &name, std::string &content) {
        // A name starting with '/' is used as it stands; any other name is joined to the script's
        // folder.
        std::ifstream f(name.size() && name[0] == '/' ? name : dir + name, std::ios::binary);
        if (!f)
            return false;
        std::ostringstream ss;
        ss << f.rdbuf();
        content = ss.str();
        return true;
    });
}
} // namespace

int dumpSource(const std::string &path, const std::string &source, std::ostream &out, std::ostream &err)
{
    Engine engine;
    setUp(engine, path, out);
    bool ok = engine.compile(source);
    // Messages are printed even when compilation succeeds, so warnings reach the error stream too.
    for (const CompilerMessage &m : engine.messages())
        err << m.toString() << '\n';
    if (!ok)
        return 1;
    out << engine.listing();
    return 0;
}

int runSource(const std::string &path, const std::string &source, bool run, std::ostream &out,
              std::ostream &err, const RunLimits &limits)
{
    Engine engine;
    setUp(engine, path, out);
    bool ok = engine.compile(source);
    for (const CompilerMessage &m : engine.messages())
        err << m.toString() << '\n';
    if (!ok)
        return 1;
    if (!run)
        return 0;
    std::mutex m;
    std::condition_variable cv;
    bool done = false, timedOut = false;
    std::thread watchdog;
    // With a zero limit no watchdog thread starts, and the join below is skipped because the
    // thread is not joinable.
    if (limits.timeoutSeconds > 0)
        watchdog = std::thread([&] {
            std::unique_lock<std::mutex> lock(m);
            // wait_for with a predicate returns false only when the limit passed while done was
            // still false; the predicate also covers spurious wakeups and a notify sent before the
            // wait began.
            if (!cv.wait_for(lock, std::chrono::duration<double>(limits.timeoutSeconds),
                             [&] { return done; })) {
                timedOut = true;
                // stop is called from the watchdog thread while execute is still running on the
                // calling thread.
                engine.stop();
            }
        });
    bool ran = engine.execute();
    if (watchdog.joinable()) {
        {
            // done is set under the lock before notifying, so the watchdog either sees it in its
            // predicate or has already timed out; the join makes timedOut safe to read below.
            std::lock_guard<std::mutex> lock(m);
            done = true;
        }
        cv.notify_one();
        watchdog.join();
    }
    if (!ran) {
        // What the script wrote is flushed before the error message, so the output comes first.
        out.flush();
        err << engine.lastError().toString() << '\n';
        if (timedOut)
            err << "orvik-pascal: stopped after the time limit of " << limits.timeoutSeconds << " s\n";
        return 2;
    }
    return 0;
}

void listLibrary(std::ostream &out)
{
    Engine engine;
    // The registered routines need a stream, but nothing is run, so their output would go to this
    // discarded sink.
    std::ostringstream sink;
    registerConsole(engine, sink);
    for (const std::string &line : engine.registry().declarations())
        out << line << '\n';
}

} // namespace orvik::pascal
