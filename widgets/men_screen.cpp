// The menu screen shell: what every menu screen does the same way, from its table of rows.
#include "display/lcd.h"
#include "kernel/evt.h"
#include "widgets/fus.h"
#include "widgets/kop.h"
#include "widgets/men.h"
#include "widgets/screen.h"

namespace {

// The divider at x 160 lies inside the detail area MEN_DETAIL_AREA (x 159-239), which is cleared
// just before it is drawn. Its y span 29-130 ends one row inside that area at both ends.
constexpr int16_t DIVIDER_X = 160, DIVIDER_Y0 = 29, DIVIDER_Y1 = 130;

// The menu list is one instance; so is the screen whose rows it shows.
const MEN_Screen* shown = nullptr;

// drawRow is the one drawer registered for every item. It reads its row from the screen last
// passed to MEN_ScreenEntry. It paints in layers: icon or text at the left, then the right-aligned
// value, then the row's own draw function, then the cursor row's details.
void drawRow(uint8_t index, const GFX_Rect& r)
{
    // An index past the table, or a call before any screen was entered, draws nothing.
    if (shown == nullptr || index >= shown->rows.size()) return;
    const MEN_Row& row = shown->rows[index];
    // An icon row passes its text to MEN_DrawTextIconItem. A row with neither icon nor text leaves
    // the whole line to its value and its draw function.
    if (row.icon != nullptr)
        MEN_DrawTextIconItem(row.text, *row.icon, r);
    else if (row.text != TXT_NONE)
        GFX_TextInRect(TXT_Get(row.text), r, GFX_ALIGN_LEFT_CENTER);
    if (row.value.kind != MEN_Kind::None) MEN_DrawValue(row.value, r);
    if (row.draw != nullptr) row.draw(index, r);
    // Details belong to the cursor row only. Each time that row is drawn, the area is cleared and
    // the divider redrawn first, so the details of the row that had the cursor before do not stay
    // on screen.
    if (row.detail == nullptr || index != MEN_GetCursor()) return;
    GFX_ClearRect(MEN_DETAIL_AREA);
    GFX_DrawVLine(DIVIDER_X, DIVIDER_Y0, DIVIDER_Y1);
    row.detail();
}

bool rowVisible(const MEN_Screen& m, uint8_t i)
{
    // A screen-wide rowShown rule overrides every row's own shown function. With neither rule, the
    // row is visible.
    if (m.rowShown != nullptr) return m.rowShown(i);
    return m.rows[i].shown == nullptr || m.rows[i].shown();
}

void startAtFirst()
{
    // With no visible row, both top and cursor become 0, which is MEN_FirstVisible's answer when
    // none is shown.
    MEN_SetTop(MEN_FirstVisible());
    MEN_SetCursor(MEN_FirstVisible());
}

void drawHeader(const MEN_Screen& m)
{
    if (m.header != nullptr) {
        m.header();
        return;
    }
    KOP_DrawLeft(m.title);
    KOP_DrawLine();
}

} // namespace

// The rules are evaluated anew on each call. Entry and every full draw run it, so rows appear or
// vanish with the data between visits.
void MEN_ApplyVisibility(const MEN_Screen& m)
{
    for (uint8_t i = 0; i < m.rows.size(); ++i)
        MEN_SetItemVisible(i, rowVisible(m, i));
}

void MEN_ScreenEntry(const MEN_Screen& m)
{
    shown = &m;
    // The count is clamped to MEN_MAX_ITEMS: a 50-row table gives 44 items, and rows 44-49 are
    // never registered or shown.
    const uint8_t count =
        m.rows.size() < MEN_MAX_ITEMS ? static_cast<uint8_t>(m.rows.size()) : MEN_MAX_ITEMS;
    for (uint8_t i = 0; i < count; ++i)
        MEN_SetRow(i, drawRow);
    MEN_SetCount(count);
    MEN_ApplyVisibility(m);
    const MEN_Geometry& g = m.geometry;
    MEN_Init(g.left, g.right, g.top, g.height, g.gap, g.lines);
}

