/*
 * Holds the sub-dialogs of the welding symbol command, the canvas preview they share with the main
 * dialog, and the dialog for one stored option. Each dialog builds its form, then turns a loop
 * that reacts to the fired item until the run value drops to 0. The larger ones edit a heap copy
 * of the symbol and copy it back at OK. A cancel is passed outward through sys_go_on, which
 * callers test before they go on. Texts are read through one helper, because the field that fired
 * delivers its text with the event.
 */
#include "symbols/weld_dialogs.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "annotate/text/text_place.h"
#include "command/lev_dialogs.h"
#include "core/con_reader.h"
#include "core/dwformat.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/util_text.h"
#include "draft2d/draw/ed_input.h"
#include "model2d/asoc_params.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_store.h"
#include "model2d/lev_table.h"
#include "model2d/scr_font.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "symbols/weld_geometry.h"
#include "symbols/weld_service.h"
#include "ui/inp_state.h"
#include "ui/win_screen.h"

namespace {

const char* m(int n) { return msg_text(n); }

// One turn of a dialog: 1 while it runs, with the fired item.
struct DialogRun {
    // A copy of the form pointer, so the dialogs create this object after all their items have
    // been added.
    DialogForm* f;
    int run = 2, item = -1, value = 0;
    char text[DLG_TEXT_SIZE] = {};
    explicit DialogRun(DialogForm* form) : f(form) {}
    bool next() { return dlg_run(&run, f, &item, &value, text) != 0; }
    // Only asks for the end: the rest of the current turn still runs, and the following next()
    // closes the form and returns false.
    void close() { run = 0; }
};

void focus(DialogForm* f, int item) { dlg_set_item_flags(f, item, 6); }

// The size includes the terminating zero, so a field of 8 keeps at most 7 characters and is always
// terminated.
void cut_copy(char* field, size_t size, const char* text) { snprintf(field, size, "%s", text); }

void cancel_command(DialogRun& d, bool with_break)
{
    // Clearing this flag tells the calling dialog or command that the user stopped, which closing
    // the form alone would not show.
    sys_go_on = 0;
    if (with_break) inp_break = 1;
    d.close();
}

}  // namespace

// Adds the buttons that end a dialog. Asking for a defaults button puts it first and makes the row
// four wide, so OK, Back and Cancel move to places 2, 3 and 4; otherwise they take 1, 2 and 3 of
// three.
WeldButtons weld_add_closing_row(DialogForm** f, int ok_flags, int* defaults)
{
    WeldButtons b;
    const int n = defaults ? 4 : 3, first = defaults ? 2 : 1;
    if (defaults) *defaults = dlg_add_button(f, 3, m(MSG(6219)), "", 0, 0, n, 1, 0, -1);
    b.ok = dlg_add_button(f, 3, m(MSG(6160)), "", 0, 0, n, first, ok_flags, -1);
    b.back = dlg_add_button(f, 3, m(MSG(6200)), "", 0, 0, n, first + 1, 0, -1);
    b.cancel = dlg_add_button(f, 3, m(MSG(6161)), "", 0, 0, n, first + 2, 0, -1);
    return b;
}

// Gets the current text of a field during a turn. The field that fired has its text in the event;
// any other is asked from the form. A fired value of -1 therefore reads the form.
void weld_field_text(DialogForm* f, int field, int fired, const char* fired_text, char* text)
{
    if (fired == field) snprintf(text, DLG_TEXT_SIZE, "%s", fired_text);
    else dlg_get_value(f, nullptr, text, DLG_WHAT_TEXT, field);
}

void weld_canvas_begin(DialogForm* f, int canvas, double width, double height)
{
    dlg_canvas_select(f, 2, canvas);
    dlg_canvas_select(f, 1, canvas);
    const ViewWindow v = {0, 0, width, height};
    // All four view rectangles get the same area before the mapping is worked out from them, so
    // canvas drawing uses units of width by height from a corner at 0, 0.
    view_zoom_rect = view_zoom_req = view_canvas = view_zoom_copy = v;
    view_update_mapping();
}

// Position of an item in a list of item numbers, or -1. An entry of -1 would match an item of -1,
// so run_dialog sorts out turns without a fired item first.
int weld_item_index(const int* items, int count, int item)
{
    for (int k = 0; k < count; ++k)
        if (items[k] == item) return k;
    return -1;
}

