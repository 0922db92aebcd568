#include "draft2d/edit/ed_move.h"

#include <cmath>
#include <vector>

#include "command/inp_point.h"
#include "command/inp_track.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "draft2d/draw/ed_input.h"
#include "draft2d/edit/ed_copy.h"
#include "draft2d/edit/ed_move_slots.h"
#include "draft2d/edit/ed_transform.h"
#include "model2d/asoc_links.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_arc.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"

using namespace ed_input;

namespace {

enum { OWNER_SELECTION = 5501, OWNER_MEMBERS = 5502, OWNER_RUN = 5503 };
enum { MARK_IMAGE = 32001, MARK_BASE = 32002, MARK_REF = 32003 };
const double RAD = 3.14159265358979323846 / 180.0;

enum Kind { MOVE, ROTATE, SCALE, MOVE_ROTATE };

struct Texts {
    int question, select, base, ref, drag, drag2;
};

const Texts TEXTS[] = {
    {MSG(859), MSG(860), MSG(861), 0, MSG(862), 0},
    {MSG(847), MSG(848), MSG(849), MSG(850), MSG(851), 0},
    {MSG(853), MSG(854), MSG(855), MSG(856), MSG(857), 0},
    {MSG(864), MSG(865), MSG(866), MSG(867), MSG(868), MSG(869)},
};

double dir_deg(double cx, double cy, double x, double y)
{
    if (x == cx && y == cy) return 0;
    return std::atan2(y - cy, x - cx) / RAD;
}

// The selected entities, still selected, in the order of the list.
std::vector<EntityNode*> selected_nodes()
{
    std::vector<EntityNode*> out;
    EntityNode* n = nullptr;
    while (sctmp(0, &n, OWNER_SELECTION)) out.push_back(n);
    return out;
}

void erase_images(const std::vector<EntityNode*>& nodes)
{
    for (EntityNode* n : nodes)
        for (EntityNode* m : ed_members_and_head(n, OWNER_RUN))
            if (!ent_is_head(m)) scr_cache_drop(m);
}

void draw_again(const std::vector<EntityNode*>& nodes)
{
    ent_true_colour = 1;
    for (EntityNode* n : nodes)
        for (EntityNode* m : ed_members_and_head(n, OWNER_RUN))
            if (!ent_is_head(m)) ent_draw_visible(m);
}

void delete_drag_marks()
{
    scr_mark_delete(MARK_REF);
    scr_mark_delete(MARK_BASE);
    scr_mark_delete(MARK_IMAGE);
}

// The image of the selection as mark 32001 with its origin at the base, in
// the highlight colour.
void make_image(const std::vector<EntityNode*>& nodes, const double* base)
{
    scr_set_draw_mode(0);
    scr_mark_set_origin(base[0], base[1]);
    ent_true_colour = 0;
    scr_mark_begin(MARK_IMAGE, 0);
    for (EntityNode* n : nodes)
        for (EntityNode* m : ed_members_and_head(n, OWNER_RUN))
            if (!ent_is_head(m)) ent_draw_node(m, 1);
    scr_mark_end();
    ent_true_colour = 1;
    scr_set_draw_mode(1);
    scr_restore_colour();
    scr_set_draw_mode(0);
    scr_set_pen(scr_temp_colour, 1);
    scr_mark_set_origin(base[0], base[1]);
    scr_mark_begin(MARK_BASE, 0);
    scr_draw_star(base[0], base[1]);
    scr_mark_end();
    scr_set_draw_mode(1);
    scr_restore_colour();
}

// What one placement does to one record.
struct Placement {
    Kind kind;
    double base[2], ref[2];
    double target[2], target2[2];   // the last preview
    void apply(EntityRecord* e) const
    {
        switch (kind) {
        case MOVE: ed_ent_translate(e, target[0] - base[0], target[1] - base[1]); break;
        case ROTATE: ed_ent_rotate(e, base[0], base[1], angle()); break;
        case SCALE: ed_ent_scale(e, base[0], base[1], factor()); break;
        case MOVE_ROTATE:
            ed_ent_rotate(e, base[0], base[1], angle());
            ed_ent_translate(e, target[0] - base[0], target[1] - base[1]);
            break;
        }
    }
    double angle() const
    {
        if (kind == MOVE_ROTATE)
            return dir_deg(target[0], target[1], target2[0], target2[1]) - dir_deg(base[0], base[1], ref[0], ref[1]);
        return dir_deg(base[0], base[1], target[0], target[1]) - dir_deg(base[0], base[1], ref[0], ref[1]);
    }
    double factor() const
    {
        double r = geo_dist(base[0], base[1], ref[0], ref[1]);
        return r == 0 ? 1 : geo_dist(base[0], base[1], target[0], target[1]) / r;
    }
};

void show_preview(const Placement& p)
{
    switch (p.kind) {
    case MOVE:
        scr_mark_move_to(MARK_IMAGE, p.target[0], p.target[1]);
        scr_mark_move_to(MARK_BASE, p.target[0], p.target[1]);
        break;
    case ROTATE: {
        scr_mark_set_angle(MARK_IMAGE, p.angle());
        double r = geo_dist(p.base[0], p.base[1], p.ref[0], p.ref[1]);
        double t = dir_deg(p.base[0], p.base[1], p.target[0], p.target[1]) * RAD;
        scr_mark_move_to(MARK_REF, p.base[0] + r * std::cos(t), p.base[1] + r * std::sin(t));
        break;
    }
    case SCALE:
        scr_mark_set_scale(MARK_IMAGE, p.factor());
        scr_mark_move_to(MARK_REF, p.target[0], p.target[1]);
        break;
    case MOVE_ROTATE: {
        double a = p.angle();
        scr_mark_place(MARK_IMAGE, a, p.target[0], p.target[1]);
        scr_mark_place(MARK_BASE, a, p.target[0], p.target[1]);
        scr_mark_place(MARK_REF, a, p.target[0], p.target[1]);
        break;
    }
    }
    for (int id : {MARK_IMAGE, MARK_BASE, MARK_REF}) scr_mark_show(id, 1);
}

// Stores the transformed set: a block or group member by member, its head
// last without drawing; the first placement of a replacing cycle keeps the
// open-block bits, every later one keeps only geometry links.
void place(const Placement& p, const std::vector<EntityNode*>& nodes, bool first, bool replace)
{
    static EntityRecord work;
    if (p.kind != MOVE_ROTATE) ++ent_undo_step;
    for (EntityNode* n : nodes) {
        if (p.kind == MOVE_ROTATE) ++ent_undo_step;
        std::vector<EntityNode*> run = ed_members_and_head(n, OWNER_MEMBERS);
        bool block = ent_is_head(n);
        for (size_t i = 0; i < run.size(); ++i) {
            ent_get(&work, run[i]);
            if (!(first && replace)) {
                work.colour = (int16_t)(work.colour & ~ENT_COLOUR_OPEN);
                work.flags = 0;
            }
            if (!first) asoc_links_keep_geom(0, &work);
            p.apply(&work);
            if (block && i + 1 == run.size()) ent_add(0, 0, &work);
            else ent_add(1, 1, &work);
        }
    }
}

// Whether the selection holds texts, dimensions or block attributes.
bool holds_texts(const std::vector<EntityNode*>& nodes)
{
    static EntityRecord work;
    for (EntityNode* n : nodes)
        for (EntityNode* m : ed_members_and_head(n, OWNER_RUN)) {
            ent_get(&work, m);
            if (work.type == ENT_TEXT || work.type == ENT_DIMENSION || work.type == ENT_ATTRIBUTE ||
                work.type == ENT_ATTRIBUTE_OPEN)
                return true;
        }
    return false;
}

// In another drawing no rubber line from the base runs: the preview
// itself follows the pointer there until a target is given.
Placement* following;

void follow_pointer(double x, double y)
{
    if (!following || (following->target[0] == x && following->target[1] == y)) return;
    following->target[0] = x, following->target[1] = y;
    show_preview(*following);
}

// A move into the current drawing from the one in slot source: the
// selection is read there, moved, scaled by factor about the target point
// and stored here, member by member with a block's head last.
void place_across(const Placement& p, const std::vector<EntityNode*>& nodes, bool first, int source, double factor)
{
    struct Taken {
        EntityRecord record;
        bool head;
    };
    std::vector<Taken> taken;
    int here = drw_slot_current;
    drw_slot_switch_lists(source);
    for (EntityNode* n : nodes) {
        std::vector<EntityNode*> run = ed_members_and_head(n, OWNER_MEMBERS);
        bool block = ent_is_head(n);
        for (size_t i = 0; i < run.size(); ++i) {
            taken.push_back(Taken{});
            ent_get(&taken.back().record, run[i]);
            taken.back().head = block && i + 1 == run.size();
        }
    }
    drw_slot_switch_lists(here);
    ++ent_undo_step;
    for (Taken& t : taken) {
        EntityRecord& e = t.record;
        e.colour = (int16_t)(e.colour & ~ENT_COLOUR_OPEN);
        e.flags = 0;
        if (!first) asoc_links_keep_geom(0, &e);
        p.apply(&e);
        if (factor != 1.0) ed_ent_scale(&e, p.target[0], p.target[1], factor);
        if (e.level < 0 || e.level >= drw_header[DRW_HDR_LEV_COUNT]) e.level = (int16_t)drw_header[DRW_HDR_LEVEL];
        if (t.head) ent_add(0, 0, &e);
        else ent_add(1, 1, &e);
    }
}

// The selection of the drawing in slot source unselected there, where it
// is not shown.
void unselect_in(int source)
{
    int here = drw_slot_current;
    int32_t kept = ent_selected_count;
    drw_slot_switch_lists(source);
    ed_take_selection(OWNER_SELECTION);
    drw_slot_switch_lists(here);
    ent_selected_count = kept;
}

// 1 a point; 0 the input ended.  A point equal to the base is refused with
// a beep.
int point_not_at(int msg, const double* base, double* x, double* y)
{
    for (;;) {
        scr_set_ref_point(base[0], base[1]);
        inp_rubber_line(1);
        get_point(msg, 1, x, y);
        inp_rubber_line(0);
        if (!sys_go_on) return 0;
        if (*x == base[0] && *y == base[1]) {
            scr_beep();
            continue;
        }
        return 1;
    }
}

// The direction point of command 60 after a new base: both coordinates
// within geo_tol_point of the base are refused with message 2616.
int new_direction(const double* nb, double* x, double* y)
{
    for (;;) {
        scr_set_ref_point(nb[0], nb[1]);
        inp_rubber_line(1);
        get_point(MSG(869), 1, x, y);
        inp_rubber_line(0);
        if (!sys_go_on) return 0;
        if (std::fabs(*x - nb[0]) < geo_tol_point && std::fabs(*y - nb[1]) < geo_tol_point) {
            if (!refuse(MSG(2616))) return 0;
            continue;
        }
        return 1;
    }
}

void drag_command(Kind kind)
{
    const Texts& t = TEXTS[kind];
    uint8_t kept_drag = inp_drag_input;
    for (;;) {
        // 1. Replace or copy.
        uint8_t replace = 1;
        sys_go_on = 1;
        dlg_ask_yes_no(1, &replace, msg_text(t.question));
        if (!sys_go_on) break;
        // 2. The selection.
        ent_unselect_repaint();
        ed_transform_select(t.select, 0x58FF);
        if (!sys_go_on) {
            if (stepped_back()) continue;
            break;
        }
        std::vector<EntityNode*> nodes = selected_nodes();
        if (nodes.empty()) continue;
        // Command 55 can move into another open drawing: the source's
        // units and whether texts keep their sizes are noted first.
        const int source = drw_slot_current;
        const int source_inch = drw_is_inch();
        const bool texts = kind == MOVE && drw_slot_last > 0 && holds_texts(nodes);
        bool ended = false;
        for (;;) {
            // 3. Base and reference points.
            Placement p{kind, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
            get_point(t.base, 1, &p.base[0], &p.base[1]);
            if (!sys_go_on) {
                ent_unselect_repaint();
                if (stepped_back()) break;
                ended = true;
                break;
            }
            if (t.ref && !point_not_at(t.ref, p.base, &p.ref[0], &p.ref[1])) {
                if (stepped_back()) continue;
                ent_unselect_repaint();
                ended = true;
                break;
            }
            // 4. The preview.
            erase_images(nodes);
            make_image(nodes, p.base);
            if (t.ref) scr_mark_plus(MARK_REF, p.ref[0], p.ref[1]);
            // 5., 6. The drag and its placements.
            bool have_preview = false, placed = false, first = true, shown_sources = false, follow = false;
            // Enter while a preview is shown places the set at it.
            auto across = [&] { return drw_slot_current != source; };
            auto confirm = [&] {
                sys_go_on = 1;
                if (!have_preview) return;
                for (int id : {MARK_IMAGE, MARK_BASE, MARK_REF}) scr_mark_show(id, 0);
                // The units are compared again: the target may have been
                // converted meanwhile.
                if (across()) place_across(p, nodes, first, source, ed_move_unit_factor(source_inch, drw_is_inch()));
                else place(p, nodes, first, replace != 0);
                placed = true;
                first = false;
                have_preview = false;
            };
            inp_drag_input = 1;
            for (;;) {
                inp_drag_state = placed || have_preview ? 1 : 0;
                double x, y;
                const bool switchable = kind == MOVE && drw_slot_last > 0;
                scr_set_ref_point(p.base[0], p.base[1]);
                inp_rubber_line(!across());
                if (switchable) cmd_switch_mode = 256;
                void (*kept_hook)(double, double) = inp_motion_hook;
                if (follow) following = &p, inp_motion_hook = follow_pointer;
                get_point(t.drag, 1, &x, &y);
                following = nullptr, inp_motion_hook = kept_hook;
                int switched = switchable && cmd_switch_mode == 2;
                if (switchable) cmd_switch_mode = -1;
                inp_rubber_line(0);
                int drag = inp_drag_state;
                inp_drag_state = 0;
                if (switched) {
                    // Another drawing took the pointer: it is the target.
                    // The image is made again in its window, scaled by the
                    // unit factor; the source entities stay where they are.
                    delete_drag_marks();
                    have_preview = false;
                    double factor = 1.0;
                    if (across()) {
                        int target_inch = drw_is_inch();
                        if (!target_inch != !source_inch) {
                            ed_move_units_dialog(target_inch, texts);
                            if (!sys_go_on) break;
                        }
                        factor = ed_move_unit_factor(source_inch, target_inch);
                        replace = 0;
                        shown_sources = true;
                    }
                    int here = drw_slot_current;
                    drw_slot_switch_lists(source);
                    make_image(nodes, p.base);
                    drw_slot_switch_lists(here);
                    if (factor != 1.0) scr_mark_set_scale(MARK_IMAGE, factor);
                    // The pointer's place in the target's window.
                    int px = 0, py = 0;
                    evt_query_pointer(drawing_window, &px, &py);
                    view_px_to_world(px, view_px_h - py, &p.target[0], &p.target[1]);
                    show_preview(p);
                    have_preview = true;
                    follow = across();
                    sys_go_on = 1;
                    inp_break = 0;
                    continue;
                }
                if (!sys_go_on && drag == 2) {
                    confirm();
                    continue;
                }
                if (!sys_go_on) break;
                Placement q = p;
                q.target[0] = x, q.target[1] = y;
                if (kind == MOVE_ROTATE) {
                    inp_drag_state = 1;
                    int got = new_direction(q.target, &q.target2[0], &q.target2[1]);
                    drag = inp_drag_state;
                    inp_drag_state = 0;
                    if (!got && drag == 2) {
                        confirm();
                        continue;
                    }
                    if (!got) break;
                }
                if (have_preview && q.target[0] == p.target[0] && q.target[1] == p.target[1] &&
                    (kind != MOVE_ROTATE || (q.target2[0] == p.target2[0] && q.target2[1] == p.target2[1])))
                    continue;
                p = q;
                follow = false;   // the given target stays shown for Enter
                if (!replace && !shown_sources) {
                    for (int id : {MARK_IMAGE, MARK_BASE, MARK_REF}) scr_mark_show(id, 0);
                    draw_again(nodes);
                    shown_sources = true;
                }
                show_preview(p);
                have_preview = true;
            }
            inp_drag_input = kept_drag;
            // 7. The end of the drag.
            for (int id : {MARK_IMAGE, MARK_BASE, MARK_REF}) scr_mark_show(id, 0);
            delete_drag_marks();
            if (across()) {
                // The drag ended in another drawing: the moved copies are
                // there, the source keeps its entities.
                unselect_in(source);
                ended = true;
                break;
            }
            bool back = stepped_back();
            if (back) {
                if (!shown_sources) draw_again(nodes);
                continue;
            }
            std::vector<EntityNode*> sel = ed_take_selection(OWNER_SELECTION);
            if (replace && placed) {
                for (EntityNode* n : sel) ent_delete(n, 0, 0);
            } else {
                draw_again(sel);
            }
            ended = true;
            break;
        }
        if (ended) break;
    }
    inp_drag_input = kept_drag;
    inp_drag_state = 0;
    delete_drag_marks();
    ent_true_colour = 1;
}

}  // namespace

void ed_move() { drag_command(MOVE); }
void ed_rotate() { drag_command(ROTATE); }
void ed_scale() { drag_command(SCALE); }
void ed_move_rotate() { drag_command(MOVE_ROTATE); }
