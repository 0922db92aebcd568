/*
 * Turns a table of 39 colour slots into what the drawing code reads: the 256 colormap cells, the
 * slot-to-cell map, the shade ramps and byte copies of the RGB values. pal_setup_colours runs the
 * whole chain, taking the table from memory, from "rgb.con" or from the defaults. The dialogs
 * preview through pal_show_table, which touches cells only, and finish through pal_commit_table,
 * which saves the table before it rebuilds the screen. Reading and writing go through the shared
 * text reader and writer, whose state in sys_go_on, con_error and fio_write_err decides whether a
 * file counts as whole.
 */
#include "ui/pal_colours.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/con_reader.h"
#include "core/con_tables.h"
#include "core/file_safe.h"
#include "core/fio_writer.h"
#include "core/msg_catalog.h"
#include "core/sys_defaults.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "core/sys_start.h"
#include "core/util_text.h"
#include "model2d/scr_output.h"
#include "ui/inp_state.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

PaletteEntry pal_colours[PAL_SLOTS];
int pal_colour_count = PAL_SLOTS;
XColormapRec* pal_colormap;
XColormapRec* pal_second_colormap;
// 256 lies just past the last cell, 255, so with this value no cell is shared with the second
// colormap.
int32_t pal_first_shared_cell = 256;
uint8_t pal_colour_mode;
int32_t pal_cells_in_use;
int32_t pal_system_cell_count = 16;
int32_t pal_display_depth;
int32_t pal_palette_mode = 1;
uint8_t pal_direct_cells;
int32_t pal_shade_cells[320];
int32_t pal_shade_mid_cell[10];
uint8_t pal_shade_rgb[2048];
uint8_t pal_colour_rgb[256];
const int pal_palette_record_size = (int)sizeof(PaletteRecord);
PaletteEntry pal_cell_colours[PAL_CELLS];

uint16_t pal_xor_colour, scr_grid_colour, pal_panel_colour, pal_text_b_colour;
uint16_t pal_panel_text_colour, pal_xor_mark_colour, pal_menu_text_colour;
uint16_t pal_bevel_colour_a, pal_bevel_colour_b, pal_cursor_colour;
uint16_t pal_help_colour_a, pal_help_colour_b, pal_help_colour_c;
uint16_t pal_axis_colour_a, pal_axis_colour_b, pal_axis_colour_c;
uint16_t pal_3d_colour_a, pal_3d_colour_b;

// 150 colours of 4 bytes and a name of 160 bytes make 600 + 160 = 760.
static_assert(sizeof(PaletteRecord) == 760, "stored palette record");

// Set when the last commit could not write "rgb.con": the next set-up keeps
// the colours in memory instead of re-reading the stale file.
static bool pal_keep_memory_table;

// Red, green and blue of each slot in the range 0..63. The entry of slot 21 only keeps the index
// aligned, as pal_default_colours passes over it.
static const int8_t default_rgb[PAL_SLOTS][3] = {
    {0, 0, 0},    {63, 63, 63}, {63, 0, 0},   {0, 63, 0},   {0, 0, 63},   {0, 63, 63},
    {50, 0, 50},  {63, 63, 0},  {45, 0, 0},   {0, 45, 45},  {50, 30, 30}, {50, 50, 50},
    {25, 45, 60}, {63, 0, 63},  {63, 63, 63}, {0, 0, 0},    {20, 40, 45}, {52, 52, 52},
    {52, 58, 63}, {12, 28, 38}, {63, 63, 63}, {0, 0, 0},    {63, 63, 63}, {0, 0, 63},
    {63, 0, 0},   {63, 0, 0},   {63, 63, 63}, {0, 63, 0},   {63, 0, 63},  {50, 30, 30},
    {63, 63, 63}, {63, 0, 30},  {0, 0, 0},    {0, 0, 63},   {0, 63, 63},  {50, 0, 50},
    {0, 0, 63},   {45, 0, 0},   {63, 63, 32}};

// Slots of the file's colour lines in order, and the message of the comment
// line before each.
static const int8_t file_slots[PAL_FILE_SLOTS] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
    19, 20, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38};
// Lines a file must have to be usable: slots 0..20 give 21 lines and slots 22..29 give 8, together
// 29. The 9 lines after them are optional.
enum { PAL_LINES_TO_SLOT29 = 29 };

