/*
 * Builds circuit 2's diagnosis menu and its show menu from the shared rows of bda_lines.h. Both
 * states select circuit 2 on entry, before the menu shell handles the event, because the shared
 * readers ask for the selected circuit. GROUPS pairs each submenu row's index with the group that
 * the show menu lists for it. The menu shell keeps the cursor in memory between visits until
 * BDA2_Reset.
 */
#include "screens/bda2.h"

#include <array>

#include "screens/bda_lines.h"
#include "screens/bdm.h"
#include "spine/ui_spine.h"

namespace {

constexpr uint8_t CIRCUIT = 2;

// Indexes into ROWS; GROUPS ties each of them to a group, and the static_assert below checks three
// of them against the row texts.
constexpr uint8_t ROW_PROGRAMME = 0, ROW_STATE = 1, ROW_TIME_PROGRAMME = 2, ROW_FLOW = 11,
                  ROW_RETURN = 12, ROW_HOLIDAY = 13;
constexpr std::array<MEN_Row, 14> ROWS{{
    BDA_Opens(BDA_PROGRAMME, &BDA2_DiagnoseShowMenue),
    BDA_Opens(BDA_STATE, &BDA2_DiagnoseShowMenue),
    BDA_Opens(BDA_TIME_PROGRAMME, &BDA2_DiagnoseShowMenue),
    BDA_ROOM_SET,
    BDA_ROOM_ACTUAL,
    BDA_ROOM_REDUCED,
    BDA_EXT_ROOM_SET,
    BDA_SLOPE,
    BDA_LEVEL,
    BDA_CIRCUIT_PUMP,
    BDA_MIXER,
    BDA_Opens(BDA_FLOW, &BDA2_DiagnoseShowMenue),
    BDA_Opens(BDA_RETURN, &BDA2_DiagnoseShowMenue),
    BDA_Opens(BDA_HOLIDAY, &BDA2_DiagnoseShowMenue),
}};
// Fails the build if ROWS is reordered so that a flow, return or holiday index points at another
// row.
static_assert(ROWS[ROW_FLOW].text == TXT_VORLAUFTEMPERATUR &&
              ROWS[ROW_RETURN].text == TXT_RUECKLAUFTEMP &&
              ROWS[ROW_HOLIDAY].text == TXT_FERIENPROGRAMM);

// Cursor state kept by the menu shell between visits.
MEN_Memory memory;
constexpr MEN_Screen MENU{.self = &BDA2_DiagnoseHeizkreis2Menue,
                          .rows = ROWS,
                          .memory = &memory,
                          .title = TXT_HEIZKREIS_2,
                          .back = &BDM_DiagnoseMenue};

StateHandler heizkreisMenue(Hsm& me, const Event& e)
{
    if (e.sig == SIG_ENTRY) DAT_SelectCircuit(CIRCUIT);
    return MEN_HandleValueMenu(MENU, me, e) ? nullptr : &BMM_Menuemonitor;
}

constexpr std::array<MEN_Group, 6> GROUPS{{
    {ROW_PROGRAMME, BDA_PROGRAMME_GROUP},
    {ROW_STATE, BDA_STATE_GROUP},
    {ROW_TIME_PROGRAMME, BDA_TIME_PROGRAMME_GROUP},
    {ROW_FLOW, BDA_FLOW_GROUP},
    {ROW_RETURN, BDA_RETURN_GROUP},
    {ROW_HOLIDAY, BDA_HOLIDAY_GROUP},
}};
constexpr MEN_ShowMenu SHOW{.groups = GROUPS, .menu = &MENU};

StateHandler showMenue(Hsm& me, const Event& e)
{
    if (e.sig == SIG_ENTRY) DAT_SelectCircuit(CIRCUIT);
    return MEN_HandleShowMenu(SHOW, me, e) ? nullptr : &BMM_Menuemonitor;
}

} // namespace

HSM_STATE(BDA2_DiagnoseHeizkreis2Menue, heizkreisMenue);
HSM_STATE(BDA2_DiagnoseShowMenue, showMenue);

void BDA2_Reset() { MEN_ResetMemory(memory); }
