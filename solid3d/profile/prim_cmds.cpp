/*
 * Turns the parameters of a primitive into a solid by drawing its profile as temporary 2D
 * entities, converting them and discarding them. prim_make_profile parks the user's 2D lists while
 * the profile exists, so each successful build must be followed by a call with build 0. The create
 * commands run dialog, build and placement in a loop in which Back returns to an earlier stage,
 * and they keep the values for the next run. The values are also stored with the solid, from where
 * prim_edit loads them to rebuild the profile in place. Placement on another solid and later
 * attachment use the same offsets, which therefore have to agree with the drawn profiles.
 */
#include "solid3d/profile/prim_cmds.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "solid3d/input/sol_hover.h"
#include "solid3d/input/sol_select.h"
#include "solid3d/mesh/mesh_arcs.h"
#include "solid3d/mesh/sol_create.h"
#include "solid3d/mesh/sol_math.h"
#include "solid3d/mesh/sol_xform.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/profile/prim_params.h"
#include "solid3d/profile/prof_elems.h"
#include "solid3d/profile/prof_solid.h"
#include "solid3d/view/v3d_view.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

namespace {

const double kPi = 3.14159265358979323846;
// Gives the depth of a drill tip: half the diameter times this. A diameter of 10 has a tip about
// 2.887 deep, which makes a point of 120 degrees.
const double kTan30 = std::tan(kPi / 6);

// Writes the profile's entities: one zeroed record reused for every one,
// colour 1 and line type 1, stored undrawn with its box, then tagged.
struct ProfileWriter {
    EntityRecord e;
    int tag = 1;
    // Stays set once a store fails, so callers can draw the whole profile and test it once at the
    // end.
    bool failed = false;

