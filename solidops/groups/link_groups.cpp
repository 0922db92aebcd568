// The link and part-definition groups, the drawing's link mode, the
// hand-over of a link through a Boolean, the adoption of an inserted part
// drawing, and the hooks the drawing file and the drawing slots call.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <windows.h>

#include "core/msg_catalog.h"
#include "core/msg_format.h"
#include "core/util_fname.h"
#include "core/util_text.h"
#include "files/commands/file_cmds.h"
#include "files/dwb/dwb_layout.h"
#include "files/formats/dwb_3d.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_store.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/view/v3d_view.h"
#include "solidops/groups/grp_groups.h"
#include "solidops/groups/link_groups.h"

namespace {

// A member that lost its solid or carries the exclusion mark counts as absent, both for the link
// mode and for picking.
bool live(const GroupMember* m) { return m->solid && !(m->state & GRP_MEMBER_EXCLUDED); }

bool has_live_member(const SolidGroup* g)
{
    for (const GroupMember* m = g->members; m; m = m->next)
        if (live(m)) return true;
    return false;
}

// A variants record may exist with both chains empty; such a solid counts as having none, so
// link_hand_over can still move a part definition onto it.
bool has_variants(const SolidRecord* s)
{
    return s->variants && (s->variants->chain[0] || s->variants->chain[1]);
}

// Deletes the groups from grp_head down to stop marked for deletion, keep
// apart.
void delete_marked(SolidGroup* stop, SolidGroup* keep)
{
    // The groups are collected first and deleted afterwards, so the walk never follows the next
    // pointer of a group that grp_delete has already handled. A null stop walks the whole list.
    std::vector<SolidGroup*> marked;
    for (SolidGroup* g = grp_head; g && g != stop; g = g->next)
        if ((g->state_flags & GRP_DELETE_LATER) && g != keep) marked.push_back(g);
    for (SolidGroup* g : marked) grp_delete(g);
}

void add_drawing_name(LinkRecord* rec, const char* name)
{
    // The result is held apart from rec->drawings, so a failed realloc leaves the old names and
    // their count valid. The first call starts from a null pointer, which realloc treats as a
    // plain allocation.
    auto grown = (char(*)[LINK_NAME_SIZE])realloc(rec->drawings, (size_t)(rec->drawing_count + 1) * LINK_NAME_SIZE);
    if (!grown) return;
    rec->drawings = grown;
    snprintf(rec->drawings[rec->drawing_count], LINK_NAME_SIZE, "%s", name);
    ++rec->drawing_count;
}

}  // namespace

SolidGroup* link_group_new(SolidRecord* solid, const char* file_name, int list_drawing)
{
    SolidGroup* g = grp_new();
    if (!g) return nullptr;
    // Zeroed memory gives the null name list and zero count that add_drawing_name builds on.
    LinkRecord* rec = (LinkRecord*)calloc(1, sizeof(LinkRecord));
    if (!rec) {
        // The group is not in the list yet, so it is given back directly instead of through
        // grp_delete.
        free(g);
        return nullptr;
    }
    snprintf(g->name, sizeof g->name, "Ass");
    g->member_flags |= GRP_MF_COPIES_JOIN;
    g->kind |= GRP_LINK;
    g->link = rec;
    grp_link_in(g, 1);
    if (solid) grp_add_solid(solid, g, 0, 0, 1);
    snprintf(rec->file_name, sizeof rec->file_name, "%s", file_name ? file_name : "");
    if (list_drawing) add_drawing_name(rec, drw_file_name);
    return g;
}

int link_hand_over(SolidRecord* target, SolidRecord* tool)
{
    if (!target || !tool) return -1;
    SolidGroup* g = link_group_of(tool);
    if (!g) return -1;
    // The definition moves only in a part drawing (mode 2) and only onto a target without
    // variants. Both undo records are taken before either membership changes.
    if (link_mode == 2 && !has_variants(target)) {
        sol_undo_record(1, UNDO_LINK_GROUP, tool);
        sol_undo_record(1, UNDO_LINK_GROUP, target);
        grp_remove_solid(tool, g);
        grp_add_solid(target, g, 0, 1, 1);
        return 0;
    }
    // Here the link is dropped with the tool and the target gets nothing. The result is 0 as well,
    // so a caller cannot tell from it whether a definition moved.
    sol_undo_record(1, UNDO_LINK_GROUP, tool);
    grp_remove_solid(tool, g);
    return 0;
}

