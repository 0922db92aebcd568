/*
 * Brings the X-style display up, rebuilds it and takes it down, keeping the font, the GC set and
 * the area sizes as globals that other modules read. win_ui_start opens the display, makes the
 * main window, then the font, the GCs, the layout and the four areas, each step using what the one
 * before it left. win_ui_rebuild frees everything above registry slot 0 and runs the same chain
 * again, while win_ui_shutdown frees the rest and closes the display last. Drawing goes to
 * cur_drawable, which win_set_drawable passes on to the 2D output together with the GCs. The
 * remaining code fills the line type tables, sets pointer shapes and palette cells, runs a command
 * line, and saves or restores the view size around previews.
 */
#include "ui/win_screen.h"

#include <windows.h>

#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/con_menus.h"
#include "core/con_reader.h"
#include "core/con_tables.h"
#include "core/layout_files.h"
#include "core/msg_catalog.h"
#include "core/sys_defaults.h"
#include "core/sys_paths.h"
#include "core/sys_process.h"
#include "core/sys_settings.h"
#include "core/sys_start.h"
#include "core/util_text.h"
#include "model2d/scr_output.h"
#include "model2d/scr_xdraw.h"
#include "model2d/v3d_values.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/pal_colours.h"
#include "ui/prompt.h"
#include "ui/xlayer/xlayer.h"
#include "core/msg_format.h"

int screen_width, screen_height;
int main_width, main_height;
XFontRec* screen_font;
int char_width, char_height;
int char_pitch, char_ascent, char_descent, char_height2;
int char_width_a, char_width_b, char_width_c;
int icon_size = 27;
int evt_event_mask;
int win_cursor_left, win_cursor_right, win_cursor_plus;
// -1 equals no shape in use, so the first win_set_pointer_shape call is not taken for a repeat and
// does define a cursor.
int win_pointer_shape = -1;
// Read only by win_ui_rebuild in mode 0, which copies them into main_width and main_height.
int win_new_width, win_new_height;
int menu_bar_height;
int panel_width, status_height;
int drawing_width, drawing_height;
int prompt_area_height;
XDrawableRec* cur_drawable;

XGcRec* win_gc_cell[256];
// Slots 0 to 9 draw in their own colour, slots 10 to 19 all in colour 1; only slots 0 and 1 carry
// the screen font.
XGcRec* scr_gc_by_colour[20];
XGcRec *win_gc_xor_a, *win_gc_axis_a, *win_gc_axis_b, *win_gc_axis_c;
XGcRec *win_gc_axis_wide_a, *win_gc_axis_wide_b, *win_gc_axis_wide_c;
XGcRec *scr_gc, *win_gc_hilite, *win_gc_mark, *win_gc_xor_c, *scr_gc_text;
XGcRec *win_gc_text_inverse, *win_gc_menu_text, *win_gc_text_b;
XGcRec *win_gc_help_a, *win_gc_help_b, *win_gc_help_c;
XGcRec *win_gc_face, *win_gc_light, *win_gc_dark, *win_gc_colour34;
XGcRec *scr_gc_label, *win_gc_xor_b, *scr_gc_dash, *scr_gc_dash_arc;

LineTypeTables win_linetypes;

static char win_vendor[32];
static XDrawableRec* win_emblem_pixmap;
// Set as the last step of making the GC set and cleared once all are freed, so it never vouches
// for a half-made set.
static uint8_t win_gcs_made;

enum { X_LINE_ON_OFF_DASH = 1, X_CAP_BUTT = 1, X_JOIN_BEVEL = 2 };

// Pixel of colour slot n of the colour table.
static int pixel_of(int n) { return pal_pixel_of_cell[pal_cell_of_colour[n & 0xff] & 0xff]; }

// An empty catalog text is replaced by the bare number, for example "message 2831", so that the
// exit is never without a text.
static void fatal_message(int n, int kind)
{
    const char* text = msg_text(n);
    char line[64];
    if (!*text) snprintf(line, sizeof line, "message %d", n), text = line;
    sys_fatal_exit(text, kind);
}

// Matches the untyped signature of util_text_screen.draw_string, so that the text module needs no
// X types; the casts restore them.
static void draw_string_seam(void* display, void* drawable, void* gc, int x, int y, const char* text,
                             int length)
{
    XDrawString((XDisplayRec*)display, (XDrawableRec*)drawable, (XGcRec*)gc, x, y, (char*)text, length);
}

void win_set_drawable(XDrawableRec* d)
{
    // The GC list is built from the globals at each call. After the GC set is made again, a new
    // call is therefore needed before the 2D output sees the new GCs.
    cur_drawable = d;
    XGcRec* gcs[SCR_GC_COUNT] = {scr_gc, scr_gc_dash, scr_gc_dash_arc, scr_gc_label, scr_gc_by_colour[1]};
    scr_x_bind(x_display, d, gcs);
}

