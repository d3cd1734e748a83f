/*
 * Shows the panel in a desktop window, with the device picture and its hardkeys on the left and a
 * pane of buttons, key help and the debug log on the right. Window::run opens SDL, starts MainTask
 * on its own thread over real-time ticks, then loops on SDL events, turning mouse and keyboard
 * input into hardkey events and key patterns, and pane buttons into controller emulator calls. The
 * panel's threads reach the window only through the global `current`: debug text goes into the
 * locked LogBuffer, and wake() posts one custom event so the loop repaints. Drawing composes into
 * frame_, records the changed rectangles, and present() copies only those to the window surface.
 */
#include "sim/host/window.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "base/utf8.h"
#include "display/fonts.h"
#include "gfx/font.h"
#include "kernel/app.h"
#include "sim/controller/controller.h"
#include "sim/hal/debug.h"
#include "sim/hal/host_services.h"
#include "sim/hal/instance.h"
#include "sim/hal/keys.h"
#include "sim/hal/serial_port.h"
#include "sim/hal/ticks.h"
#include "sim/host/device.h"
#include "sim/host/files.h"
#include "sim/host/lcd_view.h"
#include "startup/startup.h"

namespace {

constexpr int paneWidth = 440;
constexpr uint32_t background = 0x3A3E42;
constexpr uint32_t paneColour = 0x16181A;
constexpr uint32_t paneText = 0xC8D0C8;
constexpr uint32_t paneDim = 0x7C847C;
constexpr uint32_t buttonColour = 0x3C4A58;
// The number of finished lines the log keeps; push drops the oldest beyond this, so memory stays
// bounded however long the panel writes.
constexpr size_t logLines = 400;

struct Button {
    SDL_Rect rect;
    std::string label;
    enum class Action {
        Suspend,
        Continue,
        Quit,
        Controller,
        Fault,
        Maintenance,
        Lockout,
        Commissioning,
        Wink,
        Reset,
        Silent,
        Clear
    } action;
};

// The faults the window's fault button raises, one after the other: the boiler sensor, the
// outside sensor, the storage sensor, the communication, the temperature limiter.
constexpr uint8_t INJECTED_FAULTS[] = {0x30, 0x18, 0x50, 0xB8, 0xE8};

// The debug output as lines for the log pane; written by every thread of the panel.
class LogBuffer {
  public:
    // Splits the text at '\n' into finished lines and drops '\r'. Text after the last newline
    // stays in partial_ and is continued by the next append, so a line written in several calls
    // joins up. Marks the buffer dirty even for empty text.
    void append(const char* text, size_t length)
    {
        std::lock_guard guard(lock_);
        for (size_t i = 0; i < length; ++i) {
            if (text[i] == '\n') {
                push();
            } else if (text[i] != '\r') {
                partial_ += text[i];
            }
        }
        dirty_ = true;
    }
    // Returns up to n lines, with the unfinished line always last, and reports and clears the
    // dirty flag. For example, with 400 finished lines and n = 30, total is 401, so copying starts
    // at index 371: 29 finished lines plus the partial one.
    std::vector<std::string> last(size_t n, bool& wasDirty)
    {
        std::lock_guard guard(lock_);
        wasDirty = dirty_;
        dirty_ = false;
        std::vector<std::string> out;
        const size_t total = lines_.size() + 1;
        for (size_t i = total > n ? total - n : 0; i < lines_.size(); ++i)
            out.push_back(lines_[i]);
        out.push_back(partial_);
        return out;
    }
    bool dirty()
    {
        std::lock_guard guard(lock_);
        return dirty_;
    }

  private:
    void push()
    {
        lines_.push_back(partial_);
        partial_.clear();
        if (lines_.size() > logLines) lines_.pop_front();
    }
    std::mutex lock_;
    std::deque<std::string> lines_;
    std::string partial_;
    // Starts true, so the log counts as needing a draw before anything is written.
    bool dirty_ = true;
};

// ARGB pixels drawn with the panel's own fonts.
struct Surface {
    int width, height;
    std::vector<uint32_t> pixels;
    Surface(int w, int h, uint32_t fill) : width(w), height(h), pixels(size_t(w) * h, fill) {}

