// New drawings: the reset before any drawing is loaded, the default drawing
// "defdr.con" (reading, writing it as the new default, the built-in one when
// it cannot be read), the new-drawing dialog with units, paper format, scale
// and grid, and the size and grid steps that go with a paper format.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "annotate/sheet/sheet_defdr.h"
#include "annotate/sheet/sheet_size.h"
#include "command/inp_point.h"
#include "core/con_reader.h"
#include "core/dwformat.h"
#include "core/fio_writer.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "files/commands/file_cmds.h"
#include "files/dwb/dwb_layout.h"
#include "files/formats/dwa_text.h"
#include "files/formats/dwb_file.h"
#include "files/formats/dwb_internal.h"
#include "core/file_safe.h"
#include "files/formats/file_settings.h"
#include "model2d/asoc_groups.h"
#include "model2d/dim_style.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/lev_table.h"
#include "model2d/scr_arrow.h"
#include "model2d/scr_output.h"
#include "model2d/v3d_values.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "solid3d/model/sol_context.h"
#include "ui/cfgdlg_common.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"
#include "core/msg_format.h"

namespace {

// The HDR_ entries index drw_header and VALUE_STEPS indexes drw_values: the six steps of a sheet
// lie in values 6 to 11.
enum { HDR_GRID = 17, HDR_LAYOUT = 12, HDR_DIM_STYLE = 24, VALUE_STEPS = 6 };
// Header words with the counts of the four construction line lists. file_read_defaults skips that
// many reals for each, in this order, so the order here must match both its table of limits and
// the file.
const int cons_words[4] = {18, 19, 22, 23};

// The message text itself is the printf format, so the arguments must fit its conversions in
// number and type. A result of more than 399 characters is cut.
std::string format(int n, ...)
{
    char text[400];
    va_list args;
    va_start(args, n);
    std::vsnprintf(text, sizeof text, msg_text(n), args);
    va_end(args);
    return text;
}

const SheetFormatList& formats_of(int inch) { return inch ? sheet_formats_inch : sheet_formats_metric; }

// The size of the format of the list whose width is nearest to w (the
// first of equals); w, h stay when the list is empty.
void nearest_format(int inch, double* w, double* h)
{
    // Only the width decides; the height is taken over from the format found, so the pair left in
    // w and h belongs to one real entry of the list.
    const SheetFormatList& list = formats_of(inch);
    int best = -1;
    for (int k = 0; k < list.count; ++k)
        if (best < 0 || std::fabs(list.formats[k].width - *w) < std::fabs(list.formats[best].width - *w))
            best = k;
    if (best >= 0) {
        *w = list.formats[best].width;
        *h = list.formats[best].height;
    }
}

// Writes to drw_values directly, so it belongs between drw_scale_units(1) and drw_scale_units(0),
// where file_new_drawing calls it and where the sheet size is held in the same form.
void store_steps(const double* steps)
{
    for (int k = 0; k < 6; ++k)
        drw_values[VALUE_STEPS + k] = steps[k];
}

// r holds two opposite corners, x and y of the first and then of the second. Zero width or height
// counts as empty, and so do corners in reversed order.
bool rect_empty(const double* r) { return r[0] == r[2] || r[1] == r[3] || r[2] < r[0] || r[3] < r[1]; }

} // namespace

void file_set_tolerances();

// Fills six steps, chosen by the width alone. A metric sheet 600 wide gets 5, 5, 10, 10, 100, 100:
// below 650 for the first pair, between 460 and 650 for the second, not below 460 for the third.
// An inch sheet 17 wide gets 0.5, 0.5, 0.5, 0.5, 5, 5. A width equal to a limit falls in the
// larger class.
void file_sheet_grid_defaults(double* steps, double w, double h, int inch)
{
    (void)h;
    double snap, grid, coarse;
    if (!inch) {
        snap = w < 650 ? 5 : 10;
        grid = w < 460 ? 5 : (w < 650 ? 10 : 20);
        coarse = w < 460 ? 50 : 100;
    } else {
        snap = w < 15 ? 0.2 : 0.5;
        grid = w < 15 ? 0.2 : (w < 33 ? 0.5 : 1);
        coarse = w < 15 ? 2 : (w < 33 ? 5 : 10);
    }
    const double v[6] = {snap, snap, grid, grid, coarse, coarse};
    std::memcpy(steps, v, sizeof v);
}