// ------------------------------------------------------------ display and font

int win_main_size(int screen_w, int screen_h, int* width, int* height)
{
    *width = screen_w - win_margin_x;
    *height = screen_h - win_margin_y;
    // The minimum is applied after the margins, while the result depends on the bare screen size.
    // With a screen 800 wide and a margin of 60, the width 740 is raised to 760 and the call still
    // returns 0.
    if (*width < 760) *width = 760;
    if (*height < 540) *height = 540;
    return screen_w < 760 || screen_h < 540 ? MSG(2832) : 0;
}

void win_open_display()
{
    x_display = XOpenDisplay("");
    if (!x_display) fatal_message(MSG(2831), 3);
    // Brings win_mode into range: anything above 2 becomes 2, -1 becomes 1 and -2 becomes 0.
    if (win_mode > 2) win_mode = 2;
    else if (win_mode == -1) win_mode = 1;
    else if (win_mode == -2) win_mode = 0;
    XScreenRec* s = &x_display->screens[x_display->default_screen];
    screen_width = s->width;
    screen_height = s->height;
    if (win_main_size(screen_width, screen_height, &main_width, &main_height)) fatal_message(MSG(2832), 1);
    // The margins need not hold the frame and title bar: the whole main
    // window lies on the screen.
    int left, top, right, bottom;
    NTFrameExtent(0, &left, &top, &right, &bottom);
    // The frame may shrink the window further, but not below 760 x 540. On a screen 1024 wide with
    // 8 pixels of frame on each side, a width of 1020 becomes 1008.
    if (main_width > screen_width - left - right) main_width = std::max(760, screen_width - left - right);
    if (main_height > screen_height - top - bottom) main_height = std::max(540, screen_height - top - bottom);
    snprintf(win_vendor, sizeof win_vendor, "%s", x_display->vendor ? x_display->vendor : "");
    evt_event_mask = 0x2800F;
}

void win_load_screen_font(XFontRec** out)
{
    // The font choice follows main_width, large from 900 pixels on, so the main window size must
    // be settled before this call.
    char spec[64];
    if (main_width >= 900)
        snprintf(spec, sizeof spec, "1 %d %d %d %d", font_large_height, font_large_width,
                 font_large_weight, font_large_spare);
    else
        snprintf(spec, sizeof spec, "1 %d %d %d %d", font_small_height, font_small_width,
                 font_small_weight, font_small_spare);
    *out = XLoadQueryFont(x_display, spec);
    // The layout needs the font's metrics: without a font nothing can be shown.
    if (!*out) sys_fatal_message(MSG(7591), "Cannot load the screen font.", 3);
    sys_go_on = 1;
    con_error = 0;
}

// ------------------------------------------------------------ GC set

static XGcRec* make_gc(int fg, int bg, int function, bool font, int width = 0, int join = 0)
{
    // Colours are pixel values here, not colour slots. A negative bg leaves the background at its
    // default, and line attributes are set only when a width or join is given. The font is taken
    // from screen_font, so it has to be loaded before any GC that draws text.
    XGcValuesRec v = {};
    XGcRec* gc = XCreateGC(x_display, main_window, 0, &v);
    // Without this, copies made with the GC would put graphics exposure events into the queue.
    XSetGraphicsExposures(x_display, gc, 0);
    XSetForeground(x_display, gc, fg);
    if (bg >= 0) XSetBackground(x_display, gc, bg);
    XSetFunction(x_display, gc, function);
    if (width || join) XSetLineAttributes(x_display, gc, width, 0, 0, join);
    if (font && screen_font) XSetFont(x_display, gc, screen_font->handle_cell);
    return gc;
}

XGcRec* win_make_dash_gc(XDrawableRec* drawable, int line_attributes)
{
    XGcValuesRec v = {};
    v.line_style = X_LINE_ON_OFF_DASH;
    XGcRec* gc = XCreateGC(x_display, drawable, X_GC_LINE_STYLE, &v);
    XSetGraphicsExposures(x_display, gc, 0);
    XSetForeground(x_display, gc, pixel_of(1));
    XSetBackground(x_display, gc, pixel_of(0));
    XSetFunction(x_display, gc, X_GX_COPY);
    // Uses the run lengths of line type 2, two pixels on and two off, so win_linetype_defaults
    // must have filled the table before.
    if (scr_native_dash)
        XSetDashes(x_display, gc, 0, (const char*)win_linetypes.dash[2], win_linetypes.dash_count[2]);
    // The attributes are set only when the caller asks for them, native dashes are on and bit 2 of
    // sys_patch_flags is set. The line style is repeated because the call sets all four attributes
    // at once.
    if (line_attributes && scr_native_dash && (sys_patch_flags & 2))
        XSetLineAttributes(x_display, gc, 1, X_LINE_ON_OFF_DASH, X_CAP_BUTT, X_JOIN_BEVEL);
    return gc;
}

