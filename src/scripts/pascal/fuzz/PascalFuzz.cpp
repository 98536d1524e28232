// Feeds arbitrary text to the compiler. Includes resolve to a fixed small
// text so the include path is exercised too. Nothing is executed.
#include "scripts/pascal/Engine.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace orvik::pascal;
    static Engine *engine = [] {
        auto *e = new Engine;
        e->addFunction("procedure WriteLn(const S: string);", [](HostCall &) {});
        e->addType("TMsgDlgType", "(mtWarning, mtError, mtInformation, mtConfirmation, mtCustom)");
        e->addConstant("fLinkAdd", 0);
        e->setIncludeResolver([](const std::string &name, std::string &content) {
            if (name.size() > 3 && name.compare(name.size() - 3, 3, "inc") == 0) {
                content = "const IncValue = 1;\n{$I " + name + "}\n"; // recursion ends at the depth limit
                return true;
            }
            return false;
        });
        return e;
    }();
    engine->compile(std::string(reinterpret_cast<const char *>(data), size));
    return 0;
}
