// The panel on virtual time for days, driven and watched:
//   panelsoak soak [--seed N] [--days D] [--no-controller]
//       a seeded monkey: key taps and holds, combinations, simulation commands, bytes on serial
//       channel 0 and events of the controller emulator on the bus, in bursts with quiet
//       stretches between them;
//   panelsoak restarts [--count N]
//       N restarts of each kind in turn: the 3 o'clock restart, the controller's reset request,
//       every error code that restarts, and the cold starts at the end of both factory checks.
// Throughout: no FATAL line in the log, no event lost to a full queue, after every quiet half
// hour the basic display (or a message screen while its condition holds), after every restart
// the basic display again, and the heap as large at the end as after the first day or round.
// Exit status 0 when everything held, 1 at the first check that failed, 2 for a usage error.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "data/datapool.h"
#include "kernel/app.h"
#include "kernel/evt.h"
#include "kernel/evt_watch.h"
#include "kernel/signals.h"
#include "sim/controller/controller.h"
#include "sim/hal/debug.h"
#include "sim/hal/host_services.h"
#include "sim/hal/keys.h"
#include "sim/hal/serial_port.h"
#include "sim/hal/ticks.h"
#include "sim/host/session.h"
#include "startup/sim_commands.h"

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_ASAN 1
#endif
#endif
#ifdef SOAK_ASAN
// The sanitizer's allocator counts what is in use (its header is not installed with GCC).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr uint64_t SECOND = 1000;
constexpr uint64_t MINUTE = 60 * SECOND;
constexpr uint64_t HOUR = 60 * MINUTE;
constexpr uint64_t DAY = 24 * HOUR;
constexpr int64_t START_CLOCK = 1767607200; // 2026-01-05 10:00:00
constexpr uint64_t HEAP_SLACK = 64 * 1024;

