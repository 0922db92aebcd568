/*
 * Moves or copies selected entities by translation, rotation, scaling or as a two-way array. Each
 * command is a loop over a step number: it asks for its parameters, shows them as marks and then
 * repeats the selection step with the same parameters until the input ends. Stepping back returns
 * to the question before, and step -1 leaves the loop. Selections pass through copy_selection to
 * ed_copy_engine, which transforms each record and stores the results. Outside the array a count
 * of 0 replaces the original instead of copying it. Counts and the rotation angle stay in globals
 * and are offered again in the next run.
 */
#include "draft2d/edit/ed_copy.h"

#include <cmath>
#include <cstring>

#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "command/inp_select.h"
#include "command/inp_track.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "draft2d/draw/ed_input.h"
#include "draft2d/edit/ed_dimstretch.h"
#include "draft2d/edit/ed_transform.h"
#include "model2d/asoc_links.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_arc.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"

using namespace ed_input;

int ed_copy_count = 0;
int ed_rot_copy_count = 0;
int ed_scale_copy_count = 0;
double ed_copy_angle = 30.0;
int ed_array_count1 = 0, ed_array_count2 = 0;
// Stays 0 until the array command first runs and sets both of its counts to 1; after that the last
// counts are kept.
int ed_array_ready = 0;

