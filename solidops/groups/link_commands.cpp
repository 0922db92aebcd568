// The link commands 402-410, the link options with their notice, and what
// a switch between open drawings does with links.
#include <cstdio>
#include <cstring>
#include <vector>

#include <io.h>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "core/sys_start.h"
#include "core/util_fname.h"
#include "files/commands/file_cmds.h"
#include "files/formats/dwb_3d.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_store.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/model/sol_regen.h"
#include "solid3d/view/v3d_view.h"
#include "solidops/bool_cmd.h"
#include "solidops/groups/grp_groups.h"
#include "solidops/groups/link_forms.h"
#include "solidops/groups/link_groups.h"
#include "solidops/groups/link_part.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "core/msg_format.h"

namespace {

// A member entry can outlast its solid or be excluded; neither counts as content of the group.
bool live(const GroupMember* m) { return m->solid && !(m->state & GRP_MEMBER_EXCLUDED); }

// Null stays null, and a solid without a root pointer is its own root, so callers can start a
// next_part walk from the result.
SolidRecord* root_of(SolidRecord* s) { return s && s->root ? s->root : s; }

bool has_variants(const SolidRecord* s) { return s->variants && (s->variants->chain[0] || s->variants->chain[1]); }

// Lets through real links only. The definition made by link_define_part_cmd also comes from
// link_group_new, but its GRP_LINK bit is replaced by GRP_PART, so it gives null here.
SolidGroup* link_of(const SolidRecord* s)
{
    SolidGroup* g = link_group_of(s);
    return g && (g->kind & GRP_LINK) ? g : nullptr;
}

// The part definition of a part drawing; null after message 6020 or 6022.
SolidGroup* part_definition()
{
    // link_mode is 2 in a part drawing, 1 in an assembly and 0 in a drawing that is neither. The
    // two messages tell a wrong kind of drawing from a part drawing whose definition group is
    // gone.
    if (link_mode != 2) {
        link_say(MSG(6020));
        return nullptr;
    }
    for (SolidGroup* g = grp_head; g; g = g->next)
        if (g->kind & GRP_PART) return g;
    link_say(MSG(6022));
    return nullptr;
}

// The command needs an assembly: false after message 6026.
bool in_assembly()
{
    if (link_mode == 1) return true;
    link_say(MSG(6026));
    return false;
}

// One pick of a root solid: 1 picked, 0 Esc or Back (sys_go_on 0).
int pick_root(int prompt, SolidRecord** out)
{
    *out = nullptr;
    SolidRecord* picked = nullptr;
    // The pick is a hook that may not be filled; that case ends like Esc, so callers need only one
    // way out.
    if (!bool_pick_host.pick) {
        sys_go_on = 0;
        return 0;
    }
    int got = bool_pick_host.pick(msg_text(prompt), &picked);
    if (got != 1 || !picked || !sys_go_on) {
        if (sys_go_on) sys_go_on = 0;
        return 0;
    }
    *out = root_of(picked);
    // The user may click any part of a combination, but links belong to the root, so the root is
    // what callers receive.
    return 1;
}

// A pick among the linked solids only.
int pick_linked(int prompt, SolidRecord** out)
{
    // The restriction is lifted before the result is looked at, so that Esc cannot leave the other
    // solids unpickable.
    link_pickable_only(1, GRP_LINK);
    int got = pick_root(prompt, out);
    link_pickable_only(0, 0);
    return got;
}

// Repeats the pick after message 6055 until a solid without variants is chosen. On 0 the user gave
// up and sys_go_on is already 0.
int pick_without_variants(int prompt, SolidRecord** out)
{
    while (pick_root(prompt, out)) {
        if (!has_variants(*out)) return 1;
        link_say(MSG(6055));
    }
    return 0;
}

// Selects, or deselects, the whole combination of each live member. With unpickable the pickable
// bit is also exchanged for the excluded one, and the second call exchanges it back; both calls
// must therefore pass the same value, with the members of g unchanged between them.
void mark_chains(const SolidGroup* g, int on, bool unpickable)
{
    for (const GroupMember* m = g->members; m; m = m->next) {
        if (!live(m)) continue;
        for (SolidRecord* p = root_of(m->solid); p; p = p->next_part) {
            if (on) {
                p->state_flags |= SOL_ST_SELECTED;
                if (unpickable && (p->display_flags & SOL_DSP_PICKABLE))
                    p->display_flags = (p->display_flags & ~SOL_DSP_PICKABLE) | SOL_DSP_EXCLUDED;
            } else {
                p->state_flags &= ~SOL_ST_SELECTED;
                if (unpickable && (p->display_flags & SOL_DSP_EXCLUDED))
                    p->display_flags = (p->display_flags & ~SOL_DSP_EXCLUDED) | SOL_DSP_PICKABLE;
            }
        }
    }
}

bool has_live_member(const SolidGroup* g)
{
    for (const GroupMember* m = g->members; m; m = m->next)
        if (live(m)) return true;
    return false;
}

// False means either No or a broken-off dialog; a caller that treats them differently must look at
// sys_go_on afterwards, as link_create_cmd does.
bool ask(int n, int default_answer, const char* arg = nullptr)
{
    char text[600];
    if (arg) msg_format(text, sizeof text, n, "s*", arg);
    else snprintf(text, sizeof text, "%s", msg_text(n));
    uint8_t answer = default_answer ? 1 : 0;
    dlg_ask_yes_no(default_answer, &answer, text);
    return sys_go_on && answer;
}

// Tests for the placeholder anywhere in the name, in all capitals or all small letters.
bool unnamed(const char* name) { return strstr(name, "NONAME") || strstr(name, "noname"); }

// Mode 0 asks only whether the name exists, not whether it can be read or written.
bool file_exists(const char* name) { return _access(name, 0) == 0; }

bool name_linked(const char* name)
{
    for (SolidGroup* g = grp_head; g; g = g->next)
        if ((g->kind & GRP_LINK) && g->link && strcmp(g->link->file_name, name) == 0) return true;
    return false;
}

// The part drawing's name for command 402: 1 accepted (choice 1 or 2 for
// an existing file, 0 for a new one), 0 Back to the pick, -1 the command ends.
int ask_part_name(char* name, const SolidGroup* relinked, int* choice)
{
    // Each refusal says why and opens the file dialog again with an empty name. Only Back, Cancel
    // or an acceptable name leaves the loop.
    for (;;) {
        name[0] = 0;
        sys_go_on = 1;
        if (dlg_file_select(1, name, msg_text(MSG(6014))) != 1 || !sys_go_on) {
            // Back is used up here: both flags are reset so that the caller's next pick starts in
            // a normal state. Any other way out leaves the flags alone and ends the command.
            if (inp_back) {
                inp_back = 0;
                sys_go_on = 1;
                return 0;
            }
            return -1;
        }
        if (int refused = link_part_name_refusal(name)) {
            link_say(refused);
            continue;
        }
        // A solid being linked again may keep its present file, whose name would be found in its
        // own group, so the test for duplicates is left out for it.
        if (!relinked && name_linked(name)) {
            link_say(MSG(6053));
            continue;
        }
        *choice = 0;
        if (file_exists(name)) {
            *choice = link_exists_dlg(name);
            // link_exists_dlg returns 0 for Back and Cancel alike; sys_go_on tells them apart.
            // After Back it is 1 and the name is asked for again, after Cancel it is 0 and the
            // command ends.
            if (*choice == 0) {
                if (!sys_go_on) return -1;
                continue;
            }
        }
        return 1;
    }
}

// Item indices of the three check boxes, kept so that OK can read their state from the form.
struct OptionBoxes {
    int part, assembly, prompt;
};

int add_check(DialogForm** f, int text, bool on)
{
    return dlg_add_button(f, 1, "", msg_text(text), 0, 0, 0, 0, on ? DLG_F_CHECKED : 0, -1);
}

// An index without an item counts as not checked.
bool is_checked(DialogForm* f, int index)
{
    DialogItem* it = dlg_item_at(f, index);
    return it && (it->flags & DLG_F_CHECKED);
}

}  // namespace