size_t heapInUse()
{
#ifdef SOAK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

std::string stateName()
{
    const StateHandler s = EVT_CurrentState(PRIO_UI);
    return s ? s->name : "(none)";
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The message screens the basic display gives way to, and what must hold while each is shown
// (as the panel's data pool has it).
struct MessageScreen {
    const char* state;
    bool (*holds)();
};
const MessageScreen MESSAGE_SCREENS[] = {
    {"BMA_Stoerung", [] { return DAT_GetFaultPending() != 0; }},
    {"BMA_Feuerungsautomat", [] { return DAT_GetFlag(DatFlag::BurnerLockedOut); }},
    {"BMA_KalibrationAktiv", [] { return DAT_GetFlag(DatFlag::CalibrationActive); }},
    {"BMA_ParametrierungFaAktiv", [] { return DAT_GetFlag(DatFlag::ParametrisationActive); }},
    {"BMA_BefuellungAktiv", [] { return DAT_GetFlag(DatFlag::FillingActive); }},
    {"BMA_EntlueftungAktiv", [] { return DAT_GetFlag(DatFlag::VentingActive); }},
    {"BMA_UhrzeitStellen", [] { return DAT_GetFlag(DatFlag::ClockMustBeSet); }},
    {"BMA_Wartung", [] { return DAT_GetMaintenancePending() != 0; }},
};

// A controller that keeps silent has the panel restart on its bus time-out again and again.
bool restartingForASilentController(const std::string& s)
{
    return CTL_Exists() && CTL_IsSilent() && (startsWith(s, "BLA_") || startsWith(s, "BSM_"));
}

bool messageWhoseConditionHolds(const std::string& s)
{
    for (const MessageScreen& m : MESSAGE_SCREENS)
        if (s == m.state) return m.holds();
    return false;
}
bool inBasicDisplay(const std::string& s) { return startsWith(s, "BGA_") || startsWith(s, "BRA_"); }

// ---- what both modes watch ----

struct Watch {
    SIM_VirtualTicks ticks;
    std::string failure;
    uint64_t restarts = 0;
    uint64_t lostEvents = 0;
    std::string line; // the log line being written
    std::set<std::string> states;

    void fail(const std::string& why)
    {
        if (!failure.empty()) return;
        const uint64_t t = ticks.nowMs();
        char when[48];
        snprintf(when, sizeof when, "day %llu %02llu:%02llu:%02llu.%03llu",
                 static_cast<unsigned long long>(t / DAY),
                 static_cast<unsigned long long>(t % DAY / HOUR),
                 static_cast<unsigned long long>(t % HOUR / MINUTE),
                 static_cast<unsigned long long>(t % MINUTE / SECOND),
                 static_cast<unsigned long long>(t % SECOND));
        const char* controller = !CTL_Exists()    ? "none"
                                 : !CTL_IsOn()    ? "off"
                                 : CTL_IsSilent() ? "silent"
                                                  : "on";
        failure = std::string("at ") + when + " of panel time (state " + stateName() +
                  ", controller " + controller + "): " + why;
        throw SIM_Shutdown{1};
    }
    void look() { states.insert(stateName()); }
};
Watch* watch = nullptr;

void debugSink(const char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        if (text[i] != '\n') {
            if (watch->line.size() < 400) watch->line += text[i];
            continue;
        }
        if (watch->line.find("FATAL") != std::string::npos)
            watch->fail("the log says \"" + watch->line + "\"");
        if (watch->line == "*RESTARTING") ++watch->restarts;
        watch->line.clear();
    }
}

void refused(uint8_t priority, Signal sig)
{
    // A byte of serial channel 0 the panel cannot take now stays in the port's FIFO.
    if (sig == SIG_UART_RX) return;
    ++watch->lostEvents;
    std::string waiting;
    for (uint8_t i = 0; i < EVT_Pending(priority); ++i)
        waiting += " " + std::to_string(EVT_QueuedSignal(priority, i));
    watch->fail("an event (signal " + std::to_string(sig) + ") was lost to the full queue of " +
                "priority " + std::to_string(priority) + " (waiting:" + waiting + ")");
}

// A serial line whose sends complete at once.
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

void ignoreReport(const std::string&) {}

// Runs `drive` as host events: it returns the time of its next call.
struct Driver {
    std::function<uint64_t()> drive;
    static void event(void* context)
    {
        auto* d = static_cast<Driver*>(context);
        const uint64_t next = d->drive();
        SIM_SerialDeliver(0);
        watch->look();
        watch->ticks.setHostEvent(next, &Driver::event, d);
    }
};

int session(Watch& w, Driver& driver)
{
    watch = &w;
    portOpen = false;
    SIM_SetSerialDriver(&LINE);
    SIM_SetDebugSink(debugSink);
    SIM_SetFixedLocalTime(START_CLOCK);
    EVT_SetRefusalHook(refused);
    w.ticks.setHostEvent(100, &Driver::event, &driver);
    const int code = SESSION_RunVirtual(w.ticks, true);
    EVT_SetRefusalHook(nullptr);
    if (CTL_Exists()) CTL_Destroy();
    SIM_SetDebugSink(nullptr);
    SIM_SetSerialDriver(nullptr);
    watch = nullptr;
    return code;
}

double wallSeconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// ---- the monkey ----

struct Monkey {
    std::mt19937_64 rng;
    uint64_t endMs;
    bool controller;
    uint64_t keys = 0, bytes = 0, events = 0, checks = 0;
    int held = -1;          // hardkey held now
    uint64_t releaseAt = 0; // when it is let go
    int burstLeft = 0;      // actions left in this burst
    uint64_t checkAt = 0;   // the half-hour check after the last key, 0: none due
    uint8_t statusBits = 0; // set by simulation commands 2..5
    bool eventsActive = false;
    uint64_t nextDay = DAY;
    size_t heapAfterDay1 = 0, heapLargest = 0;

    uint64_t below(uint64_t n) { return rng() % n; }

    uint64_t drive(Watch& w)
    {
        const uint64_t now = w.ticks.nowMs();
        if (now == 100 && controller) {
            CTL_Create({START_CLOCK, "", true}, ignoreReport);
            CTL_SetOn(true);
        }
        if (now >= nextDay) {
            nextDay += DAY;
            const size_t heap = heapInUse();
            if (heapAfterDay1 == 0) heapAfterDay1 = heap;
            if (heap > heapLargest) heapLargest = heap;
            if (heap > heapAfterDay1 + HEAP_SLACK)
                w.fail("the heap grew from " + std::to_string(heapAfterDay1) + " to " +
                       std::to_string(heap) + " bytes since the first day");
        }
        if (held >= 0) {
            if (now < releaseAt) return releaseAt;
            SIM_HardkeyEvent(held, false);
            held = -1;
            return now + 50 + below(3000);
        }
        if (checkAt != 0 && now >= checkAt) {
            checkAt = 0;
            ++checks;
            const std::string s = stateName();
            if (!inBasicDisplay(s) && !messageWhoseConditionHolds(s) &&
                !restartingForASilentController(s))
                w.fail("31 minutes after the last key the panel is not back in the basic display");
        }
        if (now >= endMs) throw SIM_Shutdown{0};
        if (burstLeft == 0) {
            // A quiet stretch: mostly long enough for the panel to come back by itself.
            burstLeft = 1 + static_cast<int>(below(60));
            const uint64_t quiet =
                below(10) < 6 ? 31 * MINUTE + below(2 * HOUR) : below(30 * MINUTE);
            if (quiet >= 31 * MINUTE) checkAt = now + 31 * MINUTE;
            return now + quiet + 1;
        }
        --burstLeft;
        act(now);
        if (burstLeft == 0 && eventsActive && below(10) < 8) {
            CTL_ClearEvents();
            eventsActive = false;
        }
        if (burstLeft == 0 && statusBits != 0 && below(10) < 8) {
            // Simulation commands 3 and 5 clear the two status bits.
            APP_SimulationCommand(3);
            APP_SimulationCommand(5);
            statusBits = 0;
        }
        return held >= 0 ? releaseAt : now + 50 + below(3000);
    }

    void press(int hardkey, uint64_t now, uint64_t holdMs)
    {
        SIM_HardkeyEvent(hardkey, true);
        held = hardkey;
        releaseAt = now + holdMs;
        ++keys;
    }

    void act(uint64_t now)
    {
        const uint64_t kind = below(100);
        if (kind < 50) return press(static_cast<int>(below(8)), now, 40 + below(400));
        if (kind < 60) return press(static_cast<int>(below(8)), now, 1000 + below(8000));
        if (kind < 72)
            return press(HARDKEY_FIRST_COMBINATION + static_cast<int>(below(5)), now,
                         100 + below(6000));
        if (kind < 76) {
            const int command = static_cast<int>(below(21));
            if (command >= 2 && command <= 5) {
                const uint8_t bit = command < 4 ? 1 : 2;
                statusBits = command % 2 == 0 ? statusBits | bit : statusBits & ~bit;
            }
            return press(HARDKEY_FIRST_COMMAND + command, now, 100);
        }
        if (kind < 88) {
            // Noise on serial channel 0, now and then the byte that opens the factory check.
            const uint64_t n = 1 + below(24);
            for (uint64_t i = 0; i < n; ++i)
                if (SIM_SerialReceived(0, below(4) == 0 ? 5 : static_cast<uint8_t>(rng()))) ++bytes;
            return;
        }
        if (!controller) return press(static_cast<int>(below(8)), now, 100);
        ++events;
        switch (below(9)) {
        case 0: CTL_InjectFault(static_cast<uint8_t>(rng())); break;
        case 1: CTL_InjectMaintenance(); break;
        case 2: CTL_InjectLockout(); break;
        case 3: CTL_InjectCommissioning(); break;
        case 4: CTL_InjectWink(); break;
        case 5: CTL_InjectPanelReset(); break;
        case 6: CTL_InjectSilence(); break;
        case 7: CTL_SetOn(!CTL_IsOn()); return;
        default:
            CTL_ClearEvents();
            eventsActive = false;
            return;
        }
        eventsActive = true;
    }
};

int soak(uint64_t seed, double days, bool controller)
{
    const auto start = std::chrono::steady_clock::now();
    Watch w;
    Monkey m{std::mt19937_64(seed), static_cast<uint64_t>(days * DAY), controller};
    Driver d{[&] { return m.drive(w); }};
    const int code = session(w, d);
    printf("soak: seed %llu, virtual days %.2f, keys sent %llu, serial bytes %llu, controller "
           "events %llu, distinct states %zu, restarts %llu, half-hour checks %llu, heap after "
           "day 1 %zu bytes, largest %zu, wall time %.1f s\n",
           static_cast<unsigned long long>(seed), static_cast<double>(w.ticks.nowMs()) / DAY,
           static_cast<unsigned long long>(m.keys), static_cast<unsigned long long>(m.bytes),
           static_cast<unsigned long long>(m.events), w.states.size(),
           static_cast<unsigned long long>(w.restarts), static_cast<unsigned long long>(m.checks),
           m.heapAfterDay1, m.heapLargest, wallSeconds(start));
    if (!w.failure.empty() || code != 0) {
        printf("soak: FAIL %s\n", w.failure.empty() ? "the panel did not run" : w.failure.c_str());
        return 1;
    }
    return 0;
}

// ---- the restart loops ----

struct Kind {
    const char* name;
    std::function<void(uint64_t now)> trigger; // in the basic display
    bool afterIdle = false;                    // waits for the idle animation first
    bool factoryCheck = false;                 // started in the start-up window instead
    uint64_t windowMs = 0;                     // that long after the restart
    const char* checkPrefix = "";              // the states of the check
};

struct Loops {
    std::vector<Kind> kinds;
    uint64_t count;
    std::vector<uint64_t> done;
    size_t kind = 0;
    uint64_t round = 0;
    enum class Phase { Settle, Trigger, Restarting, Window, Check, Back } phase = Phase::Settle;
    bool checkSeen = false;
    uint64_t phaseSince = 0;
    uint64_t restartsBefore = 0;
    size_t heapAfterRound1 = 0, heapEnd = 0;
    int held = -1;
    uint64_t releaseAt = 0;

    void to(Phase p, uint64_t now)
    {
        phase = p;
        phaseSince = now;
    }

    uint64_t drive(Watch& w)
    {
        const uint64_t now = w.ticks.nowMs();
        if (now == 100) {
            CTL_Create({START_CLOCK, "", true}, ignoreReport);
            CTL_SetOn(true);
        }
        if (held >= 0 && now >= releaseAt) {
            SIM_HardkeyEvent(held, false);
            held = -1;
        }
        const std::string s = stateName();
        const Kind& k = kinds[kind];
        switch (phase) {
        case Phase::Settle: // the basic display after the start
            if (s == "BGA_GrundanzeigeMenue")
                to(Phase::Trigger, now);
            else if (now - phaseSince > 60 * SECOND)
                w.fail("the panel did not reach the basic display after starting");
            return now + 100;
        case Phase::Trigger:
            if (k.afterIdle && s != "BRA_RuheAnimation") {
                if (now - phaseSince > 10 * MINUTE) w.fail("the idle animation did not come");
                return now + SECOND;
            }
            restartsBefore = w.restarts;
            if (k.factoryCheck)
                APP_SimulationCommand(1); // a restart, then the check in its window
            else
                k.trigger(now);
            to(Phase::Restarting, now);
            return now + 100;
        case Phase::Restarting:
            if (w.restarts > restartsBefore) {
                if (k.factoryCheck) {
                    to(Phase::Window, now);
                    return now + k.windowMs;
                }
                to(Phase::Back, now);
            } else if (now - phaseSince > 5 * MINUTE) {
                w.fail(std::string(k.name) + ": no restart came");
            }
            return now + 100;
        case Phase::Window: // in the start-up window: open the check; it ends with a cold start
            restartsBefore = w.restarts;
            k.trigger(now);
            to(Phase::Check, now);
            return now + 100;
        case Phase::Check:
            if (startsWith(s, k.checkPrefix)) checkSeen = true;
            if (w.restarts > restartsBefore) {
                if (!checkSeen) w.fail(std::string(k.name) + ": the check did not open");
                checkSeen = false;
                to(Phase::Back, now);
            } else if (now - phaseSince > 5 * MINUTE) {
                w.fail(std::string(k.name) + ": the check did not end with a cold start");
            }
            return now + 100;
        case Phase::Back: // the 3 o'clock restart comes back to the idle animation
            if (inBasicDisplay(s)) {
                ++done[kind];
                kind = (kind + 1) % kinds.size();
                if (kind == 0) {
                    ++round;
                    if (round == 1) heapAfterRound1 = heapInUse();
                    heapEnd = heapInUse();
                    if (heapEnd > heapAfterRound1 + HEAP_SLACK)
                        w.fail("the heap grew from " + std::to_string(heapAfterRound1) + " to " +
                               std::to_string(heapEnd) + " bytes since the first round");
                    if (round >= count) throw SIM_Shutdown{0};
                }
                to(Phase::Trigger, now);
            } else if (now - phaseSince > 60 * SECOND) {
                w.fail(std::string(k.name) + ": not back in the basic display a minute after "
                                             "the restart");
            }
            return now + 100;
        }
        return now + 100;
    }
};

int restarts(uint64_t count)
{
    const auto start = std::chrono::steady_clock::now();
    Watch w;
    Loops l;
    l.count = count;
    auto error = [](uint8_t code) {
        return [code](uint64_t) { EVT_Post(PRIO_UI, SIG_BED_ERROR_RESET, code); };
    };
    l.kinds = {
        {"3 o'clock", [](uint64_t) { APP_SimulationCommand(0); }, true},
        {"controller reset request", [](uint64_t) { CTL_InjectPanelReset(); }},
        {"error 32 (bus time-out)", error(RESET_BUS_TIMEOUT)},
        {"error 35 (memory guard)", error(RESET_MEMORY_GUARD)},
        {"error 37 (unknown reason)", error(RESET_UNKNOWN)},
        {"error 129 (text identifier)", error(RESET_TEXT_ID)},
        {"error 133 (circuit range)", error(RESET_CIRCUIT_RANGE)},
        {"error 134 (circuit commit)", error(RESET_CIRCUIT_COMMIT)},
        {"error 136 (request slot)", error(RESET_REQUEST_SLOT)},
        {"end-of-line check",
         [&l](uint64_t now) {
             // Menu+Down for 2 s, then a minute without a key ends it.
             SIM_HardkeyEvent(HARDKEY_FIRST_COMBINATION + 3, true);
             l.held = HARDKEY_FIRST_COMBINATION + 3;
             l.releaseAt = now + 2100;
         },
         false, true, 300, "BHE_"},
        {"hardware quality check", [](uint64_t) { SIM_SerialReceived(0, 5); }, false, true, 1000,
         "BHQ_"},
    };
    l.done.assign(l.kinds.size(), 0);
    Driver d{[&] { return l.drive(w); }};
    const int code = session(w, d);
    printf("restarts:");
    for (size_t i = 0; i < l.kinds.size(); ++i)
        printf("%s %s %llu", i ? "," : "", l.kinds[i].name,
               static_cast<unsigned long long>(l.done[i]));
    printf("\nrestarts: %llu restarts in all, virtual days %.2f, heap after the first round %zu "
           "bytes, at the end %zu, wall time %.1f s\n",
           static_cast<unsigned long long>(w.restarts), static_cast<double>(w.ticks.nowMs()) / DAY,
           l.heapAfterRound1, l.heapEnd, wallSeconds(start));
    if (!w.failure.empty() || code != 0) {
        printf("restarts: FAIL %s\n",
               w.failure.empty() ? "the panel did not run" : w.failure.c_str());
        return 1;
    }
    return 0;
}

int usage()
{
    fprintf(stderr, "usage: panelsoak soak [--seed N] [--days D] [--no-controller]\n"
                    "       panelsoak restarts [--count N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return usage();
    const std::string mode = argv[1];
    uint64_t seed = 1, count = 1000;
    double days = 7;
    bool controller = true;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--seed" && hasValue)
            seed = strtoull(argv[++i], nullptr, 10);
        else if (a == "--days" && hasValue)
            days = atof(argv[++i]);
        else if (a == "--count" && hasValue)
            count = strtoull(argv[++i], nullptr, 10);
        else if (a == "--no-controller")
            controller = false;
        else
            return usage();
    }
    SIM_SetHardkeyCount(HARDKEY_COUNT);
    if (mode == "soak" && days > 0) return soak(seed, days, controller);
    if (mode == "restarts" && count > 0) return restarts(count);
    return usage();
}