namespace {

enum { OWNER_SELECTION = 5401, OWNER_MEMBERS = 5402 };
enum { MARK_PARAM1 = 32005, MARK_PARAM2 = 32006, MARK_CENTRE = 32015, MARK_ANGLE = 32016, MARK_Q1 = 32305,
       MARK_Q2 = 32306 };
const double DEG = 3.14159265358979323846 / 180.0;

// The entity list of the transform commands: the kinds 1 to 8, blocks and
// groups and the member bit.
const int KINDS_ALL = 0x58FF;

// Modes 1 and 4 shift by (a, b); 2 turns about (a, b) by c degrees; 3 scales about (a, b) by the
// factor c. The record is changed in place, so repeated calls add up.
void transform(int mode, EntityRecord* e, double a, double b, double c)
{
    if (mode == 1 || mode == 4) ed_ent_translate(e, a, b);
    else if (mode == 2) ed_ent_rotate(e, a, b, c);
    else if (mode == 3) ed_ent_scale(e, a, b, c);
}

// Deletes a mark of the same id first, so a repeated question replaces its figure. Each call must
// be followed by end_mark, which closes the mark and puts draw mode and colour back.
void begin_mark(int id, double x, double y)
{
    scr_mark_delete(id);
    scr_set_draw_mode(0);
    scr_mark_set_origin(x, y);
    scr_set_pen(scr_temp_colour, 1);
    scr_mark_begin(id, 0);
}

void end_mark()
{
    scr_mark_end();
    scr_set_draw_mode(1);
    scr_restore_colour();
}

void delete_marks(std::initializer_list<int> ids)
{
    for (int id : ids) scr_mark_delete(id);
}

// A count on the prompt line with the kept value as default; a negative
// count is said and becomes 0.  The switch action (when given) takes a
// point instead: the whole number of displacements of length len from the
// base that fit up to it.  1 a count; 0 the input ended (inp_back: step
// back).  dim_mode: toggled by the second switch action when not null.
int read_count(int msg, int dim_msg, int negative_msg, int* count, int* dim_mode, const double* base, double len,
               int point_msg)
{
    for (;;) {
        // Works on a copy, so the kept count does not change when the input is broken off.
        int v = *count;
        // The switch keys are allowed for this one read and only where the caller passed a base or
        // a dim_mode; commands 56 and 58 pass neither.
        inp_switch_allowed = base ? 1 : 0;
        inp_switch2_allowed = dim_mode ? 1 : 0;
        read_ints(dim_mode && *dim_mode ? dim_msg : msg, 1, &v);
        inp_switch_allowed = inp_switch2_allowed = 0;
        if (took_switch2()) {
            *dim_mode = !*dim_mode;
            continue;
        }
        if (took_switch()) {
            double x, y;
            get_point(point_msg, 1, &x, &y);
            if (!sys_go_on) {
                if (stepped_back()) continue;
                return 0;
            }
            ed_mark_box(MARK_PARAM2, x, y);
            // The small value stands in for a length of 0 and avoids a division by zero.
            double l = len == 0 ? 1e-8 : len;
            // With a displacement of 10, a point 37 away gives 3, and one 4 away gives 0, which
            // becomes 1. A point therefore never yields the count 0 that would move the original.
            // The limit of 32000 is applied before the conversion to int, which a huge quotient
            // would overflow.
            double n = std::trunc(geo_dist(base[0], base[1], x, y) / l);
            *count = n <= 0 ? 1 : n > 32000 ? 32000 : (int)n;
            return 1;
        }
        if (!sys_go_on) return 0;
        if (v < 0) {
            // When refuse lets the input go on, the negative count becomes 0, which means moving
            // the original.
            if (!refuse(negative_msg)) return 0;
            v = 0;
        }
        *count = v;
        return 1;
    }
}

// A fresh point after a first one: the rubber line from it.
void point_from(int msg, const double* from, double* x, double* y)
{
    // The line is on for this one input and is switched off again however the input ended.
    scr_set_ref_point(from[0], from[1]);
    inp_rubber_line(1);
    get_point(msg, 1, x, y);
    inp_rubber_line(0);
}

// The parameter marks taken off the screen while entities are drawn and
// put back over them, so that no exclusive-or figure is left in an image.
const int PARAM_MARKS[] = {MARK_PARAM1, MARK_PARAM2, MARK_CENTRE, MARK_ANGLE, MARK_Q1, MARK_Q2};

void show_param_marks(int on)
{
    for (int id : PARAM_MARKS) scr_mark_show(id, on);
}

// Every selected entity through the engine as one undo step.
void copy_selection(int mode, int count, int rows, double a, double b, double c, double d, bool repaint)
{
    // The nodes are listed before anything is stored, so new copies cannot enter the walk over the
    // selection.
    std::vector<EntityNode*> nodes = ed_take_selection(OWNER_SELECTION);
    // Leaves before the undo step is counted, so an empty selection makes no empty step.
    if (nodes.empty()) return;
    ++ent_undo_step;
    show_param_marks(0);
    for (EntityNode* n : nodes) {
        // The originals are repainted only when they stay; a move passes false, because the engine
        // deletes them.
        if (repaint) ent_repaint_cached(n, 1);
        ed_copy_engine(mode, count, rows, a, b, c, d, n);
    }
    show_param_marks(1);
}

// Tested against the last integer of a dimension. A dimension with another code is refused with a
// message, and the picking goes on.
int linear_kind(int k) { return k == -2 || k == -3 || k == -4 || k == -9 || k == -10 || k == -11; }

// Dimension mode of command 54: dimensions picked one by one are stretched
// by the displacement across the picked point, each its own undo step.
// Enter ends the picking (1); Esc ends the command (0).
int stretch_dimensions(double dx, double dy)
{
    for (;;) {
        int result = 0;
        double rect[4], px = 0, py = 0;
        EntityNode* node = nullptr;
        uint8_t flag = 1;
        // The filter holds for this pick alone and is cleared right after it, so later picks are
        // not limited to dimensions.
        ent_sel_kinds = 0x80;
        inp_drag_state = 1;
        sys_go_on = 1;
        inp_pick_entity(msg_text(MSG(1733)), 0, &flag, &result, rect, &px, &py, &node);
        ent_sel_kinds = 0;
        // Read before it is cleared, since the value 2 is what tells Enter from Esc once sys_go_on
        // is 0.
        int drag = inp_drag_state;
        inp_drag_state = 0;
        if (!sys_go_on) {
            if (drag == 2) {
                sys_go_on = 1;
                return 1;
            }
            // Stepping back also returns 1, so the command carries on with its next selection.
            if (stepped_back()) return 1;
            return 0;
        }
        if (result != 1 || !node || (node->type & ENT_TYPE_MASK) != ENT_DIMENSION) continue;
        if (!linear_kind(ent_int(node, node->n_ints - 1))) {
            if (!refuse(MSG(1801))) return 0;
            continue;
        }
        EntityRecord e;
        // The record is read out before the node is deleted; the stretched copy is then stored in
        // its place within the same undo step.
        ent_get(&e, node);
        ++ent_undo_step;
        ent_delete(node, 0, 0);
        Seg2 cut;
        ed_dim_stretch(&cut, &e, dx, dy, px, py, 1);
        show_param_marks(0);
        ent_add(1, 1, &e);
        show_param_marks(1);
    }
}

}  // namespace