// Must run before the defaults or a drawing file are read, as file_new_drawing and file_open_cmd
// do: run afterwards, it would overwrite the names and colours of the levels just read and start
// the 3D state again.
void file_reset_drawing()
{
    drw_clear_model(8);
    ent_selected_count = 0;
    ent_undo_step = ent_undo_moves = ent_undo_pos = ent_redo_count = 0;
    drw_modified = 0;
    inp_point_state = 0;
    inp_switch_hit = inp_switch2_hit = inp_switch_allowed = inp_switch2_allowed = 0;
    ent_true_colour = 1;
    // Placeholders for every level number; the levels read come on top.
    if (lev_table)
        for (int k = 0; k < LEV_MAX + 1 && k < LEV_TABLE_ROOM; ++k) {
            // The whole name field is cleared first because file_save_defaults copies it at its
            // full size, not up to the first zero. Level 12 then holds "~12" followed by zeros.
            std::memset(lev_table[k].name, 0, LEV_NAME_SIZE);
            std::snprintf(lev_table[k].name, LEV_NAME_SIZE, "~%d", k);
            lev_table[k].colour = 1;
            lev_table[k].line_type = 1;
            lev_table[k].number = (int16_t)k;
        }
    // The 3D state starts afresh with the drawing (its head and view block,
    // the solid numbers, the assembly mode).  Whether the 3D view is on the
    // screen stays as it is: the view switches that follow the read own it.
    const int shown = v3d_active;
    sol_state_init();
    v3d_active = shown;
}