    void begin(int type, int n_ints, int n_reals)
    {
        // The record is reused, so leftovers of the entity before it must be wiped before the
        // counts are set.
        memset(&e, 0, sizeof e);
        e.type = (int16_t)type;
        e.colour = 1;
        e.line_type = 1;
        e.n_ints = (int16_t)n_ints;
        e.n_reals = (int16_t)n_reals;
    }
    void store(int with_tag)
    {
        // The tag is written to the head of the entity list, which relies on ent_add putting the
        // new entity there. The test for an empty list guards that access.
        if (ent_add(0, 1, &e) < 0 || !ent_list_head) {
            failed = true;
            return;
        }
        ent_list_head->sel_tag = (int16_t)with_tag;
    }
    // A polyline through n points (x, y pairs).
    void poly(const double* xy, int n)
    {
        // The integer part holds the point count and the real part two numbers for each point;
        // five points give n_ints 2 and n_reals 10.
        begin(ENT_LINE, 2, 2 * n);
        e.ints[0] = n;
        memcpy(e.reals, xy, sizeof(double) * 2 * n);
        store(tag);
    }
    void line(double x1, double y1, double x2, double y2)
    {
        const double xy[4] = {x1, y1, x2, y2};
        poly(xy, 2);
    }
    void arc(double cx, double cy, double r, double a0, double a1)
    {
        begin(ENT_ARC, 0, 5);
        // Angles are in degrees and run from a0 up to a1. The end may pass 360, as in the slot's
        // arc from 270 to 450.
        const double v[5] = {cx, cy, r, a0, a1};
        memcpy(e.reals, v, sizeof v);
        store(tag);
    }
    // A closed rectangle from its lower-left corner, counter-clockwise.
    void rectangle(double x0, double y0, double w, double h)
    {
        // The first corner is repeated as the fifth point, which closes the outline.
        const double xy[10] = {x0, y0, x0 + w, y0, x0 + w, y0 + h, x0, y0 + h, x0, y0};
        poly(xy, 5);
    }
    void point(double x, double y, int with_tag)
    {
        begin(ENT_POINT, 0, 2);
        e.reals[0] = x;
        e.reals[1] = y;
        store(with_tag);
    }
};

// A chamfer that is too small counts as none and is stored as 0.
void drop_small(double& v, double limit)
{
    if (v < limit) v = 0;
}

// Draws the profile of a type; X of the direction point, or -1 when the
// values give no profile.
double draw_profile(PrimitiveParams* params, ProfileWriter& w)
{
    double* v = nullptr;
    double vals[9] = {0};
    // Works on a copy of at most nine values. Some cases correct their values through references
    // into this copy, and the copy is written back only when a profile was drawn; a return of -1
    // leaves the parameters as they were.
    for (int k = 0; k < params->n_params && k < 9; k++) vals[k] = params->params[k].value;
    v = vals;
    const double standard = drw_is_inch() ? 2.0 : 50.0;
    // Used by profiles without a length along X; the others replace it with the X where their
    // outline ends.
    double x_dir = standard;
    switch (params->type) {
    case PRIM_BOX:
        w.rectangle(-v[1] / 2, -v[2] / 2, v[1], v[2]);
        break;
    case PRIM_CYLINDER:
        w.arc(0, 0, v[1] / 2, 0, 360);
        break;
    case PRIM_RING_SWEEP:
        // Both circles are centred half of v[3] above the X axis. With 6, 10 and 100 for v[1],
        // v[2] and v[3] they have radii 5 and 3 about (0, 50).
        w.arc(0, v[3] / 2, v[2] / 2, 0, 360);
        w.arc(0, v[3] / 2, v[1] / 2, 0, 360);
        break;
    case PRIM_RECT_LOFT: {
        double a = v[1], b = v[2], c = v[3], d = v[4], e = v[5], f = v[6];
        w.rectangle(-a / 2, -b / 2, a, b);
        // The second rectangle gets its own tag, which keeps the two sections apart; its centre is
        // moved by e and f. The tag then goes back to 1 for whatever is stored next.
        w.tag = 2;
        w.rectangle(e - a / 2, f - b / 2, c, d);
        w.tag = 1;
        break;
    }
    case PRIM_PEG: {
        double l = v[0], l1 = v[1], d = v[2];
        // Half an outline above the X axis, open along it: up at 0, across at d / 2 and down again
        // at l + l1.
        const double xy[8] = {0, 0, 0, d / 2, l + l1, d / 2, l + l1, 0};
        w.poly(xy, 4);
        x_dir = l + l1;
        break;
    }
    case PRIM_TUBE: {
        double l = v[0], d1 = v[1], d2 = v[2];
        const double xy[10] = {0, d2 / 2, l, d2 / 2, l, d1 / 2, 0, d1 / 2, 0, d2 / 2};
        w.poly(xy, 5);
        x_dir = l;
        break;
    }
    case PRIM_CONE_TUBE: {
        double l = v[0], d1 = v[1], d2 = v[2], d3 = v[3];
        // The wall keeps its radial thickness (d1 - d2) / 2 along the whole length. With d1 = 20,
        // d2 = 16 and d3 = 30 the far end runs from 15 to 17.
        const double xy[10] = {0, d2 / 2, l, d3 / 2, l, d3 / 2 + (d1 - d2) / 2, 0, d1 / 2, 0, d2 / 2};
        w.poly(xy, 5);
        x_dir = l;
        break;
    }
    case PRIM_PIN: {
        double l = v[0], d = v[1], &x1 = v[2], &x2 = v[3];
        // A chamfer must leave at least 0.01 of the end face, and both together at least 0.01 of
        // the length, or it is dropped. For d = 8 a chamfer of 4 goes, as 4 < 4.01. For l = 10 two
        // chamfers of 5 both go, as 10 < 10.01.
        if (d / 2 < x1 + 0.01) x1 = 0;
        if (d / 2 < x2 + 0.01) x2 = 0;
        if (l < x1 + x2 + 0.01) x1 = x2 = 0;
        drop_small(x1, 0.001);
        drop_small(x2, 0.001);
        double xy[12];
        int n = 0;
        auto at = [&](double x, double y) { xy[n++] = x, xy[n++] = y; };
        at(0, 0);
        // A dropped chamfer gives one corner point instead of two equal ones, so no segment of
        // zero length is drawn. At most six points result, which fills the twelve numbers exactly.
        if (x1 > 0) at(0, d / 2 - x1), at(x1, d / 2);
        else at(0, d / 2);
        if (x2 > 0) at(l - x2, d / 2), at(l, d / 2 - x2);
        else at(l, d / 2);
        at(l, 0);
        w.poly(xy, n / 2);
        x_dir = l;
        break;
    }
    case PRIM_PIN_FLARE: {
        double l = v[0], d = v[1], r = v[2], &x = v[3];
        if (d / 2 < x + 0.01 || x + 0.01 > l - r || x < 0.001) x = 0;
        double xy[8];
        int n = 0;
        auto at = [&](double px, double py) { xy[n++] = px, xy[n++] = py; };
        at(0, 0);
        if (x > 0) at(0, d / 2 - x), at(x, d / 2);
        else at(0, d / 2);
        at(l - r, d / 2);
        w.poly(xy, n / 2);
        // The arc takes over where the polyline ends and hands on to the closing line. With l =
        // 20, d = 10 and r = 2 it turns about (18, 7) from (18, 5) to (20, 7), and the line drops
        // from there to the axis.
        w.arc(l - r, d / 2 + r, r, 270, 360);
        w.line(l, d / 2 + r, l, 0);
        x_dir = l;
        break;
    }
    case PRIM_BLOCK:
        w.rectangle(-v[1] / 2, -v[2] / 2, v[1], v[2]);
        break;
    case PRIM_CONE: {
        double h = v[0], d1 = v[1], d2 = v[2];
        const double xy[8] = {0, 0, 0, d1 / 2, h, d2 / 2, h, 0};
        w.poly(xy, 4);
        x_dir = h;
        break;
    }
    case PRIM_DRILL_HOLE: {
        double l = v[0], l1 = v[1], d = v[2], &x = v[3];
        // The widening needs room on both sides of the step between l and l1, so it is dropped if
        // either is too short. The negated comparison also drops a value that is not a number.
        if (l1 < x + 0.01 || l < x + 0.01 || !(x > 0.01)) x = 0;
        double E = d / 2 * kTan30;
        double xy[12];
        int n = 0;
        auto at = [&](double px, double py) { xy[n++] = px, xy[n++] = py; };
        at(0, 0);
        // The tip lies at the origin and the full diameter is reached at E. The widening is
        // centred on E + l, the X that prim_place_on_solid uses as the offset.
        at(E, d / 2);
        if (x > 0) at(E + l - x, d / 2), at(E + l + x, d / 2 + x), at(E + l + l1, d / 2 + x);
        else at(E + l + l1, d / 2);
        at(E + l + l1, 0);
        w.poly(xy, n / 2);
        x_dir = l + l1 + E;
        break;
    }
    case PRIM_SLOT: {
        double l = v[2], b = v[3];
        // Two half circles joined by two straight lines: the slot is l between the arc centres and
        // l + b overall.
        w.arc(0, 0, b / 2, 90, 270);
        w.arc(l, 0, b / 2, 270, 450);
        w.line(0, b / 2, l, b / 2);
        w.line(0, -b / 2, l, -b / 2);
        break;
    }
    case PRIM_FILLET_BAR: {
        double r = v[0], ang = v[1];
        // The distance from the corner to where an arc of radius r touches both legs; ang is in
        // radians. For a right angle and r = 5 it is 5, and the arc runs from 180 to 270 degrees
        // about (5, 5), joining (0, 5) to (5, 0).
        double f = r / std::tan(ang / 2);
        const double xy[6] = {f * std::cos(ang), f * std::sin(ang), 0, 0, f, 0};
        w.poly(xy, 3);
        w.arc(f, r, r, 270 - (180 - ang * 180 / kPi), 270);
        break;
    }
    case PRIM_FILLET_RING:
    case PRIM_CHAMFER_RING: {
        double x = v[0], r1 = v[1], a1 = v[2], a2 = v[3];
        // The ring reaches past r1 by this much, so that it overlaps the surface there instead of
        // just touching it.
        double m = 2 * mesh_chord_deviation(r1, 0);
        double s, g;
        // The start angle tells the side. From 100 up the ring stands outside r1 and reaches
        // inwards by m; below that it lies inside and reaches outwards. With r1 = 10 and x = 2, s
        // is 12 in the first case and 8 in the second. The inner edge stays at r1 when subtracting
        // m would bring it below 0.02.
        if (a1 >= 100) {
            s = r1 + x;
            g = r1 - m < 0.02 ? r1 : r1 - m;
        } else {
            s = r1 - x;
            g = r1 + m;
        }
        // Too close to the axis for a ring. The test comes before anything is drawn.
        if (s < 0.03) return -1;
        if (params->type == PRIM_FILLET_RING) {
            const double xy[8] = {0, s, 0, g, x, g, x, r1};
            w.poly(xy, 4);
            w.arc(x, s, x, a1, a2);
        } else {
            const double xy[10] = {0, s, 0, g, x, g, x, r1, 0, s};
            w.poly(xy, 5);
        }
        break;
    }
    case PRIM_CHAMFER_BAR: {
        double x = v[0], ang = v[1];
        const double xy[8] = {x * std::cos(ang), x * std::sin(ang), 0, 0, x, 0, x * std::cos(ang), x * std::sin(ang)};
        w.poly(xy, 4);
        break;
    }
    case PRIM_SHAFT: {
        double d = v[0], l = v[1], x1 = v[2], x2 = v[3], x3 = v[4], x4 = v[5], r1 = v[6], r2 = v[7];
        int bits = prim_option_bits(params);
        // A chamfer takes precedence over a fillet at the same end, so at most one of the two
        // shapes is drawn there.
        bool c0 = bits & PRIM_SHAFT_CHAMFER_START, f0 = !c0 && (bits & PRIM_SHAFT_FILLET_START);
        bool c1 = bits & PRIM_SHAFT_CHAMFER_END, f1 = !c1 && (bits & PRIM_SHAFT_FILLET_END);
        // The end face stops below d / 2 for a chamfer and rises above it for a fillet. With d =
        // 20 and x2 = 2 it ends at 8; with r1 = 2 it ends at 12, and the arc comes down from there
        // to the shaft at X = 2.
        double y0 = c0 ? d / 2 - x2 : f0 ? d / 2 + r1 : d / 2;
        w.line(0, 0, 0, y0);
        if (c0) w.line(0, d / 2 - x2, x1, d / 2);
        if (f0) w.arc(r1, d / 2 + r1, r1, 180, 270);
        // The straight part is shortened at each end by what the chamfer or fillet takes up, so
        // the pieces meet end to end.
        double s0 = c0 ? x1 : f0 ? r1 : 0, s1 = c1 ? l - x3 : f1 ? l - r2 : l;
        w.line(s0, d / 2, s1, d / 2);
        if (c1) w.line(l - x3, d / 2, l, d / 2 - x4);
        if (f1) w.arc(l - r2, d / 2 + r2, r2, 270, 360);
        double y1 = c1 ? d / 2 - x4 : f1 ? d / 2 + r2 : d / 2;
        w.line(l, y1, l, 0);
        x_dir = l;
        break;
    }
    case PRIM_HOLE: {
        double d = v[0], l = v[1], l1 = v[2], a = v[3], l2 = v[4], d2 = v[5];
        int bits = prim_option_bits(params);
        double E = d / 2 * kTan30;
        double px = 0, py = 0;
        // Draws from the last point to the given one and remembers it, so the order of the calls
        // is the order of the outline, starting at the origin.
        auto to = [&](double x, double y) {
            w.line(px, py, x, y);
            px = x, py = y;
        };
        if (bits & PRIM_HOLE_COUNTERSINK) {
            // The cone falls by 2a over a length of 2a, which is 45 degrees, and its middle lies
            // at l1. With d = 10, a = 1 and l1 = 4 it runs from (3, 7) to (5, 5).
            to(0, d / 2 + 2 * a);
            to(l1 - a, d / 2 + 2 * a);
            to(l1 + a, d / 2);
        } else if (bits & PRIM_HOLE_COUNTERBORE) {
            to(0, d2 / 2);
            to(l1 + l2, d2 / 2);
            to(l1 + l2, d / 2);
        } else {
            to(0, d / 2);
        }
        to(l + l1, d / 2);
        // The pointed end reaches E further than the flat one, and the direction point moves with
        // it.
        if (bits & PRIM_HOLE_POINT) {
            to(l + l1 + E, 0);
            x_dir = l + l1 + E;
        } else {
            to(l + l1, 0);
            x_dir = l + l1;
        }
        break;
    }
    default:
        return -1;
    }
    // Corrected values go back into the parameters.
    for (int k = 0; k < params->n_params && k < 9; k++) params->params[k].value = vals[k];
    return x_dir;
}

}  // namespace