    // Clips the rectangle to the surface, so a rectangle wholly outside writes nothing. Colours
    // are passed without alpha, and the top byte is set opaque here.
    void fillRect(SDL_Rect r, uint32_t colour)
    {
        for (int y = std::max(0, r.y); y < std::min(height, r.y + r.h); ++y)
            for (int x = std::max(0, r.x); x < std::min(width, r.x + r.w); ++x)
                pixels[size_t(y) * width + x] = 0xFF000000 | colour;
    }

    // Returns the x after the text; stops at maxX.
    int text(const GFX_Font& font, const std::string& s, int x, int y, uint32_t colour, int maxX)
    {
        // Decoding advances i, and a zero result ends the loop. A character with no glyph is
        // skipped without moving x. The first glyph that would pass maxX ends the drawing, so text
        // is cut, never wrapped. Glyph bitmaps are one bit per pixel with the leftmost pixel in
        // the high bit, and pixels off the surface are skipped.
        int32_t i = 0;
        while (uint16_t c = GFX_DecodeUtf8(s.c_str(), int32_t(s.size()), i)) {
            const GFX_Glyph* g = GFX_FindGlyph(font, c);
            if (!g) continue;
            if (x + g->advance > maxX) break;
            for (int row = 0; row < font.height && y + row < height; ++row)
                for (int col = 0; col < g->width; ++col)
                    if (y + row >= 0 && x + col >= 0 && x + col < width &&
                        (g->bitmap[row * g->bytesPerRow + col / 8] & (0x80 >> (col % 8))))
                        pixels[size_t(y + row) * width + x + col] = 0xFF000000 | colour;
            x += g->advance;
        }
        return x;
    }
};

class Window;
// The callbacks handed to the simulation and to DEVICE_Load capture nothing and reach the window
// through this pointer. run sets it before any of them can fire and clears it at the end.
Window* current = nullptr;

class Window {
  public:
    explicit Window(const WindowOptions& options) : options_(options) {}

    int run();

    // Reports a host-side error in the error file (created with mode 0600), the log pane, stderr
    // and, with dialogs on, a modal box. A failed write to the error file is reported on stderr
    // only.
    void hostError(const std::string& text)
    {
        std::string error;
        if (!FILE_AppendWhole("SimError.log", "\n" + text, 0600, error))
            fprintf(stderr, "panelsim: %s\n", error.c_str());
        const std::string line = "\n" + text;
        log_.append(line.c_str(), line.size());
        fprintf(stderr, "panelsim: %s\n", text.c_str());
        if (options_.dialogs)
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "panelsim", text.c_str(), window_);
    }

    // Runs on the panel's threads through the debug sink. It echoes the text to stdout and flushes
    // at once, keeps it for the pane, and asks the window to redraw.
    void debug(const char* text, size_t length)
    {
        fwrite(text, 1, length, stdout);
        fflush(stdout);
        log_.append(text, length);
        wake();
    }

