// Inserting a drawing file into the current drawing at a base point, and
// placing copies of a block file; the three-choice dialog that ends the
// insertion of a drawing.
#include <io.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "command/cmd_loop.h"
#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "command/inp_track.h"
#include "command/panel_menu.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_start.h"
#include "core/util_fname.h"
#include "core/util_pack.h"
#include "draft2d/edit/ed_transform.h"
#include "files/commands/file_cmds.h"
#include "files/dwb/dwb_convert.h"
#include "files/formats/dwa_text.h"
#include "files/formats/dwb_block.h"
#include "files/formats/dwb_file.h"
#include "model2d/asoc_groups.h"
#include "model2d/asoc_links.h"
#include "model2d/asoc_params.h"
#include "model2d/blk_store.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "model2d/v3d_values.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/prompt.h"

namespace {

// Merges a drawing file into the current drawing and places copies of a block file; both paths
// read through file_merge_read. New entities go to the front of the entity list, so the list head
// saved before a read marks where the new ones end, and moving, redrawing and discarding work on
// that stretch. Prompts answer through shared flags: sys_go_on falls to 0 when input ends,
// inp_back and inp_break tell Back from a cancel, and the switch flags report a side action and
// must be cleared before the next prompt. A block's entities stay in the list as a hidden-step
// template while copies are made, and are deleted at the end.
enum { NAME_SIZE = 256, DWB_MAGIC_WORD = 100146, BLOCK_PREVIEW_MARK = 32001, BASE_MARK = 32002 };
const double PI = 3.14159265358979323846;

bool exists(const char* name) { return _access(name, 0) == 0; }
bool readable(const char* name) { return _access(name, 4) == 0; }
bool read_write(const char* name) { return _access(name, 6) == 0; }

void say_name(int n, const char* name) { file_msg(n, name); }

void prompt_notice(int n)
{
    scr_prompt_clear();
    prompt_print(msg_text(n));
}


// The magic number is compared only after the load and the parse have both succeeded, so an
// unreadable or empty text gives 0 like a wrong number does.
int text_magic(const char* name)
{
    DwaText t;
    int32_t magic = 0;
    return dwa_text_load(&t, name) && dwa_take_int(&t, &magic) && magic == DWB_MAGIC_WORD;
}

// The digit 1..8 after message 1155 (other keys beep): its flag bit, or the
// bits unchanged after Esc.
void ask_flag_digit(int16_t* bits)
{
    for (;;) {
        prompt_notice(MSG(1155));
        uint8_t ch = 0;
        sys_go_on = 1;
        prompt_read_key(0, &ch);
        if (ch == 27 || !sys_go_on)
            break;
        // The digit selects one bit and replaces the earlier value, it does not add to it: '1'
        // gives 1, '4' gives 1 << 3 = 8, '8' gives 128.
        if (ch >= '1' && ch <= '8') {
            *bits = (int16_t)(1 << (ch - '1'));
            break;
        }
        scr_beep();
    }
    // Esc has left the input flags in their ended state. They are reset here because the callers
    // go straight on to another prompt, which would otherwise look cancelled.
    scr_prompt_clear();
    sys_go_on = 1;
    inp_break = inp_back = 0;
}

// The entities added since older (the list head before the insertion),
// newest first.
std::vector<EntityNode*> added_since(EntityNode* older)
{
    std::vector<EntityNode*> out;
    // With older null, as in a drawing that was empty before, the walk takes the whole list. The
    // mark must still be in the list, or the walk runs on to entities that were there before.
    for (EntityNode* n = ent_list_head; n && n != older; n = n->older)
        out.push_back(n);
    return out;
}

// A foreign file's conversion, ended (its folder removed) when it goes.
struct Converted {
    // Zeroed, so that an empty output[0] tells the callers that no conversion took place.
    FileConversion c = {};
    Converted() = default;
    // Not copyable, since two owners would end the same conversion twice.
    Converted(const Converted&) = delete;
    Converted& operator=(const Converted&) = delete;
    ~Converted() { file_conversion_end(&c); }
};

// Shifts the stored box with the entity: 0 and 2 are x values, 1 and 3 are y values. A box of (0,
// 0, 10, 5) moved by (3, -1) becomes (3, -1, 13, 4). One that starts above 1e37 holds no usable
// extent and stays as it is.
void move_box(EntityNode* n, double dx, double dy)
{
    if (n->box[0] > 1e37)
        return;
    n->box[0] += dx, n->box[2] += dx;
    n->box[1] += dy, n->box[3] += dy;
}

// Every inserted entity moved in place by (dx, dy).
void move_inserted(const std::vector<EntityNode*>& nodes, double dx, double dy)
{
    EntityRecord* rec = new (std::nothrow) EntityRecord;
    if (!rec)
        ent_out_of_memory();
    for (EntityNode* n : nodes) {
        // The cached picture is dropped while the entity still has its old coordinates; the redraw
        // at the end then shows it at the new place.
        if (!ent_is_head(n) && (n->state & ENT_ON_SCREEN))
            scr_cache_drop(n);
        ent_get(rec, n);
        ed_ent_translate(rec, dx, dy);
        // The moved values go back into the same node, so the caller's list of nodes stays usable
        // for a further move or a discard.
        for (int i = 0; i < rec->n_reals; ++i)
            ent_set_real(n, i, rec->reals[i]);
        move_box(n, dx, dy);
    }
    delete rec;
    ++ent_undo_step;
    drw_modified = 1;
    view_redraw();
}

// Deletes what an insertion brought: the entities and the group rows.
void discard_inserted(const std::vector<EntityNode*>& nodes, int32_t rows)
{
    // The nodes were collected beforehand, so deleting them does not disturb a walk along the
    // entity list. The group table is then cut back to the row count saved before the read.
    for (EntityNode* n : nodes)
        ent_delete(n, 1, 1);
    asoc_groups_truncate(rows);
    view_redraw();
}

// A point after message msg: 1 taken; 0 the input ended.
int point(int msg, double* x, double* y)
{
    uint8_t flag = 1;
    inp_point_state = 0;
    // Set before the prompt because it is also the result: the input clears it when it ends
    // without a point.
    sys_go_on = 1;
    inp_get_point(msg_text(msg), 1, &flag, x, y);
    return sys_go_on;
}

// The move of an inserted drawing: two points; 0 when Esc ended it.
int ask_move(double* dx, double* dy)
{
    // Back at the second point asks for the first one again; Back at the first point, or Esc at
    // either, gives 0 and leaves dx and dy unset.
    for (;;) {
        double x0, y0, x1, y1;
        if (!point(MSG(1335), &x0, &y0))
            return 0;
        scr_set_ref_point(x0, y0);
        inp_rubber_line(1);
        int got = point(MSG(1336), &x1, &y1);
        // Switched off before the answer is examined, so that no way out of the loop leaves the
        // rubber line following the pointer.
        inp_rubber_line(0);
        if (!got) {
            if (inp_back && !inp_break) {
                inp_back = 0;
                continue;
            }
            return 0;
        }
        *dx = x1 - x0, *dy = y1 - y0;
        return 1;
    }
}

// Puts the shared input flags in the state a fresh prompt expects. Anything that still needs to
// know whether Back or Esc was pressed must read them before this call.
void restore_input()
{
    sys_go_on = 1;
    inp_break = inp_back = inp_pending_key = 0;
}

} // namespace