static int clamp63(int v) { return v < 0 ? 0 : v > 63 ? 63 : v; }

// Slot 21 of the caller's table stays as it was, because it has no stored colour; a caller that
// needs it defined clears the table first, as pal_setup_colours does.
void pal_default_colours(PaletteEntry* table)
{
    for (int s = 0; s < PAL_SLOTS; s++) {
        if (s == 21) continue;
        table[s].red = default_rgb[s][0];
        table[s].green = default_rgb[s][1];
        table[s].blue = default_rgb[s][2];
    }
}

// ------------------------------------------------------------ cells

static void put_cell(int cell, const PaletteEntry& c) { pal_cell_colours[cell] = c; }

// Brightness of a shade level as a share of scale. The top level gives scale itself, and each
// level below takes off 10 times the contrast. With 16 levels, scale 160 and contrast 0.5, level
// 15 gives 160 and level 0 gives 160 - 75 = 85.
static int shade_value(int level, int top, int scale)
{
    return (int)((double)scale - (double)(top - level) * v3d_shade_contrast * 10.0);
}

// Multiplies before it divides, so that integer arithmetic keeps the share: red 63 at v 85 of 160
// becomes 5355 / 160 = 33.
static void shade_cell(int cell, const PaletteEntry& c, int v, int scale)
{
    pal_cell_colours[cell] = {c.red * v / scale, c.green * v / scale, c.blue * v / scale};
}

// Lays out all 256 cells from the slot table in pal_cell_colours, without sending them to the
// display. The fixed cells must agree with fill_cell_of_colour, and the ramps fill pal_shade_cells
// and pal_shade_mid_cell on the way.
static void build_cells(const PaletteEntry* t)
{
    // A grey ramp goes in first, so that a cell no later step assigns still has a defined colour:
    // cell 200 would be 50, 50, 50.
    for (int i = 0; i < PAL_CELLS; i++) pal_cell_colours[i] = {i / 4, i / 4, i / 4};
    // The lowest cells copy the screen's own colours, at most 32 of them because the pens start at
    // cell 32. A 16-bit component shifted right by 10 falls in 0..63: 65535 becomes 63.
    for (int i = 0; i < pal_system_cell_count && i < 32; i++) {
        XColorRec c = {};
        c.pixel = (uint32_t)i;
        XQueryColor(x_display, pal_second_colormap, &c);
        pal_cell_colours[i] = {c.red >> 10, c.green >> 10, c.blue >> 10};
    }
    // The pens are held twice, in 32..47 and 160..175. Place 0 of both blocks takes slot 20, since
    // slot 0, the background, has cell 128 to itself.
    for (int k = 0; k < 16; k++) {
        put_cell(32 + k, t[k == 0 ? 20 : k]);
        put_cell(160 + k, t[k == 0 ? 20 : k]);
    }
    put_cell(128, t[0]);
    for (int k = 0; k < 9; k++) put_cell(129 + k, t[30 + k]);
    // Slot 16 is kept in cell 140, which fill_cell_of_colour assigns to slot 21; code that changes
    // slot 16 has to go through the entry of 21.
    put_cell(140, t[16]);
    put_cell(142, t[15]);
    put_cell(143, t[15]);
    put_cell(157, t[18]);
    put_cell(158, t[19]);
    for (int k = 0; k < 8; k++) put_cell(176 + k, t[22 + k]);
    put_cell(189, t[19]);
    put_cell(190, t[18]);
    put_cell(191, t[17]);

    // With 16 levels each of the nine pens has a ramp of its own. Pens 1..5 take cells 48..127 and
    // pens 6..9 take 192..255, stepping round the fixed cells between: pen 7 starts at 192 + 16 =
    // 208.
    if (!v3d_shades32) {
        for (int k = 1; k <= 9; k++) {
            int base = k <= 5 ? 48 + 16 * (k - 1) : 192 + 16 * (k - 6);
            for (int l = 0; l < 16; l++) {
                shade_cell(base + l, t[k], shade_value(l, 15, 160), 160);
                // Rows are 32 entries wide in both shade modes, so the index is 32 * k + level;
                // with 16 levels only the first half of a row is written here.
                pal_shade_cells[32 * k + l] = base + l;
            }
            pal_shade_mid_cell[k] = base + 7;
        }
    } else {
        // With 32 levels just four ramps fit in the same space, so the pens share them. Each ramp
        // takes the colour of the pen named in pal_shaded_colours, or of pen 1 when that number is
        // outside 1..9.
        static const int ramp_start[4] = {48, 80, 192, 224};
        for (int j = 0; j < 4; j++) {
            int pen = pal_shaded_colours[j];
            if (pen < 1 || pen > 9) pen = 1;
            for (int l = 0; l < 32; l++)
                shade_cell(ramp_start[j] + l, t[pen], shade_value(l, 31, 320), 320);
        }
        for (int k = 1; k <= 9; k++) {
            int j = 0;
            for (int q = 0; q < 4; q++)
                if (pal_shaded_colours[q] == pal_shade_map[k]) { j = q; break; }
            for (int l = 0; l < 32; l++) pal_shade_cells[32 * k + l] = ramp_start[j] + l;
            pal_shade_mid_cell[k] = ramp_start[j] + 14;
        }
    }
}

