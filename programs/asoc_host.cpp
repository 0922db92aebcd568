// The inputs and dialogs of the parameter-group commands: selection,
// picking and point input of the command layer, the stage's key and icon
// choices, its end dialog, the parameter dialog, and the dimension
// creators the stage and the regeneration run.
#include "programs/asoc_host.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "annotate/dimension/dim_edit.h"
#include "annotate/dimension/dim_entity.h"
#include "annotate/dimension/dim_linear.h"
#include "annotate/dimension/dim_radius.h"
#include "command/inp_point.h"
#include "command/inp_select.h"
#include "core/con_menus.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "model2d/asoc_cmds.h"
#include "model2d/asoc_params.h"
#include "model2d/asoc_solve.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/lev_table.h"
#include "model2d/scr_output.h"
#include "model2d/view_cmds.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"

namespace {

int select(const char* prompt, int32_t kinds, int options)
{
    int kept_options = inp_sel_options;
    int32_t kept_kinds = ent_sel_kinds;
    ent_sel_kinds = kinds;
    inp_sel_options = options & ~ASOC_SEL_DRAW;
    inp_sel_contour_draw = (options & ASOC_SEL_DRAW) != 0;
    sys_go_on = 1;
    int id = inp_select_entities(prompt);
    inp_sel_options = kept_options;
    ent_sel_kinds = kept_kinds;
    return id;
}

EntityNode* pick(const char* prompt, int32_t kinds, double* x, double* y)
{
    for (;;) {
        int result = 0;
        double rect[4];
        uint8_t flag = 1;
        EntityNode* node = nullptr;
        int32_t kept = ent_sel_kinds;
        ent_sel_kinds = kinds;
        sys_go_on = 1;
        inp_pick_entity(prompt, 0, &flag, &result, rect, x, y, &node);
        ent_sel_kinds = kept;
        if (!sys_go_on) return nullptr;
        if (result == 1 && node && (ent_kind_mask(node->type) & kinds)) return node;
    }
}

// The switch key and Enter (ASOC_PT_*) for the next input; the switch
// allowance before, to be given back to input_result.
uint8_t input_options(int options)
{
    uint8_t kept = inp_switch_allowed;
    inp_switch_allowed = (options & ASOC_PT_SWITCH) != 0;
    inp_switch_hit = 0;
    inp_drag_state = (options & ASOC_PT_ACCEPT) ? 1 : 0;
    return kept;
}

// How the input ended (ASOC_POINT_*); the switch key and Enter let the
// command go on.
int input_result(bool got, uint8_t kept)
{
    inp_switch_allowed = kept;
    int r = ASOC_POINT_ENDED;
    if (got) r = ASOC_POINT_GOT;
    else if (inp_switch_hit) r = ASOC_POINT_SWITCH;
    else if (inp_drag_state == 2) r = ASOC_POINT_ACCEPT;
    else if (inp_back && !inp_break) r = ASOC_POINT_BACK;
    if (r == ASOC_POINT_SWITCH || r == ASOC_POINT_ACCEPT) sys_go_on = 1, inp_switch_hit = 0;
    inp_drag_state = 0;
    return r;
}

// Each point of the stage starts as a graphic input: a typed point does not
// leave the next one waiting for coordinates.
int get_point(const char* prompt, int options, double* x, double* y, EntityNode** line)
{
    uint8_t flag = 1;
    inp_point_state = 0;
    sys_go_on = 1;
    uint8_t kept = input_options(options);
    inp_snap_line_req = 1;
    inp_get_point(prompt, 0, &flag, x, y);
    inp_snap_line_req = 0;
    if (line) *line = inp_snap_line;
    return input_result(sys_go_on, kept);
}

int pick_switch(const char* prompt, int32_t kinds, int options, double* x, double* y, EntityNode** node)
{
    uint8_t kept = input_options(options);
    *node = pick(prompt, kinds, x, y);
    return input_result(*node != nullptr, kept);
}

int stage_key(const char* prompt, char* text, int size)
{
    // The prompt replaces what the last input left in the prompt area.
    scr_prompt_clear();
    prompt_print(prompt);
    int key = inp_wait_key();
    text[0] = 0;
    if (key == ASOC_KEY_MENU || cmd_pending_text[0] == '$') {
        std::snprintf(text, (size_t)size, "%s", cmd_pending_text);
        cmd_pending_text[0] = 0;
        return ASOC_KEY_MENU;
    }
    if (key == 27) sys_go_on = 0, inp_break = 1;
    return key;
}

// The stage's panel window while the stage runs; it closes with the stage.
XDrawableRec* stage_panel;

void icon_bar(int show)
{
    if (!show) {
        if (stage_panel && win_slot_of(stage_panel) >= 0) win_close_window(stage_panel);
        stage_panel = nullptr;
        return;
    }
    // The dimensioning icons are the panel "params" of the icon menus.
    int panel = -1;
    for (int p = 0; p < icon_panel_count; p++)
        if (!strcmp(icon_panels[p].name, "params")) panel = p;
    if (panel < 0) return;
    int before = win_registry_count;
    menu_icon_panel(2, panel, 0, 0, 0);
    if (win_registry_count > before) stage_panel = win_registry[win_registry_count - 1].window;
}

int end_dialog()
{
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(MSG(3173)), 60, -1);
    dlg_add_row_break(&f);
    int go_on = dlg_add_button(&f, 3, msg_text(MSG(3174)), "", 0, 0, 3, 1, 0, -1);
    int finish = dlg_add_button(&f, 3, msg_text(MSG(3175)), "", 0, 0, 3, 2, DLG_F_FOCUS, -1);
    int cancel = dlg_add_button(&f, 3, msg_text(MSG(3176)), "", 0, 0, 3, 3, 0, -1);
    int mode = 2, item, value, r = 2;
    char text[DLG_TEXT_SIZE];
    sys_go_on = 1;
    while (dlg_run(&mode, f, &item, &value, text)) {
        if (mode != 1) continue;
        bool fired = value != -1;
        if (item == DLG_ITEM_CANCEL || (fired && item == cancel)) r = 2, mode = 0;
        else if (fired && item == go_on) r = 0, mode = 0;
        else if (fired && item == finish) r = 1, mode = 0;
    }
    sys_go_on = 1;
    inp_break = 0;
    return r;
}

