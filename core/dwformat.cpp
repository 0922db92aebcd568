// "dwformat.con": reader and writer.
#include "core/dwformat.h"


#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/fio_writer.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"

uint8_t sheet_list_choice;
SheetFormatList sheet_formats_metric;
double sheet_border_metric;
SheetFormatList sheet_formats_inch;
double sheet_border_inch;
uint8_t sheet_border_on;
char dim_prefix_texts[3][SHEET_NAME_MAX + 1];
uint8_t dim_prefix_flags[3];
DimSettingsSaved dim_settings_saved;
TitleBlockSaved sheet_title_block_saved;
int32_t weld_type3_option;

enum { BUILTIN_FORMATS = 5 };

// Must run before the file is read: read_file stops at the first failure and relies on every value
// already having a usable content. Clearing the lists first leaves the slots past the five formats
// empty.
static void builtin_values()
{
    // Width comes before height. A4 stands upright, the larger metric formats and all the inch
    // ones lie on their long side.
    static const SheetFormat metric[BUILTIN_FORMATS] = {
        {"A4", 210, 297}, {"A3", 420, 297}, {"A2", 594, 420}, {"A1", 841, 594}, {"A0", 1189, 841}};
    static const SheetFormat inch[BUILTIN_FORMATS] = {
        {"A", 11, 8.5}, {"B", 17, 11}, {"C", 22, 17}, {"D", 34, 22}, {"E", 44, 34}};
    sheet_list_choice = 0;
    sheet_formats_metric = SheetFormatList{};
    sheet_formats_inch = SheetFormatList{};
    sheet_formats_metric.count = sheet_formats_inch.count = BUILTIN_FORMATS;
    memcpy(sheet_formats_metric.formats, metric, sizeof metric);
    memcpy(sheet_formats_inch.formats, inch, sizeof inch);
    sheet_border_metric = 5;
    sheet_border_inch = 0.2;
    sheet_border_on = 1;
    snprintf(dim_prefix_texts[0], sizeof dim_prefix_texts[0], "DIA");
    snprintf(dim_prefix_texts[1], sizeof dim_prefix_texts[1], "RAD");
    snprintf(dim_prefix_texts[2], sizeof dim_prefix_texts[2], "TH");
    memset(dim_prefix_flags, 0, sizeof dim_prefix_flags);
    // The saved sizes are those of the millimetre default drawing, so that a
    // drawing read without a "dwformat.con" dimensions as a new one does.
    dim_settings_saved = DimSettingsSaved{{5, 1, 2, 2, 3}, {3, 3, 1}, {0, 0, 0}, {0, 0},
                                          {{3, 0, 3, 3}, {0.666, -0.166, 0, 1.7}, {7, 1, 3, 1.5}, {0, 1, 0, 1}},
                                          {0.5, 0}};
    sheet_title_block_saved = TitleBlockSaved{{3, 1, 2, 1, 7, 7}, {20, 20, 3.75, 1}, {0.7, 6, 0, 1, 1}};
    weld_type3_option = 0;
}

// The reading state of one file: the shared reading variables and the line.
struct DwReader {
    // ival and rval live on from line to line, so a checked field without a number takes the last
    // value read through them, whichever setting that was for.
    int fd;
    char line[CON_LINE_SIZE];
    int pos;
    int32_t ival;
    double rval;
};

// False at the end of data as well as on an error. pos must go back to 0, or the next field would
// be looked for in the middle of the new line.
static bool next_line(DwReader* r)
{
    con_read_line(1, r->fd, r->line);
    r->pos = 0;
    return !con_error;
}

// False means that the line had no field left. A field that holds no number still gives true, with
// the target unchanged.
static bool field_int(DwReader* r, int32_t* v) { con_field_int(r->line, &r->pos, ';', v); return !con_error; }
static bool field_real(DwReader* r, double* v) { con_field_real(r->line, &r->pos, ';', v); return !con_error; }

// A checked integer through the shared reading variable.
static bool checked_int(DwReader* r, int32_t lo, int32_t hi, int32_t out, int32_t* v)
{
    if (!field_int(r, &r->ival)) return false;
    // A value out of range is replaced by out, not moved to the nearer bound, and ival keeps the
    // replacement. If the border switch holds a word after an inch count of 5, ival is still 5,
    // lies outside 0 to 1 and becomes 0.
    if (r->ival < lo || r->ival > hi) r->ival = out;
    *v = r->ival;
    return true;
}

static bool checked_real(DwReader* r, double lo, double hi, double out, double* v)
{
    if (!field_real(r, &r->rval)) return false;
    // A metric width of 0 lies below 0.001 and becomes 430. con_real_within is used instead of
    // plain comparisons so that a value that is not a number is replaced too.
    if (!con_real_within(r->rval, lo, hi)) r->rval = out;
    *v = r->rval;
    return true;
}

