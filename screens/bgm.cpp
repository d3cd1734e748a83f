/*
 * Runs the main menu: seven rows opening the fault, maintenance, heating, hot water, information,
 * settings and service screens. Three rows appear only when their condition holds, judged from the
 * data pool or the service mode. MEN_Handle draws the list, moves the cursor and opens the chosen
 * row's target. Back returns to the basic display with a fresh start. Signals the widget does not
 * take go to the menu monitor, and BGM_Reset clears the remembered cursor.
 */
#include "screens/bgm.h"

#include <array>

#include "data/datapool.h"
#include "pictures.h"
#include "screens/beim.h"
#include "screens/bem.h"
#include "screens/bga.h"
#include "screens/bhkm.h"
#include "screens/bsd.h"
#include "screens/bsvm.h"
#include "screens/bwd.h"
#include "screens/bwwm.h"
#include "spine/ui_spine.h"
#include "widgets/men.h"

namespace {

// A pending fault shows the row as well as a present one.
bool faultShown() { return DAT_GetFaultPresent() || DAT_GetFaultPending() != 0; }
bool maintenanceShown() { return DAT_MaintenanceFlagged(); }
bool dhwShown() { return DAT_GetDhwPresent() || DAT_GetFlag(DatFlag::DhwConfigured); }
// The service row exists only in service mode.
bool serviceShown() { return BMM_ServiceMode(); }
// The heating menu always opens on the first circuit.
void selectFirstCircuit() { DAT_SelectCircuit(DAT_FirstCircuit()); }

// The main menu; OK does nothing on a row whose screen the panel does not have.
constexpr std::array<MEN_Row, 7> ROWS{{
    {.text = TXT_STOERUNG,
     .target = &BSD_Stoerungsdialog,
     .help = HLP_BGM_STOERUNG,
     .shown = faultShown,
     .icon = &PIC_IconStoerung},
    {.text = TXT_WARTUNG,
     .target = &BWD_WartungsDialog,
     .help = HLP_BGM_WARTUNG,
     .shown = maintenanceShown,
     .icon = &PIC_IconWartung},
    {.text = TXT_HEIZUNG,
     .target = &BHKM_HKMenue,
     .help = HLP_BGM_HEIZUNG,
     .icon = &PIC_IconHeizung,
     .beforeOpen = selectFirstCircuit},
    {.text = TXT_WARMWASSER,
     .target = &BWWM_WWMenue,
     .help = HLP_BGM_WARMWASSER,
     .shown = dhwShown,
     .icon = &PIC_IconWarmwasser},
    {.text = TXT_INFORMATION,
     .target = &BEIM_ExpertInfoMenue,
     .help = HLP_BGM_INFORMATION,
     .icon = &PIC_IconInformation},
    {.text = TXT_EINSTELLUNGEN,
     .target = &BEM_EinstellungenMenue,
     .help = HLP_BGM_EINSTELLUNGEN,
     .icon = &PIC_IconEinstellungen},
    {.text = TXT_SERVICE,
     .target = &BSVM_Servicemenue,
     .help = HLP_BGM_SERVICE,
     .shown = serviceShown,
     .icon = &PIC_IconService},
}};

// Keeps the cursor between visits until BGM_Reset.
MEN_Memory memory;

// Back goes home with a fresh start.
constexpr MEN_Screen MENU{.self = &BGM_Grundmenue,
                          .rows = ROWS,
                          .memory = &memory,
                          .title = TXT_MENUE,
                          .back = &BGA_Grundanzeige,
                          .backReason = PAR_NAVIGATE};

StateHandler grundmenue(Hsm& me, const Event& e)
{
    return MEN_Handle(MENU, me, e) ? nullptr : &BMM_Menuemonitor;
}

} // namespace

HSM_STATE(BGM_Grundmenue, grundmenue);

void BGM_Reset() { MEN_ResetMemory(memory); }
