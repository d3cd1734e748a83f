#include "screens/bes.h"

#include <array>

#include "data/datapool.h"
#include "display/lcd.h"
#include "link/dis.h"
#include "screens/bem.h"
#include "spine/ui_spine.h"
#include "widgets/abf.h"
#include "widgets/fus.h"
#include "widgets/kop.h"
#include "widgets/men.h"
#include "widgets/screen.h"

namespace {

constexpr int16_t CODE_BEFORE_END = 30; // the code ends this far before the row's end
constexpr uint8_t LAST_TOP = TXT_LANGUAGE_COUNT - MEN_STD_LINES;
constexpr GFX_Rect NAME_AREA{0, 28, 239, 131};
constexpr StateHandler ASSISTANT = nullptr; // BIA_InbetriebnahmeAssistent, not in the panel

// A row in its own language: the catalogue is switched to it for the two texts and back.
void languageRow(uint8_t row, const GFX_Rect& r)
{
    char name[64];
    char code[8];
    const uint8_t shown = TXT_GetLanguage();
    TXT_SetLanguage(row);
    TXT_GetInto(TXT_SPRACHNAME, name, sizeof name);
    TXT_GetInto(TXT_LAENDERKENNUNG, code, sizeof code);
    TXT_SetLanguage(shown);
    GFX_TextInRect(name, r, GFX_ALIGN_LEFT_CENTER);
    GFX_TextInRect(code, {r.x0, r.y0, static_cast<int16_t>(r.x1 - CODE_BEFORE_END), r.y1},
                   GFX_ALIGN_RIGHT_CENTER);
    MEN_DrawOption(r, row == shown);
}

constexpr std::array<MEN_Row, TXT_LANGUAGE_COUNT> languageRows()
{
    std::array<MEN_Row, TXT_LANGUAGE_COUNT> rows{};
    for (MEN_Row& row : rows)
        row = {.help = HLP_BEM_SPRACHE, .draw = languageRow};
    return rows;
}
constexpr std::array<MEN_Row, TXT_LANGUAGE_COUNT> ROWS = languageRows();

MEN_Memory memory;
bool firstStart = false;
uint8_t languageAtEntry = 0;

constexpr MEN_Screen MENU{
    .self = &BES_EinstellungSprache, .rows = ROWS, .memory = &memory, .title = TXT_SPRACHE};

// Back to the settings, or on the first start to the assistant.
void leave(Hsm& me, uint32_t assistantReason)
{
    if (firstStart)
        UI_Back(me, ASSISTANT, assistantReason);
    else
        UI_Back(me, &BEM_EinstellungenMenue, PAR_BACK);
}

// Reason 4 comes back to the saved position; any other starts on the language shown, with the
// one before it above.
void init(uint32_t reason)
{
    if (reason == PAR_BACK) {
        MEN_RestorePosition(MENU);
    } else {
        firstStart = reason == PAR_ASSISTANT;
        languageAtEntry = TXT_GetLanguage();
        const uint8_t top = languageAtEntry == 0 ? 0 : languageAtEntry - 1;
        MEN_SetPosition(top < LAST_TOP ? top : LAST_TOP, languageAtEntry);
    }
    memory.hint = FUS_HINT_SELECT;
    MEN_ScreenDraw(MENU);
}

// The catalogue switches at once, and the controller learns the language with the contrast.
void choose(Hsm& me)
{
    DAT_SetLanguageIndex(MEN_GetCursor());
    DAT_ApplyDisplaySettings();
    DIS_SendDisplaySettings();
    UI_Continue(me, &BES_EinstellungSpracheFeedback);
}

StateHandler einstellungSprache(Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_INIT: init(e.par); return nullptr;
    case SIG_KEY_OK: choose(me); return nullptr;
    case SIG_KEY_BACK: leave(me, PAR_ASSISTANT_BACK); return nullptr;
    case SIG_KEY_MENU: return firstStart ? nullptr : &BMM_Menuemonitor;
    // Nothing in the list changes by itself.
    case SIG_TICK_5S: return &BMM_Menuemonitor;
    }
    return MEN_Handle(MENU, me, e) ? nullptr : &BMM_Menuemonitor;
}

// --- the confirmation, in the language chosen ------------------------------------------------

void drawFeedback()
{
    GFX_Clear();
    KOP_DrawLeft(TXT_SPRACHE);
    KOP_DrawLine();
    ABF_DrawStatement(TXT_SPRACHNAME, NAME_AREA);
    FUS_DrawHint(TXT_GetLanguage() != languageAtEntry ? FUS_HINT_TAKEN : FUS_HINT_IS_SET);
    lcd_refresh();
}

StateHandler einstellungSpracheFeedback(Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_ENTRY: return nullptr;
    case SIG_INIT:
        drawFeedback();
        UI_StartScreenTimer(FUS_HINT_TICKS);
        return nullptr;
    case SIG_EXIT: UI_ScreenExit(); return nullptr;
    case SIG_KEY_UP:
    case SIG_KEY_LEFT:
    case SIG_KEY_DOWN:
    case SIG_KEY_RIGHT:
    case SIG_KEY_OK:
    // The assistant takes the step as done, as after its date.
    case UI_SCREEN_TIMEOUT: leave(me, PAR_ASSISTANT_DATE_SET); return nullptr;
    case SIG_KEY_BACK: leave(me, PAR_ASSISTANT_BACK); return nullptr;
    case SIG_KEY_MENU: return firstStart ? nullptr : &BMM_Menuemonitor;
    }
    return &BMM_Menuemonitor;
}

} // namespace

HSM_STATE(BES_EinstellungSprache, einstellungSprache);
HSM_STATE(BES_EinstellungSpracheFeedback, einstellungSpracheFeedback);

void BES_Reset()
{
    MEN_ResetMemory(memory);
    firstStart = false;
    languageAtEntry = 0;
}