// ------------------------------------------------------------------ shared helpers

void ed_transform_select(int msg, int kinds)
{
    // The filters are globals that other picks read as well, so they are set just around the
    // selection and reset to 0 whatever its outcome. The caller looks at sys_go_on before it takes
    // the selection.
    ent_sel_scope = 0x4000;
    ent_sel_kinds = kinds;
    inp_sel_options = 1;
    sys_go_on = 1;
    inp_select_entities(msg_text(msg));
    ent_sel_kinds = 0;
    ent_sel_scope = 0;
    inp_sel_options = 0;
}

// Takes the whole selection as a list of node pointers, which hold as long as the nodes are not
// deleted.
std::vector<EntityNode*> ed_take_selection(int owner)
{
    std::vector<EntityNode*> nodes;
    EntityNode* n = nullptr;
    while (sctmp(1, &n, owner)) nodes.push_back(n);
    return nodes;
}

// An entity that is no head comes back alone. For a head the walk gives the members first and the
// head last, an order on which the engine relies.
std::vector<EntityNode*> ed_members_and_head(EntityNode* node, int owner)
{
    std::vector<EntityNode*> out;
    if (!ent_is_head(node)) {
        out.push_back(node);
        return out;
    }
    EntityNode* m = node;
    while (getb3(1, &m, owner)) out.push_back(m);
    return out;
}

double ed_view_width() { return view_zoom_copy.x1 - view_zoom_copy.x0; }

// Finds the extents by drawing the record with output off and tracking on. The box comes out as
// least x, least y, greatest x, greatest y; a record that draws nothing leaves it inverted, 1e38
// against -1e38. Both switches are put back, but the former contents of scr_extents are lost.
void ed_measure_record(const EntityRecord* e, double* box)
{
    scr_extents[0] = scr_extents[1] = 1e38;
    scr_extents[2] = scr_extents[3] = -1e38;
    uint8_t kept_track = scr_track_ext, kept_out = scr_output_on;
    scr_track_ext = 1;
    scr_output_on = 0;
    ent_draw_record(e);
    scr_track_ext = kept_track;
    scr_output_on = kept_out;
    for (int i = 0; i < 4; ++i) box[i] = scr_extents[i];
}

void ed_mark_arrow(int id, double x0, double y0, double x1, double y1)
{
    begin_mark(id, x0, y0);
    double seg[4] = {x0, y0, x1, y1};
    scr_segment(seg);
    double len = geo_dist(x0, y0, x1, y1);
    // An arrow of length 0 has no direction, so it gets no head.
    if (len > 0) {
        double s = 0.02 * ed_view_width();
        double a = std::atan2(y1 - y0, x1 - x0);
        for (double side : {-1.0, 1.0}) {
            // The two strokes run back from the tip, 20 degrees to either side: for an arrow
            // pointing right they lie at 160 and 200 degrees. Their length is 2 percent of the
            // view width, so the head looks the same at any zoom.
            double t = a + 3.14159265358979323846 + side * 20 * DEG;
            double h[4] = {x1, y1, x1 + s * std::cos(t), y1 + s * std::sin(t)};
            scr_segment(h);
        }
    }
    end_mark();
}

void ed_mark_box(int id, double x, double y)
{
    scr_mark_delete(id);
    scr_mark_box(id, x, y);
}

// ------------------------------------------------------------------ the engine