    void message(const char* text, const char* caption)
    {
        const std::string line = std::string("\n[") + caption + "] " + text;
        log_.append(line.c_str(), line.size());
        fprintf(stderr, "panelsim: %s: %s\n", caption, text);
        if (options_.dialogs)
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, window_);
    }

    // Any thread: the window should look at the display or the log again.
    void wake()
    {
        // The exchange keeps at most one wake event queued: later calls return early until handle
        // clears wakePending_ on receiving it, so a busy log cannot flood the event queue.
        if (wakePending_.exchange(true)) return;
        SDL_Event e{};
        e.type = wakeEvent_;
        SDL_PushEvent(&e);
    }

  private:
    bool open();
    void close();
    void startApplication();
    void stopApplication();
    void handle(const SDL_Event& e);
    void composeDevice(const SDL_Rect& area);
    void composeLcd();
    void composePane();
    void present();
    void update(bool all);
    void hostLog(const char* text) { debug(text, strlen(text)); }
    void suspend();
    void resume();
    void controller(bool on);
    void inject(Button::Action action);
    void saveControllerState();
    void layoutButtons();
    SDL_Rect keyRect(int hardkey) const;
    void pressHardkey(int hardkey);
    void releaseHardkey();
    void keyboard(const SDL_KeyboardEvent& k, bool down);
    void screenshot(const std::string& path);
    int hardkeyAt(int x, int y) const;

    WindowOptions options_;
    DevicePicture picture_;
    LcdView view_;
    LogBuffer log_;
    SIM_RealTimeTicks ticks_;
    std::thread app_;
    // Written by the application thread. appEnded_ with appRunning_ still true means SIM_Shutdown
    // ended MainTask; appEnded_ with appRunning_ false means MainTask returned by itself, which
    // run treats as a refusal and answers with exit code 1.
    std::atomic<bool> appRunning_{false};
    std::atomic<bool> appEnded_{false};
    std::atomic<bool> wakePending_{false};
    Uint32 wakeEvent_ = 0;
    SDL_Window* window_ = nullptr;
    // The whole window as shown, composed here and copied to the window only where it changed.
    std::vector<uint32_t> frame_;
    SDL_Surface* frameSurface_ = nullptr;
    std::vector<SDL_Rect> changed_;
    Uint64 lastPane_ = 0;
    int width_ = 0, height_ = 0;
    // The display generation last composed; update recomposes the LCD whenever the view's
    // generation differs from it.
    uint64_t shownGeneration_ = UINT64_MAX;
    // The hardkey held by the mouse, or -1 for none; composeDevice tints this key.
    int pressed_ = -1;
    // The key patterns of the keyboard keys now held down, ORed together.
    uint32_t keysHeld_ = 0;
    std::vector<Button> buttons_;
    bool quit_ = false;
    // The index into INJECTED_FAULTS of the fault the next press raises; the button label shows
    // it.
    size_t nextFault_ = 0;
    bool stateError_ = false; // a failed state-file write is told once
    Uint64 lastSave_ = 0;
};

bool Window::open()
{
    const char* driver = getenv("SDL_VIDEODRIVER");
    const bool driverChosen = driver && *driver;
    // When no driver is forced and neither an X nor a Wayland display is named, this gives up
    // before SDL_Init, so the user gets advice instead of an SDL error.
    if (!driverChosen && !getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) {
        fprintf(stderr, "panelsim: no display found (DISPLAY is not set); run it on a desktop, "
                        "under xvfb-run, or use --headless\n");
        return false;
    }
    // The window is drawn by the program into the window surface; the system's own pixel
    // transfer (shared memory on X11) does that best, without a 3D driver behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        fprintf(stderr, "panelsim: cannot open the display: %s\n", SDL_GetError());
        return false;
    }
    const char* used = SDL_GetCurrentVideoDriver();
    // A driver that shows nothing would leave the window invisible, so unless the user chose it,
    // it counts as no display and SDL is shut down again.
    if (!driverChosen && used && (!strcmp(used, "offscreen") || !strcmp(used, "dummy"))) {
        fprintf(stderr,
                "panelsim: no display found (no X server answers on %s); run it on a "
                "desktop, under xvfb-run, or use --headless\n",
                getenv("DISPLAY") ? getenv("DISPLAY") : "DISPLAY");
        SDL_Quit();
        return false;
    }
    // Registered before the application thread starts, since wake() posts this event type.
    wakeEvent_ = SDL_RegisterEvents(1);
    // Load errors go to hostError through current, which run set before calling open.
    picture_ = DEVICE_Load([](const std::string& text) { current->hostError(text); });
    width_ = picture_.front.width + paneWidth;
    // The pane takes the full window height, which is at least 480 even for a smaller picture.
    height_ = std::max(picture_.front.height, 480);
    window_ = SDL_CreateWindow("panelsim", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_,
                               height_, 0);
    if (!window_) {
        fprintf(stderr, "panelsim: cannot create the window: %s\n", SDL_GetError());
        return false;
    }
    frame_.assign(size_t(width_) * height_, 0xFF000000 | background);
    // The surface uses frame_'s memory in place, so frame_ must not be reallocated while it
    // exists. Rows are width_ * 4 bytes of ARGB.
    frameSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(frame_.data(), width_, height_, 32,
                                                       width_ * 4, SDL_PIXELFORMAT_ARGB8888);
    layoutButtons();
    composeDevice({0, 0, picture_.front.width, picture_.front.height});
    return frameSurface_ != nullptr;
}