// Returns 0 when the defaults are in place and -1 when they cannot be used. The order of the takes
// is the file format: header words, values, construction lines, levels, view values. It must stay
// in step with what file_save_defaults writes.
int file_read_defaults()
{
    char path[SYS_DIR_SIZE] = {};
    con_locate_file("defdr.con", path, 1);
    DwaText t;
    if (!path[0] || !dwa_text_load(&t, path))
        return -1;
    // Taken whole before anything is stored: a file that ends early or holds
    // no number where one belongs counts as unreadable.
    int32_t header[DRW_HEADER_COUNT];
    double values[DRW_VALUE_COUNT];
    // The single takes are not checked here. t.bad is tested before a count from the file serves
    // as a loop bound, and once more after the last view value.
    for (int k = 0; k < DRW_HEADER_COUNT; ++k)
        dwa_take_int(&t, &header[k]);
    for (int k = 0; k < DRW_VALUE_COUNT; ++k)
        dwa_take_real(&t, &values[k]);
    // The largest count accepted for each list, in the order of cons_words. A count of 100 in word
    // 19 is still read, while 101 makes the whole file count as unreadable.
    const int rooms[4] = {CONS_VERT_MAX, 100, 30, 30};
    for (int k = 0; k < 4; ++k) {
        int32_t n = header[cons_words[k]];
        if (t.bad || n < 0 || n > rooms[k])
            return -1;
        // The numbers are not kept, but they have to be taken so that the reading position arrives
        // at the first level name.
        for (int i = 0; i < n; ++i) {
            double skip;
            dwa_take_real(&t, &skip);
        }
        header[cons_words[k]] = 0;   // a new drawing has no construction lines
    }
    // Only a count above LEV_MAX is refused. Zero or a negative count passes: the array then gets
    // one element, the loop below reads nothing, and a default level is added later.
    int32_t n_levels = header[DRW_HDR_LEV_COUNT];
    if (t.bad || n_levels > LEV_MAX)
        return -1;
    // Holds a level until the rest of the file has proved readable; lev_add is not called before
    // that.
    struct Level {
        char name[LEV_NAME_SIZE + 1];
        int32_t colour, line_type, number;
    };
    Level* levels = new Level[n_levels > 0 ? n_levels : 1];
    for (int i = 0; i < n_levels && !t.bad; ++i) {
        char line[200] = {};
        dwa_take_line(&t, line, sizeof line);
        // Trailing blanks are not part of a level name: "WALL  " becomes "WALL", and a line of
        // blanks becomes an empty name. Longer names are cut to LEV_NAME_SIZE characters.
        size_t len = std::strlen(line);
        while (len > 0 && line[len - 1] == ' ')
            line[--len] = 0;
        std::snprintf(levels[i].name, sizeof levels[i].name, "%s", line);
        dwa_take_int(&t, &levels[i].colour);
        dwa_take_int(&t, &levels[i].line_type);
        dwa_take_int(&t, &levels[i].number);
    }
    // One flat array in file order: 0 to 3 the zoom rectangle, 4 to 35 the eight view memories of
    // four values each, 36 to 43 the spare values, and the view state block from 44 on.
    double view[DWB_VIEW_VALUES];
    for (int k = 0; k < DWB_VIEW_VALUES; ++k)
        dwa_take_real(&t, &view[k]);
    if (t.bad) {
        delete[] levels;
        return -1;
    }

    // From here on nothing returns -1, so the drawing's header and values are replaced either
    // completely or not at all.
    std::memcpy(drw_header, header, sizeof header);
    std::memcpy(drw_values, values, sizeof values);
    cons_vert_count = cons_horz_count = cons_ang1_count = cons_ang2_count = 0;
    // The copied header carries the file's level count, while the levels themselves are only now
    // added one by one. The count therefore starts again from zero.
    drw_header[DRW_HDR_LEV_COUNT] = 0;
    // A drawing needs at least one level, so a file without levels yields level "0" with colour 1,
    // line type 1 and number 0.
    if (n_levels < 1)
        lev_add("0", 1, 1, 0);
    for (int i = 0; i < n_levels; ++i)
        lev_add(levels[i].name, (int16_t)levels[i].colour, (int16_t)levels[i].line_type,
                (int16_t)levels[i].number);
    delete[] levels;
    std::memcpy(&view_zoom_req, view, 4 * sizeof(double));
    // The memories are numbered 1 to 8, so element 0 of view_memories is left alone. Memory 1
    // comes from values 4 to 7 and memory 8 from values 32 to 35.
    for (int m = 0; m < 8; ++m)
        std::memcpy(&view_memories[m + 1], view + 4 + 4 * m, 4 * sizeof(double));
    std::memcpy(drw_spare_values, view + 36, sizeof drw_spare_values);
    std::memcpy(view_state_block, view + 44, sizeof view_state_block);

    // Defaults with another layout word get these four values set afresh. The word becomes 1 along
    // with them, so that defaults saved later with this word keep their own values when read
    // again.
    if (drw_header[HDR_LAYOUT] != 1) {
        drw_header[HDR_LAYOUT] = 1;
        drw_values[14] = 0.666;
        drw_values[15] = -0.166;
        drw_values[30] = 0.5;
        drw_values[31] = 0.0;
    }
    view_normalise_rect(&view_zoom_req);
    // Only the rectangle in the first four values is zeroed; the rest of the view state block
    // stays as read.
    if (rect_empty(view_state_block))
        std::memset(view_state_block, 0, 4 * sizeof(double));
    if (drw_header[14] < 1 || drw_header[14] > 8)
        drw_header[14] = drw_header[15];
    if (std::fabs(drw_values[24]) < geo_tol_coarse)
        drw_values[24] = drw_values[4];
    // Written as a negated comparison so that NaN is caught as well as zero and negative values;
    // infinity needs the second test. file_new_drawing and file_save_defaults divide the sheet
    // size by this scale.
    if (!(drw_values[DRW_VAL_SCALE] > 0) || !std::isfinite(drw_values[DRW_VAL_SCALE]))
        drw_values[DRW_VAL_SCALE] = 1;
    // The file holds the values as drw_scale_units(1) leaves them, see file_save_defaults. This
    // call brings them into the form used while drawing.
    drw_scale_units(0);
    // Both values must lie between 0.05 and 20, limits included: 20 stays, 0.04 becomes 1, and NaN
    // fails the test and becomes 1 too.
    for (int k : {27, 29})
        if (!(drw_values[k] >= 0.05 && drw_values[k] <= 20))
            drw_values[k] = 1.0;
    return 0;
}

