/*
 * Measures a solid by cutting its boundary with planes of constant y and pairing the crossings
 * along z on a grid of x positions, and adds up surface areas. mass_integrate lays out the grid,
 * then fills one SliceCrossings per slice, from the triangles through the host callback or from
 * the face polygons when tessellation fails; mass_slice_sum measures and empties it before the
 * next slice. The grid has to exist before a segment is entered, because its size fixes the
 * buckets. Areas take their own path: the tessellation if there is one, otherwise triangles or
 * strips in an aligned copy of the face's points.
 */
#include "solidops/mass_props.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/msg_catalog.h"
#include "model2d/geo_kernel.h"
#include "solid3d/mesh/mesh_convex.h"
#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/view/mesh_tess.h"
#include "solidops/kernel/bool_kernel.h"
#include "ui/dlg.h"
#include "core/msg_format.h"

// ----------------------------------------------------------- crossings

void mass_slice_grid(SliceCrossings* list, double x0, double dx, double x_last)
{
    list->x0 = x0;
    list->dx = dx;
    list->grid.clear();
    list->used.clear();
    // dx must be above zero or the loop below would not end; the flat test in mass_integrate sees
    // to that. With x0 = 0, dx = 1 and x_last = 2.5 the grid becomes 0, 1, 2, 3.
    double x = x0;
    list->grid.push_back(x);
    // One position past the last one any segment can reach.
    while (x <= x_last) {
        x += dx;
        list->grid.push_back(x);
    }
    list->z.assign(list->grid.size(), {});
}

// Enters the segment at the grid positions with a.x < X <= b.x. The half-open range lets two
// segments that meet on a grid line count it once: on the grid 0 to 4, a segment from 0 to 2 takes
// 1 and 2, and the next one from 2 to 4 takes 3 and 4.
void mass_slice_segment(const Point3D* a, const Point3D* b, double x0, double dx, double y,
                        SliceCrossings* list)
{
    (void)x0;
    (void)y;
    double x0s = a->x, x1s = b->x, z0s = a->z, z1s = b->z;
    const std::vector<double>& g = list->grid;
    // The first grid position strictly right of the start: positions come
    // from repeated addition only, so every segment meets the same values.
    size_t k = (size_t)(std::upper_bound(g.begin(), g.end(), x0s) - g.begin());
    if (k >= g.size()) return;
    double z, dz;
    if (x1s - x0s > geo_tol_zero) {
        // From x = 0.5, z = 0 to x = 2.5, z = 4 with dx = 1, the first position 1 gets z = 1 and
        // dz is 2, so position 2 gets z = 3.
        z = z0s + (g[k] - x0s) / (x1s - x0s) * (z1s - z0s);
        dz = (z1s - z0s) * dx / (x1s - x0s);
    } else {
        z = z0s;
        dz = 0;
    }
    for (; k < g.size() && g[k] <= x1s; k++) {
        // An index is noted at its first crossing alone, so mass_slice_sum visits the bucket once.
        // This relies on the buckets being empty when a slice begins.
        if (list->z[k].empty()) list->used.push_back((int32_t)k);
        list->z[k].push_back(z);
        z += dz;
    }
}

// The crossing of an edge with the plane at height y: lo.y < y <= hi.y and
// a height above the zero tolerance.
static bool edge_cross(const Point3D& p, const Point3D& q, double y, Point3D* out)
{
    // Ordering the ends by height makes the arithmetic independent of the edge's direction, so two
    // faces that share an edge get the identical point.
    const Point3D& lo = q.y < p.y ? q : p;
    const Point3D& hi = q.y < p.y ? p : q;
    // At a vertex lying on the plane, the edge coming up to it counts and the edge rising from it
    // does not. Flat edges aside, an outline passing through gives one crossing, a peak two and a
    // valley none, which keeps the number even for pairing.
    if (!(lo.y < y && y <= hi.y) || hi.y - lo.y <= geo_tol_zero) return false;
    double t = (y - lo.y) / (hi.y - lo.y);
    out->x = lo.x + t * (hi.x - lo.x);
    out->y = y;
    out->z = lo.z + t * (hi.z - lo.z);
    return true;
}