bool win_screen_ready() { return win_gcs_made != 0; }

void win_screen_gcs(int mode)
{
    // Mode 0 frees the set, any other mode makes it. Making does not free an earlier set, so a
    // rebuild must call with 0 first; a second call with 0 does nothing.
    if (!mode) {
        if (!win_gcs_made) return;
        for (XGcRec*& gc : win_gc_cell) XFreeGC(x_display, gc), gc = nullptr;
        for (XGcRec*& gc : scr_gc_by_colour) XFreeGC(x_display, gc), gc = nullptr;
        // Every single GC made below must also be listed here, or it would stay allocated after
        // each rebuild.
        XGcRec** all[] = {&win_gc_xor_a, &win_gc_axis_a, &win_gc_axis_b, &win_gc_axis_c,
                          &win_gc_axis_wide_a, &win_gc_axis_wide_b, &win_gc_axis_wide_c, &scr_gc,
                          &win_gc_hilite, &win_gc_mark, &win_gc_xor_c, &scr_gc_text,
                          &win_gc_text_inverse, &win_gc_menu_text, &win_gc_text_b, &win_gc_help_a,
                          &win_gc_help_b, &win_gc_help_c, &win_gc_face, &win_gc_light, &win_gc_dark,
                          &win_gc_colour34, &scr_gc_label, &win_gc_xor_b, &scr_gc_dash,
                          &scr_gc_dash_arc};
        for (XGcRec** gc : all) XFreeGC(x_display, *gc), *gc = nullptr;
        win_gcs_made = 0;
        return;
    }
    const int c0 = pixel_of(0), face = pixel_of(pal_panel_colour);
    for (int i = 0; i < 256; i++) win_gc_cell[i] = make_gc(pal_pixel_of_cell[i], 1, X_GX_COPY, false);
    for (int i = 0; i < 20; i++) scr_gc_by_colour[i] = make_gc(pixel_of(i < 10 ? i : 1), -1, X_GX_COPY, i < 2);
    // The XOR GCs change pixels reversibly: drawing the same figure a second time restores what
    // was under it.
    win_gc_xor_a = make_gc(pixel_of(pal_xor_colour), -1, X_GX_XOR, false);
    win_gc_axis_a = make_gc(pixel_of(pal_axis_colour_a), c0, X_GX_COPY, true);
    win_gc_axis_b = make_gc(pixel_of(pal_axis_colour_b), c0, X_GX_COPY, true);
    win_gc_axis_c = make_gc(pixel_of(pal_axis_colour_c), c0, X_GX_COPY, true);
    win_gc_axis_wide_a = make_gc(pixel_of(pal_axis_colour_a), face, X_GX_COPY, true, 2);
    win_gc_axis_wide_b = make_gc(pixel_of(pal_axis_colour_b), face, X_GX_COPY, true, 2);
    win_gc_axis_wide_c = make_gc(pixel_of(pal_axis_colour_c), face, X_GX_COPY, true, 2);
    scr_gc = make_gc(pixel_of(1), c0, X_GX_COPY, false);
    win_gc_hilite = make_gc(pixel_of(ent_highlight_colour), -1, X_GX_XOR, false, 3);
    win_gc_mark = make_gc(pixel_of(scr_grid_colour), c0, X_GX_COPY, false);
    win_gc_xor_c = make_gc(pixel_of(pal_xor_mark_colour), -1, X_GX_XOR, false);
    scr_gc_text = make_gc(pixel_of(pal_panel_text_colour), face, X_GX_COPY, true);
    // Foreground and background of scr_gc_text exchanged, for text shown inverted on the panel.
    win_gc_text_inverse = make_gc(face, pixel_of(pal_panel_text_colour), X_GX_COPY, true);
    win_gc_menu_text = make_gc(pixel_of(pal_menu_text_colour), face, X_GX_COPY, true);
    win_gc_text_b = make_gc(pixel_of(pal_text_b_colour), face, X_GX_COPY, true);
    win_gc_help_a = make_gc(pixel_of(pal_help_colour_a), face, X_GX_COPY, true, 2, X_JOIN_BEVEL);
    win_gc_help_b = make_gc(pixel_of(pal_help_colour_b), face, X_GX_COPY, true);
    win_gc_help_c = make_gc(pixel_of(pal_help_colour_c), face, X_GX_COPY, true);
    win_gc_face = make_gc(face, -1, X_GX_COPY, false);
    win_gc_light = make_gc(pixel_of(pal_bevel_colour_b), -1, X_GX_COPY, false);
    win_gc_dark = make_gc(pixel_of(pal_bevel_colour_a), -1, X_GX_COPY, false);
    win_gc_colour34 = make_gc(pixel_of(34), -1, X_GX_COPY, false);
    scr_gc_label = make_gc(pixel_of(pal_cursor_colour), c0, X_GX_XOR, true);
    win_gc_xor_b = make_gc(pixel_of(pal_xor_colour), -1, X_GX_XOR, false);
    // Both dash GCs are created on the main window, as are those from make_gc, so that window must
    // exist already. Only the first may get the extra line attributes.
    scr_gc_dash = win_make_dash_gc(main_window, 1);
    scr_gc_dash_arc = win_make_dash_gc(main_window, 0);
    // The 2D output borrows these pointers and does not own them; they are filled again here
    // because every rebuild makes new GCs.
    for (int i = 0; i < SCR_X_BY_COLOUR; i++) scr_x_colour_gcs[i] = scr_gc_by_colour[i];
    for (int i = 0; i < SCR_X_SHADES; i++) scr_x_shade_gcs[i] = win_gc_cell[i];
    scr_x_pair_gcs[0] = scr_gc_by_colour[0];
    scr_x_pair_gcs[1] = scr_gc_by_colour[1];
    // The flag is set before the hook runs, so that code reached from the hook finds
    // win_screen_ready() true and the whole set in place.
    win_gcs_made = 1;
    if (v3d_hooks.set_colours) v3d_hooks.set_colours();
}