// The other half of the layout in build_cells: the cell in which a slot is drawn. Slots 16 and 20
// both lead to cell 32, which holds slot 20's colour, and slot 21 leads to cell 140, which holds
// slot 16's. Changing a cell here means changing it there too.
static void fill_cell_of_colour()
{
    memset(pal_cell_of_colour, 0, sizeof pal_cell_of_colour);
    pal_cell_of_colour[0] = 128;
    for (int s = 1; s <= 15; s++) pal_cell_of_colour[s] = 160 + s;
    pal_cell_of_colour[16] = 32;
    pal_cell_of_colour[17] = 191;
    pal_cell_of_colour[18] = 190;
    pal_cell_of_colour[19] = 189;
    pal_cell_of_colour[20] = 32;
    pal_cell_of_colour[21] = 140;
    for (int s = 22; s <= 29; s++) pal_cell_of_colour[s] = 176 + s - 22;
    for (int s = 30; s <= 38; s++) pal_cell_of_colour[s] = 129 + s - 30;
}

// Several of these differ from what assign_roles sets later, such as the panel text in slot 1
// instead of 15, and they hold until the first pal_setup_colours. The bevel, axis and 3d roles are
// not set here.
void pal_set_start_roles()
{
    scr_grid_colour = 11;
    scr_select_colour = 11;
    scr_temp_colour = 10;
    ent_highlight_colour = 13;
    pal_panel_colour = 12;
    pal_panel_text_colour = 1;
    pal_cursor_colour = 1;
    pal_xor_colour = 10;
    pal_help_colour_a = 21;
    pal_help_colour_b = 22;
    pal_help_colour_c = 23;
}

// Runs in every pal_setup_colours and overwrites the role variables, so a role changed elsewhere
// lasts only until the next set-up.
static void assign_roles()
{
    scr_temp_colour = 10;
    pal_xor_colour = 10;
    scr_select_colour = 11;
    scr_grid_colour = 11;
    pal_panel_colour = 12;
    ent_highlight_colour = 13;
    pal_text_b_colour = 14;
    pal_panel_text_colour = 15;
    pal_xor_mark_colour = 16;
    pal_menu_text_colour = 17;
    pal_bevel_colour_a = 18;
    pal_bevel_colour_b = 19;
    pal_cursor_colour = 20;
    pal_help_colour_a = 22;
    pal_help_colour_b = 23;
    pal_help_colour_c = 24;
    pal_axis_colour_a = 25;
    pal_axis_colour_b = 26;
    pal_axis_colour_c = 27;
    pal_3d_colour_a = 28;
    pal_3d_colour_b = 29;
}

