/*
 * Keeps a host-side copy of the simulated LCD memory, packed one bit per pixel, and turns it into
 * pictures. attach registers the static sink, which forwards each refreshed rectangle to the one
 * attached view. refresh merges that rectangle into bits_ under lock_, stores contrast and light
 * mode, bumps generation_ and then calls the listener. Readers take a snapshot, or only the
 * generation to see whether anything changed, and convert it with toRgb. PNG_WriteRgb and
 * PNG_ReadRgb move such RGB buffers to and from PNG files.
 */
#include "sim/host/lcd_view.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "sim/host/files.h"

namespace {
// The one view the sink forwards to; while it is null, refreshes are dropped.
LcdView* attached = nullptr;
}

void LcdView::attach()
{
    // Set before the sink is registered so the first refresh already finds a view; detach undoes
    // the two steps in reverse order.
    attached = this;
    SIM_SetDisplaySink(&LcdView::sink);
}

void LcdView::detach()
{
    SIM_SetDisplaySink(nullptr);
    attached = nullptr;
}

void LcdView::sink(const uint8_t* memory, SIM_Rect rect, uint8_t contrast, uint8_t lightMode)
{
    if (attached) attached->refresh(memory, rect, contrast, lightMode);
}

void LcdView::refresh(const uint8_t* memory, SIM_Rect r, uint8_t contrast, uint8_t lightMode)
{
    // The columns of the rectangle as byte masks: the pixels beside it in its first and last
    // byte stay as they were shown.
    const int first = r.x0 / 8, last = r.x1 / 8;
    // Bit 7 of a byte is its leftmost pixel. For x0 = 3 and x1 = 12: first = 0, last = 1,
    // firstMask = 0x1F (pixels 3..7) and lastMask = 0xF8 (pixels 8..12).
    uint8_t firstMask = static_cast<uint8_t>(0xFF >> (r.x0 % 8));
    const uint8_t lastMask = static_cast<uint8_t>(0xFF << (7 - r.x1 % 8));
    // When both ends fall in one byte, only the overlap is taken: x0 = 2 and x1 = 5 give 0x3F &
    // 0xFC = 0x3C.
    if (first == last) firstMask &= lastMask;
    {
        std::lock_guard guard(lock_);
        for (int y = r.y0; y <= r.y1; ++y) {
            const uint8_t* from = memory + y * SIM_LCD_BYTES_PER_ROW;
            uint8_t* to = &bits_[y * SIM_LCD_BYTES_PER_ROW];
            // to ^ ((to ^ from) & mask) takes from's bits where the mask is set and keeps to's
            // bits elsewhere.
            to[first] = static_cast<uint8_t>(to[first] ^ ((to[first] ^ from[first]) & firstMask));
            if (last == first) continue;
            // The whole bytes between eight at a time: full refreshes copy whole rows.
            int i = first + 1;
            for (; i + 8 <= last; i += 8)
                memcpy(to + i, from + i, 8);
            for (; i < last; ++i)
                to[i] = from[i];
            to[last] = static_cast<uint8_t>(to[last] ^ ((to[last] ^ from[last]) & lastMask));
        }
        contrast_ = contrast;
        lightMode_ = lightMode;
        // Counts refreshes, so a reader can compare two generations to learn whether the picture
        // changed in between.
        ++generation_;
    }
    // Called after the lock is released, so a listener may call snapshot or generation; the
    // pointer is loaded once, so the function that is tested is the one called.
    if (auto listener = listener_.load()) listener();
}

LcdView::Snapshot LcdView::snapshot() const
{
    Snapshot s;
    std::lock_guard guard(lock_);
    // One byte of 0 or 1 per pixel: pixel i is bit 7 - i % 8 of byte i / 8, the same order
    // refresh's masks use.
    for (size_t i = 0; i < s.pixels.size(); ++i)
        s.pixels[i] = (bits_[i / 8] >> (7 - i % 8)) & 1;
    s.contrast = contrast_;
    s.lightMode = lightMode_;
    s.generation = generation_;
    return s;
}

uint64_t LcdView::generation() const
{
    std::lock_guard guard(lock_);
    return generation_;
}

std::vector<uint8_t> LcdView::toRgb(const Snapshot& s)
{
    // The lit colour is packed as 0xRRGGBB and unlit pixels are black; 0x123456 gives the bytes
    // 0x12, 0x34, 0x56.
    const uint32_t set = SIM_LcdSetColour(s.contrast, s.lightMode);
    std::vector<uint8_t> rgb(s.pixels.size() * 3);
    for (size_t i = 0; i < s.pixels.size(); ++i) {
        const uint32_t c = s.pixels[i] ? set : 0;
        rgb[3 * i] = static_cast<uint8_t>(c >> 16);
        rgb[3 * i + 1] = static_cast<uint8_t>(c >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(c);
    }
    return rgb;
}

bool PNG_WriteRgb(const std::string& path, const uint8_t* rgb, int width, int height,
                  std::string* error)
{
    // Encoded in memory, then written whole: a failed shot leaves no half picture behind.
    std::string encoded;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, which then returns nonzero: both
    // structures are destroyed and no file is written.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (error) *error = "PNG encoding failed for " + path;
        return false;
    }
    png_set_write_fn(
        png, &encoded,
        [](png_structp p, png_bytep data, png_size_t length) {
            static_cast<std::string*>(png_get_io_ptr(p))
                ->append(reinterpret_cast<const char*>(data), length);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows lie width * 3 bytes apart; the size_t cast keeps the offset out of int arithmetic.
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgb + static_cast<size_t>(y) * width * 3));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::string failure;
    // The file is written only once encoding has finished, with mode 0644; FILE_WriteWhole's
    // message becomes the error.
    if (FILE_WriteWhole(path, encoded, 0644, failure)) return true;
    if (error) *error = failure;
    return false;
}

bool PNG_ReadRgb(const std::string& path, std::vector<uint8_t>& rgb, int& width, int& height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Any input is converted to 8-bit RGB, and PNG_IMAGE_SIZE sizes rgb for that format; a row
    // stride of 0 lets libpng use the packed row width.
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    // width and height are set only on success; a failure returns false with no message.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}
