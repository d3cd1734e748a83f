// The time and date editors: where each caller's way leads, the steps of a held key, the limits,
// and what reaches the clock and the controller.
#include <cstring>
#include <string>

#include "kernel/dtm.h"
#include "link/dis.h"
#include "screens/bud.h"
#include "screens/screen_fixture.h"
#include "sim/hal/keys.h"
#include "spine/ui_spine.h"
#include "widgets/screen.h"

namespace {

// 20458 days of 86400 s plus 10 × 3600 s. The other times in these tests are built from it.
constexpr uint32_t MONDAY_10_00 = 1767607200; // 2026-01-05 10:00:00, the harness's start

// The link is initialised in SetUp, so queued() sees every command a test causes.
class TimeAndDate : public ScreenTest {
  protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        startToBasicDisplay();
        DIS_InitLink();
    }
    static Hsm& machine() { return *EVT_Machine(PRIO_UI); }
    void setClock(uint32_t seconds)
    {
        // The clock is set through the timer task with the seconds as the parameter. run(100) lets
        // the change take effect before an editor reads the clock.
        EVT_Post(PRIO_TIMER, SIG_SET_CLOCK, seconds);
        run(100);
    }
    void open(StateHandler editor, uint32_t reason)
    {
        // The reason passed to UI_Continue decides where OK and Back lead from the editor, as the
        // first test lays out.
        UI_Continue(machine(), editor, reason);
        run(100);
    }
    // The value right in the row at y (the time row 29, the date row 55).
    static std::string valueAt(int16_t y)
    {
        for (uint16_t i = 0; i < GFX_VisibleTextCount(); ++i) {
            const GFX_VisibleText& t = GFX_GetVisibleText(i);
            // Returns the first text that lies within 23 pixels below y and starts right of x 100,
            // which leaves out the row's label. Returns an empty string when there is none.
            if (t.rect.y0 >= y && t.rect.y1 <= y + 23 && t.rect.x0 > 100) return t.text;
        }
        return "";
    }
    static std::string shownTime() { return valueAt(29); }
    static std::string shownDate() { return valueAt(55); }
    // A key as the key task delivers it, without the key scan's timing.
    void key(Signal sig, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            // SIG_KEY_ANY precedes the key's own signal, and each pass runs the queue, so times
            // presses are times separate deliveries.
            EVT_Post(PRIO_UI, SIG_KEY_ANY);
            EVT_Post(PRIO_UI, sig);
            EVT_Run();
        }
    }
    static bool queued(uint8_t command, uint32_t value)
    {
        for (uint8_t i = 0; i < DIS_QueueCount(); ++i) {
            const auto e = DIS_QueuedEntry(i);
            const uint32_t v = e[4] | e[5] << 8 | e[6] << 16 | static_cast<uint32_t>(e[7]) << 24;
            // Any queued entry matching both the command and the value counts, not only the last
            // one.
            if (e[3] == command && v == value) return true;
        }
        return false;
    }
};

TEST_F(TimeAndDate, EachCallerGoesOnFromTimeToDateAndBackToItself)
{
    struct Case {
        uint32_t reason;
        const char* afterTime; // OK on the unchanged time
        const char* backFromDate;
        const char* afterDate; // OK on the unchanged date
        const char* backFromTime;
    };
    // PAR_SETTINGS and PAR_CLOCK_MESSAGE chain the time editor to the date editor and return to
    // their opener, the settings menu or the basic display. PAR_PLAIN returns each editor to
    // BUD_DatumUhrzeitMenue.
    for (const Case c : {Case{PAR_SETTINGS, "BUD_DatumDialog", "BUD_UhrzeitDialog",
                              "BEM_EinstellungenMenue", "BEM_EinstellungenMenue"},
                         Case{PAR_CLOCK_MESSAGE, "BUD_DatumDialog", "BUD_UhrzeitDialog",
                              "BGA_GrundanzeigeMenue", "BGA_GrundanzeigeMenue"},
                         Case{PAR_PLAIN, "BUD_DatumUhrzeitMenue", "BUD_DatumUhrzeitMenue",
                              "BUD_DatumUhrzeitMenue", "BUD_DatumUhrzeitMenue"}}) {
        open(&BUD_UhrzeitDialog, c.reason);
        tap(HARDKEY_OK);
        EXPECT_EQ(state(), c.afterTime) << c.reason;
        open(&BUD_DatumDialog, c.reason);
        tap(HARDKEY_BACK);
        EXPECT_EQ(state(), c.backFromDate) << c.reason;
        open(&BUD_DatumDialog, c.reason);
        tap(HARDKEY_OK);
        EXPECT_EQ(state(), c.afterDate) << c.reason;
        open(&BUD_UhrzeitDialog, c.reason);
        tap(HARDKEY_BACK);
        EXPECT_EQ(state(), c.backFromTime) << c.reason;
    }
}

