// Keeping the linked solids of an assembly and their part drawings in step:
// the reload puts a copy of each part drawing's content in place of its
// linked solids, the write-back rewrites the part drawings of the solids
// changed since, and the failures of either are listed for the user.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <io.h>
#include <windows.h>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_fname.h"
#include "files/commands/file_cmds.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_store.h"
#include "solid3d/input/sol_move_xf.h"
#include "solid3d/mesh/sol_create.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/view/v3d_view.h"
#include "solidops/bool_copy.h"
#include "solidops/bool_tree.h"
#include "solidops/fillet/fillet.h"
#include "solidops/groups/grp_groups.h"
#include "solidops/groups/grp_merged.h"
#include "solidops/groups/link_forms.h"
#include "solidops/groups/link_groups.h"
#include "solidops/groups/link_part.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"

namespace {

// True only for members with a solid, so callers may dereference m->solid after it without a check
// of their own.
bool live(const GroupMember* m) { return m->solid && !(m->state & GRP_MEMBER_EXCLUDED); }

// The list of part drawings that failed, as the failure dialog takes it.
struct Failures {
    // The entries stand one behind the other, each ended by its zero byte; link_failure_dlg walks
    // them by string length. The list is owned here until release.
    char* list = nullptr;
    int count = 0;
    // Measured on the bare name, while total counts the whole entry with its terminator.
    int longest = 0;
    int total = 0;
    // Runs parallel to the list: groups[i] is the link of entry i, which is how the dialog finds
    // the group a repair belongs to.
    std::vector<SolidGroup*> groups;

