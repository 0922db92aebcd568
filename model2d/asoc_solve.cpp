/*
 * Works out the coordinates of a dimensioned figure by walking from one fixed point through its
 * dimensions, then carries the result into the drawing. asoc_solve_check makes the walk in
 * counting mode, adding up determinations without moving anything; asoc_solve_all repeats it with
 * values and changes the item table; asoc_regen in mode 1 copies that table into the entities. The
 * walks share the solver index, whose solved flags are reset for each axis, and the counters in
 * asoc_items. A check rebuilds the index and so empties the override table, which means overrides
 * must be entered after the check and before the solve.
 */
#include "model2d/asoc_solve.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/msg_catalog.h"
#include "core/msg_format.h"
#include "model2d/asoc_params.h"
#include "model2d/scr_arrow.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_output.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"

AsocEquationState* asoc_eq_state;
int32_t asoc_eq_state_count;
AsocOverride asoc_dim_overrides[64];
int32_t asoc_override_count;
AsocDimHost asoc_dim_host;

namespace {

constexpr double UNSOLVED = 1e38;
// The counter compared with this goes up on each call of asoc_propagate and does not come down on
// return, so it limits the classes visited on one axis as well as the nesting.
constexpr int MAX_DEPTH = 512;

void say(int number, const char* arg = nullptr)
{
    char text[160];
    if (arg) msg_format(text, sizeof text, number, "s", arg);
    else std::snprintf(text, sizeof text, "%s", msg_text(number));
    if (ent_host.message) ent_host.message(text, 0);
}

// The message shown while construction lines through (x, y) in the
// selection colour, and the entity in the highlight colour, point at what
// it is about; the view is drawn again after it.
void say_at(double x, double y, EntityNode* node, int number, const char* arg)
{
    scr_set_pen(scr_select_colour, 1);
    scr_consline_horz(y);
    scr_consline_vert(x);
    scr_line_flush(0, 0, 0);
    scr_restore_colour();
    if (node) scr_cache_replay(SCR_REPLAY_HIGHLIGHT, node);
    say(number, arg);
    if (node) scr_cache_replay(SCR_REPLAY_UNHIGHLIGHT, node);
    view_redraw();   // the lines go; the message box may have covered them in part
}

// A formula that does not evaluate, named; when its dimension's first point
// is in view, construction lines through it mark the dimension while the
// message is shown.
void say_broken_formula(int eq_id, const char* f)
{
    EntityNode* dim = nullptr;
    // Items know their dimension only by item number, so each one is mapped to its equation id
    // until the id matches; a dimension without an entity is passed over and the plain message is
    // used.
    for (int i = 0; i < asoc_item_count && !dim; ++i)
        if (asoc_items[i].kind == ASOC_ITEM_DIM && asoc_items[i].node &&
            asoc_eq_find(-1, asoc_items[i].item, 0) == eq_id)
            dim = asoc_items[i].node;
    const ViewWindow& v = view_zoom_rect;
    double x = dim ? ent_real(dim, 0) : 0, y = dim ? ent_real(dim, 1) : 0;
    if (!dim || x < v.x0 || x > v.x1 || y < v.y0 || y > v.y1) {
        say(MSG(2695), f);
        return;
    }
    say_at(x, y, nullptr, MSG(2696), f);
}

// The formula of a dimension equation (its name text reduced).
void formula_of(int id, char* f)
{
    // f needs ASOC_FORMULA_MAX + 1 bytes: a name record may fill all 24 without a NUL, and the
    // cleared last byte ends the text. An equation without a name leaves f empty, which
    // asoc_formula_name turns into "1".
    std::memset(f, 0, ASOC_FORMULA_MAX + 1);
    if (const char* name = asoc_eq_name(id)) std::memcpy(f, name, ASOC_FORMULA_MAX);
    asoc_formula_name(f);
}

double* coord(AsocItem* it, int axis, int end)
{
    // Any end other than ASOC_END_END takes the first point, so an arc's centre (end 3) shares
    // c[0] and c[1] with a line's start.
    if (axis == 1) return end == ASOC_END_END ? &it->c[2] : &it->c[0];
    return end == ASOC_END_END ? &it->c[3] : &it->c[1];
}

uint8_t* counter(AsocItem* it, int axis, int end)
{
    if (axis == 1) return end == ASOC_END_END ? &it->count[2] : &it->count[0];
    return end == ASOC_END_END ? &it->count[3] : &it->count[1];
}

AsocEquationState* state(int id)
{
    return id >= 0 && id < asoc_eq_state_count ? &asoc_eq_state[id] : nullptr;
}

// The formula has to evaluate even when an override replaces its value. If an id is entered twice
// in the override table, the later entry wins.
bool dim_value(int id, double* v)
{
    char f[ASOC_FORMULA_MAX + 1];
    formula_of(id, f);
    if (!asoc_formula_eval(f, v, nullptr)) return false;
    for (int k = 0; k < asoc_override_count; ++k)
        if (asoc_dim_overrides[k].id == id) *v = asoc_dim_overrides[k].value;
    return true;
}

// Adds one determination to every pair of a class (its coordinate set when
// solving).
void class_pairs(int axis, int cls, bool set, double s)
{
    int16_t pairs[1024];
    int n = 0;
    asoc_eq_part(cls, 0, &n, pairs);
    for (int k = 0; k + 1 < n; k += 2) {
        AsocItem* it = asoc_item_find(pairs[k]);
        if (!it) continue;
        if (set) *coord(it, axis, pairs[k + 1]) = s;
        uint8_t* c = counter(it, axis, pairs[k + 1]);
        // The counter stops at 255; wrapping to 0 would make a coordinate determined many times
        // look undetermined.
        if (*c < 255) ++*c;
    }
}

// Saved item coordinates, so that a failed solve changes nothing.
double* saved_coords()
{
    // The extra row keeps the request above zero bytes, since malloc(0) may return null and would
    // pass for exhausted memory. The caller frees the block, and the item table must keep its
    // order and length until restore_coords.
    double* s = (double*)std::malloc(sizeof(double) * 5 * (size_t)(asoc_item_count + 1));
    if (!s) ent_out_of_memory();
    for (int i = 0; i < asoc_item_count; ++i) std::memcpy(s + 5 * i, asoc_items[i].c, sizeof(double) * 5);
    return s;
}

void restore_coords(const double* s)
{
    for (int i = 0; i < asoc_item_count; ++i) std::memcpy(asoc_items[i].c, s + 5 * i, sizeof(double) * 5);
}

} // namespace