int weld_canvas_preview(DialogForm* f, int canvas, WeldSymbolState* s, double width, double height, Pt2 knee)
{
    weld_canvas_begin(f, canvas, width, height);
    // Both points are overwritten in the caller's record, not just in the copy; whoever needs
    // picked points has to set them afterwards.
    s->point1 = {1, 1};
    s->point2 = knee;
    weld_add_mode = 0;
    // The preview settings go into a copy, so they do not reach the record that is edited and
    // saved.
    WeldSymbolState preview = *s;
    weld_state_reset(&preview, WELD_RESET_PREVIEW);
    int ok = weld_build_symbol(preview);
    // Ends the selection made in weld_canvas_begin; the form is shown again only after that.
    dlg_canvas_select(f, 0, canvas);
    dlg_show_modeless(f);
    return ok;
}

// ------------------------------------------------------------ text style

void weld_text_style_dialog(WeldStyleRecord* r)
{
    // While the dialog runs, the drawing header carries the level, line type and colour being
    // chosen. The former values are put back after the loop, which each way out passes.
    const int32_t kept[3] = {drw_header[DRW_HDR_LINETYPE], drw_header[DRW_HDR_LEVEL], drw_header[DRW_HDR_COLOUR]};
    drw_header[DRW_HDR_LINETYPE] = (int)r->line_type;
    drw_header[DRW_HDR_LEVEL] = (int)r->level;
    drw_header[DRW_HDR_COLOUR] = (int)r->colour;
    // Editing happens in locals, so Back and Cancel leave the caller's record untouched.
    double values[3] = {r->height, r->slant, r->width_factor};
    int font = (int)r->font, level = (int)r->level;

    auto font_label = [&](char* b, size_t n) {
        // Font numbers start at 1 while the name table starts at 0: font 1 shows entry 0. A number
        // outside the table shows an empty label.
        snprintf(b, n, "%s", font >= 1 && font <= SCR_FONT_COUNT ? scr_font_names[font - 1] : "");
    };
    auto level_label = [&](char* b, size_t n) {
        // Without a level table, or with a level outside it, only the number is shown before the
        // dash.
        const char* name = lev_table && level >= 0 && level < lev_count() ? lev_table[level].name : "";
        snprintf(b, n, "%d - %s", level, name);
    };
    char label[80];
    DialogForm* f = dlg_new(m(MSG(6152)));
    dlg_add_text(&f, m(MSG(6208)), 40, -1);
    dlg_add_row_break(&f);
    int fields[3];
    for (int i = 0; i < 3; ++i) {
        char shown[64];
        snprintf(shown, sizeof shown, "%g", values[i]);
        fields[i] = dlg_add_field(&f, m(MSG_SPAN(6203, 3) + i), shown, 8, 0, 3, i + 1, i == 0 ? DLG_F_FOCUS : 0, -1);
    }
    dlg_add_row_break(&f);
    int font_button = dlg_add_button(&f, 3, m(MSG(6206)), "", 0, 0, 2, 1, 0, -1);
    font_label(label, sizeof label);
    int font_item = dlg_add_label(&f, label, 20, -1);
    dlg_add_row_break(&f);
    int level_button = dlg_add_button(&f, 3, m(MSG(6207)), "", 0, 0, 2, 1, 0, -1);
    level_label(label, sizeof label);
    int level_item = dlg_add_label(&f, label, 20, -1);
    dlg_add_row_break(&f);
    WeldButtons b = weld_add_closing_row(&f, 0);

    // Checks one number field and puts the accepted number into values[i]; true means the field
    // may be left.
    auto check = [&](DialogRun& d, int i) {
        return dlg_check_real_field(f, d.item, fields[i], m(MSG_SPAN(6203, 3) + i), &values[i], m(MSG(2960)),
                                    d.text, 0, 50, 2, 0, 0) != 0;
    };
    DialogRun d(f);
    sys_go_on = 1;
    while (d.next()) {
        if (d.item == b.cancel) {
            cancel_command(d, true);
        } else if (d.item == b.back) {
            d.close();
        } else if (d.item == font_button) {
            scr_choose_font(&font);
            if (sys_go_on) {
                font_label(label, sizeof label);
                // The item number in the last place makes this replace the label's text instead of
                // adding another label.
                dlg_add_label(&f, label, 30, font_item);
            }
        } else if (d.item == level_button) {
            int k = lev_choose(3);
            // The result indexes the level table, so a stopped choice, a missing table and a row
            // outside it are all turned away first.
            if (sys_go_on && lev_table && k >= 0 && k < lev_count()) {
                level = k;
                drw_header[DRW_HDR_LEVEL] = k;
                // A level brings its own line type and colour. They are parked in the header, from
                // where OK takes them into the record.
                drw_header[DRW_HDR_LINETYPE] = lev_table[k].line_type;
                drw_header[DRW_HDR_COLOUR] = lev_table[k].colour;
                level_label(label, sizeof label);
                dlg_add_label(&f, label, 30, level_item);
            }
        } else if (d.item == fields[0] || d.item == fields[1] || d.item == fields[2]) {
            int i = d.item == fields[0] ? 0 : d.item == fields[1] ? 1 : 2;
            // A valid entry moves on to the next field, and from the third one to OK; an invalid
            // one keeps its place.
            if (check(d, i)) focus(f, i < 2 ? fields[i + 1] : b.ok);
        } else if (d.item == b.ok) {
            // The checks stop at the first bad field, and nothing is stored until all three have
            // passed.
            bool valid = check(d, 0) && check(d, 1) && check(d, 2);
            if (valid) {
                r->height = values[0];
                r->slant = values[1];
                r->width_factor = values[2];
                r->font = font;
                r->level = level;
                r->line_type = drw_header[DRW_HDR_LINETYPE];
                r->colour = drw_header[DRW_HDR_COLOUR];
                d.close();
            }
        }
        dlg_check_cancel(&d.run, d.item, b.cancel, 1);
    }
    drw_header[DRW_HDR_LINETYPE] = kept[0];
    drw_header[DRW_HDR_LEVEL] = kept[1];
    drw_header[DRW_HDR_COLOUR] = kept[2];
}

