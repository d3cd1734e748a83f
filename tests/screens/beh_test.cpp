// The brightness screens: the backlight follows every step, the limits come from the flash image
// (or its defaults when the image gives no range), and OK stores and sends the value.
#include "display/flash.h"
#include "link/dis.h"
#include "screens/beh.h"
#include "screens/screen_fixture.h"
#include "sim/hal/keys.h"
#include "spine/bel.h"
#include "spine/ui_spine.h"
#include "widgets/screen.h"

namespace {

// These four flash parameters are overwritten by the tests; SetUp saves them and TearDown restores
// them, so later tests see the image unchanged.
constexpr FlsParam LIMITS[] = {FlsParam::MinOperatingBacklight, FlsParam::MaxOperatingBacklight,
                               FlsParam::MinIdleBacklight, FlsParam::MaxIdleBacklight};
constexpr int16_t BAR_Y = 78; // a row inside the bar's frame

class Brightness : public ScreenTest {
  protected:
    void SetUp() override
    {
        // The values are saved before ScreenTest::SetUp, which runs the panel against the same
        // flash image.
        for (size_t i = 0; i < std::size(LIMITS); ++i)
            saved[i] = FLS_GetParam(LIMITS[i]);
        ScreenTest::SetUp();
        startToBasicDisplay();
        DIS_InitLink();
    }
    void TearDown() override
    {
        for (size_t i = 0; i < std::size(LIMITS); ++i)
            FLS_SetParam(LIMITS[i], saved[i]);
        ScreenTest::TearDown();
    }
    void open(StateHandler screen)
    {
        UI_Open(*EVT_Machine(PRIO_UI), screen);
        // Running 100 ms lets the screen draw and set the backlight before the test reads them.
        run(100);
    }
    void taps(int hardkey, int n)
    {
        for (int i = 0; i < n; ++i)
            tap(hardkey);
    }
    static bool queued252(uint8_t kind, uint8_t level)
    {
        for (uint8_t i = 0; i < DIS_QueueCount(); ++i) {
            const auto e = DIS_QueuedEntry(i);
            // An entry matches by byte 3 being 252, the kind in byte 4 (1 for operation, 0 for
            // idle in these tests) and the level in byte 5.
            if (e[3] == 252 && e[4] == kind && e[5] == level) return true;
        }
        return false;
    }
    // The last column of the bar's fill (the frame's right side, x 219, is not counted).
    static int fillEnd()
    {
        // Returns 19 when no column from 20 to 218 is lit; in these tests an empty bar yields 20.
        int end = 19;
        for (int x = 20; x <= 218; ++x)
            if (pixel(x, BAR_Y)) end = x;
        return end;
    }
    uint8_t saved[std::size(LIMITS)]{};
};

TEST_F(Brightness, TheBacklightFollowsEachStepAndReturnsToTheStoredLevelOnLeaving)
{
    const uint8_t stored = DAT_GetBrightnessOperation();
    open(&BEH_HelligkeitBedienung);
    EXPECT_TRUE(shows("Helligkeit"));
    EXPECT_TRUE(shows("Bedienung"));
    EXPECT_TRUE(shows("Ändern mit"));
    EXPECT_EQ(BEL_GetLevel(), stored);
    // RIGHT and UP each raise the level by one here, so the two taps give stored + 2 while the
    // stored value stays unchanged.
    tap(HARDKEY_RIGHT);
    tap(HARDKEY_UP);
    EXPECT_EQ(BEL_GetLevel(), stored + 2);
    EXPECT_TRUE(shows("Übernehmen mit OK"));
    tap(HARDKEY_BACK);
    EXPECT_EQ(state(), "BHM_HelligkeitMenue");
    EXPECT_EQ(BEL_GetLevel(), stored) << "not taken over";
    EXPECT_EQ(DAT_GetBrightnessOperation(), stored);
}

TEST_F(Brightness, OkStoresAndSendsTheLevelASecondOkReturns)
{
    struct Case {
        StateHandler screen;
        uint8_t kind;
        uint8_t (*stored)();
    };
    for (const Case c : {Case{&BEH_HelligkeitBedienung, 1, DAT_GetBrightnessOperation},
                         Case{&BEH_HelligkeitRuheanimation, 0, DAT_GetBrightnessIdle}}) {
        const uint8_t before = c.stored();
        open(c.screen);
        tap(HARDKEY_LEFT);
        tap(HARDKEY_OK);
        EXPECT_TRUE(shows("Übernommen"));
        // One LEFT lowers the level by one, and OK both stores it and queues it.
        EXPECT_EQ(c.stored(), before - 1);
        EXPECT_TRUE(queued252(c.kind, static_cast<uint8_t>(before - 1))) << c.screen->name;
        // The second OK leaves the feedback screen.
        tap(HARDKEY_OK);
        EXPECT_EQ(state(), "BHM_HelligkeitMenue");
    }
}

TEST_F(Brightness, TheFlashImagesLimitsHoldAndTheBarSpansThem)
{
    // The range is 100 to 103, so the stored 120 starts at 103 and the bar is full to 218.
    FLS_SetParam(FlsParam::MinOperatingBacklight, 100);
    FLS_SetParam(FlsParam::MaxOperatingBacklight, 103);
    DAT_SetBrightnessOperation(120);
    open(&BEH_HelligkeitBedienung);
    EXPECT_EQ(BEL_GetLevel(), 103) << "a stored level above the range starts at its top";
    EXPECT_EQ(fillEnd(), 218);
    // Five LEFT steps are more than the three needed; the level stops at 100.
    taps(HARDKEY_LEFT, 5);
    EXPECT_EQ(BEL_GetLevel(), 100);
    EXPECT_EQ(fillEnd(), 20) << "at the lowest level the bar is empty";
    tap(HARDKEY_RIGHT);
    // Level 101 is one of three steps above 100: 20 + (219 - 20) / 3 = 20 + 66 = 86 in integer
    // arithmetic.
    EXPECT_EQ(fillEnd(), 86) << "one third of 20..219";
}

TEST_F(Brightness, LimitsWithoutARangeGiveWayToTheDefaults)
{
    struct Case {
        StateHandler screen;
        FlsParam min, max;
        void (*store)(uint8_t);
        uint8_t lowest, highest;
    };
    for (const Case c : {Case{&BEH_HelligkeitBedienung, FlsParam::MinOperatingBacklight,
                              FlsParam::MaxOperatingBacklight, DAT_SetBrightnessOperation, 48, 216},
                         Case{&BEH_HelligkeitRuheanimation, FlsParam::MinIdleBacklight,
                              FlsParam::MaxIdleBacklight, DAT_SetBrightnessIdle, 1, 36}}) {
        // A maximum of 40 or 50 against a minimum of 50 gives no range, so the defaults apply: 48
        // to 216 for operation and 1 to 36 for idle. Starting one step inside each end, three taps
        // try to pass the limit.
        for (const uint8_t max : {uint8_t{40}, uint8_t{50}}) { // below and equal to the lowest
            FLS_SetParam(c.min, 50);
            FLS_SetParam(c.max, max);
            c.store(static_cast<uint8_t>(c.lowest + 1));
            open(c.screen);
            taps(HARDKEY_DOWN, 3);
            EXPECT_EQ(BEL_GetLevel(), c.lowest) << c.screen->name;
            EXPECT_EQ(fillEnd(), 20);
            c.store(static_cast<uint8_t>(c.highest - 1));
            open(c.screen);
            taps(HARDKEY_UP, 3);
            EXPECT_EQ(BEL_GetLevel(), c.highest) << c.screen->name;
            EXPECT_EQ(fillEnd(), 218);
            // BACK leaves the screen before the next loop opens it again.
            tap(HARDKEY_BACK);
        }
    }
}

} // namespace
