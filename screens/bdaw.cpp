/*
 * Shows the hot-water diagnosis as a value menu whose first five lines lead to one shared show
 * menu. The show menu looks up the chosen row in GROUPS to list either a day's program or the set
 * and actual hot-water temperature. Both states share ROWS and memory, which BDAW_Reset clears.
 */
#include "screens/bdaw.h"

#include <array>

#include "screens/bda_lines.h"
#include "screens/bdm.h"
#include "spine/ui_spine.h"

namespace {

// Positions in ROWS of the rows that open the show menu; GROUPS relies on them, so they must
// follow any change in row order.
constexpr uint8_t ROW_DHW_1 = 0, ROW_DHW_2 = 1, ROW_CIRCULATION_1 = 2, ROW_CIRCULATION_2 = 3,
                  ROW_DHW_TEMP = 4;
constexpr std::array<MEN_Row, 8> ROWS{{
    BDA_Opens(BDA_DHW_PROGRAM_1, &BDAW_DiagnoseShowMenue),
    BDA_Opens(BDA_DHW_PROGRAM_2, &BDAW_DiagnoseShowMenue),
    BDA_Opens(BDA_CIRCULATION_PROGRAM_1, &BDAW_DiagnoseShowMenue),
    BDA_Opens(BDA_CIRCULATION_PROGRAM_2, &BDAW_DiagnoseShowMenue),
    {.text = TXT_WARMWASSERTEMPERATUR,
     .target = &BDAW_DiagnoseShowMenue,
     .shown = BDA_DhwTempShown,
     .draw = MEN_SubmenuMark},
    BDA_STORAGE_PUMP,
    BDA_CIRCULATION_PUMP,
    BDA_FLOW_SWITCH,
}};

MEN_Memory memory;
constexpr MEN_Screen MENU{.self = &BDAW_DiagnoseWarmwasserMenue,
                          .rows = ROWS,
                          .memory = &memory,
                          .title = TXT_WARMWASSER,
                          .back = &BDM_DiagnoseMenue};

StateHandler warmwasserMenue(Hsm& me, const Event& e)
{
    return MEN_HandleValueMenu(MENU, me, e) ? nullptr : &BMM_Menuemonitor;
}

constexpr std::array<MEN_Row, 3> DHW_TEMP_GROUP{{
    {.text = TXT_WARMWASSER},
    {.text = TXT_SOLL, .value = MEN_Temperature(DAT_GetDhwDiagSetTemp)},
    {.text = TXT_IST, .value = MEN_Temperature(DAT_GetDhwTemp, DAT_DhwTempValid)},
}};
// Row 4 maps to DHW_TEMP_GROUP, so picking the temperature line lists the set and actual values.
constexpr std::array<MEN_Group, 5> GROUPS{{
    {ROW_DHW_1, BDA_DHW_PROGRAM_GROUP_1},
    {ROW_DHW_2, BDA_DHW_PROGRAM_GROUP_2},
    {ROW_CIRCULATION_1, BDA_CIRCULATION_PROGRAM_GROUP_1},
    {ROW_CIRCULATION_2, BDA_CIRCULATION_PROGRAM_GROUP_2},
    {ROW_DHW_TEMP, DHW_TEMP_GROUP},
}};
constexpr MEN_ShowMenu SHOW{.groups = GROUPS, .menu = &MENU};

StateHandler showMenue(Hsm& me, const Event& e)
{
    return MEN_HandleShowMenu(SHOW, me, e) ? nullptr : &BMM_Menuemonitor;
}

} // namespace

HSM_STATE(BDAW_DiagnoseWarmwasserMenue, warmwasserMenue);
HSM_STATE(BDAW_DiagnoseShowMenue, showMenue);

void BDAW_Reset() { MEN_ResetMemory(memory); }