// ------------------------------------------------------------ 402

int link_exists_dlg(const char* name)
{
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(MSG(6023)), 40, -1);
    dlg_add_row_break(&f);
    dlg_add_label(&f, name, -1, -1);
    dlg_add_row_break(&f);
    // Linking the file as it is loses nothing: that choice is selected.
    int overwrite = dlg_add_button(&f, 2, "", msg_text(MSG(6024)), 2, 1, 0, 0, 0, -1);
    int keep = dlg_add_button(&f, 2, "", msg_text(MSG(6025)), 2, 2, 0, 0, DLG_F_CHECKED, -1);
    int radio_on = keep;
    dlg_add_row_break(&f);
    int ok = dlg_add_button(&f, 3, msg_text(MSG(2853)), "", 0, 0, 3, 1, DLG_F_FOCUS, -1);
    int back = dlg_add_button(&f, 3, msg_text(MSG(2839)), "", 0, 0, 3, 2, 0, -1);
    int cancel = dlg_add_button(&f, 3, msg_text(MSG(2837)), "", 0, 0, 3, 3, 0, -1);
    int run = 2, item, value, result = 0;
    char fired[DLG_TEXT_SIZE];
    bool backed = false;
    while (dlg_run(&run, f, &item, &value, fired)) {
        if (run != 1) continue;
        if (value != -1 && (item == overwrite || item == keep)) {
            dlg_switch_radio(f, item, &radio_on);
            link_form_redraw(f);
        } else if (value != -1 && item == ok) {
            result = radio_on == overwrite ? 1 : 2;
            link_form_close(f, &run);
            break;
        } else if (value != -1 && (item == back || item == cancel)) {
            backed = item == back;
            sys_go_on = 0;
            link_form_close(f, &run);
            break;
        }
        if (run) dlg_check_cancel(&run, item, back, 1);
    }
    if (result) return result;
    // Back can come from the button, noted in backed, or through inp_back; both end in the same
    // state, with the flag used up.
    if (backed || inp_back) {
        inp_back = 0;
        sys_go_on = 1;
    } else {
        sys_go_on = 0;
    }
    return 0;
}