    void add(const char* entry, const char* name, SolidGroup* g)
    {
        dlg_strlist_add(&list, count, entry);
        ++count;
        int n = (int)strlen(name);
        if (n > longest) longest = n;
        total += (int)strlen(entry) + 1;
        groups.push_back(g);
    }
    void release()
    {
        free(list);
        list = nullptr;
    }
};

// Gives the letter that leads an entry of the reload's failure list. Every code without a case of
// its own becomes F, so a name that was refused and never opened shows the same letter as a file
// that could not be read.
char reason_letter(int r)
{
    switch (r) {
    case LINK_READ_NO_PART: return 'X';
    case LINK_READ_BAD_SECTION: return 'V';
    case LINK_READ_UNITS: return 'M';
    default: return 'F';
    }
}

void add_unique(std::vector<SolidRecord*>* v, SolidRecord* s)
{
    // A linear search that keeps the order of first appearance; callers rely on each solid being
    // listed once, as they delete what is listed.
    for (SolidRecord* t : *v)
        if (t == s) return;
    v->push_back(s);
}

// The solids a reload of g replaces: its live members and their live
// identical copies.
std::vector<SolidRecord*> solids_to_replace(const SolidGroup* g, int first_only)
{
    std::vector<SolidRecord*> out;
    for (const GroupMember* m = g->members; m; m = m->next) {
        // With first_only the excluded members count too, for the group's members as well as for
        // the copies below.
        if (!live(m) && !first_only) continue;
        if (!m->solid) continue;
        add_unique(&out, m->solid);
        // The copy group may hold m->solid itself or solids that are also members of g, hence the
        // unique add.
        if (SolidGroup* copies = grp_copy_group_of(m->solid))
            for (GroupMember* c = copies->members; c; c = c->next)
                if (live(c) || first_only) add_unique(&out, c->solid);
        // Reached only after a member with a solid, so leading members without one are passed over
        // rather than ending the search.
        if (first_only) break;
    }
    return out;
}

void delete_marked_groups()
{
    // Collected before the first delete, because deleting a group while walking the list would
    // pull the next pointer from under the loop.
    std::vector<SolidGroup*> marked;
    for (SolidGroup* g = grp_head; g; g = g->next)
        if (g->state_flags & GRP_DELETE_LATER) marked.push_back(g);
    for (SolidGroup* g : marked) grp_delete(g);
}

// Replaces the solids of targets by copies of content, then deletes the
// content and the replaced solids for good; part_group goes later.
void replace_all(const std::vector<SolidRecord*>& targets, SolidRecord* content, SolidGroup* link,
                 SolidGroup* part_group)
{
    // A dummy head on the stack: tail starts at it, each link_replace_solid appends the solids it
    // displaced, and the real nodes begin at head.next.
    ReplaceNode head = {nullptr, nullptr};
    ReplaceNode* tail = &head;
    for (SolidRecord* s : targets) link_replace_solid(s, content, &tail);
    if (link && part_group) link_copy_drawing_names(link, part_group);
    // The parts are gathered first, since next_part cannot be followed from a part that has been
    // removed.
    std::vector<SolidRecord*> chain;
    for (SolidRecord* p = content; p; p = p->next_part) chain.push_back(p);
    for (SolidRecord* p : chain) sol_remove(p, 1);
    // Two targets of one combo each list the whole combo: A and B give the nodes A, B, A, B.
    // Reduced to A, B here, so that no solid is removed twice.
    std::vector<SolidRecord*> replaced;
    for (ReplaceNode* n = head.next; n;) {
        ReplaceNode* next = n->next;
        add_unique(&replaced, n->solid);
        free(n);
        n = next;
    }
    for (SolidRecord* s : replaced) sol_remove(s, 1);
    // Only marked; delete_marked_groups takes it away at the end of the reload, when nothing walks
    // or refers to the groups any more.
    if (part_group) part_group->state_flags |= GRP_DELETE_LATER;
}

// Drops a content read that is not used.
void drop_content(SolidRecord* content, SolidGroup* part_group)
{
    std::vector<SolidRecord*> chain;
    for (SolidRecord* p = content; p; p = p->next_part) chain.push_back(p);
    for (SolidRecord* p : chain) sol_remove(p, 1);
    if (part_group) part_group->state_flags |= GRP_DELETE_LATER;
}

// Moves n points from the placement of the copy to that of the solid it replaces: first the
// inverse of the one, then the other. The order matters, as the two transforms do not commute in
// general.
void apply_frame(Point3D* p, int n, const Transform3D& inverse, const Transform3D& to)
{
    if (!p || n <= 0) return;
    sol_xf_apply_shifted(p, &inverse, n);
    sol_xf_apply(p, &to, n);
}

// Rows of the list box, kept between 5 and 8: 3 entries give 5 rows, 6 give 6, and 20 give 8 with
// the rest to scroll to.
int shown_rows(int count) { return count <= 4 ? 5 : count <= 8 ? count : 8; }

bool readable(const char* name) { return _access(name, 4) == 0; }

}  // namespace

// ------------------------------------------------------------ reload