void ed_copy_engine(int mode, int count, int rows, double a, double b, double c, double d, EntityNode* node)
{
    if (!node) return;
    // Rows belong to the array alone; in the other modes the row loops run once.
    if (mode != 4) rows = 0;
    if (count < 0) count = 0;
    if (rows < 0) rows = 0;
    // A count of 0 still needs one pass, which stores the transformed entity before the original
    // is deleted. In the array a count of 0 means no steps along the first direction.
    const bool in_place = count == 0 && mode != 4;
    const int passes = in_place ? 1 : count;
    bool unlinked = false;   // the array's rows carry no links
    // Copies lose the open colour bit and their flags, while a moved entity keeps both.
    auto prepare = [&](EntityRecord* e) {
        if (!in_place) {
            e->colour = (int16_t)(e->colour & ~ENT_COLOUR_OPEN);
            e->flags = 0;
            if (count >= 2) asoc_links_keep_geom(0, e);
        }
        if (unlinked) e->n_links = 0;
    };
    static EntityRecord work;
    if (!ent_is_head(node)) {
        ent_get(&work, node);
        prepare(&work);
        // The record is not reset between passes, so each result builds on the last: a turn of 30
        // degrees with count 3 gives copies at 30, 60 and 90.
        for (int row = 0; row <= rows; ++row) {
            for (int p = 0; p < passes; ++p) {
                transform(mode, &work, a, b, c);
                ent_add(1, 1, &work);
            }
            if (row < rows) {
                ed_ent_translate(&work, c, d);
                work.n_links = 0;
                unlinked = true;
                ent_add(1, 1, &work);
                // The next row runs back the other way. With count 2, rows 1, a = 10 and d = 5
                // from (0, 0), the copies land at (10, 0), (20, 0), (20, 5), (10, 5) and (0, 5).
                // With the original that makes (count + 1) * (rows + 1) = 6 places.
                a = -a, b = -b;
            }
        }
        if (in_place) ent_delete(node, 0, 0);
        return;
    }
    // A block or group: each pass copies the block the last pass stored.
    EntityNode* block = node;
    // Stores one shifted or transformed copy of the current block, members first and head last.
    // With how = 1 it is the step to the next row, which drops the links.
    auto store_block = [&](double ta, double tb, double tc, int how) {
        std::vector<EntityNode*> run = ed_members_and_head(block, OWNER_MEMBERS);
        for (size_t i = 0; i < run.size(); ++i) {
            ent_get(&work, run[i]);
            prepare(&work);
            if (how == 0) transform(mode, &work, ta, tb, tc);
            else ed_ent_translate(&work, ta, tb), work.n_links = 0;
            bool head = i + 1 == run.size();
            int rc = head ? ent_add(0, 0, &work) : ent_add(1, 1, &work);
            // The head just stored is now the front of the entity list and becomes the source of
            // the next pass. If storing it failed, the next pass starts from the old block again.
            if (head && rc == 0 && !in_place) block = ent_list_head;
        }
    };
    for (int row = 0; row <= rows; ++row) {
        for (int p = 0; p < passes; ++p) store_block(a, b, c, 0);
        if (row < rows) {
            store_block(c, d, 0, 1);
            unlinked = true;
            // Same turn of direction as for single entities, so the walk goes to and fro between
            // the rows.
            a = -a, b = -b;
        }
    }
    if (in_place) ent_delete(node, 0, 0);
}

// ------------------------------------------------------------------ command 54