// Runs in three stages: the assembly gets a name, a root solid is picked, then the part file is
// named. Back at the file name and No at the question about linking again both return to the pick.
// The link mode and the changed state are touched only after all questions are answered, so
// breaking off earlier leaves no link behind.
void link_create_cmd()
{
    if (link_mode == 2) {
        link_say(MSG(6011));
        return;
    }
    sys_go_on = 1;
    // A drawing without a name of its own must be saved under one before it can hold links; if it
    // is still unnamed afterwards the command ends.
    if (unnamed(drw_file_name)) {
        dlg_info_lines(msg_text(MSG(6716)), msg_text(MSG(6717)), msg_text(MSG(6718)));
        if (!sys_go_on) return;
        file_ask_save_name();
        if (!sys_go_on || unnamed(drw_file_name)) return;
    }
    for (;;) {
        SolidRecord* root = nullptr;
        if (!pick_without_variants(MSG(6012), &root)) return;
        SolidGroup* relinked = link_of(root);
        // A solid without a link of its own may be an identical copy of a linked one. The search
        // stops at the first linked copy, and that group is the one given the new file name, so
        // the copies stay on one link.
        if (!relinked)
            if (SolidGroup* copies = grp_copy_group_of(root))
                for (GroupMember* m = copies->members; m && !relinked; m = m->next)
                    if (m->solid && m->solid != root) relinked = link_of(m->solid);
        if (relinked) {
            bool yes = ask(MSG(6013), 0, relinked->link ? relinked->link->file_name : "");
            // Breaking off ends the command, while a plain No only goes back to the pick.
            if (!sys_go_on) return;
            if (!yes) continue;
        }
        char name[LINK_NAME_SIZE + 80];
        int choice = 0;
        int got = ask_part_name(name, relinked, &choice);
        if (got < 0) return;
        if (got == 0) continue;
        link_mode = 1;
        drw_modified = 1;
        SolidGroup* g = relinked;
        if (g && g->link) {
            snprintf(g->link->file_name, sizeof g->link->file_name, "%s", name);
            // The refusal mark belonged to the old name and must not stay with the new one.
            g->state_flags &= ~GRP_NAME_REFUSED;
        } else {
            g = link_group_new(root, name, 1);
        }
        // The part file is written for a new name (0) and for overwriting (1). With 2 the existing
        // file stays as it is and is only linked.
        if (choice != 2) link_save_new_part(root, name, g);
        v3d_show_buffer(2);
        return;
    }
}