// The application control, then the controller emulator: its switch, and the events it can
// raise while it is on.
void Window::layoutButtons()
{
    // Button rectangles are in window coordinates, to the right of the picture; composePane shifts
    // them back by the picture width to draw them in the pane.
    const int bx = picture_.front.width + 12, by = 40;
    const bool on = CTL_IsOn();
    buttons_ = {{{bx, by, 128, 28}, "Suspend (F5)", Button::Action::Suspend},
                {{bx + 138, by, 138, 28}, "Continue (F6)", Button::Action::Continue},
                {{bx + 286, by, 138, 28}, "Quit (Ctrl+Q)", Button::Action::Quit},
                {{bx, by + 34, 200, 24},
                 on ? "Controller: on (F7 turns off)" : "Controller: off (F7 turns on)",
                 Button::Action::Controller}};
    // While the controller is off, only the four control buttons exist, so no click can reach an
    // injection.
    if (!on) return;
    char fault[32];
    snprintf(fault, sizeof fault, "Fault %02X", INJECTED_FAULTS[nextFault_]);
    const struct {
        std::string label;
        Button::Action action;
    } injections[] = {{fault, Button::Action::Fault},
                      {"Maintenance", Button::Action::Maintenance},
                      {"Lock-out", Button::Action::Lockout},
                      {"Commissioning", Button::Action::Commissioning},
                      {"Wink", Button::Action::Wink},
                      {"Panel reset", Button::Action::Reset},
                      {CTL_IsSilent() ? "Silent now" : "Silent", Button::Action::Silent},
                      {"Clear events", Button::Action::Clear}};
    // Two rows of four. For example, the sixth button (i = 5) goes to column 1, row 1, at x = bx +
    // 106 and y = by + 90.
    for (size_t i = 0; i < std::size(injections); ++i) {
        const int x = bx + static_cast<int>(i % 4) * 106,
                  y = by + 62 + static_cast<int>(i / 4) * 28;
        buttons_.push_back({{x, y, 100, 24}, injections[i].label, injections[i].action});
    }
}

void Window::controller(bool on)
{
    // The emulator is created on the first switch-on and kept while it is off; later switches only
    // toggle it.
    if (on && !CTL_Exists()) {
        const SIM_HostTime t = SIM_GetHostTime();
        const std::string path =
            options_.stateFile.empty() ? CTL_DefaultStatePath() : options_.stateFile;
        // The emulator's clock starts at local time. For example, with minutesWest = -60 (one hour
        // east of UTC) it is utcSeconds + 3600, plus another 3600 while daylight saving is on.
        CTL_Create({t.utcSeconds - 60 * int64_t{t.minutesWest} + (t.daylightSaving ? 3600 : 0),
                    path, options_.fresh},
                   [](const std::string& line) {
                       const std::string text = "\n" + line;
                       current->debug(text.c_str(), text.size());
                   });
        hostLog(("\nController emulator, state file " + path +
                 (options_.fresh ? " (started from the built-in values)" : ""))
                    .c_str());
    }
    CTL_SetOn(on);
    hostLog(on ? "\nController on: the emulator plays the boiler controller on the bus"
               : "\nController off: the bus is inert");
    // The button set depends on the on state, so the pane is rebuilt and shown at once instead of
    // waiting for the log's repaint interval.
    layoutButtons();
    composePane();
    present();
}

void Window::inject(Button::Action action)
{
    if (!CTL_IsOn()) return;
    switch (action) {
    case Button::Action::Fault:
        CTL_InjectFault(INJECTED_FAULTS[nextFault_]);
        // Wraps around: after the fifth fault, the next press raises the first one again.
        nextFault_ = (nextFault_ + 1) % std::size(INJECTED_FAULTS);
        break;
    case Button::Action::Maintenance: CTL_InjectMaintenance(); break;
    case Button::Action::Lockout: CTL_InjectLockout(); break;
    case Button::Action::Commissioning: CTL_InjectCommissioning(); break;
    case Button::Action::Wink: CTL_InjectWink(); break;
    case Button::Action::Reset: CTL_InjectPanelReset(); break;
    case Button::Action::Silent: CTL_InjectSilence(); break;
    case Button::Action::Clear: CTL_ClearEvents(); break;
    default: return;
    }
    // Rebuilt because the fault button's label names the next fault and the silent button's label
    // follows CTL_IsSilent.
    layoutButtons();
    composePane();
    present();
}