// RGB bytes for code that does not go through cells. Components are multiplied by 4, so 63 becomes
// 252. A pen's row is 48 bytes with 16 levels and 96 with 32, and row 0 stays zero; the last byte
// written with 32 levels is 96 * 9 + 95 = 959. Unlike the cells, each pen is shaded here from its
// own colour even with 32 levels.
static void fill_byte_tables(const PaletteEntry* t)
{
    int levels = v3d_shades32 ? 32 : 16, scale = levels * 10, stride = levels * 3;
    for (int k = 1; k <= 9; k++) {
        for (int l = 0; l < levels; l++) {
            int v = shade_value(l, levels - 1, scale);
            uint8_t* p = pal_shade_rgb + stride * k + 3 * l;
            if (p + 2 >= pal_shade_rgb + sizeof pal_shade_rgb) continue;
            p[0] = (uint8_t)(4 * (t[k].red * v / scale));
            p[1] = (uint8_t)(4 * (t[k].green * v / scale));
            p[2] = (uint8_t)(4 * (t[k].blue * v / scale));
        }
    }
    for (int s = 0; s < PAL_SLOTS; s++) {
        pal_colour_rgb[3 * s] = (uint8_t)(4 * t[s].red);
        pal_colour_rgb[3 * s + 1] = (uint8_t)(4 * t[s].green);
        pal_colour_rgb[3 * s + 2] = (uint8_t)(4 * t[s].blue);
    }
}

static void fatal_message(int n)
{
    const char* text = msg_text(n);
    // The buffer stands outside the if because text may point into it until the call below. The
    // number replaces a message whose text is empty.
    char line[64];
    if (!*text) snprintf(line, sizeof line, "message %d", n), text = line;
    sys_fatal_exit(text, 3);
}

// Only palette mode 2, with a colormap of its own and all 256 cells, returns normally. Modes 0 and
// 1 both end in message 2836, mode 1 after freeing the colormap it made.
static void choose_colour_mode(XScreenRec* screen)
{
    pal_colormap = screen->default_colormap;
    if (screen->depth < 8) fatal_message(MSG(2833));
    if (pal_palette_mode == 0) {
        pal_colour_mode = 1;
    } else {
        pal_second_colormap = screen->default_colormap;
        pal_colormap = XCreateColormap(x_display, nullptr, nullptr, pal_palette_mode == 2 ? 1 : 0);
        pal_colour_mode = 2;
    }
    pal_display_depth = screen->depth;
    pal_cells_in_use = 256;
    pal_direct_cells = 0;
    if (pal_palette_mode == 2) {
        pal_first_shared_cell = 256;
        return;
    }
    // The layer lends no shared cells: palette mode 1 falls back to the
    // default colormap with none, which is too few to run.
    if (pal_colour_mode == 2) {
        XFreeColormap(x_display, pal_colormap);
        pal_colormap = screen->default_colormap;
        pal_colour_mode = 1;
    }
    fatal_message(MSG(2836));
}

// The order matters: the table is settled first, the cells are computed from it, and only then are
// they sent out with pal_set_cell. The work table is static and cleared at each call, so the
// function must not be entered again while it runs.
void pal_setup_colours(int first)
{
    static PaletteEntry work[256];
    memset(work, 0, sizeof work);
    memset(pal_shade_rgb, 0, sizeof pal_shade_rgb);
    memset(pal_colour_rgb, 0, sizeof pal_colour_rgb);
    pal_colour_count = PAL_SLOTS;
    for (int i = 0; i < 256; i++) pal_pixel_of_cell[i] = i;
    XScreenRec* screen = &x_display->screens[x_display->default_screen];
    if (first) choose_colour_mode(screen);
    else if (screen->depth < 8) fatal_message(MSG(2833));

    // The flag serves one set-up only. After it is cleared, the next set-up reads "rgb.con" again.
    if (pal_keep_memory_table) {
        memcpy(work, pal_colours, sizeof pal_colours);
        pal_keep_memory_table = false;
    } else {
        char path[SYS_DIR_SIZE];
        con_locate_file("rgb.con", path, 1);
        // A missing or short file leaves work untouched, so the defaults fill it and are stored
        // for next time. The result of that write is not needed: the defaults are used either way.
        if (!pal_read_rgb_con(path, work)) {
            pal_default_colours(work);
            pal_write_rgb_con(work);
        }
    }
    build_cells(work);
    memcpy(pal_colours, work, sizeof pal_colours);
    fill_cell_of_colour();
    for (int c = 0; c < PAL_CELLS; c++)
        pal_set_cell(c, pal_cell_colours[c].red, pal_cell_colours[c].green, pal_cell_colours[c].blue);
    assign_roles();
    // Leaves the reader in its starting state whatever the file work did to it. This also cancels
    // a stop that was requested before the set-up.
    sys_go_on = 1;
    con_error = 0;
    con_line_no = 0;
    fill_byte_tables(work);
}