// ------------------------------------------------------------ 403, 404

void link_define_part_cmd()
{
    // A drawing is either a part or an assembly, so both modes are refused, each with its own
    // message.
    if (link_mode == 2) {
        link_say(MSG(6017));
        return;
    }
    if (link_mode == 1) {
        link_say(MSG(6018));
        return;
    }
    sys_go_on = 1;
    // The name is settled before the pick because the group made below stores drw_file_name.
    file_ask_save_name();
    if (!sys_go_on) return;
    SolidRecord* root = nullptr;
    if (!pick_without_variants(MSG(6019), &root)) return;
    SolidGroup* g = link_group_new(root, drw_file_name, 0);
    if (!g) return;
    // link_group_new makes a link group; exchanging the kind bit turns it into the definition that
    // part_definition looks for. The other kind bits are kept.
    g->kind = (uint8_t)((g->kind & ~GRP_LINK) | GRP_PART);
    link_mode = 2;
    drw_modified = 1;
    v3d_show_buffer(2);
}

// Removes only the definition group and returns the drawing to mode 0. While the question stands
// the part is shown selected; if no live member is left there is nothing to show, and another
// question is asked.
void link_undefine_part_cmd()
{
    SolidGroup* g = part_definition();
    if (!g) return;
    sys_go_on = 1;
    bool yes;
    if (has_live_member(g)) {
        mark_chains(g, 1, false);
        v3d_redraw(1, 0);
        yes = ask(MSG(6021), 0);
        // The selection is taken back before the answer is used, so that No restores the view too.
        mark_chains(g, 0, false);
        v3d_redraw(1, 0);
    } else {
        yes = ask(MSG(6046), 0);
    }
    if (!yes) return;
    grp_delete(g);
    link_mode = 0;
    drw_modified = 1;
    v3d_show_buffer(2);
}

// ------------------------------------------------------------ 405, 406

void link_open_part_cmd()
{
    if (!in_assembly()) return;
    file_open_name[0] = 0;
    sys_go_on = 1;
    // Repeats until a solid with a link record is picked. Its file name is copied to
    // file_open_name, where it stands ready before file_open_cmd is called.
    for (;;) {
        SolidRecord* root = nullptr;
        if (!pick_linked(MSG(6027), &root)) return;
        SolidGroup* g = link_of(root);
        if (g && g->link) {
            snprintf(file_open_name, sizeof file_open_name, "%s", g->link->file_name);
            break;
        }
        link_say(MSG(6028));
    }
    // Leaving the assembly for its part saves it first as a switch would.
    link_slot_leave();
    file_open_cmd(7);
}

void link_break_cmd()
{
    if (!in_assembly()) return;
    sys_go_on = 1;
    // Breaks one link for each pick until the user leaves. link_mode is tested every time because
    // link_mode_refresh runs after each deletion, and the command must stop once the drawing is no
    // longer an assembly.
    while (sys_go_on && link_mode == 1) {
        SolidRecord* root = nullptr;
        if (!pick_linked(MSG(6029), &root)) return;
        if (SolidGroup* g = link_of(root)) {
            grp_delete(g);
            drw_modified = 1;
            link_mode_refresh(1);
            v3d_redraw(1, 0);
        } else {
            link_say(MSG(6028));
        }
    }
}

