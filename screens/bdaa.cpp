/*
 * Builds the general diagnosis as a value menu and a show menu that share one ROWS table and one
 * saved position. Picking the outside temperature, boiler temperature or external connection line
 * enters BDAA_DiagnoseShowMenue, which lists the values that GROUPS pairs with that row.
 * BDAA_Reset clears the shared memory, and events neither menu takes are passed on to
 * BMM_Menuemonitor.
 */
#include "screens/bdaa.h"

#include <array>

#include "screens/bda_lines.h"
#include "screens/bdm.h"
#include "spine/ui_spine.h"

namespace {

// Indices into ROWS that GROUPS relies on; each must stay the position of its line, so inserting a
// row above 16 means moving ROW_EXT_CONNECTION too, which the static_assert below catches.
constexpr uint8_t ROW_OUTSIDE = 0, ROW_BOILER = 1, ROW_EXT_CONNECTION = 16;
constexpr std::array<MEN_Row, 20> ROWS{{
    {.text = TXT_AUSSENTEMPERATUR, .target = &BDAA_DiagnoseShowMenue, .draw = MEN_SubmenuMark},
    {.text = TXT_KESSELTEMPERATUR, .target = &BDAA_DiagnoseShowMenue, .draw = MEN_SubmenuMark},
    BDA_COMMON_FLOW,
    BDA_COMMON_DEMAND,
    BDA_BURNER,
    BDA_HOURS_1,
    BDA_BURNER_2,
    BDA_HOURS_2,
    BDA_BURNER_STARTS,
    BDA_CODING_PLUG,
    BDA_FUEL,
    BDA_MAX_HEAT_OUTPUT,
    BDA_INTERNAL_PUMP,
    BDA_INTERNAL_OUTPUT,
    BDA_COLLECTIVE_FAULT,
    BDA_PARTICIPANT,
    BDA_Opens(BDA_EXT_CONNECTION, &BDAA_DiagnoseShowMenue),
    BDA_TIME,
    BDA_DATE,
    BDA_RADIO_CLOCK,
}};
static_assert(ROWS[ROW_EXT_CONNECTION].text == TXT_EXT_ANSCHLUSSERWEIT);

MEN_Memory memory;
constexpr MEN_Screen MENU{.self = &BDAA_DiagnoseAllgemeinMenue,
                          .rows = ROWS,
                          .memory = &memory,
                          .title = TXT_ALLGEMEIN,
                          .back = &BDM_DiagnoseMenue};

StateHandler allgemeinMenue(Hsm& me, const Event& e)
{
    // Events the menu helper does not take are returned as BMM_Menuemonitor.
    return MEN_HandleValueMenu(MENU, me, e) ? nullptr : &BMM_Menuemonitor;
}

// --- the show menu -----------------------------------------------------------------------------

constexpr std::array<MEN_Row, 3> OUTSIDE_GROUP{{
    {.text = TXT_AUSSENTEMPERATUR},
    {.text = TXT_GEDAEMPFT, .value = MEN_Temperature(DAT_GetOutsideTempDamped)},
    {.text = TXT_IST, .value = MEN_Temperature(DAT_GetOutsideTemp, DAT_OutsideTempValid)},
}};
constexpr std::array<MEN_Row, 3> BOILER_GROUP{{
    {.text = TXT_KESSELTEMPERATUR},
    {.text = TXT_SOLL, .value = MEN_Temperature(DAT_GetBoilerSetTemp)},
    {.text = TXT_IST, .value = MEN_Temperature(DAT_GetBoilerTemp, DAT_BoilerTempValid)},
}};
// Each entry pairs a row index with the values it shows; choosing row 1, for example, lists the
// boiler set and actual temperatures.
constexpr std::array<MEN_Group, 3> GROUPS{{
    {ROW_OUTSIDE, OUTSIDE_GROUP},
    {ROW_BOILER, BOILER_GROUP},
    {ROW_EXT_CONNECTION, BDA_EXT_CONNECTION_GROUP},
}};
constexpr MEN_ShowMenu SHOW{.groups = GROUPS, .menu = &MENU};

StateHandler showMenue(Hsm& me, const Event& e)
{
    return MEN_HandleShowMenu(SHOW, me, e) ? nullptr : &BMM_Menuemonitor;
}

} // namespace

HSM_STATE(BDAA_DiagnoseAllgemeinMenue, allgemeinMenue);
HSM_STATE(BDAA_DiagnoseShowMenue, showMenue);

void BDAA_Reset() { MEN_ResetMemory(memory); }