int asoc_eq_index_build()
{
    asoc_eq_index_free();
    AsocGroupBuild& g = asoc_group_build;
    // Element 0 of the equation array is the upper limit of the ids, and records start at element
    // 1. Ids in that range without a record get a row too, with pos -1, so an id can index the
    // table directly.
    int n = g.eq ? g.eq[0] : 0;
    asoc_override_count = 0;
    if (n <= 0) return 0;
    asoc_eq_state = (AsocEquationState*)std::calloc((size_t)n, sizeof(AsocEquationState));
    if (!asoc_eq_state) ent_out_of_memory();
    asoc_eq_state_count = n;
    for (int id = 0; id < n; ++id) {
        AsocEquationState& s = asoc_eq_state[id];
        s.pos = asoc_eq_pos(id);
        const char* name = asoc_eq_name(id);
        // Names and values are kept as offsets, not pointers, because an offset still holds after
        // the array has been moved by growing.
        s.name_off = name ? (int32_t)(name - g.names) : -1;
        int cnt = 0;
        double* v = asoc_eq_values(id, &cnt);
        s.value_index = v ? (int32_t)(v - g.values) : -1;
        s.value = UNSOLVED;
    }
    return n;
}

void asoc_eq_index_free()
{
    std::free(asoc_eq_state);
    asoc_eq_state = nullptr;
    asoc_eq_state_count = 0;
    asoc_override_count = 0;
}

