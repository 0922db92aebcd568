// The torsion check of a shaft cross-section: the stress of a twisting
// moment on a section modulus, typed or computed for one of six shapes.
#include <cstdio>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "mech/calc/calc_commands.h"
#include "mech/calc/calc_dlg.h"
#include "mech/calc/calc_torsion.h"
#include "ui/inp_state.h"

namespace {

// The lowest value the number fields accept, so that zero is refused; it is also the step by which
// one dimension must exceed another.
const double TINY = 1e-10;

// A sub-dialog ended by Cancel (not by Back or a plain close).
bool cancelled()
{
    return !sys_go_on && !inp_back;
}

// Back in a sub-dialog returns like a plain close.
void plain_close(CalcForm& c)
{
    c.close();
    sys_go_on = 1;
    inp_back = 0;
}

// One shape's dialog: its picture, label and fields, and the modulus of the
// accepted values.
struct ShapeField {
    // Message numbers: label stands at the field, name and error go to the field check for its
    // messages.
    int label, name, error;
    double minimum;   // below 0: just above the value of the other field
};

struct Shape {
    const char* picture;
    int cells_w, cells_h;
    int label;
    int fields;
    ShapeField field[2];
};

// Rows are indexed by SectionShape and must keep its order. The fields of a row must stand in the
// argument order of the shape's modulus function, as their values are passed on by position. A
// minimum of -1 marks the larger dimension: the second field of the hollow circle and the ellipse,
// but the first of the rectangle.
const Shape shapes[SECTION_SHAPES] = {
    {"circle", 9, 4, MSG(4553), 1, {{MSG(4554), MSG(4556), MSG(4541), TINY}, {}}},
    {"h_circle", 14, 6, MSG(4557), 2, {{MSG(4558), MSG(4560), MSG(4541), TINY}, {MSG(4559), MSG(4556), MSG(4561), -1}}},
    {"ellipse", 14, 6, MSG(4562), 2, {{MSG(4563), MSG(4565), MSG(4541), TINY}, {MSG(4564), MSG(4566), MSG(4567), -1}}},
    {"square", 9, 4, MSG(4568), 1, {{MSG(4569), MSG(4570), MSG(4541), TINY}, {}}},
    {"rectangle", 14, 6, MSG(4571), 2, {{MSG(4572), MSG(4574), MSG(4575), -1}, {MSG(4573), MSG(4576), MSG(4541), TINY}}},
    {"hexagon", 9, 4, MSG(4577), 1, {{MSG(4578), MSG(4579), MSG(4541), TINY}, {}}},
};

// v holds the values in the field order of shapes; for shapes with one field, v[1] is not read.
// The default branch takes the hexagon, so an index outside the enum would be computed as one too.
double modulus(int shape, const double* v)
{
    switch (shape) {
    case SECTION_CIRCLE: return calc_section_w_circle(v[0]);
    case SECTION_HOLLOW_CIRCLE: return calc_section_w_hollow_circle(v[0], v[1]);
    case SECTION_ELLIPSE: return calc_section_w_ellipse(v[0], v[1]);
    case SECTION_SQUARE: return calc_section_w_square(v[0]);
    case SECTION_RECTANGLE: return calc_section_w_rectangle(v[0], v[1]);
    default: return calc_section_w_hexagon(v[0]);
    }
}

// The dialog of one shape: on Calculate it stores W and sets the shape
// index to -1.
void shape_dialog(int which, double* w, int* shape_index)
{
    const Shape& s = shapes[which];
    CalcForm c(msg_text(MSG(4552)));
    DialogForm** fm = &c.form;
    dlg_add_label(fm, msg_text(s.label), -1, -1);
    int field[2] = {-1, -1};
    for (int i = 0; i < s.fields; ++i) {
        int rows = s.fields == 2 ? 2 : 0, slot = s.fields == 2 ? i + 1 : 0;
        field[i] = dlg_add_field(fm, msg_text(s.field[i].label), "", 9, 0, rows, slot, i == 0 ? DLG_F_FOCUS : 0, -1);
    }
    dlg_add_row_break(fm);
    int b_calc = dlg_add_button(fm, 3, msg_text(MSG(4555)), "", 0, 0, 3, 1, 0, -1);
    int b_back = dlg_add_button(fm, 3, msg_text(MSG(2839)), "", 0, 0, 3, 2, 0, -1);
    int b_cancel = dlg_add_button(fm, 3, msg_text(MSG(2837)), "", 0, 0, 3, 3, 0, -1);
    char fname[SYS_DIR_SIZE];
    std::snprintf(fname, sizeof fname, "%s%s.dwb", sys_data_dir, s.picture);
    int picture = dlg_add_picture(fm, fname, s.cells_w, s.cells_h, 0, 1, 0, -1);
    if (picture >= 0)
        dlg_set_item_column(c.form, picture, 1);

    double value[2] = {0, 0};
    // The minimum of a field: its own, or just above the other field's
    // value (the first's read in the same pass, the second's last accepted).
    auto test = [&](int i) {
        // For a hollow circle with an accepted d of 30, D has to be at least 30 plus TINY, so
        // equal diameters are refused. While the other field has no accepted value it counts as 0,
        // and the limit is just above zero.
        double minimum = s.field[i].minimum >= 0 ? s.field[i].minimum : value[1 - i] + TINY;
        if (dlg_check_real_field(c.form, c.item, field[i], msg_text(s.field[i].name), &value[i],
                                 msg_text(s.field[i].error), c.text, minimum, 0, 1, 0, 0))
            return true;
        c.focus(field[i]);
        return false;
    };
    while (c.turn()) {
        int e = c.item;
        if (e == b_cancel) {
            c.cancel();
            return;
        }
        if (e == b_back) {
            plain_close(c);
            return;
        }
        // An entry that passes moves the focus to the next field, and from the last one to
        // Calculate; a refused entry keeps it, because test has put it back on the field.
        for (int i = 0; i < s.fields; ++i)
            if (e == field[i] && test(i))
                c.focus(i + 1 < s.fields ? field[i + 1] : b_calc);
        if (e == b_calc) {
            bool ok = true;
            // Stops at the first refused field, so the user gets one message and the focus stays
            // where the correction is needed.
            for (int i = 0; i < s.fields && ok; ++i)
                ok = test(i);
            if (ok) {
                *w = modulus(which, value);
                *shape_index = SECTION_NONE;
                c.close();
                return;
            }
        }
        c.end_pass(b_cancel);
    }
    // Reached when the loop ends by itself and not through a button; a Back that ended it is
    // turned into a plain close here too.
    if (inp_back) {
        sys_go_on = 1;
        inp_back = 0;
    }
}

} // namespace

