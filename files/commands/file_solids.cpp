// 3D part files: the selected solids saved in a drawing file of their own
// (no entity, only those solids and the groups that hold them), and such a
// file merged into the current model and placed by the user.
#include <io.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "command/cmd_loop.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_fname.h"
#include "files/commands/file_cmds.h"
#include "files/dwb/dwb_layout.h"
#include "files/formats/dwb_3d.h"
#include "files/formats/dwb_file.h"
#include "model2d/drw_slots.h"
#include "model2d/geo_kernel.h"
#include "model2d/v3d_values.h"
#include "solid3d/input/sol_move_tool.h"
#include "solid3d/input/sol_select.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/profile/prof_solid.h"
#include "solid3d/view/v3d_view.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "core/msg_format.h"

namespace {

enum { NAME_SIZE = 256, SELECT_OPTIONS = 18 };

bool exists(const char* name) { return _access(name, 0) == 0; }
bool read_write(const char* name) { return _access(name, 6) == 0; }

// Marks what a part file leaves out: part definitions (with the solids'
// memberships in them), merged groups, and every group that holds no
// selected solid.  undo 1 takes the marks back.
void mark_groups(int undo)
{
    if (undo) {
        for (SolidGroup* g = grp_head; g; g = g->next) {
            g->state_flags &= ~GRP_NOT_SAVED;
        }
        for (SolidRecord* s = sol_list_head; s; s = s->next)
            for (GroupMembership* m = s->groups; m; m = m->next) {
                if (!m->group)
                    continue;
                if (m->group->kind & GRP_PART)
                    m->state &= ~GRP_MS_NOT_SAVED;
                else if ((m->group->kind & GRP_MERGED) && (m->state & 0x08))
                    m->state &= ~GRP_MS_PART_MARKS;
            }
        return;
    }
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        s->state_flags &= ~SOL_ST_SELECTED;
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (!s->selected)
            continue;
        for (GroupMembership* m = s->groups; m; m = m->next) {
            SolidGroup* g = m->group;
            if (!g)
                continue;
            if (g->kind & GRP_PART) {
                g->state_flags |= GRP_NOT_SAVED;
                m->state |= GRP_MS_NOT_SAVED;
            } else {
                g->state_flags |= GRP_MARK_A;
            }
        }
    }
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        for (GroupMembership* m = s->groups; m; m = m->next)
            if (m->group && (m->group->kind & GRP_MERGED)) {
                m->group->state_flags &= ~GRP_MARK_A;
                if (!(m->state & GRP_MS_NOT_SAVED))
                    m->state |= GRP_MS_PART_MARKS;
            }
    for (SolidGroup* g = grp_head; g; g = g->next) {
        if (!(g->state_flags & GRP_MARK_A))
            g->state_flags |= GRP_NOT_SAVED;
        g->state_flags &= ~GRP_MARK_A;
    }
}

// The name of a new part file: 1 to write, 0 when the command ends.
int ask_part_name(char* name)
{
    sys_go_on = 1;
    inp_break = inp_back = 0;
    if (dlg_file_select(14, name, msg_text(MSG(2856))) != 1 || !sys_go_on)
        return 0;
    if (!fio_check_drawing_name(name, 1) || fio_drawing_kind != 0) {
        dlg_message(msg_text(MSG(1143)), 0);
        return 0;
    }
    if (!exists(name))
        return 1;
    if (!read_write(name)) {
        file_msg(MSG(1147), name);
        return 0;
    }
    if (std::strcmp(name, drw_file_name) == 0) {
        dlg_message(msg_text(MSG(1145)), 0);
        return 0;
    }
    char text[600];
    msg_format(text, sizeof text, MSG(1146), "s", name);
    uint8_t yes = 0;
    dlg_ask_yes_no(0, &yes, text);
    return sys_go_on && yes;
}

// The inch flag and the 3D section of a drawing file: 1 read (inch and
// has_3d set), 0 when the file is no drawing of this format.
int probe_part_file(const char* name, int* inch, int* has_3d)
{
    DwbReader r;
    if (!dwb_open_read(&r, name))
        return 0;
    int32_t stored;
    int found = dwb_read_magic(&r, &stored);
    int swap = r.swap;
    dwb_close_read(&r);
    if (!found || !dwb_open_read(&r, name))
        return 0;
    int units = dwb_skip_2d_part(&r, has_3d, swap);
    dwb_close_read(&r);
    if (units < 0)
        return 0;
    *inch = units;
    return 1;
}

} // namespace

