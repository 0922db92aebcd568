/*
 * Moves a part and its stored levels by one transform and derives each placement again from frame
 * points 0..3. lib_place_like reads a reference solid through lib_placement_of and hands the
 * result to lib_place_part, which works the shifts into the translation before anything is moved.
 * Frame points 4..7 are the insertion frame, which lib_set_axis_map rearranges and
 * lib_placement_of reads. lib_place_install gives the axis mapping to sol_host.
 */
#include "mech/library/lib_place3d.h"

#include <cmath>
#include <cstring>

#include "model2d/geo_kernel.h"
#include "solid3d/input/sol_move_xf.h"
#include "solid3d/mesh/sol_xform.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/view/v3d_view.h"

void lib_copy_transform(double* destination, const double* source) { memcpy(destination, source, 12 * sizeof(double)); }

// First 1 and second 2 give 1 + 16 = 17: points 5 and 6 swap, then point 5 is mirrored through
// point 4. Equal axes skip the swap and are just mirrored.
void lib_set_axis_map(SolidRecord* s, int32_t code, int first, int second)
{
    if (code == 0) {
        code = (first == 1 ? 1 : first == 2 ? 2 : 4) + (second == 1 ? 8 : second == 2 ? 16 : 32);
        s->axis_code = code;
    }
    if (!s->frame_points || s->frame_point_count < 8) return;
    Point3D* p = s->frame_points;
    Point3D* a = (code & 1) ? &p[5] : (code & 2) ? &p[6] : &p[7];
    Point3D* b = (code & 8) ? &p[5] : (code & 16) ? &p[6] : &p[7];
    if (a != b) {
        Point3D t = *a;
        *a = *b;
        *b = t;
    }
    *a = Point3D{2 * p[4].x - a->x, 2 * p[4].y - a->y, 2 * p[4].z - a->z};
}

// Every stored level of root, first up the levels, then down.
template <typename F> static void each_variant(SolidRecord* root, F f)
{
    if (!root->variants) return;
    for (int way = 0; way < 2; way++)
        for (SolidRecord* v = root->variants->chain[way]; v; v = v->variants ? v->variants->next : nullptr) f(v);
}

void lib_place_part(SolidRecord* root, const Transform3D* given, const double* s)
{
    const double L = sol_frame_axis_length();
    Transform3D t = *given;
    if (root->frame_points && root->frame_point_count >= 4) {
        Point3D f[4];
        memcpy(f, root->frame_points, sizeof f);
        // The shifts run along the root's axes as they stand after the given move, so a copy of
        // the points is moved first to read the directions.
        sol_xf_apply(f, given, 4);
        for (int i = 0; i < 3; i++) {
            if (!(std::fabs(s[i]) > geo_tol_point)) continue;
            Point3D u = {f[i + 1].x - f[0].x, f[i + 1].y - f[0].y, f[i + 1].z - f[0].z};
            double len = sol_vec_length(u.x, u.y, u.z);
            if (!(len > 0)) continue;
            t.t.x += s[i] * u.x / len;
            t.t.y += s[i] * u.y / len;
            t.t.z += s[i] * u.z / len;
        }
    }
    each_variant(root, [&](SolidRecord* v) {
        v->param_flags |= LIB_ROOT_CHANGED;
        for (SolidRecord* p = v; p; p = p->next_part) {
            if (!p->frame_points || p->frame_point_count < 4) continue;
            sol_xf_apply(p->frame_points, &t, p->frame_point_count);
            Point3D f[4];
            lib_copy_transform(&f[0].x, &p->frame_points[0].x);
            sol_xf_from_frame(f, &p->placement, L);
        }
    });
    for (SolidRecord* p = root; p; p = p->next_part) {
        sol_transform_by(p, &t);
        if (p->frame_points && p->frame_point_count >= 4) sol_xf_from_frame(p->frame_points, &p->placement, L);
        sol_project(p);
    }
}

void lib_placement_of(const SolidRecord* s, Transform3D* out)
{
    sol_xf_identity(out);
    if (!s->frame_points || s->frame_point_count < 8) return;
    const Point3D* p = s->frame_points;
    Point3D d = {p[4].x - p[0].x, p[4].y - p[0].y, p[4].z - p[0].z};
    Point3D f[4];
    // With point 0 at (0, 0, 0), point 4 at (10, 0, 0) and point 5 at (10, 5, 0), f[1] becomes (0,
    // 5, 0): the axes of the insertion frame, the origin of point 0.
    for (int i = 0; i < 4; i++) f[i] = Point3D{p[4 + i].x - d.x, p[4 + i].y - d.y, p[4 + i].z - d.z};
    sol_xf_from_frame(f, out, sol_frame_axis_length());
}

// The transform is applied on top of root's present points, so a root that was already moved keeps
// that move underneath.
void lib_place_like(SolidRecord* root, const SolidRecord* reference)
{
    Transform3D t;
    lib_placement_of(reference, &t);
    const double none[3] = {0, 0, 0};
    lib_place_part(root, &t, none);
}

void lib_place_install()
{
    // With axes 0 and 0, a code of 0 becomes 4 + 32 = 36, which mirrors point 7 alone.
    sol_host.axis_map = [](SolidRecord* s, int32_t code) { lib_set_axis_map(s, code, 0, 0); };
}
