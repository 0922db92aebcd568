/*
 * Wraps prompt, point, pick and dialog input so that the drawing commands treat its outcome alike.
 * Each input sets sys_go_on first; when it is clear afterwards the input ended without a value,
 * inp_back standing for Delete and inp_break for Esc. took_switch, stepped_back, resume and refuse
 * read such flags and reset them before the command asks again. The other functions draw temporary
 * marks, store records with the current attributes and run the common part of the settings
 * dialogs.
 */
#include "draft2d/draw/ed_input.h"

#include <cstdio>
#include <cstring>

#include "command/inp_point.h"
#include "command/inp_select.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/scr_arc.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"

namespace ed_input {

// The prompt area cleared and the catalogue text printed before a typed value.
void ask(int msg)
{
    scr_prompt_clear();
    prompt_append(msg_text(msg));
}

void read_reals(int msg, int n, double* v)
{
    ask(msg);
    sys_go_on = 1;
    prompt_read_real(1, n, v);
}

void read_ints(int msg, int n, int* v)
{
    ask(msg);
    sys_go_on = 1;
    prompt_read_int(1, n, v);
}

// Points of these commands: a fresh point input (sub-state 0).
void get_point(int msg, int kind, double* x, double* y)
{
    uint8_t flag = 1;
    inp_point_state = 0;
    sys_go_on = 1;
    inp_get_point(msg_text(msg), kind, &flag, x, y);
}

int pick_entity(int msg, int kinds, EntityNode** node, double* x, double* y)
{
    int result = 0;
    double rect[4];
    uint8_t flag = 1;
    *node = nullptr;
    *x = *y = 0;
    ent_sel_scope = 0;
    ent_sel_kinds = kinds;
    sys_go_on = 1;
    inp_pick_entity(msg_text(msg), 0, &flag, &result, rect, x, y, node);
    // The filter goes back to 0, not to its former value, so a caller with a filter of its own has
    // to set it again.
    ent_sel_kinds = 0;
    return result;
}

// A switch action ended the input: takes it back and says so.
int took_switch()
{
    // The hit is used up here and a second call returns 0. Callers ask this before they test
    // sys_go_on.
    if (!inp_switch_hit) return 0;
    inp_switch_hit = 0;
    sys_go_on = 1;
    return 1;
}

int took_switch2()
{
    if (!inp_switch2_hit) return 0;
    inp_switch2_hit = 0;
    sys_go_on = 1;
    return 1;
}

int resume()
{
    // After Esc the flags stay as they are, so that the callers further out see them too.
    if (inp_break) return 0;
    sys_go_on = 1;
    inp_back = 0;
    return 1;
}

// A refused value: the message waits for a key; 0 when Esc ended it.
void mark_arc(int id, double cx, double cy, double r, double a0, double a1, int colour)
{
    // A negative radius is drawn by its size.
    ArcGeom a = {cx, cy, r < 0 ? -r : r, a0, a1};
    scr_set_draw_mode(0);
    scr_set_pen(colour, 1);
    scr_mark_set_origin(cx, cy);
    scr_mark_begin(id, 110);
    scr_draw_arc(&a);
    scr_mark_end();
    scr_set_draw_mode(1);
    scr_restore_colour();
}

void mark_segment(int id, double x0, double y0, double x1, double y1, int colour, int line_type)
{
    double seg[4] = {x0, y0, x1, y1};
    scr_set_draw_mode(0);
    scr_set_pen(colour, line_type);
    scr_mark_set_origin(x0, y0);
    scr_mark_begin(id, 6);
    scr_segment(seg);
    scr_mark_end();
    scr_set_draw_mode(1);
    scr_restore_colour();
}

int refuse(int msg)
{
    dlg_message(msg_text(msg), 1);
    // As in resume, a step back made while the message was up is forgotten.
    if (inp_break) return 0;
    sys_go_on = 1;
    inp_back = 0;
    return 1;
}

// Delete (not Esc) ended the input: taken back, 1 to step back.
int stepped_back()
{
    // Esc wins when both flags are set.
    if (!inp_back || inp_break) return 0;
    inp_back = 0;
    sys_go_on = 1;
    return 1;
}

int store(int type, const double* reals, int n)
{
    EntityRecord e;
    // Fields not filled below stay zero. n must fit the reals of the record, as the copy has no
    // limit of its own.
    std::memset(&e, 0, sizeof e);
    e.type = (int16_t)type;
    ent_head_set_attr(&e);
    e.n_reals = (int16_t)n;
    for (int i = 0; i < n; ++i) e.reals[i] = reals[i];
    return ent_add(1, 1, &e) == -1 ? -1 : 0;
}

int store_polyline(const double* xy, int n)
{
    EntityRecord e;
    std::memset(&e, 0, sizeof e);
    e.type = ENT_LINE;
    ent_head_set_attr(&e);
    e.n_ints = 2;
    // ints[0] is the number of points and ints[1] stays 0; 5 points make 10 reals.
    e.ints[0] = (int16_t)n;
    e.n_reals = (int16_t)(2 * n);
    for (int i = 0; i < 2 * n; ++i) e.reals[i] = xy[i];
    return ent_add(1, 1, &e) == -1 ? -1 : 0;
}

DialogButtons add_ok_back_cancel(DialogForm** form, int ok_flags)
{
    DialogButtons b;
    dlg_add_row_break(form);
    b.ok = dlg_add_button(form, 3, msg_text(MSG(2853)), "", 0, 0, 3, 1, ok_flags, -1);
    b.back = dlg_add_button(form, 3, msg_text(MSG(2839)), "", 0, 0, 3, 2, 0, -1);
    b.cancel = dlg_add_button(form, 3, msg_text(MSG(2837)), "", 0, 0, 3, 3, 0, -1);
    return b;
}

bool field_text(DialogForm* f, int field, int fired, const char* fired_text, char* text)
{
    if (fired == field) std::snprintf(text, DLG_TEXT_SIZE, "%s", fired_text);
    else dlg_get_value(f, nullptr, text, DLG_WHAT_TEXT, field);
    if (text[0]) return true;
    dlg_message(msg_text(MSG(2961)), 0);
    return false;
}

bool left_dialog(const DialogButtons& b, int item, bool fired, int* run)
{
    // Cancel leaves the same flags as Esc and Back the same as Delete, so a command can test a
    // dialog like a point input.
    if ((fired && item == b.cancel) || item == DLG_ITEM_CANCEL) {
        sys_go_on = 0, inp_break = 1, *run = 0;
        return true;
    }
    if ((fired && item == b.back) || item == DLG_ITEM_BACK) {
        sys_go_on = 0, inp_back = 1, *run = 0;
        return true;
    }
    return false;
}

bool next_item(DialogForm* f, const DialogButtons& b, int* run, int* item, bool* fired, char* text)
{
    int value;
    while (dlg_run(run, f, item, &value, text)) {
        // Rounds with another run value bring no item; a value of -1 below means that the item was
        // reached but did not fire.
        if (*run != 1) continue;
        *fired = value != -1;
        if (!left_dialog(b, *item, *fired, run)) return true;
    }
    return false;
}

}  // namespace ed_input