TEST_F(TimeAndDate, AChangeIsConfirmedAndItsBackKeyReturnsToTheEditorOfTheCaller)
{
    struct Case {
        StateHandler editor;
        uint32_t reason;
        const char* onward;   // any key in the feedback
        const char* backward; // Back in the feedback
    };
    for (const Case c :
         {Case{&BUD_UhrzeitDialog, PAR_SETTINGS, "BUD_DatumDialog", "BUD_UhrzeitDialog"},
          Case{&BUD_DatumDialog, PAR_SETTINGS, "BEM_EinstellungenMenue", "BUD_DatumDialog"},
          Case{&BUD_UhrzeitDialog, PAR_CLOCK_MESSAGE, "BUD_DatumDialog", "BUD_UhrzeitDialog"},
          Case{&BUD_DatumDialog, PAR_CLOCK_MESSAGE, "BGA_GrundanzeigeMenue", "BUD_DatumDialog"},
          Case{&BUD_DatumDialog, PAR_PLAIN, "BUD_DatumUhrzeitMenue", "BUD_DatumUhrzeitMenue"}}) {
        for (bool back : {false, true}) {
            open(c.editor, c.reason);
            // Up changes the value, so OK leads to BUD_Feedback instead of moving on at once.
            tap(HARDKEY_UP);
            tap(HARDKEY_OK);
            ASSERT_EQ(state(), "BUD_Feedback");
            EXPECT_TRUE(shows("Übernommen"));
            // Left stands for any key going onward from the feedback.
            tap(back ? HARDKEY_BACK : HARDKEY_LEFT);
            EXPECT_EQ(state(), back ? c.backward : c.onward) << c.editor->name << " " << c.reason;
        }
    }
    // The feedback also ends by itself.
    open(&BUD_UhrzeitDialog, PAR_SETTINGS);
    tap(HARDKEY_DOWN);
    tap(HARDKEY_OK);
    // The timeout goes where any key would, on to the date editor.
    run(4100);
    EXPECT_EQ(state(), "BUD_DatumDialog");
}

TEST_F(TimeAndDate, TheClockMessageLeadsThroughTimeAndDateBackToTheBasicDisplay)
{
    DAT_SetFlag(DatFlag::ClockMustBeSet, true);
    // dataChanged() lets the UI react to the raised flag, which brings up BMA_UhrzeitStellen.
    dataChanged();
    ASSERT_EQ(state(), "BMA_UhrzeitStellen");
    tap(HARDKEY_OK);
    EXPECT_EQ(state(), "BUD_UhrzeitDialog");
    tap(HARDKEY_UP);
    tap(HARDKEY_OK);
    EXPECT_EQ(state(), "BUD_Feedback");
    EXPECT_FALSE(DAT_GetFlag(DatFlag::ClockMustBeSet));
    tap(HARDKEY_OK);
    EXPECT_EQ(state(), "BUD_DatumDialog");
    tap(HARDKEY_OK);
    EXPECT_EQ(state(), "BGA_GrundanzeigeMenue") << "the message is not shown again";
    // Up added a minute, so 10:00 + 60 s must be queued with code 212. OK on the unchanged date
    // then goes straight to the basic display.
    EXPECT_TRUE(queued(212, MONDAY_10_00 + 60));
}

TEST_F(TimeAndDate, TheCommissioningAssistantsEditorsKeepTheMenuKey)
{
    open(&BUD_UhrzeitDialog, PAR_ASSISTANT);
    tap(HARDKEY_MENU);
    EXPECT_EQ(state(), "BUD_UhrzeitDialog");
    tap(HARDKEY_OK);
    EXPECT_EQ(state(), "BUD_DatumDialog");
    tap(HARDKEY_MENU);
    EXPECT_EQ(state(), "BUD_DatumDialog");
    open(&BUD_UhrzeitDialog, PAR_SETTINGS);
    tap(HARDKEY_MENU);
    EXPECT_EQ(state(), "BGM_Grundmenue") << "elsewhere Menu opens the main menu";
}

TEST_F(TimeAndDate, TheTimeWrapsAtMidnightAndIsSentWithTodaysDateToControllerAndClock)
{
    constexpr uint32_t MONDAY_23_59 = MONDAY_10_00 + 13 * 3600 + 59 * 60;
    // The 30 s past 23:59 are not kept: after Up, exactly midnight is sent.
    setClock(MONDAY_23_59 + 30);
    open(&BUD_UhrzeitDialog, PAR_SETTINGS);
    // The flag is raised after the editor opens, and taking a changed time must clear it.
    DAT_SetFlag(DatFlag::ClockMustBeSet, true);
    EXPECT_EQ(shownTime(), "23:59");
    tap(HARDKEY_UP);
    // 23:59 wraps to 00:00 of the same day, not the next.
    EXPECT_EQ(shownTime(), "00:00");
    EXPECT_EQ(shownDate(), "Mo 05.01.2026") << "the date stays";
    EXPECT_TRUE(shows("Übernehmen mit OK"));
    tap(HARDKEY_OK);
    // 10:00 minus 10 h is Monday's midnight.
    const uint32_t mondayMidnight = MONDAY_10_00 - 10 * 3600;
    EXPECT_TRUE(queued(212, mondayMidnight));
    EXPECT_NE(DIS_SlotState(DIS_MSG_BOILER), SLOT_IDLE) << "message 15 asked for again";
    EXPECT_FALSE(DAT_GetFlag(DatFlag::ClockMustBeSet));
    // The panel's clock may have run on by up to a second since it was set.
    EXPECT_LT(DTM_GetClock() - mondayMidnight, 2u) << "the panel's clock is set too";
}

