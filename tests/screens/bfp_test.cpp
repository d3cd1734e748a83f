// The holiday programme: the rules that move the two days, and what a script cannot set up:
// dates the controller stored beyond the calendar or in the wrong order, and dates it sends
// while the programme is shown.
#include <cstring>
#include <string>

#include "link/dis.h"
#include "screens/bfp.h"
#include "screens/bhkm.h"
#include "screens/screen_fixture.h"
#include "sim/hal/keys.h"
#include "widgets/screen.h"

namespace {

// The stored holiday dates are in seconds, while the BFP_Days fields are whole day numbers. This
// converts between them.
constexpr uint32_t DAY = 86400;
// 20458 × 86400 = 1767571200 s, the midnight that the other test files' Monday 10:00 is built on.
constexpr uint32_t MON_2026_01_05 = 20458;
// This day lies past BFP_LAST_DAY, so it tests the clamp into the calendar.
constexpr uint32_t DAY_2099_06_01 = 47268;

TEST(HolidayDays, AreTakenFromTheStoreWithinTheCalendar)
{
    struct Case {
        uint32_t departure, ret; // stored, seconds
        BFP_Days days;
        const char* why;
    };
    const uint32_t t = MON_2026_01_05;
    // A departure 86399 s into its day still yields that day, so stored seconds are cut down to
    // whole days. A zero departure means nothing is stored. A missing return, or one before the
    // departure, becomes the day after the departure. Dates outside the calendar become its last
    // or first two days.
    const Case cases[] = {
        {0, 0, {t, t, t + 1}, "nothing stored: today and tomorrow"},
        {(t + 3) * DAY + 86399, (t + 9) * DAY, {t, t + 3, t + 9}, "the stored days"},
        {(t + 3) * DAY, 0, {t, t + 3, t + 4}, "no return: the day after the departure"},
        {(t + 3) * DAY, (t + 1) * DAY, {t, t + 3, t + 4}, "a return before the departure"},
        {DAY_2099_06_01 * DAY,
         (DAY_2099_06_01 + 9) * DAY,
         {t, BFP_LAST_DAY - 1, BFP_LAST_DAY},
         "beyond 2098-02-28: brought inside"},
        {1000 * DAY, 1001 * DAY, {t, BFP_FIRST_DAY, BFP_FIRST_DAY + 1}, "before 2009: likewise"},
    };
    for (const Case& c : cases) {
        // today is passed as t in every case, so only departure and ret are compared.
        const BFP_Days d = BFP_DaysFromStore(t, c.departure, c.ret);
        EXPECT_EQ(d.departure, c.days.departure) << c.why;
        EXPECT_EQ(d.ret, c.days.ret) << c.why;
    }
}

TEST(HolidayDays, MoveWithinTodayTheLongestProgrammeAndTheCalendar)
{
    using Rule = bool (*)(BFP_Days&);
    struct Case {
        Rule rule;
        BFP_Days before;
        uint32_t departure, ret;
        bool moved;
        const char* why;
    };
    const uint32_t t = MON_2026_01_05;
    const uint32_t last = BFP_LAST_DAY;
    // The rules keep today <= departure < ret, keep the span at most 365 days, and stay within the
    // calendar. For example, DepartureDown on t+2..t+367 gives t+1..t+366, a 365-day span, and
    // ReturnDown on t+3..t+4 gives t+2..t+3. Either day pushes or drags the other rather than
    // meeting it.
    const Case cases[] = {
        {BFP_DepartureUp, {t, t, t + 1}, t + 1, t + 2, true, "the departure pushes the return"},
        {BFP_DepartureUp, {t, t, t + 5}, t + 1, t + 5, true, "up to the return"},
        {BFP_DepartureUp, {t, last - 1, last}, last - 1, last, false, "a day before the last"},
        {BFP_DepartureUp, {t, last - 2, last - 1}, last - 1, last, true, "onto it"},
        {BFP_DepartureDown, {t, t, t + 1}, t, t + 1, false, "never before today"},
        {BFP_DepartureDown, {t, t + 2, t + 9}, t + 1, t + 9, true, "earlier"},
        {BFP_DepartureDown,
         {t, t + 2, t + 367},
         t + 1,
         t + 366,
         true,
         "365 days at most: the return moves along"},
        {BFP_ReturnUp, {t, t, t + 1}, t, t + 2, true, "later"},
        {BFP_ReturnUp, {t, t, t + 365}, t, t + 365, false, "365 days at most"},
        {BFP_ReturnUp, {t, last - 1, last}, last - 1, last, false, "the calendar's last day"},
        {BFP_ReturnDown, {t, t, t + 5}, t, t + 4, true, "earlier"},
        {BFP_ReturnDown, {t, t + 3, t + 4}, t + 2, t + 3, true, "drags the departure"},
        {BFP_ReturnDown, {t, t, t + 1}, t, t + 1, false, "but not before today"},
        {BFP_ReturnDown,
         {BFP_FIRST_DAY - 9, BFP_FIRST_DAY, BFP_FIRST_DAY + 1},
         BFP_FIRST_DAY,
         BFP_FIRST_DAY + 1,
         false,
         "nor before the calendar's first day"},
    };
    for (const Case& c : cases) {
        BFP_Days d = c.before;
        EXPECT_EQ(c.rule(d), c.moved) << c.why;
        EXPECT_EQ(d.departure, c.departure) << c.why;
        EXPECT_EQ(d.ret, c.ret) << c.why;
        // No rule changes today.
        EXPECT_EQ(d.today, c.before.today) << c.why;
    }
}

// However long a key is held, both days stay whole 32-bit times.
TEST(HolidayDays, TheLastDaysStillFitTheWire)
{
    // From 400 days before the end, 70000 presses of each key are far more than needed to reach
    // the clamp. Pressing on past the clamp must move neither day.
    BFP_Days d{BFP_LAST_DAY - 400, BFP_LAST_DAY - 400, BFP_LAST_DAY - 399};
    for (int i = 0; i < 70000; ++i) {
        BFP_DepartureUp(d);
        BFP_ReturnUp(d);
    }
    EXPECT_EQ(d.departure, BFP_LAST_DAY - 1);
    EXPECT_EQ(d.ret, BFP_LAST_DAY);
    // Departure seconds are the last second of the departure day: (BFP_LAST_DAY − 1) × 86400 +
    // 86399. Return seconds are the first second of the return day: BFP_LAST_DAY × 86400. That is
    // why the two differ by 1 although the days differ by one. Both stay below 2^32.
    EXPECT_EQ(BFP_DepartureSeconds(d.departure), 4044383999u);
    EXPECT_EQ(BFP_ReturnSeconds(d.ret), 4044384000u);
}

// The programme is opened on top of BHKM_HKMenue, and the link is initialised after that menu
// opens.
class HolidayProgramme : public ScreenTest {
  protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        startToBasicDisplay();
        UI_Open(machine(), &BHKM_HKMenue);
        DIS_InitLink();
    }
    static Hsm& machine() { return *EVT_Machine(PRIO_UI); }
    static void open() { UI_Open(machine(), &BFP_FerienProgramm); }
    // Byte 4..7 of the last queued command with this code, little-endian.
    static uint32_t lastTime(uint8_t code)
    {
        uint32_t v = 0;
        for (uint8_t i = 0; i < DIS_QueueCount(); ++i) {
            const auto e = DIS_QueuedEntry(i);
            // Later matches overwrite earlier ones, so the last command with this code wins, and 0
            // is returned when none is queued. e[7] is cast before the 24-bit shift so the top
            // byte is not shifted as an int.
            if (e[3] == code) v = e[4] | e[5] << 8 | e[6] << 16 | static_cast<uint32_t>(e[7]) << 24;
        }
        return v;
    }
};