void mass_slice_triangle(double x0, double dx, double y, const Point3D* t, SliceCrossings* list)
{
    Point3D c[3];
    int n = 0;
    for (int e = 0; e < 3; e++) {
        Point3D x;
        if (edge_cross(t[e], t[(e + 1) % 3], y, &x)) c[n++] = x;
    }
    if (n != 2) return;
    // mass_slice_segment walks towards rising x and would enter nothing for a reversed segment.
    if (c[1].x < c[0].x) std::swap(c[0], c[1]);
    mass_slice_segment(&c[0], &c[1], x0, dx, y, list);
}

void mass_slice_faces(SolidRecord* solid, double x0, double dx, double y, SliceCrossings* list)
{
    // Starting at the root covers the whole combination whichever part was passed, and the vertex
    // indices of the parts refer to the root's array.
    SolidRecord* root = solid->root ? solid->root : solid;
    const Point3D* v = root->vertices;
    if (!v) return;
    std::vector<Point3D> pts;
    for (SolidRecord* p = root; p; p = p->next_part) {
        if (!p->faces) continue;
        for (MeshFace* f = p->faces->next; f; f = f->next) {
            pts.clear();
            int at = 0;
            for (int l = 0; l < f->n_loops; l++) {
                int n = f->loop_sizes[l];
                for (int i = 0; i < n; i++) {
                    Point3D x;
                    const Point3D& a = v[f->vertex_index[at + i]];
                    const Point3D& b = v[f->vertex_index[at + (i + 1) % n]];
                    if (!edge_cross(a, b, y, &x)) continue;
                    // Sorted by x; an equal x goes behind.
                    auto pos = std::upper_bound(pts.begin(), pts.end(), x,
                                                [](const Point3D& u, const Point3D& w) { return u.x < w.x; });
                    pts.insert(pos, x);
                }
                at += n;
            }
            // Consecutive crossings bound the material, so holes drop out: crossings at 0, 2, 3
            // and 5 give the segments 0 to 2 and 3 to 5.
            for (size_t i = 0; i + 1 < pts.size(); i += 2) mass_slice_segment(&pts[i], &pts[i + 1], x0, dx, y, list);
        }
    }
}

void mass_slice_sum(SliceCrossings* list, double dy, double dx, double* sum, Point3D* centroid,
                    const Point3D* origin, double y, int moment)
{
    // Rising indices fix the order of the additions, so the rounding does not depend on which
    // bucket was filled first.
    std::sort(list->used.begin(), list->used.end());
    double s = 0, mx = 0, mz = 0;
    for (int32_t k : list->used) {
        std::vector<double>& zs = list->z[k];
        std::stable_sort(zs.begin(), zs.end());
        double x = list->grid[k];
        // Each pair is a column of material between entering and leaving; a crossing left without
        // a partner is ignored. With z values 1 and 5 and dx * dy = 0.5 the column adds a volume
        // of 2.
        for (size_t i = 0; i + 1 < zs.size(); i += 2) {
            double za = zs[i], zb = zs[i + 1];
            double c = std::fabs(zb - za) * dx * dy;
            if (moment) {
                // The column runs parallel to the z axis, so its squared distance from that axis
                // is the same over its whole length.
                s += (x * x + y * y) * c;
            } else {
                s += c;
                mx += (x - origin->x) * c;
                mz += ((za + zb) / 2 - origin->z) * c;
            }
        }
        zs.clear();
    }
    list->used.clear();
    *sum = s;
    // An empty slice leaves the centroid untouched, so the caller must test the sum before using
    // it.
    if (!moment && s > 0) {
        centroid->x = mx / s + origin->x;
        centroid->z = mz / s + origin->z;
    }
}

// ----------------------------------------------------------- integration

// The host's triangle call: a carries (x0, dx, y).
static void host_slice_triangle(const Point3D* a, const Point3D*, const Point3D*, const Point3D* triangle,
                                void* accumulator)
{
    mass_slice_triangle(a->x, a->y, a->z, triangle, (SliceCrossings*)accumulator);
}

void mass_host_install() { sol_host.slice_triangle = host_slice_triangle; }