int prim_make_profile(PrimitiveParams* params, int build)
{
    // Clearing ignores params, which may be null. It deletes everything in the current entity list
    // and then brings the parked lists back, so it belongs only after a build that returned 0:
    // without parked lists it would empty the user's drawing.
    if (build == 0) {
        while (ent_list_head) ent_delete(ent_list_head, 1, 1);
        dwb_stash_2d_lists(0);
        return 0;
    }
    // Has to come before the first entity is stored; the profile is then alone in the list, both
    // for the conversion and for the deletion afterwards.
    dwb_stash_2d_lists(1);
    ProfileWriter w;
    double x_dir = draw_profile(params, w);
    if (x_dir < 0 || w.failed) {
        // Nothing stays parked when no profile came of the values.
        while (ent_list_head) ent_delete(ent_list_head, 1, 1);
        dwb_stash_2d_lists(0);
        return -1;
    }
    // The reference point at the origin carries tag 0 and the direction point tag 1. They can fail
    // to be stored as well, so the flag is tested again and a failure cleans up before -1 is
    // returned.
    w.point(0, 0, 0);
    w.point(x_dir, 0, 1);
    return w.failed ? (prim_make_profile(nullptr, 0), -1) : 0;
}

void prim_profile_extent(const PrimitiveParams* params, ProfileSolidParams* out)
{
    // Only the extent is written, and the other fields keep what the caller put there. A peg or
    // slot takes the sum of its first two values, so 5 and 12 give 17. Types not listed get 0.
    const PrimitiveParam* p = params->params;
    switch (params->type) {
    case PRIM_BOX:
    case PRIM_CYLINDER:
    case PRIM_RING_SWEEP:
    case PRIM_RECT_LOFT:
    case PRIM_BLOCK:
        out->extent = p[0].value;
        break;
    case PRIM_PEG:
    case PRIM_SLOT:
        out->extent = p[1].value + p[0].value;
        break;
    case PRIM_FILLET_BAR:
    case PRIM_CHAMFER_BAR:
        out->extent = p[2].value;
        break;
    default:
        out->extent = 0;
    }
}