// The parameter dialog stays on screen from its first answer until the
// command closes it: while a dimension is picked for it, its status line
// says what the pick is for.
struct ParamDialog {
    DialogForm* form;
    char* list;
    int list_item, status_item, buttons[6];
};
ParamDialog param;

bool param_shown()
{
    int slot = -1;
    return param.form && dlg_find_registry_slot(&slot, param.form) >= 0;
}

void param_close()
{
    if (param_shown()) dlg_close(param.form);
    std::free(param.list);
    param = {};
}

int param_dialog(const char* const* lines, int count, const char* status)
{
    char* list = nullptr;
    for (int i = 0; i < count; ++i) dlg_strlist_add(&list, i, lines[i]);
    int mode = 1;
    if (param_shown()) {
        DlgList* l = reinterpret_cast<DlgList*>(dlg_item_at(param.form, param.list_item));
        dlg_add_choice_list(&param.form, list, "", 40, 6, l ? l->top : 0, count, 0, 1, 1, param.list_item);
        dlg_add_text(&param.form, status, 45, param.status_item);
        std::free(param.list);
    } else {
        // Closed by the window system or never opened.
        std::free(param.list);
        param = {};
        param.form = dlg_new(msg_text(MSG(2852)));
        param.list_item = dlg_add_choice_list(&param.form, list, "", 40, 6, 0, count, 0, 1, 1, -1);
        param.status_item = dlg_add_text(&param.form, status, 45, -1);
        dlg_add_row_break(&param.form);
        const int captions[] = {MSG(3134), MSG(3135), MSG(3136), MSG(3177), MSG(2853), MSG(2837)};
        for (int k = 0; k < 6; ++k)
            param.buttons[k] = dlg_add_button(&param.form, 3, msg_text(captions[k]), "", 0, 0, 6, k + 1,
                                              k == 4 ? DLG_F_FOCUS : 0, -1);
        mode = 2;
    }
    param.list = list;
    const int results[] = {ASOC_DLG_FIXED, ASOC_DLG_FORMULA, ASOC_DLG_APPLY, ASOC_DLG_MOVE, ASOC_DLG_OK,
                           ASOC_DLG_CANCEL};
    int item, value, r = ASOC_DLG_CANCEL;
    char text[DLG_TEXT_SIZE];
    sys_go_on = 1;
    bool answered = false;
    while (!answered && dlg_run(&mode, param.form, &item, &value, text)) {
        if (mode != 1) continue;
        bool fired = value != -1;
        if (item == DLG_ITEM_CANCEL || item == DLG_ITEM_BACK) {
            r = ASOC_DLG_CANCEL, answered = true;
        } else if (fired && item == param.list_item && value >= 0 && value < count) {
            r = value, answered = true;
        }
        for (int k = 0; k < 6; ++k)
            if (fired && item == param.buttons[k]) r = results[k], answered = true;
    }
    // A dialog left by Esc or the window's close button is gone.
    if (!answered) param.form = nullptr;
    sys_go_on = 1;
    inp_break = inp_back = 0;
    return r;
}

// The dialog's status line shows the text at once.
void param_status(const char* status)
{
    if (!param_shown()) return;
    dlg_add_text(&param.form, status, 45, param.status_item);
    dlg_show_modeless(param.form);
}

