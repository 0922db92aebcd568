// The template editor, command 147: a template's title, placement and
// fields; a placed template's fields are previewed in the drawing around an
// origin the user picks, and each field's text position and value box are
// picked there.
#include <io.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "catalog/attributes/cat_files.h"
#include "catalog/attributes/cat_list_editor.h"
#include "catalog/attributes/cat_template.h"
#include "command/inp_point.h"
#include "command/inp_track.h"
#include "command/lev_dialogs.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "core/util_fname.h"
#include "model2d/ent_draw.h"
#include "model2d/scr_font.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"

namespace {

// The preview text of a field: its name, cut to what its box holds.
EntityRecord preview_record(const TemplateField& f, const double* origin)
{
    EntityRecord e = {};
    e.type = ENT_TEXT;
    e.colour = (int16_t)f.colour;
    e.line_type = 1;
    e.level = 1;
    int n = (int)strlen(f.name);
    if (f.height > 0) {
        // Each character is taken to be as wide as the text is high, and at least one is kept.
        // With x 10, box_x2 40 and height 5, 30 / 5 leaves six characters.
        int fit = f.box_x2 > f.x ? (int)((f.box_x2 - f.x) / f.height) : 1;
        if (fit < 1) fit = 1;
        if (n > fit) n = fit;
    }
    e.n_ints = 5;
    // The count includes the closing zero, which memcpy below does not copy but which is there
    // because the record starts zeroed.
    e.n_text = (int16_t)(n + 1);
    e.n_reals = 9;
    int16_t ints[5] = {3, 1, (int16_t)(n + 1), (int16_t)f.font, -1};
    memcpy(e.ints, ints, sizeof ints);
    memcpy(e.text, f.name, n);
    // Field positions are sheet lengths from the origin. With origin 100, f.x 20 and scale 0.5 the
    // text starts at 100 + 20 / 0.5 = 140.
    double x = origin[0] + f.x / cat_sheet_scale(), y = origin[1] + f.y / cat_sheet_scale();
    double reals[9] = {x, y, f.height / cat_sheet_scale(), f.angle, f.slant, f.width_factor, 1.7, x, y};
    memcpy(e.reals, reals, sizeof reals);
    return e;
}

// cat_template_edit_cmd stores the current targets in these two as it starts. Later drawing
// happens while dialogs are open, when another target may be current.
XDrawableRec* target_drawable;
XDrawableRec* target_window;

// A step of drawing with the drawing target current, the target of the
// command's start restored after it.
template <class Step> void on_target(Step step)
{
    // Both globals are kept and put back as a pair, and the flush comes before the switch back,
    // while the drawing target is still current.
    XDrawableRec* kept[2] = {cur_drawable, drawing_window};
    win_set_drawable(target_drawable);
    drawing_window = target_window;
    step();
    win_flush();
    win_set_drawable(kept[0]);
    drawing_window = kept[1];
}

void draw_marker(int i, const TemplateField& f, const double* origin)
{
    on_target([&] {
        // The old marker with this number goes first, so drawing a field again replaces its
        // preview.
        scr_mark_delete(TEMPLATE_MARK_BASE + i);
        scr_mark_begin(TEMPLATE_MARK_BASE + i, 0);
        EntityRecord e = preview_record(f, origin);
        ent_draw_record(&e);
        scr_line_flush(0, 0, 0);
        scr_mark_end();
    });
}

void delete_marker(int i)
{
    on_target([&] { scr_mark_delete(TEMPLATE_MARK_BASE + i); });
}

}   // namespace

// Field i gets marker i, counted from 0. The result is the number of markers drawn, 0 for a count
// of zero or below, and TemplateClient keeps it to know what to delete.
int cat_template_preview(const TemplateField* fields, int count, const double* origin)
{
    for (int i = 0; i < count; i++) draw_marker(i, fields[i], origin);
    return count < 1 ? 0 : count;
}

namespace {

// Holds the template being edited and keeps its preview in step with it. Markers are numbered by
// field index, so a change of the list has to clear them first and draw them again afterwards;
// before_change and after_change do this for moves and deletions, entry_dialog does it for itself.
class TemplateClient : public ListEditorClient {
public:
    std::string path;
    Template t;
    double origin[2] = {0, 0};
    // Markers 0 to markers - 1 are on display. It stays 0 for a template that is not placed, which
    // makes clear_markers harmless there.
    int markers = 0;
    // What the dialog of a new field starts from; entry_dialog lets it follow the last field added
    // to a placed template.
    TemplateField defaults = cat_template_field_new();
    int i_title = -1;