void prim_base_prompt(int type, char* text, int size)
{
    // A type without a prompt of its own yields an empty string, not an error.
    int n = type == PRIM_PEG || type == PRIM_DRILL_HOLE || type == PRIM_HOLE ? MSG(4926)
            : type == PRIM_BLOCK                                          ? MSG(4936)
            : type == PRIM_SLOT                                           ? MSG(4937)
                                                                          : 0;
    snprintf(text, (size_t)size, "%s", n ? msg_text(n) : "");
}

void prim_place_on_solid(const PrimitiveParams* params, SolidRecord* solid)
{
    const PrimitiveParam* p = params->params;
    // c moves along X and z along Z. The drill hole's offset includes the tip: a length of 20 and
    // a diameter of 10 give about 22.887. Types not listed leave the solid untouched.
    double c, z = 0;
    switch (params->type) {
    case PRIM_PEG: c = p[0].value; break;
    case PRIM_DRILL_HOLE: c = p[0].value + kTan30 * p[2].value / 2; break;
    case PRIM_HOLE: c = p[2].value; break;
    case PRIM_SLOT: c = 0, z = p[0].value; break;
    default: return;
    }
    // Points 4 to 7 are points 0 to 3 moved by the offset, written only if the solid has room for
    // both frames. The offset itself is stored in either case.
    if (solid->frame_point_count >= 8)
        for (int i = 0; i < 4; i++)
            solid->frame_points[4 + i] = {solid->frame_points[i].x + c, solid->frame_points[i].y,
                                          solid->frame_points[i].z + z};
    solid->profile_params.offset[0] = c;
    solid->profile_params.offset[1] = 0;
    solid->profile_params.offset[2] = z;
    solid->edit_flags |= SOL_ED_SECOND_FRAME;
}

