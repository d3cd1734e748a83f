/*
 * Gathers the screens the UI spine opens into one constant table, whose last entry is a function
 * that sets BRA's angle to 0. It also clears, in one place at panel start, the remembered state of
 * the listed screen modules and of the ABF widget.
 */
#include "screens/ui_screens.h"

#include "screens/bbe.h"
#include "screens/bbhk.h"
#include "screens/bcp.h"
#include "screens/bcpm.h"
#include "screens/bda1.h"
#include "screens/bda2.h"
#include "screens/bdaa.h"
#include "screens/bdak.h"
#include "screens/bdas.h"
#include "screens/bdaw.h"
#include "screens/bdm.h"
#include "screens/bee.h"
#include "screens/beh.h"
#include "screens/bei1.h"
#include "screens/bei2.h"
#include "screens/beia.h"
#include "screens/beid.h"
#include "screens/beim.h"
#include "screens/beis.h"
#include "screens/beiw.h"
#include "screens/bek.h"
#include "screens/bem.h"
#include "screens/bes.h"
#include "screens/bfa.h"
#include "screens/bfh.h"
#include "screens/bfp.h"
#include "screens/bga.h"
#include "screens/bgm.h"
#include "screens/bgz.h"
#include "screens/bha.h"
#include "screens/bhkh.h"
#include "screens/bhkm.h"
#include "screens/bhks.h"
#include "screens/bhkw.h"
#include "screens/bhm.h"
#include "screens/bif.h"
#include "screens/bim.h"
#include "screens/bla.h"
#include "screens/bma.h"
#include "screens/bpb.h"
#include "screens/bra.h"
#include "screens/brt.h"
#include "screens/bsd.h"
#include "screens/bse.h"
#include "screens/bsp.h"
#include "screens/bspm.h"
#include "screens/bsvm.h"
#include "screens/btc.h"
#include "screens/bte.h"
#include "screens/bud.h"
#include "screens/bwd.h"
#include "screens/bww.h"
#include "screens/bwwm.h"
#include "screens/bwws.h"
#include "screens/bzps.h"
#include "spine/ui_spine.h"
#include "widgets/abf.h"

// The screens the spine opens; the keys of a screen the panel does not have do nothing.
const UI_Screens UI_screens{
    &BLA_Laufbalkenanzeige,  &BGA_Grundanzeige,   &BGM_Grundmenue,
    &BMA_BedienungGesperrt,  &BHA_Hilfeanzeige,   &BSVM_Servicemenue,
    &BCPM_Codierung_2_Menue, &BTC_TeilnehmerWink, [] { BRA_SetAngle(0); },
};

// Calls each module's own reset. A module that keeps list positions or return states and is not
// called here carries them over a panel start. BWWM, BWWS and BZPS each hold a separate memory, so
// the hot-water menu and both of its clocks need their own call.
void UI_ResetScreens()
{
    BGA_Reset();
    BGM_Reset();
    BEE_Reset();
    BFA_Reset();
    BMA_Reset();
    BSD_Reset();
    BSE_Reset();
    BFH_Reset();
    BWD_Reset();
    BGZ_Reset();
    BEID_Reset();
    BHKM_Reset();
    BHKW_Reset();
    BWWM_Reset();
    BSVM_Reset();
    BIF_Reset();
    BTC_Reset();
    BSPM_Reset();
    BCPM_Reset();
    BCP_Reset();
    BRT_Reset();
    BWW_Reset();
    BBE_Reset();
    BPB_Reset();
    BSP_Reset();
    BHKH_Reset();
    BHKS_Reset();
    BFP_Reset();
    BWWS_Reset();
    BZPS_Reset();
    BDM_Reset();
    BDAA_Reset();
    BDA1_Reset();
    BDA2_Reset();
    BDAW_Reset();
    BDAS_Reset();
    BDAK_Reset();
    BEM_Reset();
    BUD_Reset();
    BES_Reset();
    BEK_Reset();
    BHM_Reset();
    BEH_Reset();
    BTE_Reset();
    BBHK_Reset();
    BEIM_Reset();
    BEIA_Reset();
    BEI1_Reset();
    BEI2_Reset();
    BEIW_Reset();
    BEIS_Reset();
    BIM_Reset();
    // ABF is a widget rather than a screen, yet it is reset here with the screens.
    ABF_Reset();
}
