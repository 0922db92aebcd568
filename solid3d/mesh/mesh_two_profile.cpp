/*
 * Turns a solid's profile path into the triangles and plane caps of three solid kinds: a
 * transition between a circle and a polygon, a twisting sweep, and a revolution whose profile
 * blends into a second one. The entry point sets the segment count, and each run reads the path
 * into rings of points, lets the builder of the kind place vertices, and chains faces onto a list.
 * The state of a run lives in one Work object, whose failed flag stops further faces. Rings must
 * be oriented before their vertices are made, and vertices must exist before faces, since faces
 * refer to them by index. The solid's previous mesh is replaced only after a run has succeeded.
 */
#include "solid3d/mesh/mesh_two_profile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/sys_settings.h"
#include "model2d/geo_kernel.h"
#include "solid3d/mesh/mesh_arcs.h"
#include "solid3d/mesh/mesh_convex.h"
#include "solid3d/mesh/mesh_data.h"
#include "solid3d/mesh/sol_create.h"
#include "solid3d/model/sol_record.h"

static const double PI = 3.14159265358979323846;

namespace {

// The first three values are bits of a point's marks, and edge_flag hands them on as edge flags.
// MAX_POINTS bounds ring points times stations in the twist sweep.
enum { MARK_BOUNDARY = 0x01, MARK_QUARTER = 0x02, MARK_FINE = 0x04, MAX_POINTS = 16384 };
// A bit of the solid's op_word2 with which mesh_twist_sweep tells the entry point that the mesh
// would be too big. It is cleared before the second attempt, so it is still set after the call
// only if that attempt was too big as well.
enum { OP2_TOO_LARGE = 0x40 };

// One point of a contour's polygon; the edge data describe the edge that
// starts at it.
struct RingPoint {
    double x, y;
    double dx, dy;        // offset to the second profile of a blend
    uint8_t marks;        // a line on the side faces through this point
    // Nonzero when the edge comes from an arc of the profile; caps then add EDGE_SWEEP_A to that
    // edge.
    uint8_t edge_arc;
    // Counted from 1 over all contours; it becomes the group of the side faces swept from this
    // edge.
    int16_t edge_element;
};

// A contour as points. A closed ring does not repeat its first point at the end, while an open one
// stores its end point as an extra entry. cx, cy and r are set only when circle is true, that is,
// when the contour is a single full arc.
struct Ring {
    std::vector<RingPoint> p;
    bool closed = true;
    bool circle = false;
    double cx = 0, cy = 0, r = 0;
    double z = 0;
    std::vector<int> v;   // vertex of each point at each station: v[station * size + point]
    // Leaves out the closing edge of an open ring: 5 points give 5 edges when closed, 4 when open.
    int edges() const { return closed ? (int)p.size() : (int)p.size() - 1; }
};

// Where a vertex came from. Entry i describes vertices[i], and edge_flag compares two entries to
// decide how an edge is shown.
struct VertexInfo {
    int16_t ring, point, station;
    uint8_t marks, split;
};

// The state of one generate run. vertices and info grow together through vertex(). tail must point
// at the list's head before the first append.
struct Work {
    SolidRecord* solid;
    int kind;
    int N;
    // Taken from mesh_small_arc_ref while mesh_circle_segs holds N, then passed to mesh_arc_points
    // for each arc.
    double ref;
    std::vector<Ring> rings;
    std::vector<Point3D> vertices;
    std::vector<VertexInfo> info;
    // One more than the number of steps. A transition keeps 1, which makes station 0 both first
    // and last in edge_flag.
    int stations = 1;     // stations of kinds 6 and 7
    int last_element = 0;
    MeshFace* tail = nullptr;
    // Once set it stays set: triangle and cap do nothing more, and generate discards the list.
    bool failed = false;

