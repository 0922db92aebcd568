/*
 * Copies profile elements from and to 2D entity records, scales them about a point, and tests mesh
 * polygons for convexity. The element's kind decides which of its arrays is read: points for a
 * polyline, arc for an arc, ctrl and poly for a curve. A conversion sets the kind last, once its
 * data is in place, so an element whose buffer could not be allocated keeps kind 0.
 */
#include "solid3d/profile/prof_elems.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/util_entity.h"
#include "model2d/ent_store.h"

void prof_elem_from_entity(int type, const double* reals, int n_reals, ProfileElement** out)
{
    ProfileElement* e = (ProfileElement*)calloc(1, sizeof(ProfileElement));
    *out = e;
    if (!e) return;
    type &= ENT_TYPE_MASK;
    if (type == ENT_LINE && n_reals >= 2) {
        // An odd trailing real is dropped: 5 reals give 2 points.
        int n = n_reals / 2;
        e->points = (Pt2*)malloc((size_t)n * sizeof(Pt2));
        if (!e->points) return;
        memcpy(e->points, reals, (size_t)n * sizeof(Pt2));
        e->kind = PROF_POLYLINE;
        e->n_points = (int16_t)n;
    } else if (type == ENT_ARC && n_reals >= 5) {
        e->arc = (ArcGeom*)malloc(sizeof(ArcGeom));
        if (!e->arc) return;
        memcpy(e->arc, reals, sizeof(ArcGeom));
        e->kind = PROF_ARC;
    }
}

void prof_elem_to_entity(EntityRecord* r, const ProfileElement* e)
{
    r->colour = 1;
    r->line_type = 1;
    const Pt2* pts = nullptr;
    int n = 0;
    if (e->kind == PROF_POLYLINE) {
        pts = e->points;
        n = e->n_points;
    } else if (e->kind == PROF_CURVE) {
        pts = e->poly;
        n = e->n_poly;
    } else if (e->kind == PROF_ARC && e->arc) {
        r->type = ENT_ARC;
        r->n_reals = 5;
        memcpy(r->reals, e->arc, 5 * sizeof(double));
        return;
    }
    // Without points the record keeps the type it came with; a longer polyline is cut to what the
    // record's reals can hold.
    if (!pts || n <= 0) return;
    if (n > ENT_MAX_REALS / 2) n = ENT_MAX_REALS / 2;
    r->type = ENT_LINE;
    r->n_ints = 2;
    r->ints[0] = (int16_t)n;
    r->n_reals = (int16_t)(2 * n);
    memcpy(r->reals, pts, (size_t)n * sizeof(Pt2));
}

static void scale_points(Pt2* p, int n, double cx, double cy, double f)
{
    for (int i = 0; p && i < n; i++) {
        // The centre stays fixed: with cx = 10 and f = 2, x = 13 moves to 16.
        p[i].x = cx + (p[i].x - cx) * f;
        p[i].y = cy + (p[i].y - cy) * f;
    }
}

void prof_elem_scale(ProfileElement* e, double cx, double cy, double f)
{
    if (e->kind == PROF_POLYLINE) {
        scale_points(e->points, e->n_points, cx, cy, f);
    } else if (e->kind == PROF_ARC && e->arc) {
        e->arc->cx = cx + (e->arc->cx - cx) * f;
        e->arc->cy = cy + (e->arc->cy - cy) * f;
        e->arc->r *= f;
    } else if (e->kind == PROF_CURVE) {
        // Control points and polygon are scaled together so that the approximation still fits its
        // curve.
        scale_points(e->ctrl, e->n_ctrl, cx, cy, f);
        scale_points(e->poly, e->n_poly, cx, cy, f);
    }
}

int mesh_poly_is_convex(const int32_t* idx, int count, const Point3D* v)
{
    bool pos = false, neg = false;
    for (int i = 0; i < count; i++) {
        const Point3D& a = v[idx[(i + count - 1) % count]];
        const Point3D& b = v[idx[i]];
        const Point3D& c = v[idx[(i + 1) % count]];
        double ux = b.x - a.x, uy = b.y - a.y, wx = c.x - b.x, wy = c.y - b.y;
        double l = std::hypot(ux, uy) * std::hypot(wx, wy);
        // A zero-length edge has no direction and would divide by zero, so that corner has no say.
        if (!(l > 0)) continue;
        // The sine of the turn at b, independent of edge length. Turns within 0.001 count as
        // straight; a left and a right turn together mean not convex.
        double s = (ux * wy - uy * wx) / l;
        if (s > 0.001) pos = true;
        if (s < -0.001) neg = true;
        if (pos && neg) return 0;
    }
    return 1;
}