    int count() const override { return (int)t.fields.size(); }
    std::string line(int i) const override
    {
        const TemplateField& f = t.fields[i];
        char out[128];
        // The low byte of flags is the value type, the bits under 0xF00 are the role. A value
        // outside the known ones shows as blank.
        int type = f.flags & 0xff, role = f.flags & 0xF00;
        const char* tt = type == 1 ? msg_text(MSG(2560)) : type == 2 ? msg_text(MSG(2561)) : type == 3 ? msg_text(MSG(2562)) : "";
        const char* rt = role == 0x100 ? msg_text(MSG(2563)) : role == 0x200 ? msg_text(MSG(2564))
                       : role == 0x400 ? msg_text(MSG(2565)) : role == 0x800 ? msg_text(MSG(2566)) : "";
        snprintf(out, sizeof out, "%-21.21s %s %s", f.name, tt, rt);
        // Cuts the line to 42 characters: 21 for the name, a space, and 20 for type and role. A
        // shorter line already ends at snprintf's own zero.
        out[42] = 0;
        return out;
    }
    int capacity() const override { return CAT_IMS_FIELDS_MAX; }
    int full_message() const override { return MSG(2584); }
    bool entry_dialog(ListEditor& ed, int index, int after) override;
    void remove(int i) override { t.fields.erase(t.fields.begin() + i); }
    void move(int from, int after) override
    {
        TemplateField f = t.fields[from];
        t.fields.erase(t.fields.begin() + from);
        // after is an index from before the removal, which shifts down all that stood behind from.
        // In A B C D, moving 0 after 2 inserts at 2 and gives B C A D; moving 3 after 0 inserts at
        // 1 and gives A D B C.
        t.fields.insert(t.fields.begin() + (after < from ? after + 1 : after), f);
    }
    // Must run while markers still matches what is drawn. After a deletion draw_all draws one
    // marker less, so without this the last old one would stay on display.
    void before_change() override { clear_markers(); }
    void after_change() override { draw_all(); }
    int save(ListEditor&, bool) override { return write(); }
    void add_items_above(ListEditor& ed) override
    {
        // The item number is kept so that own_item can replace this label when the title changes.
        i_title = dlg_add_label(&ed.form, cat_msg(MSG(3529), t.title.c_str()).c_str(), -1, -1);
        dlg_add_row_break(&ed.form);
    }
    bool own_item(ListEditor& ed, int item, int, const char*) override
    {
        // The only item handled here is the title button, the one LIST_OWN button of this editor's
        // layout.
        if (item != ed.item_of(LIST_OWN)) return false;
        char text[DLG_TEXT_SIZE];
        snprintf(text, sizeof text, "%s", t.title.c_str());
        int32_t iv = 0;
        double rv = 0;
        for (;;) {
            dlg_enter_value(1, 1, msg_text(MSG(3528)), text, &iv, &rv, 0, &iv);
            // Returning true with sys_go_on off leaves the title as it was; the editor's loop then
            // reads the flags and goes idle or closes.
            if (!sys_go_on) return true;
            if (cat_name_line_ok(text)) break;
            cat_show(MSG(3087));
            if (!sys_go_on) return true;
        }
        t.title = std::string(text).substr(0, CAT_TITLE_MAX);
        dlg_add_label(&ed.form, cat_msg(MSG(3529), t.title.c_str()).c_str(), -1, i_title);
        ed.modified = true;
        return true;
    }

