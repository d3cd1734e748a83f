#include "screens/bdm.h"

#include <array>

#include "data/datapool.h"
#include "kernel/evt.h"
#include "screens/bda1.h"
#include "screens/bda2.h"
#include "screens/bdaa.h"
#include "screens/bdak.h"
#include "screens/bdas.h"
#include "screens/bdaw.h"
#include "screens/bgz.h"
#include "screens/bsvm.h"
#include "spine/ui_spine.h"
#include "widgets/men.h"

namespace {

bool circuit1() { return DAT_CircuitPresent(1); }
bool circuit2() { return DAT_CircuitPresent(2); }

// The diagnosis of each part of the plant the controller reports, and the counter reset.
constexpr std::array<MEN_Row, 7> ROWS{{
    {.text = TXT_ALLGEMEIN, .target = &BDAA_DiagnoseAllgemeinMenue, .draw = MEN_SubmenuMark},
    {.text = TXT_HEIZKREIS_1,
     .target = &BDA1_DiagnoseHeizkreis1Menue,
     .shown = circuit1,
     .draw = MEN_SubmenuMark},
    {.text = TXT_HEIZKREIS_2,
     .target = &BDA2_DiagnoseHeizkreis2Menue,
     .shown = circuit2,
     .draw = MEN_SubmenuMark},
    {.text = TXT_WARMWASSER,
     .target = &BDAW_DiagnoseWarmwasserMenue,
     .shown = DAT_GetDhwPresent,
     .draw = MEN_SubmenuMark},
    {.text = TXT_SOLAR,
     .target = &BDAS_DiagnoseSolarMenue,
     .shown = DAT_GetSolarPresent,
     .draw = MEN_SubmenuMark},
    {.text = TXT_KURZABFRAGE, .target = &BDAK_DiagnoseKurzabfrageMenue, .draw = MEN_SubmenuMark},
    {.text = TXT_DATEN_ZURUECKSETZEN,
     .target = &BGZ_GrundstellungZaehlerMenue,
     .draw = MEN_SubmenuMark},
}};

MEN_Memory memory;
constexpr MEN_Screen MENU{.self = &BDM_DiagnoseMenue,
                          .rows = ROWS,
                          .memory = &memory,
                          .title = TXT_DIAGNOSE,
                          .back = &BSVM_Servicemenue};

StateHandler diagnoseMenue(Hsm& me, const Event& e)
{
    // Coming from the service menu, the controller is asked for all its values at once, so the
    // diagnosis does not show values of the last cyclic poll.
    if (e.sig == SIG_INIT && e.par != PAR_BACK) EVT_Post(PRIO_LINK, SIG_LINK_POLL_NOW);
    return MEN_HandleValueMenu(MENU, me, e) ? nullptr : &BMM_Menuemonitor;
}

} // namespace

HSM_STATE(BDM_DiagnoseMenue, diagnoseMenue);

void BDM_Reset() { MEN_ResetMemory(memory); }
