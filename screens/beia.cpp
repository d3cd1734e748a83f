/*
 * Shows the general diagnosis lines as a value menu titled "Allgemein", whose Back leads to the
 * expert information menu. Only the external connection row opens a further state, the show menu
 * for that row's group. Both handlers call BEIM_LongTimeout first, then give the event to the menu
 * widget and pass what it leaves to BMM_Menuemonitor. Both states work through MENU and its
 * memory, which BEIA_Reset clears.
 */
#include "screens/beia.h"

#include <array>

#include "screens/bda_lines.h"
#include "screens/beim.h"
#include "spine/ui_spine.h"

namespace {

// Index 13 is the fourteenth entry of ROWS; the static_assert below makes a reorder that moves
// this row a compile error.
constexpr uint8_t ROW_EXT_CONNECTION = 13;
constexpr std::array<MEN_Row, 17> ROWS{{
    BDA_OUTSIDE_TEMP,
    BDA_BOILER_TEMP,
    BDA_COMMON_FLOW,
    BDA_BURNER,
    BDA_HOURS_1,
    BDA_BURNER_2,
    BDA_HOURS_2,
    BDA_BURNER_STARTS,
    BDA_FUEL,
    BDA_INTERNAL_PUMP,
    BDA_INTERNAL_OUTPUT,
    BDA_COLLECTIVE_FAULT,
    BDA_PARTICIPANT,
    BDA_Opens(BDA_EXT_CONNECTION, &BEIA_InfoShowMenue),
    BDA_TIME,
    BDA_DATE,
    BDA_RADIO_CLOCK,
}};
static_assert(ROWS[ROW_EXT_CONNECTION].text == TXT_EXT_ANSCHLUSSERWEIT);

MEN_Memory memory;
constexpr MEN_Screen MENU{.self = &BEIA_ExpertInfoAllgemeinMenue,
                          .rows = ROWS,
                          .memory = &memory,
                          .title = TXT_ALLGEMEIN,
                          .back = &BEIM_ExpertInfoMenue};

StateHandler allgemeinMenue(Hsm& me, const Event& e)
{
    BEIM_LongTimeout(me, e);
    return MEN_HandleValueMenu(MENU, me, e) ? nullptr : &BMM_Menuemonitor;
}

// The single group pairs row 13 with the lines the show menu lists for it.
constexpr std::array<MEN_Group, 1> GROUPS{{{ROW_EXT_CONNECTION, BDA_EXT_CONNECTION_GROUP}}};
constexpr MEN_ShowMenu SHOW{.groups = GROUPS, .menu = &MENU};

StateHandler showMenue(Hsm& me, const Event& e)
{
    BEIM_LongTimeout(me, e);
    return MEN_HandleShowMenu(SHOW, me, e) ? nullptr : &BMM_Menuemonitor;
}

} // namespace

HSM_STATE(BEIA_ExpertInfoAllgemeinMenue, allgemeinMenue);
HSM_STATE(BEIA_InfoShowMenue, showMenue);

void BEIA_Reset() { MEN_ResetMemory(memory); }