    // Returns 0 when the write succeeds and -1 after showing the message. A template without
    // fields has its file removed instead, and the result of that call is passed on.
    int write()
    {
        if (t.fields.empty()) return cat_remove_file(path.c_str());
        if (cat_ims_write(path.c_str(), t)) return 0;
        scr_prompt_clear();
        cat_show_path(MSG(2617), path.c_str());
        scr_prompt_cursor_off();
        return -1;
    }
    void clear_markers()
    {
        for (int i = 0; i < markers; i++) scr_mark_delete(TEMPLATE_MARK_BASE + i);
        markers = 0;
    }
    void draw_all()
    {
        if (t.placed) markers = cat_template_preview(t.fields.data(), (int)t.fields.size(), origin);
    }
    int field_dialog(TemplateField* f, int own, DialogForm* editor_form);
};

// Edits a copy, so the template changes only once the field dialog is confirmed. A new field goes
// to after + 1, which is place 0 for after = -1.
bool TemplateClient::entry_dialog(ListEditor& ed, int index, int after)
{
    TemplateField f = index >= 0 ? t.fields[index] : defaults;
    if (!field_dialog(&f, index, ed.form)) {
        // The field dialog may have drawn unconfirmed values under this field's marker, so the
        // stored state is drawn again. For a new field it has removed its marker itself.
        if (index >= 0 && t.placed) {
            clear_markers();
            draw_all();
        }
        return false;
    }
    // Before the list changes, because an insertion shifts the index, and with it the marker
    // number, of each field behind it.
    if (t.placed) clear_markers();
    if (index >= 0) {
        t.fields[index] = f;
    } else {
        t.fields.insert(t.fields.begin() + (after + 1), f);
        if (t.placed) {
            // The next new field takes over type, role and look, but not name, position or box, so
            // those have to be given afresh.
            TemplateField d = defaults;
            d.flags = f.flags, d.colour = f.colour, d.font = f.font, d.height = f.height;
            d.angle = f.angle, d.slant = f.slant, d.width_factor = f.width_factor;
            defaults = d;
        }
    }
    draw_all();
    return true;
}

// Font numbers count from 1. A number outside the table gives the caption without a name, and the
// extension of the font's file name is left off.
std::string font_label(int font)
{
    std::string n = font >= 1 && font <= SCR_FONT_COUNT ? scr_font_names[font - 1] : "";
    size_t dot = n.rfind('.');
    if (dot != std::string::npos) n.erase(dot);
    return std::string(msg_text(MSG(3536))) + " " + n;
}

// A box counts as set when either x edge is not 0; field_dialog uses the same test for the preview
// and on OK, so the three have to stay alike.
std::string box_label(const TemplateField& f)
{
    return std::string(msg_text(MSG(3535))) + (f.box_x1 != 0 || f.box_x2 != 0 ? " OK" : " ??");
}

// Runs the dialog of one field on the copy f and writes *fp only when OK passes all checks,
// returning 1 then and 0 otherwise. own is the field's index, or -1 for a new one. While it runs,
// accepted changes of a placed field are previewed from f, so the caller has to restore the
// preview if nothing is confirmed.
int TemplateClient::field_dialog(TemplateField* fp, int own, DialogForm* editor_form)
{
    TemplateField f = *fp;
    bool placed = t.placed != 0;
    // Gives 0 or the number of the message to show. The field's own index is skipped, so it can
    // keep its name, while a name used by another field is refused.
    auto name_check = [&](const char* name) {
        for (int i = 0; i < (int)t.fields.size(); i++)
            if (i != own && !strcmp(t.fields[i].name, name)) return MSG(2577);
        return cat_name_line_ok(name) ? 0 : MSG(3087);
    };
    // A new field is shown behind the fields there are until it is stored.
    const int mark = own >= 0 ? own : (int)t.fields.size();
    // Without a box nothing is drawn, as there is no width yet to cut the name to.
    auto redraw = [&]() {
        if (placed && (f.box_x1 != 0 || f.box_x2 != 0)) draw_marker(mark, f, origin);
    };
    DialogForm* d = dlg_new(msg_text(MSG(2852)));
    dlg_add_label(&d, msg_text(MSG(3065)), -1, -1);
    dlg_add_row_break(&d);
    int i_name = dlg_add_field(&d, msg_text(MSG(3066)), f.name, 25, 0, 1, 1, DLG_F_FOCUS, -1);
    dlg_add_row_break(&d);
    int i_real[4] = {-1, -1, -1, -1};
    // These point into f, so a parsed number lands in the field at once. The order must match
    // real_msgs, and i_real is filled in that order too.
    double* reals[4] = {&f.height, &f.angle, &f.slant, &f.width_factor};
    const int real_msgs[4] = {MSG(3531), MSG(3532), MSG(3533), MSG(3534)};
    if (placed)
        for (int k = 0; k < 4; k++) {
            char num[32];
            snprintf(num, sizeof num, "%g", *reals[k]);
            i_real[k] = dlg_add_field(&d, msg_text(real_msgs[k]), num, 25, 0, 1, 1, 0, -1);
            dlg_add_row_break(&d);
        }
    dlg_add_label(&d, msg_text(MSG(3069)), -1, -1);
    dlg_add_row_break(&d);
    // A low byte other than 2 or 3 is shown as type 1.
    int low = f.flags & 0xff, type = low == 3 ? 3 : low == 2 ? 2 : 1;
    int i_type[3], cur_type;
    for (int k = 0; k < 3; k++)
        i_type[k] = dlg_add_button(&d, 2, "", msg_text(MSG_SPAN(3070, 3) + k), 0, 0, 3, k + 1,
                                   type == k + 1 ? DLG_F_CHECKED : 0, -1);
    cur_type = i_type[type - 1];
    dlg_add_row_break(&d);
    dlg_add_label(&d, msg_text(MSG(3073)), -1, -1);
    dlg_add_row_break(&d);
    const int role_bits[5] = {0, 0x100, 0x200, 0x400, 0x800};
    const int role_msgs[5] = {MSG(3074), MSG(3075), MSG(3076), MSG(3077), MSG(3530)};
    int preset = 0;
    // The lowest role bit wins: 0x300 checks the button for 0x100. With no bit set, preset stays 0
    // and the first button, "no bit", is checked.
    for (int k = 1; k < 5 && !preset; k++)
        if (f.flags & role_bits[k]) preset = role_bits[k];
    int i_role[5], cur_role = -1;
    for (int k = 0; k < 5; k++) {
        i_role[k] = dlg_add_button(&d, 2, "", msg_text(role_msgs[k]), 0, 0, 5, k + 1,
                                   role_bits[k] == preset ? DLG_F_CHECKED : 0, -1);
        if (role_bits[k] == preset) cur_role = i_role[k];
    }
    dlg_add_row_break(&d);
    // These stay -1 when the template is not placed, because look and position are then not asked
    // for.
    int i_font = -1, i_font_l = -1, i_colour = -1, i_sample = -1, i_pos = -1, i_pos_l = -1;
    if (placed) {
        i_font = dlg_add_button(&d, 3, msg_text(MSG(3537)), "", 0, 0, 1, 1, 0, -1);
        i_font_l = dlg_add_label(&d, font_label(f.font).c_str(), 30, -1);
        dlg_attach_label(&d, i_font_l, i_font);
        dlg_add_row_break(&d);
        i_colour = dlg_add_button(&d, 3, msg_text(MSG(3538)), "", 0, 0, 1, 1, 0, -1);
        i_sample = dlg_add_sample(&d, 1, f.colour, -1);
        dlg_attach_label(&d, i_sample, i_colour);
        dlg_add_row_break(&d);
        i_pos = dlg_add_button(&d, 3, msg_text(MSG(3539)), "", 0, 0, 1, 1, 0, -1);
        i_pos_l = dlg_add_label(&d, box_label(f).c_str(), 30, -1);
        dlg_attach_label(&d, i_pos_l, i_pos);
        dlg_add_row_break(&d);
    }
    CatDialogEnd end = cat_dialog_end(&d);
    int confirmed = 0, mode = 2, item, value;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&mode, d, &item, &value, text)) {
        if (mode != 1 || cat_dialog_round(&mode, item, value, end)) continue;
        if (item == i_type[0] || item == i_type[1] || item == i_type[2]) {
            // Replaces the low byte and keeps the role bits: 0x201 with the third button becomes
            // 0x203.
            f.flags = (f.flags & ~0xff) | (item == i_type[0] ? 1 : item == i_type[1] ? 2 : 3);
            dlg_switch_radio(d, item, &cur_type);
        } else if (item == i_name) {
            int m = name_check(text);
            // A refused name leaves f.name as it was, so the preview keeps showing the last
            // accepted one.
            if (m) cat_show(m);
            else {
                cat_copy_name(f.name, text);
                dlg_focus_next_field(d, 1);
                redraw();
            }
        } else if (item == i_font) {
            int font = 1;
            scr_choose_font(&font);
            if (sys_go_on) {
                f.font = font < 1 ? 1 : font;
                dlg_add_label(&d, font_label(f.font).c_str(), 30, i_font_l);
                redraw();
            }
        } else if (item == i_colour) {
            int c = lev_choose_colour();
            if (sys_go_on && c > 0) {
                f.colour = c;
                dlg_add_sample(&d, 1, c, i_sample);
                redraw();
            }
        } else if (item == i_pos) {
            XDrawableRec* pair_a[2];
            // Both dialogs are taken off the screen while the user picks in the drawing; each
            // array keeps what is needed to bring its dialog back.
            XDrawableRec* pair_b[2];
            dlg_map_window(d, pair_a, 0);
            dlg_map_window(editor_form, pair_b, 0);
            for (;;) {
                double px, py, ax, ay, bx, by;
                uint8_t show = 1;
                inp_get_point(msg_text(MSG(1352)), 0, &show, &px, &py);
                if (!sys_go_on) break;
                // The reverse of preview_record's conversion: with origin 100 and scale 0.5, a
                // pick at 140 is stored as 20.
                f.x = (px - origin[0]) * cat_sheet_scale(), f.y = (py - origin[1]) * cat_sheet_scale();
                // The text at P; without a box yet it is cut as by a box of
                // its own around P, for this drawing only.
                TemplateField at_p = f;
                if (f.box_x1 == 0 && f.box_x2 == 0) {
                    at_p.box_x1 = (px - 20 - origin[0]) * cat_sheet_scale();
                    at_p.box_y1 = (py - 20 - origin[1]) * cat_sheet_scale();
                    // This edge alone decides the cut, since preview_record ignores the other
                    // three. At scale 1 and height 3 there is room for 100 / 3, so 33 characters.
                    at_p.box_x2 = (px + 100 - origin[0]) * cat_sheet_scale();
                    at_p.box_y2 = (py + 100 - origin[1]) * cat_sheet_scale();
                }
                draw_marker(mark, at_p, origin);
                show = 1;
                inp_get_point(msg_text(MSG(1353)), 0, &show, &ax, &ay);
                if (!sys_go_on) {
                    // When cat_take_back returns true, the round starts over at the text point;
                    // otherwise picking ends with the new text position and the old box.
                    if (cat_take_back()) {
                        continue;
                    }
                    break;
                }
                show = 1;
                // The first corner is handed over in pixels, before the second is asked for, so
                // that the rubber shape has its fixed end.
                inp_set_rubber_origin(view_world_to_px_x(ax), view_world_to_px_y(ay));
                inp_get_point(msg_text(MSG(1354)), 2, &show, &bx, &by);
                if (!sys_go_on) break;
                // The corners may be picked in either order. Sorting makes box_x2 the right edge,
                // which preview_record measures to.
                if (ax > bx) std::swap(ax, bx);
                if (ay > by) std::swap(ay, by);
                f.box_x1 = (ax - origin[0]) * cat_sheet_scale(), f.box_y1 = (ay - origin[1]) * cat_sheet_scale();
                f.box_x2 = (bx - origin[0]) * cat_sheet_scale(), f.box_y2 = (by - origin[1]) * cat_sheet_scale();
                break;
            }
            if (!sys_go_on) cat_take_back();
            scr_prompt_clear();
            dlg_add_label(&d, box_label(f).c_str(), 30, i_pos_l);
            // The editor's form returns first and the field dialog second, the reverse of how they
            // were taken away.
            dlg_map_window(editor_form, pair_b, 1);
            dlg_map_window(d, pair_a, 1);
            redraw();
        } else if (item == end.ok) {
            char name[DLG_TEXT_SIZE];
            // Read from the form again, because f holds only what was fired and accepted, and text
            // typed since then would be lost.
            dlg_get_value(d, nullptr, name, DLG_WHAT_TEXT, i_name);
            int m = name_check(name);
            bool ok = m == 0;
            if (!ok) cat_show(m);
            for (int k = 0; k < 4 && ok && placed; k++) {
                char num[DLG_TEXT_SIZE];
                dlg_get_value(d, nullptr, num, DLG_WHAT_TEXT, i_real[k]);
                double v;
                // A nonzero result means the text is no number. The loop then stops, and any
                // values already taken over sit only in f, not in *fp.
                if (dlg_parse_real(num, &v, msg_text(real_msgs[k]))) ok = false;
                else *reals[k] = v;
            }
            // A placed field cannot be confirmed without a box; the dialog stays open so that one
            // can be picked.
            if (ok && placed && f.box_x1 == 0 && f.box_x2 == 0) {
                cat_show(MSG(3540));
                ok = false;
            }
            if (ok) {
                cat_copy_name(f.name, name);
                if (!placed) {
                    // In a template that is not placed only name, type and role are the user's;
                    // the rest is reset to the defaults of a new field.
                    TemplateField z = cat_template_field_new();
                    z.flags = f.flags;
                    cat_copy_name(z.name, f.name);
                    f = z;
                }
                *fp = f;
                confirmed = 1;
                mode = 0;
            }
        } else {
            for (int k = 0; k < 5; k++)
                if (item == i_role[k]) {
                    // Clears all four role bits before setting one, so a field never leaves here
                    // with two. The first button sets none.
                    f.flags = (f.flags & ~0xF00) | role_bits[k];
                    if (cur_role >= 0) dlg_set_button(d, 0, cur_role);
                    dlg_set_button(d, DLG_F_CHECKED, item);
                    cur_role = item;
                }
            for (int k = 0; k < 4; k++)
                if (placed && item == i_real[k]) {
                    double v;
                    // A text that does not parse leaves both the value and the preview as they
                    // were.
                    if (!dlg_parse_real(text, &v, msg_text(real_msgs[k]))) {
                        *reals[k] = v;
                        redraw();
                        dlg_focus_next_field(d, 1);
                    }
                }
        }
        cat_dialog_round_end(&mode, item, end);
    }
    // The marker of a new field has the number behind the last field and is not counted in
    // markers, so clear_markers would miss it. If the field is confirmed, entry_dialog draws it
    // again under its final index.
    if (placed && own < 0) delete_marker(mark);
    return confirmed;
}

}   // namespace