// ------------------------------------------------------------ layout

void win_layout_areas()
{
    // Needs main_width, main_height and a loaded screen_font; nothing here checks the font for
    // null.
    const int a = main_width, b = main_height;
    char_width = screen_font->avg_width;
    char_ascent = screen_font->ascent;
    char_height = screen_font->ascent + screen_font->descent;
    char_descent = char_height - char_ascent;
    char_pitch = char_height + 1;
    char_height2 = char_height + 2;
    char_width_a = char_width_b = char_width_c = char_width;
    const int d = char_height;

    // The middle size applies only inside the window range: 1024 x 768 takes icon_sizes[1], 1280 x
    // 1024 takes icon_sizes[2], and 800 x 600 takes icon_sizes[0]. It comes before
    // menu_panel_width(), which follows the icons.
    if (a >= 900 && a <= 1100 && b >= 680 && b <= 900) icon_size = icon_sizes[1];
    else if (a >= 900 && b >= 680) icon_size = icon_sizes[2];
    else icon_size = icon_sizes[0];
    // The status group's columns of icons, or three icons without an icon
    // menu; the icons' places in their sheets are found again at the next
    // rendering.
    panel_width = menu_panel_width();

    // Menu bar, drawing and prompt area together fill the window height exactly. With b = 768 and
    // d = 16 they are 32, 675 and 61, which add up to 768; the status panel takes the 736 below
    // the menu bar. Changing one constant means changing another to keep the sum.
    menu_bar_height = d + 16;
    drawing_width = a - panel_width;
    drawing_height = b - 4 * d - 29;
    status_height = b - d - 16;
    prompt_area_height = 3 * d + 13;

    view_px_w = drawing_width - 1;
    view_px_h = drawing_height - 1;
    // At least one pixel each way, because both values are divisors below.
    if (view_px_w < 1) view_px_w = 1;
    if (view_px_h < 1) view_px_h = 1;
    // Canvas height in units where the width counts 32767, rounded down: a view of 899 x 599
    // pixels gives 21832. The product is formed in 64 bits so that large sizes cannot overflow.
    view_canvas_h = (int32_t)((int64_t)view_px_h * 32767 / view_px_w);
    view_max_ratio = (double)(view_canvas_w / view_px_w);
    view_aspect = (double)view_px_w / view_px_h;
    view_aspect_inv = 1.0 / view_aspect;
    scr_pen_px[0] = scr_pen_px[1] = 0;
    prompt_set_geometry();
}