void link_adopt_loaded(SolidGroup* old_head, const char* path)
{
    // The walk does not stop at the first hit: with part groups A and B ahead of old_head in that
    // order, B is taken.
    SolidGroup* added = nullptr;
    for (SolidGroup* g = grp_head; g && g != old_head; g = g->next)
        if (g->kind & GRP_PART) added = g;
    if (!added) return;
    if (link_mode == 2) {
        grp_delete(added);
        return;
    }
    // The link goes to the file that was inserted, whatever name it holds
    // for itself, and only when that is a name a user could give.
    if (added->link && path) {
        char name[LINK_NAME_SIZE * 2];
        // The check works on a copy because it rewrites its argument, while path must stay as
        // given for the log line.
        snprintf(name, sizeof name, "%s", path);
        if (int refused = link_part_name_refusal(name)) {
            msg_log(MSG(7801), "ss", path, msg_text(refused));
            grp_delete(added);
            return;
        }
        snprintf(added->link->file_name, sizeof added->link->file_name, "%s", name);
    }
    added->kind = (uint8_t)((added->kind & ~GRP_PART) | GRP_LINK);
    // Members of a part-definition group are not link members: they become so now.
    for (GroupMember* m = added->members; m; m = m->next)
        if (m->solid) m->solid->group_flags |= SOL_GRP_MEMBER;
    // Starting at old_head compares the new link only with groups that were there before the
    // insertion. The first group with the same file decides, and the function returns after it.
    for (SolidGroup* e = old_head; e; e = e->next) {
        if (!(e->kind & GRP_LINK) || !e->link || !added->link) continue;
        if (!link_same_file(e->link->file_name, added->link->file_name)) continue;
        // The same part drawing is linked twice: the inserted solid becomes
        // an identical copy of the linked one.
        SolidGroup* k = nullptr;
        // Finds the copy group k that the inserted solids will join. With two members in no copy
        // group, the first founds k and the second joins it; a member that already has a group
        // makes that group k.
        for (GroupMember* m = e->members; m; m = m->next) {
            if (!m->solid) continue;
            SolidGroup* own = grp_copy_group_of(m->solid);
            if (own)
                k = own;
            else if (k)
                grp_join_copy_group(m->solid, k);
            else
                k = grp_new_copy_group(m->solid);
        }
        if (k) {
            // Only marked here, because the loop below still walks its members; delete_marked
            // removes it afterwards.
            added->state_flags |= GRP_DELETE_LATER;
            for (GroupMember* m = added->members; m; m = m->next) {
                SolidRecord* s = m->solid;
                if (!s) continue;
                SolidGroup* own = grp_copy_group_of(s);
                if (own == k) continue;
                if (own) {
                    own->state_flags |= GRP_DELETE_LATER;
                    for (GroupMember* c = own->members, *next = nullptr; c; c = next) {
                        // Read before the solid leaves its group, since leaving may take the node
                        // c away.
                        next = c->next;
                        SolidRecord* cs = c->solid;
                        grp_leave_copy_group(cs);
                        grp_join_copy_group(cs, k);
                    }
                } else {
                    grp_join_copy_group(s, k);
                }
            }
        } else if (!e->members) {
            // Out of the new group first: leaving a link group takes the
            // solid's link bits along.
            while (added->members) {
                SolidRecord* s = added->members->solid;
                grp_remove_solid(s, added);
                grp_add_solid(s, e, 0, 1, 1);
            }
            added->state_flags |= GRP_DELETE_LATER;
        }
        // The sweep covers the whole list, not just the inserted groups; old_head is spared even
        // if it is marked.
        delete_marked(nullptr, old_head);
        return;
    }
    // No older link uses this file, so the group stays as a link of its own and the drawing enters
    // assembly mode.
    if (added->link) add_drawing_name(added->link, drw_file_name);
    link_mode = 1;
    v3d_show_buffer(2);
}

void link_pickable_only(int on, int kind_mask)
{
    if (!on) {
        for (SolidRecord* s = sol_list_head; s; s = s->next)
            if (s->display_flags & SOL_DSP_EXCLUDED)
                s->display_flags = (s->display_flags & ~SOL_DSP_EXCLUDED) | SOL_DSP_PICKABLE;
        return;
    }
    // SOL_DSP_EXCLUDED remembers what was pickable. A solid that was not pickable gets no mark
    // here, so switching off does not make it pickable by mistake.
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (s->display_flags & SOL_DSP_PICKABLE)
            s->display_flags = (s->display_flags & ~SOL_DSP_PICKABLE) | SOL_DSP_EXCLUDED;
    for (SolidGroup* g = grp_head; g; g = g->next) {
        if (!(g->kind & kind_mask)) continue;
        for (GroupMember* m = g->members; m; m = m->next) {
            if (!live(m)) continue;
            // A member may be any part of a combination, so the flags are given back along the
            // whole chain from its root.
            SolidRecord* root = m->solid->root ? m->solid->root : m->solid;
            for (SolidRecord* p = root; p; p = p->next_part)
                if (p->display_flags & SOL_DSP_EXCLUDED)
                    p->display_flags = (p->display_flags & ~SOL_DSP_EXCLUDED) | SOL_DSP_PICKABLE;
        }
    }
}

void link_mode_refresh(int why)
{
    if (why != 1) return;
    for (SolidGroup* g = grp_head; g; g = g->next)
        if ((g->kind & GRP_LINK) && has_live_member(g)) return;
    // The former mode is not looked at: a 2 falls to 0 as well.
    link_mode = 0;
    v3d_show_buffer(2);
}