TEST_F(TimeAndDate, TheDateStaysWithinItsRangeAndKeepsTheTimeOfDay)
{
    constexpr uint32_t DAY = 86400;
    constexpr uint32_t LAST_DAY = 46810; // 28.02.2098
    // The clock starts at 08:00 on the day before the last day.
    setClock((LAST_DAY - 1) * DAY + 8 * 3600);
    open(&BUD_DatumDialog, PAR_SETTINGS);
    EXPECT_EQ(shownDate(), "Do 27.02.2098");
    tap(HARDKEY_RIGHT);
    tap(HARDKEY_UP);
    EXPECT_EQ(shownDate(), "Fr 28.02.2098");
    tap(HARDKEY_OK);
    EXPECT_EQ(state(), "BUD_Feedback");
    const uint32_t sent = LAST_DAY * DAY + 8 * 3600;
    bool found = false;
    // The sent date keeps the time of day. Three candidate seconds allow for the clock running
    // during the test.
    for (uint32_t s = sent; s < sent + 3 && !found; ++s)
        found = queued(213, s);
    EXPECT_TRUE(found) << "the new date at the time of day it is";

    // 14246 days at noon. Down, Left, Down tries to go below 01.01.2009, and the date stays there.
    setClock(14246 * DAY + 12 * 3600); // 02.01.2009
    open(&BUD_DatumDialog, PAR_SETTINGS);
    tap(HARDKEY_DOWN);
    tap(HARDKEY_LEFT);
    tap(HARDKEY_DOWN);
    EXPECT_EQ(shownDate(), "Do 01.01.2009");
}

TEST_F(TimeAndDate, AHeldKeyStepsFasterEveryTwentyFiveKeysUpToTwoHours)
{
    open(&BUD_UhrzeitDialog, PAR_SETTINGS);
    // SIG_KEY_FAST marks the key as held, so the steps grow.
    key(SIG_KEY_FAST);
    // From 10:00: 24 × 2 + 25 × 4 + 6 = 154 minutes, hence 12:34.
    key(SIG_KEY_UP, 50);
    // 24 keys of 2 minutes, 25 of 4, then the first of 6.
    EXPECT_EQ(shownTime(), "12:34");
    // Releasing the key resets the step to one minute.
    key(SIG_KEY_ANY_REL);
    key(SIG_KEY_UP);
    EXPECT_EQ(shownTime(), "12:35") << "released: one minute again";

    key(SIG_KEY_FAST);
    // 1500 held steps take the step to its cap. The next press must add exactly 120 minutes, taken
    // modulo 1440 in case it passes midnight.
    key(SIG_KEY_UP, 25 * 60);
    const std::string before = shownTime();
    key(SIG_KEY_UP);
    const int minutesBefore = std::stoi(before.substr(0, 2)) * 60 + std::stoi(before.substr(3));
    const std::string after = shownTime();
    const int minutesAfter = std::stoi(after.substr(0, 2)) * 60 + std::stoi(after.substr(3));
    EXPECT_EQ((minutesAfter - minutesBefore + 1440) % 1440, 120) << before << " " << after;
}

TEST_F(TimeAndDate, HelpKeepsTheValueBeingEdited)
{
    open(&BUD_UhrzeitDialog, PAR_SETTINGS);
    tap(HARDKEY_DOWN);
    tap(HARDKEY_DOWN);
    // Two Downs from 10:00 give 09:58.
    EXPECT_EQ(shownTime(), "09:58");
    tap(HARDKEY_HELP);
    EXPECT_EQ(state(), "BHA_Hilfeanzeige");
    tap(HARDKEY_BACK);
    EXPECT_EQ(state(), "BUD_UhrzeitDialog");
    // The editor comes back with its changed value, not the clock's.
    EXPECT_EQ(shownTime(), "09:58");
    tap(HARDKEY_OK);
    EXPECT_EQ(state(), "BUD_Feedback") << "still changed";
}

TEST_F(TimeAndDate, TheMenuShowsTheClockTheControllerSends)
{
    UI_Open(machine(), &BUD_DatumUhrzeitMenue, PAR_SETTINGS);
    run(100);
    EXPECT_EQ(shownTime(), "10:00");
    // The link sets the clock before it announces message 2.
    EVT_Post(PRIO_TIMER, SIG_SET_CLOCK, MONDAY_10_00 + 7 * 3600 + 15 * 60);
    // Both events are queued before EVT_Run, the clock first, so the redraw for message 2 reads
    // 17:15.
    EVT_Post(PRIO_UI, SIG_RX_MSG2);
    EVT_Run();
    EXPECT_EQ(shownTime(), "17:15");
    EXPECT_EQ(shownDate(), "Mo 05.01.2026");
}

} // namespace