void pal_show_table(const PaletteEntry* table)
{
    for (int s = 0; s < PAL_SLOTS; s++) {
        // Slot 16 is written through the entry of 21, which is cell 140. Through its own entry it
        // would land in cell 32, and slot 20 would overwrite it a few turns later.
        if (s == 21) continue;
        pal_set_cell(pal_cell_of_colour[s == 16 ? 21 : s], table[s].red, table[s].green, table[s].blue);
    }
}

void pal_commit_table(const PaletteEntry* table)
{
    // The file is written before the rebuild, so that a set-up run by the rebuild reads the new
    // colours; if the write fails, the flag makes that set-up use pal_colours instead.
    memcpy(pal_colours, table, sizeof pal_colours);
    win_make_cursor_bitmaps(0, cursor_size_active);
    if (!pal_write_rgb_con(pal_colours)) pal_keep_memory_table = true;
    win_ui_rebuild(3);
    // Set last, because pal_setup_colours puts sys_go_on back to 1. The two values are those the
    // Cancel buttons of the colour dialogs leave, so the caller stops in the same way.
    sys_go_on = 0;
    inp_break = 1;
}

// ------------------------------------------------------------ reading

// Three ';' fields of a line, each 0 when missing or without a number (mode
// 0), or the previous value (mode 1), clamped to 0..63.
static void colour_line(const char* line, PaletteEntry* out, int keep)
{
    int pos = 0;
    int32_t* v[3] = {&out->red, &out->green, &out->blue};
    for (int i = 0; i < 3; i++) {
        char field[CON_LINE_SIZE];
        int n = 0;
        // A field counts when it starts with a number. The line "12;;80" gives 12, 0, 63 with keep
        // 0, while with keep 1 the green value stays what it was.
        bool got = con_next_field(line, field, &pos, ';') == 0 && sscanf(field, "%d", &n) == 1;
        if (got) *v[i] = clamp63(n);
        else if (!keep) *v[i] = 0;
    }
}

// Resets the reader's state because the read loops stop on sys_go_on; a caller that needs the old
// values must save them first. If the file does not open, the state is left alone. A successful
// call must be matched by close_read.
static int open_read(const char* path, int32_t limit)
{
    int fd = _open(path, _O_RDONLY | _O_BINARY);
    if (fd < 0) return -1;
    sys_go_on = 1;
    con_error = 0;
    con_line_no = 0;
    con_load_text(1, fd, limit);
    return fd;
}

static void close_read(int fd)
{
    con_load_text(0, fd, 0);
    _close(fd);
}

// Reads into a local table, so the caller's changes only when enough lines were found.
int pal_read_rgb_con(const char* path, PaletteEntry* table)
{
    int fd = open_read(path, 16384);
    if (fd < 0) return 0;
    PaletteEntry got[PAL_SLOTS] = {};
    int lines = 0;
    while (lines < PAL_FILE_SLOTS) {
        char line[CON_LINE_SIZE];
        con_read_line(1, fd, line);
        // Tested before the line is used, so the read that hits the end of the file is not
        // counted.
        if (!sys_go_on) break;
        colour_line(line, &got[file_slots[lines]], 0);
        lines++;
    }
    close_read(fd);
    // The end of a short file clears sys_go_on, which is a normal case here and must not stop the
    // caller.
    sys_go_on = 1;
    con_error = 0;
    if (lines < PAL_LINES_TO_SLOT29) return 0;
    // Any shortfall replaces all nine icon colours: a file of 33 lines has four of them, yet slots
    // 30..38 all come from the pens 1..9.
    if (lines < PAL_FILE_SLOTS)
        for (int k = 0; k < 9; k++) got[30 + k] = got[1 + k];
    for (int s = 0; s < PAL_SLOTS; s++)
        if (s != 21) table[s] = got[s];
    return 1;
}

// ------------------------------------------------------------ writing

static void comment(int n)
{
    // The readers find colours by counting lines, so a message line has to begin with '#' to stay
    // out of the count. Text without it gets "# " in front and is cut to FIO_MSG_LINE_MAX.
    const char* text = msg_text(n);
    if (text[0] == '#') {
        con_write_msg_line(n);
    } else {
        char line[FIO_MSG_SIZE];
        snprintf(line, sizeof line, "# %.*s", FIO_MSG_LINE_MAX, text);
        con_write_line(line);
    }
}