void link_replace_solid(SolidRecord* old, SolidRecord* content, ReplaceNode** tail)
{
    if (!old || !content || !tail) return;
    std::vector<SolidRecord*> gone;
    // A solid with links and a combo number is replaced together with all solids of that combo;
    // otherwise it goes alone.
    if (old->link_count > 0 && old->combo != 0) {
        for (SolidRecord* s = sol_list_head; s; s = s->next)
            if (s->combo == old->combo) gone.push_back(s);
    } else {
        gone.push_back(old);
    }
    for (SolidRecord* s : gone) {
        ReplaceNode* n = (ReplaceNode*)calloc(1, sizeof(ReplaceNode));
        if (!n) continue;
        // The node only records the solid. Removing it is left to the caller, so old can still be
        // read for groups, flags and placement below.
        n->solid = s;
        (*tail)->next = n;
        *tail = n;
    }
    bool_relink_variants(content);
    SolidRecord* c = bool_copy_solid(content, 0, 64);
    if (!c) return;
    // Just read from its part drawing, the solid is as that file has it.
    c->group_flags &= ~(uint32_t)(SOL_GRP_CHANGED | SOL_GRP_CHANGE_READ);
    sol_attr_copy(c, content);
    // The copy takes over the memberships of old alone, not those of the other solids of its
    // combo. Named groups get every part of the copy, copy groups are joined through
    // grp_join_copy_group, and other groups get the first part only.
    for (GroupMembership* ms = old->groups; ms; ms = ms->next) {
        SolidGroup* g = ms->group;
        if (!g) continue;
        if (g->kind & GRP_NAMED) {
            for (SolidRecord* p = c; p; p = p->next_part) grp_add_solid(p, g, 0, 1, 1);
        } else if (g->kind & GRP_COPIES) {
            grp_join_copy_group(c, g);
        } else {
            grp_add_solid(c, g, 0, 0, 1);
        }
    }
    // Must follow the loop above, which walks old->groups; leaving the groups first would leave
    // nothing to take over.
    for (SolidRecord* s : gone) grp_solid_leave_all(s, 1, 0);
    Transform3D inverse;
    // Taken before the loop over the parts: its first pass may overwrite c->placement, and the
    // later parts still need the inverse of the placement the copy came with.
    sol_xf_inverse(&c->placement, &inverse);
    if (old->solid_flags & SOL_FL_MERGED) c->solid_flags |= SOL_FL_MERGED;
    const bool hidden = (old->state_flags & SOL_ST_HIDDEN) != 0;
    const int32_t wire = old->solid_flags & SOL_FL_SHADED_EDGES;
    const Transform3D to = old->placement;
    const double length = sol_frame_axis_length();
    for (SolidRecord* p = c; p; p = p->next_part) {
        // Points copied along would describe the old frame, so they are dropped and sol_frame_init
        // starts from an empty state.
        free(p->frame_points);
        p->frame_points = nullptr;
        p->frame_point_count = 0;
        if (sol_is_kind(p, SOL_ROUNDING_TOOL)) {
            // Its cached geometry follows the solid it takes the place of.
            if (p->rounding && (p->rounding->flags & 1)) apply_frame(p->vertices, p->vertex_count, inverse, to);
            fillet_invalidate(p, 0);
        } else {
            sol_frame_init(p);
            // The new placement is derived by moving the frame points and reading the transform
            // back from them; without at least four points the part keeps the placement it was
            // copied with.
            if (p->frame_points && p->frame_point_count >= 4) {
                apply_frame(p->frame_points, p->frame_point_count, inverse, to);
                sol_xf_from_frame(p->frame_points, &p->placement, length);
            }
            // The points were needed only to derive the placement and are not kept with the solid.
            free(p->frame_points);
            p->frame_points = nullptr;
            p->frame_point_count = 0;
        }
        // Set or cleared to match old, so a part hidden in its own drawing still shows where the
        // replaced solid was visible.
        p->state_flags = hidden ? (p->state_flags | SOL_ST_HIDDEN) : (p->state_flags & ~SOL_ST_HIDDEN);
        // Just this one display bit comes from the replaced solid; the other flags stay as copied.
        p->solid_flags = (p->solid_flags & ~SOL_FL_SHADED_EDGES) | wire;
    }
}

void link_copy_drawing_names(SolidGroup* dst, const SolidGroup* src)
{
    if (!dst || !dst->link || !src || !src->link) return;
    LinkRecord* d = dst->link;
    // The old names go even when src has none, so dst then ends with an empty list. Pointer and
    // count are cleared together before the allocation, and a failed malloc leaves a consistent
    // empty list too.
    free(d->drawings);
    d->drawings = nullptr;
    d->drawing_count = 0;
    int n = src->link->drawing_count;
    if (n <= 0 || !src->link->drawings) return;
    d->drawings = (char(*)[LINK_NAME_SIZE])malloc((size_t)n * LINK_NAME_SIZE);
    if (!d->drawings) return;
    memcpy(d->drawings, src->link->drawings, (size_t)n * LINK_NAME_SIZE);
    d->drawing_count = n;
}