void prim_attach_point(const SolidRecord* solid, int* out_code, double* out_value)
{
    *out_code = 0;
    *out_value = 0;
    // Works out from the stored values the offset that prim_place_on_solid used. Code 1 means
    // along X, 3 along Z and 0 none. It relies on keep_values having run, so a change to one of
    // the offset formulas has to be made in both functions.
    const double* p = solid->params;
    if (!p) return;
    // The stored number is the type plus 1, which leaves 0 free for solids that are not
    // primitives. Each case checks the count before it reads its values.
    switch (solid->primitive) {
    case PRIM_PEG + 1:
        if (solid->param_count > 0) *out_code = 1, *out_value = p[0];
        break;
    case PRIM_DRILL_HOLE + 1:
        if (solid->param_count > 2) *out_code = 1, *out_value = p[0] + kTan30 * p[2] / 2;
        break;
    case PRIM_SLOT + 1:
        if (solid->param_count > 0) *out_code = 3, *out_value = p[0];
        break;
    case PRIM_HOLE + 1:
        if (solid->param_count > 2) *out_code = 1, *out_value = p[2];
        break;
    default:
        break;
    }
}

// ------------------------------------------------------------ the commands

SolidRecord* prim_build_solid(PrimitiveParams* params, const ProfileSolidParams* base, bool* retry)
{
    *retry = false;
    // A failed build has already cleared up its entities, so there is nothing to undo here. The
    // caller may ask for new values only if the message did not end the input.
    if (prim_make_profile(params, 1) == -1) {
        if (sol_host.message) sol_host.message(msg_text(MSG(5299)), 0);
        else dlg_message(msg_text(MSG(5299)), 0);
        *retry = sys_go_on != 0;
        return nullptr;
    }
    ProfileSolidParams pp;
    if (base) pp = *base;
    else memset(&pp, 0, sizeof pp);
    ProfileElement* elements = nullptr;
    int32_t* contours = nullptr;
    int32_t words = 0, kind6 = 0;
    prof_build_solid(0, params->solid_kind, &elements, &contours, &words, &pp, &kind6, 0);
    // Done straight after the conversion and before any exit, so the user's 2D lists are back
    // whether or not a solid comes of it.
    prim_make_profile(nullptr, 0);
    if (!contours) {
        prof_elems_free(elements);
        return nullptr;
    }
    // Set after the conversion, which also receives these parameters and could otherwise replace
    // the extent.
    prim_profile_extent(params, &pp);
    SolidRecord* s = sol_new_from_profile(elements, params->solid_kind, 0, contours, words, &pp, 1);
    // The contours are released here in both outcomes, whereas the elements are freed only on
    // failure: once a solid exists they belong to it.
    free(contours);
    if (!s) {
        prof_elems_free(elements);
        return nullptr;
    }
    return s;
}