// The emulator's state goes to its file a second after it changed, and at the end.
void Window::saveControllerState()
{
    std::string error;
    // After the first failure is reported, stateError_ stays set, so later failures are not
    // reported again.
    if (CTL_SaveState(&error) || stateError_) return;
    stateError_ = true;
    hostError("The controller emulator cannot keep its state: " + error);
}

void Window::close()
{
    if (frameSurface_) SDL_FreeSurface(frameSurface_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void Window::startApplication()
{
    // The tick source, hardkey count and serial device are set before the thread starts, because
    // MainTask uses them from its first step.
    SIM_SetTickSource(&ticks_);
    SIM_SetHardkeyCount(static_cast<int>(picture_.hardkeys.size()));
    SIM_SetSerialDevice(0, options_.uart0.c_str());
    view_.attach();
    view_.setListener([] { current->wake(); });
    hostLog("Application started");
    appRunning_ = true;
    // SIM_Shutdown is how stopApplication ends the thread. A normal return means the panel ended
    // on its own, and the thread logs that and wakes the loop so run can notice.
    app_ = std::thread([this] {
        try {
            MainTask();
        } catch (const SIM_Shutdown&) {
            appEnded_ = true; // the window ends the panel: nothing more to say
            return;
        }
        hostLog("\nApplication terminated.");
        appRunning_ = false;
        appEnded_ = true;
        wake();
    });
}

void Window::stopApplication()
{
    // A suspended panel is resumed first, so its thread can reach the shutdown and be joined. Only
    // after the join are the ticks stopped and the serial channel, the LCD view and the tick
    // source released.
    ticks_.resume();
    ticks_.shutdown(0);
    if (app_.joinable()) app_.join();
    appRunning_ = false;
    ticks_.stop();
    Win32_Uart_Close(0);
    view_.setListener(nullptr);
    LcdView::detach();
    SIM_SetTickSource(nullptr);
}

void Window::suspend()
{
    // The return value of ticks_.suspend() selects the message: false gets the "paused already"
    // message.
    if (!appRunning_) {
        hostLog("Application is not running...");
    } else if (ticks_.suspend()) {
        hostLog("\nApplication suspended");
    } else {
        hostLog("Application paused already ...");
    }
}

void Window::resume()
{
    if (!appRunning_) {
        hostLog("Application is not running...");
    } else if (ticks_.resume()) {
        hostLog("\nApplication continued");
    } else {
        hostLog("Application is not stopped...");
    }
}

int Window::hardkeyAt(int x, int y) const
{
    // The first region containing the point wins; -1 means no hardkey, which pressHardkey takes as
    // nothing to press.
    for (size_t i = 0; i < picture_.hardkeys.size(); ++i)
        if (picture_.hardkeys[i].contains(x, y)) return static_cast<int>(i);
    return -1;
}

SDL_Rect Window::keyRect(int hardkey) const
{
    const HardkeyRegion& k = picture_.hardkeys[hardkey];
    // Region corners are inclusive, hence the +1. For example, x0 = 10 and x1 = 19 give a width of
    // 10.
    return {k.x0, k.y0, k.x1 - k.x0 + 1, k.y1 - k.y0 + 1};
}

void Window::pressHardkey(int hardkey)
{
    // Releasing first keeps at most one mouse key held. A click on no hardkey therefore only
    // releases the one that was held.
    releaseHardkey();
    if (hardkey < 0) return;
    pressed_ = hardkey;
    SIM_HardkeyEvent(hardkey, true);
    composeDevice(keyRect(hardkey));
    present();
}

void Window::releaseHardkey()
{
    if (pressed_ < 0) return;
    SIM_HardkeyEvent(pressed_, false);
    // The rectangle is taken before pressed_ is cleared, and composeDevice runs after, so the key
    // is redrawn without its tint.
    const SDL_Rect r = keyRect(pressed_);
    pressed_ = -1;
    composeDevice(r);
    present();
}

// The device has no keyboard; these shortcuts are the host's own convenience. Holding two keys
// forms the combinations (three or more are ignored by the key scan, as on the device).
void Window::keyboard(const SDL_KeyboardEvent& k, bool down)
{
    // Auto-repeat is ignored because the key's bits are already held.
    if (k.repeat) return;
    uint32_t pattern = 0;
    switch (k.keysym.sym) {
    case SDLK_UP: pattern = KEY_PATTERN_UP; break;
    case SDLK_DOWN: pattern = KEY_PATTERN_DOWN; break;
    case SDLK_LEFT: pattern = KEY_PATTERN_LEFT; break;
    case SDLK_RIGHT: pattern = KEY_PATTERN_RIGHT; break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: pattern = KEY_PATTERN_OK; break;
    case SDLK_BACKSPACE:
    case SDLK_ESCAPE: pattern = KEY_PATTERN_BACK; break;
    case SDLK_m: pattern = KEY_PATTERN_MENU; break;
    case SDLK_h:
    case SDLK_F1: pattern = KEY_PATTERN_HELP; break;
    case SDLK_F5:
        if (down) suspend();
        return;
    case SDLK_F6:
        if (down) resume();
        return;
    case SDLK_F7:
        if (down) controller(!CTL_IsOn());
        return;
    case SDLK_q:
        if (down && (k.keysym.mod & KMOD_CTRL)) quit_ = true;
        return;
    default: return;
    }
    // Each key sets and clears only its own bits, so two held keys form a combination pattern. For
    // example, Enter then Up gives KEY_PATTERN_OK | KEY_PATTERN_UP, and letting go of Enter leaves
    // KEY_PATTERN_UP.
    keysHeld_ = down ? keysHeld_ | pattern : keysHeld_ & ~pattern;
    KEY_SetPattern(keysHeld_);
}

void Window::handle(const SDL_Event& e)
{
    if (e.type == wakeEvent_) {
        // Clearing the flag lets the next wake() post again. The repaint itself happens in run's
        // update after the events are handled.
        wakePending_ = false;
        return;
    }
    switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT) break;
        // The controller's buttons change the buttons: act on a copy of the one clicked.
        for (size_t i = 0; i < buttons_.size(); ++i) {
            const SDL_Point p{e.button.x, e.button.y};
            if (!SDL_PointInRect(&p, &buttons_[i].rect)) continue;
            const Button::Action action = buttons_[i].action;
            if (action == Button::Action::Suspend)
                suspend();
            else if (action == Button::Action::Continue)
                resume();
            else if (action == Button::Action::Quit)
                quit_ = true;
            else if (action == Button::Action::Controller)
                controller(!CTL_IsOn());
            else
                inject(action);
            break;
        }
        // Every left click, on a button or not, is also passed to pressHardkey.
        pressHardkey(hardkeyAt(e.button.x, e.button.y));
        break;
    case SDL_MOUSEMOTION:
        // Dragging off a key releases it.
        if (pressed_ >= 0 && !picture_.hardkeys[pressed_].contains(e.motion.x, e.motion.y))
            releaseHardkey();
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) releaseHardkey();
        break;
    case SDL_KEYDOWN: keyboard(e.key, true); break;
    case SDL_KEYUP: keyboard(e.key, false); break;
    case SDL_WINDOWEVENT:
        // On expose, the whole window is queued; frame_ already holds everything, so present only
        // has to copy it again.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) changed_.push_back({0, 0, width_, height_});
        break;
    default: break;
    }
}