// ------------------------------------------------------------ welding processes

// The pairs of "technum.dat": at most 100, each field cut to its width.
void weld_read_processes(WeldProcessList* list)
{
    // Set before the file is opened, so a missing file leaves a valid empty list.
    list->count = 0;
    char path[SYS_DIR_SIZE + 16];
    snprintf(path, sizeof path, "%stechnum.dat", sys_data_dir);
    int fd = _open(path, _O_RDONLY | _O_BINARY);
    if (fd < 0) return;
    // Loads the text for the reads below; the matching call with 0 releases it and has to come
    // before the file is closed.
    con_load_text(1, fd, 16384);
    // The loop knows the end of the data by this flag, so an old error must not be standing when
    // it starts.
    con_error = 0;
    sys_go_on = 1;
    while (list->count < WELD_PROCESS_MAX) {
        char code[CON_LINE_SIZE] = "", text[CON_LINE_SIZE] = "";
        getcval(fd, "%s", code);
        if (con_error) break;
        getcval(fd, "%s", text);
        if (con_error) break;
        // The pair is counted only after both reads have succeeded. A file that ends after a code
        // without its text adds nothing for that code.
        int i = list->count++;
        cut_copy(list->code[i], WELD_PROCESS_CODE, code);
        // The cast keeps bytes from 128 up from becoming negative table indexes. Only the text is
        // converted, the code is copied as read.
        for (char* p = text; *p; ++p) *p = (char)cp_input_table[(uint8_t)*p];
        cut_copy(list->text[i], WELD_PROCESS_TEXT, text);
    }
    con_load_text(0, fd, 0);
    _close(fd);
    sys_go_on = 1;
    con_error = 1;
}