void link_reload_all(int keep_empty, int keep_changed, const char* path, SolidGroup* stop)
{
    sol_undo_record(3, 0, nullptr);
    // Listed before any file is read, because reading adds groups of its own to the list, which
    // must not be taken for links of this pass.
    std::vector<SolidGroup*> links;
    for (SolidGroup* g = grp_head; g && g != stop; g = g->next)
        if (g->kind & GRP_LINK) links.push_back(g);
    // Kept so that a reload that replaced nothing can put the flag back at the end, whatever the
    // steps between did to it.
    const uint8_t modified = drw_modified;
    bool changed = false, found = false;
    Failures failures;
    for (SolidGroup* g : links) {
        // A link without members has nothing to reload. Unless empty links are to stay, it is
        // marked for deletion, and that alone counts as a change.
        if (!g->members && !keep_empty) {
            g->state_flags |= GRP_DELETE_LATER;
            changed = true;
            continue;
        }
        found = true;
        if (!g->link) continue;
        SolidRecord* content = nullptr;
        SolidGroup* part_group = nullptr;
        // A name refused when the drawing was read is not opened at all.
        int r = (g->state_flags & GRP_NAME_REFUSED) ? LINK_READ_NO_FILE
                                                    : link_read_part(1, -1, g->link->file_name, &content, &part_group);
        if (r < 0) {
            // Room for the letter and two blanks before the name; link_failure_dlg skips exactly
            // these three characters to get the name back.
            char entry[LINK_NAME_SIZE + 4];
            snprintf(entry, sizeof entry, "%c  %s", reason_letter(r), g->link->file_name);
            failures.add(entry, g->link->file_name, g);
            continue;
        }
        if (!content) continue;
        std::vector<SolidRecord*> targets = solids_to_replace(g, 0);
        // One changed target is enough to keep all of them: the solids of a link are replaced
        // together or not at all.
        bool skip = false;
        if (keep_changed)
            for (SolidRecord* s : targets)
                if (s->group_flags & SOL_GRP_CHANGED) skip = true;
        if (skip) {
            // The list of drawing names is still brought up to date from the file, although its
            // solids are not used.
            link_copy_drawing_names(g, part_group);
            drop_content(content, part_group);
        } else {
            replace_all(targets, content, g, part_group);
            changed = true;
        }
    }
    if (!keep_empty && !found) link_mode = 0;
    int repaired = 0;
    if (failures.count) {
        repaired = link_failure_dlg(0, failures.count, failures.longest, &failures.list, failures.total,
                                    failures.groups.data());
        if (repaired) changed = true;
    }
    failures.release();
    // Comes after the dialog, which may mark further links for deletion and works on the group
    // pointers in failures.
    delete_marked_groups();
    drw_modified = changed ? 2 : modified;
    // A repaired name has not been read yet, so the whole reload runs again. It finds drw_modified
    // at 2 and therefore cannot set it back to unmodified.
    if (repaired) link_reload_all(keep_empty, keep_changed, path, stop);
    if (link_mode == 0) v3d_show_buffer(2);
    // An interrupt or key that came in during the reload is swallowed here, so that it does not
    // stop the command that follows.
    if (inp_break || inp_back || inp_pending_key) {
        inp_break = inp_back = inp_pending_key = 0;
        sys_go_on = 1;
    }
}

void link_reload_one(int fd, int swapped, SolidGroup* stop)
{
    (void)swapped;
    SolidRecord* content = nullptr;
    SolidGroup* part_group = nullptr;
    int r = link_read_part(0, fd, nullptr, &content, &part_group);
    if (r == 0 && content) {
        SolidGroup* part = nullptr;
        // Looks for the drawing's own part group: the first one with members before stop, leaving
        // out the group the read itself has just added.
        for (SolidGroup* g = grp_head; g && g != stop && !part; g = g->next)
            if ((g->kind & GRP_PART) && g != part_group && g->members) part = g;
        if (part) {
            // With first_only set, the first member that has a solid and its identical copies are
            // replaced, excluded ones included.
            replace_all(solids_to_replace(part, 1), content, part, part_group);
            drw_modified = 2;
        } else {
            drop_content(content, part_group);
        }
    }
    delete_marked_groups();
}