// ------------------------------------------------------------ 407, 408, 409

void link_reassign_part_cmd()
{
    SolidGroup* g = part_definition();
    if (!g) return;
    sys_go_on = 1;
    if (!has_live_member(g)) link_say(MSG(6045));
    mark_chains(g, 1, true);
    v3d_redraw(1, 0);
    SolidRecord* root = nullptr;
    int got = pick_root(MSG(6030), &root);
    // Undone before got is tested, and before the members are replaced: after Esc the old part
    // must be pickable again, and after grp_clear_members its chain could no longer be reached
    // through g.
    mark_chains(g, 0, true);
    v3d_redraw(1, 0);
    if (!got) return;
    // The old members go only now that a new solid is certain, so a pick broken off leaves the
    // definition as it was.
    grp_clear_members(g);
    grp_add_solid(root, g, 0, 0, 1);
    drw_modified = 1;
}

void link_break_all_cmd()
{
    if (!in_assembly()) return;
    sys_go_on = 1;
    if (!ask(MSG(6031), 0)) return;
    // The links are collected first and deleted afterwards, because deleting a group during the
    // walk would take away the entry whose next pointer is needed.
    std::vector<SolidGroup*> links;
    for (SolidGroup* g = grp_head; g; g = g->next)
        if (g->kind & GRP_LINK) links.push_back(g);
    for (SolidGroup* g : links) grp_delete(g);
    link_mode = 0;
    drw_modified = 1;
    v3d_show_buffer(2);
}

void link_reload_cmd()
{
    if (!in_assembly()) return;
    sys_go_on = 1;
    if (!ask(MSG(6044), 1)) return;
    // The reload comes first, then the rebuild of the solids it brought in, then the redraw that
    // shows them.
    link_reload_all(0, 0, drw_file_name, nullptr);
    sol_regen_all(0);
    v3d_redraw(1, 1);
}

// ------------------------------------------------------------ 410, options

void link_options_dlg()
{
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_label(&f, msg_text(MSG(6048)), -1, -1);
    dlg_add_row_break(&f);
    OptionBoxes b;
    // The first two boxes show their save bit only. The reload bit paired with each is not shown,
    // but is set or cleared along with it on OK.
    b.part = add_check(&f, MSG(6094), (link_options & LINK_OPT_SAVE_PART) != 0);
    for (int n : {MSG(6096), MSG(6097), MSG(6098)}) dlg_add_label(&f, msg_text(n), -1, -1);
    dlg_add_row_break(&f);
    b.assembly = add_check(&f, MSG(6095), (link_options & LINK_OPT_SAVE_ASSEMBLY) != 0);
    for (int n : {MSG(6096), MSG(6099), MSG(6100)}) dlg_add_label(&f, msg_text(n), -1, -1);
    dlg_add_row_break(&f);
    b.prompt = add_check(&f, MSG(6051), (link_options & LINK_OPT_PROMPT) != 0);
    dlg_add_row_break(&f);
    int ok = dlg_add_button(&f, 3, msg_text(MSG(2853)), "", 0, 0, 3, 1, DLG_F_FOCUS, -1);
    int back = dlg_add_button(&f, 3, msg_text(MSG(2839)), "", 0, 0, 3, 2, 0, -1);
    int cancel = dlg_add_button(&f, 3, msg_text(MSG(2837)), "", 0, 0, 3, 3, 0, -1);
    int run = 2, item, value;
    char fired[DLG_TEXT_SIZE];
    while (dlg_run(&run, f, &item, &value, fired)) {
        if (run != 1) continue;
        if (value != -1 && item == ok) {
            int bits = 0;
            // Each box covers one direction of travel: saving the part when it is left goes with
            // reloading the assembly on arrival, and the other way round. With only the first and
            // third boxes checked, bits becomes LINK_OPT_SAVE_PART, LINK_OPT_RELOAD_ASSEMBLY and
            // LINK_OPT_PROMPT.
            if (is_checked(f, b.part)) bits |= LINK_OPT_SAVE_PART | LINK_OPT_RELOAD_ASSEMBLY;
            if (is_checked(f, b.assembly)) bits |= LINK_OPT_SAVE_ASSEMBLY | LINK_OPT_RELOAD_PART;
            if (is_checked(f, b.prompt)) bits |= LINK_OPT_PROMPT;
            link_options = bits;
            // The boxes are read above, while the form still exists; closing it has to come after
            // that.
            link_form_close(f, &run);
            con_write_system();
            break;
        }
        if (value != -1 && (item == back || item == cancel)) {
            link_form_close(f, &run);
            break;
        }
        if (run) dlg_check_cancel(&run, item, back, 1);
    }
}