// Writes lines in place of path, each ended by CR LF: 1 written; the
// previous file stays when anything failed.
int file_write_lines_safe(const char* path, const char* const* lines, int count)
{
    FileSafe out;
    if (!file_safe_open(&out, path))
        return 0;
    // The fio output state is global. It is pointed at the new file here and has to be put back
    // completely below, also after a failed write, or later output would still go to this file.
    fio_text_buffer(1);
    fio_out_fd = out.fd;
    fio_write_err = FIO_ERR_SOFT;
    for (int i = 0; i < count; ++i)
        con_write_line(lines[i]);
    // Text still in the buffer can fail when it is written out, so the flush comes before the test
    // of fio_write_err, and the test before that variable is reset.
    fio_flush_text();
    int ok = fio_write_err != FIO_ERR_FAILED;
    fio_text_buffer(0);
    fio_out_fd = -1;
    fio_write_err = FIO_ERR_FATAL;
    return file_safe_finish(&out, ok);
}

void file_load_defaults()
{
    if (!sheet_defdr_write_hook)
        sheet_defdr_write_hook = file_write_lines_safe;
    // A failed read has stored nothing in the header or values. The built-in defaults are then set
    // up and read the same way, unless the user breaks off at the message.
    if (file_read_defaults() == -1) {
        sys_go_on = 1;
        con_error = 0;
        dlg_message(msg_text(MSG(66)), 0);
        if (!inp_break) {
            sheet_defdr_default();
            file_read_defaults();
        }
    }
    con_error = 0;
    // A key or break from the message must not reach the caller: new_drawing_dialog takes a
    // cleared sys_go_on for Esc and would close at once.
    inp_pending_key = inp_back = inp_break = 0;
    sys_go_on = 1;
    if (drw_header[HDR_DIM_STYLE] >= 1 && drw_header[HDR_DIM_STYLE] <= 5)
        dim_arrow_style = (int16_t)drw_header[HDR_DIM_STYLE];
    asoc_groups_free();
}

namespace {

void ints(const int32_t* v, int n)
{
    for (int i = 0; i < n; ++i)
        fio_write_int_col(5, v[i]);
    fio_end_int_cols();
}

// The closing call is needed because a block need not fill its last row: 8 numbers at 5 per line
// leave a row of 3, and level names after it are written as whole lines.
void reals(int per_line, const double* v, int n)
{
    for (int i = 0; i < n; ++i)
        fio_write_real_col(per_line, v[i]);
    fio_end_real_cols();
}

} // namespace

