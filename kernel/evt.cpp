/*
 * Queues events in one ring buffer per priority and dispatches them to that priority's state
 * machine. EVT_Post stores an event under the interrupt lock. It keeps readySet, one bit per
 * non-empty queue. EVT_Run then takes events from the highest-numbered ready queue until every
 * queue is empty; it looks that queue up in log2Table. EVT_Construct must reset a queue and its
 * machine before the first post to it. EVT_Send bypasses the queues and dispatches at once.
 */
#include "kernel/evt.h"

#include <array>

#include "kernel/evt_watch.h"
#include "sim/hal/intrinsics.h"

namespace {

// Builds, for every byte value, the index of its highest set bit, so the ready set can be turned
// into a queue number with one lookup.
constexpr std::array<int8_t, 256> makeLog2Table()
{
    std::array<int8_t, 256> table{};
    // An empty ready set maps to -1, which ends EVT_Run's loop.
    table[0] = -1;
    for (int n = 1; n < 256; ++n) {
        int8_t msb = 0;
        // Counts the right shifts until one bit is left: 42 (0x2A) needs 5 shifts, so its entry is
        // 5.
        for (int v = n; v > 1; v >>= 1)
            ++msb;
        table[n] = msb;
    }
    return table;
}

constexpr std::array<int8_t, 256> log2Table = makeLog2Table();
static_assert(log2Table[0] == -1 && log2Table[1] == 0 && log2Table[0x2A] == 5 &&
              log2Table[255] == 7);

// Every queue holds at most 16 events; head, tail and the buffer index wrap at this length.
constexpr std::array<uint8_t, PRIO_COUNT> queueLength{16, 16, 16, 16, 16, 16, 16, 16};

std::array<std::array<Event, EVT_QUEUE_SLOTS>, PRIO_COUNT> queueStorage{};
std::array<uint8_t, PRIO_COUNT> head{};
std::array<uint8_t, PRIO_COUNT> tail{};
std::array<uint8_t, PRIO_COUNT> count{};
std::array<uint8_t, PRIO_COUNT> highWater{};
uint8_t readySet = 0;
std::array<Hsm, PRIO_COUNT> machine{};

EVT_RefusalHook refusalHook = nullptr;

} // namespace

int8_t EVT_Log2(uint8_t n) { return log2Table[n]; }

void EVT_SetRefusalHook(EVT_RefusalHook hook) { refusalHook = hook; }

bool EVT_Post(uint8_t p, Signal sig, uint32_t par)
{
    if (p >= PRIO_COUNT) return false;
    bool stored = false;
    __disable_interrupt();
    if (count[p] < queueLength[p]) {
        queueStorage[p][head[p]] = Event{sig, par};
        if (++head[p] >= queueLength[p]) head[p] = 0;
        // The ready bit is set only as the queue goes from empty to one event; later posts leave
        // it as it is.
        if (++count[p] == 1) readySet |= static_cast<uint8_t>(1u << p);
        // The deepest fill seen since EVT_Construct, for the watch tools.
        if (count[p] > highWater[p]) highWater[p] = count[p];
        stored = true;
    }
    __enable_interrupt();
    // The hook runs after the interrupt lock is released, and only for a refused post.
    if (!stored && refusalHook != nullptr) refusalHook(p, sig);
    return stored;
}

void EVT_Run()
{
    __disable_interrupt();
    for (;;) {
        // With readySet 0x2A (queues 1, 3 and 5 waiting), queue 5 is served first, and 3 and 1
        // only once 5 is empty.
        const int8_t p = log2Table[readySet];
        if (p < 0) break;
        // The event is copied out before its slot is freed, because a post after the lock is
        // released may overwrite that slot.
        const Event e = queueStorage[p][tail[p]];
        if (++tail[p] >= queueLength[p]) tail[p] = 0;
        if (--count[p] == 0) readySet &= static_cast<uint8_t>(~(1u << p));
        __enable_interrupt();
        // Dispatch runs with interrupts enabled so that interrupt handlers and the handler itself
        // can post. The loop reads readySet again afterwards, so such posts are served in the same
        // run.
        HSM_Dispatch(machine[p], e);
        __disable_interrupt();
    }
    __enable_interrupt();
}

void EVT_Purge(uint8_t p, Signal low, Signal high)
{
    if (p >= PRIO_COUNT) return;
    __disable_interrupt();
    uint8_t index = tail[p];
    for (uint8_t n = 0; n < count[p]; ++n) {
        Event& slot = queueStorage[p][index];
        // Matching events keep their place and the count; they are only turned into SIG_NONE, and
        // EVT_Run still takes them in order.
        if (slot.sig >= low && slot.sig <= high) slot.sig = SIG_NONE;
        if (++index >= queueLength[p]) index = 0;
    }
    __enable_interrupt();
}

void EVT_Send(Hsm* m, Signal sig, uint32_t par)
{
    const Event e{sig, par};
    HSM_Dispatch(*m, e);
}

// Construct and ClearReady run during start-up, which already holds the interrupt lock.
void EVT_Construct(uint8_t p)
{
    if (p >= PRIO_COUNT) return;
    HSM_Construct(machine[p]);
    head[p] = tail[p] = count[p] = highWater[p] = 0;
    // Clears only this queue's ready bit; the other queues keep theirs.
    readySet &= static_cast<uint8_t>(~(1u << p));
}

void EVT_ClearReady() { readySet = 0; }

Hsm* EVT_Machine(uint8_t p) { return p < PRIO_COUNT ? &machine[p] : nullptr; }
StateHandler EVT_CurrentState(uint8_t p) { return p < PRIO_COUNT ? machine[p].state : nullptr; }
uint8_t EVT_HighWater(uint8_t p) { return p < PRIO_COUNT ? highWater[p] : 0; }
uint8_t EVT_QueueLength(uint8_t p) { return p < PRIO_COUNT ? queueLength[p] : 0; }

uint8_t EVT_Pending(uint8_t p)
{
    if (p >= PRIO_COUNT) return 0;
    __disable_interrupt();
    const uint8_t n = count[p];
    __enable_interrupt();
    return n;
}

Signal EVT_QueuedSignal(uint8_t p, uint8_t i)
{
    if (p >= PRIO_COUNT || i >= count[p]) return SIG_EMPTY;
    // The index wraps past the end of the ring: with tail 14 and i 3 it reads slot 1.
    return queueStorage[p][(tail[p] + i) % queueLength[p]].sig;
}