void link_options_prompt()
{
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_label(&f, msg_text(MSG(6043)), -1, -1);
    dlg_add_row_break(&f);
    int options = dlg_add_button(&f, 3, msg_text(MSG(6047)), "", 0, 0, 2, 1, 0, -1);
    int ok = dlg_add_button(&f, 3, msg_text(MSG(2853)), "", 0, 0, 2, 2, DLG_F_FOCUS, -1);
    // A key still waiting from before the switch must not answer this notice.
    inp_pending_key = 0;
    int run = 2, item, value;
    bool open_options = false;
    char fired[DLG_TEXT_SIZE];
    while (dlg_run(&run, f, &item, &value, fired)) {
        if (run != 1) continue;
        if (value != -1 && (item == ok || item == options)) {
            open_options = item == options;
            link_form_close(f, &run);
            break;
        }
        if (run) dlg_check_cancel(&run, item, -1, 0);
    }
    // The options dialog opens only after the notice has closed, so the two forms do not run at
    // once.
    if (open_options) {
        sys_go_on = 1;
        link_options_dlg();
    }
}

// ------------------------------------------------------------ switching drawings

void link_slot_leave()
{
    if (!drw_modified) return;
    if ((link_mode == 2 && (link_options & LINK_OPT_SAVE_PART)) ||
        (link_mode == 1 && (link_options & LINK_OPT_SAVE_ASSEMBLY)))
        file_save_as(2);
}

// The counterpart of link_slot_leave for the drawing just entered. An assembly reloads its linked
// parts, a part drawing reads its own solids again from its file, and each does so only with its
// option on. When the units differ nothing is reloaded and a message says so.
void link_slot_arrive(int units_equal)
{
    // Kept from the start because the message about units can change these flags, and the command
    // that was running when the drawings were switched still depends on them.
    const uint8_t go_on = sys_go_on, brk = inp_break, back = inp_back, key = inp_pending_key;
    bool reloaded = false, units_said = false;
    if (link_mode == 1 && (link_options & LINK_OPT_RELOAD_ASSEMBLY)) {
        if (units_equal) {
            // Bringing the parts up to date is not an edit by the user, so an assembly that was
            // unchanged before the reload still counts as unchanged after it.
            const uint8_t modified = drw_modified;
            link_reload_all(0, 0, drw_file_name, nullptr);
            // The copies a reload puts in place are built here, as command
            // 409 and the drawing readers build theirs.
            sol_regen_all(0);
            drw_modified = modified;
            reloaded = true;
        } else {
            link_say(MSG(6460));
            units_said = true;
        }
    } else if (link_mode == 2 && (link_options & LINK_OPT_RELOAD_PART)) {
        if (units_equal) {
            dwb_load_3d_only(drw_file_name);
            reloaded = true;
        } else {
            link_say(MSG(6461));
            units_said = true;
        }
    }
    if (reloaded && (link_options & LINK_OPT_PROMPT)) {
        // The notice may be closed with Esc or a key; the flags are reset so that this does not
        // break off what follows the switch.
        link_options_prompt();
        sys_go_on = 1;
        inp_break = inp_back = inp_pending_key = 0;
    }
    if (units_said) {
        sys_go_on = go_on;
        inp_break = brk;
        inp_back = back;
        inp_pending_key = key;
    }
}