// Writes the current settings in the order file_read_defaults takes them. The question starts from
// no, and the user can still stop at the scale message.
void file_save_defaults()
{
    uint8_t yes = 0;
    dlg_ask_yes_no(0, &yes, msg_text(MSG(1163)));
    if (!yes || !sys_go_on)
        return;
    double scale = drw_values[DRW_VAL_SCALE];
    // A scale of 1.005 passes without a word, while 0.5 is told first, since new drawings would
    // start with it.
    if (std::fabs(scale - 1) > 0.01) {
        dlg_message(format(MSG(3525), scale).c_str(), 0);
        if (!sys_go_on)
            return;
    }
    const char* path = con_user_path("defdr.con");
    FileSafe out;
    int ok = file_safe_open(&out, path);
    if (ok) {
        fio_text_buffer(1);
        fio_out_fd = out.fd;
        fio_write_err = FIO_ERR_SOFT;
        // A row left partly filled by earlier output would otherwise shift the line breaks of the
        // first block.
        fio_int_col = fio_real_col = 0;
        // The counts are zeroed in a copy, because the drawing on the screen keeps its
        // construction lines.
        int32_t header[DRW_HEADER_COUNT];
        std::memcpy(header, drw_header, sizeof header);
        for (int k = 0; k < 4; ++k)
            header[cons_words[k]] = 0;
        header[DRW_HDR_LEV_COUNT] = lev_count();
        // This changes drw_values of the open drawing in place. Nothing may leave the function
        // before the matching drw_scale_units(0), or the drawing would go on with values in the
        // file's form.
        drw_scale_units(1);
        ints(header, DRW_HEADER_COUNT);
        reals(5, drw_values, DRW_VALUE_COUNT);
        drw_scale_units(0);
        // Levels are written from the last to the first, and file_read_defaults passes them to
        // lev_add in file order. Changing the direction here changes the order in which they are
        // added.
        for (int i = lev_count() - 1; i >= 0; --i) {
            // One byte longer than the field and zeroed, so that a name filling all LEV_NAME_SIZE
            // bytes still ends in a zero.
            char name[LEV_NAME_SIZE + 1] = {};
            std::memcpy(name, lev_table[i].name, LEV_NAME_SIZE);
            con_write_line(name);
            char line[64];
            std::snprintf(line, sizeof line, "%d %d %d", lev_table[i].colour, lev_table[i].line_type,
                          lev_table[i].number);
            con_write_line(line);
        }
        // Not the zoom on the screen but the whole sheet in drawing units: a sheet of 430 x 307 at
        // scale 0.5 gives 860 x 614.
        const double zoom[4] = {0, 0, drw_values[DRW_VAL_SHEET_W] / scale, drw_values[DRW_VAL_SHEET_H] / scale};
        reals(4, zoom, 4);
        for (int m = 1; m <= 8; ++m)
            reals(4, &view_memories[m].x0, 4);
        reals(4, drw_spare_values, 8);
        reals(4, view_state_block, 32);
        // file_read_defaults stops after the view values and takes nothing from these closing
        // lines.
        con_write_line("0 0 0 0 0 0 0 0 0");
        con_write_line("");
        fio_flush_text();
        ok = fio_write_err != FIO_ERR_FAILED;
        fio_text_buffer(0);
        fio_out_fd = -1;
        fio_write_err = FIO_ERR_FATAL;
        ok = file_safe_finish(&out, ok);
    }
    if (!ok) {
        msg_format(fio_msg_buf, sizeof fio_msg_buf, MSG(1450), "s", path);
        dlg_message(fio_msg_buf, 0);
    }
}