int asoc_eq_find(int axis, int item, int end)
{
    AsocGroupBuild& g = asoc_group_build;
    // Each record is id, length, code, then n further numbers. A length of 10 gives n = 7 and the
    // next record at p + 10; a length below 2 ends the walk, which could otherwise stay on the
    // same spot.
    for (int p = 1; p + 2 < g.eq_count && g.eq[p + 1] >= 2; p += g.eq[p + 1]) {
        int code = g.eq[p + 2], n = g.eq[p + 1] - 3;
        const int16_t* pay = g.eq + p + 3;
        if (axis == -1) {
            if (((code == ASOC_HDIM || code == ASOC_VDIM) && n >= 3 && pay[2] == item) ||
                ((code == ASOC_RADIUS || code == ASOC_DIAMETER) && n >= 2 && pay[1] == item))
                return g.eq[p];
            continue;
        }
        if (code != axis) continue;
        // Pairs of item and end run up to the -1 that separates them from the dimension ids. A
        // search for a start also accepts a centre, so callers can pass ASOC_END_START for an arc.
        for (int k = 0; k + 1 < n && pay[k] != -1; k += 2)
            if (pay[k] == item && (pay[k + 1] == end || (end == ASOC_END_START && pay[k + 1] == ASOC_END_CENTRE)))
                return g.eq[p];
    }
    return -1;
}

int asoc_propagate(int axis, int cls, int counting, int* depth)
{
    if (++*depth > MAX_DEPTH) return -1;
    AsocEquationState* ks = state(cls);
    if (!ks) return -1;
    int16_t pairs[1024], dims[1024];
    int np = 0, nd = 0;
    asoc_eq_part(cls, 0, &np, pairs);
    asoc_eq_part(cls, 1, &nd, dims);
    // A class without points or without dimensions fails the whole axis.
    if (np <= 0 || nd <= 0) return -1;
    double s = ks->value;
    class_pairs(axis, cls, !counting, s);
    for (int k = 0; k < nd; ++k) {
        int d = dims[k];
        int16_t pay[16];
        int n = 0;
        asoc_eq_part(d, 2, &n, pay);
        AsocEquationState* ds = state(d);
        if (n < 2 || !ds) return -1;
        // A dimension names its two classes first, so the one that is not cls is the neighbour to
        // go on to.
        int other = pay[0] == cls ? pay[1] : pay[0];
        AsocEquationState* os = state(other);
        if (!os) return -1;
        if (os->solved) {
            // A dimension between classes already fixed determines them
            // once more: the check reports the coordinate as over-determined.
            if (counting && !ds->solved) {
                // Marking the dimension makes it count once although both its classes list it.
                // With two dimensions d and e between A and B, d carries the walk from A to B;
                // there e finds A solved and raises A's points to 2, and back in A e is skipped.
                ds->solved = 1;
                class_pairs(axis, other, false, 0);
            }
            continue;
        }
        if (counting) {
            // Both are marked before the recursion, so the neighbour does not walk back over the
            // dimension it was reached by.
            ds->solved = os->solved = 1;
        } else {
            int16_t op[4];
            int m = 0;
            asoc_eq_part(other, 0, &m, op);
            AsocItem* first = m >= 2 ? asoc_item_find(op[0]) : nullptr;
            if (!first) return -1;
            double present = *coord(first, axis, op[1]);
            double v;
            if (!dim_value(d, &v)) return -1;
            ds->solved = 1;
            ds->value = v;
            os->value = present >= s ? s + v : s - v;
            os->solved = 1;
        }
        if (asoc_propagate(axis, other, counting, depth) < 0) return -1;
    }
    return 1;
}

