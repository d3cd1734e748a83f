/*
 * Brings the simulated panel up and restarts it again and again. MainTask takes a single-instance
 * lock, then loops through APP_Init, APP_Start and APP_IdleLoop, and each pass ends when the idle
 * loop sees restartFlag set. APP_Init wires the layers' callbacks, derives the start type from the
 * persistent block and initialises ports, ADC and event machines with interrupts off. It returns
 * the start type, which APP_Start hands to every state machine it starts. Interrupts come back on
 * only after the four background tasks have started and before the user interface starts from the
 * root kept in uiRoot.
 */
#include "startup/startup.h"

#include "data/datapool.h"
#include "data/timeprog.h"
#include "display/fonts.h"
#include "display/lcd.h"
#include "display/text.h"
#include "gfx/gfx.h"
#include "kernel/app.h"
#include "kernel/dtm.h"
#include "kernel/evt.h"
#include "kernel/tas.h"
#include "link/dis.h"
#include "link/dis_task.h"
#include "link/uart0.h"
#include "screens/ui_screens.h"
#include "sim/hal/debug.h"
#include "sim/hal/hal.h"
#include "sim/hal/host_services.h"
#include "sim/hal/instance.h"
#include "sim/hal/intrinsics.h"
#include "sim/hal/keys.h"
#include "spine/bel.h"
#include "spine/ui_spine.h"
#include "startup/sim_commands.h"
#include "widgets/screen.h"

namespace {

// Root state of the user interface started at priority PRIO_UI; it stays the system monitor unless
// APP_SetUserInterface replaces it.
StateHandler uiRoot = &BSM_Systemmonitor;

} // namespace

// Hands each layer the callbacks it calls into other layers; run at the head of APP_Init on every
// restart, before any hardware or data is initialised.
void APP_ConnectLayers()
{
    DTM_ConnectTicks();
    KEY_SetCommandHandler(APP_SimulationCommand);
    HAL_SetLightModeSink(lcd_setLightMode);
    TXT_SetLabelSource(DAT_GetCircuitLabel);
    DAT_SetTimeProgramResetSink(DIS_AnnounceTimeProgramReset);
    UI_ConnectSpine(
        {&BKE_Kontrasteinstellung, &BMM_Menuemonitor, UI_screens.basicDisplay, UI_screens.help});
}

// A null root falls back to the system monitor rather than leaving the UI without a root.
void APP_SetUserInterface(StateHandler root) { uiRoot = root ? root : &BSM_Systemmonitor; }

uint8_t APP_Init()
{
    AppPersistent& persistent = APP_Persistent();
    persistent.memoryGuard = APP_MEMORY_GUARD;
    // The start type is taken before resetInfo is overwritten below, so it still sees the values
    // the previous run left in the persistent block.
    const uint8_t startType = APP_StartType(persistent);
    persistent.resetInfo = 0xFFFF;

    APP_ConnectLayers();
    IAR_Intrinsics_Init();
    // Interrupts stay off through all of APP_Init and are enabled again only in APP_Start.
    __disable_interrupt();
    BSM_InitWatchdog(startType);
    HAL_PortInit();
    HAL_PortInit2();
    HAL_AdcInit();

    // Builds the event machines from PRIO_LIGHT up to PRIO_LINK inclusive; the UI machine is built
    // separately, only after EVT_ClearReady.
    for (uint8_t p = PRIO_LIGHT; p <= PRIO_LINK; ++p)
        EVT_Construct(p);
    UART0_Init();
    TXT_Init();
    // The 3 o'clock restart keeps the pool, and with it the link's status buffer.
    if (startType != START_3UHR) DIS_ClearStatusBuffer();
    DAT_ClearAll(startType);
    BMM_ClearFlags();
    UI_ResetScreens();
    GFX_Init(&FNT_GetNormal());
    EVT_ClearReady();
    EVT_Construct(PRIO_UI);
    return startType;
}

void APP_Start(uint8_t startType)
{
    HAL_DriverStart();
    HAL_AdcStart();
    HAL_AdcStart2();
    HSM_Start(PRIO_LIGHT, &BEL_BeleuchtungTask, startType);
    HSM_Start(PRIO_KEYS, &TAS_TastaturTask, startType);
    HSM_Start(PRIO_TIMER, &DTM_TimerTask, startType);
    HSM_Start(PRIO_LINK, &DIS_I2C_Task, startType);
    __enable_interrupt();
    if (uiRoot != nullptr)
        HSM_Start(PRIO_UI, uiRoot, startType == START_3UHR ? START_3UHR : START_COLD);
}

// Runs pending events in 100-unit steps; while the memory guard reads destroyed, each pass sends
// the UI another error reset with RESET_MEMORY_GUARD. Leaves only when restartFlag is set.
void APP_IdleLoop()
{
    do {
        EVT_Run();
        GFX_Delay(100);
        if (APP_GuardDestroyed())
            EVT_Send(EVT_Machine(PRIO_UI), SIG_BED_ERROR_RESET, RESET_MEMORY_GUARD);
    } while (!APP_Persistent().restartFlag);
}

void MainTask()
{
    // A second simulation is refused: on failure a message box shows the lock problem or, without
    // one, that a simulation is already running, and MainTask returns.
    if (!SIM_AcquireInstanceLock("Simulation_am_laufen")) {
        // A lock directory that another user could have prepared is not used at all.
        if (const char* problem = SIM_InstanceLockProblem())
            SIM_MessageBox(problem, "Fehler");
        else
            SIM_MessageBox("Es ist bereits eine Simulation aktiv.", "Hinweis");
        return;
    }
    GFX_Delay(250);
    for (;;) {
        // Cleared before every start, because the idle loop of the previous pass ended only with
        // the flag set.
        APP_Persistent().restartFlag = 0;
        const uint8_t startType = APP_Init();
        APP_Start(startType);
        APP_IdleLoop();
        DBG_Printf("\n*RESTARTING");
    }
}