void MEN_ScreenPosition(const MEN_Screen& m, uint32_t reason)
{
    if (reason == PAR_NAVIGATE) {
        startAtFirst();
    } else if (reason == PAR_BACK) {
        // With WhenShown, the saved pair is used only if both saved rows are still visible. For
        // example, a saved cursor 5 whose rule now hides it sends the screen to the first visible
        // row. Reposition always hands the pair to MEN_SetPosition.
        if (m.restore == MEN_Restore::Reposition ||
            (MEN_IsVisible(m.memory->top) && MEN_IsVisible(m.memory->cursor)))
            MEN_RestorePosition(m);
        else
            startAtFirst();
    } else {
        return; // any other reason keeps position and hint
    }
    // Only the two handled reasons reset the hint. Other reasons have already returned, so the
    // hint shown before the visit stays.
    m.memory->hint = FUS_HINT_SELECT;
}

void MEN_ScreenDraw(const MEN_Screen& m)
{
    GFX_Clear();
    drawHeader(m);
    MEN_ApplyVisibility(m);
    MEN_Draw();
    FUS_DrawHint(m.memory->hint);
    lcd_refresh();
}

void MEN_SavePosition(const MEN_Screen& m)
{
    // Saved on exit so that a later init with PAR_BACK can restore it.
    m.memory->top = MEN_GetTop();
    m.memory->cursor = MEN_GetCursor();
}

void MEN_RestorePosition(const MEN_Screen& m) { MEN_SetPosition(m.memory->top, m.memory->cursor); }

const MEN_Row& MEN_CursorRow(const MEN_Screen& m)
{
    const uint8_t cursor = MEN_GetCursor();
    // A cursor past the table falls back to row 0.
    return m.rows[cursor < m.rows.size() ? cursor : 0];
}

void MEN_OpenCursorRow(const MEN_Screen& m, Hsm& me)
{
    // A menu whose rows are all hidden has nothing under its cursor to open.
    if (!MEN_IsVisible(MEN_GetCursor())) return;
    const MEN_Row& row = MEN_CursorRow(m);
    // beforeOpen runs before UI_Open, so state it sets, such as a selected circuit, is in place
    // when the target is entered.
    if (row.beforeOpen != nullptr) row.beforeOpen();
    UI_Open(me, row.target, row.reason);
    // The next state is sent only when both target and next are set, after UI_Open.
    if (row.target != nullptr && row.next != nullptr)
        EVT_Send(&me, SIG_SET_NEXT_STATE, HSM_StateToPar(row.next));
}

void MEN_ResetMemory(MEN_Memory& memory) { memory = MEN_Memory{}; }

bool MEN_Handle(const MEN_Screen& m, Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_ENTRY: MEN_ScreenEntry(m); return true;
    case SIG_INIT:
        MEN_ScreenPosition(m, e.par);
        MEN_ScreenDraw(m);
        return true;
    case SIG_EXIT:
        MEN_SavePosition(m);
        UI_ScreenExit();
        return true;
    // The returned hint is stored so that a full redraw, such as the 5-second one, shows the same
    // footer.
    case SIG_KEY_UP: m.memory->hint = MEN_MoveWithHint(MenuMove::Up); return true;
    case SIG_KEY_DOWN: m.memory->hint = MEN_MoveWithHint(MenuMove::Down); return true;
    case SIG_KEY_OK: MEN_OpenCursorRow(m, me); return true;
    case SIG_KEY_BACK:
        // Without a back target, Back is returned unhandled, so the parent state answers it.
        if (m.back == nullptr) return false;
        UI_Back(me, m.back, m.backReason);
        return true;
    case UI_SCREEN_TIMEOUT: m.memory->hint = MEN_SelectHintAgain(); return true;
    // UI_Redraw re-enters the screen itself. Since that is not PAR_NAVIGATE or PAR_BACK, init
    // keeps position and hint.
    case SIG_TICK_5S: UI_Redraw(me, m.self); return true;
    case SIG_HELP_REQUEST: UI_OpenHelp(me, MEN_CursorRow(m).help); return true;
    }
    return false;
}

// --- value-line menus and their show menus ---------------------------------------------------

