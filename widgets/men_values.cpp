// The values of the diagnosis and information lines, formatted by their kind.
#include "data/datapool.h"
#include "kernel/dtm.h"
#include "widgets/fmt.h"
#include "widgets/men.h"

namespace {

// Mixer bits as the controller reports them: 1 closing, 2 opening, anything else regulating.
constexpr uint32_t MIXER_CLOSING = 1;
// Only the exact values 1 and 2 name a direction. 0, 3 or any other value shows the regulating
// text.
constexpr uint32_t MIXER_OPENING = 2;

uint16_t append(char* buffer, uint16_t length, uint16_t size, const char* text)
{
    // Copying stops at size - 1 and the result is always terminated. For example, with size 4,
    // length 2 and text "abc", only 'a' is added and 3 is returned. The caller must pass length <
    // size.
    while (*text != '\0' && length + 1 < size)
        buffer[length++] = *text++;
    buffer[length] = '\0';
    return length;
}

uint16_t appendText(char* buffer, uint16_t length, uint16_t size, TextId id)
{
    // With no room left, nothing is added. Otherwise the length grows by what TXT_GetInto reports.
    if (length + 1 >= size) return length;
    return static_cast<uint16_t>(length + TXT_GetInto(id, buffer + length, size - length));
}

uint16_t number(char* buffer, uint16_t size, int32_t value)
{
    char digits[12];
    FMT_Int(value, digits);
    return append(buffer, 0, size, digits);
}

uint16_t unsignedNumber(char* buffer, uint16_t size, uint32_t value)
{
    char digits[12];
    FMT_Uint(value, digits);
    return append(buffer, 0, size, digits);
}

uint16_t slope(char* buffer, uint16_t size, uint32_t tenths)
{
    // The integer part comes first, then a two-character tail. For example, 14 tenths gives "1",
    // then separator and '4': "1,4" with a comma separator.
    uint16_t n = unsignedNumber(buffer, size, tenths / 10);
    const char tail[3] = {TXT_GetDecimalSeparator(), static_cast<char>('0' + tenths % 10), '\0'};
    return append(buffer, n, size, tail);
}

TextId mixerText(uint32_t bits)
{
    if (bits == MIXER_CLOSING) return TXT_ZU;
    if (bits == MIXER_OPENING) return TXT_AUF;
    return TXT_REG_BETR;
}

uint16_t dateTime(char* buffer, uint16_t size, const MEN_Value& v)
{
    if (v.kind == MEN_Kind::Time)
        return FMT_DateTime(DTM_GetDateTime(), FmtDateTime::Time, buffer, size);
    // A Date without a seconds function shows today's date from the clock.
    const DateTime d = v.number == nullptr ? DTM_GetDateTime() : DTM_SecondsToDateTime(v.number());
    return FMT_DateTime(d, FmtDateTime::DateLongYear, buffer, size);
}

} // namespace

uint16_t MEN_FormatValue(const MEN_Value& v, char* buffer, uint16_t size)
{
    // A zero-size buffer is left untouched. Every other path starts from an empty string.
    if (size == 0) return 0;
    buffer[0] = '\0';
    switch (v.kind) {
    case MEN_Kind::None: return 0;
    case MEN_Kind::Temperature: {
        const bool valid = v.flag == nullptr || v.flag();
        // An invalid temperature passes 0 with the invalid flag, so its value is never read.
        return FMT_Temperature(buffer, size, valid ? DAT_ToDisplayTemp(v.degrees()) : 0, !valid);
    }
    case MEN_Kind::OnOff: return appendText(buffer, 0, size, v.flag() ? TXT_EIN : TXT_AUS);
    case MEN_Kind::YesNo: return appendText(buffer, 0, size, v.flag() ? TXT_JA : TXT_NEIN);
    case MEN_Kind::Counter: {
        const uint16_t n = unsignedNumber(buffer, size, v.number());
        return v.unit == TXT_NONE ? n : appendText(buffer, n, size, v.unit);
    }
    case MEN_Kind::Code: {
        char digits[9];
        FMT_Hex(v.number(), digits, v.digits);
        return append(buffer, 0, size, digits);
    }
    case MEN_Kind::Slope: return slope(buffer, size, v.number());
    case MEN_Kind::Level: {
        // The number is written, then a blank, then the unit. For example, -5 gives "-5 K".
        const uint16_t n = append(buffer, number(buffer, size, v.degrees()), size, " ");
        return appendText(buffer, n, size, TXT_EINHEIT_K);
    }
    case MEN_Kind::Mixer: return appendText(buffer, 0, size, mixerText(v.number()));
    case MEN_Kind::Time:
    case MEN_Kind::Date: return dateTime(buffer, size, v);
    case MEN_Kind::Text: return appendText(buffer, 0, size, v.text());
    }
    // Reached only for a kind outside the enum; the buffer stays empty.
    return 0;
}

void MEN_DrawValue(const MEN_Value& v, const GFX_Rect& r)
{
    // 96 bytes leaves room for the longest text a kind can produce. MEN_FormatValue truncates
    // anything longer.
    char text[96];
    MEN_FormatValue(v, text, sizeof text);
    GFX_TextInRect(text, r, GFX_ALIGN_RIGHT_CENTER);
}