void win_linetype_defaults()
{
    // Describes the eight line types in several forms that must agree: run lengths for native
    // dashes, one code per pixel for stepped drawing, and 32-bit patterns for printing. Clearing
    // the table first gives every unused entry the value zero.
    LineTypeTables& t = win_linetypes;
    memset(&t, 0, sizeof t);
    // Run lengths alternate between on and off, and dash_counts says how many are used. Type 3 has
    // four: 12 on, 2 off, 6 on, 2 off.
    static const uint8_t dashes[8][8] = {{16}, {16}, {2, 2}, {12, 2, 6, 2}, {8, 2}, {12, 4},
                                         {10, 2, 2, 2, 2, 2}, {12, 2, 2, 2}};
    static const uint8_t dash_counts[8] = {1, 1, 2, 4, 2, 2, 6, 4};
    memcpy(t.dash, dashes, sizeof dashes);
    memcpy(t.dash_count, dash_counts, sizeof dash_counts);
    // A dash of n pixels: 3, n - 2 ones, 5.
    auto dash = [](uint8_t* s, int& n, int len) {
        // The start and end codes are both written whatever the length, so a dash must be at least
        // 2 long to take the right number of steps. A length of 2 gives 3, 5 and a length of 4
        // gives 3, 1, 1, 5.
        s[n++] = 3;
        for (int i = 0; i < len - 2; i++) s[n++] = 1;
        s[n++] = 5;
    };
    auto gap = [](uint8_t* s, int& n, int len) {
        for (int i = 0; i < len; i++) s[n++] = 0;
    };
    // The same runs as in dashes, with gaps negative and a zero ending the row. Type 2 becomes the
    // steps 3, 5, 0, 0, and type 3 takes 12 + 2 + 6 + 2 = 22 steps.
    static const int8_t plans[8][8] = {{0},          {0},          {2, -2},     {12, -2, 6, -2},
                                       {8, -2},      {12, -4},     {10, -2, 2, -2, 2, -2},
                                       {12, -2, 2, -2}};
    for (int k = 0; k < 8; k++) {
        int n = 0;
        // Types 0 and 1 have no dashes to expand; they get two steps, both left at zero by the
        // memset.
        if (k < 2) { t.step_count[k] = 2; continue; }
        for (int i = 0; i < 8 && plans[k][i]; i++) {
            if (plans[k][i] > 0) dash(t.steps[k], n, plans[k][i]);
            else gap(t.steps[k], n, -plans[k][i]);
        }
        t.step_count[k] = (uint8_t)n;
    }
    static const uint32_t patterns[8] = {0, 0xFFFFFFFF, 0xF0F0F0F0, 0xFFFC0FC0,
                                         0x00FF0FF0, 0xFFF0FFF0, 0xFFF0F0F0, 0x00FFFC30};
    // Each entry is the highest set bit of the pattern with the same index, or 0 for an empty
    // pattern: 0x00FF0FF0 gives 0x00800000. Keep both tables in step.
    static const uint32_t first[8] = {0, 0x80000000, 0x80000000, 0x80000000,
                                      0x00800000, 0x80000000, 0x80000000, 0x00800000};
    memcpy(t.print_pattern, patterns, sizeof patterns);
    memcpy(t.print_first_bit, first, sizeof first);
}

// ------------------------------------------------------------ emblem, pointers, cells

// The program's mark on a 50 x 50 grid: a framed sheet with a part outline.
static const XPointRec emblem_frame[] = {{2, 2}, {47, 2}, {47, 47}, {2, 47}, {2, 2}};
// The outline repeats its first point because XDrawLines does not close a figure. The hole below
// leaves it out, since XFillPolygon closes the shape itself.
static const XPointRec emblem_part[] = {{10, 38}, {10, 18}, {20, 10}, {40, 10}, {40, 38}, {10, 38}};
static const XPointRec emblem_hole[] = {{22, 20}, {32, 20}, {32, 30}, {22, 30}};

static void emblem_into(XDrawableRec* d, XGcRec* gc, int x, int y, int scale)
{
    auto poly = [&](const XPointRec* p, int n, bool fill) {
        // Room for eight points, so a longer outline needs a larger buffer.
        XPointRec q[8];
        for (int i = 0; i < n; i++) q[i] = {(int16_t)(x + p[i].x * scale), (int16_t)(y + p[i].y * scale)};
        if (fill) XFillPolygon(x_display, d, gc, q, n, 0, 0);
        else XDrawLines(x_display, d, gc, q, n, 0);
    };
    poly(emblem_frame, 5, false);
    poly(emblem_part, 6, false);
    poly(emblem_hole, 4, true);
}

void win_draw_emblem(int target, int x, int y, int scale, int colour)
{
    if (scale < 1) scale = 1;
    XGcValuesRec v = {};
    // Target 1 draws on the current drawable with a temporary GC. Any other target fills the
    // one-bit pixmap at scale 1 and ignores position, scale and colour.
    if (target == 1) {
        XGcRec* gc = XCreateGC(x_display, cur_drawable, 0, &v);
        XSetForeground(x_display, gc, pixel_of(colour));
        XSetBackground(x_display, gc, pixel_of(0));
        // Lines grow with the figure, so the enlarged emblem keeps its proportions.
        if (scale > 1) XSetLineAttributes(x_display, gc, scale, 0, 0, 0);
        emblem_into(cur_drawable, gc, x, y, scale);
        XFreeGC(x_display, gc);
        return;
    }
    // Made on first use and kept through rebuilds; win_ui_shutdown frees it.
    if (!win_emblem_pixmap) win_emblem_pixmap = XCreatePixmap(x_display, main_window, 50, 50, 1);
    XGcRec* gc = XCreateGC(x_display, win_emblem_pixmap, 0, &v);
    XSetForeground(x_display, gc, 1);
    emblem_into(win_emblem_pixmap, gc, 0, 0, 1);
    XFreeGC(x_display, gc);
}

