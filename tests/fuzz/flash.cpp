// The flash image: its validation, the settings read from it and every text of every language
// (and some beyond), at several buffer sizes; then the factory's writes into it.
#include <cstring>
#include <vector>

#include "display/flash.h"
#include "display/text.h"
#include "fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> image(data, data + size);
    FLS_UseImage(image.empty() ? nullptr : image.data(), static_cast<uint32_t>(image.size()));
    const bool valid = FLS_IsValid();
    (void)FLS_ParamBase();
    for (uint8_t p = 0; p < 64; ++p)
        (void)FLS_GetParam(static_cast<FlsParam>(p));
    (void)FLS_GetContrastSetting();
    (void)FLS_GetOperatingBacklight();
    (void)FLS_GetIdleBacklight();
    (void)FLS_GetMaxOperatingBacklight();
    (void)FLS_GetMinOperatingBacklight();
    (void)FLS_GetMaxIdleBacklight();
    (void)FLS_GetMinIdleBacklight();
    char digits[24];
    for (FlsDigitField f :
         {FlsDigitField::SerialNumber, FlsDigitField::Field20, FlsDigitField::Field27})
        FUZZ_CHECK(FLS_ReadDigits(f, digits, sizeof digits) <= 16);

    static constexpr uint16_t SIZES[] = {1, 2, 7, 64, TXT_BUFFER_SIZE};
    static char text[TXT_BUFFER_SIZE + 8];
    for (uint8_t language = 0; language <= TXT_LANGUAGE_COUNT; ++language)
        for (uint16_t id = 0; id < TXT_COUNT + 4; ++id) {
            const uint16_t bufferSize = SIZES[(language + id) % std::size(SIZES)];
            memset(text, 0x55, sizeof text);
            const uint16_t n = FLS_ReadText(language, id, text, bufferSize);
            FUZZ_CHECK(n < bufferSize);
            FUZZ_CHECK(text[n] == '\0');
            FUZZ_CHECK(text[bufferSize] == 0x55); // nothing beyond the buffer
            if (!valid) FUZZ_CHECK(n == 0);
        }

    // The catalogue over the image, as the screens ask it.
    for (uint8_t language = 0; language < TXT_LANGUAGE_COUNT; ++language) {
        TXT_SetLanguage(language);
        for (TextId id = 0; id < TXT_COUNT; ++id)
            FUZZ_CHECK(strlen(TXT_Get(id)) < TXT_BUFFER_SIZE);
    }
    TXT_SetLanguage(0);

    // The factory's writes land inside the image or nowhere.
    FLS_SetParam(FlsParam::Contrast, 7);
    FLS_WriteDigits(FlsDigitField::SerialNumber, "0123456789012345", 16);
    uint8_t chunk[32];
    FUZZ_CHECK(FLS_Read(static_cast<uint32_t>(size), chunk, sizeof chunk) == 0);
    FLS_UseBuiltInImage();
    return 0;
}