int enter_value(const char* prompt, double* v)
{
    char text[256] = "";
    int32_t iv = 0, choice = 0;
    sys_go_on = 1;
    // The dialog says by sys_go_on whether a value was given (OK or Enter).
    dlg_enter_value(3, 1, prompt, text, &iv, v, 0, &choice);
    int given = sys_go_on ? 1 : inp_back && !inp_break ? -1 : 0;
    sys_go_on = 1;
    inp_break = inp_back = 0;
    return given;
}

int enter_text(const char* prompt, char* out, int size)
{
    char text[256];
    std::snprintf(text, sizeof text, "%s", out);
    int32_t iv = 0, choice = 0;
    double rv = 0;
    sys_go_on = 1;
    dlg_enter_value(1, 1, prompt, text, &iv, &rv, 0, &choice);
    int given = sys_go_on ? 1 : inp_back && !inp_break ? -1 : 0;
    if (given == 1) std::snprintf(out, (size_t)size + 1, "%s", text);
    sys_go_on = 1;
    inp_break = inp_back = 0;
    return given;
}

DimRegenParams stage_params;

void run_dimension(int choice)
{
    std::memset(&stage_params, 0, sizeof stage_params);
    switch (choice) {
    case 0: dim_horizontal(0, 0, &stage_params); break;
    case 1: dim_horizontal(2, 0, &stage_params); break;
    case 2: dim_horizontal(1, 0, &stage_params); break;
    case 3: dim_vertical(0, 0, &stage_params); break;
    case 4: dim_vertical(2, 0, &stage_params); break;
    case 5: dim_vertical(1, 0, &stage_params); break;
    case 6: dim_diameter(0, &stage_params); break;
    case 7: dim_radius(0, &stage_params); break;
    default: break;
    }
}

// A dimension re-created without interaction from its points, placement and text.
EntityNode* recreate(int code, const double* p1, const double* p2, const double* place, const char* text, int len,
                     int parts, EntityNode* node)
{
    if (code != ASOC_HDIM && code != ASOC_VDIM && code != ASOC_RADIUS && code != ASOC_DIAMETER) return node;
    DimRegenParams* p = new DimRegenParams{};
    if (code == ASOC_RADIUS || code == ASOC_DIAMETER) {
        // The circle (centre and radius) and the absolute text point.
        p->geom[0] = p1[0], p->geom[1] = p1[1], p->geom[2] = p2[0], p->geom[3] = 0, p->geom[4] = 360;
        p->offset[0] = place[0], p->offset[1] = place[1];
    } else {
        bool swap = code == ASOC_HDIM ? p1[0] > p2[0] : p1[1] > p2[1];
        const double* a = swap ? p2 : p1;
        const double* b = swap ? p1 : p2;
        p->geom[DIM_P1X] = a[0], p->geom[DIM_P1Y] = a[1];
        p->geom[DIM_P2X] = b[0], p->geom[DIM_P2Y] = b[1];
        p->offset[0] = place[0] - a[0], p->offset[1] = place[1] - a[1];
    }
    std::memcpy(p->text, text, (size_t)(len < DIM_TEXT_MAX ? len : DIM_TEXT_MAX - 1));
    p->text_len = len + 1;
    p->text_lines = parts >= 3 ? 3 : 1;
    p->regenerate = 1;
    p->text_mode = 1;
    p->node = node;
    if (node) p->colour = node->colour, p->line_type = node->line_type, p->level = node->level;
    EntityNode* before = ent_list_head;
    if (code == ASOC_HDIM) dim_horizontal(0, 0, p);
    else if (code == ASOC_VDIM) dim_vertical(0, 0, p);
    else if (code == ASOC_RADIUS) dim_radius(0, p);
    else dim_diameter(0, p);
    delete p;
    return ent_list_head != before ? ent_list_head : node;
}

void redraw() { view_redraw(); }

int took_step_back()
{
    if (sys_go_on || inp_break || !inp_back) return 0;
    inp_back = 0;
    sys_go_on = 1;
    return 1;
}

void beep() { scr_beep(); }

void end_input() { sys_go_on = 0, inp_back = 0, inp_break = 1; }

void hot_key(int key) { inp_run_hot_key(key); }

}  // namespace

void asoc_host_install()
{
    asoc_ui_host = {select, pick, get_point, stage_key, icon_bar, end_dialog, param_dialog,
                    enter_value, enter_text, nullptr, redraw, beep, nullptr, took_step_back, end_input,
                    hot_key, param_status, param_close, pick_switch};
    asoc_expr_install();
    asoc_ui_host.run_dimension = run_dimension;
    asoc_ui_host.edit_dimension = dim_edit;
    asoc_dim_host.recreate = recreate;
    dim_pick_point_hook = asoc_pick_point;
}