// Lets the user pick a welding process or type one for the tail. Returns 1 after OK with an
// accepted text, 0 after Back and -1 after Cancel.
int weld_process_dialog(WeldSymbolState* s)
{
    WeldProcessList* list = new WeldProcessList;
    weld_read_processes(list);
    char* entries = nullptr;
    for (int i = 0; i < list->count; ++i) dlg_strlist_add(&entries, i, list->text[i]);
    // An empty or missing process file would leave no string list at all, so the choice list gets
    // a single empty entry.
    if (!entries) dlg_strlist_add(&entries, 0, "");
    sys_go_on = 1;
    DialogForm* f = dlg_new(m(MSG(6152)));
    int choice = dlg_add_choice_list(&f, entries, m(MSG(6374)), 60, 5, 0, list->count, 0, 1, 1, -1);
    dlg_add_row_break(&f);
    int field = dlg_add_field(&f, m(MSG(6375)), "", 8, 0, 1, 1, DLG_F_FOCUS, -1);
    dlg_add_row_break(&f);
    WeldButtons b = weld_add_closing_row(&f, 0);
    int result = 0;
    char* tail = s->items[WELD_TAIL].text;
    DialogRun d(f);
    while (d.next()) {
        // After a stop the turn does nothing except the cancel check at its end.
        if (!sys_go_on) {
        } else if (d.item == b.back) {
            result = 0;
            d.close();
        } else if (d.item == b.cancel) {
            result = -1;
            cancel_command(d, false);
        } else if (d.item == choice) {
            // The list reports the chosen text, not its position, so the code is found by
            // comparing texts. The search runs to the end: if two entries share a text, the field
            // shows the code of the later one.
            for (int i = 0; i < list->count; ++i) {
                if (strcmp(list->text[i], d.text)) continue;
                cut_copy(tail, WELD_ITEM_TEXT, list->text[i]);
                dlg_add_field(&f, nullptr, list->code[i], 0, 0, 0, 0, 0, field);
            }
            dlg_set_button(f, 6, b.ok);
        } else if (d.item == field || d.item == b.ok) {
            char text[DLG_TEXT_SIZE];
            weld_field_text(f, field, d.item, d.text, text);
            cut_copy(tail, WELD_ITEM_TEXT, text);
            if (dlg_check_text_field(f, d.item, field, m(MSG(6201)), text, 0)) {
                // An accepted entry in the field only moves on to OK; pressing OK is what closes
                // the dialog.
                if (d.item == field) dlg_set_button(f, 6, b.ok);
                else {
                    result = 1;
                    d.close();
                }
            }
        }
        dlg_check_cancel(&d.run, d.item, b.cancel, 1);
    }
    // The strings stay allocated until the loop has ended, because the form was built on them.
    free(entries);
    delete list;
    return result;
}

// ------------------------------------------------------------ layout

namespace {

int preview_canvas(DialogForm** f)
{
    // A fifth larger each way than the canvas of the main dialog; with characters of 8 by 16 this
    // is 240 by 134.
    return dlg_add_canvas(f, (int)(1.2 * 25 * char_width), (int)(1.2 * 7 * char_height), 1, 0, 1, -1);
}

void preview(DialogForm* f, int canvas, WeldSymbolState* work)
{
    weld_canvas_preview(f, canvas, work, 100, 40, {10, 20});
}

// Carries a text style into the record that the style dialog edits; style_to brings it back. The
// record holds the font as a double, so it is cast on the way in and again on the way out.
void style_from(WeldStyleRecord* r, const WeldTextStyle& t)
{
    *r = {1, t.height, t.slant, t.width_factor, (double)t.font, t.level, t.line_type, t.colour};
}

void style_to(WeldTextStyle* t, const WeldStyleRecord& r)
{
    t->height = r.height;
    t->slant = r.slant;
    t->width_factor = r.width_factor;
    t->font = (int32_t)r.font;
    t->level = r.level;
    t->line_type = r.line_type;
    t->colour = r.colour;
}

}  // namespace