// A count line and its formats; false ends the reading.
static bool read_formats(DwReader* r, SheetFormatList* list, double max, double out_w, double out_h)
{
    int32_t count = 0;
    if (!next_line(r) || !field_int(r, &r->ival)) return false;
    count = r->ival;
    // A count out of range ends the reading instead of being replaced, because it tells how many
    // lines follow; with a wrong one, format lines would be taken for settings. The list then
    // keeps its former count.
    if (count < 0 || count > 31) return false;
    list->count = count;
    for (int k = 0; k < count; k++) {
        char name[CON_LINE_SIZE];
        SheetFormat f = {};
        bool read = next_line(r);
        if (read) {
            con_field_text(r->line, &r->pos, ';', name);
            // The height is read right after the width through the same rval, so "A3;420;x" gives
            // a height of 420.
            read = !con_error && checked_real(r, 0.001, max, out_w, &f.width) &&
                   checked_real(r, 0.001, max, out_h, &f.height);
        }
        // With a count of 8 and a failure at k = 2 the list keeps max(2, min(8, 5)) = 5 formats:
        // two from the file and three built-in ones. A failure at k = 6 keeps 6.
        if (!read) {
            // The slots not reached keep their built-in formats; past those
            // they are empty and are not counted.
            list->count = std::max<int32_t>(k, std::min<int32_t>(count, BUILTIN_FORMATS));
            return false;
        }
        // The format is stored only once its whole line has been read, so a slot never mixes file
        // and built-in values.
        snprintf(f.name, sizeof f.name, "%.29s", name);
        list->formats[k] = f;
    }
    return true;
}

// Reads straight into the settings, without a range check or the shared ival. A field without a
// number therefore keeps the setting's own built-in value: "4;x;2" over 3, 3, 1 gives 4, 3, 2. If
// the line ends early, the fields before that point are already stored.
static bool read_ints(DwReader* r, int32_t* v, int n)
{
    if (!next_line(r)) return false;
    for (int i = 0; i < n; i++)
        if (!field_int(r, &v[i])) return false;
    return true;
}

static bool read_reals(DwReader* r, double* v, int n)
{
    if (!next_line(r)) return false;
    for (int i = 0; i < n; i++)
        if (!field_real(r, &v[i])) return false;
    return true;
}

// The values carry no keys; the order of the lines alone tells what they are. It must match
// con_write_dwformat line for line, and a line inserted before existing ones would shift
// everything after it in files already written.
static void read_file(DwReader* r)
{
    int32_t v = 0;
    double d = 0;
    if (!next_line(r) || !checked_int(r, 0, 1, 0, &v)) return;
    sheet_list_choice = (uint8_t)v;
    if (!read_formats(r, &sheet_formats_metric, 100000, 430, 307)) return;
    if (!next_line(r) || !checked_real(r, 0.0001, 100000, 5, &d)) return;
    sheet_border_metric = d;
    if (!read_formats(r, &sheet_formats_inch, 1000, 17, 11)) return;
    if (!next_line(r) || !checked_real(r, 0.0001, 100, 0.2, &d)) return;
    sheet_border_inch = d;
    if (!next_line(r) || !checked_int(r, 0, 1, 0, &v)) return;
    sheet_border_on = (uint8_t)v;
    for (int k = 0; k < 3; k++) {
        char text[CON_LINE_SIZE];
        if (!next_line(r)) return;
        con_field_text(r->line, &r->pos, ';', text);
        // The text waits in a local until its flag is read, so that both change together or not at
        // all. A flag outside 0 to 2 becomes 1, unlike the built-in 0.
        if (con_error || !checked_int(r, 0, 2, 1, &v)) return;
        snprintf(dim_prefix_texts[k], sizeof dim_prefix_texts[k], "%.29s", text);
        dim_prefix_flags[k] = (uint8_t)v;
    }
    DimSettingsSaved& s = dim_settings_saved;
    if (!read_ints(r, s.ints_a, 5) || !read_ints(r, s.ints_b, 3) || !read_ints(r, s.ints_c, 3) ||
        !read_ints(r, s.ints_d, 2))
        return;
    for (int k = 0; k < 4; k++)
        if (!read_reals(r, s.reals[k], 4)) return;
    if (!read_reals(r, s.reals_last, 2)) return;
    TitleBlockSaved& t = sheet_title_block_saved;
    if (!read_ints(r, t.ints, 6) || !read_reals(r, t.reals_a, 4) || !read_reals(r, t.reals_b, 5)) return;
    // The result is not needed, as nothing follows this line.
    read_ints(r, &weld_type3_option, 1);
}