// The device front with the transparent colour cut away to the window's background, and the
// pressed hardkey tinted.
void Window::composeDevice(const SDL_Rect& area)
{
    // With no key pressed the rectangle is empty, so no pixel is tinted.
    const SDL_Rect key = pressed_ >= 0 ? keyRect(pressed_) : SDL_Rect{0, 0, 0, 0};
    // The area may reach beyond the picture and is clipped to it; pixels of the window that lie in
    // the pane are not touched here.
    for (int y = area.y; y < area.y + area.h && y < picture_.front.height; ++y)
        for (int x = area.x; x < area.x + area.w && x < picture_.front.width; ++x) {
            uint32_t c = picture_.front.at(x, y);
            if (c == DEVICE_TRANSPARENT) c = background;
            const SDL_Point p{x, y};
            if (SDL_PointInRect(&p, &key)) {
                // Each channel becomes 5/8 of the pixel plus 3/8 of the tint. For example, red 200
                // with tint 40 gives (1000 + 120) / 8 = 140.
                const auto mix = [&](int shift, int tint) {
                    return uint32_t(((int(c >> shift & 0xFF) * 5 + tint * 3) / 8) & 0xFF) << shift;
                };
                c = mix(16, 40) | mix(8, 90) | mix(0, 170);
            }
            frame_[size_t(y) * width_ + x] = 0xFF000000 | c;
        }
    changed_.push_back(area);
}

