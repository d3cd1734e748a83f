/*
 * Shows heating circuit 1 in the expert info as a value menu and a show menu that share ROWS and
 * memory. Both handlers select circuit 1 in the data pool on entry and pass every event to
 * BEIM_LongTimeout before the menu helper. Four rows open the show menu, which lists the GROUPS
 * entry for the chosen row.
 */
#include "screens/bei1.h"

#include <array>

#include "screens/bda_lines.h"
#include "screens/beim.h"
#include "spine/ui_spine.h"

namespace {

constexpr uint8_t CIRCUIT = 1;

// Row positions that GROUPS relies on; the static_assert checks ROW_HOLIDAY against the holiday
// text.
constexpr uint8_t ROW_PROGRAMME = 0, ROW_STATE = 1, ROW_TIME_PROGRAMME = 2, ROW_HOLIDAY = 10;
constexpr std::array<MEN_Row, 11> ROWS{{
    BDA_Opens(BDA_PROGRAMME, &BEI1_ExpertInfoShowMenue),
    BDA_Opens(BDA_STATE, &BEI1_ExpertInfoShowMenue),
    BDA_Opens(BDA_TIME_PROGRAMME, &BEI1_ExpertInfoShowMenue),
    BDA_ROOM_SET,
    BDA_ROOM_ACTUAL,
    BDA_ROOM_REDUCED,
    BDA_EXT_ROOM_SET,
    BDA_SLOPE,
    BDA_LEVEL,
    BDA_CIRCUIT_PUMP,
    BDA_Opens(BDA_HOLIDAY, &BEI1_ExpertInfoShowMenue),
}};
static_assert(ROWS[ROW_HOLIDAY].text == TXT_FERIENPROGRAMM);

MEN_Memory memory;
constexpr MEN_Screen MENU{.self = &BEI1_ExpertInfoHeizkreis1Menue,
                          .rows = ROWS,
                          .memory = &memory,
                          .title = TXT_HEIZKREIS_1,
                          .back = &BEIM_ExpertInfoMenue};

StateHandler heizkreisMenue(Hsm& me, const Event& e)
{
    if (e.sig == SIG_ENTRY) DAT_SelectCircuit(CIRCUIT);
    BEIM_LongTimeout(me, e);
    return MEN_HandleValueMenu(MENU, me, e) ? nullptr : &BMM_Menuemonitor;
}

constexpr std::array<MEN_Group, 4> GROUPS{{
    {ROW_PROGRAMME, BDA_PROGRAMME_GROUP},
    {ROW_STATE, BDA_STATE_GROUP},
    {ROW_TIME_PROGRAMME, BDA_TIME_PROGRAMME_GROUP},
    {ROW_HOLIDAY, BDA_HOLIDAY_GROUP},
}};
constexpr MEN_ShowMenu SHOW{.groups = GROUPS, .menu = &MENU};

StateHandler showMenue(Hsm& me, const Event& e)
{
    // This is a separate state with its own entry, so entering the show menu also selects circuit
    // 1.
    if (e.sig == SIG_ENTRY) DAT_SelectCircuit(CIRCUIT);
    BEIM_LongTimeout(me, e);
    return MEN_HandleShowMenu(SHOW, me, e) ? nullptr : &BMM_Menuemonitor;
}

} // namespace

HSM_STATE(BEI1_ExpertInfoHeizkreis1Menue, heizkreisMenue);
HSM_STATE(BEI1_ExpertInfoShowMenue, showMenue);

void BEI1_Reset() { MEN_ResetMemory(memory); }
