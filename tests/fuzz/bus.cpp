// Bus traffic from the controller's side: master writes (raw bytes, well-formed blocks,
// answers to the standing request), master reads of any length, acknowledged or not, and the
// link service after transfers, with the panel asking for data in between. The input is a
// sequence of operations, each a byte followed by its arguments.
#include <array>
#include <vector>

#include "data/datapool.h"
#include "fuzz.h"
#include "kernel/evt.h"
#include "link/dis.h"
#include "sim/controller/bus_master.h"
#include "sim/hal/host_services.h"

namespace {

StateHandler sink(Hsm&, const Event& e) { return e.sig == SIG_EMPTY ? &HSM_Top : nullptr; }
const State SINK{"FUZZ_Sink", &sink};

void startLink()
{
    for (uint8_t p = 0; p < PRIO_COUNT; ++p) {
        EVT_Construct(p);
        EVT_Machine(p)->state = &SINK;
    }
    SIM_SetFixedLocalTime(1767607200);
    DAT_ClearAll(1);
    DIS_InitLink();
    DIS_ResetBusState();
    EVT_Run();
}

std::vector<uint8_t> bytes(FuzzInput& in, size_t n)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i < n && !in.empty(); ++i)
        out.push_back(in.byte());
    return out;
}

constexpr std::array<uint8_t, 8> BLOCKS{16, 17, 20, 24, 28, 29, 35, 36};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    startLink();
    FuzzInput in(data, size);
    while (!in.empty()) {
        switch (in.byte() % 8) {
        case 0: { // whatever a master writes
            const std::vector<uint8_t> frame = bytes(in, in.byte() % 64);
            (void)BUS_Write(frame);
            break;
        }
        case 1: { // a block with its length and checksum
            const uint8_t choice = in.byte();
            const uint8_t block = choice < 200 ? BLOCKS[choice % BLOCKS.size()] : choice;
            const std::vector<uint8_t> d = bytes(in, in.byte() % 48);
            (void)BUS_WriteBlock(block, d);
            break;
        }
        case 2: { // an answer to the standing request, sometimes for another message
            const uint8_t choice = in.byte();
            const uint8_t message = choice < 128 ? static_cast<uint8_t>(DIS_RequestBuffer()[1] >> 3)
                                                 : static_cast<uint8_t>(choice % 32);
            const uint8_t circuit = in.byte() % 4;
            const std::vector<uint8_t> d = bytes(in, in.byte() % 40);
            (void)BUS_Answer(message, circuit, d);
            break;
        }
        case 3: { // a read of any length
            const uint8_t command = in.byte();
            const uint8_t flags = in.byte();
            (void)BUS_ReadBytes(command, flags % 48, (flags & 0x80) == 0);
            break;
        }
        case 4:
        case 5: // the end of a transfer: the link service runs
            DIS_OnTransferDone();
            DIS_Service();
            EVT_Run();
            break;
        case 6: { // the screens ask for data
            const uint8_t what = in.byte();
            if (what < 128)
                DIS_SendDataRequest(what % DIS_MESSAGES, in.byte() % 6);
            else
                DIS_Request(what % DIS_SLOTS);
            EVT_Run();
            break;
        }
        case 7: // the link task resets the bus
            DIS_ResetBusState();
            break;
        }
        FUZZ_CHECK(DIS_QueueCount() <= DIS_TX_QUEUE_ENTRIES);
    }
    return 0;
}
