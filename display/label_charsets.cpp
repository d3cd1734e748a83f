// The characters the circuit-label editor offers, one table per language of the catalogue. Every
// set has the same base of 68 (a-z, A-Z, 0-9, ".:+-_" and the blank) and the national letters of
// its language after the small and after the capital letters; Russian has the Cyrillic alphabet
// instead of the Latin one. The help text of the label editor (TXT_HILFE_HEIZKREISBESCHRIFTUNG)
// promises in each language only what its table holds.
#include <array>
#include <string_view>

#include "display/text.h"

namespace {

using namespace std::string_view_literals;

constexpr std::u16string_view TAIL = u"0123456789.:+-_ "sv;

struct Charset {
    std::u16string_view chars;
    size_t size; // the size each language's set was specified with
};

// By language index.
constexpr std::array<Charset, TXT_LANGUAGE_COUNT> CHARSETS{{
    {u"abcdefghijklmnopqrstuvwxyzäöüßABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ0123456789.:+-_ "sv, 75},
    {u"abcdefghijklmnopqrstuvwxyzáčďéěíňóřšťúůýž"
     u"ABCDEFGHIJKLMNOPQRSTUVWXYZÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ0123456789.:+-_ "sv,
     98},
    {u"abcdefghijklmnopqrstuvwxyzæøåABCDEFGHIJKLMNOPQRSTUVWXYZÆØÅ0123456789.:+-_ "sv, 74},
    {u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.:+-_ "sv, 68},
    {u"abcdefghijklmnopqrstuvwxyzñABCDEFGHIJKLMNOPQRSTUVWXYZÑ0123456789.:+-_ "sv, 70},
    {u"abcdefghijklmnopqrstuvwxyzäöüõšžABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜÕŠŽ0123456789.:+-_ "sv, 80},
    // The seven accented letters French labels need most, small and capital.
    {u"abcdefghijklmnopqrstuvwxyzéèêàâçôABCDEFGHIJKLMNOPQRSTUVWXYZÉÈÊÀÂÇÔ0123456789.:+-_ "sv, 82},
    {u"abcdefghijklmnopqrstuvwxyzčćđšžABCDEFGHIJKLMNOPQRSTUVWXYZČĆĐŠŽ0123456789.:+-_ "sv, 78},
    {u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.:+-_ "sv, 68},
    {u"abcdefghijklmnopqrstuvwxyzāčēģīķļņšūž"
     u"ABCDEFGHIJKLMNOPQRSTUVWXYZĀČĒĢĪĶĻŅŠŪŽ0123456789.:+-_ "sv,
     90},
    {u"abcdefghijklmnopqrstuvwxyząčęėįšųūžABCDEFGHIJKLMNOPQRSTUVWXYZĄČĘĖĮŠŲŪŽ0123456789.:+-_ "sv,
     86},
    // Every small accented letter; of the capitals all but Í and Ű, which hardly begin a word.
    {u"abcdefghijklmnopqrstuvwxyzáéíóöőúüűABCDEFGHIJKLMNOPQRSTUVWXYZÁÉÓÖŐÚÜ0123456789.:+-_ "sv, 84},
    {u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.:+-_ "sv, 68},
    {u"abcdefghijklmnopqrstuvwxyząćęłńóśźżABCDEFGHIJKLMNOPQRSTUVWXYZĄĆĘŁŃÓŚŹŻ0123456789.:+-_ "sv,
     86},
    {u"абвгдеёжзийклмнопрстуфхцчшщъыьэюя"
     u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ0123456789.:+-_ "sv,
     82},
    // S and T with cedilla, as the texts and the fonts have them.
    {u"abcdefghijklmnopqrstuvwxyzăâîşţABCDEFGHIJKLMNOPQRSTUVWXYZĂÂÎŞŢ0123456789.:+-_ "sv, 78},
    {u"abcdefghijklmnopqrstuvwxyzčšžABCDEFGHIJKLMNOPQRSTUVWXYZČŠŽ0123456789.:+-_ "sv, 74},
    {u"abcdefghijklmnopqrstuvwxyzåäöABCDEFGHIJKLMNOPQRSTUVWXYZÅÄÖ0123456789.:+-_ "sv, 74},
    {u"abcdefghijklmnopqrstuvwxyzçğıöşüABCDEFGHIJKLMNOPQRSTUVWXYZÇĞİÖŞÜ0123456789.:+-_ "sv, 80},
}};

constexpr bool charsetsSound()
{
    for (const Charset& c : CHARSETS) {
        if (c.chars.size() != c.size || !c.chars.ends_with(TAIL)) return false;
        for (size_t i = 0; i < c.chars.size(); ++i)
            if (c.chars.find(c.chars[i], i + 1) != std::u16string_view::npos) return false;
    }
    return true;
}
static_assert(charsetsSound(),
              "each set has its specified size, no character twice, and ends in digits, "
              "punctuation and the blank");

} // namespace

std::u16string_view TXT_LabelCharacters(uint8_t language)
{
    return CHARSETS[language < TXT_LANGUAGE_COUNT ? language : 0].chars;
}