static void blank() { con_write_line(""); }

static void colour(const PaletteEntry& c)
{
    char line[48];
    snprintf(line, sizeof line, "%d;%d;%d", (int)c.red, (int)c.green, (int)c.blue);
    con_write_line(line);
}

// The file being written: a temporary beside the user's copy, put in its
// place only when whole, so that a failed write leaves the old colours.
static FileSafe pal_out = {-1, 0, "", "", nullptr};

// Opens the user's copy of name for writing in soft mode; the path is kept
// for the failure report.
static int open_write(const char* name, char* path)
{
    // The path is filled in even when the opening fails, as the report needs it. An empty path
    // counts as a failure. There is one pal_out, so only one file can be written at a time, and
    // each success must end in close_write.
    snprintf(path, SYS_DIR_SIZE, "%s", con_user_path(name));
    if (!path[0] || !file_safe_open(&pal_out, path)) {
        sys_log("Cannot write %s\n", path);
        con_tell_write_failed(path);
        return -1;
    }
    fio_out_fd = pal_out.fd;
    fio_text_buffer(1);
    fio_write_err = FIO_ERR_SOFT;
    return pal_out.fd;
}

static int close_write(int fd, const char* path)
{
    (void)fd;
    // Flushing comes before the error test, so that a failure in the last buffered text is seen
    // too. The temporary replaces the old file only if nothing failed, and a failed replacement
    // also makes the result 0.
    fio_put_char(0);
    fio_flush_text();
    bool failed = fio_write_err == FIO_ERR_FAILED;
    fio_text_buffer(0);
    if (!file_safe_finish(&pal_out, !failed)) failed = true;
    fio_out_fd = -1;
    if (failed) {
        sys_log("Cannot write %s\n", path);
        con_tell_write_failed(path);
    }
    return failed ? 0 : 1;
}

// Lines of "rgb.con" from the background comment through the blank after
// the icon colours: the body shared with every stored palette.
static void colour_body(const PaletteEntry* t)
{
    // The order of the colour lines must be that of file_slots, because the readers go by position
    // and never look at the captions. Slot 21 has no line. The icon colours reuse the pens'
    // captions: slot 30 has the same message as slot 1.
    comment(MSG(2936));
    colour(t[0]);
    blank();
    comment(MSG(2937));
    for (int s = 1; s <= 9; s++) comment(MSG_SPAN(2938, 9) + s - 1), colour(t[s]);
    blank();
    comment(MSG(2947));
    for (int s = 10; s <= 17; s++) comment(MSG_SPAN(2948, 8) + s - 10), colour(t[s]);
    comment(MSG(2956)), colour(t[18]);
    comment(MSG(2957)), colour(t[19]);
    comment(MSG(2958)), colour(t[20]);
    comment(MSG(4127)), colour(t[22]);
    comment(MSG(4128)), colour(t[23]);
    comment(MSG(4129)), colour(t[24]);
    for (int s = 25; s <= 29; s++) comment(MSG_SPAN(4314, 5) + s - 25), colour(t[s]);
    blank();
    comment(MSG(6101));
    for (int s = 30; s <= 38; s++) comment(MSG_SPAN(2938, 9) + s - 30), colour(t[s]);
    blank();
}

int pal_write_rgb_con(const PaletteEntry* table)
{
    char path[SYS_DIR_SIZE];
    int fd = open_write("rgb.con", path);
    if (fd < 0) return 0;
    comment(MSG(2934));
    comment(MSG(2935));
    blank();
    colour_body(table);
    return close_write(fd, path);
}

