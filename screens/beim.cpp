#include "screens/beim.h"

#include <array>

#include "data/datapool.h"
#include "kernel/evt.h"
#include "screens/bei1.h"
#include "screens/bei2.h"
#include "screens/beia.h"
#include "screens/beid.h"
#include "screens/beis.h"
#include "screens/beiw.h"
#include "screens/bgm.h"
#include "spine/ui_spine.h"
#include "widgets/men.h"

namespace {

bool circuit1() { return DAT_CircuitPresent(1); }
bool circuit2() { return DAT_CircuitPresent(2); }

// The diagnosis menu's lines for the end user, without the short query, and the data reset.
constexpr std::array<MEN_Row, 6> ROWS{{
    {.text = TXT_ALLGEMEIN, .target = &BEIA_ExpertInfoAllgemeinMenue, .draw = MEN_SubmenuMark},
    {.text = TXT_HEIZKREIS_1,
     .target = &BEI1_ExpertInfoHeizkreis1Menue,
     .shown = circuit1,
     .draw = MEN_SubmenuMark},
    {.text = TXT_HEIZKREIS_2,
     .target = &BEI2_ExpertInfoHeizkreis2Menue,
     .shown = circuit2,
     .draw = MEN_SubmenuMark},
    {.text = TXT_WARMWASSER,
     .target = &BEIW_ExpertInfoWarmwasserMenue,
     .shown = DAT_GetDhwPresent,
     .draw = MEN_SubmenuMark},
    {.text = TXT_SOLAR,
     .target = &BEIS_ExpertInfoSolarMenue,
     .shown = DAT_GetSolarPresent,
     .draw = MEN_SubmenuMark},
    {.text = TXT_DATEN_ZURUECKSETZEN,
     .target = &BEID_ExpertInfoDatenResetMenue,
     .draw = MEN_SubmenuMark},
}};

MEN_Memory memory;
constexpr MEN_Screen MENU{.self = &BEIM_ExpertInfoMenue,
                          .rows = ROWS,
                          .memory = &memory,
                          .title = TXT_INFORMATION,
                          .back = &BGM_Grundmenue};

StateHandler expertInfoMenue(Hsm& me, const Event& e)
{
    BEIM_LongTimeout(me, e);
    // Coming from the main menu, the controller is asked for all its values at once.
    if (e.sig == SIG_INIT && e.par != PAR_BACK) EVT_Post(PRIO_LINK, SIG_LINK_POLL_NOW);
    return MEN_HandleValueMenu(MENU, me, e) ? nullptr : &BMM_Menuemonitor;
}

} // namespace

HSM_STATE(BEIM_ExpertInfoMenue, expertInfoMenue);

// From one expert-information screen to the next the exit's normal time-out is overtaken by
// the next init's long one before the timer task sees either.
void BEIM_LongTimeout(Hsm& me, const Event& e)
{
    if (e.sig == SIG_INIT)
        EVT_Send(&me, SIG_MENU_TIMEOUT_LONG);
    else if (e.sig == SIG_EXIT)
        EVT_Send(&me, SIG_MENU_TIMEOUT_NORMAL);
}

void BEIM_Reset() { MEN_ResetMemory(memory); }