XDrawableRec* win_emblem_picture() { return win_emblem_pixmap; }

void win_init_cursors()
{
    win_cursor_left = XCreateFontCursor(x_display, X_CURSOR_LEFT_PTR);
    win_cursor_right = XCreateFontCursor(x_display, X_CURSOR_RIGHT_PTR);
    win_cursor_plus = XCreateFontCursor(x_display, X_CURSOR_PLUS);
}

void win_set_pointer_shape(int shape)
{
    // Without a drawing area the shape is not recorded either, so the same request takes effect
    // once the window exists.
    if (shape == win_pointer_shape || !drawing_area_window) return;
    // Shape 1 picks a cursor by the active crosshair size, 2 the first of the program's own, 3 the
    // plus, and any other value the left arrow.
    int id = shape == 1   ? X_CURSOR_OWN + cursor_size_active
             : shape == 2 ? X_CURSOR_OWN
             : shape == 3 ? win_cursor_plus
                          : win_cursor_left;
    XDefineCursor(x_display, drawing_area_window, id);
    win_pointer_shape = shape;
}

void win_make_cursor_bitmaps(int, int)
{
    int shape = win_pointer_shape;
    if (!drawing_area_window || !shape) return;
    // Forgets the shape first, since win_set_pointer_shape would otherwise return at once for an
    // unchanged one. Shape 0 needs no renewal, as it uses the standard arrow.
    win_pointer_shape = 0;
    win_set_pointer_shape(shape);
}

int win_set_main_cursor(int n)
{
    // Only 0 and 1 name a cursor; other values change nothing and return n - 1, so 2 gives 1.
    if (n != 0 && n != 1) return n - 1;
    XDefineCursor(x_display, main_window, n ? win_cursor_right : win_cursor_left);
    return 0;
}

int win_clear_drawing()
{
    if (scr_clear_suppressed || !drawing_area_window) return 0;
    XClearWindow(x_display, drawing_area_window);
    // The stored copy no longer matches the emptied window and must not be used to repaint it.
    drawing_backing_valid = 0;
    return 0;
}

int pal_set_cell(int n, int red, int green, int blue)
{
    // Returns 1 when the cell was accepted and 0 when it was refused: colour mode 0, a number
    // outside the cells in use, or a number below 1 while cells are reached through the colour
    // table.
    if (pal_colour_mode == 0 || n >= pal_cells_in_use) return 0;
    if (n < 1 && pal_colour_mode != 2 && !pal_direct_cells) return 0;
    // Turns a 6-bit component into the 16 bits X expects: 31 becomes 31744. From 63 on it gives
    // 0xFFFF, because the shift alone would stop at 64512, short of full brightness.
    auto comp = [](int c) -> uint16_t { return c >= 63 ? 0xFFFF : c < 0 ? 0 : (uint16_t)(c << 10); };
    XColorRec c = {};
    // In mode 2 or with direct cells n is the cell itself; otherwise it is a colour slot and is
    // looked up first.
    c.pixel = (uint32_t)(pal_colour_mode == 2 || pal_direct_cells ? n : pal_cell_of_colour[n & 0xff]);
    c.red = comp(red);
    c.green = comp(green);
    c.blue = comp(blue);
    // The X flags for red, green and blue together, so all three components are stored.
    c.flags = 7;
    if (pal_colormap) XStoreColor(x_display, pal_colormap, &c);
    // The second colormap receives only cells from pal_first_shared_cell upwards; lower ones
    // change in the first map alone.
    if (pal_second_colormap && n >= pal_first_shared_cell) XStoreColor(x_display, pal_second_colormap, &c);
    return 1;
}

// No allocation takes place: the requested number is handed back and the components are ignored.
int pal_alloc_cell(int n, int, int, int) { return n; }

// ------------------------------------------------------------ start-up

static void draw_version_line()
{
    scr_prompt_clear();
    char line[160];
    snprintf(line, sizeof line, "%s %s", msg_text(MSG(2032)), sys_version_text);
    prompt_print(line);
    prompt_print(msg_text(MSG(2834)));
    scr_prompt_cursor_off();
}

// Repaints what is exposed, keeping a waiting command text for the loop.
static void handle_pending_exposes()
{
    char kept[CMD_PENDING_SIZE];
    memcpy(kept, cmd_pending_text, sizeof kept);
    int x, y, key, window = 0;
    evt_get_input(12, &x, &y, &key, &window);
    memcpy(cmd_pending_text, kept, sizeof kept);
}

static void make_areas()
{
    // The order of creation decides the registry slots 1 to 4, which other code relies on. The
    // drawing area becomes the current drawable once it exists.
    win_create_menu_bar(0);
    win_create_status_panel(0);
    win_create_prompt_area(0);
    win_create_drawing_area();
    win_set_drawable(drawing_area_window);
}

