// The diagnosis screens in the whole panel: which lines the plant's flags show, and the value
// each line then shows, read off the display while the cursor walks down the whole menu.
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "data/datapool.h"
#include "screen_fixture.h"
#include "sim/hal/keys.h"
#include "widgets/men.h"

namespace {

// A command key counted from HARDKEY_FIRST_COMMAND opens the service menu from the basic display.
constexpr int HARDKEY_SERVICE_MENU = HARDKEY_FIRST_COMMAND + 19;

// Rows of the diagnosis menu.
constexpr uint8_t GENERAL = 0, CIRCUIT_1 = 1, CIRCUIT_2 = 2, SOLAR = 4;

// One byte of a data-pool block, changed before the screen opens: set bits are ORed in first and
// clear bits masked out after, so a bit named in both ends up cleared.
struct Poke {
    DatBlock block;
    uint8_t offset;
    uint8_t set;   // bits set
    uint8_t clear; // bits cleared
};

// Both lists go through the same check: an entry with '=' must match a collected line exactly, one
// without '=' matches its label whether or not a value follows. So "Solarpumpe=Ein" in hidden
// forbids only that exact line.
struct Case {
    const char* name;
    uint8_t screen; // row of the diagnosis menu
    std::vector<Poke> pokes;
    std::vector<std::string> shown;  // "label=value", or a label with any value
    std::vector<std::string> hidden; // labels
};

class Diagnosis : public ScreenTest {
  protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        startToBasicDisplay();
    }

    static void poke(const Poke& p)
    {
        uint8_t& byte = DAT_Block(p.block)[p.offset];
        byte = static_cast<uint8_t>((byte | p.set) & ~p.clear);
    }

    void openDiagnosis(uint8_t row)
    {
        tap(HARDKEY_SERVICE_MENU);
        ASSERT_EQ(state(), "BSVM_Servicemenue");
        tap(HARDKEY_OK);
        ASSERT_EQ(state(), "BDM_DiagnoseMenue");
        // At most eight DOWN taps, so a row the menu lacks ends the loop and fails the assertion
        // instead of looping forever.
        for (int i = 0; i < 8 && MEN_GetCursor() < row; ++i)
            tap(HARDKEY_DOWN);
        ASSERT_EQ(MEN_GetCursor(), row);
        tap(HARDKEY_OK);
    }

    // The lines on display: the label at the left edge and the text right of it on the line.
    static void collect(std::set<std::string>& lines)
    {
        // A label starts at x 0 or 1 with its top between 29 and 130; its value is taken to be the
        // next drawn text if it has the same top edge and starts right of the label. A label
        // without such a neighbour enters the set bare.
        const uint16_t n = GFX_VisibleTextCount();
        for (uint16_t i = 0; i < n; ++i) {
            const GFX_VisibleText label = GFX_GetVisibleText(i);
            if (label.rect.x0 > 1 || label.rect.y0 < 29 || label.rect.y0 > 130) continue;
            std::string line = label.text;
            const GFX_VisibleText value = GFX_GetVisibleText(static_cast<uint16_t>(i + 1));
            if (value.rect.y0 == label.rect.y0 && value.rect.x0 > label.rect.x1)
                line += std::string("=") + value.text;
            lines.insert(line);
        }
    }

    // Every line of the menu, the cursor walked from the first line to the last.
    std::set<std::string> allLines()
    {
        // The first page is collected before any DOWN; the walk stops once DOWN no longer moves
        // the cursor, and MEN_MAX_ITEMS bounds it. A set stores lines seen on several scrolled
        // pages only once.
        std::set<std::string> lines;
        collect(lines);
        for (int i = 0; i < MEN_MAX_ITEMS; ++i) {
            const uint8_t before = MEN_GetCursor();
            tap(HARDKEY_DOWN);
            collect(lines);
            if (MEN_GetCursor() == before) break;
        }
        return lines;
    }

    static bool hasLabel(const std::set<std::string>& lines, const std::string& label)
    {
        for (const std::string& l : lines)
            if (l == label || l.rfind(label + "=", 0) == 0) return true;
        return false;
    }

