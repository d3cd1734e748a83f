/*
 * Shows seven solar lines as a value menu titled Solar, whose Back leads to the expert information
 * menu. The handler calls BEIM_LongTimeout first so entry and exit switch the menu time-out, then
 * passes events the menu leaves to BMM_Menuemonitor. BEIS_Reset clears the saved position.
 */
#include "screens/beis.h"

#include <array>

#include "screens/bda_lines.h"
#include "screens/beim.h"
#include "spine/ui_spine.h"

namespace {

constexpr std::array<MEN_Row, 7> ROWS{{
    BDA_COLLECTOR,
    BDA_DHW_SOLAR,
    BDA_SOLAR_PUMP_HOURS,
    BDA_SOLAR_ENERGY,
    BDA_SOLAR_PUMP,
    BDA_SOLAR_PUMP_SPEED,
    BDA_AFTER_HEATING,
}};

MEN_Memory memory;
constexpr MEN_Screen MENU{.self = &BEIS_ExpertInfoSolarMenue,
                          .rows = ROWS,
                          .memory = &memory,
                          .title = TXT_SOLAR,
                          .back = &BEIM_ExpertInfoMenue};

StateHandler solarMenue(Hsm& me, const Event& e)
{
    BEIM_LongTimeout(me, e);
    return MEN_HandleValueMenu(MENU, me, e) ? nullptr : &BMM_Menuemonitor;
}

} // namespace

HSM_STATE(BEIS_ExpertInfoSolarMenue, solarMenue);

void BEIS_Reset() { MEN_ResetMemory(memory); }