// The visible panel, each display pixel magnified to a crisp square.
void Window::composeLcd()
{
    const LcdView::Snapshot snap = view_.snapshot();
    shownGeneration_ = snap.generation;
    // Lit pixels take the colour for the snapshot's contrast and light mode, and unlit pixels are
    // black.
    const uint32_t set = 0xFF000000 | SIM_LcdSetColour(snap.contrast, snap.lightMode);
    const int scale = picture_.lcdScale;
    // Each display pixel becomes a scale × scale square. For example, with scale 3, window row 7
    // reads display row 2 and column 5 reads display column 1.
    for (int y = 0; y < SIM_LCD_HEIGHT * scale; ++y) {
        uint32_t* row = &frame_[size_t(picture_.lcdY + y) * width_ + picture_.lcdX];
        const uint8_t* source = &snap.pixels[size_t(y / scale) * SIM_LCD_WIDTH];
        for (int x = 0; x < SIM_LCD_WIDTH * scale; ++x)
            row[x] = source[x / scale] ? set : 0xFF000000;
    }
    changed_.push_back(
        {picture_.lcdX, picture_.lcdY, SIM_LCD_WIDTH * scale, SIM_LCD_HEIGHT * scale});
}

void Window::composePane()
{
    const GFX_Font& font = FNT_GetNormal();
    const GFX_Font& small = FNT_GetSmall();
    // The pane is drawn fresh into its own surface each time and then copied into frame_ row by
    // row.
    Surface s(paneWidth, height_, 0xFF000000 | paneColour);
    const int x0 = 12, maxX = paneWidth - 6;
    s.text(font, "panelsim", x0, 8, paneText, maxX);
    s.text(small, "device picture: " + picture_.source, x0 + 96, 15, paneDim, maxX);
    for (const Button& b : buttons_) {
        SDL_Rect r = b.rect;
        r.x -= picture_.front.width;
        s.fillRect(r, buttonColour);
        s.text(small, b.label, r.x + 8, r.y + r.h / 2 - 4, paneText, r.x + r.w);
    }
    const char* help[] = {
        "Mouse: click the keys of the device picture.",
        "Keyboard: arrows, Enter = OK, Backspace or Esc = Back,",
        "M = Menu, H or F1 = Help; hold two keys together for",
        "the combinations (OK+Up, OK+Down, M+OK, M+Down, OK+Back).",
    };
    // The help starts below the buttons: lower when the two rows of injection buttons are shown.
    int y = CTL_IsOn() ? 164 : 108;
    for (const char* line : help) {
        s.text(small, line, x0, y, paneDim, maxX);
        y += 11;
    }
    s.fillRect({x0, y + 4, paneWidth - 2 * x0, 1}, paneDim);
    const int top = y + 12;
    const int lineHeight = font.lineDistance;
    // For example, a height of 480, top of 160 and line distance of 12 give (480 - 160 - 4) / 12 =
    // 26 lines.
    const size_t visible = static_cast<size_t>((height_ - top - 4) / lineHeight);
    bool wasDirty = false;
    const std::vector<std::string> lines = log_.last(visible, wasDirty);
    // Fewer lines than fit are aligned to the bottom: 3 lines with 26 visible start 23 lines down.
    y = top + int(visible - std::min(visible, lines.size())) * lineHeight;
    for (const std::string& line : lines) {
        s.text(font, line, x0, y, paneText, maxX);
        y += lineHeight;
    }
    const int left = picture_.front.width;
    for (int row = 0; row < height_; ++row)
        memcpy(&frame_[size_t(row) * width_ + left], &s.pixels[size_t(row) * paneWidth],
               paneWidth * 4);
    changed_.push_back({left, 0, paneWidth, height_});
}