void ed_copy_translate()
{
    double base[2] = {0, 0}, target[2] = {0, 0};
    int dim_mode = 0;
    int step = 0;
    // Step 3 does not advance by itself, so one displacement can serve several selections until
    // the user steps back or ends the command.
    while (step >= 0) {
        if (step == 0) {
            delete_marks({MARK_PARAM1, MARK_PARAM2});
            get_point(MSG(815), 1, &base[0], &base[1]);
            step = sys_go_on ? 1 : -1;
        } else if (step == 1) {
            uint8_t kept_hold = inp_constraint_hold;
            // The constraint hold is off for the target point only and gets its former value back
            // before the result is looked at.
            inp_constraint_hold = 0;
            point_from(MSG(816), base, &target[0], &target[1]);
            inp_constraint_hold = kept_hold;
            if (!sys_go_on) {
                step = stepped_back() ? 0 : -1;
                continue;
            }
            inp_last_point[0] = base[0], inp_last_point[1] = base[1];
            ed_mark_arrow(MARK_PARAM1, base[0], base[1], target[0], target[1]);
            step = 2;
        } else if (step == 2) {
            // Removes the box left by an earlier count that was taken from a point.
            scr_mark_delete(MARK_PARAM2);
            double len = geo_dist(base[0], base[1], target[0], target[1]);
            if (!read_count(MSG(817), MSG(1732), MSG(820), &ed_copy_count, &dim_mode, base, len, MSG(818))) {
                step = stepped_back() ? 1 : -1;
                continue;
            }
            step = 3;
        } else {
            double dx = target[0] - base[0], dy = target[1] - base[1];
            ed_transform_select(MSG(821), KINDS_ALL);
            if (!sys_go_on) {
                step = stepped_back() ? 2 : -1;
                continue;
            }
            copy_selection(1, ed_copy_count, 0, dx, dy, 1.0, 1.0, ed_copy_count > 0);
            // In dimension mode the picking of dimensions follows each selection and uses the same
            // displacement; a 0 from it ends the command.
            if (dim_mode && !stretch_dimensions(dx, dy)) step = -1;
        }
    }
    delete_marks({MARK_PARAM1, MARK_PARAM2});
    ent_true_colour = 1;
}

// ------------------------------------------------------------------ command 56

namespace {

void mark_angle(double cx, double cy, double angle)
{
    double L = 0.2 * ed_view_width();
    begin_mark(MARK_ANGLE, cx, cy);
    double r0[4] = {cx, cy, cx + L, cy};
    double r1[4] = {cx, cy, cx + L * std::cos(angle * DEG), cy + L * std::sin(angle * DEG)};
    scr_segment(r0);
    scr_segment(r1);
    ArcGeom g = {cx, cy, 0.75 * L, 0, angle};
    // A negative angle is drawn from its own direction up to 360: for -30 the arc runs from 330 to
    // 360. An angle of 0 leaves both ends equal and draws no arc.
    if (angle < 0) g.a0 = angle + 360, g.a1 = 360;
    if (g.a1 > g.a0) scr_draw_arc(&g);
    end_mark();
}

}  // namespace

void ed_copy_rotate()
{
    double centre[2] = {0, 0};
    int step = 0;
    while (step >= 0) {
        if (step == 0) {
            delete_marks({MARK_CENTRE, MARK_ANGLE});
            get_point(MSG(823), 1, &centre[0], &centre[1]);
            if (!sys_go_on) break;
            ed_mark_box(MARK_CENTRE, centre[0], centre[1]);
            step = 1;
        } else if (step == 1) {
            scr_mark_delete(MARK_ANGLE);
            // The kept angle is the default, but it is replaced only once a new value has been
            // taken.
            double v = ed_copy_angle;
            inp_switch_allowed = 1;
            read_reals(MSG(824), 1, &v);
            inp_switch_allowed = 0;
            if (took_switch()) {
                inp_get_angle(&v);
                if (!sys_go_on) {
                    if (resume()) continue;
                    break;
                }
            } else if (!sys_go_on) {
                step = stepped_back() ? 0 : -1;
                continue;
            }
            ed_copy_angle = v;
            mark_angle(centre[0], centre[1], v);
            step = 2;
        } else if (step == 2) {
            if (!read_count(MSG(825), 0, MSG(826), &ed_rot_copy_count, nullptr, nullptr, 0, 0)) {
                step = stepped_back() ? 1 : -1;
                continue;
            }
            step = 3;
        } else {
            ed_transform_select(MSG(827), KINDS_ALL);
            if (!sys_go_on) {
                step = stepped_back() ? 2 : -1;
                continue;
            }
            copy_selection(2, ed_rot_copy_count, 0, centre[0], centre[1], ed_copy_angle, 1.0,
                           ed_rot_copy_count > 0);
        }
    }
    delete_marks({MARK_CENTRE, MARK_ANGLE});
    ent_true_colour = 1;
}

// ------------------------------------------------------------------ command 58

