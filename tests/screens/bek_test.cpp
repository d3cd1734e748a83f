// The contrast screen: its steps go through the contrast state and stop at 0 and 99; OK takes
// the contrast over, Back before it brings back the contrast of entry.
#include "display/lcd.h"
#include "link/dis.h"
#include "screens/bek.h"
#include "screens/screen_fixture.h"
#include "sim/hal/keys.h"
#include "spine/ui_spine.h"
#include "widgets/screen.h"

namespace {

// Each case opens the screen afresh with open(), which stores the contrast, applies it and
// initialises the link before the screen is entered.
class Contrast : public ScreenTest {
  protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        startToBasicDisplay();
    }
    void open(uint8_t contrast)
    {
        DAT_SetDisplayContrast(contrast);
        DAT_ApplyDisplaySettings();
        DIS_InitLink();
        UI_Open(*EVT_Machine(PRIO_UI), &BEK_EinstellungKontrast);
        // run(100) lets the screen's entry work finish before its state is checked.
        run(100);
        ASSERT_EQ(state(), "BEK_EinstellungKontrast");
    }
    // The contrast of the last display-settings command queued; -1 when none is.
    static int lastSent()
    {
        int contrast = -1;
        for (uint8_t i = 0; i < DIS_QueueCount(); ++i) {
            const auto e = DIS_QueuedEntry(i);
            // Later matches overwrite earlier ones, so the value returned is byte 5 of the last
            // queued entry whose byte 3 is 234.
            if (e[3] == 234) contrast = e[5];
        }
        return contrast;
    }
    // Returns the rightmost lit pixel of row 78 between x 20 and 218, or 19 when none is lit. The
    // first test expects 218 at contrast 99 and 20 at contrast 0.
    static int fillEnd()
    {
        int end = 19;
        for (int x = 20; x <= 218; ++x)
            if (pixel(x, 78)) end = x;
        return end;
    }
};

TEST_F(Contrast, StepsStopAtTheEndsAndTheBarFollows)
{
    struct Case {
        uint8_t start;
        int hardkey;
        uint8_t end;
        int fill;
    };
    // Each case starts one or two steps from an end and presses four times, so the later presses
    // test the clamp. For example, 97 with Right goes to 98, then 99, then stays at 99 twice. 1
    // with Down reaches 0 at once and stays there three times.
    for (const Case c : {Case{97, HARDKEY_RIGHT, 99, 218}, Case{98, HARDKEY_UP, 99, 218},
                         Case{2, HARDKEY_LEFT, 0, 20}, Case{1, HARDKEY_DOWN, 0, 20}}) {
        open(c.start);
        for (int i = 0; i < 4; ++i)
            tap(c.hardkey);
        EXPECT_EQ(DAT_GetDisplayContrast(), c.end) << int(c.start);
        EXPECT_EQ(lcd_getContrast(), c.end);
        EXPECT_EQ(lastSent(), c.end);
        EXPECT_EQ(fillEnd(), c.fill);
        EXPECT_TRUE(shows("Übernehmen mit OK"));
        // Back leaves the screen, so the next case's open() starts from the menu again.
        tap(HARDKEY_BACK);
    }
}

TEST_F(Contrast, BackBeforeOkBringsTheContrastOfEntryBackEverywhere)
{
    open(40);
    const int fillAt40 = fillEnd();
    tap(HARDKEY_RIGHT);
    tap(HARDKEY_RIGHT);
    EXPECT_EQ(DAT_GetDisplayContrast(), 42);
    // Two steps up must widen the bar, but the test does not fix by how much.
    EXPECT_GT(fillEnd(), fillAt40);
    tap(HARDKEY_BACK);
    EXPECT_EQ(state(), "BEM_EinstellungenMenue");
    EXPECT_EQ(DAT_GetDisplayContrast(), 40);
    EXPECT_EQ(lcd_getContrast(), 40);
    // Back restores 40 in the store, in the lcd driver and in the last queued command.
    EXPECT_EQ(lastSent(), 40) << "the controller had every step";
}

TEST_F(Contrast, OkTakesTheContrastOverAndASecondOkOrTheTimerReturns)
{
    open(40);
    tap(HARDKEY_LEFT);
    tap(HARDKEY_OK);
    EXPECT_TRUE(shows("Übernommen"));
    EXPECT_EQ(lastSent(), 39);
    tap(HARDKEY_OK);
    EXPECT_EQ(state(), "BEM_EinstellungenMenue");
    EXPECT_EQ(DAT_GetDisplayContrast(), 39);

    open(50);
    tap(HARDKEY_RIGHT);
    tap(HARDKEY_OK);
    tap(HARDKEY_BACK);
    EXPECT_EQ(DAT_GetDisplayContrast(), 51) << "taken over: Back keeps it";

    open(50);
    tap(HARDKEY_RIGHT);
    tap(HARDKEY_OK);
    tap(HARDKEY_RIGHT); // changed again after taking over
    tap(HARDKEY_BACK);
    EXPECT_EQ(DAT_GetDisplayContrast(), 51) << "Back returns to the contrast taken over last";

    open(50);
    tap(HARDKEY_OK);
    // With no key after the first OK, 4.1 s lets the feedback time out and return to the menu.
    run(4100);
    EXPECT_EQ(state(), "BEM_EinstellungenMenue");
}

} // namespace