// Copies the changed parts of the frame to the window.
void Window::present()
{
    // Each changed rectangle is blitted to the same place on the window surface, and only those
    // rectangles are updated on screen.
    if (changed_.empty()) return;
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) return;
    for (SDL_Rect r : changed_)
        SDL_BlitSurface(frameSurface_, &r, target, &r);
    SDL_UpdateWindowSurfaceRects(window_, changed_.data(), int(changed_.size()));
    changed_.clear();
}

// Repaints what changed: the display after a refresh, the log pane at most ten times a second.
void Window::update(bool all)
{
    // all forces a full repaint. Otherwise the LCD is redrawn only after a new frame, and the log
    // pane only when it is dirty and at least 100 ms have passed since its last draw.
    if (all || view_.generation() != shownGeneration_) composeLcd();
    const Uint64 now = SDL_GetTicks64();
    if (all || (log_.dirty() && now - lastPane_ >= 100)) {
        composePane();
        lastPane_ = now;
    }
    present();
}

void Window::screenshot(const std::string& path)
{
    // The full repaint makes frame_ complete before it is saved. The conversion keeps red, green
    // and blue and drops alpha.
    update(true);
    std::vector<uint8_t> rgb(size_t(width_) * height_ * 3);
    for (size_t i = 0; i < frame_.size(); ++i) {
        rgb[3 * i] = uint8_t(frame_[i] >> 16);
        rgb[3 * i + 1] = uint8_t(frame_[i] >> 8);
        rgb[3 * i + 2] = uint8_t(frame_[i]);
    }
    std::string error;
    if (!PNG_WriteRgb(path, rgb.data(), width_, height_, &error)) hostError(error);
}

int Window::run()
{
    // Set first, because the debug sink and the picture loader in open() call through it.
    current = this;
    SIM_SetDebugSink([](const char* text, size_t length) { current->debug(text, length); });
    if (!open()) {
        SIM_SetDebugSink(nullptr);
        return 1;
    }
    SIM_SetMessageBox(
        [](const char* text, const char* caption) { current->message(text, caption); });
    // The host's own mutex, apart from the panel's single-instance guard.
    SIM_AcquireInstanceLock("GUI Simulation - Mutex");
    startApplication();
    if (options_.controller) controller(true);

    const Uint64 start = SDL_GetTicks64();
    size_t clicked = 0;
    // Hardkeys from the options are clicked one a second, starting a second after start. Each is
    // held for 150 ms, and SDL_Delay blocks the loop for that time.
    Uint64 nextClick = start + 1000;
    update(true);
    while (!quit_) {
        SDL_Event e;
        // Wakes for input, for a refresh of the panel and for new log lines; otherwise sleeps.
        if (SDL_WaitEventTimeout(&e, log_.dirty() ? 100 : 500)) {
            handle(e);
            while (SDL_PollEvent(&e))
                handle(e);
        }
        const Uint64 now = SDL_GetTicks64();
        if (clicked < options_.clickHardkeys.size() && now >= nextClick) {
            pressHardkey(options_.clickHardkeys[clicked++]);
            SDL_Delay(150);
            releaseHardkey();
            nextClick = now + 1000;
        }
        // A negative quitAfterMs never quits. The screenshot is taken just before quitting.
        if (options_.quitAfterMs >= 0 && now - start >= Uint64(options_.quitAfterMs)) {
            if (!options_.screenshot.empty()) screenshot(options_.screenshot);
            quit_ = true;
        }
        // A second instance has told the user and ended; so does the window.
        if (appEnded_ && !appRunning_) quit_ = true;
        if (now - lastSave_ >= 1000) {
            saveControllerState();
            lastSave_ = now;
        }
        update(false);
    }
    // Taken before stopApplication, which clears appRunning_ in every case.
    const bool refused = appEnded_ && !appRunning_;
    // The application is stopped and joined before the controller state is saved and the emulator
    // destroyed. The debug sink and current are cleared last, because the panel's thread can write
    // until it has been joined.
    stopApplication();
    saveControllerState();
    CTL_Destroy();
    SIM_ReleaseInstanceLock("GUI Simulation - Mutex");
    close();
    SIM_SetMessageBox(nullptr);
    SIM_SetDebugSink(nullptr);
    current = nullptr;
    return refused ? 1 : 0;
}

} // namespace

int WINDOW_Run(const WindowOptions& options)
{
    Window window(options);
    return window.run();
}
