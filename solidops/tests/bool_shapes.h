// Operand shapes of the Boolean tests: boxes, cylinders and meshes of given
// faces, turned and shifted, made into mesh solids of the solid list.
#pragma once
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_record.h"

namespace bool_test {

// Face f is loops[f] together with n[f], so the two lists must stay the same length and order;
// solid_of reads n[f] for each face. A face with a hole has a second loop, wound the other way
// from the first. Outer loops turn counter-clockwise seen from outside the solid, to agree with
// the normal.
struct Shape {
    std::vector<Point3D> v;
    std::vector<std::vector<std::vector<int>>> loops;   // per face, per loop
    std::vector<Point3D> n;
};

// Vertices 0 to 3 go round the bottom and i + 4 lies above i, so vertex 6 is the corner (x1, y1,
// z1). Each low coordinate must be below its high one, or the loops turn against the fixed
// normals.
inline Shape box(double x0, double y0, double z0, double x1, double y1, double z1)
{
    Shape s;
    s.v = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}, {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
    s.loops = {{{0, 3, 2, 1}}, {{4, 5, 6, 7}}, {{0, 1, 5, 4}}, {{1, 2, 6, 5}}, {{2, 3, 7, 6}}, {{3, 0, 4, 7}}};
    s.n = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    return s;
}

// A cylinder about z through (cx, cy) from z0 to z1 with segs sides.
inline Shape cylinder(double cx, double cy, double r, double z0, double z1, int segs)
{
    Shape s;
    for (int k = 0; k < 2; k++)
        for (int i = 0; i < segs; i++) {
            double a = 2 * 3.14159265358979323846 * i / segs;
            s.v.push_back({cx + r * cos(a), cy + r * sin(a), k ? z1 : z0});
        }
    // Vertices 0 to segs - 1 are the ring at z0 and segs + i lies above i. The bottom cap takes
    // its ring backwards so that it turns counter-clockwise seen from below.
    std::vector<int> bottom, top;
    for (int i = 0; i < segs; i++) {
        bottom.push_back(segs - 1 - i);
        top.push_back(segs + i);
    }
    s.loops.push_back({bottom});
    s.n.push_back({0, 0, -1});
    s.loops.push_back({top});
    s.n.push_back({0, 0, 1});
    for (int i = 0; i < segs; i++) {
        int j = (i + 1) % segs;
        s.loops.push_back({{i, j, segs + j, segs + i}});
        // The normal of a flat side points at the angle halfway between its two corners: with 4
        // sides, side 0 runs from 0 to 90 degrees and its normal is at 45.
        double a = 2 * 3.14159265358979323846 * (i + 0.5) / segs;
        s.n.push_back({cos(a), sin(a), 0});
    }
    return s;
}

// A cone about z with its tip at (cx, cy, z_tip) and its base of radius r
// at z_base, with segs sides.
inline Shape cone(double cx, double cy, double z_tip, double r, double z_base, int segs)
{
    Shape s;
    // The base looks away from the tip, so its normal is +z when it lies above the tip and -z when
    // below. The same sign picks the winding of the base and of the sides.
    const double up = z_base > z_tip ? 1 : -1;
    for (int i = 0; i < segs; i++) {
        double a = 2 * 3.14159265358979323846 * i / segs;
        s.v.push_back({cx + r * cos(a), cy + r * sin(a), z_base});
    }
    s.v.push_back({cx, cy, z_tip});
    std::vector<int> base;
    for (int i = 0; i < segs; i++) base.push_back(up > 0 ? i : segs - 1 - i);
    s.loops.push_back({base});
    s.n.push_back({0, 0, up});
    for (int i = 0; i < segs; i++) {
        int j = (i + 1) % segs;
        std::vector<int> side = up > 0 ? std::vector<int>{j, i, segs} : std::vector<int>{i, j, segs};
        const Point3D &p = s.v[side[0]], &q = s.v[side[1]], &t = s.v[side[2]];
        Point3D u = {q.x - p.x, q.y - p.y, q.z - p.z}, w = {t.x - q.x, t.y - q.y, t.z - q.z};
        // The cross product of two successive edges follows the side's own winding, so the normal
        // points outward whichever way the cone stands.
        Point3D n = {u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
        double l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        s.loops.push_back({side});
        s.n.push_back({n.x / l, n.y / l, n.z / l});
    }
    return s;
}

// A box whose faces are each cut into k x k quads sharing their vertices.
inline Shape grid_box(double x0, double y0, double z0, double x1, double y1, double z1, int k)
{
    Shape s;
    const double lo[3] = {x0, y0, z0}, hi[3] = {x1, y1, z1};
    std::vector<int> index;
    auto vertex = [&](int i, int j, int l) {
        // One number for each grid point, as i, j and l run from 0 to k: with k = 2, point (1, 2,
        // 0) has key (1 * 3 + 2) * 3 + 0 = 15. Faces that meet at an edge thus find the same
        // vertex, which keeps the mesh closed by index.
        int key = (i * (k + 1) + j) * (k + 1) + l;
        if ((int)index.size() <= key) index.resize((size_t)key + 1, -1);
        if (index[(size_t)key] < 0) {
            index[(size_t)key] = (int)s.v.size();
            s.v.push_back({lo[0] + (hi[0] - lo[0]) * i / k, lo[1] + (hi[1] - lo[1]) * j / k,
                           lo[2] + (hi[2] - lo[2]) * l / k});
        }
        return index[(size_t)key];
    };
    for (int axis = 0; axis < 3; axis++)
        for (int side = 0; side < 2; side++) {
            // Taken in cyclic order, u cross w is +axis: for axis 1 (y), u is z and w is x.
            int u = (axis + 1) % 3, w = (axis + 2) % 3;
            for (int a = 0; a < k; a++)
                for (int b = 0; b < k; b++) {
                    int q[4][2] = {{a, b}, {a + 1, b}, {a + 1, b + 1}, {a, b + 1}};
                    std::vector<int> loop;
                    for (auto& c : q) {
                        int g[3];
                        g[axis] = side ? k : 0;
                        g[u] = c[0];
                        g[w] = c[1];
                        loop.push_back(vertex(g[0], g[1], g[2]));
                    }
                    // (u, w) turns counter-clockwise about +axis
                    if (!side) std::swap(loop[1], loop[3]);
                    s.loops.push_back({loop});
                    Point3D n = {0, 0, 0};
                    (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = side ? 1 : -1;
                    s.n.push_back(n);
                }
        }
    return s;
}

// A bore about z of radius r whose corners step a little less than a
// cylinder's of segs sides from its first, stopping short of the far side,
// where a flat closes it.
inline Shape bore_with_a_flat(double r, double z0, double z1, int segs)
{
    // The ring has 2 * half + 1 corners, half on each side of the one at angle 0: segs = 12 gives
    // half = 5 and 11 corners.
    const int half = segs / 2 - 1;
    const double step = 2 * 3.14159265358979323846 / segs * 0.9983;
    // Only the faces and their windings are kept from this cylinder; its vertices and side normals
    // are overwritten below.
    Shape s = cylinder(0, 0, r, z0, z1, 2 * half + 1);
    for (int k = 0; k < 2; k++)
        for (int i = 0; i <= 2 * half; i++) {
            // Corners past half get negative angles, so the ring still turns counter-clockwise:
            // with half = 5, corner 6 is at -5 steps and corner 10 at -1. The flat is the side
            // from corner 5 to corner 6.
            const double a = step * (i <= half ? i : i - 2 * half - 1);
            s.v[(size_t)(k * (2 * half + 1) + i)] = {r * cos(a), r * sin(a), k ? z1 : z0};
        }
    for (int i = 0; i <= 2 * half; i++) {
        const Point3D &p = s.v[(size_t)i], &q = s.v[(size_t)((i + 1) % (2 * half + 1))];
        // Both corners are at distance r, so their sum is square to the side between them. It
        // points outward only while the side spans less than half a turn, which for the flat needs
        // segs of 6 or more.
        const double l = std::hypot(p.x + q.x, p.y + q.y);
        // The two caps come first in the cylinder's faces, so side i is face 2 + i.
        s.n[(size_t)(2 + i)] = {(p.x + q.x) / l, (p.y + q.y) / l, 0};
    }
    return s;
}

// A prism from z0 to z1 over a polygon turning counter-clockwise.
inline Shape prism(const std::vector<std::pair<double, double>>& poly, double z0, double z1)
{
    Shape s;
    const int n = (int)poly.size();
    for (int k = 0; k < 2; k++)
        for (auto& p : poly) s.v.push_back({p.first, p.second, k ? z1 : z0});
    std::vector<int> bottom, top;
    for (int i = 0; i < n; i++) {
        bottom.push_back(n - 1 - i);
        top.push_back(n + i);
    }
    s.loops = {{bottom}, {top}};
    s.n = {{0, 0, -1}, {0, 0, 1}};
    for (int i = 0; i < n; i++) {
        const int j = (i + 1) % n;
        const double dx = poly[(size_t)j].first - poly[(size_t)i].first, dy = poly[(size_t)j].second - poly[(size_t)i].second;
        const double l = std::hypot(dx, dy);
        s.loops.push_back({{i, j, n + j, n + i}});
        // The edge turned a quarter to the right points out of a counter-clockwise polygon: the
        // edge from (0, 0) to (4, 0) gives (0, -1). A point repeated in succession would make l
        // zero.
        s.n.push_back({dy / l, -dx / l, 0});
    }
    return s;
}

// Turns a shape by angles about x, y, z through a centre, then shifts it.
inline void turn(Shape& s, double ax, double ay, double az, Point3D c, Point3D shift)
{
    // Turns about x first, then y, then z; the order matters. Each new pair of coordinates is
    // worked out before either is stored, as both need the old values.
    auto rot = [&](Point3D p) {
        double y = p.y * cos(ax) - p.z * sin(ax), z = p.y * sin(ax) + p.z * cos(ax);
        p.y = y;
        p.z = z;
        double x = p.x * cos(ay) + p.z * sin(ay);
        z = -p.x * sin(ay) + p.z * cos(ay);
        p.x = x;
        p.z = z;
        x = p.x * cos(az) - p.y * sin(az);
        y = p.x * sin(az) + p.y * cos(az);
        p.x = x;
        p.y = y;
        return p;
    };
    for (Point3D& p : s.v) {
        Point3D q = rot(Point3D{p.x - c.x, p.y - c.y, p.z - c.z});
        p = Point3D{q.x + c.x + shift.x, q.y + c.y + shift.y, q.z + c.z + shift.z};
    }
    // Normals are directions, so they take the turn without the centre or the shift and keep their
    // length.
    for (Point3D& n : s.n) n = rot(n);
}

inline SolidRecord* solid_of(const Shape& sh)
{
    SolidRecord* s = sol_record_new();
    s->kind = SOL_KIND_MESH;
    s->vertex_count = (int32_t)sh.v.size();
    s->vertices = (Point3D*)malloc(sizeof(Point3D) * sh.v.size());
    s->vertex_marks = (uint8_t*)malloc(sh.v.size());
    for (size_t i = 0; i < sh.v.size(); i++) {
        s->vertices[i] = sh.v[i];
        s->vertex_marks[i] = 1;
    }
    // The list starts with a head that is no face of the solid, so walks begin at faces->next.
    // Appending at the tail keeps the faces in the shape's order.
    s->faces = mesh_face_head_new();
    MeshFace* tail = s->faces;
    for (size_t f = 0; f < sh.loops.size(); f++) {
        int nv = 0;
        for (auto& l : sh.loops[f]) nv += (int)l.size();
        MeshFace* m = mesh_face_new(nv, (int)sh.loops[f].size());
        m->normal = sh.n[f];
        m->flags = FACE_PLANE;
        m->owner = s;
        // Runs on across the loops, as vertex_index holds them end to end: after an outer loop of
        // 4, a hole's corners start at 4.
        int at = 0;
        for (size_t l = 0; l < sh.loops[f].size(); l++) {
            // Sizes are held in 16 bits, so a loop can have at most 32767 corners.
            m->loop_sizes[l] = (int16_t)sh.loops[f][l].size();
            for (int v : sh.loops[f][l]) {
                m->vertex_index[at] = v;
                m->edge_flags[at++] = EDGE_DRAWN;
            }
        }
        tail->next = m;
        tail = m;
    }
    sol_insert(s, 1);
    return s;
}

}  // namespace bool_test
