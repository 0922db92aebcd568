/*
 * Turns the profile path of a solid into a polygon mesh by extruding it, ruling between two
 * profiles or revolving it about the x axis. build_contour makes the profile points with their
 * first vertices and normals, sweep_contour carries them to the other stations, resolve_markers
 * completes the closing points, and mesh_faces_sweep links side, flat and cap faces from the
 * finished station tables; each step needs the one before. A Gen holds the work and a failed flag
 * that stops later steps. The solid's vertex, frame and surface arrays are replaced at the end if
 * nothing failed.
 */
#include "solid3d/mesh/mesh_sweep.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/sys_settings.h"
#include "model2d/geo_kernel.h"
#include "solid3d/mesh/mesh_arcs.h"
#include "solid3d/mesh/mesh_data.h"
#include "solid3d/mesh/mesh_two_profile.h"
#include "solid3d/mesh/sol_create.h"
#include "solid3d/mesh/sol_xform.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/profile/prof_elems.h"

static const double PI = 3.14159265358979323846;

namespace {

// The marker of a closed contour repeats point 0 with ref_first set and owns no vertex; otherwise
// the last point is one of its own. So last points own vertices in the first case and last + 1 in
// the second: a closed square has last = 4 and 4 owners, an open extruded run of 4 lines last = 4
// and 5 owners.
struct Contour {
    std::vector<SweepPoint> pts;   // the points, then the end marker
    int closed = 0;
    int last = 0;                  // index of the end marker
    std::vector<int> arc_axes;     // axis pair of each arc, in element order
    // Kept beside the points because the station arrays can be sized only when the number of
    // points is known.
    std::vector<int> v0, n0;       // station-0 vertex and normal of each point while it is built
    int32_t* stations = nullptr;   // owned: the points' station arrays
};

// The work of one generation.
struct Gen {
    SolidRecord* solid;
    int kind;
    bool revolve, caps;
    // N is the segment count of a full circle, S the number of stations, and side faces span
    // stations m - 1 to m for m from 1 to M - 1. A full revolution with N = 24 has S = 24 and M =
    // 25, as station 24 repeats station 0; an extrusion has S = M = 2, one face per segment.
    int N, S, M;
    double h, c, A, extent, ref;
    int side;                      // kind 3: +1 or -1 for the half-plane of the profile
    MeshFaceBatch batch;           // the room of its faces
    std::vector<Point3D> vertices;
    std::vector<Point3D> normals;
    std::vector<Point3D> frames;
    std::vector<int32_t> surfaces;
    std::vector<Contour> contours;
    int last_element = 0;
    Point3D cap_normal[2];
    MeshFace* tail = nullptr;
    bool failed = false;