int file_write_solids(const char* name)
{
    int32_t kept_link = link_mode, kept_place = sol_last_place_valid;
    sol_last_place_valid = 0;
    if (link_mode == 2)
        link_mode = 0;
    mark_groups(0);
    int written = dwb_write(DWB_WRITE_3D_ONLY, name, 0, 0);
    mark_groups(1);
    link_mode = kept_link;
    sol_last_place_valid = kept_place;
    return written;
}

int file_save_solids()
{
    static char name[NAME_SIZE];
    if (!ask_part_name(name))
        return v3d_redraw(1, 1), 0;
    sol_clear_marks(1);
    sys_go_on = 1;
    sol_select(msg_text(MSG(4180)), SELECT_OPTIONS, 0, 0);
    if (sys_go_on && sol_selected_count > 0) {
        file_write_solids(name);
        v3d_show_buffer(2);
    }
    sol_clear_marks(1);
    v3d_redraw(1, 1);
    return 0;
}

int file_merge_part(const char* name)
{
    int inch = 0, has_3d = 0;
    if (!probe_part_file(name, &inch, &has_3d)) {
        file_msg(MSG(1157), nullptr);
        return 0;
    }
    if (inch != (drw_is_inch() ? 1 : 0)) {
        file_msg(MSG(6459), nullptr);
        return 0;
    }
    // The whole file is checked before anything is merged: a damaged file
    // shows its message and nothing of it comes in.
    if (has_3d && dwb_file_check(name, -1, 0) != 1)
        return 0;
    if (has_3d && dwb_merge_file(name, 0) == 0)
        return 1;
    file_msg(MSG(4182), nullptr);
    return 0;
}

void file_drop_inserted(SolidGroup* old_groups, SolidRecord* old_solids, int32_t old_link)
{
    std::vector<SolidRecord*> added;
    for (SolidRecord* s = sol_list_head; s && s != old_solids; s = s->next)
        added.push_back(s);
    std::vector<SolidGroup*> groups;
    for (SolidGroup* g = grp_head; g && g != old_groups; g = g->next)
        groups.push_back(g);
    for (SolidGroup* g : groups)
        grp_delete(g);
    for (SolidRecord* s : added)
        sol_remove(s, 1);
    if (link_mode != old_link) {
        link_mode = old_link;
        v3d_show_buffer(2);
    }
}

int file_insert_solids()
{
    SolidGroup* old_groups = grp_head;
    SolidRecord* old_solids = sol_list_head;
    int32_t old_link = link_mode;
    const uint8_t kept_kind = fio_drawing_kind;
    static char name[NAME_SIZE];
    int merged = 0;
    sys_go_on = 1;
    while (!merged && sys_go_on) {
        inp_break = inp_back = 0;
        if (dlg_file_select(15, name, msg_text(MSG(2110))) != 1 || !sys_go_on)
            break;
        scr_prompt_clear();
        if (!fio_check_drawing_name(name, 0) || fio_drawing_kind != 0) {
            prompt_print(msg_text(MSG(1156)));
            continue;
        }
        if (!exists(name)) {
            file_msg(MSG(1158), name);
            continue;
        }
        if (!read_write(name)) {
            file_msg(MSG(1159), name);
            continue;
        }
        merged = file_merge_part(name);
    }
    fio_drawing_kind = kept_kind;
    if (!merged)
        return 1;

    sol_selected_count = 0;
    for (SolidRecord* s = sol_list_head; s && s != old_solids; s = s->next) {
        s->selected = ++sol_selected_count;
        s->state_flags |= SOL_ST_SELECTED;
        sol_update_display(s);
        sol_draw_edges(s, 0);
    }
    sys_go_on = 1;
    inp_break = inp_back = 0;
    if (sol_move_interactive(MSG(4181), 1, 0, nullptr) == 1) {
        sol_undo_new_since(old_solids);
        if (link_mode == 1 && old_link != 1)
            dlg_info_lines(msg_text(MSG(6712)), msg_text(MSG(6713)));
    } else {
        // Not placed: the tool took the solids back; the groups that came
        // with them go too.
        file_drop_inserted(old_groups, old_solids, old_link);
        v3d_redraw(1, 1);
    }
    return 1;
}