static void show_notice(const char* text)
{
    // Shows the notice again when it ended through an interruption that cleared sys_go_on. The
    // interruption is noted in cmd_startup_interrupted and its flags are reset, so start-up goes
    // on after the user has seen the text.
    for (;;) {
        inp_pending_key = inp_back = inp_break = 0;
        dlg_message(text, 0);
        if (sys_go_on || !inp_interrupted) break;
        sys_go_on = 1;
        cmd_startup_interrupted = 1;
        inp_interrupted = 0;
    }
}

// After a faulty icon menu of the user's: the shipped one instead, when the
// user agrees.
static void offer_shipped_imenu()
{
    // Asks only when no status icons are there and the path of a faulty file is known; a path
    // starting with a backslash is left alone.
    if (win_status_icons || !imenu_bad_path[0] || imenu_bad_path[0] == '\\') return;
    char name[MSG_NAME_SIZE], shipped[400];
    msg_lang_file(name, "imenu.*", 1);
    snprintf(shipped, sizeof shipped, "%scfg\\%s", sys_lib_dir, name);
    // Mode 4 tests for read permission, so the user is not asked about a replacement that cannot
    // be read.
    if (_access(shipped, 4) != 0) return;
    char question[400];
    msg_format(question, sizeof question, MSG(4666), "s", imenu_bad_path);
    uint8_t yes = 0;
    dlg_ask_yes_no(0, &yes, question);
    if (!yes || !sys_go_on) return;
    // The user's file is deleted before the menu is read again; if that fails, nothing is reloaded
    // and the file stays.
    if (remove(imenu_bad_path) != 0) return;
    con_read_imenu();
    cmd_imenu_reloaded = 1;
}

void win_ui_start()
{
    // The configuration is read before the display is opened, because win_open_display already
    // uses win_mode and the window margins.
    con_read_patch();
    con_read_windows();
    con_read_kbdcodes();
    pal_palette_mode = win_palette_mode;
    pal_system_cell_count = 32;
    // The command option comes after the configured mode and so overrides it.
    if (opt_nopalette) pal_palette_mode = 2;
    win_open_display();
    // Addresses of the globals are handed over, not their values, so the text module keeps working
    // after a rebuild has replaced the GC and the character width.
    util_text_screen.draw_string = draw_string_seam;
    util_text_screen.display = (void* const*)&x_display;
    util_text_screen.drawable = (void* const*)&cur_drawable;
    util_text_screen.gc_text = (void* const*)&scr_gc_text;
    util_text_screen.char_width = &char_width;
    util_text_screen.prompt_width = &prompt_width;
    prompt_install_expr_host();
    pal_setup_colours(1);
    win_linetype_defaults();

    menu_install_hooks();
    // The order matters: GCs are created on the main window and take the font's handle, and the
    // layout reads the font's metrics.
    win_create_main_window();
    win_load_screen_font(&screen_font);
    win_screen_gcs(1);
    win_layout_areas();
    win_set_drawable(main_window);
    scr_set_draw_mode(1);
    make_areas();

    win_draw_emblem(1, char_width, 2 * char_height + 15, 6, pal_panel_colour);
    draw_version_line();
    win_create_menu_bar(2);
    menu_draw_bar(2);
    win_create_status_panel(2);
    win_flush();
    // Keeps the emblem and version line visible for a second when there are no status icons; the
    // clearing below removes them.
    if (!win_status_icons) Sleep(1000);

    win_clear_drawing();
    scr_prompt_clear();
    scr_prompt_cursor_off();
    con_read_flicons();
    win_set_drawable(drawing_area_window);
    handle_pending_exposes();

    sys_go_on = 1;
    if (opt_noblock) show_notice(msg_text(MSG(3820)));
    if (opt_noasoc) show_notice(msg_text(MSG(3873)));
    for (int i = 0; i < CON_NOTICE_COUNT; i++) {
        if (sys_start_notices[i][0]) {
            show_notice(sys_start_notices[i]);
            // Emptied after showing, so each notice appears once.
            sys_start_notices[i][0] = 0;
        }
        if (i == CON_NOTICE_IMENU) offer_shipped_imenu();
    }
    sys_go_on = 1;
    win_flush();
}

static void free_areas(int down_to)
{
    // Goes from the last entry down to down_to: 1 spares the main window, 0 takes it too. Each hit
    // table and back buffer is released before its record is cleared, as the pointers are lost
    // afterwards.
    for (int i = win_registry_count - 1; i >= down_to; i--) {
        WindowRecord& r = win_registry[i];
        free(r.hit_table);
        r.hit_table = nullptr;
        if (r.has_back_buffer) XFreePixmap(x_display, r.back_buffer);
        XDestroyWindow(x_display, r.window);
        memset(&r, 0, sizeof r);
    }
    win_registry_count = down_to;
}