int asoc_solve_axis(int what, int fixed_item, int fixed_end, int counting)
{
    for (int i = 0; i < asoc_eq_state_count; ++i) {
        // Counting leaves the values of an earlier solve alone; only the flags are cleared for
        // both kinds of walk.
        if (!counting) asoc_eq_state[i].value = UNSOLVED;
        asoc_eq_state[i].solved = 0;
    }
    // Radii depend on no point, so the fixed item and end are ignored here and the records are
    // simply read through in order.
    if (what == 3) {
        AsocGroupBuild& g = asoc_group_build;
        for (int p = 1; p + 2 < g.eq_count && g.eq[p + 1] >= 2; p += g.eq[p + 1]) {
            int code = g.eq[p + 2], id = g.eq[p], n = g.eq[p + 1] - 3;
            if (code != ASOC_RADIUS && code != ASOC_DIAMETER) continue;
            double v = 0;
            if (!counting) {
                if (!dim_value(id, &v)) return -1;
                if (AsocEquationState* s = state(id)) s->solved = 1, s->value = v;
                // The index keeps the value as dimensioned, while the arc takes half of a
                // diameter: 50 is stored as 50 and gives a radius of 25.
                if (code == ASOC_DIAMETER) v /= 2;
            }
            // The driven arcs follow the first two numbers, the second of which is the dimension's
            // own item number. An arc driven by two such dimensions ends with a count of 2, which
            // the check reports.
            for (int k = 2; k < n; ++k) {
                AsocItem* it = asoc_item_find(g.eq[p + 3 + k]);
                if (!it || it->kind != ASOC_ITEM_ARC) continue;
                if (!counting) it->c[2] = v;
                if (it->count[2] < 255) ++it->count[2];
            }
        }
        return 1;
    }
    int cls = asoc_eq_find(what, fixed_item, fixed_end);
    if (cls < 0) return -1;
    int16_t dims[4];
    int nd = 0;
    asoc_eq_part(cls, 1, &nd, nullptr);
    (void)dims;
    AsocEquationState* s = state(cls);
    if (nd <= 0 || !s) return -1;
    if (!counting) {
        AsocItem* it = asoc_item_find(fixed_item);
        if (!it) return -1;
        // The fixed point supplies the starting value and keeps its present coordinate; the others
        // are reached from it.
        s->value = *coord(it, what, fixed_end);
    }
    s->solved = 1;
    uint8_t kept = asoc_param_mode;
    asoc_param_mode = (uint8_t)(asoc_param_mode | ASOC_MODE_EVAL);
    int depth = 0;
    int r = asoc_propagate(what, cls, counting, &depth);
    // The single way out after the flag is set restores the former mode, on failure as well as
    // success.
    asoc_param_mode = kept;
    return r;
}

