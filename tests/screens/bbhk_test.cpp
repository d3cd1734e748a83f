// The circuit-label editor: the label it starts from, the character set it steps through, labels
// it cannot hold whole, and the two halves it sends.
#include <array>
#include <string>
#include <vector>

#include "link/dis.h"
#include "screens/bbhk.h"
#include "screens/bhkw.h"
#include "screens/screen_fixture.h"
#include "sim/hal/keys.h"
#include "spine/ui_spine.h"
#include "widgets/screen.h"

namespace {

// Top edge of the band holding the edited text; field() accepts any text whose rectangle lies
// wholly between FIELD_Y and FIELD_Y + 22.
constexpr int16_t FIELD_Y = 68;

class CircuitLabel : public ScreenTest {
  protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        startToBasicDisplay();
        // The link is reset after start-up, so the queue that labelEntries() reads holds only what
        // the test itself sends; the exact count of two entries per OK depends on this.
        DIS_InitLink();
    }
    // The settings menu's way in: the selection, then the editor for circuit 1.
    void openFor(uint8_t circuit)
    {
        // The selection screen opens first and is told through SIG_SET_NEXT_STATE which screen its
        // OK leads to; circuit 2 is one DOWN below circuit 1. The ASSERT_EQ ends only this helper
        // on failure, not the calling test.
        Hsm& me = *EVT_Machine(PRIO_UI);
        UI_Open(me, &BHKW_HKWahl);
        EVT_Send(&me, SIG_SET_NEXT_STATE, HSM_StateToPar(&BBHK_BeschriftungDialog));
        if (circuit == 2) tap(HARDKEY_DOWN);
        tap(HARDKEY_OK);
        ASSERT_EQ(state(), "BBHK_BeschriftungDialog");
    }
    // The text in the field.
    static std::string field()
    {
        // Texts are searched in drawing order and the first one inside the field's band wins; with
        // none, the empty string makes the caller's comparison fail visibly.
        for (uint16_t i = 0; i < GFX_VisibleTextCount(); ++i) {
            const GFX_VisibleText& t = GFX_GetVisibleText(i);
            if (t.rect.y0 >= FIELD_Y && t.rect.y1 <= FIELD_Y + 22) return t.text;
        }
        return "";
    }
    // The neighbour shown in the band starting at y.
    static std::string shownAt(int16_t y)
    {
        // Only an exact top edge matches: the tests read 28 and 48 for the two successors above
        // the field and 91 and 112 for the two predecessors below it.
        for (uint16_t i = 0; i < GFX_VisibleTextCount(); ++i)
            if (GFX_GetVisibleText(i).rect.y0 == y) return GFX_GetVisibleText(i).text;
        return "";
    }
    void taps(int hardkey, int n)
    {
        for (int i = 0; i < n; ++i)
            tap(hardkey);
    }
    // The long entries of message 25 queued, in order.
    static std::vector<std::array<uint8_t, DIS_LONG_SIZE>> labelEntries()
    {
        // Only long blocks whose second byte carries the label message in its top five bits are
        // kept (e[1] >> 3), in queue order, so index 0 is the first half sent.
        std::vector<std::array<uint8_t, DIS_LONG_SIZE>> out;
        for (uint8_t i = 0; i < DIS_QueueCount(); ++i) {
            const auto e = DIS_QueuedEntry(i);
            if (e[0] != DIS_LONG_BLOCK || e[1] >> 3 != DIS_MSG_LABEL) continue;
            std::array<uint8_t, DIS_LONG_SIZE> copy{};
            std::copy(e.begin(), e.begin() + DIS_LONG_SIZE, copy.begin());
            out.push_back(copy);
        }
        return out;
    }
    static std::u16string charsOf(const std::array<uint8_t, DIS_LONG_SIZE>& e)
    {
        std::u16string s;
        // Byte 4 is the character count; each character is two bytes, low byte first, from byte 5
        // on, so 'O' arrives as 0x4F then 0x00.
        for (int k = 0; k < e[4]; ++k)
            s += static_cast<char16_t>(e[5 + 2 * k] | e[6 + 2 * k] << 8);
        return s;
    }
    static std::string nameOf(TextId id)
    {
        char buffer[64];
        TXT_GetInto(id, buffer, sizeof buffer);
        return buffer;
    }
};

TEST_F(CircuitLabel, UpAndDownStepThroughTheLanguagesSetWithItsNeighboursShown)
{
    // With no label the field starts from the catalogue name, padded with blanks to the field's 17
    // characters.
    DAT_ClearCircuitLabel(TXT_HEIZKREIS_1);
    openFor(1);
    EXPECT_EQ(field(), "Heizkreis 1      ") << "the name padded to 17 characters";
    EXPECT_TRUE(shows("Ändern mit"));
    EXPECT_EQ(shownAt(28), "J");
    EXPECT_EQ(shownAt(48), "I");
    EXPECT_EQ(shownAt(91), "G");
    EXPECT_EQ(shownAt(112), "F");
    // UP on the first character steps 'H' to its successor 'I', and the hint changes from changing
    // to choosing.
    tap(HARDKEY_UP);
    EXPECT_EQ(field(), "Ieizkreis 1      ");
    EXPECT_TRUE(shows("Wählen mit"));
    // Ten RIGHT steps from position 0 reach position 10, the '1'.
    taps(HARDKEY_RIGHT, 10);
    tap(HARDKEY_UP); // after '1' comes '2'
    EXPECT_EQ(field(), "Ieizkreis 2      ");
    tap(HARDKEY_RIGHT);
    tap(HARDKEY_UP); // after the blank, the last, comes 'a'
    EXPECT_EQ(field(), "Ieizkreis 2a     ");
    // Two DOWN steps from 'a' pass the blank back to '_', so the set wraps around: the blank is
    // last and '_' comes just before it.
    taps(HARDKEY_DOWN, 2);
    EXPECT_EQ(field(), "Ieizkreis 2_     ");
    // Ten steps from position 11 overshoot the last position, 16; the cursor stays there and the
    // hint offers taking over with OK.
    taps(HARDKEY_RIGHT, 10);
    EXPECT_TRUE(shows("Übernehmen mit OK")) << "at the last position";
}