    int vertex(double x, double y, double z, int ring, int point, int station, uint8_t marks)
    {
        vertices.push_back(Point3D{x, y, z});
        info.push_back(VertexInfo{(int16_t)ring, (int16_t)point, (int16_t)station, marks, 0});
        return (int)vertices.size() - 1;
    }
};

double ring_area(const Ring& r)
{
    // Shoelace sum, positive for a counter-clockwise ring. The rectangle (0,0), (2,0), (2,1),
    // (0,1) sums to 4 and gives 2. An open ring is measured as if a chord joined its ends.
    double a = 0;
    size_t n = r.p.size();
    for (size_t i = 0; i < n; i++) {
        const RingPoint& p = r.p[i];
        const RingPoint& q = r.p[(i + 1) % n];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

// The same ring run the other way; each edge keeps its data.
void ring_reverse(Ring& r)
{
    size_t n = r.p.size();
    if (n < 2) return;
    std::vector<RingPoint> o = r.p;
    if (r.closed) {
        for (size_t k = 0; k < n; k++) {
            // Point 0 stays first. With n = 4, place 1 gets old point 3 with the edge data of old
            // point 2, because the edge from 3 to 2 used to start at 2. Marks and blend offsets
            // travel with the point, not with the edge.
            RingPoint q = o[(n - k) % n];
            const RingPoint& e = o[(n - k - 1) % n];
            q.edge_arc = e.edge_arc;
            q.edge_element = e.edge_element;
            r.p[k] = q;
        }
    } else {
        for (size_t k = 0; k < n; k++) {
            RingPoint q = o[n - 1 - k];
            // The new last point starts no edge of its own and takes the data of old edge 0; band
            // still reads its element as the group of the closing strip.
            const RingPoint& e = o[k + 1 < n ? n - 2 - k : 0];
            q.edge_arc = e.edge_arc;
            q.edge_element = e.edge_element;
            r.p[k] = q;
        }
    }
}

RingPoint ring_point(double x, double y, uint8_t marks, int arc, int element)
{
    RingPoint p;
    // Also zeroes dx and dy, so a point has no blend offset until mesh_blend_revolve gives it one.
    memset(&p, 0, sizeof p);
    p.x = x;
    p.y = y;
    p.marks = marks;
    p.edge_arc = (uint8_t)arc;
    p.edge_element = (int16_t)element;
    return p;
}

// The contours of the solid's path as rings of points.
void build_rings(Work& w)
{
    // The codes start with the number of contours. Each contour then has a closed flag, its
    // element count and one code per element. The coordinates lie in a separate array that is read
    // in step: four values for a straight element, five for an arc.
    const int16_t* codes = w.solid->path_codes;
    const double* path = w.solid->path_points;
    int nc = codes[0];
    int pos = 1;
    // Sized from mesh_circle_segs, which therefore has to hold the run's segment count during this
    // call.
    std::vector<double> buf(2 * ((size_t)mesh_circle_segs + 2));
    std::vector<uint8_t> marks((size_t)mesh_circle_segs + 2);
    for (int ci = 0; ci < nc; ci++) {
        Ring r;
        r.closed = codes[pos] != 0;
        int n = codes[pos + 1];
        const int16_t* c = codes + pos + 2;
        pos += 2 + n;
        double last_x = 0, last_y = 0;
        for (int k = 0; k < n; k++) {
            // The low byte, with bit 0x08 masked out, selects the element type; the high byte goes
            // to mesh_arc_points as flags.
            int code = c[k] & 0xff & ~0x08;
            int eflags = (c[k] >> 8) & 0xff;
            int element = ++w.last_element;
            const double* v = path;
            if (code == 1 || code == 2) {
                path += 4;
                r.p.push_back(ring_point(v[0], v[1], MARK_BOUNDARY, 0, element));
                last_x = v[2];
                last_y = v[3];
                continue;
            }
            path += 5;
            ArcGeom arc = {v[0], v[1], v[2], v[3], v[4]};
            // The angles are in degrees: 90 to 450 is a full circle.
            bool full = std::fabs(v[4] - v[3] - 360.0) < geo_tol_deg;
            if (full && n == 1) {
                r.circle = true;
                r.cx = v[0];
                r.cy = v[1];
                r.r = std::fabs(v[2]);
            }
            int cnt = 0;
            mesh_arc_points(eflags, &cnt, buf.data(), &arc, marks.data(), w.ref, 1);
            // The arc's last point is left out because the next element, or the ring's first
            // point, supplies it. For an open contour it is remembered in last_x and last_y.
            for (int j = 0; j + 1 < cnt; j++) {
                uint8_t m = 0;
                // An arc's first point is a corner between two elements. A full circle has no
                // corner, so its first point takes quarter and fine marks like the others.
                if (j == 0 && !full) m |= MARK_BOUNDARY;
                if (j > 0 || full) {
                    if (marks[j] & 1) m |= MARK_QUARTER;
                    if (marks[j] & 2) m |= MARK_FINE;
                }
                r.p.push_back(ring_point(buf[2 * j], buf[2 * j + 1], m, 1, element));
            }
            if (cnt > 0) {
                last_x = buf[2 * (cnt - 1)];
                last_y = buf[2 * (cnt - 1) + 1];
            }
        }
        if (!r.closed) r.p.push_back(ring_point(last_x, last_y, MARK_BOUNDARY, 0, w.last_element));
        // Fewer than 3 points enclose nothing, and an open contour needs at least one edge.
        if (r.p.size() < (r.closed ? 3u : 2u)) w.failed = true;
        w.rings.push_back(r);
    }
}

// ------------------------------------------------------------ faces

void append(Work& w, MeshFace* f)
{
    // New faces go to the end of the list, so its order is the order of creation. tail is never
    // null here because generate starts it at the head node.
    f->owner = w.solid;
    w.tail->next = f;
    w.tail = f;
}

void set_normal(MeshFace* f, const Point3D* v, int a, int b, int c)
{
    Point3D n;
    sol_plane_normal(&v[b], &v[a], &v[c], &n);   // (b - a) x (c - a)
    double len = sol_vec_length(n.x, n.y, n.z);
    // Corners on one line give a zero vector, which cannot be scaled to length 1; the face then
    // gets the z direction.
    if (len > 0) n = Point3D{n.x / len, n.y / len, n.z / len};
    else n = Point3D{0, 0, 1};
    // Rounding in the division may leave a component slightly beyond 1.
    n.x = std::clamp(n.x, -1.0, 1.0);
    n.y = std::clamp(n.y, -1.0, 1.0);
    n.z = std::clamp(n.z, -1.0, 1.0);
    f->normal = n;
}

// How the edge between two vertices is shown.
uint8_t edge_flag(const Work& w, int a, int b)
{
    const VertexInfo& p = w.info[a];
    const VertexInfo& q = w.info[b];
    // Edges along a contour are drawn only where the sweep starts and ends, so the stations
    // between stay hidden. An edge from one station to another shows the marks of the profile
    // point it follows. The diagonal of a band quad differs in both point and station and falls
    // through to 0.
    int last = w.stations - 1;
    if (p.ring == q.ring && p.station == q.station && p.point != q.point)   // along a contour
        return (p.station == 0 || p.station == last) ? EDGE_DRAWN : 0;
    if (p.ring == q.ring && p.point == q.point) return p.marks & 7;   // a line of the side
    if (p.ring != q.ring) {   // between the circle and the polygon of a transition
        // Split circle points also carry MARK_BOUNDARY, so edges that meet one are drawn.
        if (p.split || q.split) return (p.marks & 1) || (q.marks & 1) ? EDGE_DRAWN : 0;
        return (uint8_t)((p.marks | q.marks) & (MARK_QUARTER | MARK_FINE));
    }
    return 0;
}

// A side triangle; none when two of its corners are one vertex.
void triangle(Work& w, int a, int b, int c, int group)
{
    // This is what lets band treat a point on the axis like any other. If b0 and t0 are the same
    // vertex, the triangle b0, t1, t0 is dropped and b0, b1, t1 alone fills the strip.
    if (a == b || b == c || a == c || w.failed) return;
    MeshFace* f = mesh_face_new(3, 1);
    if (!f) {
        w.failed = true;
        return;
    }
    f->flags = FACE_SWEPT;
    f->n_loops = 1;
    f->loop_sizes[0] = 3;
    f->axis_index = 0;
    f->group = (int16_t)group;
    int idx[3] = {a, b, c};
    for (int i = 0; i < 3; i++) {
        f->vertex_index[i] = idx[i];
        // Flag i belongs to the edge from corner i to the next one, the third running back to
        // corner 0.
        f->edge_flags[i] = edge_flag(w, idx[i], idx[(i + 1) % 3]);
        f->edge_surface[i] = 0;
    }
    set_normal(f, w.vertices.data(), a, b, c);
    append(w, f);
}

// The band between a ring at one station (bottom) and the next (top),
// sense +1 when bottom, next bottom, next top runs out of the material.
// An open contour is closed along the axis: its band there vanishes where
// the ends keep their place and closes the mesh where they move.
void band(Work& w, const Ring& r, int st, int sense)
{
    int n = (int)r.p.size();
    for (int j = 0; j < n; j++) {
        int k = (j + 1) % n;
        // Vertices are stored station after station: with 10 points per ring, point 3 at station 2
        // is entry 23. v must already be filled for station st + 1.
        int b0 = r.v[st * n + j], b1 = r.v[st * n + k], t0 = r.v[(st + 1) * n + j], t1 = r.v[(st + 1) * n + k];
        int g = r.p[j].edge_element;
        if (sense > 0) {
            triangle(w, b0, b1, t1, g);
            triangle(w, b0, t1, t0, g);
        } else {
            // The last two corners are swapped against the other branch, which turns the normal
            // round.
            triangle(w, b0, t1, b1, g);
            triangle(w, b0, t0, t1, g);
        }
    }
}

// A plane cap of the rings' points at one station.
void cap(Work& w, const std::vector<const Ring*>& loops, int st, Point3D normal, int group)
{
    if (w.failed) return;
    // All loops go into one face, so its index arrays are sized for the points of every ring
    // together.
    int total = 0;
    for (const Ring* r : loops) total += (int)r->p.size();
    MeshFace* f = mesh_face_new(total, (int)loops.size());
    if (!f) {
        w.failed = true;
        return;
    }
    f->flags = FACE_PLANE;
    f->n_loops = (int16_t)loops.size();
    f->group = (int16_t)group;
    f->normal = normal;
    int at = 0;
    for (size_t l = 0; l < loops.size(); l++) {
        const Ring* r = loops[l];
        int n = (int)r->p.size();
        f->loop_sizes[l] = (int16_t)n;
        for (int j = 0; j < n; j++, at++) {
            f->vertex_index[at] = r->v[st * n + j];
            f->edge_flags[at] = r->p[j].edge_arc ? EDGE_DRAWN | EDGE_SWEEP_A : EDGE_DRAWN;
            f->edge_surface[at] = 0;
        }
    }
    // orient leaves holes running counter-clockwise as well, so loop direction is still to be
    // settled here, once the normal and all indices are in place.
    mesh_face_orient(f, w.vertices.data());
    mesh_face_classify(f, w.vertices.data());
    append(w, f);
}

// Newell's normal of a ring's points at one station.
Point3D ring_normal(const Work& w, const Ring& r, int st)
{
    // Summing over all edges gives a usable direction even when the points are not quite in one
    // plane. A counter-clockwise unit square in the xy plane sums to (0, 0, 2) and returns (0, 0,
    // 1). Unlike set_normal, a ring without area returns the zero vector.
    Point3D n = {0, 0, 0};
    int c = (int)r.p.size();
    for (int j = 0; j < c; j++) {
        const Point3D& a = w.vertices[r.v[st * c + j]];
        const Point3D& b = w.vertices[r.v[st * c + (j + 1) % c]];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    double len = sol_vec_length(n.x, n.y, n.z);
    if (len > 0) n = Point3D{n.x / len, n.y / len, n.z / len};
    return n;
}

// Turns every ring counter-clockwise, the holes too: the side faces of a
// hole take the other vertex order instead.
void orient(Work& w)
{
    // Has to run before vertices are made: ring_reverse reorders the points but not the vertex
    // indices in v.
    for (Ring& r : w.rings)
        if (ring_area(r) < 0) ring_reverse(r);
}

// The sweeps of kinds 6 and 7: the stations made, then bands and caps.
// sense from the first ring's normal against its first step.
void sweep_faces(Work& w, const std::vector<const Ring*>& swept)
{
    const Ring& first = *swept[0];
    int n = (int)first.p.size();
    Point3D n0 = ring_normal(w, first, 0);
    // The movement of all points from station 0 to station 1 is summed, since a single point may
    // lie on the axis and not move at all. This needs at least two stations, which both sweeps
    // ensure by making at least one step.
    double along = 0;
    for (int j = 0; j < n; j++) {
        const Point3D& a = w.vertices[first.v[j]];
        const Point3D& b = w.vertices[first.v[n + j]];
        along += n0.x * (b.x - a.x) + n0.y * (b.y - a.y) + n0.z * (b.z - a.z);
    }
    // A counter-clockwise profile with normal +z that moves up gives +1, hence a start cap facing
    // -z and an end cap facing +z. Moving down gives -1 and turns both caps and the bands round.
    int sense = along >= 0 ? 1 : -1;
    for (const Ring* r : swept) {
        // A hole runs the same way as the outer contour, its material on the
        // other side.
        int s = r == swept[0] ? sense : -sense;
        for (int st = 0; st + 1 < w.stations; st++) band(w, *r, st, s);
    }
    Point3D n1 = ring_normal(w, first, w.stations - 1);
    // The cap groups follow the last profile element, so they never coincide with a side face's
    // group.
    cap(w, swept, 0, Point3D{-sense * n0.x, -sense * n0.y, -sense * n0.z}, w.last_element + 1);
    cap(w, swept, w.stations - 1, Point3D{sense * n1.x, sense * n1.y, sense * n1.z}, w.last_element + 2);
}

// ------------------------------------------------------------ transition pieces

// Chains a and b run from the ends of one band piece to the other; the
// triangles between them, advancing along whichever lags behind.  a_first:
// a triangle that starts on a and runs along it faces out of the material.
void zip(Work& w, const std::vector<int>& a, bool a_first, const std::vector<int>& b)
{
    size_t i = 0, j = 0, p = a.size() - 1, q = b.size() - 1;
    while (i < p || j < q) {
        // Compares how far each chain would be after its next step. With 4 steps on a and 2 on b
        // the order is a, a, b, a, a, b: six triangles, one per step. A chain of a single vertex
        // has no steps, and the tests before the divisions keep it from dividing by zero.
        bool along_a = j == q || (i < p && (double)(i + 1) / p <= (double)(j + 1) / q);
        if (along_a) {
            if (a_first) triangle(w, a[i], a[i + 1], b[j], 1);
            else triangle(w, b[j], a[i + 1], a[i], 1);
            i++;
        } else {
            if (!a_first) triangle(w, b[j], b[j + 1], a[i], 1);
            else triangle(w, a[i], b[j + 1], b[j], 1);
            j++;
        }
    }
}

void transition_pair(Work& w, int ci)
{
    // Joins rings ci and ci + 1, one a circle and the other a polygon. Each straight side gets one
    // triangle to the circle point facing it, and zip fills the stretch between two such points
    // around the polygon's corner.
    Ring& r0 = w.rings[ci];
    Ring& r1 = w.rings[ci + 1];
    if (r0.circle == r1.circle) {
        w.failed = true;
        return;
    }
    bool circle_bottom = r0.circle;
    Ring& c = circle_bottom ? r0 : r1;
    Ring& poly = circle_bottom ? r1 : r0;
    int m = (int)c.p.size(), n = (int)poly.p.size();
    // Both rings run counter-clockwise: the circle first faces out of the
    // material at the bottom of the outer pair, at the top of a hole pair.
    bool circle_first = circle_bottom != (ci > 0);
    // The sides of the polygon and the circle points that face them.
    std::vector<int> side_start, split;
    // At most four straight sides get a circle point of their own. Arc edges and further sides are
    // covered by zip.
    for (int t = 0; t < n && side_start.size() < 4; t++) {
        if (poly.p[t].edge_arc) continue;
        const RingPoint& a = poly.p[t];
        const RingPoint& b = poly.p[(t + 1) % n];
        double ex = b.x - a.x, ey = b.y - a.y;
        // The direction away from the polygon, square to the side: to the
        // right of a counter-clockwise ring.
        double ang = std::atan2(ey, ex) - PI / 2;
        int best = 0;
        double best_d = 1e300;
        for (int i = 0; i < m; i++) {
            // remainder takes the difference the short way round: 170 and -170 degrees are 20
            // apart, not 340.
            double d = std::fabs(std::remainder(std::atan2(c.p[i].y - c.cy, c.p[i].x - c.cx) - ang, 2 * PI));
            if (d < best_d) best_d = d, best = i;
        }
        // Two sides that claim the same circle point would leave no stretch of circle between
        // them, so the solid is refused.
        if (std::find(split.begin(), split.end(), best) != split.end()) {
            w.failed = true;
            return;
        }
        // The nearest point is moved onto the exact direction. Ring point and vertex must change
        // together; the cap uses the same vertex and so stays joined to the sides.
        c.p[best].x = c.cx + c.r * std::cos(ang);
        c.p[best].y = c.cy + c.r * std::sin(ang);
        w.vertices[c.v[best]] = Point3D{c.p[best].x, c.p[best].y, c.z};
        w.info[c.v[best]].split = 1;
        w.info[c.v[best]].marks |= MARK_BOUNDARY;
        side_start.push_back(t);
        split.push_back(best);
    }
    int K = (int)side_start.size();
    if (K == 0) {
        w.failed = true;
        return;
    }
    for (int k = 0; k < K; k++) {
        int t = side_start[k], d = (t + 1) % n;
        int s = split[k];
        // The side itself, seen from its circle point.
        if (circle_first) triangle(w, c.v[s], poly.v[d], poly.v[t], 1);
        else triangle(w, poly.v[t], poly.v[d], c.v[s], 1);
        int s_next = split[(k + 1) % K], t_next = side_start[(k + 1) % K];
        std::vector<int> ca, pb;
        // Steps forward round the circle, across the wrap: with m = 24, from point 22 to point 4
        // is 6 steps.
        int steps_c = ((s_next - s) % m + m) % m;
        // With a single side the next split point is the same one, and the difference of 0 stands
        // for the whole circle.
        if (K == 1) steps_c = m;
        for (int i = 0; i <= steps_c; i++) ca.push_back(c.v[(s + i) % m]);
        // Zero when the next side starts where this one ends; pb then holds just the corner, and
        // zip makes a fan around it.
        int steps_p = ((t_next - d) % n + n) % n;
        for (int i = 0; i <= steps_p; i++) pb.push_back(poly.v[(d + i) % n]);
        zip(w, ca, circle_first, pb);
    }
}

// ------------------------------------------------------------ the builders

void mesh_transition(Work& w)
{
    // Contours come in pairs, the even one at height 0 and the odd one at the extent. The first
    // pair is the outer surface and the later pairs are holes.
    if (w.rings.size() % 2) {
        w.failed = true;
        return;
    }
    orient(w);
    w.stations = 1;
    double extent = w.solid->profile_params.extent;
    for (size_t i = 0; i < w.rings.size(); i++) {
        Ring& r = w.rings[i];
        r.z = (i & 1) ? extent : 0;
        for (size_t j = 0; j < r.p.size(); j++)
            r.v.push_back(w.vertex(r.p[j].x, r.p[j].y, r.z, (int)i, (int)j, 0, r.p[j].marks));
    }
    for (size_t i = 0; i + 1 < w.rings.size() && !w.failed; i += 2) transition_pair(w, (int)i);
    std::vector<const Ring*> first, second;
    for (size_t i = 0; i < w.rings.size(); i++) ((i & 1) ? second : first).push_back(&w.rings[i]);
    // Both caps use station 0, since each ring has a single layer of vertices at its own height.
    // Groups 2 and 3 set them apart from the sides, which have group 1.
    cap(w, first, 0, Point3D{0, 0, -1}, 2);
    cap(w, second, 0, Point3D{0, 0, 1}, 3);
}

// The points that split the segment from a to b into equal parts, offsets
// interpolated; they carry a's edge.
void split_segment(std::vector<RingPoint>* out, const RingPoint& a, const RingPoint& b, int parts)
{
    // Only the inner points are added: 4 parts give points at 0.25, 0.5 and 0.75. Their marks are
    // cleared so that no line appears on the side faces there.
    for (int k = 1; k < parts; k++) {
        double s = (double)k / parts;
        RingPoint q = a;
        q.marks = 0;
        q.x = a.x + s * (b.x - a.x);
        q.y = a.y + s * (b.y - a.y);
        q.dx = a.dx + s * (b.dx - a.dx);
        q.dy = a.dy + s * (b.dy - a.dy);
        out->push_back(q);
    }
}

// Splits every edge longer than limit into equal parts of about step.
void split_edges(Ring& r, double limit, double step)
{
    std::vector<RingPoint> out;
    int n = (int)r.p.size();
    for (int j = 0; j < n; j++) {
        const RingPoint& a = r.p[j];
        out.push_back(a);
        if (j >= r.edges()) continue;
        const RingPoint& b = r.p[(j + 1) % n];
        double len = std::hypot(b.x - a.x, b.y - a.y);
        // Written with negated comparisons so that a length or step that is not a number leaves
        // the edge whole.
        if (!(len > limit) || !(step > 0)) continue;
        // An edge of 3.2 with step 1 becomes trunc(4.7) = 4 parts.
        split_segment(&out, a, b, std::max(2, (int)std::trunc(len / step + 1.5)));
    }
    r.p = out;
}

// Mode 2 turns the profile about the z axis while it rises by the extent. The other modes turn it
// about a line parallel to z at x = r0, with the profile tilted out of the xy plane. Returns -1
// before making any vertex when the point limit is exceeded.
int mesh_twist_sweep(Work& w)
{
    SolidRecord* s = w.solid;
    int mode = s->kind_bits & 3;
    double L = s->profile_params.extent;
    double kept_angle = s->profile_params.kind6_angle;
    double a = kept_angle;
    if (s->solid_flags & SOL_FL_MIRRORED) a = -a;
    double r0 = s->profile_params.kind6_length;
    orient(w);
    int steps;
    double dz, dphi, tilt = 0;
    if (mode == 2) {
        double R = 0;
        for (const RingPoint& p : w.rings[0].p) R = std::max(R, std::hypot(p.x, p.y));
        double arc = std::fabs(R * a * PI / 180.0);
        double B = arc > 0 ? std::atan(L / arc) * 180.0 / PI : 90.0;
        // The steeper the outermost point climbs, the fewer steps per turn. With R = 10 and one
        // full turn, a rise of 100 climbs at about 58 degrees and uses N, while 200 climbs at
        // about 73 degrees and uses N / 2.
        int v = B > 75 ? w.N / 4 : B > 60 ? w.N / 2 : w.N;
        steps = std::max(1, (int)std::lround(std::fabs(v * a / 360.0)));
        dz = L / steps;
        // Long edges are cut to about the height of a step, which keeps the side triangles from
        // becoming long slivers on the twisted surface.
        for (Ring& r : w.rings) split_edges(r, 0.8 * dz, dz);
    } else {
        double run = a / 360.0 * 2 * PI * r0;
        // Mode 0 tilts the profile by 90 degrees less the climb angle: a rise equal to the run
        // gives 45 degrees. Without any run the tilt is 0 and the profile stays flat. The other
        // modes stand it upright.
        tilt = mode == 0 ? PI / 2 - std::atan(run != 0 ? L / run : 1e300) : PI / 2;
        steps = std::max(1, (int)std::lround(std::fabs(w.N * a / 360.0)));
        dz = L / steps;
    }
    dphi = a * PI / 180.0 / steps;
    size_t points = 0;
    for (const Ring& r : w.rings) points += r.p.size();
    // Counted after the edges are split. 128 points over 127 steps make exactly 16384 and pass;
    // one step more is refused.
    if (points * (size_t)(steps + 1) > MAX_POINTS) {
        s->op_word2 |= OP2_TOO_LARGE;
        s->profile_params.kind6_angle = kept_angle;
        return -1;
    }
    w.stations = steps + 1;
    double ax = mode == 2 ? 0 : r0;
    for (size_t i = 0; i < w.rings.size(); i++) {
        Ring& r = w.rings[i];
        int n = (int)r.p.size();
        r.v.assign((size_t)n * w.stations, 0);
        for (int j = 0; j < n; j++) {
            double x = r.p[j].x, y = r.p[j].y, z = 0;
            if (mode != 2) {
                z = -y * std::sin(tilt);
                y = -y * std::cos(tilt);
            }
            // Points on the axis skip the rotation and only rise, so they stay exactly above each
            // other. They still get a vertex at each station.
            bool on_axis = std::hypot(x - ax, y) <= sol_tol_dist;
            for (int st = 0; st < w.stations; st++) {
                double px = x, py = y;
                if (!on_axis && st > 0) {
                    double c = std::cos(st * dphi), sn = std::sin(st * dphi);
                    px = ax + (x - ax) * c - y * sn;
                    py = (x - ax) * sn + y * c;
                }
                r.v[(size_t)st * n + j] = w.vertex(px, py, z + st * dz, (int)i, j, st, r.p[j].marks);
            }
        }
    }
    std::vector<const Ring*> swept;
    for (const Ring& r : w.rings) swept.push_back(&r);
    sweep_faces(w, swept);
    s->profile_params.kind6_angle = kept_angle;
    return 0;
}

void mesh_blend_revolve(Work& w)
{
    if (w.rings.size() % 2) {
        w.failed = true;
        return;
    }
    // The second profile gives each point of the first its offset.
    for (size_t i = 0; i + 1 < w.rings.size(); i += 2) {
        Ring& a = w.rings[i];
        const Ring& b = w.rings[i + 1];
        // The profiles are matched point by point, so both must have the same count and be open or
        // closed alike.
        if (a.p.size() != b.p.size() || a.closed != b.closed) {
            w.failed = true;
            return;
        }
        for (size_t j = 0; j < a.p.size(); j++) {
            // Taken before orient, while the indices of both rings still agree. Reversing a ring
            // afterwards moves each offset with its point.
            a.p[j].dx = b.p[j].x - a.p[j].x;
            a.p[j].dy = b.p[j].y - a.p[j].y;
        }
    }
    std::vector<Ring> firsts;
    for (size_t i = 0; i < w.rings.size(); i += 2) firsts.push_back(w.rings[i]);
    w.rings = firsts;
    orient(w);
    double A = w.solid->profile_params.extent * PI / 180.0;
    // The extent is an angle in degrees here. The negated test also refuses a value that is not a
    // number.
    if (!(A > 0) || !std::isfinite(A)) {
        w.failed = true;
        return;
    }
    // The share of a full turn times N, at least one step: 90 degrees at N = 32 gives 8.
    int D = std::max(1, (int)std::lround(A / (2 * PI) * w.N));
    int side = 1;
    for (const RingPoint& p : w.rings[0].p)
        if (p.y < 0) side = -1;
    // Long segments that the blend bends are split.
    for (Ring& r : w.rings) {
        std::vector<RingPoint> out;
        int n = (int)r.p.size();
        for (int j = 0; j < n; j++) {
            const RingPoint& a = r.p[j];
            out.push_back(a);
            if (j >= r.edges()) continue;
            const RingPoint& b = r.p[(j + 1) % n];
            double ax = b.x - a.x, ay = b.y - a.y;
            double bx = b.x + b.dx - a.x - a.dx, by = b.y + b.dy - a.y - a.dy;
            bool parallel = std::fabs(ay) < geo_tol_coarse && std::fabs(by) < geo_tol_coarse;
            bool perpendicular = std::fabs(ax) < geo_tol_coarse && std::fabs(bx) < geo_tol_coarse;
            if (parallel || perpendicular) continue;
            double mean = std::fabs((a.y + b.y + a.y + a.dy + b.y + b.dy) / 4);
            // Two segments of the circle at the edge's mean distance from the axis. At a mean of
            // 10 and N = 32 this is about 3.93, so an edge of length 10 is cut into 3 parts. Close
            // to the axis the step shrinks below the tolerance and the edge stays whole.
            double step = mean * 4 * PI / w.N;
            double longer = std::max(std::hypot(ax, ay), std::hypot(bx, by));
            if (!(step > sol_tol_dist) || !(longer > step)) continue;
            split_segment(&out, a, b, std::max(2, (int)std::trunc(longer / step + 0.5)));
        }
        r.p = out;
    }
    w.stations = D + 1;
    for (size_t i = 0; i < w.rings.size(); i++) {
        Ring& r = w.rings[i];
        int n = (int)r.p.size();
        r.v.assign((size_t)n * w.stations, 0);
        for (int j = 0; j < n; j++) {
            const RingPoint& p = r.p[j];
            // A point the blend keeps in place on the axis is one vertex.
            bool fixed = std::fabs(p.y) < sol_tol_dist && std::fabs(p.dy) < sol_tol_dist &&
                         std::fabs(p.dx) < sol_tol_dist;
            for (int st = 0; st < w.stations; st++) {
                if (fixed && st > 0) {
                    // Sharing the vertex of station 0 makes the strip narrow to a point there, and
                    // triangle drops the collapsed halves.
                    r.v[(size_t)st * n + j] = r.v[j];
                    continue;
                }
                double phi = st * A / D;
                double s = (1 - std::cos(PI * st / (D + 1))) / 2;
                double y = p.y + s * p.dy;
                r.v[(size_t)st * n + j] =
                    w.vertex(p.x + s * p.dx, y * std::cos(phi), y * std::sin(phi), (int)i, j, st, p.marks);
            }
        }
    }
    (void)side;   // the sense follows from the first step of the outer contour
    std::vector<const Ring*> swept;
    for (const Ring& r : w.rings) swept.push_back(&r);
    sweep_faces(w, swept);
}

// Copies into malloc memory because the solid's arrays are released with free. The caller owns the
// result, which is null for an empty vector or when memory runs out. T has to be plain data, as
// the bytes are copied.
template <typename T> T* to_owned(const std::vector<T>& v)
{
    if (v.empty()) return nullptr;
    T* p = (T*)malloc(v.size() * sizeof(T));
    if (p) memcpy(p, v.data(), v.size() * sizeof(T));
    return p;
}

// One run of the builder of the kind at the segment count N; 0 made.
int generate(SolidRecord* s, int kind, int N)
{
    Work w;
    w.solid = s;
    w.kind = kind;
    w.N = N;
    int saved_segs = mesh_circle_segs;
    // The global count is changed only while the arcs are divided, and it is restored before the
    // first return. The builders read w.N instead.
    mesh_circle_segs = N;
    w.ref = mesh_small_arc_ref();
    build_rings(w);
    mesh_circle_segs = saved_segs;
    if (w.failed || w.rings.empty()) return -1;
    // A head node without a profile face of its own, so append can link the first face like the
    // rest. It stays at the front of the solid's list.
    MeshFace* head = mesh_face_head_new();
    if (!head) return -1;
    head->owner = s;
    w.tail = head;
    int result = 0;
    if (kind == SOL_KIND_TRANSITION) mesh_transition(w);
    else if (kind == SOL_KIND_TWIST) result = mesh_twist_sweep(w);
    else mesh_blend_revolve(w);
    // The solid's old faces and vertices are still untouched here, so a failed run leaves them in
    // place.
    if (w.failed || result != 0) {
        mesh_faces_free(head);
        return result != 0 ? result : -2;
    }
    s->faces = mesh_faces_free(s->faces);
    s->faces = head;
    free(s->vertices);
    free(s->vertex_marks);
    s->vertex_count = (int32_t)w.vertices.size();
    s->vertices = to_owned(w.vertices);
    s->vertex_marks = (uint8_t*)malloc(w.vertices.size() ? w.vertices.size() : 1);
    // All vertices get mark 1, whatever marks their profile points had.
    if (s->vertex_marks) memset(s->vertex_marks, 1, w.vertices.size());
    Point3D frames[8];
    sol_frame_default(frames, s);
    free(s->frame_points);
    s->frame_points = (Point3D*)malloc(sizeof frames);
    if (s->frame_points) memcpy(s->frame_points, frames, sizeof frames);
    s->frame_point_count = s->frame_points ? 8 : 0;
    free(s->surfaces);
    // Edges made here carry edge_surface 0, and the solid gets a single zeroed surface entry.
    s->surfaces = (int32_t*)calloc(1, sizeof(int32_t));
    s->surface_count = s->surfaces ? 1 : 0;
    return 0;
}

}  // namespace

int mesh_generate_two_profile(SolidRecord* s, int kind)
{
    if (kind < SOL_KIND_TRANSITION || kind > SOL_KIND_BLEND) return -1;
    if (!s->path_codes || s->path_codes[0] <= 0) return -1;
    int saved_small = mesh_small_arcs;
    // Fewer than 3 segments cannot enclose an area, so smaller settings are raised to 3.
    int N = mesh_circle_segs >= 3 ? mesh_circle_segs : 3;
    if (kind != SOL_KIND_TWIST) mesh_small_arcs = 0;
    else if ((s->kind_bits & 3) == 0 && N > 32) N = 32;
    int r = generate(s, kind, N);
    // Only a twist that hit the point limit is tried again, once, at half the count but not below
    // 3: 32 becomes 16, and 5 becomes 3.
    if (r == -1 && kind == SOL_KIND_TWIST && (s->op_word2 & OP2_TOO_LARGE)) {
        s->op_word2 &= ~OP2_TOO_LARGE;
        r = generate(s, kind, std::max(3, N / 2));
    }
    // Reached after success and failure alike, so the caller finds the global as it was. The
    // different error codes of generate all become -1.
    mesh_small_arcs = saved_small;
    return r == 0 ? 0 : -1;
}