// ------------------------------------------------------------ write-back

namespace {

// Whether file lies in the assembly's directory or below it.
bool in_directory_of(const char* file, const char* assembly)
{
    char f[MAX_PATH], a[MAX_PATH];
    // Both names are compared as full paths; one that cannot be resolved counts as lying outside.
    if (!link_full_path(file, f, sizeof f) || !link_full_path(assembly, a, sizeof a)) return false;
    char* cut = strrchr(a, '\\');
    if (!cut) return false;
    // The length includes the backslash, so a sibling with the same beginning does not match: for
    // C:\asm\top.dwb it is 7, and C:\asm2\p.dwb differs at the seventh character.
    size_t dir = (size_t)(cut - a) + 1;
    return strlen(f) > dir && _strnicmp(f, a, dir) == 0;
}

// Names the part drawings a save is about to rewrite and asks once whether
// to write them.  The default is No when one lies outside the assembly's
// directory or its change came with the drawing file rather than from an
// edit of this run.  The save itself goes on whatever the answer.
bool write_back_agreed(const std::vector<const char*>& names, bool unsure)
{
    // The question changes the input state, which belongs to the running save; it is put back
    // below so that Cancel here does not end the save.
    uint8_t go_on = sys_go_on, brk = inp_break, back = inp_back;
    for (const char* name : names)
        if (!in_directory_of(name, drw_file_name)) unsure = true;
    // A long name is shown by its end, which tells the file.
    enum { SHOWN = 70 };
    std::vector<std::string> texts;
    for (const char* name : names) {
        size_t n = strlen(name);
        // A name of 100 characters becomes three dots and its last 67, which makes 70.
        texts.push_back(n <= SHOWN ? std::string(name) : "..." + std::string(name + n - (SHOWN - 3)));
    }
    // Built only after texts is complete, since a growing vector may move its strings and leave
    // these pointers dangling.
    std::vector<const char*> lines;
    for (const std::string& t : texts) lines.push_back(t.c_str());
    uint8_t yes = unsure ? 0 : 1;
    sys_go_on = 1;
    dlg_ask_yes_no_list(unsure ? 0 : 1, &yes, msg_text(MSG(7800)), lines.data(), (int)lines.size());
    // Cancelling clears sys_go_on and counts as No whatever yes holds; this must be read before
    // the saved value returns.
    bool agreed = yes && sys_go_on;
    sys_go_on = go_on;
    inp_break = brk;
    inp_back = back;
    return agreed;
}

}  // namespace

