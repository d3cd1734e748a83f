/*
 * Builds the hot-water menu from a table of three rows, each naming its text, target screen, help
 * and a test of whether the row is shown, and leaves event handling to the generic MEN_Handle.
 * When MEN_Handle declines an event, the handler returns BMM_Menuemonitor. Back returns to
 * BGM_Grundmenue with PAR_BACK. The menu's memory lives at namespace scope, outlasts leaving the
 * menu and is cleared by BWWM_Reset.
 */
#include "screens/bwwm.h"

#include <array>

#include "data/datapool.h"
#include "screens/bgm.h"
#include "screens/bww.h"
#include "screens/bwws.h"
#include "screens/bzps.h"
#include "spine/ui_spine.h"
#include "widgets/men.h"

namespace {

bool dhwShown() { return DAT_GetDhwPresent(); }
bool circulationShown() { return DAT_GetFlag(DatFlag::CirculationPumpConfigured); }

// The hot-water functions.
constexpr std::array<MEN_Row, 3> ROWS{{
    {.text = TXT_WARMWASSERTEMPERATUR,
     .target = &BWW_Warmwasser,
     .help = HLP_BWWM_WARMWASSERTEMPERATUR,
     .shown = dhwShown},
    {.text = TXT_ZEITPROGR_WARMWASSER,
     .target = &BWWS_WWSchaltuhr,
     .help = HLP_BWWM_ZEITPROGR_WARMWASSER,
     .shown = dhwShown},
    {.text = TXT_ZEITPROGR_ZIRKULATION,
     .target = &BZPS_ZPSchaltuhr,
     .help = HLP_BWWM_ZEITPROGR_ZIRKULATION,
     .shown = circulationShown},
}};

MEN_Memory memory;

constexpr MEN_Screen MENU{.self = &BWWM_WWMenue,
                          .rows = ROWS,
                          .memory = &memory,
                          .title = TXT_WARMWASSER,
                          .back = &BGM_Grundmenue,
                          .backReason = PAR_BACK};

StateHandler wwMenue(Hsm& me, const Event& e)
{
    return MEN_Handle(MENU, me, e) ? nullptr : &BMM_Menuemonitor;
}

} // namespace

HSM_STATE(BWWM_WWMenue, wwMenue);

void BWWM_Reset() { MEN_ResetMemory(memory); }
