/*
 * Shows the hot-water lines as a value menu titled Warmwasser, whose Back leads to the expert
 * information menu. The four time-program rows each open the one shared show menu, which lists the
 * group belonging to the row it came from. The other rows only show values. Both handlers call
 * BEIM_LongTimeout first and pass events the widgets leave to BMM_Menuemonitor.
 */
#include "screens/beiw.h"

#include <array>

#include "screens/bda_lines.h"
#include "screens/beim.h"
#include "spine/ui_spine.h"

namespace {

// These must stay equal to the positions of the four BDA_Opens rows at the head of ROWS.
constexpr uint8_t ROW_DHW_1 = 0, ROW_DHW_2 = 1, ROW_CIRCULATION_1 = 2, ROW_CIRCULATION_2 = 3;
constexpr std::array<MEN_Row, 8> ROWS{{
    BDA_Opens(BDA_DHW_PROGRAM_1, &BEIW_ExpertInfoShowMenue),
    BDA_Opens(BDA_DHW_PROGRAM_2, &BEIW_ExpertInfoShowMenue),
    BDA_Opens(BDA_CIRCULATION_PROGRAM_1, &BEIW_ExpertInfoShowMenue),
    BDA_Opens(BDA_CIRCULATION_PROGRAM_2, &BEIW_ExpertInfoShowMenue),
    BDA_DHW_TEMP_ACTUAL,
    BDA_STORAGE_PUMP,
    BDA_CIRCULATION_PUMP,
    BDA_FLOW_SWITCH,
}};

MEN_Memory memory;
constexpr MEN_Screen MENU{.self = &BEIW_ExpertInfoWarmwasserMenue,
                          .rows = ROWS,
                          .memory = &memory,
                          .title = TXT_WARMWASSER,
                          .back = &BEIM_ExpertInfoMenue};

StateHandler warmwasserMenue(Hsm& me, const Event& e)
{
    BEIM_LongTimeout(me, e);
    return MEN_HandleValueMenu(MENU, me, e) ? nullptr : &BMM_Menuemonitor;
}

// Every row that opens BEIW_ExpertInfoShowMenue needs an entry here pairing it with its group.
constexpr std::array<MEN_Group, 4> GROUPS{{
    {ROW_DHW_1, BDA_DHW_PROGRAM_GROUP_1},
    {ROW_DHW_2, BDA_DHW_PROGRAM_GROUP_2},
    {ROW_CIRCULATION_1, BDA_CIRCULATION_PROGRAM_GROUP_1},
    {ROW_CIRCULATION_2, BDA_CIRCULATION_PROGRAM_GROUP_2},
}};
constexpr MEN_ShowMenu SHOW{.groups = GROUPS, .menu = &MENU};

StateHandler showMenue(Hsm& me, const Event& e)
{
    BEIM_LongTimeout(me, e);
    return MEN_HandleShowMenu(SHOW, me, e) ? nullptr : &BMM_Menuemonitor;
}

} // namespace

HSM_STATE(BEIW_ExpertInfoWarmwasserMenue, warmwasserMenue);
HSM_STATE(BEIW_ExpertInfoShowMenue, showMenue);

void BEIW_Reset() { MEN_ResetMemory(memory); }