// The form of an existing binary file: 1 native, 2 byte-swapped, 0 neither.
int file_binary_form(const char* name)
{
    FILE* f = std::fopen(name, "rb");
    if (!f)
        return 0;
    uint32_t word = 0;
    size_t got = std::fread(&word, 4, 1, f);
    std::fclose(f);
    // A file shorter than four bytes has no whole word and counts as neither form, like one that
    // cannot be opened.
    if (got != 1)
        return 0;
    if (word == (uint32_t)DWB_MAGIC_WORD)
        return 1;
    // The magic 100146 is 0x00018732. On a little-endian machine the bytes 32 87 01 00 match
    // directly and give 1, while 00 01 87 32 match only after the swap and give 2.
    return util_swap32(&word) == (uint32_t)DWB_MAGIC_WORD ? 2 : 0;
}

// Returns 0 to accept, 1 to move and -1 to discard. Back and cancel also return 0, so a caller
// must look at sys_go_on before it takes 0 as acceptance. Mode 0 shows the notes on the conversion
// above the question; any other mode shows a single different text.
int file_choice3_dialog(int mode, int conversion, int has_texts)
{
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    if (mode == 0) {
        if (conversion == 1 || conversion == 2) {
            dlg_add_text(&f, msg_text(conversion == 1 ? MSG(6441) : MSG(6442)), 60, -1);
            if (has_texts) {
                dlg_add_row_break(&f);
                dlg_add_text(&f, msg_text(MSG(6443)), 60, -1);
            }
            dlg_add_row_break(&f);
        }
        dlg_add_text(&f, msg_text(MSG(3996)), 60, -1);
    } else {
        dlg_add_text(&f, msg_text(MSG(4525)), 60, -1);
    }
    dlg_add_row_break(&f);
    int i_accept = dlg_add_button(&f, 3, msg_text(MSG(3997)), "", 0, 0, 5, 1, DLG_F_FOCUS, -1);
    int i_move = dlg_add_button(&f, 3, msg_text(MSG(3998)), "", 0, 0, 5, 2, 0, -1);
    int i_discard = dlg_add_button(&f, 3, msg_text(MSG(3999)), "", 0, 0, 5, 3, 0, -1);
    int i_back = dlg_add_button(&f, 3, msg_text(MSG(2839)), "", 0, 0, 5, 4, 0, -1);
    int i_cancel = dlg_add_button(&f, 3, msg_text(MSG(2837)), "", 0, 0, 5, 5, 0, -1);
    int result = 0, run = 2, item, value;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&run, f, &item, &value, text)) {
        if (run != 1)
            continue;
        // A value of -1 means no button was chosen; the dialog then stays open unless the input as
        // a whole has ended.
        if (value == -1) {
            if (!sys_go_on)
                run = 0;
            continue;
        }
        if (item == i_accept || item == i_move || item == i_discard) {
            result = item == i_accept ? 0 : item == i_move ? 1 : -1;
            run = 0;
        } else if (item == i_back || item == i_cancel) {
            sys_go_on = 0;
            (item == i_cancel ? inp_break : inp_back) = 1;
            run = 0;
        }
        if (run && !sys_go_on)
            run = 0;
    }
    // An end that did not come from the Back button is turned into a cancel, so the caller finds
    // one of the two flags set.
    if (!sys_go_on && !inp_back)
        inp_break = 1;
    return sys_go_on ? result : 0;
}