int mass_integrate(int accuracy, SolidRecord* solid, double* integral, Point3D* centre, int moment,
                   int index, int count)
{
    *centre = Point3D{0, 0, 0};
    SolidRecord* root = solid->root ? solid->root : solid;
    double lo[3] = {1e38, 1e38, 1e38}, hi[3] = {-1e38, -1e38, -1e38};
    for (int i = 0; root->vertices && i < root->vertex_count; i++) {
        // Where marks exist, vertices without bit 0 are left out, as they would stretch the box
        // and with it the grid.
        if (root->vertex_marks && !(root->vertex_marks[i] & 1)) continue;
        const double c[3] = {root->vertices[i].x, root->vertices[i].y, root->vertices[i].z};
        for (int k = 0; k < 3; k++) lo[k] = std::min(lo[k], c[k]), hi[k] = std::max(hi[k], c[k]);
    }
    int n = accuracy > 0 ? accuracy : 1;
    double step[3];
    for (int k = 0; k < 3; k++) {
        step[k] = (hi[k] - lo[k]) / n;
        // The half step outwards puts the slices in the middle of their strips. For an extent of 0
        // to 10 and n = 4 the step is 2.5 and y starts at -1.25, which meets nothing; then follow
        // 1.25, 3.75, 6.25 and 8.75.
        lo[k] -= step[k] / 2;
        hi[k] += step[k] / 2;
    }
    double dx = step[0], dy = step[1];
    // A solid without extent across x or y (or no vertex in use) has no
    // volume; slicing it would never advance.
    bool flat = !(dx > 0) || !(dy > 0) || !std::isfinite(dx) || !std::isfinite(dy);

    char text[160];
    if (count <= 1) snprintf(text, sizeof text, "%s", msg_text(moment ? MSG(5845) : MSG(5844)));
    else msg_format(text, sizeof text, moment ? MSG(6133) : MSG(6132), "dd", index, count);
    progress_total = n;
    progress_step = n < 120 ? 10 : n < 300 ? 5 : 1;
    dlg_progress_open(1, text);
    progress_total = n;

    mass_host_install();
    SliceCrossings list;
    int tess_ok = flat ? 0 : mesh_tessellate_all(root) != -1;
    double total = 0, mom[3] = {0, 0, 0};
    int stopped = 0;
    if (!flat) {
        mass_slice_grid(&list, lo[0], dx, hi[0]);
        const Point3D origin = {lo[0], lo[1], lo[2]};
        double y = lo[1];
        for (int i = 0; y < hi[1] && !stopped;) {
            if (tess_ok) {
                // Packed in the order host_slice_triangle unpacks it; the list travels as the
                // accumulator.
                Point3D args = {lo[0], dx, y};
                mesh_slice_triangles(root, &args, nullptr, nullptr, &list);
            } else {
                mass_slice_faces(root, lo[0], dx, y, &list);
            }
            double s = 0;
            Point3D c = {0, 0, 0};
            mass_slice_sum(&list, dy, dx, &s, &c, &origin, y, moment);
            total += s;
            if (!moment && s > 0) {
                c.y = y;
                // The slice centroids are weighted by slice volume and measured from the box
                // corner, which is added back after the division by the total.
                mom[0] += (c.x - lo[0]) * s;
                mom[1] += (c.y - lo[1]) * s;
                mom[2] += (c.z - lo[2]) * s;
            }
            y += dy;
            i++;
            // A stop takes effect after the current slice has been added, so the total is then a
            // partial one.
            if (dlg_progress_step(i)) stopped = 1;
        }
    }
    dlg_progress_update(0, 0);
    // With next to no volume the division is skipped and the centre stays at 0, 0, 0.
    if (!moment && total > sol_tol_dist) {
        double* out[3] = {&centre->x, &centre->y, &centre->z};
        for (int k = 0; k < 3; k++) {
            double v = mom[k] / total + lo[k];
            *out[k] = std::fabs(v) < 1e-7 ? 0.0 : v;
        }
    }
    *integral = total;
    return stopped ? 0 : 1;
}

// ----------------------------------------------------------- areas

