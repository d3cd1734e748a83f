/*
 * The settings menu's seven rows each open a settings screen and carry its help. The language row
 * draws its own label followed by the code of the language now shown. The circuit labels and the
 * basic setting both open BHKW_HKWahl and differ only in .next, the state that follows the circuit
 * choice. Back leads to BGM_Grundmenue with PAR_BACK, and every event goes to MEN_Handle.
 */
#include "screens/bem.h"

#include <array>

#include "screens/bbhk.h"
#include "screens/bek.h"
#include "screens/bes.h"
#include "screens/bgm.h"
#include "screens/bhkg.h"
#include "screens/bhkw.h"
#include "screens/bhm.h"
#include "screens/bte.h"
#include "screens/bud.h"
#include "spine/ui_spine.h"
#include "widgets/men.h"

namespace {

// "Sprache" and, after a blank, the code of the language now shown ("DE").
void languageRow(uint8_t, const GFX_Rect& r)
{
    // The blank overwrites position n, where the label ends. The code is read right after it into
    // what is left of the 64 bytes.
    char text[64];
    const uint16_t n = TXT_GetInto(TXT_SPRACHE, text, sizeof text - 1);
    text[n] = ' ';
    TXT_GetInto(TXT_LAENDERKENNUNG, text + n + 1, static_cast<uint16_t>(sizeof text - n - 1));
    GFX_TextInRect(text, r, GFX_ALIGN_LEFT_CENTER);
}

// The circuit labels and the reset need a circuit first: they open the circuit selection and
// tell it which function follows.
constexpr std::array<MEN_Row, 7> ROWS{{
    {.text = TXT_UHRZEIT_DATUM,
     .target = &BUD_DatumUhrzeitMenue,
     .reason = PAR_SETTINGS,
     .help = HLP_BEM_UHRZEIT_DATUM},
    {.target = &BES_EinstellungSprache, .help = HLP_BEM_SPRACHE, .draw = languageRow},
    {.text = TXT_KONTRAST, .target = &BEK_EinstellungKontrast, .help = HLP_BEM_KONTRAST},
    {.text = TXT_HELLIGKEIT, .target = &BHM_HelligkeitMenue, .help = HLP_BEM_HELLIGKEIT},
    {.text = TXT_TEMPERATUREINHEIT,
     .target = &BTE_TemperatureinheitEinstellen,
     .help = HLP_BEM_TEMPERATUREINHEIT},
    {.text = TXT_HEIZKREISBESCHRIFTUNG,
     .target = &BHKW_HKWahl,
     .help = HLP_BEM_HEIZKREISBESCHRIFTUNG,
     .next = &BBHK_BeschriftungDialog},
    {.text = TXT_GRUNDEINSTELLUNG,
     .target = &BHKW_HKWahl,
     .help = HLP_BEM_GRUNDEINSTELLUNG,
     .next = &BHKG_HKGrundeinstellung},
}};

MEN_Memory memory;

constexpr MEN_Screen MENU{.self = &BEM_EinstellungenMenue,
                          .rows = ROWS,
                          .memory = &memory,
                          .title = TXT_EINSTELLUNGEN,
                          .back = &BGM_Grundmenue,
                          .backReason = PAR_BACK};

StateHandler einstellungenMenue(Hsm& me, const Event& e)
{
    return MEN_Handle(MENU, me, e) ? nullptr : &BMM_Menuemonitor;
}

} // namespace

HSM_STATE(BEM_EinstellungenMenue, einstellungenMenue);

void BEM_Reset() { MEN_ResetMemory(memory); }