namespace {

// For a positive factor the double circle has radius R and the single one R / f, so their ratio is
// the factor: with 2 the single circle is half as large. For a negative factor a second pair is
// drawn at |f| * R and slightly outside it; with -2 the radii are 2 R and 2.03 R. Circles of
// radius 0 are left out.
void mark_factor(double cx, double cy, double f)
{
    double R = 0.1 * ed_view_width();
    begin_mark(MARK_PARAM2, cx, cy);
    ArcGeom c1 = {cx, cy, R, 0, 360}, c2 = {cx, cy, 0.97 * R, 0, 360};
    scr_draw_arc(&c1);
    scr_draw_arc(&c2);
    ArcGeom c3 = {cx, cy, f > 0 ? R / f : f * R, 0, 360};
    ArcGeom c4 = {cx, cy, f * R - 0.03 * R, 0, 360};
    if (c3.r != 0) c3.r = std::fabs(c3.r), scr_draw_arc(&c3);
    if (f <= 0 && c4.r != 0) c4.r = std::fabs(c4.r), scr_draw_arc(&c4);
    end_mark();
}

}  // namespace

void ed_copy_scale()
{
    // Unlike the count, the factor is local and starts at 2 in each run.
    double base[2] = {0, 0}, factor = 2.0;
    int step = 0;
    while (step >= 0) {
        if (step == 0) {
            delete_marks({MARK_PARAM1, MARK_PARAM2});
            get_point(MSG(829), 1, &base[0], &base[1]);
            if (!sys_go_on) break;
            ed_mark_box(MARK_PARAM1, base[0], base[1]);
            step = 1;
        } else if (step == 1) {
            scr_mark_delete(MARK_PARAM2);
            double v = factor;
            inp_switch_allowed = 1;
            read_reals(MSG(830), 1, &v);
            inp_switch_allowed = 0;
            if (took_switch()) {
                double d1 = 0, d2 = 0;
                inp_get_distance(msg_text(MSG(831)), &d1, 0);
                if (sys_go_on) inp_get_distance(msg_text(MSG(832)), &d2, 0);
                if (!sys_go_on) {
                    if (resume()) continue;
                    break;
                }
                if (d1 == 0) {
                    // No factor from a first distance of 0.
                    scr_beep();
                    continue;
                }
                // The second distance over the first: 4 and then 10 give 2.5.
                v = d2 / d1;
            } else if (!sys_go_on) {
                step = stepped_back() ? 0 : -1;
                continue;
            }
            factor = v;
            mark_factor(base[0], base[1], factor);
            step = 2;
        } else if (step == 2) {
            if (!read_count(MSG(833), 0, MSG(834), &ed_scale_copy_count, nullptr, nullptr, 0, 0)) {
                step = stepped_back() ? 1 : -1;
                continue;
            }
            step = 3;
        } else {
            ed_transform_select(MSG(835), KINDS_ALL);
            if (!sys_go_on) {
                step = stepped_back() ? 2 : -1;
                continue;
            }
            copy_selection(3, ed_scale_copy_count, 0, base[0], base[1], factor, 1.0, ed_scale_copy_count > 0);
        }
    }
    delete_marks({MARK_PARAM1, MARK_PARAM2});
    ent_true_colour = 1;
}

// ------------------------------------------------------------------ command 64

