// Compiles and runs arbitrary text. A watchdog stops runs that take longer
// than a fraction of a second, so endless loops end as script stops.
#include "scripts/pascal/Engine.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;
std::atomic<int64_t> g_deadline { 0 };
orvik::pascal::Engine *g_engine = nullptr;

void watchdog()
{
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        int64_t d = g_deadline.load();
        if (d && Clock::now().time_since_epoch().count() > d)
            g_engine->stop();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace orvik::pascal;
    static bool ready = [] {
        g_engine = new Engine;
        g_engine->addFunction("procedure WriteLn(const S: string);", [](HostCall &) {});
        std::thread(watchdog).detach();
        return true;
    }();
    (void)ready;
    if (!g_engine->compile(std::string(reinterpret_cast<const char *>(data), size)))
        return 0;
    g_deadline = (Clock::now() + std::chrono::milliseconds(200)).time_since_epoch().count();
    g_engine->execute();
    g_deadline = 0;
    return 0;
}