// Each pass of the outer loop is one attempt, from the file dialog to the final choice. A refused
// file, or Back at the base point, starts another pass with the last name still in the dialog; the
// chosen flag bits also last from pass to pass.
void file_insert_drawing()
{
    // With the 3D view active the whole command is handed to the solids' version.
    if (v3d_active) {
        file_insert_solids();
        return;
    }
    // The command runs in either view: the 2D insertion opens its own
    // undo step.
    ent_undo_step++;
    // The name check leaves the kind of the chosen file in fio_drawing_kind, which otherwise
    // describes the current drawing. The old value is put back after the read and again on leaving
    // the loop.
    const uint8_t kept_kind = fio_drawing_kind;
    int16_t flag_bits = 0;
    char name[NAME_SIZE];
    std::snprintf(name, sizeof name, "%s", file_name_buf);
    for (;;) {
        // The file, and the flag digit on the switch action.
        restore_input();
        inp_switch_allowed = 1;
        int chosen = dlg_file_select(1, name, msg_text(MSG(2110)));
        inp_switch_allowed = 0;
        // Looked at before the dialog's result, since the switch action is a request for the flag
        // digit and not a cancel.
        if (inp_switch_hit) {
            inp_switch_hit = 0;
            ask_flag_digit(&flag_bits);
            continue;
        }
        if (chosen != 1 || !sys_go_on)
            break;
        scr_prompt_clear();
        if (!fio_check_drawing_name(name, 0)) {
            prompt_print(msg_text(MSG(1156)));
            continue;
        }
        int kind = fio_drawing_kind;
        if (!exists(name)) {
            say_name(MSG(1158), name);
            continue;
        }
        if (!read_write(name)) {
            say_name(MSG(1159), name);
            continue;
        }
        // A foreign file is read from its conversion's own folder; nothing
        // is written beside it.
        Converted conv;
        // A failed conversion returns to the file dialog; conv goes out of scope at the continue
        // and is ended there.
        if ((kind == 3 || kind == 4) && !file_convert_foreign(kind, 0, name, &conv.c))
            continue;
        // The path may point into conv, so it is good only as long as conv lives, which is to the
        // end of this pass.
        const char* source = conv.c.output[0] ? conv.c.output : name;
        // What a conversion yields is a binary drawing, so from here on it is handled as kind 0.
        if (kind == 3 || kind == 4)
            kind = 0;
        if (kind == 0 && !file_binary_form(source)) {
            prompt_notice(MSG(536));
            int converted = file_convert_old(1, 1, name);
            scr_prompt_clear();
            if (converted != 1 || !file_binary_form(name)) {
                dlg_message(msg_text(MSG(1157)), 0);
                continue;
            }
        } else if (kind == 1 && !text_magic(name)) {
            dlg_message(msg_text(MSG(1742)), 0);
            continue;
        }

        // The base point: the second switch action takes the origin, the
        // first asks the flag digit again.
        double bx = 0, by = 0;
        bool back = false;
        for (;;) {
            inp_switch_allowed = inp_switch2_allowed = 1;
            int got = point(MSG(1160), &bx, &by);
            inp_switch_allowed = inp_switch2_allowed = 0;
            // Taking the origin leaves the point prompt without a point, so sys_go_on is raised
            // again; otherwise the test below the loop would treat the choice as an end of input.
            if (inp_switch2_hit) {
                inp_switch2_hit = 0;
                bx = by = 0;
                sys_go_on = 1;
                break;
            }
            if (inp_switch_hit) {
                inp_switch_hit = 0;
                ask_flag_digit(&flag_bits);
                continue;
            }
            if (!got)
                back = inp_back && !inp_break;
            break;
        }
        if (!sys_go_on) {
            // Back goes to the file dialog, any other end leaves the command. Nothing has been
            // read yet, so there is nothing to undo.
            if (back)
                continue;
            break;
        }

        // One undo step for the whole insertion.
        ++ent_undo_step;
        // These two values are the only record of the drawing before the insertion, and must be
        // taken before the read: a failed read and a discard both restore from them.
        EntityNode* older = ent_list_head;
        int32_t rows = asoc_group_count;
        // Starts from 0 because acceptance adds it to the drawing's last id. If the last id is 40
        // and this stands at 7 after the read, the new last id is 47.
        asoc_max_id = 0;
        FileMerge m = {};
        m.form = kind == 1 ? FILE_FORM_DWA : FILE_FORM_DWB;
        m.place = 1;
        m.convert = 1;
        m.base_x = bx, m.base_y = by;
        m.add_flags = flag_bits;
        int read = file_merge_read(source, &m);
        fio_drawing_kind = kept_kind;
        if (!read) {
            // A read that fails midway may already have stored entities, so they are removed just
            // as in a discard.
            discard_inserted(added_since(older), rows);
            asoc_max_id = 0;
            continue;
        }
        if (conv.c.output[0])
            file_conversion_report(&conv.c, name);
        std::vector<EntityNode*> nodes = added_since(older);
        bool again = false;
        for (;;) {
            sys_go_on = 1;
            // After a move, or a move given up, the dialog comes up again, so several moves add up
            // until the insertion is kept or dropped.
            int choice = file_choice3_dialog(0, m.conversion, m.has_texts);
            if (sys_go_on && choice == 1) {
                double dx, dy;
                if (ask_move(&dx, &dy))
                    move_inserted(nodes, dx, dy);
                continue;
            }
            if (sys_go_on && choice == 0) {
                // Reading showed the insertion highlighted; kept, it takes
                // its own colours.
                ent_true_colour = 1;
                for (EntityNode* n : nodes)
                    if (!ent_is_head(n))
                        ent_redraw(n);
                // Done only on acceptance, so a discarded insertion uses up no ids.
                drw_header[DRW_HDR_LAST_ID] += asoc_max_id;
                drw_modified = 1;
                break;
            }
            // Discard, Esc or Back.
            again = inp_back && !inp_break;
            // Both ways out of the insertion without keeping it pass here; only a Back brings the
            // file dialog up again.
            discard_inserted(nodes, rows);
            break;
        }
        asoc_max_id = 0;
        if (!again)
            break;
    }
    fio_drawing_kind = kept_kind;
    asoc_max_id = 0;
}