int asoc_solve_check(int fixed_item, int fixed_end, int mode)
{
    if (mode == -1 && asoc_eq_index_build() == 0) return -1;
    if (!asoc_eq_state) return -1;
    AsocGroupBuild& g = asoc_group_build;
    // Every formula must evaluate (its variables registered for the test).
    int kept = asoc_var_count;
    for (int p = 1; p + 2 < g.eq_count && g.eq[p + 1] >= 2; p += g.eq[p + 1]) {
        int code = g.eq[p + 2];
        if (code != ASOC_HDIM && code != ASOC_VDIM && code != ASOC_RADIUS && code != ASOC_DIAMETER) continue;
        char f[ASOC_FORMULA_MAX + 1];
        formula_of(g.eq[p], f);
        int n = 0;
        asoc_formula_vars(&n, nullptr, f, 2);
        char text[128];
        if (!asoc_formula_eval(f, nullptr, text)) {
            asoc_var_count = kept;
            say_broken_formula(g.eq[p], f);
            return -1;
        }
    }
    asoc_var_count = kept;
    // Adding a variable equation may move or lengthen the array, so g.eq and g.eq_count are read
    // afresh at each step. The added records are reached too and passed over by the code test.
    for (int p = 1; p + 2 < g.eq_count && g.eq[p + 1] >= 2; p += g.eq[p + 1]) {
        int code = g.eq[p + 2];
        if (code != ASOC_HDIM && code != ASOC_VDIM && code != ASOC_RADIUS && code != ASOC_DIAMETER) continue;
        char f[ASOC_FORMULA_MAX + 1];
        formula_of(g.eq[p], f);
        int n = 0;
        asoc_formula_vars(&n, nullptr, f, 1);
    }
    // New variable equations may have come: the index follows them.
    asoc_eq_index_build();
    if (mode == -1) {
        fixed_item = -1;
        for (int i = 0; i < asoc_item_count && fixed_item < 0; ++i)
            if (asoc_items[i].kind == ASOC_ITEM_LINE) fixed_item = asoc_items[i].item;
        fixed_end = ASOC_END_START;
        if (fixed_item < 0) {
            say(MSG(3131));
            return -1;
        }
    }
    // All three walks add to the same counters, so they are cleared once here and not between the
    // axes.
    for (int i = 0; i < asoc_item_count; ++i) std::memset(asoc_items[i].count, 0, 4);
    for (int what = 1; what <= 3; ++what)
        if (asoc_solve_axis(what, fixed_item, fixed_end, 1) < 0) {
            say(MSG(2713));
            return -1;
        }
    for (int i = 0; i < asoc_item_count; ++i) {
        AsocItem& it = asoc_items[i];
        int msg = 0;
        double px = 0, py = 0;   // the point whose coordinate is at fault
        // end 1 the line's start or the arc's centre, 2 the line's end
        auto once = [&](int c, int never, int twice, int end) {
            // Only the first fault of an item is kept: later calls return once msg is set. A count
            // of 1 is the sole good result, 0 meaning nothing fixes the coordinate and 2 or more
            // that it is fixed repeatedly.
            if (msg || c == 1) return;
            msg = c == 0 ? never : twice;
            px = end == 2 ? it.c[2] : it.c[0], py = end == 2 ? it.c[3] : it.c[1];
        };
        if (it.kind == ASOC_ITEM_ARC) {
            once(it.count[0], MSG(2725), MSG(2726), 1);
            once(it.count[1], MSG(2727), MSG(2728), 1);
            once(it.count[2], MSG(2729), MSG(2730), 1);
        } else if (it.kind == ASOC_ITEM_LINE) {
            once(it.count[0], MSG(2698), MSG(2699), 1);
            once(it.count[2], MSG(2698), MSG(2699), 2);
            once(it.count[1], MSG(2700), MSG(2701), 1);
            once(it.count[3], MSG(2700), MSG(2701), 2);
        }
        if (msg) {
            say_at(px, py, it.node, msg, nullptr);
            return -1;
        }
    }
    return 0;
}

int asoc_solve_all(int fixed_item, int fixed_end)
{
    double* kept = saved_coords();
    int r = 0;
    for (int what = 1; what <= 3 && r >= 0; ++what) r = asoc_solve_axis(what, fixed_item, fixed_end, 0);
    // An axis may fail after earlier ones have moved points, so all coordinates go back together.
    // The counters and solved flags stay as the failed walk left them.
    if (r < 0) restore_coords(kept);
    std::free(kept);
    return r < 0 ? -1 : 0;
}