    int add_vertex(double x, double y, double z)
    {
        vertices.push_back(Point3D{x, y, z});
        return (int)vertices.size() - 1;
    }
    int add_normal(const Point3D& n)
    {
        normals.push_back(n);
        return (int)normals.size() - 1;
    }
};

SweepPoint new_point(double x, double y)
{
    SweepPoint p;
    memset(&p, 0, sizeof(p));
    p.x = x;
    p.y = y;
    return p;
}

// A surface record of the circle that (x, y) traces about the x axis.
int mesh_add_rev_circle(Gen& g, double x, double y)
{
    if (std::fabs(y) < geo_tol_coarse) return 0;
    int rec = (int)g.surfaces.size();
    // The index is taken before the points are added: with the 8 default frame points in place,
    // the first circle names 8 and owns 8, 9 and 10, its centre and two opposite points.
    g.surfaces.push_back(mesh_surface_record(SURF_CIRCLE, (int)g.frames.size()));
    g.frames.push_back(Point3D{x, 0, 0});
    g.frames.push_back(Point3D{x, y, 0});
    g.frames.push_back(Point3D{x, -y, 0});
    return rec;
}

// Two circle records of an arc on the caps; the number of the first.
int mesh_add_cap_circles(Gen& g, const double* arc, double extent, int kind, int start_first)
{
    // The arc comes as centre x, y, radius, start and end in degrees. The third point lies at the
    // middle angle, so a full circle from 0 to 360 gives points at 0 and 180 degrees and not the
    // same point twice.
    double cx = arc[0], cy = arc[1], r = std::fabs(arc[2]);
    double a0 = arc[3] * PI / 180.0, am = (arc[3] + arc[4]) / 2 * PI / 180.0;
    Point3D set[3] = {{cx, cy, 0}, {cx + r * std::cos(a0), cy + r * std::sin(a0), 0},
                      {cx + r * std::cos(am), cy + r * std::sin(am), 0}};
    if (!start_first)
        for (Point3D& p : set) p.z = extent;
    int first = (int)g.surfaces.size();
    for (int k = 0; k < 2; k++) {
        g.surfaces.push_back(mesh_surface_record(SURF_CIRCLE, (int)g.frames.size()));
        for (int i = 0; i < 3; i++) {
            Point3D p = set[i];
            if (k == 1) {
                if (kind == SOL_KIND_EXTRUDE) {
                    p.z = extent;
                } else {
                    // The far cap of a partial revolution is the start plane turned about the x
                    // axis by extent, here an angle in degrees: at 90 a point (3, 2, 0) becomes
                    // (3, 0, 2).
                    double t = extent * PI / 180.0;
                    p = Point3D{p.x, p.y * std::cos(t) - p.z * std::sin(t), p.y * std::sin(t) + p.z * std::cos(t)};
                }
            }
            g.frames.push_back(p);
        }
    }
    return first;
}

// The axis pair of an extruded arc; for the second profile of a ruled solid
// the pair of the corresponding arc takes this arc's centre at its far end.
int mesh_add_arc_axis(Gen& g, const double* arc, double extent, int first, int pair)
{
    if (first) {
        int idx = (int)g.frames.size();
        g.frames.push_back(Point3D{arc[0], arc[1], 0});
        g.frames.push_back(Point3D{arc[0], arc[1], extent});
        return idx;
    }
    if (pair >= 8 && pair + 1 < (int)g.frames.size()) {
        g.frames[pair + 1].x = arc[0];
        g.frames[pair + 1].y = arc[1];
    }
    return pair;
}

// n = (b - a) x (c - a), unit, turned to agree with ref; replaces ref.
void mesh_side_normal(const Point3D& a, const Point3D& b, const Point3D& c, Point3D* ref)
{
    Point3D n;
    sol_plane_normal(&b, &a, &c, &n);
    double len = sol_vec_length(n.x, n.y, n.z);
    if (!(len > 0)) return;
    n = Point3D{n.x / len, n.y / len, n.z / len};
    if (sol_vec_dir_sign_tol(ref->x, ref->y, ref->z, n.x, n.y, n.z) == 0) n = Point3D{-n.x, -n.y, -n.z};
    *ref = n;
}

// The station vertices and normals of every point of a contour, in one
// allocation.
void alloc_stations(Gen& g, Contour& ct)
{
    // One entry more than S per point: a full revolution stores the repeat of station 0 at index
    // S. With S = 2 a point takes six integers, three vertex indices and then three normal
    // indices.
    size_t per = (size_t)g.S + 1;
    ct.stations = (int32_t*)calloc(2 * per * (ct.pts.size() ? ct.pts.size() : 1), sizeof(int32_t));
    if (!ct.stations) {
        g.failed = true;
        return;
    }
    int32_t* at = ct.stations;
    for (SweepPoint& p : ct.pts) {
        p.station_vertex = at;
        p.station_normal = at + per;
        at += 2 * per;
    }
}

void free_stations(Gen& g)
{
    for (Contour& ct : g.contours) {
        free(ct.stations);
        ct.stations = nullptr;
    }
}

// The points of one contour of the path at z0.
void build_contour(Gen& g, int ci, const int16_t* codes, int n, int closed, const double** path)
{
    Contour& ct = g.contours[ci];
    ct.closed = closed;
    // In a ruled solid contours come in pairs: the odd one is the far profile at z = extent. It
    // gets no normals, since the side faces are made from the even contour.
    bool odd4 = g.kind == SOL_KIND_RULED && (ci & 1);
    double z0 = odd4 ? g.extent : 0;
    bool normals = !odd4;
    int left = n > 0 ? ((codes[0] >> 8) & PROF_FLAG_REVERSE) : 0;
    double last_x = 0, last_y = 0;
    int arc_no = 0;
    std::vector<double> buf(2 * ((size_t)mesh_circle_segs + 2));
    std::vector<uint8_t> marks((size_t)mesh_circle_segs + 2);
    const Contour* prev = odd4 ? &g.contours[ci - 1] : nullptr;
    // A point with its vertex and, given a segment, the normal of the face
    // that starts there.
    auto push_point = [&](const SweepPoint& p, const double* segment) {
        int ni = -1;
        if (segment) {
            Point3D nn;
            mesh_segment_normal(&nn, segment, left, g.revolve, g.c);
            ni = g.add_normal(nn);
        }
        ct.pts.push_back(p);
        ct.v0.push_back(g.add_vertex(p.x, p.y, z0));
        ct.n0.push_back(ni);
    };
    for (int k = 0; k < n; k++) {
        // The low byte holds the element code, with bit 0x08 ignored, and the high byte its flags.
        // A line takes four numbers of the path and an arc five; path moves on from contour to
        // contour.
        int code = codes[k] & 0xff & ~0x08;
        int eflags = (codes[k] >> 8) & 0xff;
        int element = ++g.last_element;
        const double* v = *path;
        if (code == 1 || code == 2) {
            *path += 4;
            SweepPoint p = new_point(v[0], v[1]);
            p.point_kind = 0x01;
            p.marks = 0x01;
            p.element = (int16_t)element;
            if (g.revolve) {
                p.perp_line = code == 1;
                p.axis_source = (int16_t)(ct.pts.size() & 1);
                if (std::fabs(v[1]) > geo_tol_coarse) p.circle = (int16_t)mesh_add_rev_circle(g, v[0], v[1]);
                else p.on_axis = 1;
            }
            push_point(p, normals ? v : nullptr);
            last_x = v[2];
            last_y = v[3];
        } else {
            *path += 5;
            ArcGeom arc = {v[0], v[1], v[2], v[3], v[4]};
            bool full = std::fabs(v[4] - v[3] - 360.0) < geo_tol_deg;
            int cnt = 0;
            mesh_arc_points(eflags, &cnt, buf.data(), &arc, marks.data(), g.ref, 1);
            int cap = 0, axis = -1;
            if (g.caps && (g.kind == SOL_KIND_EXTRUDE || g.kind == SOL_KIND_REVOLVE_PART))
                cap = mesh_add_cap_circles(g, v, g.extent, g.kind, 1);
            if (g.kind == SOL_KIND_EXTRUDE || g.kind == SOL_KIND_RULED) {
                if (!odd4) {
                    axis = mesh_add_arc_axis(g, v, g.extent, 1, 0);
                    ct.arc_axes.push_back(axis);
                } else {
                    int pair = arc_no < (int)prev->arc_axes.size() ? prev->arc_axes[arc_no] : -1;
                    mesh_add_arc_axis(g, v, g.extent, 0, pair);
                }
            }
            arc_no++;
            // The arc's last polygon point is left out because the next element, or the end of the
            // contour, supplies it: an arc of 6 segments has cnt = 7 and adds points 0 to 5.
            for (int j = 0; j + 1 < cnt; j++) {
                double x = buf[2 * j], y = buf[2 * j + 1];
                SweepPoint p = new_point(x, y);
                p.point_kind = 0x02;
                p.marks = 0x20;
                // The start of an open arc is an element boundary and is drawn; on a full circle
                // it is no corner, so it takes the quarter and fine marks like the inner points.
                if (j == 0 && !full) p.marks |= 0x01;
                if (j > 0 || full) {
                    if (marks[j] & 1) p.marks |= 0x02;
                    if (marks[j] & 2) p.marks |= 0x04;
                }
                p.element = (int16_t)element;
                p.cap_circle = (int16_t)cap;
                if (axis >= 0 && normals) p.axis_source = (int16_t)axis;
                else if (g.revolve) p.axis_source = (int16_t)(ct.pts.size() & 1);
                if (g.revolve) {
                    if (std::fabs(y) < geo_tol_coarse) p.on_axis = 1;
                    else if (j == 0) p.circle = (int16_t)mesh_add_rev_circle(g, x, y);
                }
                // The normal is that of the chord to the next polygon point, because the face is
                // flat and does not follow the arc.
                double chord[4] = {x, y, buf[2 * j + 2], buf[2 * j + 3]};
                push_point(p, normals ? chord : nullptr);
            }
            // Taken from the polygon and not from the path, since a flipped arc is delivered from
            // its end to its start.
            last_x = buf[2 * (cnt - 1)];
            last_y = buf[2 * (cnt - 1) + 1];
        }
    }
    if (ct.pts.empty()) {
        g.failed = true;
        return;
    }
    auto add_marker = [&]() {
        // The marker shares vertex and normal 0 with the first point; its other stations are
        // filled by resolve_markers.
        SweepPoint m = ct.pts[0];
        m.end = 1;
        m.ref_first = 1;
        ct.pts.push_back(m);
        ct.v0.push_back(ct.v0[0]);
        ct.n0.push_back(ct.n0[0]);
    };
    if (closed) {
        add_marker();
    } else {
        SweepPoint p = new_point(last_x, last_y);
        if (g.revolve && std::fabs(last_y) < geo_tol_coarse) p.on_axis = 1;
        if (g.kind != SOL_KIND_REVOLVE_PART) p.end = 1;
        // A partial revolution closes the contour along the axis.
        double seg[4] = {last_x, last_y, ct.pts[0].x, ct.pts[0].y};
        // The caps of a partial revolution need a closed outline, so the end point starts one more
        // segment back to the first point; when both lie on the axis, side_faces makes no face of
        // it.
        push_point(p, normals && g.kind == SOL_KIND_REVOLVE_PART ? seg : nullptr);
        if (g.kind == SOL_KIND_REVOLVE_PART) add_marker();
    }
    ct.last = (int)ct.pts.size() - 1;
    alloc_stations(g, ct);
    if (g.failed) return;
    for (size_t j = 0; j < ct.pts.size(); j++) {
        ct.pts[j].station_vertex[0] = ct.v0[j];
        ct.pts[j].station_normal[0] = ct.n0[j];
    }
}

Point3D turned(const Point3D& n, double t)
{
    return Point3D{n.x, n.y * std::cos(t), n.y * std::sin(t)};
}

// The stations of one contour.
void sweep_contour(Gen& g, int ci)
{
    Contour& ct = g.contours[ci];
    int owners = ct.pts[ct.last].ref_first ? ct.last : ct.last + 1;
    if (g.kind == SOL_KIND_RULED) {
        if (!(ci & 1)) return;
        Contour& pr = g.contours[ci - 1];
        int pown = pr.pts[pr.last].ref_first ? pr.last : pr.last + 1;
        // Points are paired by index, so both profiles must have the same number of them; anything
        // else fails the whole mesh.
        if (pown != owners) {
            g.failed = true;
            return;
        }
        for (int j = 0; j < pown; j++) {
            SweepPoint& r = pr.pts[j];
            const SweepPoint& rs = pr.pts[j + 1 <= pr.last ? j + 1 : pr.last];
            SweepPoint& s = ct.pts[j];
            // The normal from build_contour gives the direction only; the final one comes from
            // three corner points, as a ruled side may lean.
            if (r.station_normal[0] >= 0)
                mesh_side_normal(g.vertices[r.station_vertex[0]], g.vertices[rs.station_vertex[0]],
                                 g.vertices[s.station_vertex[0]], &g.normals[r.station_normal[0]]);
            r.station_vertex[1] = s.station_vertex[0];
        }
        if (pr.pts[pr.last].ref_first) pr.pts[pr.last].station_vertex[1] = ct.pts[0].station_vertex[0];
        return;
    }
    if (g.kind == SOL_KIND_EXTRUDE) {
        for (int j = 0; j < owners; j++) {
            SweepPoint& p = ct.pts[j];
            // Copied by value: add_vertex can move the vector that a reference would point into.
            Point3D v = g.vertices[p.station_vertex[0]];
            p.station_vertex[1] = g.add_vertex(v.x, v.y, v.z + g.extent);
        }
        return;
    }
    // Revolutions.
    for (int t = 1; t < g.S; t++) {
        const double th = t * g.h, c = std::cos(th), s = std::sin(th);
        // Station t's normal belongs to the face between stations t and t + 1, so it is turned
        // half a step further than the vertices: with h = 15 degrees, station 2 has vertices at 30
        // and its normal at 37.5.
        const double cn = std::cos(th + g.h / 2), sn = std::sin(th + g.h / 2);   // the normals' turn
        for (int j = 0; j < owners; j++) {
            SweepPoint& p = ct.pts[j];
            // Axis points do not move, so their stations share one vertex; the face builders use
            // on_axis to leave out the repeated corner.
            if (p.on_axis) p.station_vertex[t] = p.station_vertex[0];
            else p.station_vertex[t] = g.add_vertex(p.x, p.y * c, p.y * s);
            if (p.station_normal[0] >= 0) {
                const Point3D& n = g.normals[p.station_normal[0]];
                p.station_normal[t] = g.add_normal(Point3D{n.x, n.y * cn, n.y * sn});
            }
        }
    }
    for (int j = 0; j < owners; j++) {
        SweepPoint& p = ct.pts[j];
        if (g.kind == SOL_KIND_REVOLVE) {
            p.station_vertex[g.S] = p.station_vertex[0];
            p.station_normal[g.S] = p.station_normal[0];
        }
        // Station 0 is turned last because the loop above derives the other stations' normals from
        // its unturned value.
        if (p.station_normal[0] >= 0)
            g.normals[p.station_normal[0]] = turned(g.normals[p.station_normal[0]], g.h / 2);
    }
}

void resolve_markers(Gen& g)
{
    for (Contour& ct : g.contours) {
        SweepPoint& m = ct.pts[ct.last];
        if (!m.ref_first) continue;
        // This has to follow sweep_contour, which fills the points that own vertices. Without it
        // the last segment of a closed extruded or revolved contour would end at vertex 0 in the
        // later stations.
        for (int t = 0; t <= g.S; t++) {
            m.station_vertex[t] = ct.pts[0].station_vertex[t];
            m.station_normal[t] = ct.pts[0].station_normal[t];
        }
    }
}

MeshFace* append_face(Gen& g, int n_vertices, int n_loops)
{
    MeshFace* f = mesh_face_batch_new(&g.batch, n_vertices, n_loops);
    if (!f) {
        g.failed = true;
        return nullptr;
    }
    f->owner = g.solid;
    g.tail->next = f;
    g.tail = f;
    return f;
}

void finish_face(Gen& g, MeshFace* f)
{
    // Needs the normal, the loop sizes and the indices in place, as the orientation is judged from
    // them.
    mesh_face_orient(f, g.vertices.data());
}

// Makes the faces of one profile segment, one between each two neighbouring stations. The corners
// run r, rn at station m - 1, then rn, r at station m, so edges 0 and 2 lie along the profile, 1
// and 3 along the sweep. Edge 3 carries the marks of r; those of rn are left to the segment that
// starts there.
void side_faces(Gen& g, const SweepPoint& r, const SweepPoint& rn, const SweepPoint& first, int q, int s)
{
    bool arc = (r.point_kind & 0x02) != 0;
    uint8_t gbit = ((r.point_kind & 0x01) || (g.kind == SOL_KIND_EXTRUDE && arc)) ? 0x20 : 0;
    bool next_starts = (rn.point_kind & 0x01) || (rn.end && rn.ref_first && (first.point_kind & 0x01));
    uint8_t hbit = next_starts ? 0x80 : 0;
    for (int m = 1; m < g.M; m++) {
        if (g.revolve && r.on_axis && rn.on_axis) continue;
        int32_t v[4] = {r.station_vertex[m - 1], rn.station_vertex[m - 1], rn.station_vertex[m],
                        r.station_vertex[m]};
        uint8_t ef[4];
        int16_t es[4] = {0, 0, 0, 0};
        ef[0] = ef[2] = (uint8_t)((g.revolve ? 0x40 : 0x80) | (arc ? 0x20 : 0));
        ef[1] = ef[3] = (uint8_t)(g.revolve ? 0x20 : 0x40);
        ef[1] |= hbit;
        ef[3] |= r.marks & 0x07;
        if (g.revolve) {
            int j = m - 1;
            // Station 0 of a partial revolution is the border of its first cap and gets no marks
            // here. Elsewhere, with q = 6 and s = 2, stations 0 and 6 get both bits and 2, 4 and 8
            // just the fine one.
            if (!(g.kind == SOL_KIND_REVOLVE_PART && j == 0)) {
                if (j % q == 0) ef[0] |= 0x02 | 0x04;
                if (j % s == 0) ef[0] |= 0x04;
            }
            es[3] = r.circle;
        }
        uint8_t flags = (uint8_t)(gbit | 0x04 | ((g.revolve || arc) ? 0x02 : 0x01));
        int nv = 4;
        int32_t tv[4];
        uint8_t tf[4];
        int16_t ts[4];
        // At an axis point two corners coincide, so the quad becomes a triangle: corner 3 goes
        // when r is on the axis and corner 2 when rn is.
        if (g.revolve && r.on_axis) {
            nv = 3;
            for (int i = 0; i < 3; i++) {
                tv[i] = v[i];
                tf[i] = ef[i];
                ts[i] = es[i];
            }
        } else if (g.revolve && rn.on_axis) {
            nv = 3;
            tv[0] = v[0];
            tv[1] = v[1];
            tv[2] = v[3];
            tf[0] = ef[0];
            tf[1] = (uint8_t)(ef[1] & ~0x80);
            tf[2] = ef[3];
            ts[0] = es[0];
            ts[1] = es[1];
            ts[2] = es[3];
        } else {
            memcpy(tv, v, sizeof(v));
            memcpy(tf, ef, sizeof(ef));
            memcpy(ts, es, sizeof(es));
        }
        MeshFace* f = append_face(g, nv, 1);
        if (!f) return;
        f->flags = flags;
        f->axis_index = r.axis_source;
        f->group = r.element;
        f->normal = g.normals[r.station_normal[m - 1]];
        f->loop_sizes[0] = (int16_t)nv;
        for (int i = 0; i < nv; i++) {
            f->vertex_index[i] = tv[i];
            f->edge_flags[i] = tf[i];
            f->edge_surface[i] = ts[i];
        }
        finish_face(g, f);
    }
}

// The flat face of a segment perpendicular to the axis of a revolution.
void flat_face(Gen& g, const SweepPoint& r, const SweepPoint& rn)
{
    if (r.on_axis && rn.on_axis) return;
    uint8_t gbit = (r.point_kind & 0x01) ? 0x20 : 0;
    Point3D normal = g.normals[r.station_normal[0]];
    // Compares addresses, so the points passed in must be r and rn themselves and not copies. The
    // circle at r is drawn and named here; the one at rn gets neither.
    auto circle_edge = [&](const SweepPoint& p, uint8_t* ef, int16_t* es) {
        *ef = 0xA0;
        *es = 0;
        if (&p == &r) {
            *ef |= 0x01;
            *es = r.circle;
        }
    };
    MeshFace* f = nullptr;
    if (g.kind == SOL_KIND_REVOLVE) {
        int n = g.N;
        if (r.on_axis || rn.on_axis) {
            const SweepPoint& o = r.on_axis ? rn : r;
            f = append_face(g, n, 1);
            if (!f) return;
            f->loop_sizes[0] = (int16_t)n;
            for (int t = 0; t < n; t++) {
                f->vertex_index[t] = o.station_vertex[t];
                circle_edge(o, &f->edge_flags[t], &f->edge_surface[t]);
            }
            f->flags = (uint8_t)(gbit | 0x01);
        } else {
            // The point farther from the axis gives the first loop, because mesh_face_orient takes
            // the first as the outer one.
            const SweepPoint& a = std::fabs(r.y) >= std::fabs(rn.y) ? r : rn;
            const SweepPoint& b = &a == &r ? rn : r;
            f = append_face(g, 2 * n, 2);
            if (!f) return;
            f->loop_sizes[0] = f->loop_sizes[1] = (int16_t)n;
            for (int t = 0; t < n; t++) {
                f->vertex_index[t] = a.station_vertex[t];
                circle_edge(a, &f->edge_flags[t], &f->edge_surface[t]);
                f->vertex_index[n + t] = b.station_vertex[t];
                circle_edge(b, &f->edge_flags[n + t], &f->edge_surface[n + t]);
            }
            f->flags = (uint8_t)(gbit | 0x09);
        }
    } else {
        int S = g.S;
        if (r.on_axis || rn.on_axis) {
            const SweepPoint& o = r.on_axis ? rn : r;
            const SweepPoint& ax = r.on_axis ? r : rn;
            f = append_face(g, S + 1, 1);
            if (!f) return;
            f->loop_sizes[0] = (int16_t)(S + 1);
            for (int t = 0; t < S; t++) {
                f->vertex_index[t] = o.station_vertex[t];
                // The last station's edge runs to the axis point and is straight, so its flags and
                // surface stay zero.
                if (t + 1 < S) circle_edge(o, &f->edge_flags[t], &f->edge_surface[t]);
            }
            f->vertex_index[S] = ax.station_vertex[0];
        } else {
            // Out along r and back along rn: S = 3 gives r0 r1 r2 n2 n1 n0. The edges r2 to n2 and
            // n0 to r0 are straight and stay unmarked.
            f = append_face(g, 2 * S, 1);
            if (!f) return;
            f->loop_sizes[0] = (int16_t)(2 * S);
            for (int t = 0; t < S; t++) {
                f->vertex_index[t] = r.station_vertex[t];
                if (t + 1 < S) circle_edge(r, &f->edge_flags[t], &f->edge_surface[t]);
                f->vertex_index[S + t] = rn.station_vertex[S - 1 - t];
                if (t + 1 < S) circle_edge(rn, &f->edge_flags[S + t], &f->edge_surface[S + t]);
            }
        }
        // A sector of a partial revolution is not convex in general (an
        // annulus sector along its inner arc, a pie of more than half a
        // turn): it is classified before its triangles are taken.
        f->flags = (uint8_t)(gbit | 0x09);
    }
    f->axis_index = 0;
    f->group = r.element;
    f->normal = normal;
    finish_face(g, f);
}

void cap_faces(Gen& g)
{
    std::vector<const Contour*> loops;
    for (size_t i = 0; i < g.contours.size(); i++)
        if (g.kind != SOL_KIND_RULED || !(i & 1)) loops.push_back(&g.contours[i]);
    int convex_bits = 0;
    for (int k = 0; k < 2; k++) {
        int total = 0;
        for (const Contour* ct : loops) total += ct->pts[ct->last].ref_first ? ct->last : ct->last + 1;
        MeshFace* f = append_face(g, total, (int)loops.size());
        if (!f) return;
        f->flags = 0x21;
        f->axis_index = 0;
        // The caps are numbered after the last profile element: with 4 elements they are groups 5
        // and 6.
        f->group = (int16_t)(g.last_element + 1 + k);
        f->normal = g.cap_normal[k];
        int station = k == 0 ? 0 : g.S - 1;
        int at = 0;
        for (size_t l = 0; l < loops.size(); l++) {
            const Contour* ct = loops[l];
            int owners = ct->pts[ct->last].ref_first ? ct->last : ct->last + 1;
            f->loop_sizes[l] = (int16_t)owners;
            for (int j = 0; j < owners; j++, at++) {
                const SweepPoint& p = ct->pts[j];
                f->vertex_index[at] = p.station_vertex[station];
                f->edge_flags[at] = (p.point_kind & 0x02) ? 0x21 : 0x01;
                // mesh_add_cap_circles adds two records in a row, near cap then far cap, so k
                // selects the right one; 0 means no arc.
                if (g.kind != SOL_KIND_RULED && p.cap_circle)
                    f->edge_surface[at] = (int16_t)(p.cap_circle + k);
            }
        }
        if (k == 0) {
            if (loops.size() > 1) convex_bits = FACE_TESS_BITS;
            else if (total >= 4 && !mesh_poly_is_convex(f->vertex_index, total, g.vertices.data()))
                convex_bits = FACE_TESS_BITS;
        }
        f->flags |= (uint8_t)convex_bits;
        finish_face(g, f);
    }
}

void mesh_faces_sweep(Gen& g)
{
    MeshFace* head = mesh_face_head_new();
    if (!head) {
        g.failed = true;
        return;
    }
    head->owner = g.solid;
    g.solid->faces = head;
    g.tail = head;
    int q = 1, s = 1;
    mesh_mark_steps(g.N, &q, &s);
    auto flat = [&g](const SweepPoint& r) { return g.revolve && r.perp_line && !(r.point_kind & 0x02); };
    int faces = g.caps ? 2 : 0;   // at most
    for (size_t ci = 0; ci < g.contours.size(); ci++)
        if (g.kind != SOL_KIND_RULED || !(ci & 1))
            for (int j = 0; j < g.contours[ci].last; j++) faces += flat(g.contours[ci].pts[j]) ? 1 : std::max(g.M - 1, 0);
    mesh_face_batch_start(&g.batch, faces);
    for (size_t ci = 0; ci < g.contours.size() && !g.failed; ci++) {
        if (g.kind == SOL_KIND_RULED && (ci & 1)) continue;
        const Contour& ct = g.contours[ci];
        for (int j = 0; j < ct.last && !g.failed; j++) {
            const SweepPoint& r = ct.pts[j];
            const SweepPoint& rn = ct.pts[j + 1];
            if (flat(r)) flat_face(g, r, rn);
            else side_faces(g, r, rn, ct.pts[0], q, s);
        }
    }
    if (g.caps && !g.failed) cap_faces(g);
    // Reached after a failure as well: it drops the batch's hold, without which the block would
    // outlive its faces.
    mesh_face_batch_end(&g.batch);
}

template <typename T> T* to_owned(const std::vector<T>& v)
{
    if (v.empty()) return nullptr;
    T* p = (T*)malloc(v.size() * sizeof(T));
    if (p) memcpy(p, v.data(), v.size() * sizeof(T));
    return p;
}

}  // namespace

