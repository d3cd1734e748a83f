/*
 * Lets the user edit the selected circuit's label one character at a time and send it to the
 * controller. An init reached by navigation loads the shown circuit name into a fixed array padded
 * with blanks. UP and DOWN turn the framed character through the language's character set, LEFT
 * and RIGHT move the frame, and each key redraws the whole screen and restarts the hint timer. The
 * single editor object keeps position, scroll start, changed flag and hint between events, so an
 * init by other means resumes the edit. OK after a change stores the label and enters the feedback
 * state, which any key or the timeout leaves for the circuit selection.
 */
#include "screens/bbhk.h"

#include <array>
#include <cstring>

#include "base/utf8.h"
#include "data/datapool.h"
#include "display/lcd.h"
#include "link/dis.h"
#include "screens/bhkw.h"
#include "spine/ui_spine.h"
#include "widgets/fus.h"
#include "widgets/help_codes.h"
#include "widgets/kop.h"
#include "widgets/screen.h"
#include "widgets/status_texts.h"

namespace {

constexpr uint8_t LENGTH = 17; // positions 0..16; a longer label is cut
constexpr uint8_t LAST = LENGTH - 1;
constexpr char16_t BLANK = u' ';
// Box of the edited line: x0 is where the first character in view starts, and y0 and y1 bound the
// cursor frame.
constexpr GFX_Rect FIELD{21, 68, 218, 90};
constexpr int16_t VIEW_END = 219; // the framed character stays left of it
// Width of each neighbour character's box, which starts at the framed character's left edge.
constexpr int16_t COLUMN_WIDTH = 30;

// The set's characters around the one at the position, above and below the field.
struct Neighbour {
    // Steps through the set from the framed character, wrapping at both ends.
    int8_t offset;
    int16_t y0, y1;
};
// Positive offsets sit above the field and negative ones below: UP (turn(1)) reaches the character
// drawn at 48..67 in one press, DOWN the one at 91..110.
constexpr std::array<Neighbour, 4> NEIGHBOURS{{
    {2, 28, 46},
    {1, 48, 67},
    {-1, 91, 110},
    {-2, 112, 131},
}};

// Shared by every handler here. It is reset only by BBHK_Reset or by an init reached through
// navigation.
struct Editor {
    std::array<char16_t, LENGTH> label{};
    // Index of the framed character; move keeps it in 0..LAST.
    uint8_t position = 0;
    uint8_t first = 0; // the first character in view
    // Set by any turn, even one that ends on the starting character; OK without it leaves without
    // sending.
    bool changed = false;
    // Hint drawn under the field: redraw sets one per key, and the screen timeout puts
    // FUS_HINT_CHANGE back.
    uint8_t hint = FUS_HINT_CHANGE;
};
Editor editor;

// Looked up on each call, so a language change takes effect at the next draw or turn.
std::u16string_view charset() { return TXT_LabelCharacters(TXT_GetLanguage()); }

// A character the set does not hold (from the controller or a translation) counts as its first.
size_t indexInSet(char16_t c)
{
    const size_t i = charset().find(c);
    return i == std::u16string_view::npos ? 0 : i;
}

// Wraps both ways, and the second modulo brings negative sums into range: with a set of 40, index
// 0 and offset -2 give (-2 % 40 + 40) % 40 = 38. The set must not be empty, since its size is the
// divisor.
char16_t setCharacter(size_t index, int offset)
{
    const std::u16string_view set = charset();
    const int n = static_cast<int>(set.size());
    return set[static_cast<size_t>(((static_cast<int>(index) + offset) % n + n) % n)];
}

// UTF-8 of label characters from..to (exclusive).
void toUtf8(size_t from, size_t to, char* out, uint16_t size)
{
    // Copied into 16-bit units because the conversion takes uint16_t. to - from must not exceed
    // LENGTH.
    std::array<uint16_t, LENGTH> chars{};
    for (size_t i = from; i < to; ++i)
        chars[i - from] = editor.label[i];
    // One byte of size is held back so the terminator written at out[n] has room.
    const uint16_t n = GFX_Ucs2ToUtf8(chars.data(), static_cast<uint16_t>(to - from), out,
                                      static_cast<uint16_t>(size - 1));
    out[n] = 0;
}

// The circuit's name as shown now, cut to the editor's length and padded with blanks.
void load()
{
    // Room for DAT_LABEL_CHARS characters of up to four UTF-8 bytes each, plus the terminator.
    char utf8[4 * DAT_LABEL_CHARS + 1];
    const uint16_t bytes = TXT_GetInto(TXT_CircuitName(), utf8, sizeof utf8);
    std::array<uint16_t, LENGTH> chars{};
    // At most LENGTH characters are converted, which is where a longer name is cut; n counts those
    // kept.
    const uint16_t n = GFX_Utf8ToUcs2(utf8, bytes, chars.data(), LENGTH);
    // Blanks first, so positions past the name's end read as blank and a turn there starts from
    // the blank's place in the set.
    editor.label.fill(BLANK);
    for (uint16_t i = 0; i < n; ++i)
        editor.label[i] = chars[i];
}

// Pixel width of label characters from..to (exclusive), summed per character so characters of
// different widths are placed correctly.
int16_t widthOf(size_t from, size_t to)
{
    int16_t w = 0;
    for (size_t i = from; i < to; ++i)
        w = static_cast<int16_t>(w + GFX_CharWidth(editor.label[i]));
    return w;
}

// Scrolls by whole characters so that the framed one is in view.
void scrollToPosition()
{
    // Moving left past the view start scrolls back so that the framed character is the first one
    // shown.
    if (editor.position < editor.first) editor.first = editor.position;
    // Moving right drops characters from the left one at a time until the framed character's right
    // edge is within VIEW_END. The framed character itself never scrolls out.
    while (editor.first < editor.position &&
           FIELD.x0 + widthOf(editor.first, editor.position + 1) > VIEW_END)
        ++editor.first;
}

void drawHeader()
{
    // The header shows the circuit's current name, not the label being edited.
    KOP_DrawCircuitTitle(TXT_CircuitName());
    KOP_DrawLine();
}

void drawLabel()
{
    char text[4 * LENGTH + 1];
    // Draws from the scroll start to the end of the array, trailing blanks included.
    toUtf8(editor.first, LENGTH, text, sizeof text);
    GFX_TextInRect(text, FIELD, GFX_ALIGN_LEFT_CENTER);
}

void drawEditor()
{
    // Scrolls first, because the frame's x below is measured from editor.first.
    scrollToPosition();
    GFX_Clear();
    drawHeader();
    drawLabel();
    // Left edge of the framed character: the field start plus the widths of the characters in view
    // before it.
    const int16_t x = static_cast<int16_t>(FIELD.x0 + widthOf(editor.first, editor.position));
    const char16_t c = editor.label[editor.position];
    // The frame runs from one pixel left of the character to its right edge, over the field's full
    // height.
    GFX_DrawFrame(static_cast<int16_t>(x - 1), FIELD.y0, static_cast<int16_t>(x + GFX_CharWidth(c)),
                  FIELD.y1);
    // A character outside the set counts as index 0, so the neighbours shown are those of the
    // set's first character.
    const size_t index = indexInSet(c);
    for (const Neighbour& nb : NEIGHBOURS) {
        const uint16_t shown = setCharacter(index, nb.offset);
        char utf8[4];
        // Converts one character and terminates it at the number of bytes written.
        utf8[GFX_Ucs2ToUtf8(&shown, 1, utf8, sizeof utf8 - 1)] = 0;
        GFX_TextInRect(utf8, {x, nb.y0, static_cast<int16_t>(x + COLUMN_WIDTH - 1), nb.y1},
                       GFX_ALIGN_LEFT_CENTER);
    }
    FUS_DrawHint(editor.hint);
    lcd_refresh();
}

void drawFeedback()
{
    GFX_Clear();
    drawHeader();
    // The scroll start is set back so that the feedback shows the label from its first character.
    editor.first = 0;
    drawLabel();
    FUS_DrawHint(FUS_HINT_TAKEN);
    lcd_refresh();
}

void redraw(uint8_t hint)
{
    // Each key press takes this path: store the hint, draw everything, and restart the timer whose
    // timeout restores the default hint.
    editor.hint = hint;
    drawEditor();
    UI_StartScreenTimer(FUS_HINT_TICKS);
}

void turn(int offset)
{
    char16_t& c = editor.label[editor.position];
    c = setCharacter(indexInSet(c), offset);
    editor.changed = true;
    redraw(FUS_HINT_SELECT_LEFT_RIGHT);
}

void move(int delta)
{
    // Position stays in 0..LAST; a press at either end only redraws.
    if (delta > 0 && editor.position < LAST) ++editor.position;
    if (delta < 0 && editor.position > 0) --editor.position;
    // A RIGHT press that ends on LAST, whether or not it moved, shows the take-OK hint. Every
    // other press shows the change hint.
    redraw(delta > 0 && editor.position == LAST ? FUS_HINT_TAKE_OK : FUS_HINT_CHANGE);
}

// Trailing blanks are not part of the label; a label of blanks only gives the circuit its name
// from the catalogue again.
void store()
{
    // Counts back over trailing blanks: "AB" followed by 15 blanks gives length 2.
    size_t length = LENGTH;
    while (length > 0 && editor.label[length - 1] == BLANK)
        --length;
    char utf8[4 * LENGTH + 1];
    toUtf8(0, length, utf8, sizeof utf8);
    const uint8_t circuit = DAT_GetSelectedCircuit();
    // An all-blank label clears the stored one, and the empty string is still sent below.
    if (length == 0) DAT_ClearCircuitLabel(TXT_CircuitName());
    DIS_SendCircuitLabel(circuit, utf8);
}

// Used both by BACK and by an unchanged OK; any edits stay in the editor until the next navigating
// init.
void backToSelection(Hsm& me) { UI_Back(me, &BHKW_HKWahl, PAR_BACK); }

void confirm(Hsm& me)
{
    if (!editor.changed) {
        backToSelection(me);
        return;
    }
    // Stored before the feedback state is entered. The feedback screen draws the editor's label,
    // not the stored one.
    store();
    UI_Continue(me, &BBHK_Feedback);
}

StateHandler beschriftungDialog(Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_ENTRY: return nullptr;
    case SIG_INIT:
        // Only an init reached by navigation starts fresh from the current name; any other init
        // redraws the edit in progress.
        if (e.par == PAR_NAVIGATE) {
            load();
            editor.position = editor.first = 0;
            editor.changed = false;
            editor.hint = FUS_HINT_CHANGE;
        }
        drawEditor();
        return nullptr;
    case SIG_EXIT: UI_ScreenExit(); return nullptr;
    case SIG_KEY_UP: turn(1); return nullptr;
    case SIG_KEY_DOWN: turn(-1); return nullptr;
    case SIG_KEY_RIGHT: move(1); return nullptr;
    case SIG_KEY_LEFT: move(-1); return nullptr;
    case SIG_KEY_OK: confirm(me); return nullptr;
    case SIG_KEY_BACK: backToSelection(me); return nullptr;
    // The timeout only restores the default hint; the label and frame are not redrawn.
    case UI_SCREEN_TIMEOUT:
        editor.hint = FUS_HINT_CHANGE;
        FUS_DrawHint(editor.hint);
        FUS_Refresh();
        return nullptr;
    case SIG_HELP_REQUEST: UI_OpenHelp(me, HLP_HEIZKREISBESCHRIFTUNG); return nullptr;
    }
    // Every other signal is passed on to BMM_Menuemonitor.
    return &BMM_Menuemonitor;
}

StateHandler feedback(Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_ENTRY: return nullptr;
    case SIG_INIT:
        drawFeedback();
        UI_StartScreenTimer(FUS_HINT_TICKS);
        return nullptr;
    case SIG_EXIT: UI_ScreenExit(); return nullptr;
    case SIG_KEY_UP:
    case SIG_KEY_DOWN:
    case SIG_KEY_LEFT:
    case SIG_KEY_RIGHT:
    case SIG_KEY_OK:
    case SIG_KEY_BACK:
    // Any key or the hint timeout ends the feedback and returns to the circuit selection.
    case UI_SCREEN_TIMEOUT: backToSelection(me); return nullptr;
    }
    return &BMM_Menuemonitor;
}

} // namespace

HSM_STATE(BBHK_BeschriftungDialog, beschriftungDialog);
HSM_STATE(BBHK_Feedback, feedback);

// Value-initialises the editor: a label of zero characters, position and scroll start 0, and hint
// FUS_HINT_CHANGE.
void BBHK_Reset() { editor = Editor{}; }
