/*
 * Runs the panel's main task on virtual ticks inside the calling process, so it can be run again
 * and again. Each run first sets the lock directory, hardkey count, single-thread mode and tick
 * source for itself, and undoes them after MainTask ends, so the next run starts from the same
 * state.
 */
#include "sim/host/session.h"

#include <stdlib.h>

#include "kernel/app.h"
#include "sim/hal/cpu_timer.h"
#include "sim/hal/host_services.h"
#include "sim/hal/instance.h"
#include "sim/hal/intrinsics.h"
#include "sim/hal/keys.h"
#include "sim/hal/serial_port.h"
#include "startup/startup.h"

namespace {

// Runs never contend with each other's lock or with a window's.
void privateLockDirectory()
{
    static char directory[] = "/tmp/panelsim-session-XXXXXX";
    // The directory is static, so it is made once per process and every run in the process shares
    // it; when mkdtemp fails, the lock directory is left as it was.
    static const bool made = mkdtemp(directory) != nullptr;
    if (made) SIM_SetLockDirectory(directory);
}

// The ticks as a power-down leaves them: the next start enables each once.
void stopTicks()
{
    // A tick may have been enabled more than once, so each is disabled until its count reaches
    // zero.
    for (uint8_t t = 0; t < 4; ++t)
        while (tim_enableCount(t) > 0) {
            if (t == 0) tim_disableTimer1ms();
            if (t == 1) tim_disableTimer10ms();
            if (t == 2) tim_disableTimer20ms();
            if (t == 3) tim_disableTimer100ms();
        }
}

} // namespace

int SESSION_RunVirtual(SIM_VirtualTicks& ticks, bool cold)
{
    privateLockDirectory();
    SIM_SetHardkeyCount(HARDKEY_COUNT);
    IAR_SetSingleThread(true);
    SIM_SetTickSource(&ticks);
    if (cold) APP_Persistent().startMagic = 0;
    int code = -1;
    try {
        MainTask();
    } catch (const SIM_Shutdown& end) {
        code = end.exitCode;
    }
    // Nothing here waits for the lock to be free; the release comes after MainTask has ended,
    // whether it returned or threw.
    SIM_ReleaseInstanceLock("Simulation_am_laufen");
    Win32_Uart_Close(0);
    stopTicks();
    SIM_SetTickSource(nullptr);
    IAR_SetSingleThread(false);
    return code;
}
