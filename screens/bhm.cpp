/*
 * Offers two brightness settings, during operation and for the screen saver, as a two-row menu run
 * by MEN_Handle. Back returns to the settings menu with PAR_BACK, and the list position is kept in
 * memory until BHM_Reset.
 */
#include "screens/bhm.h"

#include <array>

#include "screens/beh.h"
#include "screens/bem.h"
#include "spine/ui_spine.h"
#include "widgets/men.h"

namespace {

constexpr std::array<MEN_Row, 2> ROWS{{
    {.text = TXT_BEDIENUNG, .target = &BEH_HelligkeitBedienung, .help = HLP_BHM_BEDIENUNG},
    {.text = TXT_DISPLAYSCHONER,
     .target = &BEH_HelligkeitRuheanimation,
     .help = HLP_BHM_DISPLAYSCHONER},
}};

MEN_Memory memory;

constexpr MEN_Screen MENU{.self = &BHM_HelligkeitMenue,
                          .rows = ROWS,
                          .memory = &memory,
                          .title = TXT_HELLIGKEIT,
                          .back = &BEM_EinstellungenMenue,
                          .backReason = PAR_BACK};

// Unhandled events go up to the menu monitor.
StateHandler helligkeitMenue(Hsm& me, const Event& e)
{
    return MEN_Handle(MENU, me, e) ? nullptr : &BMM_Menuemonitor;
}

} // namespace

HSM_STATE(BHM_HelligkeitMenue, helligkeitMenue);

void BHM_Reset() { MEN_ResetMemory(memory); }
