/*
 * Lists the resettable counters of the diagnosis, each with its current value, and resets the one
 * chosen after a yes/no question. One table, ITEMS, holds each item's line text, question text,
 * visibility test, value drawer and reset action, and a static_assert keeps it indexed by
 * BGZ_Item, so the public BGZ_ functions only look up a row. The menu state shows MENU_ITEMS
 * through those functions, and OK stores the item in chosen and moves to the question. Yes resets
 * and shows the feedback, while No, Back and the feedback's end return to the menu with PAR_BACK.
 * BGZ_Reset clears the shared menu memory, opener and chosen.
 */
#include "screens/bgz.h"

#include <array>

#include "data/datapool.h"
#include "link/dis.h"
#include "spine/ui_spine.h"
#include "widgets/abf.h"
#include "widgets/fmt.h"
#include "widgets/men.h"
#include "widgets/screen.h"

namespace {

bool always() { return true; }
// The single-stage "Burner" row and the two stage rows use opposite tests, so only one form of the
// burner hours is shown at a time.
bool singleStage() { return !DAT_TwoStageBurner(); }
// The solar rows need both a solar system and the controller's permission to show its counters.
bool solar() { return DAT_GetSolarPresent() && DAT_SolarCountersShown(); }
bool fuelReported() { return DAT_GetFlag(DatFlag::FuelConsumptionReported); }
bool outsideTempReported() { return DAT_GetFlag(DatFlag::OutsideTempReported); }

void drawText(const char* text, const GFX_Rect& r)
{
    // Every value is right-aligned and vertically centred in the space the menu row gives it.
    GFX_TextInRect(text, r, GFX_ALIGN_RIGHT_CENTER);
}

// A count with its unit straight after it.
template <uint32_t (*get)(), TextId unit = TXT_NONE> void drawCount(const GFX_Rect& r)
{
    // The number is formatted first and its length n says where the unit goes, with no space
    // between. For example, 1234 hours gives "1234" with n = 4, and the unit text is written from
    // text+4 with at most 28 bytes of room.
    char text[32];
    const uint8_t n = FMT_Uint(get(), text);
    text[n] = '\0';
    // The unit is a template argument, so counts without one, such as burner starts, draw the bare
    // number.
    if (unit != TXT_NONE) TXT_GetInto(unit, text + n, static_cast<uint16_t>(sizeof text - n));
    drawText(text, r);
}

uint32_t solarPumpHours() { return DAT_GetSolarPumpHours(); }

void drawOutsideTempDamped(const GFX_Rect& r)
{
    char text[16];
    FMT_Temperature(text, sizeof text, DAT_ToDisplayTemp(DAT_GetOutsideTempDamped()), false);
    drawText(text, r);
}

// The counter number is one of the solar constants below and is passed to the controller as it
// stands.
void resetSolar(uint8_t counter) { DIS_SendSolarCounterReset(counter); }

// The controller's numbers of the solar counters (command 229 on message 17).
constexpr uint8_t SOLAR_PUMP_HOURS = 7, SOLAR_ENERGY = 8, SOLAR_STAGNATION = 11,
                  SOLAR_PUMP_STARTS = 12, NIGHT_CIRCULATION = 13, DIFF_TEMP_MONITOR = 14;

// The burner's counters, in the order both "all" resets send them.
void resetBurnerCounters()
{
    // Starts and stage-1 hours are always sent, stage-2 hours only for a two-stage burner, and
    // fuel only when the controller reports it.
    DIS_SendCounterReset(StatisticsCounter::BurnerStarts);
    DIS_SendCounterReset(StatisticsCounter::HoursStage1);
    if (DAT_TwoStageBurner()) DIS_SendCounterReset(StatisticsCounter::HoursStage2);
    if (fuelReported()) DIS_SendCounterReset(StatisticsCounter::FuelConsumption);
}

// The full reset also clears the damped outside temperature if reported, then all six solar
// counters only when solar() holds.
void resetAll()
{
    if (outsideTempReported()) DIS_SendDampedOutsideTempReset();
    resetBurnerCounters();
    if (!solar()) return;
    for (uint8_t counter : {SOLAR_ENERGY, SOLAR_PUMP_HOURS, SOLAR_PUMP_STARTS, SOLAR_STAGNATION,
                            NIGHT_CIRCULATION, DIFF_TEMP_MONITOR})
        resetSolar(counter);
}

// The end user's reset leaves the damped outside temperature alone and of the solar counters
// touches only energy and pump hours.
void resetAllEndUser()
{
    resetBurnerCounters();
    if (!solar()) return;
    resetSolar(SOLAR_ENERGY);
    resetSolar(SOLAR_PUMP_HOURS);
}

// One row of ITEMS; text is the menu line and question is what the yes/no screen asks.
struct Item {
    BGZ_Item item;
    TextId text;
    TextId question;
    bool (*shown)();
    void (*draw)(const GFX_Rect& r); // null: no value
    // Called with no arguments, so each per-counter lambda fixes which counter it resets.
    void (*reset)();
};

// Every item that can be reset: its line, its question, when it is shown, its value and its
// reset, one row per item in the order of BGZ_Item.
constexpr std::array<Item, static_cast<size_t>(BGZ_Item::Count)> ITEMS{{
    {BGZ_Item::OutsideTempDamped, TXT_AUSSENTEMPERATUR, TXT_AUSSENTEMPERATUR_GEDAEMPFT,
     outsideTempReported, drawOutsideTempDamped, DIS_SendDampedOutsideTempReset},
    {BGZ_Item::Burner, TXT_BRENNER, TXT_BRENNER, singleStage,
     drawCount<DAT_GetOperatingHoursStage1, TXT_EINHEIT_H>,
     [] { DIS_SendCounterReset(StatisticsCounter::HoursStage1); }},
    {BGZ_Item::BurnerStage1, TXT_BRENNER_STUFE_1, TXT_BRENNER_STUFE_1, DAT_TwoStageBurner,
     drawCount<DAT_GetOperatingHoursStage1, TXT_EINHEIT_H>,
     [] { DIS_SendCounterReset(StatisticsCounter::HoursStage1); }},
    {BGZ_Item::BurnerStage2, TXT_BRENNER_STUFE_2, TXT_BRENNER_STUFE_2, DAT_TwoStageBurner,
     drawCount<DAT_GetOperatingHoursStage2, TXT_EINHEIT_H>,
     [] { DIS_SendCounterReset(StatisticsCounter::HoursStage2); }},
    {BGZ_Item::BurnerStarts, TXT_BRENNERSTARTS, TXT_BRENNERSTARTS, always,
     drawCount<DAT_GetBurnerStarts>, [] { DIS_SendCounterReset(StatisticsCounter::BurnerStarts); }},
    {BGZ_Item::FuelConsumption, TXT_BRENNST_VERBR, TXT_BRENNST_VERBR, fuelReported,
     drawCount<DAT_GetFuelConsumption>,
     [] { DIS_SendCounterReset(StatisticsCounter::FuelConsumption); }},
    {BGZ_Item::SolarPumpHours, TXT_SOLARPUMPE, TXT_SOLARPUMPE, solar,
     drawCount<solarPumpHours, TXT_EINHEIT_H>, [] { resetSolar(SOLAR_PUMP_HOURS); }},
    {BGZ_Item::SolarEnergy, TXT_SOLARENERGIE, TXT_SOLARENERGIE, solar,
     drawCount<DAT_GetSolarEnergy, TXT_EINHEIT_KWH>, [] { resetSolar(SOLAR_ENERGY); }},
    {BGZ_Item::SolarPumpStarts, TXT_SOLARPUMPE_STARTS, TXT_SOLARPUMPE_STARTS, solar,
     drawCount<DAT_GetSolarPumpStarts>, [] { resetSolar(SOLAR_PUMP_STARTS); }},
    {BGZ_Item::SolarStagnation, TXT_SOLAR_STAGNATION, TXT_SOLAR_STAGNATION, solar,
     drawCount<DAT_GetSolarStagnationHours, TXT_EINHEIT_H>, [] { resetSolar(SOLAR_STAGNATION); }},
    {BGZ_Item::NightCirculation, TXT_NACHTZIRKULATION, TXT_NACHTZIRKULATION, solar,
     drawCount<DAT_GetNightCirculationCount>, [] { resetSolar(NIGHT_CIRCULATION); }},
    {BGZ_Item::DiffTempMonitor, TXT_DIFF_T_UEBERWACH, TXT_DIFF_T_UEBERWACH, solar,
     drawCount<DAT_GetDiffTempMonitorCount>, [] { resetSolar(DIFF_TEMP_MONITOR); }},
    {BGZ_Item::All, TXT_ALLE_DATEN, TXT_ALLE_DATEN, always, nullptr, resetAll},
    {BGZ_Item::AllEndUser, TXT_ALLE_DATEN, TXT_ALLE_DATEN, always, nullptr, resetAllEndUser},
}};

// Checks at compile time that row i describes item i, which is what lets itemOf index ITEMS by the
// enum value.
constexpr bool itemsInOrder()
{
    for (size_t i = 0; i < ITEMS.size(); ++i)
        if (static_cast<size_t>(ITEMS[i].item) != i) return false;
    return true;
}
static_assert(itemsInOrder(), "one row per item, in the order of BGZ_Item");

// Any value past the table, such as BGZ_Item::Count (14 against 14 rows), falls back to the All
// row instead of reading beyond the array.
const Item& itemOf(BGZ_Item item)
{
    const auto i = static_cast<size_t>(item);
    return ITEMS[i < ITEMS.size() ? i : static_cast<size_t>(BGZ_Item::All)];
}

// --- the menu ----------------------------------------------------------------------------------

// The service level's list: every item but the end user's "all".
constexpr std::array<BGZ_Item, 13> MENU_ITEMS{BGZ_Item::OutsideTempDamped,
                                              BGZ_Item::Burner,
                                              BGZ_Item::BurnerStage1,
                                              BGZ_Item::BurnerStage2,
                                              BGZ_Item::BurnerStarts,
                                              BGZ_Item::FuelConsumption,
                                              BGZ_Item::SolarPumpHours,
                                              BGZ_Item::SolarEnergy,
                                              BGZ_Item::SolarPumpStarts,
                                              BGZ_Item::SolarStagnation,
                                              BGZ_Item::NightCirculation,
                                              BGZ_Item::DiffTempMonitor,
                                              BGZ_Item::All};

// The menu passes a row index; the row's item comes from MENU_ITEMS. The last row, All, has no
// draw function and shows nothing.
void drawValue(uint8_t row, const GFX_Rect& r) { BGZ_DrawItemValue(MENU_ITEMS[row], r); }
// A hidden row is skipped by the menu; All is always shown.
bool rowShown(uint8_t row) { return BGZ_ItemShown(MENU_ITEMS[row]); }

// Built at compile time from the table's texts, so the menu lines always match the items; every
// row shares drawValue and tells it apart by the row index.
constexpr auto ROWS = [] {
    std::array<MEN_Row, MENU_ITEMS.size()> rows{};
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = {.text = ITEMS[static_cast<size_t>(MENU_ITEMS[i])].text, .draw = drawValue};
    return rows;
}();

MEN_Memory memory;
constexpr MEN_Screen MENU{.self = &BGZ_GrundstellungZaehlerMenue,
                          .rows = ROWS,
                          .memory = &memory,
                          .title = TXT_DATEN_ZURUECKSETZEN,
                          .rowShown = rowShown};

// Null until the menu is entered by navigation; with null, Back uses UI_Return instead of
// reopening a known menu.
StateHandler opener = nullptr; // the diagnosis menu
// Kept from OK through the question and the feedback, since both screens read it.
BGZ_Item chosen = BGZ_Item::All;

void backToMenu(Hsm& me) { UI_Back(me, &BGZ_GrundstellungZaehlerMenue, PAR_BACK); }

StateHandler grundstellungZaehlerMenue(Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_INIT:
        // Only a navigating entry records the opener, so coming back from the question with
        // PAR_BACK keeps the menu that first opened this list.
        if (e.par == PAR_NAVIGATE) opener = BMM_LastMenuChild();
        break;
    case SIG_KEY_OK:
        // OK on a row that is currently hidden does nothing.
        if (!MEN_IsVisible(MEN_GetCursor())) return nullptr;
        // The cursor is used as an index into MENU_ITEMS, the same order as ROWS.
        chosen = MENU_ITEMS[MEN_GetCursor()];
        UI_Continue(me, &BGZ_LoeschenDialog);
        return nullptr;
    case SIG_KEY_BACK:
        if (opener != nullptr)
            UI_Open(me, opener, PAR_BACK);
        else
            UI_Return(me, nullptr, PAR_BACK);
        return nullptr;
    case SIG_HELP_REQUEST: return &BMM_Menuemonitor; // the items have no help of their own
    }
    // Events the menu does not handle go up to the menu monitor.
    return MEN_Handle(MENU, me, e) ? nullptr : &BMM_Menuemonitor;
}