void con_read_dwformat()
{
    builtin_values();
    int fd = con_begin_read("dwformat.con", 1, 8192);
    if (fd < 0)
        return;
    // Zeroing starts ival and rval at 0, the value a checked field without a number gets before
    // any number has been read.
    DwReader r = {};
    r.fd = fd;
    read_file(&r);
    con_end_read(fd);
}

// "%g" keeps six digits, so a width of 1234.567 is written as 1234.57. The number of lines must
// equal the count written just before, or the reader loses its place.
static void write_formats(const SheetFormatList& list)
{
    for (int k = 0; k < list.count; k++)
        con_write_fmt("%s;%g;%g", list.formats[k].name, list.formats[k].width, list.formats[k].height);
}

static void empty_line() { fio_text_newline(fio_out_fd, 0); }

// Single writes are not checked here; the result of con_end_write_told stands for the whole file.
// Headings and empty lines may stand anywhere between the values as long as con_read_line passes
// over them, as blank lines or '#' comments. Any other line would be read as a value.
int con_write_dwformat()
{
    char path[SYS_DIR_SIZE];
    snprintf(path, sizeof path, "%s", con_user_path("dwformat.con"));
    if (con_begin_write_told(path) != 0)
        return -1;
    con_write_msg_line(MSG(3415));
    empty_line();
    con_write_msg_line(MSG(3416));
    con_write_fmt("%d", sheet_list_choice);
    empty_line();
    con_write_msg_line(MSG(3417));
    con_write_msg_line(MSG(3418));
    con_write_fmt("%d", sheet_formats_metric.count);
    write_formats(sheet_formats_metric);
    empty_line();
    con_write_msg_line(MSG(3419));
    con_write_fmt("%g", sheet_border_metric);
    empty_line();
    con_write_msg_line(MSG(6370));
    con_write_msg_line(MSG(6371));
    con_write_fmt("%d", sheet_formats_inch.count);
    write_formats(sheet_formats_inch);
    empty_line();
    con_write_msg_line(MSG(6372));
    con_write_fmt("%g", sheet_border_inch);
    empty_line();
    con_write_msg_line(MSG(6373));
    con_write_fmt("%d", sheet_border_on);
    empty_line();
    con_write_msg_line(MSG(3420));
    for (int k = 0; k < 3; k++) {
        // The three headings are taken by adding k to the first message number, so 3421 to 3423
        // must stay together and in the order of dim_prefix_texts.
        con_write_msg_line(MSG_SPAN(3421, 3) + k);
        con_write_fmt("%s;%d", dim_prefix_texts[k], dim_prefix_flags[k]);
        empty_line();
    }
    const DimSettingsSaved& s = dim_settings_saved;
    con_write_msg_line(MSG(6411));
    con_write_fmt("%d;%d;%d;%d;%d", s.ints_a[0], s.ints_a[1], s.ints_a[2], s.ints_a[3], s.ints_a[4]);
    con_write_msg_line(MSG(6412));
    con_write_fmt("%d;%d;%d", s.ints_b[0], s.ints_b[1], s.ints_b[2]);
    con_write_msg_line(MSG(6413));
    con_write_fmt("%d;%d;%d", s.ints_c[0], s.ints_c[1], s.ints_c[2]);
    con_write_msg_line(MSG(6414));
    con_write_fmt("%d;%d", s.ints_d[0], s.ints_d[1]);
    empty_line();
    con_write_msg_line(MSG(6415));
    for (int k = 0; k < 4; k++) {
        // The same holds here: k = 0 to 3 uses the messages 6416 to 6419, one for each row of
        // reals.
        con_write_msg_line(MSG_SPAN(6416, 4) + k);
        con_write_fmt("%g;%g;%g;%g", s.reals[k][0], s.reals[k][1], s.reals[k][2], s.reals[k][3]);
    }
    con_write_msg_line(MSG(6420));
    con_write_fmt("%g;%g", s.reals_last[0], s.reals_last[1]);
    empty_line();
    const TitleBlockSaved& t = sheet_title_block_saved;
    con_write_msg_line(MSG(6447));
    // The six integers and the two rows of reals need a line each, since read_file fetches a new
    // line for every read_ints and read_reals.
    con_write_fmt("%d;%d;%d;%d;%d;%d", t.ints[0], t.ints[1], t.ints[2], t.ints[3], t.ints[4], t.ints[5]);
    con_write_msg_line(MSG(6447));
    con_write_fmt("%g;%g;%g;%g", t.reals_a[0], t.reals_a[1], t.reals_a[2], t.reals_a[3]);
    con_write_msg_line(MSG(6447));
    con_write_fmt("%g;%g;%g;%g;%g", t.reals_b[0], t.reals_b[1], t.reals_b[2], t.reals_b[3], t.reals_b[4]);
    empty_line();
    con_write_msg_line(MSG(6458));
    con_write_fmt("%d", weld_type3_option);
    empty_line();
    return con_end_write_told(path);
}