void weld_layout_dialog(WeldSymbolState* s)
{
    // Edits go into this copy, which lets the preview show them while the caller's symbol changes
    // at OK alone.
    WeldSymbolState* work = new WeldSymbolState(*s);
    // The four number fields write straight into the working copy through these pointers. They
    // stay valid because resets change that copy in place. The last two fields belong to the text
    // style of item 1.
    double* targets[4] = {&work->gap_factor_x, &work->gap_factor_y, &work->items[1].style.height,
                          &work->items[1].style.slant};
    DialogForm* f = dlg_new(m(MSG(6152)));
    dlg_add_text(&f, m(MSG(6197)), 40, -1);
    dlg_add_row_break(&f);
    int canvas = preview_canvas(&f);
    dlg_add_row_break(&f);
    int dim_style = dlg_add_button(&f, 3, m(MSG(6250)), "", 0, 0, 2, 1, 0, -1);
    int tail_style = dlg_add_button(&f, 3, m(MSG(6251)), "", 0, 0, 2, 2, 0, -1);
    dlg_add_row_break(&f);
    int fields[4];
    for (int i = 0; i < 4; ++i) {
        char shown[64];
        // Two decimals are shown, so 0.5 appears as 0.50.
        snprintf(shown, sizeof shown, "%2.2f", *targets[i]);
        fields[i] = dlg_add_field(&f, m(MSG_SPAN(6252, 4) + i), shown, 8, 0, 4, i + 1, i == 0 ? DLG_F_FOCUS : 0, -1);
    }
    dlg_add_row_break(&f);
    dlg_add_text(&f, m(MSG(6256)), 40, -1);
    dlg_add_row_break(&f);
    int defaults;
    WeldButtons b = weld_add_closing_row(&f, 0, &defaults);

    // An accepted number lands in the working copy at once, so the preview at the end of the same
    // turn already shows it.
    auto check = [&](DialogRun& d, int i) {
        return dlg_check_real_field(f, d.item, fields[i], m(MSG_SPAN(6252, 4) + i), targets[i], m(MSG(2960)),
                                    d.text, 0, 5, 2, 0, 0) != 0;
    };
    DialogRun d(f);
    sys_go_on = 1;
    while (d.next()) {
        int field = -1;
        for (int i = 0; i < 4; ++i)
            if (d.item == fields[i]) field = i;
        if (d.item < 0) {
        } else if (d.item == dim_style) {
            WeldStyleRecord r;
            style_from(&r, work->items[0].style);
            weld_text_style_dialog(&r);
            // These are the eight items behind the entry fields of both sides. They share one
            // style, and item 0 supplies the values the dialog starts from.
            for (int i : {0, 3, 4, 5, 6, 9, 10, 11}) style_to(&work->items[i].style, r);
            // The sign follows the size, level, line type and colour of the dimension texts but
            // keeps its own font and slant.
            WeldTextStyle& sign = work->items[WELD_SIGN].style;
            sign.height = r.height;
            sign.width_factor = r.width_factor;
            sign.level = r.level;
            sign.line_type = r.line_type;
            sign.colour = r.colour;
            cut_copy(work->items[WELD_SIGN].text, WELD_ITEM_TEXT, "x");
        } else if (d.item == tail_style) {
            WeldStyleRecord r;
            style_from(&r, work->items[WELD_TAIL].style);
            weld_text_style_dialog(&r);
            style_to(&work->items[WELD_TAIL].style, r);
            // The tail's style is held in two places, the tail item and tail_style, and both must
            // receive the change to stay alike.
            style_to(&work->tail_style, r);
        } else if (field >= 0) {
            if (check(d, field)) focus(f, field < 3 ? fields[field + 1] : b.ok);
        } else if (d.item == defaults) {
            weld_state_reset(work, WELD_RESET_STYLES);
            // The reset changes the numbers behind the fields but not the form, so the shown texts
            // are refilled here.
            for (int i = 0; i < 4; ++i) {
                char shown[64];
                snprintf(shown, sizeof shown, "%2.2f", *targets[i]);
                dlg_add_field(&f, nullptr, shown, 0, 0, 0, 0, 0, fields[i]);
            }
        } else if (d.item == b.ok) {
            // The number fields are checked once more, since a text can be typed and OK pressed
            // without the field having fired.
            if (check(d, 0) && check(d, 1) && check(d, 2) && check(d, 3)) {
                *s = *work;
                d.close();
            }
        } else if (d.item == b.back) {
            d.close();
        } else if (d.item == b.cancel) {
            cancel_command(d, true);
        }
        // Drawn only after a turn that handled an item and left the dialog open; a stop from a
        // sub-dialog skips it.
        if (d.run && sys_go_on && d.item >= 0) preview(f, canvas, work);
        dlg_check_cancel(&d.run, d.item, b.cancel, 1);
    }
    delete work;
}

// ------------------------------------------------------------ line attributes