namespace {

// The primitive's type and values go with the solid for later edits.
void keep_values(SolidRecord* s, const PrimitiveParams* params)
{
    free(s->params);
    s->params = (double*)calloc((size_t)params->n_params, sizeof(double));
    // If the allocation fails the count is 0, so later readers find no values instead of following
    // a null pointer.
    s->param_count = s->params ? params->n_params : 0;
    for (int k = 0; k < s->param_count; k++) s->params[k] = params->params[k].value;
    s->primitive = params->type + 1;
    s->param_flags = 0;
}

// The values of one command: proposed from the last run of the type, kept
// for the next when the command ends, however it ends.
struct CommandValues {
    PrimitiveParams params;
    int type;
    bool ok;
    explicit CommandValues(int t) : type(t)
    {
        sol_model_box();
        ok = prim_params_init(&params, type) == 0;
    }
    // Runs on every return of the commands. Storing has to come before freeing, and values that
    // could not be set up are not stored.
    ~CommandValues()
    {
        if (ok) prim_params_store(&params, type);
        prim_params_free(&params);
    }
};

}  // namespace

void prim_cmd_create(int type)
{
    CommandValues values(type);
    if (!values.ok) return;
    PrimitiveParams& params = values.params;
    const uint8_t kept_modified = drw_modified;
    sys_go_on = 1;
    for (;;) {
        prim_dialog(&params, 0, 0, nullptr, nullptr);
        if (!sys_go_on) break;
        bool retry;
        SolidRecord* s = prim_build_solid(&params, nullptr, &retry);
        if (!s) {
            if (retry) {
                sys_go_on = 1;
                continue;
            }
            break;
        }
        // Before the placement, so that the solid carries its values by the time it enters the
        // list.
        keep_values(s, &params);
        v3d_switch_view(3, 3, 1);
        // The quiet switch leaves the status panel alone: the 2D readout it still
        // shows gives way to the 3D view's indicator.
        v3d_show_buffer(2);
        drw_modified = 0;
        // A changed list head is the sign that the placement was completed. The old head also
        // tells sol_undo_new_since where the new solids begin.
        SolidRecord* newest = sol_list_head;
        sol_place_new(s, 0, nullptr);
        bool added = sol_list_head != newest;
        sol_undo_new_since(newest);
        // A placement given up restores the modified flag, which was cleared just before it.
        if (!added) drw_modified = kept_modified;
        v3d_redraw(1, 1);
        // A step back from the placement comes back to the dialog.
        if (!sys_go_on && inp_back && !inp_break) {
            sys_go_on = 1;
            inp_back = 0;
            continue;
        }
        break;
    }
}

