// Serial channel 0 into the factory checks: the whole panel starts cold on virtual time, a test
// station opens the hardware quality check with the byte 5 in the start-up window, and then the
// input arrives on the line, a few bytes per dispatch as at 4800 baud, the panel answering as it
// does. The first input byte sets how many bytes arrive per 100 ms. Whatever comes, the check
// ends with the panel's cold start.
#include <cstring>
#include <vector>

#include "display/flash.h"
#include "fuzz.h"
#include "kernel/app.h"
#include "sim/hal/debug.h"
#include "sim/hal/host_services.h"
#include "sim/hal/keys.h"
#include "sim/hal/serial_port.h"
#include "sim/hal/ticks.h"
#include "sim/host/session.h"

namespace {

struct Run {
    SIM_VirtualTicks ticks;
    std::vector<uint8_t> line; // what the station sends, the byte 5 first
    size_t next = 0;
    size_t perStep = 1;
    uint64_t quietSince = 0;
    int starts = 0;
    bool opened = false;
};
Run* run = nullptr;

bool portOpen = false;
void lineInit(uint8_t port) { portOpen = portOpen || port == 0; }
void lineSend(uint8_t port, uint8_t) { SIM_SerialTransmitted(port); }
void lineStop(uint8_t) {}
void lineClose(uint8_t port)
{
    if (port == 0) portOpen = false;
}
bool lineIsOpen(uint8_t port) { return port == 0 && portOpen; }
constexpr SIM_SerialDriver LINE{lineInit, lineSend, lineStop, lineClose, lineIsOpen};

void debug(const char* text, size_t length)
{
    FUZZ_CHECK(memmem(text, length, "FATAL", 5) == nullptr);
    if (memmem(text, length, "*RESTARTING", 11) != nullptr) ++run->starts;
    if (memmem(text, length, "BHQ_HardwareQualityCheck Entry", 30) != nullptr) run->opened = true;
    if (getenv("FUZZ_LOG")) fwrite(text, 1, length, stderr);
}

// Every 100 ms: the next bytes onto the line; once they are all taken, a few quiet seconds in
// which the check ends by itself and the panel starts again.
void step(void*)
{
    const uint64_t now = run->ticks.nowMs();
    if (now >= 1000 && portOpen) {
        SIM_SerialDeliver(0);
        for (size_t i = 0; i < run->perStep && run->next < run->line.size(); ++i) {
            if (!SIM_SerialReceived(0, run->line[run->next])) break;
            ++run->next;
        }
        if (run->next < run->line.size()) run->quietSince = now;
    }
    if (now > run->quietSince + 4000 || now > 600000) throw SIM_Shutdown{0};
    run->ticks.setHostEvent(now + 100, step, nullptr);
}

std::vector<uint8_t> builtInImage()
{
    FLS_UseBuiltInImage();
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    for (;;) {
        const uint16_t n = FLS_Read(static_cast<uint32_t>(bytes.size()), chunk, sizeof chunk);
        bytes.insert(bytes.end(), chunk, chunk + n);
        if (n < sizeof chunk) return bytes;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::vector<uint8_t> pristine = builtInImage();
    // The check writes the flash image: each input starts from the factory's.
    std::vector<uint8_t> image = pristine;
    FLS_UseImage(image.data(), static_cast<uint32_t>(image.size()));
    Run r;
    run = &r;
    FuzzInput in(data, size);
    r.perStep = 1 + in.byte() % 12;
    r.line.push_back(5);
    while (!in.empty())
        r.line.push_back(in.byte());
    r.quietSince = 1000;

    portOpen = false;
    SIM_SetSerialDriver(&LINE);
    SIM_SetDebugSink(debug);
    SIM_SetFixedLocalTime(1767607200);
    r.ticks.setHostEvent(100, step, nullptr);
    FUZZ_CHECK(SESSION_RunVirtual(r.ticks, true) == 0);
    FUZZ_CHECK(r.opened);     // the station's 5 opened the check ...
    FUZZ_CHECK(r.starts > 0); // ... and it ended with a restart
    SIM_SetSerialDriver(nullptr);
    SIM_SetDebugSink(nullptr);
    FLS_UseBuiltInImage();
    run = nullptr;
    return 0;
}
