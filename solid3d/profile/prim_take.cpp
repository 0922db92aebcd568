/*
 * Dialog values come either from a picked solid of the dialog's type or from two 3D points. Both
 * functions that read a solid take the same path: a guard object narrows picking while it lives, a
 * helper hides the dialogs, asks and tests the pick, and the guard's destructor gives the flags
 * back. A single value and a measured distance also go to the shared inp_last_distance and
 * expr_last_value; taking all values leaves those two alone.
 */
#include "solid3d/profile/prim_take.h"

#include <cmath>
#include <cstdio>

#include "command/inp_measure.h"
#include "core/con_reader.h"
#include "core/expr_eval.h"
#include "core/msg_catalog.h"
#include "solid3d/input/sol_hover.h"
#include "solid3d/input/sol_point.h"
#include "solid3d/mesh/sol_math.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/profile/prim_params.h"
#include "ui/dlg.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"
#include "core/msg_format.h"

namespace {

// While the user picks, only solids of the type can be hit: every other
// pickable solid has its pickable bit exchanged for the excluded one.
struct OnlyOfType {
    int type;
    bool any = false;
    explicit OnlyOfType(int t) : type(t)
    {
        // A solid stores its type plus 1, so a box (type 0) is found as 1. The search comes before
        // any flag changes: without a match nothing is excluded and the callers return -1 without
        // asking.
        for (SolidRecord* s = sol_list_head; s; s = s->next)
            if (s->primitive == type + 1) any = true;
        if (!any) return;
        for (SolidRecord* s = sol_list_head; s; s = s->next)
            if (s->primitive != type + 1 && (s->display_flags & SOL_DSP_PICKABLE))
                s->display_flags = (s->display_flags & ~SOL_DSP_PICKABLE) | SOL_DSP_EXCLUDED;
    }
    ~OnlyOfType()
    {
        if (!any) return;
        for (SolidRecord* s = sol_list_head; s; s = s->next)
            if (s->primitive != type + 1 && (s->display_flags & SOL_DSP_EXCLUDED))
                s->display_flags = (s->display_flags & ~SOL_DSP_EXCLUDED) | SOL_DSP_PICKABLE;
    }
};

// The picked solid of the type, with the dialogs hidden meanwhile; null
// when the user left or picked another.
SolidRecord* pick_of_type(const PrimitiveParams* params, const char* prompt)
{
    XDrawableRec *saved_drawable = nullptr, *saved_window = nullptr;
    dlg_hide_all(0, &saved_drawable, &saved_window);
    win_set_drawable(drawing_area_window);
    SolidRecord* s = nullptr;
    sol_pick(prompt, &s, 0, 0);
    scr_prompt_clear();
    // Comes before the result is tested, so the dialogs return also when the user left.
    dlg_hide_all(1, &saved_drawable, &saved_window);
    if (!sys_go_on || !s || s->primitive != params->type + 1 || !s->params) return nullptr;
    return s;
}

}  // namespace

int prim_take_value(char* text, PrimitiveParams* params, int index)
{
    OnlyOfType only(params->type);
    if (!only.any) return -1;
    char prompt[200];
    msg_format(prompt, sizeof prompt, MSG(4930), "s", params->params[index].label);
    SolidRecord* s = pick_of_type(params, prompt);
    if (!s || index >= s->param_count) return 0;
    double v = s->params[index];
    // "%g" keeps six significant digits: 123.45678 shows as 123.457, while the two globals get the
    // full value.
    snprintf(text, 64, "%g", v);
    inp_last_distance = v;
    expr_last_value = v;
    return 1;
}

int prim_take_values(PrimitiveParams* params, double* values)
{
    OnlyOfType only(params->type);
    if (!only.any) return -1;
    SolidRecord* s = pick_of_type(params, msg_text(MSG(4931)));
    if (!s) return 0;
    // Values past the solid's own parameter count keep what the caller put there.
    for (int k = 0; k < params->n_params && k < s->param_count; k++) values[k] = s->params[k];
    return 1;
}

void sol_pick_distance_text(char* text)
{
    text[0] = 0;
    Point3D a, b;
    sol_input_point(msg_text(MSG(4226)), &a.x, &a.y, &a.z);
    if (sys_go_on) {
        int marker = v3d_marker(0, 1, 1, &a);
        sol_input_point(msg_text(MSG(4227)), &b.x, &b.y, &b.z);
        // Stands before the test of sys_go_on, so it runs also when the second point was refused.
        v3d_marker(marker, 0, 0, nullptr);
        if (sys_go_on) {
            double d = sol_vec_length(b.x - a.x, b.y - a.y, b.z - a.z);
            snprintf(text, 32, "%g", d);
            inp_last_distance = d;
            expr_last_value = d;
        }
    }
    scr_prompt_clear();
}
