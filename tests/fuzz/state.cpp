// The controller emulator's state file: any text is taken over whole or not at all, and what
// was taken over is written again as it reads.
#include <string>

#include "fuzz.h"
#include "sim/controller/ctl_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const CtlPlant builtIn = CTL_BuiltInPlant(1767607200);
    CtlPlant plant = builtIn;
    const CtlStateResult result = CTL_ParseState(text, plant);
    if (result.read != CtlStateRead::Loaded) {
        FUZZ_CHECK(CTL_StateText(plant) == CTL_StateText(builtIn)); // untouched
        return 0;
    }
    const std::string written = CTL_StateText(plant);
    CtlPlant again = builtIn;
    FUZZ_CHECK(CTL_ParseState(written, again).read == CtlStateRead::Loaded);
    FUZZ_CHECK(CTL_StateText(again) == written);
    return 0;
}