void asoc_dim_recreate(int mode, EntityNode* dim, int eq_id, int item_pos)
{
    int code = asoc_eq_code(eq_id);
    int16_t pay[1024];
    int n = 0;
    asoc_eq_part(eq_id, 2, &n, pay);
    int nv = 0;
    double* vals = asoc_eq_values(eq_id, &nv);
    if (n < 2 || !vals) return;
    if (dim && (dim->type & ENT_HIDDEN) && dim->colour != 9) dim->type = (int16_t)(dim->type & ~ENT_HIDDEN);
    // The text: up to three NUL-separated parts within 24 bytes.
    char text[ASOC_FORMULA_MAX + 2] = {};
    if (const char* name = asoc_eq_name(eq_id)) std::memcpy(text, name, ASOC_FORMULA_MAX);
    int parts = 1, len = 0;
    while (len < ASOC_FORMULA_MAX && !(text[len] == 0 && text[len + 1] == 0)) {
        if (text[len] == 0 && parts < 3) ++parts;
        ++len;
    }
    double p1[2], p2[2], place[2];
    if ((code == ASOC_HDIM || code == ASOC_VDIM) && n >= 7 && nv >= 2) {
        AsocItem* a = asoc_item_find(pay[3]);
        AsocItem* b = asoc_item_find(pay[5]);
        if (!a || !b) return;
        p1[0] = *coord(a, 1, pay[4]), p1[1] = *coord(a, 2, pay[4]);
        p2[0] = *coord(b, 1, pay[6]), p2[1] = *coord(b, 2, pay[6]);
        // Bit 8 takes the placement from the entity as it now stands and writes it into the
        // group's value record, since vals points there. Without it the stored offsets are applied
        // to the newly solved first point.
        if ((mode & 8) && dim) {
            vals[0] = ent_real(dim, 0) - p1[0];
            vals[1] = ent_real(dim, 1) - p1[1];
        }
        place[0] = p1[0] + vals[0], place[1] = p1[1] + vals[1];
    } else if ((code == ASOC_RADIUS || code == ASOC_DIAMETER) && nv >= 3) {
        AsocItem* arc = asoc_item_find(pay[0]);
        if (!arc) return;
        p1[0] = arc->c[0], p1[1] = arc->c[1];
        p2[0] = arc->c[2], p2[1] = 0;
        if ((mode & 8) && dim) {
            double px = ent_real(dim, 0), py = ent_real(dim, 1);
            vals[0] = px - p1[0], vals[1] = py - p1[1];
            vals[2] = std::hypot(vals[0], vals[1]) - arc->c[2];
        }
        double d = std::hypot(vals[0], vals[1]);
        // The first two values give only the direction from the centre, the third the distance
        // beyond the arc, so the text keeps that distance when the radius changes. Radius 10 with
        // values 3, 4 and 5 gives direction 0.6, 0.8 and a placement at 9, 12 from the centre. A
        // zero direction becomes the x axis, avoiding a division by zero.
        double ux = d > 0 ? vals[0] / d : 1, uy = d > 0 ? vals[1] / d : 0;
        place[0] = p1[0] + ux * (arc->c[2] + vals[2]);
        place[1] = p1[1] + uy * (arc->c[2] + vals[2]);
    } else {
        return;
    }
    if (!asoc_dim_host.recreate) return;
    EntityNode* made = asoc_dim_host.recreate(code, p1, p2, place, text, len, parts, (mode & 3) ? dim : nullptr);
    // The creator may return another entity than the one it replaced, so the item is pointed at
    // the new one.
    if ((mode & 3) && made && item_pos >= 0 && item_pos < asoc_item_count) asoc_items[item_pos].node = made;
}

void asoc_regen(int mode)
{
    EntityRecord* rec = new EntityRecord;
    for (int i = 0; i < asoc_item_count; ++i) {
        AsocItem& it = asoc_items[i];
        if (!it.node) continue;
        if (mode == 3) {
            scr_cache_drop(it.node);
            continue;
        }
        if (it.kind == ASOC_ITEM_DIM) {
            int eq = asoc_eq_find(-1, it.item, 0);
            if (eq < 0) continue;
            // Bits 1 and 2 both replace the existing entity; 9 adds bit 8, which reads its present
            // placement first.
            int m = mode == 1 ? 1 : mode == 4 ? 9 : 2;
            asoc_dim_recreate(m, it.node, eq, i);
            continue;
        }
        if (mode != 1) continue;
        ent_get(rec, it.node);
        int n = it.kind == ASOC_ITEM_LINE ? 4 : 5;
        for (int k = 0; k < n && k < rec->n_reals; ++k) rec->reals[k] = it.c[k];
        // The box follows the new geometry, measured as the store measures it.
        scr_extents[0] = scr_extents[1] = 1e38;
        scr_extents[2] = scr_extents[3] = -1e38;
        uint8_t kept_out = scr_output_on;
        scr_track_ext = 1;
        scr_output_on = 0;
        ent_draw_record(rec);
        scr_output_on = kept_out;
        scr_track_ext = 0;
        std::memcpy(rec->box, scr_extents, sizeof rec->box);
        scr_cache_drop(it.node);
        ent_put(rec, it.node);
        ent_redraw(it.node);
    }
    delete rec;
}