// Works in two passes: the first collects the links with a changed solid, then one question covers
// them all, and the second writes them. The result is 1 even when part drawings failed; those are
// reported by the dialog.
int link_save_parts()
{
    Failures failures;
    struct Pending {
        SolidGroup* group;
        SolidRecord* solid;
    };
    std::vector<Pending> pending;
    std::vector<const char*> names;
    bool read_marks = false;
    for (SolidGroup* g = grp_head; g; g = g->next) {
        if (!(g->kind & GRP_LINK) || !g->link) continue;
        bool any = false;
        SolidRecord* changed = nullptr;
        for (GroupMember* m = g->members; m; m = m->next) {
            if (!live(m)) continue;
            any = true;
            // The last changed live member wins, and its solid is the one written to the part
            // drawing.
            if (m->solid->group_flags & SOL_GRP_CHANGED) changed = m->solid;
        }
        if (!any || !changed) continue;
        // A refused name is listed as failed at once and never appears in the question.
        if (g->state_flags & GRP_NAME_REFUSED) {
            failures.add(g->link->file_name, g->link->file_name, g);
            continue;
        }
        for (GroupMember* m = g->members; m; m = m->next)
            if (live(m) && (m->solid->group_flags & SOL_GRP_CHANGE_READ)) read_marks = true;
        pending.push_back({g, changed});
        names.push_back(g->link->file_name);
    }
    // Not written now, the solids keep their marks: the next save asks again.
    if (!pending.empty() && write_back_agreed(names, read_marks)) {
        for (const Pending& p : pending) {
            SolidGroup* g = p.group;
            if (link_write_part(g->link->file_name, p.solid, g) != -1) {
                // The file now holds the link's content, so the marks go from all live members,
                // not just from the one written. After a failure they stay, and the next save
                // tries again.
                for (GroupMember* m = g->members; m; m = m->next)
                    if (live(m)) m->solid->group_flags &= ~(uint32_t)(SOL_GRP_CHANGED | SOL_GRP_CHANGE_READ);
            } else {
                failures.add(g->link->file_name, g->link->file_name, g);
            }
        }
    }
    if (failures.count)
        link_failure_dlg(1, failures.count, failures.longest, &failures.list, failures.total,
                         failures.groups.data());
    failures.release();
    return 1;
}

// ------------------------------------------------------------ dialogs

namespace {

// The entries of a failure list with their repair states.
struct FixEntry {
    // The mark is what the list shows and what decides a drop in the end. The state remembers an
    // earlier new name: a link given another file and then set to drop keeps state 2, so choosing
    // to keep it brings back '>'.
    char mark;             // ' ' untouched, '-' drop, '>' another file
    int state;             // 0 untouched, 1 drop, 2 new file
    char letter;
    char name[LINK_NAME_SIZE];
};

// Writes letter, mark, blank and name, as in "X> gear.dwb". The caller frees the list.
char* build_list(const std::vector<FixEntry>& entries)
{
    char* list = nullptr;
    for (size_t i = 0; i < entries.size(); i++) {
        char text[LINK_NAME_SIZE + 4];
        snprintf(text, sizeof text, "%c%c %s", entries[i].letter, entries[i].mark, entries[i].name);
        dlg_strlist_add(&list, (int)i, text);
    }
    return list;
}

}  // namespace