namespace {

void absolute_name(char* name)
{
    char c = name[0];
    // For an empty name the letter test fails first, so name[1] is not read.
    bool drive = ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) && name[1] == ':';
    if (c != '.' && c != '\\' && c != '/' && !drive) {
        char dir[MAX_PATH] = "";
        DWORD n = GetCurrentDirectoryA(sizeof dir, dir);
        size_t len = strlen(name);
        // Zero means the call failed, and a value above 59 covers both a long directory and a
        // buffer too small; the name then stays relative. In C:\work, bracket gives 7 + 1 + 7 =
        // 15, below 160, and becomes C:\work\bracket.
        if (n >= 3 && n <= 59) {
            bool sep = dir[n - 1] == '\\' || dir[n - 1] == '/';
            if (n + (sep ? 0 : 1) + len < 160) {
                // Joined in a separate buffer because name is also a source, and snprintf must not
                // read from what it writes.
                char joined[LINK_NAME_SIZE * 2];
                snprintf(joined, sizeof joined, "%s%s%s", dir, sep ? "" : "\\", name);
                snprintf(name, LINK_NAME_SIZE, "%s", joined);
            }
        }
    }
    util_norm_path(name);
}

}  // namespace

int link_full_path(const char* name, char* out, int size)
{
    DWORD n = GetFullPathNameA(name, (DWORD)size, out, nullptr);
    // When the buffer is too small, the call returns the size needed, not the length written, so
    // any value from size upwards is a failure.
    if (n == 0 || n >= (DWORD)size) {
        out[0] = 0;
        return 0;
    }
    util_norm_path(out);
    return 1;
}

int link_same_file(const char* a, const char* b)
{
    char fa[MAX_PATH], fb[MAX_PATH];
    // A name that cannot be made absolute matches nothing. The comparison is by text alone: from
    // C:\work, ..\parts\a equals C:\parts\A, whether or not the file exists.
    if (!link_full_path(a, fa, sizeof fa) || !link_full_path(b, fb, sizeof fb)) return 0;
    return _stricmp(fa, fb) == 0;
}

int link_part_name_refusal(char* name)
{
    // A nonzero fio_drawing_kind refuses the name even when the check passes; the global is reset
    // so that the refused kind does not linger.
    if (!fio_check_drawing_name(name, 0) || fio_drawing_kind != 0) {
        fio_drawing_kind = 0;
        return MSG(6054);
    }
    if (strcmp(name, drw_file_name) == 0) return MSG(6618);
    absolute_name(name);
    // The same file written another way (letter case, separators, a
    // relative form) is the drawing itself too.
    if (drw_file_name[0] && link_same_file(name, drw_file_name)) return MSG(6618);
    if (file_is_floppy_path(name)) return MSG(6015);
    // Measured after absolute_name, because the added directory counts: 175 characters pass, 176
    // are refused.
    if (strlen(name) > LINK_NAME_MAX) return MSG(6016);
    return 0;
}

void link_name_read(SolidGroup* g, const char* path)
{
    if (!g || !(g->kind & GRP_LINK) || !g->link) return;
    char name[LINK_NAME_SIZE * 2];
    snprintf(name, sizeof name, "%s", g->link->file_name);
    if (int refused = link_part_name_refusal(name)) {
        // The group and its name are kept; only the mark tells that the link was refused, and a
        // later successful check clears it.
        g->state_flags |= GRP_NAME_REFUSED;
        msg_log(MSG(7802), "sss", path ? path : "", g->link->file_name, msg_text(refused));
        return;
    }
    // The name stays as the file wrote it: saving the assembly again keeps
    // the link as it was.
    g->state_flags &= ~GRP_NAME_REFUSED;
}

namespace {

void host_save_parts() { link_save_parts(); }

// The reader passes 0 after opening an assembly and 1 after inserting one:
// an opened assembly keeps its solids changed since they were written back.
void host_reload_all(int inserted, const char* name, SolidGroup* stop)
{
    // The flag is inverted: inserted 1 becomes keep_changed 0. The leading 0 lets link groups
    // without members go.
    link_reload_all(0, inserted ? 0 : 1, name, stop);
}

// Without a reader the descriptor becomes -1, which link_read_part rejects for a stream.
void host_reload_one(DwbReader* r, int swap, SolidGroup* stop) { link_reload_one(r ? r->fd : -1, swap, stop); }

}  // namespace

void link_host_install()
{
    dwb_3d_link_host.save_parts = host_save_parts;
    dwb_3d_link_host.reload_all = host_reload_all;
    dwb_3d_link_host.reload_one = host_reload_one;
    dwb_3d_link_host.adopt_loaded = link_adopt_loaded;
    dwb_3d_link_host.name_read = link_name_read;
    drw_slot_host.links_leave = link_slot_leave;
    drw_slot_host.links_arrive = link_slot_arrive;
}
