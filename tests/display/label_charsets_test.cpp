// The characters the circuit-label editor offers in each language, against the fonts and against
// what the editor's help text tells the user.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "display/fonts.h"
#include "display/text.h"
#include "gfx/gfx.h"

namespace {

constexpr uint8_t RUSSIAN = 14;

// The code points of a UTF-8 text (the catalogue's texts are well-formed).
std::u16string decode(const std::string& utf8)
{
    std::u16string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int extra = b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        char16_t c = static_cast<char16_t>(extra == 0 ? b : b & (0x3F >> extra));
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
            c = static_cast<char16_t>(c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F));
        out += c;
        i += 1 + extra;
    }
    return out;
}

bool isAscii(char16_t c) { return c < 0x80; }

// The characters a label help text lists: ranges like "A...Z", single characters like "ß" or
// "+", and short runs of national letters like "ÄÖÜ". Words of the sentence around them are
// not a promise.
std::u16string promised(const std::u16string& text)
{
    std::u16string out;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of(u" ,\n", start);
        const std::u16string token =
            text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
        start = end == std::u16string::npos ? text.size() : end + 1;
        if (token.size() == 5 && token.substr(1, 3) == u"...") {
            for (char16_t c = token[0]; c <= token[4]; ++c)
                out += c;
        } else if (token.size() == 1) {
            out += token;
        } else if (token.size() <= 3) {
            bool national = !token.empty();
            for (char16_t c : token)
                national = national && !isAscii(c);
            if (national) out += token;
        }
    }
    return out;
}

class LabelCharsets : public ::testing::Test {
  protected:
    void SetUp() override { previous = FNT_SetNormal(); }
    void TearDown() override
    {
        GFX_SetFont(previous);
        TXT_SetLanguage(0);
    }
    const GFX_Font* previous = nullptr;
};

TEST_F(LabelCharsets, EverySetIsDrawnByTheEditorsFontAndHoldsTheDigitsSignsAndBlank)
{
    for (uint8_t language = 0; language < TXT_LANGUAGE_COUNT; ++language) {
        const std::u16string_view set = TXT_LabelCharacters(language);
        for (char16_t c : set)
            EXPECT_GT(GFX_CharWidth(c), 0)
                << "language " << int(language) << " U+" << std::hex << int(c) << " has no glyph";
        for (char16_t c : std::u16string_view(u"0123456789.:+-_ "))
            EXPECT_NE(set.find(c), std::u16string_view::npos) << int(language);
        const std::u16string_view letters = language == RUSSIAN ? u"аяёАЯЁ" : u"azAZ";
        for (char16_t c : letters)
            EXPECT_NE(set.find(c), std::u16string_view::npos) << int(language);
    }
    EXPECT_EQ(TXT_LabelCharacters(RUSSIAN).find(u'a'), std::u16string_view::npos)
        << "Russian labels are written in Cyrillic only";
    EXPECT_EQ(TXT_LabelCharacters(19), TXT_LabelCharacters(0));
}

TEST_F(LabelCharsets, TheHelpOfEveryLanguagePromisesOnlyTheCharactersItsSetHolds)
{
    for (uint8_t language = 0; language < TXT_LANGUAGE_COUNT; ++language) {
        TXT_SetLanguage(language);
        const std::u16string text = decode(TXT_Get(TXT_HILFE_HEIZKREISBESCHRIFTUNG));
        const std::u16string_view set = TXT_LabelCharacters(language);
        for (char16_t c : promised(text))
            EXPECT_NE(set.find(c), std::u16string_view::npos)
                << TXT_Get(TXT_LAENDERKENNUNG) << ": the help promises U+" << std::hex << int(c);
    }
}

TEST_F(LabelCharsets, TheListsOfTheHelpTextsAreRead)
{
    // The check above must see what the texts list, or it would pass on anything.
    struct Case {
        uint8_t language;
        std::u16string_view listed;
    };
    for (const Case c :
         {Case{0, u"AZÄÖÜßaz09+-_"}, Case{6, u"éÉôÔ"}, Case{11, u"űŐÜ"}, Case{RUSSIAN, u"АБЯаб"}}) {
        TXT_SetLanguage(c.language);
        const std::u16string found = promised(decode(TXT_Get(TXT_HILFE_HEIZKREISBESCHRIFTUNG)));
        for (char16_t ch : c.listed)
            EXPECT_NE(found.find(ch), std::u16string::npos)
                << int(c.language) << " U+" << std::hex << int(ch);
    }
}

} // namespace
