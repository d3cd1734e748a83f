#include "screens/bif.h"

#include <array>

#include "data/datapool.h"
#include "screens/bspm.h"
#include "screens/bsvm.h"
#include "screens/btc.h"
#include "screens/bwd.h"
#include "spine/ui_spine.h"
#include "widgets/men.h"

namespace {

bool lonModule() { return DAT_LonModulePresent(); }
// The controller offers the check only when its network can answer one.
bool participantCheck() { return lonModule() && DAT_GetFlag(DatFlag::ParticipantCheckAvailable); }
bool heatOutputLimited() { return DAT_GetBurnerType() == 0; }
bool fanSpeedLimited() { return DAT_GetBurnerType() == 1; }

// The tools of a first start and of a service visit. OK does nothing on a row whose screen the
// panel does not have.
constexpr std::array<MEN_Row, 7> ROWS{{
    {.text = TXT_TEILNEHMER_CHECK, .target = &BTC_AufbauTeilnehmerListe, .shown = participantCheck},
    {.text = TXT_SERVICE_PIN, .target = &BSPM_ServicePinMessage, .shown = lonModule},
    {.text = TXT_WARTUNG_RESET, .target = &BWD_WartungsReset},
    {.text = TXT_BEFUELLUNG, .target = nullptr /* BBF_Befuellung */},
    {.text = TXT_ENTLUEFTUNG, .target = nullptr /* BEG_Entlueftung */},
    {.text = TXT_MAXIMALE_HEIZLEISTUNG,
     .target = nullptr /* BMH_Startabfrage */,
     .shown = heatOutputLimited},
    {.text = TXT_MAXIMALE_GEBLAESEDREHZAHL,
     .target = nullptr /* BMG_Startabfrage */,
     .shown = fanSpeedLimited},
}};

MEN_Memory memory;
// The rows follow the controller's module and burner: coming back keeps the chosen row even
// when rows above it appeared or went meanwhile.
constexpr MEN_Screen MENU{.self = &BIF_InbetriebnahmeMenue,
                          .rows = ROWS,
                          .memory = &memory,
                          .title = TXT_SERVICEFUNKTIONEN,
                          .back = &BSVM_Servicemenue,
                          .restore = MEN_Restore::Reposition};

StateHandler inbetriebnahmeMenue(Hsm& me, const Event& e)
{
    // The rows have no help of their own: the general help.
    if (e.sig == SIG_HELP_REQUEST) return &BMM_Menuemonitor;
    return MEN_Handle(MENU, me, e) ? nullptr : &BMM_Menuemonitor;
}

} // namespace

HSM_STATE(BIF_InbetriebnahmeMenue, inbetriebnahmeMenue);

void BIF_Reset() { MEN_ResetMemory(memory); }