namespace {

// The placement of copies of a block template.
struct Placement {
    std::vector<EntityNode*> nodes;   // the template, oldest first
    double px = 0, py = 0;         // insertion point
    double ox = 0, oy = 0;         // reference offset
    double angle = 0, scale = 1;
    // While a flag is unset its transformation is skipped entirely, not applied with a neutral
    // value.
    bool angle_set = false, scale_set = false;
};
// The motion hook receives nothing but coordinates, so the placement reaches it through this
// pointer. It refers to a local of file_insert_block and must be null again before that local
// goes.
Placement* placing;

const std::vector<EntityNode*>& template_nodes(const Placement& p) { return p.nodes; }

// The order matters: the shift comes first, so that rotation and scaling turn about the insertion
// point and the template's origin stays on it. For insertion point (10, 10), angle 90 and scale 3,
// the template point (2, 0) goes to (12, 10), then (10, 12), then (10, 16).
void place_record(const Placement& p, EntityRecord* rec)
{
    ed_ent_translate(rec, p.px, p.py);
    if (p.angle_set)
        ed_ent_rotate(rec, p.px, p.py, p.angle);
    if (p.scale_set)
        ed_ent_scale(rec, p.px, p.py, p.scale);
}

// The preview at the insertion point: every template entity but the points,
// placed and drawn in exclusive-or into the marker.
void show_preview(const Placement& p)
{
    scr_mark_delete(BLOCK_PREVIEW_MARK);
    EntityRecord* rec = new (std::nothrow) EntityRecord;
    if (!rec)
        ent_out_of_memory();
    // The drawing mode is global; it must return to 1 after the marker is closed, or later drawing
    // would also be in exclusive-or.
    scr_set_draw_mode(0);
    scr_mark_set_origin(p.px, p.py);
    scr_mark_begin(BLOCK_PREVIEW_MARK, 0);
    for (EntityNode* n : template_nodes(p)) {
        if ((n->type & 0xff) == ENT_POINT)
            continue;
        ent_get(rec, n);
        place_record(p, rec);
        ent_draw_record(rec);
    }
    scr_mark_end();
    scr_set_draw_mode(1);
    scr_restore_colour();
    delete rec;
}

// Runs on pointer motion during the point prompt. The offset added here is the same one added to
// the point finally taken, so the copy lands where the preview stood.
void follow_pointer(double x, double y)
{
    if (!placing)
        return;
    placing->px = x + placing->ox;
    placing->py = y + placing->oy;
    show_preview(*placing);
}

// One copy at the insertion point, its own undo step; the list head before
// it.
EntityNode* place_copy(const Placement& p)
{
    // Returned so that added_since can find exactly this copy, which the reference choice needs to
    // delete it again.
    EntityNode* before = ent_list_head;
    ++ent_undo_step;
    EntityRecord* rec = new (std::nothrow) EntityRecord;
    if (!rec)
        ent_out_of_memory();
    // Reading the template left the highlight on; a copy is drawn in its own
    // colours.
    ent_true_colour = 1;
    // The template runs oldest first, so the copies enter the list in the order of the originals
    // and a block head still follows the members it stands for.
    for (EntityNode* n : template_nodes(p)) {
        ent_get(rec, n);
        place_record(p, rec);
        asoc_links_keep_geom(0, rec);
        int t = rec->type & ENT_TYPE_MASK;
        ent_add(t == ENT_BLOCK || t == ENT_GROUP ? 0 : 1, 1, rec);
    }
    delete rec;
    drw_modified = 1;
    return before;
}

// The choice of the numbered menu on the switch action; 0 when Esc left
// the input.
int placement_option(Placement* p)
{
    static const int items[] = {MSG(1174), MSG(1175), MSG(1176), MSG(1622), MSG(1724), MSG(3541), MSG(6446)};
    // The menu answers with the digit of the choice.
    int choice = ngmenu1(7, 0, items) - '0';
    sys_go_on = 1;
    inp_break = inp_back = 0;
    switch (choice) {
    case 1: {
        // The prompt works on a copy, so Esc leaves the angle set earlier in force.
        double a = p->angle;
        inp_switch_allowed = 1;
        scr_prompt_clear();
        prompt_append(msg_text(MSG(1177)));
        prompt_read_real(1, 1, &a);
        inp_switch_allowed = 0;
        // The switch action at the number prompt changes to giving the angle through
        // inp_get_angle, starting from the same working value.
        if (inp_switch_hit) {
            inp_switch_hit = 0;
            sys_go_on = 1;
            inp_get_angle(&a);
        }
        if (sys_go_on)
            p->angle = a, p->angle_set = true;
        break;
    }
    case 2:
        for (;;) {
            double s = p->scale;
            scr_prompt_clear();
            prompt_append(msg_text(MSG(1178)));
            sys_go_on = 1;
            prompt_read_real(1, 1, &s);
            if (!sys_go_on)
                break;
            // Scales below 0.01, zero and negative ones included, are refused with a beep and
            // asked for again; Esc keeps the former scale.
            if (s < 0.01) {
                scr_beep();
                continue;
            }
            p->scale = s, p->scale_set = true;
            break;
        }
        break;
    case 3:
    case 4: {
        int side = 0;
        inp_pick_segment_side(msg_text(choice == 3 ? MSG(1179) : MSG(1180)), &side);
        if (sys_go_on)
            p->angle = inp_angle_segment_side(inp_picked_segment, side, choice == 3), p->angle_set = true;
        break;
    }
    case 5:
        p->px = view_user_origin[0] + p->ox, p->py = view_user_origin[1] + p->oy;
        break;
    case 6:
        // The inverse of the drawing's scale value: 2 gives a factor of 0.5. It replaces a scale
        // entered before and is not multiplied with it.
        p->scale = 1.0 / drw_values[DRW_VAL_SCALE], p->scale_set = true;
        break;
    case 7:
        // Converts between inches and millimetres by the drawing's unit setting: with 1 a length
        // of 2 becomes 50.8, otherwise 50.8 becomes 2. Choosing it twice has no further effect, as
        // the factor is set anew.
        p->scale = drw_header[DRW_HDR_UNITS] == 1 ? 25.4 : 1.0 / 25.4, p->scale_set = true;
        break;
    default:
        break;
    }
    // Read before restore_input clears it. Only a break ends the placement; Back merely leaves the
    // menu.
    int go_on = !inp_break;
    restore_input();
    return go_on;
}

// The new reference offset after a copy placed at P and the point Q of it
// that is to lie under the cursor.
void new_reference(Placement* p, double qx, double qy)
{
    double a = p->angle_set ? p->angle * PI / 180 : 0, s = p->scale_set ? p->scale : 1;
    if (!p->angle_set && !p->scale_set) {
        // With neither angle nor scale the offset is simply P - Q. For a copy at (10, 10) and Q at
        // (12, 11) it is (-2, -1), and a cursor at (12, 11) then gives the insertion point (10,
        // 10) again.
        p->ox = p->px - qx, p->oy = p->py - qy;
        return;
    }
    double c = std::cos(a), sn = std::sin(a);
    double nx = p->px - p->ox + (c * p->ox - sn * p->oy) / s;
    double ny = p->py - p->oy + (sn * p->ox + c * p->oy) / s;
    double vx = nx - qx, vy = ny - qy;
    p->ox = (c * vx + sn * vy) / s;
    p->oy = (-sn * vx + c * vy) / s;
}

// The entities stored since older made one block, named after the file
// and based at its origin, so that each copy placed is one block: blocks
// among them become nested blocks of it.
void template_as_block(EntityNode* older, const char* name)
{
    std::vector<EntityNode*> nodes = added_since(older);
    if (nodes.empty())
        return;
    int attrs = 0;
    for (EntityNode* n : nodes) {
        // Existing top-level heads are marked as nested before the new head is added over them.
        // Attributes are counted only if they do not already belong to a block.
        if (blk_is_top_head(n))
            n->type = (int16_t)(n->type | ENT_NESTED_HEAD);
        else if ((n->type & ENT_TYPE_MASK) == ENT_ATTRIBUTE && !(n->type & ENT_MEMBER))
            ++attrs;
    }
    // The name is cut to 80 characters; the stored length counts the closing NUL, so a name of 5
    // characters gives 6.
    std::string base = file_base_name(name).substr(0, 80);
    EntityRecord* head = new (std::nothrow) EntityRecord;
    if (!head)
        ent_out_of_memory();
    std::memset(head, 0, sizeof *head);
    head->type = ENT_BLOCK;
    head->colour = 1;
    head->line_type = 1;
    head->level = (int16_t)drw_header[1];
    head->n_ints = 8;
    head->ints[0] = 1;   // the base point alone
    head->ints[1] = (int16_t)nodes.size();
    head->ints[2] = (int16_t)attrs;
    std::memcpy(head->text, base.c_str(), base.size() + 1);
    head->n_text = (int16_t)(base.size() + 1);
    head->n_reals = 4;
    head->reals[3] = 1;
    // Its box and its members' bits come from the run under it.
    ent_add(0, 1, head);
    delete head;
}

// Loads the template by the block name's kind: 1 loaded, 0 back to the
// file dialog after the message.  A DXF file comes in as one block.
int load_template(char* name, int kind)
{
    // Declared at the top so that the converted file outlives the read: source may point into it,
    // and its folder is removed on return.
    Converted conv;
    const char* source = name;
    if (kind == 3) {
        if (!file_convert_foreign(3, 1, name, &conv.c))
            return 0;
        source = conv.c.output;
        kind = 0;
    }
    if (kind == 0 && !file_binary_form(source)) {
        prompt_notice(MSG(536));
        char program[100];
        sys_program_path("cbk", program);
        // The argument list is ended by the null pointer.
        const char* args[] = {program, source, "-nc", nullptr};
        file_run_program(program, args);
        scr_prompt_clear();
        // Success is judged by the file itself, which must now have a known binary form, and not
        // by a result of the program.
        if (!file_binary_form(source)) {
            dlg_message(msg_text(MSG(1172)), 0);
            return 0;
        }
    } else if (kind == 1 && !text_magic(name)) {
        dlg_message(msg_text(MSG(1742)), 0);
        return 0;
    }
    // Placing, converting and base point stay at zero, unlike in the insertion of a drawing: the
    // template is stored as it is read, and place_record positions each copy.
    FileMerge m = {};
    m.form = kind == 1 ? FILE_FORM_BKA : FILE_FORM_BKB;
    EntityNode* older = ent_list_head;
    // Entities stored before the failure are left for the caller, which holds the list head and
    // the row count from before.
    if (!file_merge_read(source, &m))
        return 0;
    if (conv.c.output[0]) {
        if (m.added > 0)
            template_as_block(older, name);
        file_conversion_report(&conv.c, name);
    }
    return 1;
}

} // namespace