// Two numbers come first, the slots of a palette and the palettes in the file; pal_read_palettes
// checks both. A count of 0 can be written, but reading such a file gives -1.
int pal_write_palettes(const PaletteRecord* list, int count)
{
    char path[SYS_DIR_SIZE];
    int fd = open_write("palette.con", path);
    if (fd < 0) return 0;
    char line[CON_LINE_SIZE + 16];
    comment(MSG(6104));
    comment(MSG(6105));
    snprintf(line, sizeof line, "%d", PAL_SLOTS);
    con_write_line(line);
    comment(MSG(6107));
    snprintf(line, sizeof line, "%d", count);
    con_write_line(line);
    comment(MSG(6106));
    blank();
    blank();
    for (int i = 0; i < count; i++) {
        con_write_line("#--------------");
        blank();
        char name[PAL_NAME_SIZE];
        // The length is limited, so a name that fills its whole array without a terminator is
        // still handled. The bytes pass through cp_output_table here and through cp_input_table on
        // reading.
        size_t n = strnlen(list[i].name, PAL_NAME_SIZE - 1);
        for (size_t j = 0; j < n; j++) name[j] = (char)cp_output_table[(uint8_t)list[i].name[j]];
        name[n] = 0;
        con_write_text_line(name);
        blank();
        PaletteEntry t[PAL_SLOTS];
        memcpy(t, list[i].colours, sizeof t);
        colour_body(t);
    }
    return close_write(fd, path);
}

int pal_read_palettes(PaletteRecord** list, int* count)
{
    *list = nullptr;
    *count = 0;
    char path[SYS_DIR_SIZE];
    con_locate_file("palette.con", path, 1);
    // Reading the list must not disturb the command that asked for it, so both values are put back
    // once the file is closed.
    uint8_t kept_go_on = sys_go_on, kept_error = con_error;
    int fd = open_read(path, 65536);
    if (fd < 0) return -1;
    int32_t colours = 0, n = 0;
    char line[CON_LINE_SIZE];
    int pos = 0;
    con_read_line(1, fd, line);
    con_field_int(line, &pos, ';', &colours);
    pos = 0;
    con_read_line(1, fd, line);
    con_field_int(line, &pos, ';', &n);
    PaletteRecord* recs = nullptr;
    // The whole file is refused when its slot count is not this program's, or when the number of
    // palettes is outside 1..512.
    bool ok = sys_go_on && colours == pal_colour_count && n >= 1 && n <= PAL_MAX_PALETTES;
    // The zeroed memory ends each name, of which at most 159 bytes are copied, and gives slot 21 a
    // defined value.
    if (ok) recs = (PaletteRecord*)calloc((size_t)n, sizeof(PaletteRecord));
    for (int i = 0; ok && recs && i < n && sys_go_on; i++) {
        con_read_line(1, fd, line);
        pos = 0;
        // The name is its whole line (as con_text_line wrote it).
        char name[CON_LINE_SIZE] = "";
        snprintf(name, sizeof name, "%s", con_line_text(line));
        size_t len = strnlen(name, PAL_NAME_SIZE - 1);
        for (size_t j = 0; j < len; j++) recs[i].name[j] = (char)cp_input_table[(uint8_t)name[j]];
        PaletteEntry* t = (PaletteEntry*)recs[i].colours;
        // A missing number is taken from the line before it in the same palette: "10;20;30"
        // followed by "40" gives 40, 20, 30. The first line falls back on zeros.
        PaletteEntry prev = {};
        for (int k = 0; k < PAL_FILE_SLOTS && sys_go_on; k++) {
            con_read_line(1, fd, line);
            PaletteEntry c = prev;
            colour_line(line, &c, 1);
            t[file_slots[k]] = c;
            prev = c;
        }
    }
    // Evaluated before sys_go_on is restored, since a file that ended too early shows only there.
    // One incomplete palette discards the whole list; otherwise the caller owns it and releases it
    // with free.
    ok = ok && recs && sys_go_on;
    close_read(fd);
    sys_go_on = kept_go_on;
    con_error = kept_error;
    if (!ok) {
        free(recs);
        return -1;
    }
    *list = recs;
    *count = n;
    return 0;
}

// Writes lines "k;colour" with k from 1 to 9, while the array counts from 0.
int pal_write_cblocks()
{
    char path[SYS_DIR_SIZE];
    int fd = open_write("cblocks.con", path);
    if (fd < 0) return 0;
    comment(MSG(3449));
    blank();
    comment(MSG(3450));
    for (int k = 1; k <= 9; k++) {
        char line[32];
        snprintf(line, sizeof line, "%d;%d", k, (int)pal_part_colours[k - 1]);
        con_write_line(line);
    }
    return close_write(fd, path);
}
