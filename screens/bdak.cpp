/*
 * Fills eight menu lines with six one-character boxes each, read from configuration, boiler,
 * status and solar bytes of the data pool. QUERY describes every line as up to six fields.
 * characters formats those fields into a string, and drawLine, the draw function of every row,
 * paints the line number and the framed boxes. The value menu handles navigation, and BDAK_Reset
 * clears its saved position.
 */
#include "screens/bdak.h"

#include <array>

#include "data/datapool.h"
#include "screens/bdm.h"
#include "spine/ui_spine.h"
#include "widgets/fmt.h"
#include "widgets/men.h"

namespace {

// A field of a line: the lowest digits of a value, in exactly its width.
enum class Digits : uint8_t { Hex, Decimal };
struct Field {
    Digits digits;
    // Fields left out of a line's initializer are zero, so width 0 with a null read ends the line
    // and characters stops there.
    uint8_t width; // 0: no more fields on the line
    uint32_t (*read)();
};

template <DatBlock B, size_t OFFSET> uint32_t byteAt() { return DAT_ReadByte(B, OFFSET); }
// Shift binds tighter than &, so the result is (byte >> BIT) & 1; a byte 0x24 gives 1 for bit 5.
template <DatBlock B, size_t OFFSET, uint8_t BIT> uint32_t bitAt()
{
    return DAT_ReadByte(B, OFFSET) >> BIT & 1u;
}
template <uint32_t V> uint32_t constant() { return V; }
uint32_t commonDemandTemp() { return static_cast<uint32_t>(DAT_GetCommonDemandTemp()); }

constexpr DatBlock CFG = DatBlock::Config, BLR = DatBlock::Boiler;
constexpr Digits HEX = Digits::Hex, DEC = Digits::Decimal;

// The six characters of each line. The controller's configuration bytes that no other line
// shows (offsets 8..10, 13..16 and 20) fill the places left open.
constexpr uint8_t FIELDS = 6, LINES = 8;
constexpr std::array<std::array<Field, FIELDS>, LINES> QUERY{{
    {{{HEX, 2, byteAt<CFG, 6>}, {HEX, 2, byteAt<BLR, 51>}, {HEX, 2, byteAt<BLR, 52>}}},
    {{{DEC, 2, byteAt<CFG, 2>}, {DEC, 1, byteAt<CFG, 4>}, {DEC, 3, commonDemandTemp}}},
    {{{DEC, 1, bitAt<DatBlock::Status, 0, 5>},
      {HEX, 1, constant<1>},
      {HEX, 1, byteAt<CFG, 7>},
      {HEX, 1, byteAt<DatBlock::Solar, 6>},
      {HEX, 1, byteAt<BLR, 49>},
      {HEX, 1, byteAt<CFG, 14>}}},
    {{{HEX, 2, byteAt<BLR, 44>}, {HEX, 2, byteAt<BLR, 53>}, {HEX, 2, byteAt<CFG, 25>}}},
    {{{DEC, 1, bitAt<BLR, 1, 2>},
      {DEC, 1, bitAt<BLR, 1, 3>},
      {DEC, 1, constant<0>},
      {DEC, 3, byteAt<BLR, 43>}}},
    {{{DEC, 2, byteAt<BLR, 50>}, {HEX, 1, byteAt<CFG, 20>}, {DEC, 3, byteAt<BLR, 38>}}},
    {{{DEC, 1, byteAt<CFG, 17>},
      {HEX, 1, byteAt<CFG, 11>},
      {DEC, 1, byteAt<CFG, 18>},
      {HEX, 1, byteAt<CFG, 12>}}},
    {{{HEX, 1, byteAt<CFG, 8>},
      {HEX, 1, byteAt<CFG, 9>},
      {HEX, 1, byteAt<CFG, 10>},
      {HEX, 1, byteAt<CFG, 13>},
      {HEX, 1, byteAt<CFG, 15>},
      {HEX, 1, byteAt<CFG, 16>}}},
}};

// Sums each line's widths at compile time; the second line gives 2 + 1 + 3 = 6, exactly the limit.
constexpr bool sixCharactersAtMost()
{
    for (const auto& line : QUERY) {
        unsigned n = 0;
        for (const Field& f : line)
            n += f.width;
        if (n > FIELDS) return false;
    }
    return true;
}
static_assert(sixCharactersAtMost(), "each line has six boxes");

// The boxes: 21 pixels wide from 40 pixels right of the line's edge, 29 apart, with 8 more
// after every second box, so the six characters read as three pairs.
constexpr int16_t BOX_FIRST = 40, BOX_WIDTH = 21, BOX_STEP = 29, PAIR_GAP = 8;

std::array<char, FIELDS + 1> characters(uint8_t line)
{
    std::array<char, FIELDS + 1> out{};
    uint8_t n = 0;
    for (const Field& f : QUERY[line]) {
        if (f.width == 0) break;
        char digits[12];
        if (f.digits == Digits::Hex)
            FMT_Hex(f.read(), digits, f.width);
        else
            FMT_UintZero(f.read(), digits, f.width);
        // Copies until the digits end or six places are filled; out starts zeroed, so places never
        // written stay NUL and the seventh is always the terminator.
        for (uint8_t i = 0; digits[i] != '\0' && n < FIELDS; ++i)
            out[n++] = digits[i];
    }
    return out;
}

void drawLine(uint8_t line, const GFX_Rect& r)
{
    char number[4] = {static_cast<char>('1' + line), ':', '\0', '\0'};
    GFX_TextInRect(number, r, GFX_ALIGN_LEFT_CENTER);
    const std::array<char, FIELDS + 1> text = characters(line);
    const int16_t left = static_cast<int16_t>(r.x0 - 1); // the line's edge
    for (uint8_t i = 0; i < FIELDS; ++i) {
        // Boxes are 29 apart plus 8 per finished pair: box 0 starts at left + 40, box 1 at left +
        // 69, box 2 at left + 106 and box 5 at left + 201, each 21 wide.
        const int16_t x0 =
            static_cast<int16_t>(left + BOX_FIRST + BOX_STEP * i + PAIR_GAP * (i / 2));
        const GFX_Rect box{x0, r.y0, static_cast<int16_t>(x0 + BOX_WIDTH - 1), r.y1};
        GFX_DrawFrame(box);
        if (text[i] == '\0') continue; // an empty place shows an empty box
        const char character[2] = {text[i], '\0'};
        GFX_TextInRect(character, box, GFX_ALIGN_CENTER);
    }
}

// Eight rows with only draw set, all drawn by drawLine.
constexpr std::array<MEN_Row, LINES> ROWS = [] {
    std::array<MEN_Row, LINES> rows{};
    for (MEN_Row& row : rows)
        row.draw = drawLine;
    return rows;
}();

MEN_Memory memory;
constexpr MEN_Screen MENU{.self = &BDAK_DiagnoseKurzabfrageMenue,
                          .rows = ROWS,
                          .memory = &memory,
                          .title = TXT_KURZABFRAGE,
                          .back = &BDM_DiagnoseMenue};

StateHandler kurzabfrageMenue(Hsm& me, const Event& e)
{
    // Events the menu helper does not take are returned as BMM_Menuemonitor.
    return MEN_HandleValueMenu(MENU, me, e) ? nullptr : &BMM_Menuemonitor;
}

} // namespace

HSM_STATE(BDAK_DiagnoseKurzabfrageMenue, kurzabfrageMenue);

void BDAK_Reset() { MEN_ResetMemory(memory); }