void win_ui_rebuild(int mode)
{
    // Mode 0 takes over the recorded new window size, mode 3 sets the colours up again, and other
    // modes rebuild with size and colours as they are.
    con_write_flicons();
    if (v3d_hooks.drop_image_cache) v3d_hooks.drop_image_cache(0);
    win_screen_gcs(0);
    if (screen_font) XUnloadFont(x_display, screen_font->handle_cell), screen_font = nullptr;
    free_areas(1);
    // The drawing area is gone with the other areas: output that comes
    // before the new one is bound (the icons drawn into pixmaps) is dropped.
    win_set_drawable(nullptr);
    if (mode == 0) {
        main_width = win_new_width;
        main_height = win_new_height;
    }
    // The main window itself survives in slot 0, so only its recorded size is brought up to date.
    win_registry[0].width = main_width;
    win_registry[0].height = main_height;
    win_registry_count = 1;
    // Must come before the GCs are made, since they take their pixel values from the palette
    // tables.
    if (mode == 3) pal_setup_colours(0);

    win_load_screen_font(&screen_font);
    con_write_imenu(3);
    win_screen_gcs(1);
    win_layout_areas();
    make_areas();
    win_create_menu_bar(2);
    menu_draw_bar(2);
    win_create_status_panel(2);
    win_clear_drawing();
    con_read_flicons();
    scr_prompt_clear();
    scr_prompt_cursor_off();

    win_set_drawable(drawing_area_window);
    evt_drag_state = -1;
    handle_pending_exposes();
    // The mapping is renewed for the new drawing size before anything is drawn again. An active 3D
    // view redraws through its hook; otherwise the 2D drawing does.
    view_fit_aspect();
    view_update_mapping();
    if (v3d_active && v3d_hooks.refit_redraw) v3d_hooks.refit_redraw();
    else view_zoom_limits(1);   // the drawing again at the requested zoom, for the new size
}

void win_ui_shutdown()
{
    // Makes the call harmless when no display was opened or it has been closed already.
    if (!x_display) return;
    win_clear_drawing();
    con_write_imenu(5);
    if (win_emblem_pixmap) XFreePixmap(x_display, win_emblem_pixmap), win_emblem_pixmap = nullptr;
    win_screen_gcs(0);
    if (screen_font) XUnloadFont(x_display, screen_font->handle_cell), screen_font = nullptr;
    free_areas(0);
    // The windows are gone; the null pointers make checks such as the one in win_clear_drawing
    // return early.
    main_window = drawing_window = prompt_window = nullptr;
    menu_bar_window = status_window = drawing_area_window = nullptr;
    util_text_screen.draw_string = nullptr;
    cur_drawable = nullptr;
    // Only mode 2 frees the colormap; in other modes the pointer is merely dropped.
    if (pal_colour_mode == 2 && pal_colormap) XFreeColormap(x_display, pal_colormap);
    pal_colormap = nullptr;
    // Comes last because every release above still needs the connection.
    XCloseDisplay(x_display);
    x_display = nullptr;
}

int win_run_command_line(const char* line)
{
    char shell[MAX_PATH];
    DWORD n = GetEnvironmentVariableA("COMSPEC", shell, sizeof shell);
    // Zero means COMSPEC is not set, and a result of the buffer size or more means it did not fit;
    // both fall back to "cmd.exe".
    if (n == 0 || n >= sizeof shell) snprintf(shell, sizeof shell, "cmd.exe");
    // "/s" with the line in quotes: the interpreter takes the line exactly
    // as it stands, quotes of its own included.
    std::string command = std::string("\"") + shell + "\" /s /c \"" + line + "\"";
    HANDLE process;
    if (!sys_start_process(shell, &command[0], CREATE_NO_WINDOW, 1, &process)) return -1;
    // Blocks this thread without a time limit, and it handles no window messages until the command
    // has ended.
    WaitForSingleObject(process, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    return (int)code;
}

// ------------------------------------------------------------ the drawing area around previews

template <class T> static void copy_value(T& saved, T& global, int direction)
{
    // Direction 0 saves the global, any other value restores it, so one list of fields serves both
    // ways and cannot get out of step.
    if (direction == 0) saved = global;
    else global = saved;
}

void drw_slot_screen(DrwScreenSlot* r, int direction)
{
    copy_value(r->px_w, view_px_w, direction);
    copy_value(r->px_h, view_px_h, direction);
    copy_value(r->aspect, view_aspect, direction);
    copy_value(r->aspect_inv, view_aspect_inv, direction);
    copy_value(r->drawing_window, drawing_window, direction);
    // Restoring goes through win_set_drawable rather than a plain assignment, so that the 2D
    // output is bound to the old drawable again. A record must have been filled with direction 0
    // before it is restored.
    if (direction == 0) r->cur_drawable = cur_drawable;
    else win_set_drawable(r->cur_drawable);
}