// *shape_index is written only on a pick, so the caller has to preset it to SECTION_NONE to notice
// that nothing was chosen.
void calc_section_pick_shape(int* shape_index)
{
    int picked = 0;
    int r = calc_choose_messages(MSG(4545), MSG_SPAN(4546, SECTION_SHAPES), SECTION_SHAPES, 15, 6, &picked, nullptr);
    if (r == CALC_LIST_PICKED)
        *shape_index = picked;
}

// These six share one signature so that calc_section_stress can call them through a table indexed
// by shape.
void calc_section_circle(double* w, int* shape) { shape_dialog(SECTION_CIRCLE, w, shape); }
void calc_section_hollow_circle(double* w, int* shape) { shape_dialog(SECTION_HOLLOW_CIRCLE, w, shape); }
void calc_section_ellipse(double* w, int* shape) { shape_dialog(SECTION_ELLIPSE, w, shape); }
void calc_section_square(double* w, int* shape) { shape_dialog(SECTION_SQUARE, w, shape); }
void calc_section_rectangle(double* w, int* shape) { shape_dialog(SECTION_RECTANGLE, w, shape); }
void calc_section_hexagon(double* w, int* shape) { shape_dialog(SECTION_HEXAGON, w, shape); }

// The modulus can be typed or filled in from a shape dialog; either way Calculate takes it from
// the field. The function returns 1 however the dialog ended.
int calc_section_stress()
{
    calc_start();
    double moment = 0, w = 0, allowed = 0;
    int shape = SECTION_NONE;
    // Must stay in the order of SectionShape, since the picked index selects the entry.
    static void (*const dialogs[SECTION_SHAPES])(double*, int*) = {
        calc_section_circle, calc_section_hollow_circle, calc_section_ellipse,
        calc_section_square, calc_section_rectangle,     calc_section_hexagon};

    CalcForm c(msg_text(MSG(4529)));
    DialogForm** fm = &c.form;
    dlg_add_label(fm, msg_text(MSG(4530)), -1, -1);
    int f_moment = dlg_add_field(fm, msg_text(MSG(4531)), "", 11, 0, 2, 1, DLG_F_FOCUS, -1);
    int f_w = dlg_add_field(fm, msg_text(MSG(4532)), "", 11, 0, 2, 2, 0, -1);
    int b_shape = dlg_add_button(fm, 3, msg_text(MSG(4533)), "", 0, 0, 0, 0, 0, -1);
    int f_allowed = dlg_add_field(fm, msg_text(MSG(4534)), "", 11, 0, 0, 0, 0, -1);
    dlg_add_row_break(fm);
    dlg_add_label(fm, msg_text(MSG(4535)), -1, -1);
    int f_verdict = dlg_add_field(fm, "        ", "", 21, 0, 0, 0, DLG_F_DISABLED, -1);
    int l_stress = calc_add_label(fm, msg_text(MSG(4538)), 12, -1);
    int l_safety = calc_add_label(fm, msg_text(MSG(4539)), 12, -1);
    int b_calc = dlg_add_button(fm, 3, msg_text(MSG(4540)), "", 0, 0, 3, 1, 0, -1);
    int b_back = dlg_add_button(fm, 3, msg_text(MSG(2839)), "", 0, 0, 3, 2, 0, -1);
    int b_cancel = dlg_add_button(fm, 3, msg_text(MSG(2837)), "", 0, 0, 3, 3, 0, -1);

    // True when the field holds an accepted value, which is then in *out; otherwise the focus is
    // back on the field and the caller ends its pass.
    auto check = [&](int field, int name, double* out) {
        if (dlg_check_real_field(c.form, c.item, field, msg_text(name), out, msg_text(MSG(4541)), c.text, TINY, 0,
                                 1, 1, 0))
            return true;
        c.focus(field);
        return false;
    };
    // The handler returns false only where a cancelled sub-dialog has made it close the form; a
    // refused field returns true and leaves the dialog open.
    calc_dialog_loop(c, b_cancel, b_back, [&] {
        int e = c.item;
        char v[200];
        if (e == b_shape) {
            // Without this reset, leaving the list by Back would keep an earlier shape and open
            // its dialog.
            shape = SECTION_NONE;
            calc_section_pick_shape(&shape);
            // Cancel in the list or in a shape dialog ends the whole command, whereas Back there
            // only returns to this form.
            if (cancelled()) {
                c.close();
                return false;
            }
            if (shape != SECTION_NONE) {
                dialogs[shape](&w, &shape);
                if (cancelled()) {
                    c.close();
                    return false;
                }
                // SECTION_NONE now means success: the shape dialog sets it when it has stored w,
                // and leaves the index alone on Back.
                if (shape == SECTION_NONE) {
                    // Calculate reads this text again, so it works with the three decimals shown:
                    // a circle of 20 mm gives 1570.796.
                    std::snprintf(v, sizeof v, "%.3f", w);
                    c.set_field(f_w, v);
                    c.focus(f_w);
                }
            }
            return true;
        }
        bool calc = e == b_calc;
        // An entry in one field tests just that field. Calculate tests moment, modulus and allowed
        // stress in this order and stops at the first refused one, so the stress is never computed
        // from a zero modulus.
        if ((e == f_moment || calc) && !check(f_moment, MSG(4542), &moment))
            return true;
        if ((e == f_w || calc) && !check(f_w, MSG(4543), &w))
            return true;
        if (e == f_allowed || calc) {
            if (!check(f_allowed, MSG(4544), &allowed))
                return true;
            if (e == f_allowed)
                c.focus(b_calc);
        }
        if (calc) {
            CalcCheck check = {l_stress, MSG(4538), l_safety, MSG(4539), f_verdict, MSG(4536), MSG(4537), 2};
            calc_show_check(c, check, calc_torsion_stress(moment, w), allowed);
            c.focus(b_back);
        }
        return true;
    });
    return 1;
}