void mesh_segment_normal(Point3D* out, const double* seg, int left, int revolve, double c)
{
    double dx = seg[2] - seg[0], dy = seg[3] - seg[1];
    // The middle of a facet lies closer to the axis than its corners by the cosine of half a step,
    // so dy shrinks by c. With four steps per turn c is 0.707: the segment (0,1) to (1,2) becomes
    // (1, 0.707) and, with left 0, gives the normal (0.577, -0.816). A segment along or across the
    // axis needs no correction.
    if (revolve && std::fabs(dy) >= sol_tol_dist && std::fabs(dx) >= sol_tol_dist) dy *= c;
    double a = std::atan2(dy, dx) + (left ? PI / 2 : -PI / 2);
    *out = Point3D{std::cos(a), std::sin(a), 0};
}

int sol_mesh_generate(SolidRecord* solid, int kind)
{
    if (sol_is_kind(solid, SOL_NO_PROFILE)) return 0;
    if (!solid->path_codes || solid->path_codes[0] <= 0) return 0;
    if (kind >= SOL_KIND_TRANSITION && kind <= SOL_KIND_BLEND) {
        mesh_generate_two_profile(solid, kind);
        if (solid->faces && solid->axis_code && solid->frame_point_count >= 8 && sol_host.axis_map)
            sol_host.axis_map(solid, solid->axis_code);
        return 0;
    }
    if (kind < SOL_KIND_REVOLVE || kind > SOL_KIND_RULED) return 0;
    Gen g;
    g.solid = solid;
    g.kind = kind;
    g.revolve = kind == SOL_KIND_REVOLVE || kind == SOL_KIND_REVOLVE_PART;
    g.caps = kind != SOL_KIND_REVOLVE;
    g.N = mesh_circle_segs >= 3 ? mesh_circle_segs : 3;
    g.extent = solid->profile_params.extent;
    int saved_small = mesh_small_arcs;
    int saved_segs = mesh_circle_segs;
    // The arc routines read this setting at each call, so it has to agree with N, which is at
    // least 3.
    mesh_circle_segs = g.N;
    // This has to come before mesh_small_arc_ref, which returns 0 with the setting off.
    if (kind == SOL_KIND_EXTRUDE || kind == SOL_KIND_RULED) mesh_small_arcs = 0;
    g.ref = mesh_small_arc_ref();
    g.h = 2 * PI / g.N;
    g.A = 0;
    if (kind == SOL_KIND_REVOLVE_PART) {
        g.A = g.extent * PI / 180.0;
        // Rejects zero, negative, NaN and infinite angles; the settings already changed are
        // restored on this way out too.
        if (!(g.A > 0) || !std::isfinite(g.A)) {
            mesh_small_arcs = saved_small;
            mesh_circle_segs = saved_segs;
            return 0;
        }
        // Whole steps are fitted into the angle: 100 degrees with N = 24 is 6.67, cut to 6 steps
        // of 16.67 degrees, and S becomes 7. An angle smaller than one step, such as 10 degrees,
        // still gets one.
        int steps = (int)std::trunc(g.A / (2 * PI) * g.N);
        if (steps < 1) steps = 1;
        g.h = g.A / steps;
    }
    g.c = std::cos(g.h / 2);
    if (kind == SOL_KIND_REVOLVE) g.S = g.N;
    else if (kind == SOL_KIND_REVOLVE_PART) {
        int n = (int)std::trunc(g.A / g.h + 0.5);
        g.S = n <= 0 ? 2 : n + 1;
    } else g.S = 2;
    g.M = kind == SOL_KIND_REVOLVE ? g.S + 1 : g.S;
    g.frames.resize(8);
    sol_frame_default(g.frames.data(), solid);
    // Record 0 is a placeholder, so that 0 can mean no surface on an edge.
    g.surfaces.push_back(0);

    const int16_t* codes = solid->path_codes;
    const double* path = solid->path_points;
    int nc = codes[0];
    g.contours.resize((size_t)nc);
    // The codes start with the number of contours; each contour then has its closed flag, its
    // element count and that many codes. A single closed contour of 4 elements begins 1, 1, 4 and
    // fills 7 entries.
    int pos = 1;
    for (int ci = 0; ci < nc && !g.failed; ci++) {
        int closed = codes[pos], n = codes[pos + 1];
        build_contour(g, ci, codes + pos + 2, n, closed, &path);
        pos += 2 + n;
    }
    if (kind == SOL_KIND_RULED && (nc & 1)) g.failed = true;
    if (!g.failed && kind == SOL_KIND_REVOLVE_PART) {
        g.side = 0;
        for (const Contour& ct : g.contours) {
            for (const SweepPoint& p : ct.pts)
                if (std::fabs(p.y) > geo_tol_coarse) {
                    g.side = p.y > 0 ? 1 : -1;
                    break;
                }
            if (g.side) break;
        }
    }
    // A second pass over the contours, since a ruled pair needs both of them built.
    for (int ci = 0; ci < nc && !g.failed; ci++) sweep_contour(g, ci);
    if (!g.failed) {
        resolve_markers(g);
        if (kind == SOL_KIND_EXTRUDE || kind == SOL_KIND_RULED) {
            g.cap_normal[0] = Point3D{0, 0, -1};
            g.cap_normal[1] = Point3D{0, 0, 1};
        } else if (kind == SOL_KIND_REVOLVE_PART) {
            // The sweep moves points with positive y towards positive z, so for them the first cap
            // faces -z. The second starts from the opposite vector and is turned by the whole
            // angle.
            double z = g.side == 1 ? -1 : 1;
            g.cap_normal[0] = Point3D{0, 0, z};
            ViewAngles va = {0, 0, g.A, {0, 0, 0}};
            Transform3D xf;
            sol_xf_from_angles(&va, &xf);
            Point3D o = {0, 0, -z};
            sol_xf_rotate_points(&o, &xf, 1);
            g.cap_normal[1] = o;
        }
        mesh_faces_sweep(g);
    }
    free_stations(g);
    if (g.failed) {
        // On failure the faces go, while the vertices, frame points and surfaces the solid had
        // before are kept.
        solid->faces = mesh_faces_free(solid->faces);
    } else {
        free(solid->vertices);
        free(solid->vertex_marks);
        solid->vertex_count = (int32_t)g.vertices.size();
        solid->vertices = to_owned(g.vertices);
        solid->vertex_marks = (uint8_t*)malloc(g.vertices.size() ? g.vertices.size() : 1);
        if (solid->vertex_marks) memset(solid->vertex_marks, 1, g.vertices.size());
        free(solid->frame_points);
        solid->frame_points = to_owned(g.frames);
        solid->frame_point_count = (int32_t)g.frames.size();
        free(solid->surfaces);
        solid->surfaces = to_owned(g.surfaces);
        solid->surface_count = (int32_t)g.surfaces.size();
    }
    mesh_small_arcs = saved_small;
    mesh_circle_segs = saved_segs;
    if (!g.failed && solid->axis_code && solid->frame_point_count >= 8 && sol_host.axis_map)
        sol_host.axis_map(solid, solid->axis_code);
    return 0;
}
