// Start-up defaults, the small start-up files and the code-page tables.
#include "core/sys_defaults.h"


#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/con_reader.h"
#include "core/dwformat.h"
#include "core/fio_writer.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "core/sys_start.h"
#include "core/util_text.h"

// Start values are those of missing files, for code that runs before the
// start-up files are read.
int32_t pal_shaded_colours[4] = {1, 3, 5, 7};
int16_t pal_part_colours[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
int32_t pal_shade_map[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
int16_t plot_pen_speeds[8];
int16_t plot_colour_pens[9];
PenValue prn_matrix_pen_table[9];
PenValue prn_laser_pen_table[9];
PenWidth plot_pen_widths[10];
int font_large_height = 18, font_large_width = 9, font_large_weight = 1, font_large_spare;
int font_small_height = 15, font_small_width = 8, font_small_weight, font_small_spare;
AttrAlias* part_attr_aliases;
int32_t part_attr_alias_count;
uint8_t evt_button_table[3] = {1, 2, 3};
int evt_button_count = 3;
// Entry k belongs to the angle k * 7.2 degrees, so the 51 entries run from 0 to 360 and the last
// repeats the first, up to rounding. They stay 0 until sys_set_defaults fills them.
double scr_fixed_sin[51], scr_fixed_cos[51];

// The first two integer fields of the next value line; false at the end.
static bool read_pair(int fd, int32_t* a, int32_t* b)
{
    char line[CON_LINE_SIZE];
    con_read_line(1, fd, line);
    // Tested before the fields are taken, so that a and b keep the caller's values when there is
    // no further line. A field that cannot be read also gives false, so callers treat a bad line
    // like the end of the data.
    if (con_error)
        return false;
    int pos = 0;
    con_field_int(line, &pos, ';', a);
    con_field_int(line, &pos, ';', b);
    return !con_error;
}

// Reads 13 lines: the first four give the shaded colours, the other nine the map entries 1 to 9.
// The closing loop runs with or without the file, so afterwards every pen from 1 to 9 maps to a
// shaded colour or to 1.
static void read_shades()
{
    // The identity map stands when the file is not read. Entry 0 is not touched by anything
    // further down.
    for (int k = 0; k < 10; k++)
        pal_shade_map[k] = k;
    int fd = v3d_shades32 == 1 ? con_begin_read("shades.con", 1, 4096) : -1;
    if (fd >= 0) {
        char line[CON_LINE_SIZE];
        bool complete = true;
        for (int k = 0; k < 13 && complete; k++) {
            int32_t a = 0, b = 0;
            con_read_line(1, fd, line);
            int pos = 0;
            con_field_int(line, &pos, ';', &a);
            // The map lines carry the colour in their second field. The first is only stepped
            // over, because the line's place decides the entry: k = 4 fills entry 1 and k = 12
            // fills entry 9.
            if (k >= 4)
                con_field_int(line, &pos, ';', &b);
            if (con_error) {
                complete = false;
            } else if (k < 4) {
                // A colour outside 1 to 8 becomes 1 here, but 8 in the map entries below.
                pal_shaded_colours[k] = (a < 1 || a > 8) ? 1 : a;
            } else {
                pal_shade_map[k - 3] = (b < 1 || b > 8) ? 8 : b;
            }
        }
        // A short or bad file drops the map as a whole, so it never mixes file values with
        // defaults. Shaded colours already taken from the first lines stay.
        if (!complete)
            for (int k = 0; k < 10; k++)
                pal_shade_map[k] = k;
        con_end_read(fd);
    }
    // A pen whose colour is not one of the four shaded ones is moved to a fallback. With the
    // colours 1, 3, 5, 7 and the identity map, pens 1, 3, 5 and 7 stay, while 2, 4, 6, 8 and 9 go
    // to colour 1.
    for (int pen = 1; pen <= 9; pen++) {
        bool shaded = false;
        for (int32_t c : pal_shaded_colours)
            shaded = shaded || pal_shade_map[pen] == c;
        if (!shaded)
            pal_shade_map[pen] = v3d_shades32 ? pal_shaded_colours[0] : 1;
    }
}

char (*con_font_table)[13];

void con_default_font_list(char (*names)[13])
{
    static const char* const builtin[8] = {"block", "simplex", "simplex1", "duplex",
                                           "triplex", "azbuka", "iduplex", "itriplex"};
    // names must have room for 8 rows of 13 bytes, twelve characters and the NUL each.
    memset(names, 0, 8 * 13);
    for (int k = 0; k < 8; k++)
        snprintf(names[k], 13, "%s", builtin[k]);
}

void con_read_font_list(char (*names)[13])
{
    // Clearing first leaves the slots the file does not fill as empty names. The built-in list
    // replaces a file that does not open; it does not top up a short one, so a count of 3 leaves
    // slots 3 to 7 empty.
    memset(names, 0, 8 * 13);
    int fd = con_begin_read("fonts.con", 1, 2048);
    if (fd < 0) {
        con_default_font_list(names);
        return;
    }
    char line[CON_LINE_SIZE], field[CON_LINE_SIZE];
    int32_t count = 0;
    con_read_line(1, fd, line);
    int pos = 0;
    con_field_int(line, &pos, ';', &count);
    // The bound of 8 protects the table from a larger count: a count of 12 reads eight names, a
    // negative one reads none. An error in a line ends the loop and keeps the names read before
    // it.
    for (int k = 0; !con_error && k < count && k < 8; k++) {
        con_read_line(1, fd, line);
        pos = 0;
        con_field_text(line, &pos, ';', field);
        if (!con_error)
            snprintf(names[k], 13, "%.12s", field);
    }
    con_end_read(fd);
}

// Nine "pen;value" lines into table[0..8]; a missing line restores defaults.
static void read_pen_table(const char* name, int16_t* table, const int16_t* defaults,
                           int lo, int hi, int out, int lines)
{
    // The defaults go in first, so that a file that does not open needs no further work. Both
    // table and defaults must hold at least lines entries.
    memcpy(table, defaults, sizeof(int16_t) * (size_t)lines);
    int fd = con_begin_read(name, 1, 4096);
    if (fd < 0)
        return;
    for (int k = 0; k < lines; k++) {
        int32_t pen = 0, v = 0;
        // One missing or unreadable line discards the values already taken, so the table comes
        // wholly from the file or wholly from the defaults.
        if (!read_pair(fd, &pen, &v)) {
            memcpy(table, defaults, sizeof(int16_t) * (size_t)lines);
            break;
        }
        // The place in the table follows the order of the lines, not the pen field. A value
        // outside lo to hi becomes out: for "cplt.con", with its range 1 to 8, a 12 is stored as
        // 1.
        table[k] = (int16_t)((v < lo || v > hi) ? out : v);
    }
    con_end_read(fd);
}

void con_read_part_colours(int16_t* colours)
{
    static const int16_t defaults[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The limits are those of int16_t, so the narrowing in read_pen_table cannot wrap: 40000 is
    // stored as 0 instead of a negative number.
    read_pen_table("cblocks.con", colours, defaults, -32768, 32767, 0, 9);
}

static void read_printer_pens(const char* name, PenValue* table)
{
    memset(table, 0, sizeof(PenValue) * 9);
    int fd = con_begin_read(name, 1, 4096);
    if (fd < 0)
        return;
    char line[CON_LINE_SIZE];
    for (int k = 0; k < 9; k++) {
        int32_t pen = 0, v = 0;
        double r = 0;
        con_read_line(1, fd, line);
        int pos = 0;
        con_field_int(line, &pos, ';', &pen);
        con_field_int(line, &pos, ';', &v);
        con_field_real(line, &pos, ';', &r);
        // As in read_pen_table a failed line discards the whole table, here back to zeros.
        if (con_error) {
            memset(table, 0, sizeof(PenValue) * 9);
            break;
        }
        // The ranges of the pen dialog: 0 to 128 dots, a value of 0 to 10;
        // a pen of no dots has no value.
        table[k].value = (int16_t)(v < 0 ? 0 : v > 128 ? 128 : v);
        // The finite test comes first because a NaN would pass both comparisons and be stored. A
        // line with 200 and 3.5 gives 128 and 3.5; one with 0 and 3.5 gives 0 and 0.
        table[k].real = table[k].value == 0 || !std::isfinite(r) || r < 0 ? 0 : (r > 10 ? 10 : r);
    }
    con_end_read(fd);
}

static void read_pen_widths()
{
    // Each entry starts as its own pen with width 0. Entry 0 keeps this, as the file's lines fill
    // entries 1 to 9.
    for (int k = 0; k < 10; k++)
        plot_pen_widths[k] = PenWidth{k, 0};
    int fd = con_begin_read("wpen.con", 1, 4096);
    if (fd < 0)
        return;
    char line[CON_LINE_SIZE];
    for (int k = 1; k <= 9; k++) {
        int32_t pen = 0;
        double width = 0;
        con_read_line(1, fd, line);
        int pos = 0;
        con_field_int(line, &pos, ';', &pen);
        con_field_real(line, &pos, ';', &width);
        // A short file keeps the widths read so far and leaves the defaults in the rest, unlike
        // the pen tables, which fall back as a whole.
        if (con_error)
            break;
        plot_pen_widths[k].pen = (pen < 1 || pen > 9) ? 1 : pen;
        // Up to the 100 mm the width dialog takes, so that a typed width
        // comes back at the next start.
        plot_pen_widths[k].width = !std::isfinite(width) || width < 0.01 ? 0 : (width > 100 ? 100 : width);
    }
    con_end_read(fd);
}

static void read_font_settings()
{
    // This order is also the order of the file's lines and of the four tables below. All are
    // indexed by the same k, so they must be changed together.
    int* const settings[8] = {&font_large_height, &font_large_width, &font_large_weight, &font_large_spare,
                              &font_small_height, &font_small_width, &font_small_weight, &font_small_spare};
    static const int nt[8] = {18, 9, 1, 0, 15, 8, 0, 0};
    static const int win9x[8] = {20, 10, 0, 0, 16, 8, 0, 0};
    static const int hi[8] = {40, 40, 2, 4, 40, 40, 2, 4};
    static const int lo[8] = {4, 4, 0, 0, 4, 4, 0, 0};
    for (int k = 0; k < 8; k++)
        *settings[k] = scr_native_dash ? nt[k] : win9x[k];
    int fd = con_begin_read("wfontdef.con", 1, 8192);
    if (fd < 0)
        return;
    char line[CON_LINE_SIZE];
    // Groups of eight repeat until the data ends; a later group wins.
    for (int k = 0;; k = (k + 1) % 8) {
        con_read_line(1, fd, line);
        if (con_error)
            break;
        // The start value lies below every lower limit, so a field that sets nothing cannot change
        // a setting.
        int32_t v = -1;
        int pos = 0;
        con_field_int(line, &pos, ';', &v);
        // A value out of range is passed over, not clamped: a large height of 50 leaves the 18 or
        // 20 set before, or the value of an earlier group.
        if (!con_error && v >= lo[k] && v <= hi[k])
            *settings[k] = v;
        // A bad field must not look like the end of the data, so its error is cleared and the loop
        // ends only on a failed line read.
        con_error = 0;
    }
    con_end_read(fd);
}

static void read_aliases()
{
    // Frees the table of an earlier load, so the start-up files can be read again. The pointer is
    // null at first, which free accepts.
    free(part_attr_aliases);
    part_attr_aliases = nullptr;
    part_attr_alias_count = 0;
    int fd = con_begin_read("aliasatt.con", 1, 8192);
    if (fd < 0)
        return;
    char first[CON_LINE_SIZE], second[CON_LINE_SIZE];
    for (;;) {
        con_read_line(1, fd, first);
        con_read_line(1, fd, second);
        // One test covers both reads, so a name at the end without its second line is dropped.
        if (con_error)
            break;
        AttrAlias* grown = (AttrAlias*)realloc(part_attr_aliases,
                                               sizeof(AttrAlias) * (size_t)(part_attr_alias_count + 1));
        // sys_fatal_exit does not return, so grown is valid below.
        if (!grown)
            sys_fatal_exit("*** Not swap space", 1);
        part_attr_aliases = grown;
        AttrAlias* a = &part_attr_aliases[part_attr_alias_count++];
        // Names longer than the table's texts are cut to 159 characters.
        snprintf(a->name, sizeof a->name, "%.159s", first);
        snprintf(a->replacement, sizeof a->replacement, "%.159s", second);
        // Turns the name into the internal code page, so con_read_textcode must have run before.
        // The cast keeps letters from 128 up from becoming negative indexes where char is signed.
        // No table entry maps a non-zero code to 0, so the length stays the same.
        for (char* p = a->name; *p; p++) *p = (char)cp_input_table[(unsigned char)*p];
        for (char* p = a->replacement; *p; p++) *p = (char)cp_input_table[(unsigned char)*p];
    }
    con_end_read(fd);
}

// Built-in code pages (internal Kamenicky <-> Windows files).  The two lists
// are not exact inverses; each table takes its own list as it stands.
static const uint8_t cp_out_pairs[][2] = {
    {128, 200}, {129, 252}, {130, 233}, {131, 239}, {132, 228}, {133, 207}, {134, 141}, {135, 232},
    {136, 236}, {137, 204}, {138, 197}, {139, 205}, {140, 190}, {141, 229}, {142, 196}, {143, 193},
    {144, 201}, {145, 158}, {146, 142}, {147, 244}, {148, 246}, {149, 211}, {150, 249}, {151, 218},
    {152, 253}, {153, 214}, {154, 220}, {155, 138}, {156, 188}, {157, 221}, {158, 216}, {159, 157},
    {160, 225}, {161, 237}, {162, 243}, {163, 250}, {164, 242}, {165, 210}, {166, 217}, {167, 212},
    {168, 154}, {170, 224}, {171, 192}, {174, 187}, {230, 181}, {241, 177}, {246, 247}, {248, 176},
    {250, 183},
};
static const uint8_t cp_in_pairs[][2] = {
    {138, 155}, {141, 134}, {142, 146}, {154, 168}, {157, 159}, {158, 145}, {164, 237}, {167, 172},
    {171, 174}, {177, 241}, {181, 230}, {183, 250}, {187, 173}, {188, 156}, {190, 140}, {193, 143},
    {196, 142}, {197, 138}, {200, 128}, {201, 144}, {204, 137}, {205, 139}, {207, 133}, {210, 165},
    {211, 149}, {214, 153}, {216, 158}, {217, 166}, {218, 151}, {220, 154}, {221, 157}, {224, 170},
    {225, 160}, {228, 132}, {229, 141}, {232, 135}, {233, 130}, {236, 136}, {237, 161}, {239, 131},
    {243, 162}, {244, 147}, {246, 148}, {247, 246}, {248, 169}, {249, 150}, {250, 163}, {252, 129},
    {253, 152},
};
// The screen font has no national letters: each is shown as its plain letter.
static const char cp_plain_letters[] = "CuedaDTceELIllAAEzZooOuUyOUSLYRtaiounNUOsrrR";  // 128..171

void con_read_textcode()
{
    // Codes that no pair names must pass unchanged, so both tables start as the identity.
    for (int k = 0; k < 256; k++)
        cp_output_table[k] = cp_input_table[k] = (uint8_t)k;
    int fd = con_begin_read("textcode.con", 0, 8192);
    if (fd >= 0) {
        int32_t internal = 0, outside = 0;
        while (read_pair(fd, &internal, &outside)) {
            // A pair with a code outside 1 to 255 is skipped and reading goes on. This keeps the
            // indexes inside the tables and NUL mapped to itself.
            if (internal >= 1 && internal <= 255 && outside >= 1 && outside <= 255) {
                // One line serves both directions: "128;200" sets output entry 128 to 200 and
                // input entry 200 to 128. When a code is named twice, the later line wins.
                cp_output_table[internal] = (uint8_t)outside;
                cp_input_table[outside] = (uint8_t)internal;
            }
        }
        con_end_read(fd);
    } else {
        // A round trip need not return the same code: 248 goes out as 176, but 176 is not in the
        // input list and comes back as 176.
        for (const auto& p : cp_out_pairs) cp_output_table[p[0]] = p[1];
        for (const auto& p : cp_in_pairs) cp_input_table[p[0]] = p[1];
    }
    // Codes above 171 show as blanks, apart from the three set below, which must therefore follow
    // this loop.
    for (int k = 0; k < 256; k++)
        cp_display_table[k] = (uint8_t)(k < 128 ? k : ' ');
    for (int k = 128; k <= 171; k++)
        cp_display_table[k] = (uint8_t)cp_plain_letters[k - 128];
    cp_display_table[237] = 'd';
    cp_display_table[241] = 'p';
    cp_display_table[248] = 'd';
    cp_output_active = 1;
}

void (*con_start_roles_hook)() = nullptr;
void (*con_read_browser_hook)() = nullptr;

void con_load_startup_files()
{
    con_read_system();
    // read_shades resets only the map, so the colours are put back here. Otherwise a second load
    // would start from those of the first.
    pal_shaded_colours[0] = 1;
    pal_shaded_colours[1] = 3;
    pal_shaded_colours[2] = 5;
    pal_shaded_colours[3] = 7;
    read_shades();
    if (con_font_table) con_read_font_list(con_font_table);
    if (con_start_roles_hook) con_start_roles_hook();
    static const int16_t speeds[8] = {0};
    read_pen_table("vplt.con", plot_pen_speeds, speeds, 0, 100, 0, 8);
    // Nine pens share the colours 1 to 8, so the ninth starts at 1 again.
    static const int16_t colour_pens[9] = {1, 2, 3, 4, 5, 6, 7, 8, 1};
    read_pen_table("cplt.con", plot_colour_pens, colour_pens, 1, 8, 1, 9);
    read_printer_pens("lwprn.con", prn_matrix_pen_table);
    read_printer_pens("llprn.con", prn_laser_pen_table);
    con_read_part_colours(pal_part_colours);
    // Must come before read_aliases, which converts its names through the table filled here.
    con_read_textcode();
    read_pen_widths();
    read_font_settings();
    con_read_dwformat();
    read_aliases();
    if (con_read_browser_hook) con_read_browser_hook();
}

void sys_set_defaults()
{
    evt_button_count = 3;
    evt_button_table[0] = 1;
    evt_button_table[1] = 2;
    fio_write_err = FIO_ERR_FATAL;
    plot_use_dash = 0;
    cat_view_width = 70;
    cat_view_opt1 = 0;
    cat_view_opt2 = 1;
    cat_view_rows = -1;
    cat_view_opt3 = 1;
    const double pi = 3.14159265358979323846;
    // k = 50 gives 360 degrees, so a figure drawn through all the entries closes on its start.
    for (int k = 0; k <= 50; k++) {
        scr_fixed_sin[k] = sin(k * 7.2 * pi / 180);
        scr_fixed_cos[k] = cos(k * 7.2 * pi / 180);
    }
    con_load_startup_files();
    // Follows the load because "system.con" may replace the button codes. The values set at the
    // top serve only until then.
    for (int i = 0; i < 3; i++)
        evt_button_table[i] = mouse_button_codes[i];
}