void weld_attr_dialog(WeldSymbolState* s)
{
    WeldSymbolState* work = new WeldSymbolState(*s);
    // The three tables run in parallel, one row per button. A row has either a pen or an item
    // whose text style takes the level's values: row 4 has no pen and leads to item 7. Row 6 has
    // neither, as it opens the arrow dialog. A new button needs an entry in each table.
    static const int entries[12] = {6235, 6236, 6242, 6243, 6244, 6245, 6237, 6238, 6239, 6246, 6240, 6241};
    WeldPen* pens[12] = {&work->line_pen, &work->dash_pen, nullptr, nullptr, nullptr, nullptr, nullptr,
                         &work->tail_box_pen, &work->flag_pen, &work->pole_pen, &work->circle_pen,
                         &work->zigzag_pen};
    static const int symbol_items[12] = {-1, -1, 1, 2, 7, 8, -1, -1, -1, -1, -1, -1};
    DialogForm* f = dlg_new(m(MSG(6152)));
    dlg_add_text(&f, m(MSG(6198)), 40, -1);
    dlg_add_row_break(&f);
    int canvas = preview_canvas(&f);
    int items[12];
    for (int i = 0; i < 12; ++i) {
        dlg_add_row_break(&f);
        items[i] = dlg_add_button(&f, 2, "", m(entries[i]), 0, 0, 1, 1, 0, -1);
    }
    dlg_add_row_break(&f);
    int defaults;
    WeldButtons b = weld_add_closing_row(&f, DLG_F_FOCUS, &defaults);

    DialogRun d(f);
    sys_go_on = 1;
    while (d.next()) {
        // The radios serve as push buttons here, so the mark a click leaves is taken off again at
        // each turn.
        for (int i : items) dlg_set_button(f, 0, i);
        int entry = -1;
        for (int i = 0; i < 12; ++i)
            if (d.item == items[i]) entry = i;
        if (d.item < 0) {
        } else if (entry == 6) {
            // This row has to be caught before the general case, where its table entry of -1 would
            // be used as an item index.
            weld_arrow_dialog(work);
        } else if (entry >= 0) {
            int k = lev_choose(3);
            if (sys_go_on && lev_table && k >= 0 && k < lev_count()) {
                const LevelEntry& l = lev_table[k];
                // Choosing a level sets all three properties, the colour and line type from the
                // table and the level from the row number.
                if (pens[entry]) {
                    *pens[entry] = {l.colour, l.line_type, k};
                } else {
                    WeldTextStyle& t = work->items[symbol_items[entry]].style;
                    t.line_type = l.line_type;
                    t.colour = l.colour;
                    t.level = k;
                }
            }
        } else if (d.item == defaults) {
            // The reset works on the copy, so Back or Cancel still drops it.
            weld_state_reset(work, WELD_RESET_PENS);
        } else if (d.item == b.ok) {
            *s = *work;
            d.close();
        } else if (d.item == b.back) {
            d.close();
        } else if (d.item == b.cancel) {
            cancel_command(d, false);
        }
        if (d.run && sys_go_on && d.item >= 0) preview(f, canvas, work);
        dlg_check_cancel(&d.run, d.item, b.cancel, 1);
    }
    delete work;
}

// ------------------------------------------------------------ arrowhead