    static std::string all(const std::set<std::string>& lines)
    {
        std::string s;
        for (const std::string& l : lines)
            s += "[" + l + "] ";
        return s;
    }
};

// Each case starts from the fixture's pool, changes only its pokes, and opens one row of the
// diagnosis menu. For example, "two-stage burner" sets bit 0 of Config byte 3 and clears the other
// seven, after which two stage lines and two Betriebsstd. lines appear and the single "Brenner"
// line is gone.
const std::vector<Case> CASES{
    {"plant values",
     GENERAL,
     {},
     {"Brenner=Ein", "Betriebsstd.=900h", "Brennerstarts=2193", "Codierstecker=2000",
      "Gem.Anforder.Temp.=51°C", "Maximale Heizleistung=68%", "Interne Pumpe=Ein",
      "Interner Ausgang=Aus", "Funkuhrensignal=Nein", "Außentemperatur=♭"},
     {"Gem.Vorlauftemp.", "Brenner 1.Stufe", "Brenner 2.Stufe", "Brennst.Verbr.", "Sammelstörung",
      "Teilnehmer-Nr.", "Ext.Anschlusserweit."}},
    {"two-stage burner",
     GENERAL,
     {{DatBlock::Config, 3, 0x01, 0xFE}},
     {"Brenner 1.Stufe=Ein", "Brenner 2.Stufe=Aus", "Betriebsstd.=900h", "Betriebsstd.=345h"},
     {"Brenner"}},
    {"common flow temperature and its sensor fault",
     GENERAL,
     {{DatBlock::System, 0, 0x40, 0}, {DatBlock::System, 1, 0x40, 0}},
     {"Gem.Vorlauftemp.=---°C", "Gem.Anforder.Temp.=51°C"},
     {}},
    {"common flow temperature",
     GENERAL,
     {{DatBlock::System, 0, 0x40, 0}},
     {"Gem.Vorlauftemp.=39°C"},
     {}},
    {"external connection",
     GENERAL,
     {{DatBlock::Boiler, 1, 0x10, 0}},
     {"Sammelstörung=Ein", "Ext.Anschlusserweit.=♭"},
     {}},
    {"module without the boiler's outputs",
     GENERAL,
     {{DatBlock::Boiler, 0, 0x10, 0}},
     {"Interne Pumpe=Ein"},
     {"Maximale Heizleistung", "Interner Ausgang"}},
    {"participant number", GENERAL, {{DatBlock::Boiler, 0, 0x01, 0x0C}}, {"Teilnehmer-Nr.=8"}, {}},
    {"fuel consumption", GENERAL, {{DatBlock::Config, 24, 0x20, 0}}, {"Brennst.Verbr.=3248"}, {}},
    {"circuit 1",
     CIRCUIT_1,
     {},
     {"Raum-Solltemp.=20°C", "Red. Raum-Solltemp.=3°C", "Neigung=1,4", "Niveau=0 K",
      "Heizkreispumpe=Ein", "Betriebsprogramm=♭"},
     {"Mischer", "Vorlauftemperatur", "Rücklauftemp.", "Ext.Raum-Solltemp", "Ferienprogramm",
      "Raum-Isttemp."}},
    {"circuit 2",
     CIRCUIT_2,
     {},
     {"Neigung=0,4", "Mischer=Reg.Betr.", "Vorlauftemperatur=♭"},
     {"Rücklauftemp.", "Ext.Raum-Solltemp", "Ferienprogramm"}},
    {"circuit 2 mixer closing, level below zero, external set value",
     CIRCUIT_2,
     {{DatBlock::Status, 14, 0x10, 0x20},
      {DatBlock::Circuit2, 13, 0xFE, 0},
      {DatBlock::CircuitDiag, 10, 22, 0}},
     {"Mischer=Zu", "Niveau=-2 K", "Ext.Raum-Solltemp=22°C"},
     {}},
    {"circuit 1 keeps its own external set value",
     CIRCUIT_1,
     {{DatBlock::CircuitDiag, 10, 22, 0}},
     {},
     {"Ext.Raum-Solltemp"}},
    {"circuit 2 mixer opening and the return temperature",
     CIRCUIT_2,
     {{DatBlock::Status, 14, 0x20, 0x10}, {DatBlock::Circuit2, 24, 0x20, 0}},
     {"Mischer=Auf", "Rücklauftemp.=♭"},
     {}},
    {"solar plant values",
     SOLAR,
     {},
     {"Kollektortemp.=48°C", "Warmwasser-Solar=20°C", "Solarpumpe=600h", "Solarenergie=1260kWh",
      "Solarpumpe-Starts=286", "Solar-Stagnation=0h", "Nachtzirkulation=0", "Diff.T.Überwach.=0",
      "Drehzahl Solarpumpe=60%", "Nachheizunterdr.=Ein"},
     {"Solarpumpe=Ein", "Solarpumpe=Aus"}},
    {"collector sensor fault",
     SOLAR,
     {{DatBlock::Solar, 7, 0x20, 0}},
     {"Kollektortemp.=---°C", "Warmwasser-Solar=20°C"},
     {}},
    {"solar pump switched instead of its speed, no counter lines",
     SOLAR,
     {{DatBlock::Solar, 7, 0x01, 0x08}, {DatBlock::Solar, 11, 0, 0xFF}},
     {"Solarpumpe=Ein", "Solarpumpe=600h"},
     {"Drehzahl Solarpumpe", "Solarpumpe-Starts", "Solar-Stagnation", "Nachtzirkulation",
      "Diff.T.Überwach."}},
    {"collector temperature below zero, not shown",
     SOLAR,
     {{DatBlock::Solar, 7, 0, 0x04}},
     {"Warmwasser-Solar=20°C"},
     {"Kollektortemp."}},
};

