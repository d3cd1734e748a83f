// The headless runner's script parser: any text is read whole or refused with its line.
#include <string>

#include "fuzz.h"
#include "sim/hal/keys.h"
#include "sim/host/script.h"

// A fuzz target: the input bytes become the script source as they are, embedded zero bytes
// included.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string source(reinterpret_cast<const char*>(data), size);
    Script script;
    std::string error;
    if (!SCRIPT_Parse(source, script, error)) {
        // A refusal must name its place: the error starts with "line ", which rfind at position 0
        // checks as a prefix only.
        FUZZ_CHECK(error.rfind("line ", 0) == 0);
        return 0;
    }
    for (const ScriptStep& s : script.steps) {
        FUZZ_CHECK(s.line >= 1);
        if (s.op == ScriptStep::Op::Wait) FUZZ_CHECK(s.number >= 0);
        if (s.op == ScriptStep::Op::HardkeyDown || s.op == ScriptStep::Op::HardkeyUp)
            FUZZ_CHECK(s.number >= 0 && s.number < HARDKEY_COUNT);
    }
    // The clock pass reads the same source on its own, and its result is dropped.
    int64_t seconds = 0;
    (void)SCRIPT_ParseClock(source, seconds);
    return 0;
}