void prim_cmd_create_on(int type)
{
    CommandValues values(type);
    if (!values.ok) return;
    PrimitiveParams& params = values.params;
    char prompt[200];
    prim_base_prompt(type, prompt, sizeof prompt);
    const uint8_t kept_modified = drw_modified;
    sys_go_on = 1;
    // Back from the pick sets this and reopens the dialog. Back from the placement leaves it
    // false, so the user picks again and the solid is rebuilt from the same values.
    bool to_dialog = true;
    for (;;) {
        if (to_dialog) {
            prim_dialog(&params, 0, 0, nullptr, nullptr);
            if (!sys_go_on) break;
        }
        to_dialog = false;
        SolidRecord* base = nullptr;
        // A base held by a merged group that is on is refused: pick again.
        do {
            base = nullptr;
            sol_pick(prompt, &base, 0, 1);
        } while (sys_go_on && base && sol_host.refuse_if_merged && sol_host.refuse_if_merged(base));
        // Clears the marks of the pick on both ways, before the test for a broken-off input.
        sol_clear_marks(1);
        if (!sys_go_on || !base) {
            // A step back from the pick comes back to the dialog.
            if (inp_back && !inp_break) {
                sys_go_on = 1;
                inp_back = 0;
                to_dialog = true;
                continue;
            }
            break;
        }
        bool retry;
        SolidRecord* s = prim_build_solid(&params, nullptr, &retry);
        if (!s) {
            if (retry) {
                sys_go_on = 1;
                to_dialog = true;
                continue;
            }
            break;
        }
        // The offset must be in the solid before sol_place_new runs, since the placement starts
        // from it.
        prim_place_on_solid(&params, s);
        keep_values(s, &params);
        drw_modified = 0;
        SolidRecord* newest = sol_list_head;
        // The placement records the insertion into the step opened here; a
        // placement given up leaves no step behind.
        sol_undo_step++;
        sol_undo_open = sol_undo_step;
        // The root of the picked solid is handed over, so picking any part of a combination stands
        // for the whole.
        sol_place_new(s, 0x401, sol_root_of(base));
        bool added = sol_list_head != newest;
        // Drops the entries of the step while it is still open; closing comes after.
        if (!added) sol_undo_record(4, 0, nullptr);
        sol_undo_open = 0;
        if (!added) drw_modified = kept_modified;
        v3d_redraw(1, 1);
        // A step back from the placement comes back to the pick.
        if (!sys_go_on && inp_back && !inp_break) {
            sys_go_on = 1;
            inp_back = 0;
            continue;
        }
        break;
    }
}

