// The values of the value lines, as each kind writes them.
#include <string>

#include "ui_fixture.h"
#include "widgets/men.h"

namespace {

using MenValues = UiTest;

// The reader functions below return these globals, so each value is read when it is formatted, not
// when it is built; every case and test sets the ones its value reads.
int16_t celsius = 0;
bool valid = true;
bool on = false;
uint32_t number = 0;

int16_t readCelsius() { return celsius; }
bool readValid() { return valid; }
bool readOn() { return on; }
uint32_t readNumber() { return number; }

// Formats into a 32-byte buffer; a smaller size tests cutting, so size must stay at most 32.
std::string format(const MEN_Value& v, uint16_t size = 32)
{
    char buffer[32];
    const uint16_t n = MEN_FormatValue(v, buffer, size);
    // The returned count must equal the length up to the terminator, so it counts the characters
    // written without the terminating zero.
    EXPECT_EQ(n, std::string(buffer).size());
    return buffer;
}

TEST_F(MenValues, EachKindWritesItsValueAndUnit)
{
    // Each case carries the value line, the four global readings to set before formatting it, and
    // the expected text.
    struct Case {
        MEN_Value value;
        int16_t celsius;
        bool valid;
        bool on;
        uint32_t number;
        const char* want;
    };
    const Case cases[] = {
        {MEN_Temperature(readCelsius, readValid), 48, true, false, 0, "48°C"},
        {MEN_Temperature(readCelsius, readValid), -4, true, false, 0, "-4°C"},
        {MEN_Temperature(readCelsius, readValid), 48, false, false, 0, "---°C"},
        {MEN_Temperature(readCelsius), 51, false, false, 0, "51°C"}, // no validity: valid
        {MEN_OnOff(readOn), 0, true, true, 0, "Ein"},
        {MEN_OnOff(readOn), 0, true, false, 0, "Aus"},
        {MEN_YesNo(readOn), 0, true, true, 0, "Ja"},
        {MEN_YesNo(readOn), 0, true, false, 0, "Nein"},
        {MEN_Counter(readNumber, TXT_EINHEIT_H), 0, true, false, 900, "900h"},
        {MEN_Counter(readNumber, TXT_PROZENT), 0, true, false, 60, "60%"},
        {MEN_Counter(readNumber, TXT_EINHEIT_KWH), 0, true, false, 1260, "1260kWh"},
        {MEN_Counter(readNumber), 0, true, false, 4294967295u, "4294967295"},
        {MEN_Code(readNumber, 4), 0, true, false, 0x2000, "2000"},
        {MEN_Code(readNumber, 4), 0, true, false, 0x1ABCD, "ABCD"}, // the lowest digits
        {MEN_Code(readNumber, 2), 0, true, false, 0x7, "07"},
        {MEN_Slope(readNumber), 0, true, false, 14, "1,4"},
        {MEN_Slope(readNumber), 0, true, false, 4, "0,4"},
        {MEN_Slope(readNumber), 0, true, false, 35, "3,5"},
        {MEN_Level(readCelsius), -2, true, false, 0, "-2 K"},
        {MEN_Level(readCelsius), 0, true, false, 0, "0 K"},
        {MEN_Mixer(readNumber), 0, true, false, 1, "Zu"},
        {MEN_Mixer(readNumber), 0, true, false, 2, "Auf"},
        {MEN_Mixer(readNumber), 0, true, false, 0, "Reg.Betr."},
        {MEN_Mixer(readNumber), 0, true, false, 3, "Reg.Betr."},
    };
    // All four globals are set for each case, so no case sees what an earlier one left behind.
    for (const Case& c : cases) {
        celsius = c.celsius;
        valid = c.valid;
        on = c.on;
        number = c.number;
        EXPECT_EQ(format(c.value), c.want);
    }
}

TEST_F(MenValues, TemperaturesFollowTheUnitAndSlopesTheLanguagesSeparator)
{
    celsius = 20;
    valid = true;
    // 20°C is shown as 20 × 9 / 5 + 32 = 68°F; the unit is set back to Celsius so later tests see
    // °C.
    DAT_SetTempUnitFahrenheit(true);
    EXPECT_EQ(format(MEN_Temperature(readCelsius, readValid)), "68°F");
    DAT_SetTempUnitFahrenheit(false);

    number = 14;
    TXT_SetLanguage(2); // a language that writes a point
    EXPECT_EQ(format(MEN_Slope(readNumber)), "1.4");
    // Back to language 0, whose separator is the comma, which also leaves that language set for
    // later tests.
    TXT_SetLanguage(0);
    EXPECT_EQ(format(MEN_Slope(readNumber)), "1,4");
}

TEST_F(MenValues, ASmallBufferIsCutAndAlwaysTerminated)
{
    number = 1260;
    // A size of 6 leaves five characters plus the terminator, so 1260kWh is cut to 1260k; a size
    // of 1 leaves only the terminator, giving an empty string.
    EXPECT_EQ(format(MEN_Counter(readNumber, TXT_EINHEIT_KWH), 6), "1260k");
    EXPECT_EQ(format(MEN_Counter(readNumber, TXT_EINHEIT_KWH), 1), "");
    on = true;
    // Size 2 keeps one character of Ein.
    EXPECT_EQ(format(MEN_OnOff(readOn), 2), "E");
}

} // namespace