namespace {

// The dialog's working copy; file_new_drawing stores it only when the dialog was not abandoned.
// Sizes and steps are in the unit that inch names, and inch is the opposite of the header's unit
// word, which is 0 for inches.
struct NewDrawing {
    int inch;                 // the unit choice
    int grid;
    double scale, w, h;
    double steps[6];
};

// Both tables share one index, which is also the place of the radio button: "1:2" is 0.5 and "2:1"
// is 2.
const double scale_values[6] = {1, 0.5, 0.2, 0.1, 2, 5};
const char* const scale_texts[6] = {"1:1", "1:2", "1:5", "1:10", "2:1", "5:1"};

// Message 3031 after Cancel or Esc in a sub-dialog: true when the new
// drawing is abandoned (false: the user stepped back to the dialog).
bool abandoned()
{
    // The flags are cleared first, so that inp_back after the message can only come from the
    // answer to it and not from the dialog that was cancelled.
    sys_go_on = 1, inp_back = inp_break = 0;
    dlg_message(msg_text(MSG(3031)), 0);
    if (inp_back) {
        sys_go_on = 1, inp_back = inp_break = 0;
        return false;
    }
    sys_go_on = 0;
    inp_break = 1;
    return true;
}

// The dialog of a new drawing; false when it was abandoned.
bool new_drawing_dialog(NewDrawing* d)
{
    // Each round builds the form from d and runs it. A new unit or a typed scale asks for another
    // round, because the format list or the marked scale button may no longer fit.
    for (;;) {
        const SheetFormatList& list = formats_of(d->inch);
        char* entries = nullptr;
        for (int k = 0; k < list.count; ++k) {
            char line[120];
            std::snprintf(line, sizeof line, "%s   %g x %g", list.formats[k].name, list.formats[k].width,
                          list.formats[k].height);
            dlg_strlist_add(&entries, k, line);
        }
        // The extra entry after the formats has the index list.count; choosing it opens the dialog
        // for a free size.
        dlg_strlist_add(&entries, list.count, msg_text(MSG(6381)));
        char name[SHEET_NAME_MAX + 1];
        file_format_name(d->w, d->h, name, d->inch);
        char head[80];
        std::snprintf(head, sizeof head, "%.49s", file_name_buf);

        DialogForm* f = dlg_new(msg_text(MSG(2852)));
        dlg_add_text(&f, head, 60, -1);
        dlg_add_text(&f, msg_text(MSG(3022)), 60, -1);
        dlg_add_row_break(&f);
        dlg_add_text(&f, msg_text(MSG(6377)), 60, -1);
        const char* unit_texts[2] = {msg_text(MSG(6378)), msg_text(MSG(6379))};
        CfgRadios units = cfg_add_radios(&f, unit_texts, 2, 2, d->inch ? 1 : 0);
        dlg_add_row_break(&f);
        int l_formats = dlg_add_choice_list(&f, entries, msg_text(MSG(3023)), 35, 6, 0, list.count + 1, 0, 0, 0, -1);
        int t_format = dlg_add_text(&f, format(MSG(3042), name, d->w, d->h).c_str(), 60, -1);
        dlg_add_row_break(&f);
        dlg_add_text(&f, msg_text(MSG(3025)), 60, -1);
        // A scale that is not in the table, such as 0.25, leaves checked at -1. No button is
        // marked then, and the scale shows only in the text below.
        int checked = -1;
        for (int k = 0; k < 6; ++k)
            if (std::fabs(scale_values[k] - d->scale) < 0.001)
                checked = k;
        CfgRadios scales = cfg_add_radios(&f, scale_texts, 6, 3, checked);
        int b_scale = dlg_add_button(&f, 3, msg_text(MSG(3026)), "", 0, 0, 0, 0, 0, -1);
        int t_scale = dlg_add_text(&f, format(MSG(3043), d->scale).c_str(), 60, -1);
        dlg_add_row_break(&f);
        int s_grid = cfg_add_switch(&f, msg_text(MSG(3029)), d->grid != 0);
        int b_steps = dlg_add_button(&f, 3, msg_text(MSG(3027)), "", 0, 0, 0, 0, 0, -1);
        auto steps_text = [&] {
            return format(MSG(3028), d->steps[0], d->steps[1], d->steps[2], d->steps[3], d->steps[4], d->steps[5]);
        };
        int t_steps = dlg_add_label(&f, steps_text().c_str(), 60, -1);
        dlg_add_row_break(&f);
        int b_ok = dlg_add_button(&f, 3, msg_text(MSG(2853)), "", 0, 0, 2, 1, DLG_F_FOCUS, -1);
        int b_cancel = dlg_add_button(&f, 3, msg_text(MSG(2837)), "", 0, 0, 2, 2, 0, -1);

        bool rebuild = false, gone = false, done = false;
        int current_scale = checked >= 0 ? scales.item[checked] : -1;
        // A new paper size sets the steps again from its width, so steps typed in before are
        // replaced. The texts are rewritten under their existing item numbers.
        auto refresh = [&] {
            file_sheet_grid_defaults(d->steps, d->w, d->h, d->inch);
            file_format_name(d->w, d->h, name, d->inch);
            dlg_add_text(&f, format(MSG(3042), name, d->w, d->h).c_str(), 60, t_format);
            dlg_add_label(&f, steps_text().c_str(), 60, t_steps);
            dlg_show_modeless(f);
        };
        int mode = 2, item, value;
        char text[DLG_TEXT_SIZE];
        while (dlg_run(&mode, f, &item, &value, text)) {
            if (!sys_go_on) {
                // Esc in the dialog: go on with what is stored.
                sys_go_on = 1, inp_back = inp_break = 0;
                done = true;
                mode = 0;
                break;
            }
            if (value == -1)
                continue;
            if (item == l_formats && value >= 0 && value <= list.count) {
                if (value == list.count) {
                    double size[2] = {d->w, d->h};
                    const char* labels[2] = {msg_text(MSG(3033)), msg_text(MSG(3034))};
                    if (!file_sheet_size_dialog(size, labels, msg_text(MSG(3032)), 2, 1e-06, 100000, 3)) {
                        if (abandoned()) {
                            gone = true;
                            mode = 0;
                        }
                        continue;
                    }
                    d->w = size[0];
                    d->h = size[1];
                } else {
                    d->w = list.formats[value].width;
                    d->h = list.formats[value].height;
                }
                refresh();
            } else if (units.place(item) >= 0) {
                int inch = units.place(item);
                if (inch != d->inch) {
                    // The size is converted and then moved to the nearest format of the other
                    // list: 17 inches become 431.8 mm, which turns into 430 if that is the nearest
                    // width listed. With an empty list the converted size stays.
                    double f_units = inch ? 1 / 25.4 : 25.4;
                    d->w *= f_units;
                    d->h *= f_units;
                    d->inch = inch;
                    nearest_format(inch, &d->w, &d->h);
                    file_sheet_grid_defaults(d->steps, d->w, d->h, d->inch);
                    rebuild = true;
                    mode = 0;
                }
            } else if (scales.place(item) >= 0) {
                d->scale = scale_values[scales.place(item)];
                dlg_switch_radio(f, item, &current_scale);
                dlg_add_text(&f, format(MSG(3043), d->scale).c_str(), 60, t_scale);
                dlg_show_modeless(f);
            } else if (item == b_scale) {
                double s = d->scale;
                const char* prompt = msg_text(MSG(3030));
                if (file_scale_value_dialog(&s, prompt, 0.0001, 10000000, 3)) {
                    d->scale = s;
                    rebuild = true;
                    mode = 0;
                } else if (abandoned()) {
                    gone = true;
                    mode = 0;
                }
            } else if (item == s_grid) {
                d->grid = !d->grid;
                dlg_set_button(f, d->grid ? 1 : 0, s_grid);
            } else if (item == b_steps) {
                const char* labels[6];
                for (int k = 0; k < 6; ++k)
                    labels[k] = msg_text(MSG(3036) + k);
                double steps[6];
                // Edited in a copy, so Cancel keeps the old steps. The dialog accepts values down
                // to 1e-06, but a step of 0.001 is raised to 0.01.
                std::memcpy(steps, d->steps, sizeof steps);
                if (file_sheet_size_dialog(steps, labels, msg_text(MSG(3035)), 6, 1e-06, 100000, 3)) {
                    for (double& s : steps)
                        if (s < 0.01)
                            s = 0.01;
                    std::memcpy(d->steps, steps, sizeof steps);
                    dlg_add_label(&f, steps_text().c_str(), 60, t_steps);
                    dlg_show_modeless(f);
                } else if (abandoned()) {
                    gone = true;
                    mode = 0;
                }
            } else if (item == b_ok) {
                done = true;
                mode = 0;
            } else if (item == b_cancel) {
                if (abandoned()) {
                    gone = true;
                    mode = 0;
                }
            }
        }
        std::free(entries);
        if (gone)
            return false;
        // Esc and OK both end here with true. Only a rebuild goes round again, with the changed
        // values already in d.
        if (done || !rebuild)
            return true;
    }
}

} // namespace