// ------------------------------------------------------------ editing

int prim_edit(SolidRecord* solid, int edit_mode, double* out_change, int* out_action, int* out_cancel)
{
    *out_change = 0;
    *out_action = 0;
    *out_cancel = 0;
    // Returns 1 when the dialog itself answered 1, -1 when no profile could be made and the input
    // ended, and otherwise 0. A 0 covers both a finished edit and a cancelled one, so the caller
    // has to look at out_cancel as well.
    PrimitiveParams params;
    if (solid->primitive < 1 || prim_params_init(&params, solid->primitive - 1) != 0) {
        prim_params_free(&params);
        return 0;
    }
    // The old shape stays in view, marked, while the values are edited.
    SolidRecord* shown = sol_host.copy_solid ? sol_host.copy_solid(solid, 0, 2) : nullptr;
    if (shown) {
        shown->group_flags |= 0x1;
        shown->state_flags |= 0x1;
    }
    v3d_redraw(1, 1);
    // Taken before anything changes; each conversion starts from a copy of these parameters.
    ProfileSolidParams kept = solid->profile_params;
    // The solid's own values replace those proposed from the last run. If it holds fewer than the
    // type has now, the rest keep their proposals.
    for (int k = 0; k < params.n_params && k < solid->param_count; k++) {
        params.params[k].value = solid->params[k];
        params.params[k].has_value = 1;
    }
    int result = 0;
    for (;;) {
        if (prim_dialog(&params, edit_mode, 1, out_change, out_action) == 1) {
            result = 1;
            break;
        }
        if (!sys_go_on) {
            *out_cancel = 1;
            break;
        }
        if (prim_make_profile(&params, 1) == -1) {
            if (sol_host.message) sol_host.message(msg_text(MSG(5299)), 0);
            else dlg_message(msg_text(MSG(5299)), 0);
            // With the input still open the dialog comes up again with the same values; otherwise
            // the edit ends as cancelled with -1.
            if (sys_go_on) continue;
            *out_cancel = 1;
            result = -1;
            break;
        }
        ProfileSolidParams pp = kept;
        ProfileElement* elements = nullptr;
        int32_t* contours = nullptr;
        int32_t words = 0, kind6 = 0;
        prof_build_solid(0, params.solid_kind, &elements, &contours, &words, &pp, &kind6, 0);
        prim_make_profile(nullptr, 0);
        // The old elements are freed only once new contours exist, so a failed conversion leaves
        // the solid with its former shape.
        if (contours) {
            prof_elems_free(solid->profile_elems);
            solid->profile_elems = elements;
            prim_profile_extent(&params, &pp);
            // Only a solid without links is transformed here, and projected further down. For a
            // linked one neither is done in this function.
            bool alone = solid->link_count == 0;
            sol_reprofile(solid, contours, words, &pp, alone ? 1 : 0);
            if (alone) sol_apply_transform(solid);
            keep_values(solid, &params);
            free(contours);
        } else {
            prof_elems_free(elements);
        }
        break;
    }
    // The values are freed but not passed to prim_params_store, so an edit does not change what
    // the create commands propose next.
    prim_params_free(&params);
    // The copy shown of a combination is the whole chain of its parts.
    for (SolidRecord* p = shown; p;) {
        // Read before the removal, after which the part must no longer be touched.
        SolidRecord* next = p->next_part;
        sol_remove(p, 1);
        p = next;
    }
    if (result == 0 && sys_go_on && solid->link_count == 0) sol_project(solid);
    // Takes the marked copy off the screen after a cancelled or failed edit. After a finished one
    // no redraw is made here.
    if (!sys_go_on || result == -1) v3d_redraw(1, 1);
    return result;
}