int link_failure_dlg(int writing, int count, int longest, char** list, int total, SolidGroup** groups)
{
    (void)longest;
    (void)total;
    if (!list || !*list || count <= 0) return 0;
    const int rows = shown_rows(count);
    const uint8_t go_on = sys_go_on;
    sys_go_on = 1;
    // After a save there is nothing to repair: the list is only shown, and the result is 0.
    if (writing) {
        DialogForm* f = dlg_new(msg_text(MSG(2852)));
        dlg_add_label(&f, msg_text(MSG(6010)), -1, -1);
        dlg_add_row_break(&f);
        dlg_add_label(&f, msg_text(MSG(6467)), -1, -1);
        dlg_add_row_break(&f);
        dlg_add_choice_list(&f, *list, "", 40, rows, 0, count, 0, 1, 1, -1);
        dlg_add_row_break(&f);
        int ok = dlg_add_button(&f, 3, msg_text(MSG(2853)), "", 0, 0, 1, 1, DLG_F_FOCUS, -1);
        int run = 2, item, value;
        char fired[DLG_TEXT_SIZE];
        while (dlg_run(&run, f, &item, &value, fired)) {
            if (run != 1) continue;
            if (value != -1 && item == ok) {
                link_form_close(f, &run);
                break;
            }
            if (run) dlg_check_cancel(&run, item, -1, 0);
        }
        sys_go_on = go_on;
        return 0;
    }
    std::vector<FixEntry> entries((size_t)count);
    const char* p = *list;
    for (int i = 0; i < count; i++) {
        FixEntry& e = entries[(size_t)i];
        e.letter = p[0];
        e.mark = ' ';
        e.state = 0;
        // Cuts the letter and two blanks the reload put in front: "V  gear.dwb" gives "gear.dwb".
        snprintf(e.name, sizeof e.name, "%s", strlen(p) > 3 ? p + 3 : "");
        p += strlen(p) + 1;
    }
    char* shown = build_list(entries);
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    static const int lines[] = {MSG(6032), MSG(6033), MSG(6034), MSG(6462), MSG(6035), MSG(6036)};
    for (int n : lines) {
        dlg_add_label(&f, msg_text(n), -1, -1);
        dlg_add_row_break(&f);
    }
    dlg_add_label(&f, msg_text(MSG(6008)), -1, -1);
    dlg_add_row_break(&f);
    dlg_add_label(&f, msg_text(MSG(6009)), -1, -1);
    dlg_add_row_break(&f);
    int li = dlg_add_choice_list(&f, shown, "", 50, rows, 0, count, 0, 1, 1, -1);
    dlg_add_row_break(&f);
    int ok = dlg_add_button(&f, 3, msg_text(MSG(2853)), "", 0, 0, 1, 1, DLG_F_FOCUS, -1);
    int run = 2, item, value, last_choice = 0;
    bool repaired = false, accepted = false;
    char fired[DLG_TEXT_SIZE];
    while (dlg_run(&run, f, &item, &value, fired)) {
        if (run != 1) continue;
        if (value != -1 && item == ok) {
            accepted = true;
            link_form_close(f, &run);
            break;
        }
        if (value != -1 && item == li && value >= 0 && value < count) {
            FixEntry& e = entries[(size_t)value];
            char new_name[LINK_NAME_SIZE] = "";
            sys_go_on = 1;
            int choice = link_fix_dlg(e.name, new_name, last_choice);
            // Must be read before the flags are cleared two lines on; it is the only sign that
            // tells Back from a choice to keep the link, as both return 0.
            bool back = inp_back != 0;
            sys_go_on = 1;
            inp_back = inp_break = 0;
            if (!back) {
                last_choice = choice;
                if (choice == 1) {
                    e.mark = '-';
                    // A state of 2 is left alone, so the new name can still be taken up again.
                    if (e.state == 0) e.state = 1;
                    repaired = true;
                } else if (choice == 2) {
                    e.mark = '>';
                    snprintf(e.name, sizeof e.name, "%s", new_name);
                    e.state = 2;
                    repaired = true;
                } else {
                    e.mark = e.state == 2 ? '>' : ' ';
                }
                free(shown);
                shown = build_list(entries);
                // Given li in place of -1, the call refills the list already in the form instead
                // of adding a second one.
                dlg_add_choice_list(&f, shown, "", 50, rows, 0, count, 0, 1, 1, li);
                link_form_redraw(f);
            }
        }
        if (run) dlg_check_cancel(&run, item, -1, 0);
    }
    free(shown);
    sys_go_on = go_on;
    // Until OK the repairs live only in entries; leaving any other way drops them and touches no
    // group.
    if (!accepted || !repaired) return 0;
    for (int i = 0; i < count; i++) {
        SolidGroup* g = groups ? groups[i] : nullptr;
        const FixEntry& e = entries[(size_t)i];
        if (!g) continue;
        // The mark is tested first, so a link with a new name that was dropped afterwards is
        // deleted, not renamed.
        if (e.mark == '-') g->state_flags |= GRP_DELETE_LATER;
        else if (e.state == 2 && g->link) {
            snprintf(g->link->file_name, sizeof g->link->file_name, "%s", e.name);
            // Without this the next reload would go on refusing the link without opening the new
            // file.
            g->state_flags &= ~GRP_NAME_REFUSED;
        }
    }
    return 1;
}