TEST_F(HolidayProgramme, ADateBeyondTheCalendarIsShownAndSentAsItsLastDays)
{
    // Both stored dates lie past the calendar, so the screen must show them clamped to its last
    // two days.
    DAT_SetHolidayStart(DAY_2099_06_01 * DAY);
    DAT_SetHolidayEnd((DAY_2099_06_01 + 9) * DAY);
    open();
    ASSERT_EQ(state(), "BFP_FerienProgrammMenue");
    EXPECT_TRUE(shows("27.02.2098")) << visibleTexts();
    EXPECT_TRUE(shows("28.02.2098"));
    // Down, OK, OK reaches the departure editor. Up cannot move a departure that sits one day
    // before the last day. OK still sends both clamped dates, under codes 217 and 218.
    tap(HARDKEY_DOWN);
    tap(HARDKEY_OK);
    tap(HARDKEY_OK);
    ASSERT_EQ(state(), "BFP_EditVon");
    tap(HARDKEY_UP);
    tap(HARDKEY_OK);
    EXPECT_EQ(state(), "BFP_FerienFeedback");
    EXPECT_EQ(lastTime(217), BFP_DepartureSeconds(BFP_LAST_DAY - 1));
    EXPECT_EQ(lastTime(218), BFP_ReturnSeconds(BFP_LAST_DAY));
    EXPECT_EQ(DAT_GetHolidayEndPacked(), 0x1C020832u) << "2098-02-28";
}