class DiagnosisLines : public Diagnosis, public ::testing::WithParamInterface<Case> {};

TEST_P(DiagnosisLines, EachLineIsShownByItsRuleWithItsValueAndUnit)
{
    // Pokes come after SetUp has reached the basic display but before the screen opens, so the
    // screen's first drawing already reflects them.
    const Case& c = GetParam();
    for (const Poke& p : c.pokes)
        poke(p);
    openDiagnosis(c.screen);
    const std::set<std::string> lines = allLines();
    auto has = [&](const std::string& s) {
        return s.find('=') != std::string::npos ? lines.count(s) > 0 : hasLabel(lines, s);
    };
    for (const std::string& s : c.shown)
        EXPECT_TRUE(has(s)) << s << " in " << all(lines);
    for (const std::string& h : c.hidden)
        EXPECT_FALSE(has(h)) << h << " in " << all(lines);
}

// Test names may hold only letters, digits and underscores; everything else is dropped, so
// "two-stage burner" becomes "twostageburner". Names must stay unique after stripping.
INSTANTIATE_TEST_SUITE_P(Plant, DiagnosisLines, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char ch : std::string(info.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                             return name;
                         });

// A negative collector temperature rounds away from zero in half degrees: -7 half degrees is
// -4 degrees, not -3.
TEST_F(Diagnosis, ANegativeCollectorTemperatureRoundsAsTheControllerCounts)
{
    // Bytes 8 and 9 form one 16-bit value, low byte first: 0xF9 and 0xFF give 0xFFF9.
    DAT_Block(DatBlock::Solar)[8] = 0xF9; // -7 half degrees
    DAT_Block(DatBlock::Solar)[9] = 0xFF;
    openDiagnosis(SOLAR);
    std::set<std::string> lines;
    // Only the first page is collected, so the collector line must be visible without scrolling.
    collect(lines);
    EXPECT_TRUE(lines.count("Kollektortemp.=-4°C")) << all(lines);
}

TEST_F(Diagnosis, WithoutASolarModuleTheSolarLineIsHidden)
{
    // With the flag cleared before the menu opens, the solar row must be absent, while
    // "Kurzabfrage" shows that the menu itself is still listed.
    DAT_SetFlag(DatFlag::SolarPresent, false);
    tap(HARDKEY_SERVICE_MENU);
    tap(HARDKEY_OK);
    ASSERT_EQ(state(), "BDM_DiagnoseMenue");
    const std::set<std::string> lines = allLines();
    EXPECT_FALSE(hasLabel(lines, "Solar")) << all(lines);
    EXPECT_TRUE(hasLabel(lines, "Kurzabfrage")) << all(lines);
}

