// Device pictures from the working directory: the bitmap decoder, the hardkey scan of the
// marked picture and the device built from the two. The input is one bitmap, used as the front
// and as the marked picture.
#include <string>

#include "fuzz.h"
#include "sim/host/bmp.h"
#include "sim/host/device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RgbImage image;
    std::string error;
    if (!BMP_Decode(data, size, image, error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(image.width > 0 && image.height > 0);
    FUZZ_CHECK(image.width <= BMP_MAX_SIDE && image.height <= BMP_MAX_SIDE);
    FUZZ_CHECK(image.pixels.size() == static_cast<size_t>(image.width) * image.height);
    for (uint32_t mark : {DEVICE_HARDKEY_MARK, DEVICE_LCD_MARK}) {
        bool tooMany = false;
        const std::vector<HardkeyRegion> keys = BMP_FindHardkeys(image, mark, tooMany);
        FUZZ_CHECK(keys.size() <= HARDKEY_REGION_LIMIT);
        for (const HardkeyRegion& r : keys) {
            FUZZ_CHECK(0 <= r.x0 && r.x0 <= r.x1 && r.x1 < image.width);
            FUZZ_CHECK(0 <= r.y0 && r.y0 <= r.y1 && r.y1 < image.height);
        }
    }
    DevicePicture device;
    if (DEVICE_FromImages(image, image, device, error)) {
        FUZZ_CHECK(device.lcdScale >= 1);
        FUZZ_CHECK(device.lcdX >= 0 && device.lcdY >= 0);
        FUZZ_CHECK(device.lcdX + 240 * device.lcdScale <= image.width);
        FUZZ_CHECK(device.lcdY + 160 * device.lcdScale <= image.height);
    }
    // What is decoded encodes and decodes to the same pixels.
    const std::vector<uint8_t> again = BMP_Encode(image);
    RgbImage copy;
    FUZZ_CHECK(BMP_Decode(again.data(), again.size(), copy, error));
    FUZZ_CHECK(copy.pixels == image.pixels);
    return 0;
}