// Mode 1 asks for the file and for points until the input ends. Mode 0 takes the name from given
// and places a single copy at (x, y) with the inverse drawing scale, without asking.
void file_insert_block(int mode, int x, int y, int, int, char* given)
{
    for (;;) {
        char name[NAME_SIZE] = "";
        Placement p;
        if (mode == 0) {
            std::snprintf(name, sizeof name, "%s", given ? given : "");
            p.scale = 1.0 / drw_values[DRW_VAL_SCALE], p.scale_set = true;
        }
        // The file.
        bool loaded = false;
        int32_t kept_step = ent_undo_step, rows = 0;
        EntityNode* before = nullptr;
        while (!loaded) {
            restore_input();
            if (mode == 1) {
                if (file_preset_active) {
                    // The preset name serves once: if that file is refused, the next pass opens
                    // the file dialog.
                    file_preset_active = 0;
                    std::snprintf(name, sizeof name, "%s", file_preset_name);
                } else if (dlg_file_select(3, name, msg_text(MSG(1167))) != 1 || !sys_go_on) {
                    return;
                }
            }
            scr_prompt_clear();
            int kind = 0;
            if (!fio_check_block_name(name, 0)) {
                dlg_message(msg_text(MSG(1169)), 0);
            } else if (kind = fio_block_kind, !exists(name)) {
                say_name(MSG(1170), name);
            } else if (!readable(name)) {
                say_name(MSG(4904), name);
            } else {
                kept_step = ent_undo_step;
                // The template is stored under step 0, apart from the numbered steps of the
                // copies. The real step is put back right after the load, whether it succeeded or
                // not.
                ent_undo_step = 0;
                before = ent_list_head;
                rows = asoc_group_count;
                loaded = load_template(name, kind) != 0;
                ent_undo_step = kept_step;
                if (!loaded) {
                    // Whatever a refused file left is no template.
                    for (EntityNode* n : added_since(before))
                        ent_delete(n, 1, 1);
                    asoc_groups_truncate(rows);
                }
            }
            // Without a dialog there is no other name to try, so a refused file ends the command.
            if (!loaded && mode == 0)
                return;
        }
        ++ent_undo_step;
        std::vector<EntityNode*> loaded_nodes = added_since(before);
        if (loaded_nodes.empty()) {
            dlg_message(msg_text(MSG(2147)), 0);
            return;
        }
        // added_since gives the newest first; the template needs the oldest first, hence the
        // reverse iterators.
        p.nodes.assign(loaded_nodes.rbegin(), loaded_nodes.rend());
        int placed = 0;
        if (mode == 0) {
            p.px = x, p.py = y;
            place_copy(p);
            placed = 1;
        }
        bool back = false;
        while (mode == 1) {
            bool reference = false;
            placing = &p;
            void (*kept_hook)(double, double) = inp_motion_hook;
            // The former hook is kept and put back before the answer is examined, so that neither
            // an option, a copy nor an end of input leaves a hook to this placement behind.
            inp_motion_hook = follow_pointer;
            inp_switch_allowed = inp_switch2_allowed = 1;
            double cx, cy;
            int got = point(MSG(1173), &cx, &cy);
            inp_switch_allowed = inp_switch2_allowed = 0;
            if (inp_switch2_hit) {
                inp_switch2_hit = 0;
                scr_mark_delete(BLOCK_PREVIEW_MARK);
                // The hook is still set here, so the preview keeps following the pointer while the
                // point for the reference choice is given.
                got = point(MSG(1181), &cx, &cy);
                reference = true;
            }
            inp_motion_hook = kept_hook;
            placing = nullptr;
            scr_mark_delete(BLOCK_PREVIEW_MARK);
            if (inp_switch_hit) {
                inp_switch_hit = 0;
                sys_go_on = 1;
                if (!placement_option(&p))
                    break;
                show_preview(p);
                continue;
            }
            if (!got) {
                back = inp_back && !inp_break;
                break;
            }
            p.px = cx + p.ox, p.py = cy + p.oy;
            EntityNode* older = place_copy(p);
            ++placed;
            if (!reference)
                continue;
            double qx, qy;
            int have_q = point(MSG(1182), &qx, &qy);
            // This copy existed only so that a point could be picked on it. It is removed and
            // taken off the count, whether or not the point was given; without one the old offset
            // stays.
            for (EntityNode* n : added_since(older))
                ent_delete(n, 1, 1);
            --placed;
            view_redraw();
            if (have_q)
                new_reference(&p, qx, qy);
            restore_input();
        }
        // The end: the marker and the template go.
        scr_mark_delete(BLOCK_PREVIEW_MARK);
        // Deletes the template on each way out of the placement loop, whether or not a copy was
        // placed. The copies are entities of their own and stay.
        for (EntityNode* n : template_nodes(p))
            ent_delete(n, 1, 1);
        // The group rows that came with the template are cut away only if no copy was placed.
        if (!placed)
            asoc_groups_truncate(rows);
        con_error = 0;
        scr_mark_clear_all();
        ent_true_colour = 1;
        // Back starts over with the file dialog and a new Placement, so angle, scale and offset
        // are not carried over to the next block.
        if (!back)
            return;
        mode = 1;
    }
}
