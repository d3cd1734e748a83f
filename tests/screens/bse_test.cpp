// The solar energy chart: yields rounded to tenths of kWh with the language's separator, the
// scale of a plant without yield, and today's marker blinking only while today is selected.
#include <string>

#include "display/text.h"
#include "kernel/dtm.h"
#include "screens/bse.h"
#include "screens/screen_fixture.h"
#include "sim/hal/keys.h"
#include "widgets/screen.h"

namespace {

class SolarChart : public ScreenTest {
  protected:
    static constexpr int16_t BASE = 80, TODAY_X0 = 216, TODAY_X1 = 234;

    void SetUp() override
    {
        ScreenTest::SetUp();
        startToBasicDisplay();
    }
    static void setYields(uint32_t wattHours)
    {
        auto solar = DAT_Block(DatBlock::Solar);
        auto extra = DAT_Block(DatBlock::Extra);
        for (int i = 0; i < 4; ++i)
            solar[13 + i] = static_cast<uint8_t>(wattHours >> (8 * i));
        for (int day = 0; day < 7; ++day)
            for (int i = 0; i < 4; ++i)
                extra[4 * day + i] = static_cast<uint8_t>(wattHours >> (8 * i));
    }
    static Hsm& machine() { return *EVT_Machine(PRIO_UI); }
    void open()
    {
        UI_Open(machine(), &BSE_Solarenergie);
        run(100);
        ASSERT_EQ(state(), "BSE_Solarenergie");
    }
    static bool rowSet(int16_t y, int16_t x0, int16_t x1)
    {
        for (int16_t x = x0; x <= x1; ++x)
            if (!GFX_GetPixel(x, y)) return false;
        return true;
    }
    static bool rowClear(int16_t y, int16_t x0, int16_t x1)
    {
        for (int16_t x = x0; x <= x1; ++x)
            if (GFX_GetPixel(x, y)) return false;
        return true;
    }
};

TEST_F(SolarChart, YieldsRoundToTenthsWithTheLanguagesSeparator)
{
    struct Case {
        uint32_t wattHours;
        uint8_t language;
        const char* shown;
    };
    const Case cases[] = {
        {1449, 0, "1,4"},
        {1450, 0, "1,5"},
        {0, 0, "0,0"},
        {500, 0, "0,5"},
        {49, 0, "0,0"},
        {50, 0, "0,1"},
        {12345, 0, "12,3"},
        {1450, 3, "1.5"},             // English writes a point
        {0xFFFFFFFF, 0, "4294967,3"}, // the largest count does not wrap round to 0
    };
    for (const Case& c : cases) {
        TXT_SetLanguage(c.language);
        char text[16];
        BSE_FormatTenths(BSE_YieldTenths(c.wattHours), text);
        EXPECT_STREQ(text, c.shown) << c.wattHours;
    }
    TXT_SetLanguage(0);
}

TEST_F(SolarChart, WithoutYieldTheScaleShowsOneTenthAndEveryBarIsOneLine)
{
    setYields(0);
    open();
    EXPECT_TRUE(shows("0,1")) << visibleTexts();
    // Today's bar (selected, solid) is the base line only; the marker stands 2 pixels above.
    EXPECT_TRUE(rowSet(BASE, TODAY_X0, TODAY_X1));
    EXPECT_TRUE(rowClear(BASE - 1, TODAY_X0, TODAY_X1));
    EXPECT_TRUE(rowSet(BASE - 2, TODAY_X0, TODAY_X1));
    // An earlier bar is a hatched base line: every other pixel, 19 pixels wide.
    const int16_t x0 = TODAY_X0 - 24;
    for (int16_t x = x0; x < x0 + 19; ++x)
        EXPECT_EQ(GFX_GetPixel(x, BASE), (x - x0) % 2 == 0) << x;
    EXPECT_FALSE(GFX_GetPixel(x0 + 19, BASE)) << "a bar is 19 pixels wide";
    EXPECT_TRUE(rowClear(BASE - 1, x0, x0 + 18));
}

TEST_F(SolarChart, TodaysMarkerBlinksOnlyWhileTodayIsSelected)
{
    setYields(0);
    open();
    const int16_t marker = BASE - 2;
    EXPECT_TRUE(rowSet(marker, TODAY_X0, TODAY_X1)) << "shown at once";
    run(800);
    EXPECT_TRUE(rowClear(marker, TODAY_X0, TODAY_X1)) << "hidden after 0.8 s";
    run(400);
    EXPECT_TRUE(rowSet(marker, TODAY_X0, TODAY_X1)) << "back after 0.4 s";

    tap(HARDKEY_LEFT);
    EXPECT_EQ(DTM_TimerCounter(SIG_TMR_WAIT), 0) << "no blinking on an earlier day";
    EXPECT_TRUE(rowClear(marker, TODAY_X0, TODAY_X1));
    EXPECT_TRUE(shows("So 04.01.26")) << visibleTexts();
    run(2000);
    EXPECT_TRUE(rowClear(marker, TODAY_X0, TODAY_X1));

    tap(HARDKEY_UP);
    EXPECT_TRUE(rowSet(marker, TODAY_X0, TODAY_X1)) << "today again: the marker shows";
    EXPECT_NE(DTM_TimerCounter(SIG_TMR_WAIT), 0);
    tap(HARDKEY_RIGHT);
    EXPECT_TRUE(shows("Mo 05.01.26")) << "at today Right does nothing";
}

TEST_F(SolarChart, TheLabelsCountBackFromMondayToSunday)
{
    open();
    // Monday 5 January: the day before is Sunday, seven days before Monday again.
    for (int i = 0; i < 7; ++i)
        tap(HARDKEY_DOWN);
    EXPECT_TRUE(shows("Mo 29.12.25")) << visibleTexts();
    tap(HARDKEY_DOWN);
    EXPECT_TRUE(shows("Mo 29.12.25")) << "the seventh day before is the last";
    tap(HARDKEY_OK);
    EXPECT_EQ(state(), "BGA_GrundanzeigeMenue");
}

} // namespace