void ed_copy_array()
{
    if (!ed_array_ready) {
        ed_array_count1 = ed_array_count2 = 1;
        ed_array_ready = 1;
    }
    double B[2] = {0, 0}, P1[2] = {0, 0}, P2[2] = {0, 0};
    double v1[2] = {0, 0}, v2[2] = {0, 0};
    int step = 0;
    while (step >= 0) {
        if (step == 0) {
            delete_marks({MARK_PARAM1, MARK_PARAM2, MARK_Q1, MARK_Q2});
            get_point(MSG(837), 1, &B[0], &B[1]);
            if (!sys_go_on) break;
            step = 1;
        } else if (step == 1) {
            scr_mark_delete(MARK_PARAM1);
            point_from(MSG(838), B, &P1[0], &P1[1]);
            if (!sys_go_on) {
                step = stepped_back() ? 0 : -1;
                continue;
            }
            ed_mark_arrow(MARK_PARAM1, B[0], B[1], P1[0], P1[1]);
            step = 2;
        } else if (step == 2) {
            scr_mark_delete(MARK_PARAM2);
            point_from(MSG(839), B, &P2[0], &P2[1]);
            if (!sys_go_on) {
                step = stepped_back() ? 1 : -1;
                continue;
            }
            ed_mark_arrow(MARK_PARAM2, B[0], B[1], P2[0], P2[1]);
            // The points become displacements from the base; the counts read next are steps along
            // them and not numbers of entities.
            v1[0] = P1[0] - B[0], v1[1] = P1[1] - B[1];
            v2[0] = P2[0] - B[0], v2[1] = P2[1] - B[1];
            step = 3;
        } else if (step == 3) {
            delete_marks({MARK_Q1, MARK_Q2});
            int k[2] = {ed_array_count1, ed_array_count2};
            inp_switch_allowed = 1;
            read_ints(MSG(840), 2, k);
            inp_switch_allowed = 0;
            if (took_switch()) {
                double q1[2], q2[2];
                get_point(MSG(841), 1, &q1[0], &q1[1]);
                if (!sys_go_on) {
                    if (stepped_back()) continue;
                    break;
                }
                ed_mark_box(MARK_Q1, q1[0], q1[1]);
                get_point(MSG(842), 1, &q2[0], &q2[1]);
                if (!sys_go_on) {
                    if (stepped_back()) continue;
                    break;
                }
                ed_mark_box(MARK_Q2, q2[0], q2[1]);
                double l1 = std::hypot(v1[0], v1[1]), l2 = std::hypot(v2[0], v2[1]);
                double d1 = geo_dist(B[0], B[1], q1[0], q1[1]), d2 = geo_dist(B[0], B[1], q2[0], q2[1]);
                // Only the distances of the two points from the base count, not their directions.
                // With a spacing of 10 and a point 37 away, 3 whole steps fit.
                double n1 = std::trunc(d1 / (l1 == 0 ? 1e-8 : l1)), n2 = std::trunc(d2 / (l2 == 0 ? 1e-8 : l2));
                k[0] = n1 > 32000 ? 32000 : (int)n1;
                k[1] = n2 > 32000 ? 32000 : (int)n2;
                uint8_t fit = 1;
                dlg_ask_yes_no(1, &fit, msg_text(MSG(843)));
                if (!sys_go_on) {
                    if (resume()) continue;
                    break;
                }
                // Stretches the spacing so that the last step ends exactly at the measured
                // distance: 37 / 3 / 10 is about 1.233, and three steps of 12.33 reach 37. The
                // conditions keep zero counts and zero lengths out of the divisions.
                if (fit && k[0] != 0 && k[1] != 0 && l1 > 0 && l2 > 0) {
                    double f1 = d1 / k[0] / l1, f2 = d2 / k[1] / l2;
                    v1[0] *= f1, v1[1] *= f1;
                    v2[0] *= f2, v2[1] *= f2;
                }
            } else if (!sys_go_on) {
                step = stepped_back() ? 2 : -1;
                continue;
            }
            // Catches typed counts as well as points closer than one step. Both counts become 1,
            // and the command goes on with them unless refuse ends it.
            if (k[0] <= 0 || k[1] <= 0) {
                k[0] = k[1] = 1;
                if (!refuse(MSG(844))) break;
            }
            ed_array_count1 = k[0], ed_array_count2 = k[1];
            step = 4;
        } else {
            ed_transform_select(MSG(845), KINDS_ALL);
            if (!sys_go_on) {
                step = stepped_back() ? 3 : -1;
                continue;
            }
            // The first count goes along v1 and the second is the number of further rows along v2,
            // so counts of 1 and 1 add three copies to the original.
            copy_selection(4, ed_array_count1, ed_array_count2, v1[0], v1[1], v2[0], v2[1], true);
        }
    }
    delete_marks({MARK_PARAM1, MARK_PARAM2, MARK_Q1, MARK_Q2});
    ent_true_colour = 1;
}