void weld_arrow_style_dialog(WeldArrowStyle* s, int variant)
{
    // The shape number is read in two ways. For a plain triangle 1 means filled and 2 open;
    // otherwise it is an arrowhead number, raised by 10 while a triangle stands in for it.
    const bool triangle = variant == WELD_ARROW_TRIANGLE, switchable = variant == WELD_ARROW_OR_TRIANGLE;
    // -1 stands for not chosen, so OK changes only those parts of the pen that were picked here.
    int colour = -1, line_type = -1, level = -1;
    DialogForm* f = dlg_new(m(MSG(6152)));
    dlg_add_label(&f, m(triangle ? MSG(6321) : MSG(6262)), 20, -1);
    dlg_add_row_break(&f);
    const int buttons = triangle ? 3 : 4;
    int colour_button = dlg_add_button(&f, 3, m(MSG(6260)), "", 0, 0, buttons, 1, 0, -1);
    int type_button = dlg_add_button(&f, 3, m(MSG(6261)), "", 0, 0, buttons, 2, 0, -1);
    int level_button = dlg_add_button(&f, 3, m(MSG(6247)), "", 0, 0, buttons, 3, 0, -1);
    // For a triangle this stays -1. Turns with a negative item are sorted out first in the loop,
    // so it cannot be taken for a click.
    int shape_button = triangle ? -1 : dlg_add_button(&f, 3, m(MSG(6249)), "", 0, 0, 4, 4, 0, -1);
    int switch_radio = -1;
    if (switchable) {
        dlg_add_row_break(&f);
        switch_radio = dlg_add_button(&f, 2, "", m(MSG(6321)), 0, 0, 1, 1, s->shape > 9 ? DLG_F_CHECKED : 0, -1);
    }
    dlg_add_row_break(&f);
    char shown[64];
    snprintf(shown, sizeof shown, "%2.2f", s->size);
    int field = dlg_add_field(&f, m(MSG(6248)), shown, 8, 0, 1, 1, DLG_F_FOCUS, -1);
    int filled = -1, open = -1;
    if (triangle) {
        dlg_add_row_break(&f);
        filled = dlg_add_button(&f, 2, "", m(MSG(6327)), 0, 0, 2, 1, 0, -1);
        open = dlg_add_button(&f, 2, "", m(MSG(6328)), 0, 0, 2, 2, 0, -1);
    }
    auto show_shape = [&]() {
        if (triangle) {
            // The pair always shows one mark: shape 1 marks filled, any other value marks open.
            dlg_set_button(f, s->shape == 1.0 ? 6 : 2, filled);
            dlg_set_button(f, s->shape == 1.0 ? 2 : 6, open);
        }
    };
    show_shape();
    dlg_add_row_break(&f);
    WeldButtons b = weld_add_closing_row(&f, 0);
    if (variant != WELD_ARROW_PLAIN) inp_enter_ends = 0;
    DialogRun d(f);
    sys_go_on = 1;
    while (d.next()) {
        if (d.item < 0 || !sys_go_on) {
        } else if (d.item == colour_button) {
            int c = lev_choose_colour();
            if (sys_go_on) colour = c;
        } else if (d.item == type_button) {
            int t = lev_choose_linetype();
            if (sys_go_on) line_type = t;
        } else if (d.item == level_button) {
            int k = lev_choose(3);
            if (sys_go_on && lev_table && k >= 0 && k < lev_count()) {
                // A level sets the colour and line type as well; picking either of them afterwards
                // overrides the level's value.
                level = k;
                colour = lev_table[k].colour;
                line_type = lev_table[k].line_type;
            }
        } else if (d.item == shape_button) {
            // No arrowhead is chosen while the triangle stands in for it.
            if (s->shape < 10) {
                int shape = lev_choose_end_shape();
                if (sys_go_on) s->shape = shape;
            }
        } else if (d.item == switch_radio) {
            // The single radio works as a switch. Adding or taking off 10 keeps the arrowhead
            // number for later: shape 3 becomes 13 and returns to 3.
            const bool on = s->shape > 9;
            s->shape += on ? -10 : 10;
            dlg_set_button(f, on ? 4 : 0, shape_button);
            dlg_set_button(f, on ? 0 : 4, switch_radio);
        } else if (d.item == filled || d.item == open) {
            s->shape = d.item == filled ? 1.0 : 2.0;
            show_shape();
        } else if (d.item == field || d.item == b.ok) {
            char text[DLG_TEXT_SIZE];
            weld_field_text(f, field, d.item, d.text, text);
            if (dlg_check_text_field(f, d.item, field, m(MSG(6201)), text, 0)) {
                // A triangle's size is a whole number.
                s->size = triangle ? (double)strtol(text, nullptr, 10) : strtod(text, nullptr);
                if (d.item == field) {
                    dlg_set_button(f, 6, b.ok);
                } else {
                    if (colour >= 0) s->pen.colour = colour;
                    if (line_type >= 0) s->pen.line_type = line_type;
                    if (level >= 0) s->pen.level = level;
                    d.close();
                }
            }
        } else if (d.item == b.back) {
            d.close();
        } else if (d.item == b.cancel) {
            cancel_command(d, true);
        }
        dlg_check_cancel(&d.run, d.item, b.cancel, 1);
    }
}

void weld_arrow_dialog(WeldSymbolState* s)
{
    // The symbol stores the arrow's pen, size and shape as separate members. They are gathered
    // here so that the general arrow dialog can edit them, and are spread out again afterwards.
    WeldArrowStyle a = {s->arrow_pen, s->arrow_size, s->arrow_shape};
    weld_arrow_style_dialog(&a, WELD_ARROW_PLAIN);
    s->arrow_pen = a.pen;
    s->arrow_size = a.size;
    s->arrow_shape = a.shape;
}

// ------------------------------------------------------------ tail texts

int weld_tail_lines_dialog(WeldSymbolState* s)
{
    DialogForm* f = dlg_new(m(MSG(6152)));
    dlg_add_label(&f, m(MSG(6202)), 25, -1);
    int fields[5];
    for (int i = 0; i < 5; ++i) {
        dlg_add_row_break(&f);
        fields[i] = dlg_add_field(&f, "", s->tail_lines[i], 20, 0, 1, 1, i == 0 ? DLG_F_FOCUS : 0, -1);
    }
    dlg_add_row_break(&f);
    WeldButtons b = weld_add_closing_row(&f, 0);
    // Turns 1 once the first line has been accepted, which is what lets the main dialog switch to
    // this tail kind.
    int result = 0;
    DialogRun d(f);
    sys_go_on = 1;
    while (d.next()) {
        char text[DLG_TEXT_SIZE];
        int line = -1;
        // Starts at 1 because the first line is required and checked in a branch of its own; the
        // other four may hold anything.
        for (int i = 1; i < 5; ++i)
            if (d.item == fields[i]) line = i;
        if (d.item < 0) {
        } else if (d.item == fields[0] || d.item == b.ok) {
            if (result == 1) d.close();
            weld_field_text(f, fields[0], d.item, d.text, text);
            if (dlg_check_text_field(f, d.item, fields[0], m(MSG(6201)), text, 0)) {
                cut_copy(s->tail_lines[0], WELD_TAIL_TEXT, text);
                // The focus moves only while the dialog is to stay open.
                if (d.run) focus(f, fields[1]);
                result = 1;
            }
        } else if (line >= 0) {
            weld_field_text(f, fields[line], d.item, d.text, text);
            cut_copy(s->tail_lines[line], WELD_TAIL_TEXT, text);
            // The input goes down line by line and from the fifth line to OK.
            if (line < 4) focus(f, fields[line + 1]);
            else dlg_set_button(f, 6, b.ok);
        } else if (d.item == b.back) {
            d.close();
        } else if (d.item == b.cancel) {
            cancel_command(d, true);
        }
        dlg_check_cancel(&d.run, d.item, b.cancel, 1);
    }
    return result;
}