double mass_triangle_area(const MeshFace* face, const Point3D* triangle)
{
    Point3D p[3] = {triangle[0], triangle[1], triangle[2]};
    // Once the points are aligned to the face normal, x and y alone carry the area; the copy keeps
    // the solid's vertices unchanged.
    bool_align_points(&face->normal, p, 3);
    double ux = p[1].x - p[0].x, uy = p[1].y - p[0].y;
    double vx = p[2].x - p[0].x, vy = p[2].y - p[0].y;
    return 0.5 * std::fabs(ux * vy - uy * vx);
}

// Sums strip height times the width inside the outline, taken at the middle of each strip, so
// slanted and concave outlines need no triangles.
double mass_face_area_strips(const MeshFace* face, const Point3D* vertices)
{
    int nv = face->n_vertices;
    if (nv < 3) return 0;
    std::vector<Point3D> p(nv);
    for (int i = 0; i < nv; i++) p[i] = vertices[face->vertex_index[i]];
    bool_align_points(&face->normal, p.data(), nv);
    double ymin = 1e38, ymax = -1e38;
    for (const Point3D& q : p) ymin = std::min(ymin, q.y), ymax = std::max(ymax, q.y);
    double h = ymax - ymin;
    // A face without height would also give a strip height of zero, and the loop over y would not
    // advance.
    if (!(h > 0)) return 0;
    // The strip limits are in millimetres: a height of 2 in an inch drawing counts as 50.8 and
    // gets 160 strips.
    double h_mm = drw_is_inch() ? h * 25.4 : h;
    int strips = h_mm < 1 ? 10 : h_mm < 20 ? 70 : h_mm < 80 ? 160 : 220;
    double s = h / strips, area = 0;
    std::vector<double> xs;
    // The first line lies half a strip below the face and meets nothing; the later ones run
    // through the strip middles.
    for (double y = ymin - s / 2; y < ymax + s / 2; y += s) {
        xs.clear();
        int at = 0;
        for (int l = 0; l < face->n_loops; l++) {
            int n = face->loop_sizes[l];
            for (int i = 0; i < n; i++) {
                Point3D x;
                if (edge_cross(p[at + i], p[at + (i + 1) % n], y, &x))
                    xs.insert(std::upper_bound(xs.begin(), xs.end(), x.x), x.x);
            }
            at += n;
        }
        for (size_t i = 0; i + 1 < xs.size(); i += 2) area += s * (xs[i + 1] - xs[i]);
    }
    return area;
}

// Carries the face, the vertices and the running sum through the untyped context pointer of
// mesh_face_triangles.
struct FallbackArea {
    const MeshFace* face;
    const Point3D* v;
    double sum;
};

static void add_triangle_area(void* ctx, int a, int b, int c)
{
    FallbackArea* f = (FallbackArea*)ctx;
    Point3D t[3] = {f->v[a], f->v[b], f->v[c]};
    f->sum += mass_triangle_area(f->face, t);
}

double mass_solid_area_fallback(SolidRecord* root)
{
    const Point3D* v = root->vertices;
    if (!v) return 0;
    double area = 0;
    for (SolidRecord* p = root; p; p = p->next_part) {
        if (!p->faces) continue;
        for (MeshFace* f = p->faces->next; f; f = f->next) {
            if (mesh_face_is_convex(f, v)) {
                // A convex face without stored triangles is cut from its
                // vertex list (a fan of 3 or 4, a zig-zag strip beyond).
                MeshFace plain = *f;
                // The bits are cleared in a local copy, so the solid's own face keeps its flags.
                plain.flags = (uint8_t)(plain.flags & ~FACE_TESS_BITS);
                FallbackArea acc = {f, v, 0};
                mesh_face_triangles(&plain, add_triangle_area, &acc);
                area += acc.sum;
            } else {
                area += mass_face_area_strips(f, v);
            }
        }
    }
    return area;
}

double mass_solid_area(SolidRecord* solid)
{
    SolidRecord* root = solid->root ? solid->root : solid;
    if (mesh_tessellate_all(root) == -1) return mass_solid_area_fallback(root);
    double area = 0;
    for (SolidRecord* p = root; p; p = p->next_part) area += mesh_surface_area(p);
    return area;
}
