#include "solid3d/mesh/mesh_convex.h"

#include <cmath>
#include <vector>

#include "solid3d/mesh/mesh_data.h"
#include "solid3d/mesh/mesh_sweep.h"

int mesh_face_is_convex(const MeshFace* f, const Point3D* v)
{
    if (f->n_loops > 1) return 0;
    int n = f->n_vertices;
    if (n <= 3) return 1;
    int ax, ay;   // the two coordinates kept: 0 x, 1 y, 2 z
    if (std::fabs(f->normal.x) > 0.5) ax = 1, ay = 2;
    else if (std::fabs(f->normal.y) > 0.5) ax = 0, ay = 2;
    else if (std::fabs(f->normal.z) > 0.5) ax = 0, ay = 1;
    else return 0;
    auto coord = [&](int i, int k) {
        const Point3D& p = v[f->vertex_index[i]];
        return k == 0 ? p.x : (k == 1 ? p.y : p.z);
    };
    bool left = false, right = false;
    for (int i = 0; i < n; i++) {
        int b = (i + n - 1) % n, d = (i + 1) % n;
        // The sine of the angle from c - b to d - b.
        double bx = coord(b, ax), by = coord(b, ay);
        double ux = coord(i, ax) - bx, uy = coord(i, ay) - by;
        double wx = coord(d, ax) - bx, wy = coord(d, ay) - by;
        double len = std::sqrt((ux * ux + uy * uy) * (wx * wx + wy * wy));
        double t = len > 0 ? (ux * wy - uy * wx) / len : 0;
        if (t > 1e-4) left = true;
        else if (t < -1e-4) right = true;
        else left = right = true;
        if (left && right) return 0;
    }
    return 1;
}

int mesh_face_classify(MeshFace* f, const Point3D* v)
{
    f->flags = (uint8_t)(f->flags & ~FACE_TESS_BITS);
    if (f->n_vertices > 3 && (f->n_loops > 1 || !mesh_face_is_convex(f, v)))
        f->flags |= FACE_TESS_BITS;
    return 1;
}

int mesh_ring_is_ccw(const SweepPoint* pts, int count, const Point3D* v)
{
    double sum = 0;
    for (int i = 0; i < count; i++) {
        const Point3D& b = v[pts[(i + count - 1) % count].station_vertex[0]];
        const Point3D& c = v[pts[i].station_vertex[0]];
        const Point3D& d = v[pts[(i + 1) % count].station_vertex[0]];
        double g = std::hypot(c.x - b.x, c.y - b.y), h = std::hypot(d.x - b.x, d.y - b.y);
        double phi = std::atan2(d.y - b.y, d.x - b.x) - std::atan2(c.y - b.y, c.x - b.x);
        sum += std::atan2(h * std::sin(phi), h * std::cos(phi) - g);
    }
    return sum > 0 ? 1 : 0;
}

void mesh_ring_reverse(SweepPoint* pts, int count, int kind)
{
    if (count < 2) return;
    std::vector<SweepPoint> old(pts, pts + count);
    // Point i described the element from its vertex to point i + 1's; run
    // the other way it starts at point i + 1's vertex (the last point at the
    // first point's), and the points go in the opposite order.
    for (int k = 0; k < count; k++) {
        int i = count - 1 - k;
        const SweepPoint& from = old[(i + 1) % count];
        pts[k] = old[i];
        pts[k].station_vertex = from.station_vertex;
        if (kind == 7) {
            pts[k].dx = from.dx;
            pts[k].dy = from.dy;
        }
    }
}