// Sets up a complete drawing in either case, even when the dialog is abandoned; the defaults then
// stand and sys_go_on is 0. With no_dialog the defaults are used without asking, as file_open_cmd
// wants for a blank start.
void file_new_drawing(int no_dialog)
{
    ent_unselect_all();
    drw_clear_model(1);
    file_reset_drawing();
    file_load_defaults();
    int old_unit = drw_header[DRW_HDR_UNITS];
    // From here to drw_scale_units(0) the values are in the form of the defaults file, the one in
    // which sheet sizes and steps are compared with the format lists.
    drw_scale_units(1);
    NewDrawing d;
    d.scale = drw_values[DRW_VAL_SCALE];
    d.w = drw_values[DRW_VAL_SHEET_W];
    d.h = drw_values[DRW_VAL_SHEET_H];
    d.grid = drw_header[HDR_GRID];
    std::memcpy(d.steps, &drw_values[VALUE_STEPS], sizeof d.steps);
    d.inch = sheet_list_choice ? 1 : 0;
    int unit_inch = drw_header[DRW_HDR_UNITS] ? 0 : 1;
    bool go_on = true;
    if (!no_dialog) {
        // The defaults are in the other unit than the format list chosen. The dialog then starts
        // from the list's second format, or a fixed size if there are fewer than two. This is
        // stored before the dialog opens, so it also holds when the dialog is abandoned.
        if (d.inch != unit_inch) {
            const SheetFormatList& list = formats_of(d.inch);
            if (list.count >= 2) {
                d.w = list.formats[1].width;
                d.h = list.formats[1].height;
            } else {
                d.w = d.inch ? 17 : 430;
                d.h = d.inch ? 11 : 307;
            }
            file_sheet_grid_defaults(d.steps, d.w, d.h, d.inch);
            drw_header[DRW_HDR_UNITS] = d.inch ? 0 : 1;
            drw_values[DRW_VAL_SHEET_W] = d.w;
            drw_values[DRW_VAL_SHEET_H] = d.h;
            store_steps(d.steps);
        }
        NewDrawing kept = d;
        go_on = new_drawing_dialog(&d);
        if (go_on) {
            drw_header[DRW_HDR_UNITS] = d.inch ? 0 : 1;
            drw_values[DRW_VAL_SHEET_W] = d.w;
            drw_values[DRW_VAL_SHEET_H] = d.h;
            drw_header[HDR_GRID] = d.grid;
            drw_values[DRW_VAL_SCALE] = d.scale;
            store_steps(d.steps);
        } else {
            (void)kept;
        }
    } else if (d.inch != unit_inch) {
        // Without a dialog the default's own size is kept as nearly as possible: 430 mm become
        // 16.93 inches, then the nearest listed format. The steps follow last, since they depend
        // on the final width.
        double f = d.inch ? 1 / 25.4 : 25.4;
        d.w *= f;
        d.h *= f;
        nearest_format(d.inch, &d.w, &d.h);
        drw_values[DRW_VAL_SHEET_W] = d.w;
        drw_values[DRW_VAL_SHEET_H] = d.h;
        drw_header[DRW_HDR_UNITS] = d.inch ? 0 : 1;
        file_sheet_grid_defaults(d.steps, d.w, d.h, d.inch);
        store_steps(d.steps);
    }

    file_dim_settings_units(1);
    drw_scale_units(0);
    if (drw_header[HDR_DIM_STYLE] >= 1 && drw_header[HDR_DIM_STYLE] <= 5)
        dim_arrow_style = (int16_t)drw_header[HDR_DIM_STYLE];
    // The origin was read in the unit of the defaults, so it is converted only if the unit has
    // changed since: 254 mm become 10 inches.
    if (drw_header[DRW_HDR_UNITS] != old_unit) {
        double f = drw_header[DRW_HDR_UNITS] ? 25.4 : 1 / 25.4;
        view_user_origin[0] *= f;
        view_user_origin[1] *= f;
    }

    double s = drw_values[DRW_VAL_SCALE];
    // Paper size divided by scale gives the sheet in drawing units: 420 x 297 at 0.1 covers 4200 x
    // 2970.
    double w = drw_values[DRW_VAL_SHEET_W] / s, h = drw_values[DRW_VAL_SHEET_H] / s;
    double view[DWB_VIEW_VALUES] = {};
    // The zoom rectangle and the eight memories all start as the whole sheet. The spare values are
    // carried over behind them, and the remaining view values stay zero.
    for (int m = 0; m < 9; ++m) {
        view[4 * m] = view[4 * m + 1] = 0;
        view[4 * m + 2] = w;
        view[4 * m + 3] = h;
    }
    std::memcpy(view + 36, drw_spare_values, sizeof drw_spare_values);
    dwb_take_view(view);

    win_clear_drawing();
    win_show_layer();
    if (view_host.draw_grid)
        view_host.draw_grid();
    file_set_tolerances();
    // Set last, so that the calls above cannot change the answer. On 0, file_open_cmd returns to
    // the previous drawing if it had opened a new slot, and otherwise asks for a file.
    sys_go_on = go_on ? 1 : 0;
}
