/*
 * Lists eight resettable items, asks a yes/no question for the one chosen, resets it and shows a
 * confirmation. OK on a visible row stores the item in chosen and continues to the question. Yes
 * resets it and continues to the feedback; No, Back and the end of the feedback all return to the
 * list with PAR_BACK. Every 5 s rows are shown or hidden again and the values redrawn. opener
 * holds where Back from the list leads.
 */
#include "screens/beid.h"

#include <array>

#include "display/lcd.h"
#include "screens/bgz.h"
#include "spine/ui_spine.h"
#include "widgets/abf.h"
#include "widgets/men.h"
#include "widgets/screen.h"

namespace {

constexpr GFX_Rect CONTENT{0, 28, 239, 131};

// The end user's items; the question of each is its line.
constexpr std::array<BGZ_Item, 8> ITEMS{BGZ_Item::BurnerStage1,    BGZ_Item::BurnerStage2,
                                        BGZ_Item::Burner,          BGZ_Item::BurnerStarts,
                                        BGZ_Item::FuelConsumption, BGZ_Item::SolarPumpHours,
                                        BGZ_Item::SolarEnergy,     BGZ_Item::AllEndUser};

// The label goes left and the item's current value is drawn into the same rectangle; the row index
// selects the item in ITEMS.
void drawRow(uint8_t row, const GFX_Rect& r)
{
    GFX_TextInRect(TXT_Get(BGZ_ItemText(ITEMS[row])), r, GFX_ALIGN_LEFT_CENTER);
    BGZ_DrawItemValue(ITEMS[row], r);
}
bool rowShown(uint8_t row) { return BGZ_ItemShown(ITEMS[row]); }

// Every row shares drawRow and finds its item by index, so ROWS has exactly as many rows as ITEMS.
constexpr auto ROWS = [] {
    std::array<MEN_Row, ITEMS.size()> rows{};
    for (MEN_Row& row : rows)
        row = {.draw = drawRow};
    return rows;
}();

MEN_Memory memory;
// Coming back brings the saved position back even around a row hidden meanwhile.
constexpr MEN_Screen MENU{.self = &BEID_ExpertInfoDatenResetMenue,
                          .rows = ROWS,
                          .memory = &memory,
                          .title = TXT_DATEN_ZURUECKSETZEN,
                          .rowShown = rowShown,
                          .restore = MEN_Restore::Reposition};

// Set only on an init with PAR_NAVIGATE, so returning from the question with PAR_BACK keeps it.
StateHandler opener = nullptr; // the expert information menu
BGZ_Item chosen = BGZ_Item::AllEndUser;

void backToMenu(Hsm& me) { UI_Back(me, &BEID_ExpertInfoDatenResetMenue, PAR_BACK); }

StateHandler expertInfoDatenResetMenue(Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_INIT:
        if (e.par == PAR_NAVIGATE) opener = BMM_LastMenuChild();
        break;
    case SIG_KEY_OK:
        // A cursor resting on a hidden row does nothing, so no question is asked for an item not
        // shown.
        if (!MEN_IsVisible(MEN_GetCursor())) return nullptr;
        chosen = ITEMS[MEN_GetCursor()];
        UI_Continue(me, &BEID_LoeschenDialog);
        return nullptr;
    case SIG_KEY_BACK: UI_Return(me, opener, PAR_BACK); return nullptr;
    // The values are redrawn in place, the hint stays.
    case SIG_TICK_5S:
        // Only the content rectangle is refreshed, leaving title and hint on screen untouched.
        MEN_ApplyVisibility(MENU);
        MEN_Draw();
        lcd_refreshRect(CONTENT);
        return nullptr;
    case SIG_HELP_REQUEST: return &BMM_Menuemonitor; // the items have no help of their own
    }
    return MEN_Handle(MENU, me, e) ? nullptr : &BMM_Menuemonitor;
}

void reset(Hsm& me)
{
    BGZ_ResetItem(chosen);
    UI_Continue(me, &BEID_Feedback, PAR_PLAIN);
}

// The question names the item chosen.
ABF_Question question{
    .title = TXT_DATEN_ZURUECKSETZEN, .yes = reset, .no = backToMenu, .back = backToMenu};

StateHandler loeschenDialog(Hsm& me, const Event& e)
{
    // Set on every event because chosen changes between visits and question is a single shared
    // object.
    question.question = BGZ_ItemQuestion(chosen);
    return ABF_HandleQuestion(question, me, e) ? nullptr : &BMM_Menuemonitor;
}

// The feedback draws the same question object, so it names the item just reset.
constexpr ABF_Feedback FEEDBACK{.draw = [] { ABF_DrawQuestion(question, false); },
                                .done = backToMenu};

StateHandler feedback(Hsm& me, const Event& e)
{
    return ABF_HandleFeedback(FEEDBACK, me, e) ? nullptr : &BMM_Menuemonitor;
}

} // namespace

HSM_STATE(BEID_ExpertInfoDatenResetMenue, expertInfoDatenResetMenue);
HSM_STATE(BEID_LoeschenDialog, loeschenDialog);
HSM_STATE(BEID_Feedback, feedback);

// After a reset Back from the list has no opener until the next navigation entry.
void BEID_Reset()
{
    MEN_ResetMemory(memory);
    opener = nullptr;
    chosen = BGZ_Item::AllEndUser;
}