// Returns 0 to keep the link, 1 to drop it, and 2 when another file was chosen, whose name is then
// in new_name. new_name is written in the last case only.
int link_fix_dlg(const char* file_name, char* new_name, int choice)
{
    // The value indexes radio below, so anything outside 0 to 2 falls back to the first button.
    if (choice < 0 || choice > 2) choice = 0;
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_label(&f, file_name, -1, -1);
    dlg_add_row_break(&f);
    dlg_add_text(&f, msg_text(MSG(6037)), 40, -1);
    dlg_add_row_break(&f);
    int radio[3];
    static const int texts[3] = {MSG(6038), MSG(6039), MSG(6040)};
    for (int k = 0; k < 3; k++)
        radio[k] = dlg_add_button(&f, 2, "", msg_text(texts[k]), 3, k + 1, 0, 0, k == choice ? DLG_F_CHECKED : 0, -1);
    int radio_on = radio[choice];
    dlg_add_row_break(&f);
    int ok = dlg_add_button(&f, 3, msg_text(MSG(2853)), "", 0, 0, 3, 1, DLG_F_FOCUS, -1);
    int back = dlg_add_button(&f, 3, msg_text(MSG(2839)), "", 0, 0, 3, 2, 0, -1);
    int cancel = dlg_add_button(&f, 3, msg_text(MSG(2837)), "", 0, 0, 3, 3, 0, -1);
    // Stays -1 unless OK is pressed, which tells leaving the dialog from choosing the first
    // button.
    int run = 2, item, value, result = -1;
    char fired[DLG_TEXT_SIZE];
    while (dlg_run(&run, f, &item, &value, fired)) {
        if (run != 1) continue;
        if (value != -1 && (item == radio[0] || item == radio[1] || item == radio[2])) {
            dlg_switch_radio(f, item, &radio_on);
            link_form_redraw(f);
        } else if (value != -1 && item == ok) {
            result = radio_on == radio[1] ? 1 : radio_on == radio[2] ? 2 : 0;
            link_form_close(f, &run);
            break;
        } else if (value != -1 && (item == back || item == cancel)) {
            sys_go_on = 0;
            (item == back ? inp_back : inp_break) = 1;
            link_form_close(f, &run);
            break;
        }
        if (run) dlg_check_cancel(&run, item, back, 1);
    }
    if (result < 0) {
        // Back leaves the entry as it was (inp_back tells the caller);
        // Cancel and Esc count as keeping the link.
        if (inp_back) sys_go_on = 1;
        return 0;
    }
    if (result != 2) return result;
    // Asks again after each refused name, until one is accepted or the selection is cancelled.
    for (;;) {
        char name[LINK_NAME_SIZE + 80] = "";
        const char* base = file_name;
        // Keeps what follows the last separator; the colon covers a name like C:gear.dwb that has
        // no backslash.
        for (const char* q = file_name; *q; q++)
            if (*q == '\\' || *q == '/' || *q == ':') base = q + 1;
        snprintf(name, LINK_NAME_SIZE, "%s", base);
        size_t n = strlen(name);
        // The extension is taken off the suggested name in any case of letters: GEAR.DWB becomes
        // GEAR. A name that is nothing but .dwb stays whole.
        if (n > 4 && _stricmp(name + n - 4, ".dwb") == 0) name[n - 4] = 0;
        sys_go_on = 1;
        if (dlg_file_select(21, name, msg_text(MSG(6041))) != 1 || !sys_go_on) {
            // Esc: the entry stays as it was.
            sys_go_on = 1;
            inp_break = inp_back = 0;
            return 0;
        }
        if (int refused = link_part_name_refusal(name)) {
            link_say(refused);
            continue;
        }
        // Only a warning: a name that cannot be read yet is still accepted, and the repeated
        // reload lists it again if that has not changed.
        if (!readable(name)) link_say(MSG(6042));
        snprintf(new_name, LINK_NAME_SIZE, "%s", name);
        return 2;
    }
}