int weld_tail_ref_dialog(WeldSymbolState* s)
{
    DialogForm* f = dlg_new(m(MSG(6152)));
    // The tail item is shared with the process dialog, so its text is offered only when the
    // current kind is already the reference.
    const char* start = s->tail_kind == 3 ? s->items[WELD_TAIL].text : "";
    int field = dlg_add_field(&f, m(MSG(6199)), start, 8, 0, 1, 1, DLG_F_FOCUS, -1);
    dlg_add_row_break(&f);
    WeldButtons b = weld_add_closing_row(&f, 0);
    int result = 1;
    DialogRun d(f);
    sys_go_on = 1;
    while (d.next()) {
        if (d.item < 0) {
        } else if (d.item == field || d.item == b.ok) {
            char text[DLG_TEXT_SIZE];
            weld_field_text(f, field, d.item, d.text, text);
            cut_copy(s->items[WELD_TAIL].text, WELD_ITEM_TEXT, text);
            if (dlg_check_text_field(f, d.item, field, m(MSG(6201)), text, 0)) {
                // As in the process dialog, leaving the field leads to OK, and OK closes.
                if (d.item == field) dlg_set_button(f, 6, b.ok);
                else d.close();
            }
        } else if (d.item == b.back) {
            d.close();
        } else if (d.item == b.cancel) {
            // With 0 the main dialog keeps the former tail kind and sets its radio back.
            result = 0;
            cancel_command(d, true);
        }
        dlg_check_cancel(&d.run, d.item, b.cancel, 1);
    }
    return result;
}

// ------------------------------------------------------------ command 421

void cfgdlg_weld_option()
{
    // The clicks change this local, and the stored option is written at OK, so the other ways out
    // leave it as it was.
    int pending = weld_type3_option;
    DialogForm* f = dlg_new(m(MSG(2852)));
    dlg_add_label(&f, m(MSG(6455)), -1, -1);
    dlg_add_row_break(&f);
    int radio[2];
    radio[0] = dlg_add_button(&f, 2, "", m(MSG(6456)), 0, 0, 1, 1, pending == 0 ? DLG_F_CHECKED : 0, -1);
    dlg_add_row_break(&f);
    radio[1] = dlg_add_button(&f, 2, "", m(MSG(6457)), 0, 0, 1, 1, pending == 1 ? DLG_F_CHECKED : 0, -1);
    int current = radio[pending == 1 ? 1 : 0];
    ed_input::DialogButtons b = ed_input::add_ok_back_cancel(&f, DLG_F_FOCUS);
    DialogRun d(f);
    sys_go_on = 1;
    bool accepted = false;
    while (d.next()) {
        if (d.item < 0) {
        } else if (d.item == radio[0] || d.item == radio[1]) {
            dlg_switch_radio(f, d.item, &current);
            pending = d.item == radio[1] ? 1 : 0;
        } else if (d.item == b.ok) {
            weld_type3_option = pending;
            accepted = true;
            d.close();
        } else if (d.item == b.back) {
            sys_go_on = 0;
            // Marks the exit as a step back, which sys_go_on at 0 alone would not tell from a
            // cancel.
            inp_back = 1;
            d.close();
        } else if (d.item == b.cancel) {
            cancel_command(d, true);
        }
        dlg_check_cancel(&d.run, d.item, b.back, 1);
    }
    // The settings are written after the loop, when the form is closed, and only if OK has changed
    // the option in memory first.
    if (accepted) con_write_dwformat();
}
