/*
 * Lists eleven solar lines, all taken from the shared BDA_ definitions, in a value menu whose back
 * target is BDM_DiagnoseMenue; events the menu does not take go to BMM_Menuemonitor, and
 * BDAS_Reset forgets the saved position.
 */
#include "screens/bdas.h"

#include <array>

#include "screens/bda_lines.h"
#include "screens/bdm.h"
#include "spine/ui_spine.h"

namespace {

constexpr std::array<MEN_Row, 11> ROWS{{
    BDA_COLLECTOR,
    BDA_DHW_SOLAR,
    BDA_SOLAR_PUMP_HOURS,
    BDA_SOLAR_ENERGY,
    BDA_SOLAR_PUMP_STARTS,
    BDA_SOLAR_STAGNATION,
    BDA_NIGHT_CIRCULATION,
    BDA_DIFF_TEMP_MONITOR,
    BDA_SOLAR_PUMP,
    BDA_SOLAR_PUMP_SPEED,
    BDA_AFTER_HEATING,
}};

// Saved position of this menu, cleared by BDAS_Reset.
MEN_Memory memory;
constexpr MEN_Screen MENU{.self = &BDAS_DiagnoseSolarMenue,
                          .rows = ROWS,
                          .memory = &memory,
                          .title = TXT_SOLAR,
                          .back = &BDM_DiagnoseMenue};

StateHandler solarMenue(Hsm& me, const Event& e)
{
    return MEN_HandleValueMenu(MENU, me, e) ? nullptr : &BMM_Menuemonitor;
}

} // namespace

HSM_STATE(BDAS_DiagnoseSolarMenue, solarMenue);

void BDAS_Reset() { MEN_ResetMemory(memory); }