// A holiday of circuit 2 shows its dates in circuit 2's diagnosis only; 1 January 1970 is no
// holiday.
TEST_F(Diagnosis, TheHolidayLineShowsTheSelectedCircuitsDates)
{
    // Holiday dates belong to the selected circuit: circuit 2 is selected to set them, then
    // circuit 1 again before the diagnosis opens.
    DAT_SelectCircuit(2);
    DAT_SetHolidayStart(DAT_PackedDateToSeconds(0x0C0207EB)); // 12.02.2027
    DAT_SetHolidayEnd(DAT_PackedDateToSeconds(0x140207EB));
    DAT_SelectCircuit(1);
    openDiagnosis(CIRCUIT_1);
    EXPECT_FALSE(hasLabel(allLines(), "Ferienprogramm"));
    // BACK returns to the diagnosis menu with the cursor on circuit 1's row, so one DOWN reaches
    // circuit 2.
    tap(HARDKEY_BACK);
    tap(HARDKEY_DOWN);
    tap(HARDKEY_OK);
    ASSERT_EQ(state(), "BDA2_DiagnoseHeizkreis2Menue");
    const std::set<std::string> lines = allLines();
    ASSERT_TRUE(lines.count("Ferienprogramm=♭")) << all(lines);
    // OK on the holiday line opens a screen of its own; its single page is read without walking.
    tap(HARDKEY_OK);
    ASSERT_EQ(state(), "BDA2_DiagnoseShowMenue");
    std::set<std::string> group;
    collect(group);
    EXPECT_TRUE(group.count("Abreisetag=12.02.2027")) << all(group);
    EXPECT_TRUE(group.count("Rückreisetag=20.02.2027")) << all(group);
}

// The information menu of the basic display ("Information", its sixth row) by its rules.
TEST_F(Diagnosis, TheInformationMenuShowsItsLinesByTheirRules)
{
    struct InfoCase {
        std::vector<Poke> pokes;
        std::vector<std::string> shown;
        std::vector<std::string> hidden;
    };
    const InfoCase cases[] = {
        {{},
         {"Außentemperatur=0°C", "Kesseltemperatur=50°C", "Brenner=Ein", "Erdgeschoss=♭",
          "Heizkreispumpe HK1=Ein", "Obergeschoss=♭", "Vorlauftemp. HK2=28°C",
          "Warmwasser-Istt.=51°C", "Speicherladepumpe=Aus", "Zirkulation=Ein",
          "Solarenergie=1260kWh", "Kollektortemp.=48°C", "Warmwasser-Solar=20°C",
          "Drehzahl Solarpumpe=60%"},
         {"Raum-Isttemp. HK1", "Raum-Isttemp. HK2", "Solarpumpe"}},
        {{{DatBlock::System, 0, 0, 0x01},
          {DatBlock::Circuit1, 24, 0x80, 0},
          {DatBlock::Solar, 7, 0x01, 0x0C}},
         {"Raum-Isttemp. HK1=---°C", "Solarpumpe=Ein", "Warmwasser-Solar=20°C"},
         {"Außentemperatur", "Drehzahl Solarpumpe", "Kollektortemp.", "Solarenergie"}},
    };
    for (const InfoCase& c : cases) {
        // Each case restarts the panel and returns to the basic display before applying its pokes.
        panel.start();
        startToBasicDisplay();
        for (const Poke& p : c.pokes)
            poke(p);
        // Row 5 is the sixth row, the information menu.
        for (int i = 0; i < 8 && MEN_GetCursor() < 5; ++i)
            tap(HARDKEY_DOWN);
        tap(HARDKEY_OK);
        ASSERT_EQ(state(), "BIM_InformationMenue");
        const std::set<std::string> lines = allLines();
        for (const std::string& l : c.shown)
            EXPECT_TRUE(lines.count(l) || (l.find('=') == std::string::npos && hasLabel(lines, l)))
                << l << " in " << all(lines);
        for (const std::string& l : c.hidden)
            EXPECT_FALSE(hasLabel(lines, l)) << l << " in " << all(lines);
    }
}

} // namespace