namespace {

// Only a line that opens something invites OK; on the others the selection hint stays.
void moveOnValueLines(const MEN_Screen& m, MenuMove move)
{
    // The cursor moves whether or not a move was possible; the hint is then chosen from wherever
    // the cursor stands.
    if (move == MenuMove::Down)
        MEN_Down();
    else
        MEN_Up();
    const bool opens = MEN_IsVisible(MEN_GetCursor()) && MEN_CursorRow(m).target != nullptr;
    m.memory->hint = opens ? FUS_HINT_CONTINUE_OK : FUS_HINT_SELECT;
    FUS_DrawHint(m.memory->hint);
    // The 4-second timer runs only on a line that opens something; otherwise 0 ticks are
    // requested.
    UI_StartScreenTimer(opens ? FUS_HINT_TICKS : 0);
    lcd_refresh();
}

// The group on display, as a screen of rows for the row painter.
MEN_Memory showMemory;
// showScreen is one static descriptor, rebuilt at each show-menu entry. Its memory only carries
// the footer hint.
MEN_Screen showScreen{.self = nullptr, .rows = {}, .memory = &showMemory};

void enterShowMenu(const MEN_ShowMenu& s)
{
    std::span<const MEN_Row> lines{};
    for (const MEN_Group& g : s.groups)
        if (g.row == s.menu->memory->cursor) lines = g.lines;
    // Title, header and geometry are copied so the show menu looks like its menu. self is the
    // menu's own state.
    showScreen = MEN_Screen{.self = s.menu->self,
                            .rows = lines,
                            .memory = &showMemory,
                            .title = s.menu->title,
                            .header = s.menu->header,
                            .geometry = s.menu->geometry};
    MEN_ScreenEntry(showScreen);
    // The cursor is hidden after MEN_ScreenEntry has set up the list, so no selection bar is
    // drawn.
    MEN_ShowCursor(false);
}

} // namespace

bool MEN_HandleValueMenu(const MEN_Screen& m, Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_ENTRY: MEN_ScreenEntry(m); return true;
    case SIG_INIT:
        // Unlike MEN_Handle, any PAR_BACK restores through MEN_SetPosition, whatever m.restore
        // says. Every other reason starts at the first line.
        if (e.par == PAR_BACK)
            MEN_RestorePosition(m);
        else
            startAtFirst();
        m.memory->hint = FUS_HINT_SELECT;
        MEN_ScreenDraw(m);
        return true;
    case SIG_EXIT:
        MEN_SavePosition(m);
        UI_ScreenExit();
        return true;
    case SIG_KEY_UP: moveOnValueLines(m, MenuMove::Up); return true;
    case SIG_KEY_DOWN: moveOnValueLines(m, MenuMove::Down); return true;
    case SIG_KEY_LEFT:
    case SIG_KEY_RIGHT:
    case SIG_KEY_OK: MEN_OpenCursorRow(m, me); return true;
    case SIG_KEY_BACK:
        if (m.back == nullptr) return false;
        UI_Back(me, m.back, m.backReason);
        return true;
    case UI_SCREEN_TIMEOUT: m.memory->hint = MEN_SelectHintAgain(); return true;
    case SIG_TICK_5S:
        // The 5-second refresh redraws only the list, with visibility re-evaluated. Header and
        // footer stay untouched.
        MEN_ApplyVisibility(m);
        MEN_Draw();
        lcd_refresh();
        return true;
    }
    return false;
}

bool MEN_HandleShowMenu(const MEN_ShowMenu& s, Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_ENTRY: enterShowMenu(s); return true;
    case SIG_INIT:
        showMemory.hint = FUS_HINT_BACK;
        MEN_ScreenDraw(showScreen);
        return true;
    case SIG_EXIT: UI_ScreenExit(); return true;
    case SIG_KEY_BACK:
    case SIG_KEY_LEFT:
    case SIG_KEY_RIGHT:
    // Every exit key goes back with PAR_BACK, so the menu restores the position it saved on exit.
    case SIG_KEY_OK: UI_Back(me, s.menu->self, PAR_BACK); return true;
    case SIG_TICK_5S:
        // Lines are redrawn in place. The row count and visibility set at entry are kept.
        MEN_Draw();
        lcd_refresh();
        return true;
    }
    return false;
}