TEST_F(HolidayProgramme, AStoredReturnBeforeTheDepartureIsTheDayAfterIt)
{
    // The return lies two days before the departure, so the return shown becomes the day after the
    // departure: 08.01 and 09.01.2026.
    DAT_SetHolidayStart((MON_2026_01_05 + 3) * DAY);
    DAT_SetHolidayEnd((MON_2026_01_05 + 1) * DAY);
    open();
    ASSERT_EQ(state(), "BFP_FerienProgrammMenue");
    EXPECT_TRUE(shows("08.01.2026")) << visibleTexts();
    EXPECT_TRUE(shows("09.01.2026"));
}

TEST_F(HolidayProgramme, DatesFromTheControllerReplaceTheShownOnesWhenTheyMakeAProgramme)
{
    DAT_SetHolidayStart((MON_2026_01_05 + 3) * DAY);
    DAT_SetHolidayEnd((MON_2026_01_05 + 5) * DAY);
    open();
    ASSERT_TRUE(shows("10.01.2026"));
    // A return before the departure makes no programme: the dates stay.
    DAT_SetHolidayEnd((MON_2026_01_05 + 2) * DAY);
    // EVT_Run delivers the posted SIG_RX_MSG1 before the shown dates are checked.
    EVT_Post(PRIO_UI, SIG_RX_MSG1);
    EVT_Run();
    EXPECT_TRUE(shows("10.01.2026"));
    // t+20 and t+27 are in order, so they replace the shown dates with 25.01 and 01.02.2026.
    DAT_SetHolidayStart((MON_2026_01_05 + 20) * DAY);
    DAT_SetHolidayEnd((MON_2026_01_05 + 27) * DAY);
    EVT_Post(PRIO_UI, SIG_RX_MSG1);
    EVT_Run();
    EXPECT_EQ(state(), "BFP_FerienProgrammMenue");
    EXPECT_TRUE(shows("25.01.2026")) << visibleTexts();
    EXPECT_TRUE(shows("01.02.2026"));
}

// In a language with long words the label gives way: the date stays whole, with room before it.
TEST_F(HolidayProgramme, ALongLabelIsCutBeforeTheDate)
{
    // Index 9 is the language the test calls Latvian. Applying the display settings before open()
    // makes the screen lay out in it.
    constexpr uint8_t LATVIAN = 9;
    constexpr int16_t FIRST_LINE_Y0 = 29, FIRST_LINE_Y1 = 52;
    DAT_SetHolidayStart((MON_2026_01_05 + 3) * DAY);
    DAT_SetHolidayEnd((MON_2026_01_05 + 5) * DAY);
    DAT_SetLanguageIndex(LATVIAN);
    DAT_ApplyDisplaySettings();
    open();
    ASSERT_EQ(state(), "BFP_FerienProgrammMenue");
    // Takes x0 of the departure date on the first line. Texts starting above y 29 are not taken.
    int16_t dateX0 = -1;
    for (uint16_t i = 0; i < GFX_VisibleTextCount(); ++i)
        if (std::strcmp(GFX_GetVisibleText(i).text, "08.01.2026") == 0 &&
            GFX_GetVisibleText(i).rect.y0 >= FIRST_LINE_Y0)
            dateX0 = GFX_GetVisibleText(i).rect.x0;
    // The date must start right of x 100, and the three pixel columns just left of it must be
    // blank over the whole line height.
    ASSERT_GT(dateX0, 100) << visibleTexts();
    for (int16_t x = static_cast<int16_t>(dateX0 - 3); x < dateX0; ++x)
        for (int16_t y = FIRST_LINE_Y0; y <= FIRST_LINE_Y1; ++y)
            EXPECT_FALSE(GFX_GetPixel(x, y)) << x << "," << y;
}

TEST_F(HolidayProgramme, HelpExplainsEachDay)
{
    open();
    // Without dates set by the test, open() lands in BFP_AbreiseRueckreiseMenue rather than
    // BFP_FerienProgrammMenue.
    ASSERT_EQ(state(), "BFP_AbreiseRueckreiseMenue");
    tap(HARDKEY_HELP);
    EXPECT_EQ(state(), "BHA_Hilfeanzeige");
    EXPECT_TRUE(shows("Abreisetag"));
    // A second Help returns to the screen where Help was pressed.
    tap(HARDKEY_HELP);
    ASSERT_EQ(state(), "BFP_AbreiseRueckreiseMenue");
    // Down, OK opens the return editor, whose help must name the return day.
    tap(HARDKEY_DOWN);
    tap(HARDKEY_OK);
    ASSERT_EQ(state(), "BFP_EditBis");
    tap(HARDKEY_HELP);
    EXPECT_TRUE(shows("Rückreisetag")) << visibleTexts();
    tap(HARDKEY_HELP);
    EXPECT_EQ(state(), "BFP_EditBis");
}

} // namespace