TEST_F(CircuitLabel, OkStoresTheLabelInItsLanguageAndSendsItInTwoHalves)
{
    openFor(2);
    EXPECT_TRUE(shows("HK2"));
    EXPECT_EQ(field(), "Obergeschoss     ");
    // Twelve RIGHT steps reach position 12, the first blank after the twelve-character name.
    taps(HARDKEY_RIGHT, 12);
    tap(HARDKEY_DOWN); // the blank's predecessor '_'
    taps(HARDKEY_RIGHT, 1);
    taps(HARDKEY_UP, 3); // after the blank: 'a', 'b', 'c'
    tap(HARDKEY_OK);
    EXPECT_EQ(state(), "BBHK_Feedback");
    EXPECT_TRUE(shows("Übernommen"));
    // The stored label loses its padding: 12 letters, '_' and 'c' give 14 characters.
    EXPECT_EQ(nameOf(TXT_HEIZKREIS_2), "Obergeschoss_c");
    const auto entries = labelEntries();
    ASSERT_EQ(entries.size(), 2u);
    // Byte 2 holds the circuit, byte 3 is 2 for the first half and 3 for the second, and byte 4
    // counts characters: 10 in the first half, then 4 of the remaining 7 because the three
    // trailing blanks are dropped.
    EXPECT_EQ(entries[0][2], 2);
    EXPECT_EQ(entries[0][3], 2);
    EXPECT_EQ(entries[0][4], 10);
    EXPECT_EQ(charsOf(entries[0]), u"Obergescho");
    EXPECT_EQ(entries[1][3], 3);
    EXPECT_EQ(entries[1][4], 4) << "trailing blanks are not sent";
    EXPECT_EQ(charsOf(entries[1]), u"ss_c");
    EXPECT_EQ(entries[0][29], 0);
    EXPECT_EQ(entries[1][29], 0);

    // In language 3 the catalogue name appears, so the label was stored for language 0 only;
    // language 0 is set back before the screen runs on.
    TXT_SetLanguage(3);
    EXPECT_EQ(nameOf(TXT_HEIZKREIS_2), "Heating circuit 2") << "the label belongs to German";
    TXT_SetLanguage(0);
    // After about 4.1 s of running, the feedback screen returns to the selection by itself.
    run(4100);
    EXPECT_EQ(state(), "BHKW_HKWahl");
}

TEST_F(CircuitLabel, ALabelTooLongOrWithStrangeCharactersIsCutAndSteppedFromTheSetsStart)
{
    // Only the first 17 characters fit the field, so " 12" is cut off.
    DAT_SetCircuitLabel(TXT_HEIZKREIS_1, "Wohn#zimmer Küche 12"); // 20 characters
    openFor(1);
    EXPECT_EQ(field(), "Wohn#zimmer Küche");
    // Four RIGHT steps reach '#', a character outside the set.
    taps(HARDKEY_RIGHT, 4);
    EXPECT_EQ(shownAt(48), "b") << "'#' counts as the set's first, 'a'";
    EXPECT_EQ(shownAt(112), "_") << "before the first come the blank and '_'";
    // Since '#' counts as 'a', one DOWN gives 'a''s predecessor, the blank.
    tap(HARDKEY_DOWN);
    EXPECT_EQ(field(), "Wohn zimmer Küche");
    tap(HARDKEY_OK);
    EXPECT_EQ(nameOf(TXT_HEIZKREIS_1), "Wohn zimmer Küche");
    const auto entries = labelEntries();
    ASSERT_EQ(entries.size(), 2u);
    // "Wohn zimmer Küche" has 17 characters: the first half carries 10 and the second the
    // remaining 7, "r Küche".
    EXPECT_EQ(entries[1][4], 7);

    // A label of blanks only: the circuit has its catalogue name again.
    DAT_SetCircuitLabel(TXT_HEIZKREIS_1, "a");
    // Resetting the link drops the two entries from the first OK, so the count that follows sees
    // only the clearing.
    DIS_InitLink();
    openFor(1);
    // DOWN turns the single 'a' into a blank, leaving the field all blanks.
    tap(HARDKEY_DOWN);
    tap(HARDKEY_OK);
    EXPECT_EQ(nameOf(TXT_HEIZKREIS_1), "Heizkreis 1");
    const auto cleared = labelEntries();
    ASSERT_EQ(cleared.size(), 2u);
    // Clearing still sends both halves, each with zero characters.
    EXPECT_EQ(cleared[0][4], 0);
    EXPECT_EQ(cleared[1][4], 0);
}

TEST_F(CircuitLabel, WithoutAChangeOkAndBackReturnToTheSelection)
{
    // Cursor moves alone are no change: with either key the editor returns without storing or
    // sending, and circuit 1 keeps its label.
    for (int key : {HARDKEY_OK, HARDKEY_BACK}) {
        openFor(1);
        taps(HARDKEY_RIGHT, 3);
        tap(key);
        EXPECT_EQ(state(), "BHKW_HKWahl");
        EXPECT_TRUE(labelEntries().empty());
        EXPECT_EQ(nameOf(TXT_HEIZKREIS_1), "Erdgeschoss");
    }
}

} // namespace