// Asks for the file until one can be used, fixes placement and origin, and then hands over to the
// list editor. The origin has to be known before the first preview, as each marker position is
// computed from it.
void cat_template_edit_cmd()
{
    target_drawable = cur_drawable;
    target_window = drawing_window;
    TemplateClient c;
    char name[FIO_NAME_SIZE] = "";
    for (;;) {
        dlg_file_select(6, name, msg_text(MSG(2119)));
        if (!sys_go_on) return;
        char checked[FIO_NAME_SIZE];
        snprintf(checked, sizeof checked, "%s", name);
        if (!fio_check_ims_name(checked, 1)) continue;
        c.path = checked;
        // Starts empty in each round, so nothing of a file chosen before carries over.
        c.t = Template();
        bool exists = _access(checked, 0) == 0;
        // Mode 6 asks for reading and writing, because the editor saves to the same path.
        if (exists && _access(checked, 6) != 0) {
            cat_show(MSG(1341));
            if (!sys_go_on) cat_take_back();
            if (!sys_go_on) return;
            continue;
        }
        if (exists) {
            if (!cat_ims_read(checked, &c.t)) {
                cat_show(MSG(1343));
                if (!sys_go_on) return;
                continue;
            }
            if ((int)c.t.fields.size() > CAT_IMS_FIELDS_MAX) c.t.fields.resize(CAT_IMS_FIELDS_MAX);
        } else {
            // A new template is titled with the chosen path without its extension, cut to the
            // longest title allowed.
            std::string title = checked;
            size_t dot = title.rfind('.');
            if (dot != std::string::npos) title.erase(dot);
            c.t.title = title.substr(0, CAT_TITLE_MAX);
        }
        uint8_t show = 1;
        if (exists && c.t.placed) {
            inp_get_point(msg_text(MSG(1349)), 0, &show, &c.origin[0], &c.origin[1]);
            if (!sys_go_on) {
                // A step back at the origin returns to the choice of the file; anything else ends
                // the command.
                if (cat_take_back()) {
                    continue;
                }
                return;
            }
            c.draw_all();
        }
        if (!exists) {
            bool asked = false;
            while (!asked) {
                uint8_t yes = 1;
                dlg_ask_yes_no(1, &yes, msg_text(MSG(1344)));
                if (!sys_go_on) return;
                c.t.placed = yes ? 1 : 0;
                asked = true;
                if (yes) {
                    show = 1;
                    inp_get_point(msg_text(MSG(1349)), 0, &show, &c.origin[0], &c.origin[1]);
                    if (!sys_go_on) {
                        if (cat_take_back()) {
                            // A step back at the origin repeats the question about placement, not
                            // the choice of the file.
                            asked = false;
                            continue;
                        }
                        return;
                    }
                }
            }
        }
        break;
    }
    scr_prompt_clear();
    scr_prompt_cursor_off();
    ListEditorLayout lay;
    lay.list_width = 50;
    lay.list_rows = 12;
    lay.buttons = {{LIST_INSERT, MSG(2532), 1}, {LIST_EDIT, MSG(2533), 1}, {LIST_MOVE, MSG(2552), 1},
                   {LIST_DELETE, MSG(2534), 2}, {LIST_OWN, MSG(3527), 2}};
    // The editor keeps a reference to c, so c has to outlive it, and run returns only when the
    // dialog has closed.
    ListEditor ed(c, lay);
    ed.run();
    scr_prompt_cursor_off();
    // After a break all markers on the screen are cleared, otherwise only the counted ones of this
    // template.
    if (inp_break) scr_mark_clear_all();
    else c.clear_markers();
    view_redraw();
}