// --- the question and its feedback -------------------------------------------------------------

void reset(Hsm& me)
{
    // The reset is sent before the feedback screen appears.
    BGZ_ResetItem(chosen);
    UI_Continue(me, &BGZ_Feedback);
}

// The question names the item chosen.
ABF_Question question{
    .title = TXT_DATEN_ZURUECKSETZEN, .yes = reset, .no = backToMenu, .back = backToMenu};

StateHandler loeschenDialog(Hsm& me, const Event& e)
{
    // The question text is set on every event, because chosen can differ each time the dialog is
    // entered.
    question.question = BGZ_ItemQuestion(chosen);
    return ABF_HandleQuestion(question, me, e) ? nullptr : &BMM_Menuemonitor;
}

// The feedback redraws the same question, so it still names the item just reset.
constexpr ABF_Feedback FEEDBACK{.draw = [] { ABF_DrawQuestion(question, false); },
                                .done = backToMenu};

StateHandler feedback(Hsm& me, const Event& e)
{
    return ABF_HandleFeedback(FEEDBACK, me, e) ? nullptr : &BMM_Menuemonitor;
}

} // namespace

HSM_STATE(BGZ_GrundstellungZaehlerMenue, grundstellungZaehlerMenue);
HSM_STATE(BGZ_LoeschenDialog, loeschenDialog);
HSM_STATE(BGZ_Feedback, feedback);

TextId BGZ_ItemText(BGZ_Item item) { return itemOf(item).text; }
TextId BGZ_ItemQuestion(BGZ_Item item) { return itemOf(item).question; }
bool BGZ_ItemShown(BGZ_Item item) { return itemOf(item).shown(); }

void BGZ_DrawItemValue(BGZ_Item item, const GFX_Rect& r)
{
    // Only the two "all" items have no draw function, so nothing is drawn for them.
    if (itemOf(item).draw != nullptr) itemOf(item).draw(r);
}

// For an out-of-range item itemOf picks All, so the full reset runs.
void BGZ_ResetItem(BGZ_Item item) { itemOf(item).reset(); }

void BGZ_Reset()
{
    // Position, opener and chosen go back to their starting values, matching the state before any
    // navigation.
    MEN_ResetMemory(memory);
    opener = nullptr;
    chosen = BGZ_Item::All;
}
