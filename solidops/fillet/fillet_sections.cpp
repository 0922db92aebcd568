// The cross-sections of a rounding or chamfer tool along its chains: at
// every chain vertex the corner, the two points where the arc touches the
// faces and the arc's centre; the planes that cut straight chains at their
// ends and at the corners between chains; the arc's segment count; and the
// tool's points, section after section.
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "model2d/geo_kernel.h"
#include "core/sys_settings.h"
#include "solid3d/mesh/mesh_arcs.h"
#include "solidops/kernel/bool_kernel.h"
#include "solidops/fillet/fillet.h"

namespace {

const double kPi = 3.14159265358979323846;

Point3D add(const Point3D& a, const Point3D& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point3D sub(const Point3D& a, const Point3D& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point3D mul(const Point3D& a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double dot(const Point3D& a, const Point3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double len(const Point3D& a) { return sol_vec_length(a.x, a.y, a.z); }
Point3D unit(const Point3D& a)
{
    double l = len(a);
    return l > 0 ? mul(a, 1 / l) : a;
}
Point3D cross(const Point3D& a, const Point3D& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// As used here, 1 means that the vectors point the same way and 0 that they are opposed; some
// callers also tell a negative result apart.
int dir_sign(const Point3D& a, const Point3D& b) { return sol_vec_dir_sign_tol(a.x, a.y, a.z, b.x, b.y, b.z); }
// Gives the angle in radians and returns true on success; on false the callers do not use the
// value.
bool angle_of(const Point3D& a, const Point3D& b, double* out)
{
    return sol_vec_angle(a.x, a.y, a.z, b.x, b.y, b.z, out) == 0;
}

// Stores the plane as n·x + d = 0. For n = (0, 0, 1) and a point at z = 5, d is -5.
void plane_through(Plane3D* pl, const Point3D& n, const Point3D& p)
{
    pl->n = n;
    pl->d = -dot(n, p);
}

// Reverses the plane's normal. p has to lie on the plane, because d is worked out again from it
// and another point would shift the plane.
void turn_round(Plane3D* pl, const Point3D& p)
{
    pl->n = mul(pl->n, -1);
    pl->d = -dot(pl->n, p);
}

const Point3D* vx_of(FilletWork* w) { return w->target->vertices; }

FilletSection* section_new() { return (FilletSection*)calloc(1, sizeof(FilletSection)); }

// The point on the face's plane (through p) where the line from c along the
// face's normal meets it.
Point3D foot_on(const MeshFace* f, const Point3D& p, const Point3D& c)
{
    Plane3D pl;
    fillet_face_plane_at(&pl, f, &p);
    // Starting from c gives the result a defined value even when no crossing is written.
    Point3D out = c;
    fillet_line_plane(&out, &pl, &c, 10 * f->normal.x, 10 * f->normal.y, 10 * f->normal.z);
    return out;
}

// Turns p about the line through c along the unit direction n.
Point3D turn_about(const Point3D& p, const Point3D& c, const Point3D& n, double a)
{
    Point3D v = sub(p, c);
    double cs = std::cos(a), sn = std::sin(a);
    // This is Rodrigues' rotation formula, which is why n must have length 1. Turning (1, 0, 0) by
    // 90 degrees about (0, 0, 1) gives (0, 1, 0).
    Point3D r = add(add(mul(v, cs), mul(cross(n, v), sn)), mul(n, dot(n, v) * (1 - cs)));
    return add(c, r);
}

// The normal's direction follows from the order tangent1, corner, tangent2, so it may look either
// way along the chain. fillet_curved_sections turns it afterwards where needed.
void section_plane_from_points(FilletSection* s)
{
    Point3D n;
    sol_plane_normal(&s->tangent1, &s->corner, &s->tangent2, &n);
    plane_through(&s->plane, unit(n), s->corner);
}

bool is_planar(const MeshFace* f) { return (f->flags & FACE_PLANE) != 0; }

}  // namespace

// The normal is brought to length 1 first, so x is a true distance, with negative values lying
// behind the plane.
void fillet_offset_plane(const Point3D* normal, Plane3D* out, const Point3D* p, double x)
{
    Point3D n = unit(*normal);
    plane_through(out, n, add(*p, mul(n, x)));
}

void fillet_face_plane_at(Plane3D* out, const MeshFace* face, const Point3D* p)
{
    plane_through(out, face->normal, *p);
}

int fillet_three_planes(const Plane3D* a, const Plane3D* b, const Plane3D* c, Point3D* out)
{
    return sol_three_planes_point(a, b, c, out);
}

// Finds another face that contains both v and w by comparing the face lists of the two vertices.
// The first match in v's list wins; with none the result is -1 and out is not written.
int fillet_face_across(const BoolWork* index, const MeshFace* face, MeshFace** out, int v, int w)
{
    const BoolWork& lv = index[v];
    const BoolWork& lw = index[w];
    for (int i = 0; i < lv.count; i++) {
        MeshFace* f = lv.faces[i];
        if (f == face) continue;
        for (int k = 0; k < lw.count; k++)
            if (lw.faces[k] == f) {
                *out = f;
                return 0;
            }
    }
    return -1;
}

void fillet_mark_corners(FilletWork* work)
{
    if (work->chain_count < 2) return;
    const Point3D* vx = vx_of(work);
    FilletChain* c = work->first_chain;
    for (int i = 0; i < work->chain_count; i++, c = c->next) {
        // The first chain has a predecessor just when the loop is closed.
        if (i == 0 && !(work->flags & FW_CLOSED)) continue;
        FilletChain* p = c->prev;
        int j = c->start_vertex, b = p->last_node->vertex_a;
        int n = c->first_node->next ? c->first_node->next->vertex_a : c->first_node->vertex_b;
        double a;
        // A straight continuation measures pi, and a bend of up to about 0.13 radians still passes
        // as smooth. At 175 degrees, 3.054 + 0.13 exceeds pi and no corner is set; at 90 degrees
        // it does not, and both chains are marked. An angle that cannot be measured counts as a
        // corner.
        if (sol_vec_angle_at(&vx[b], &vx[j], &vx[n], &a) != 0 || !(a + 0.13 > kPi)) {
            c->start_flags |= FE_CORNER;
            p->end_flags |= FE_CORNER;
        }
    }
}

// Finds the arc's centre where both faces, offset by the size, meet the plane across the edge.
// Take an edge along z at the origin, face normals x and y, size 2 and convexity 0: the centre is
// (-2, -2, 0) and the tangent points are (0, -2, 0) and (-2, 0, 0).
void fillet_straight_sections(FilletWork* work, FilletChain* chain)
{
    const Point3D* vx = vx_of(work);
    FilletChainNode* node = chain->first_node;
    double s = work->convexity ? 1.0 : -1.0, r = work->size;
    const Point3D& a = vx[node->vertex_a];
    // The second section stands at the chain's far end: a straight chain of
    // several collinear facet edges is one prism.
    const Point3D& b = vx[chain->last_node->vertex_b];
    Plane3D o1, o2, sigma;
    fillet_offset_plane(&node->face1->normal, &o1, &a, s * r);
    fillet_offset_plane(&node->face2->normal, &o2, &a, s * r);
    plane_through(&sigma, unit(sub(b, a)), a);
    FilletSection* sa = node->section_a ? node->section_a : section_new();
    FilletSection* sb = node->section_b ? node->section_b : section_new();
    if (!sa || !sb) {
        free(sa);
        free(sb);
        return;
    }
    sa->corner = a;
    sa->plane = sigma;
    // The corner serves as a starting value for the centre in case the three planes give no point.
    sa->centre = a;
    fillet_three_planes(&o1, &o2, &sigma, &sa->centre);
    sa->tangent1 = foot_on(node->face1, a, sa->centre);
    sa->tangent2 = foot_on(node->face2, a, sa->centre);
    if (sol_vec_angle_at(&sa->tangent1, &sa->centre, &sa->tangent2, &sa->angle) != 0) sa->angle = chain->angle;
    // The second section is the first one shifted, so both ends have exactly the same shape. Its
    // plane looks back, so that both section planes face into the chain.
    Point3D shift = sub(b, a);
    sb->corner = add(sa->corner, shift);
    sb->tangent1 = add(sa->tangent1, shift);
    sb->tangent2 = add(sa->tangent2, shift);
    sb->centre = add(sa->centre, shift);
    sb->angle = sa->angle;
    plane_through(&sb->plane, unit(sub(a, b)), b);
    node->section_a = sa;
    node->section_b = sb;
    node->flags |= FN_SECTION_A | FN_SECTION_B;
}

// The planar and the curved face of a node of a curved chain.
static void faces_of(FilletChainNode* node, MeshFace** curved, MeshFace** planar)
{
    if (is_planar(node->face1)) *planar = node->face1, *curved = node->face2;
    else *planar = node->face2, *curved = node->face1;
}

static int section_common(FilletWork* work, FilletChain* chain, FilletChainNode* node, int at_b, FilletSection** out,
                          Point3D* v, MeshFace** S, MeshFace** P)
{
    faces_of(node, S, P);
    *v = vx_of(work)[at_b ? node->vertex_b : node->vertex_a];
    double h = len(sub(*v, chain->centre));
    // With convexity 0 the vertex must lie farther from the chain's centre than the size, plus the
    // point tolerance. A size of 5 on an edge of radius 5 is refused with error 2, which
    // fillet_build_tool passes on unchanged.
    if (!work->convexity && !(h > work->size + geo_tol_point)) {
        work->error = 2;
        return -1;
    }
    FilletSection* s = at_b ? node->section_b : node->section_a;
    if (!s) s = section_new();
    if (!s) return -1;
    if (at_b) node->section_b = s, node->flags |= FN_SECTION_B;
    else node->section_a = s, node->flags |= FN_SECTION_A;
    *out = s;
    return 0;
}

static void finish_curved(FilletSection* sec, FilletChainNode* node, const MeshFace* planar, const Point3D& on_p,
                          const Point3D& on_s, const Point3D& v, double angle)
{
    // The tangent points follow the node's order of faces, whichever of the two is the planar one,
    // because the strips and the joints rely on tangent1 lying on face1.
    if (node->face1 == planar) sec->tangent1 = on_p, sec->tangent2 = on_s;
    else sec->tangent1 = on_s, sec->tangent2 = on_p;
    sec->corner = v;
    sec->angle = angle;
    section_plane_from_points(sec);
}

int fillet_cylinder_section(FilletWork* work, FilletChain* chain, FilletChainNode* node, int at_b)
{
    FilletSection* sec;
    Point3D v;
    MeshFace* S;
    MeshFace* P;
    if (section_common(work, chain, node, at_b, &sec, &v, &S, &P) != 0) return -1;
    double s = work->convexity ? 1.0 : -1.0, r = work->size;
    Point3D radial = sub(v, chain->centre);
    double h = len(radial);
    if (!(h > 0)) return -1;
    // The factor is -1 when the curved face looks towards the chain's centre, as inside a hole,
    // and 1 when it looks outwards.
    double m = dir_sign(S->normal, sub(chain->centre, v)) == 1 ? -1.0 : 1.0;
    // With radius 10, size 2, convexity 0 and an outward face, t lies on the planar face at radius
    // 8. The arc's centre is 2 below it, and the other tangent point is 2 below the vertex on the
    // curved face.
    Point3D t = add(v, mul(radial, s * r * m / h));
    Point3D n = mul(unit(P->normal), s * r);
    sec->centre = add(t, n);
    finish_curved(sec, node, P, t, add(v, n), v, chain->angle);
    return 0;
}

// Works in the plane through the vertex and the line that passes through the chain's centre along
// the planar face's normal. In that plane the curved face is replaced by its tangent plane at the
// vertex, and the arc's centre comes from offsetting that plane and the planar face by the size.
int fillet_revolved_section(FilletWork* work, FilletChain* chain, FilletChainNode* node, int at_b)
{
    FilletSection* sec;
    Point3D v;
    MeshFace* S;
    MeshFace* P;
    if (section_common(work, chain, node, at_b, &sec, &v, &S, &P) != 0) return -1;
    double s = work->convexity ? 1.0 : -1.0, r = work->size;
    Point3D n = unit(P->normal), q = S->normal;
    const Point3D& c0 = chain->centre;
    Point3D up = add(c0, mul(n, 10)), mn;
    if (sol_plane_normal(&up, &c0, &v, &mn) != 0) return -1;
    Plane3D M, OP, OT;
    plane_through(&M, unit(mn), v);
    fillet_offset_plane(&n, &OP, &v, s * r);
    Point3D m = M.n;
    // The double cross product is the facet's normal flattened into the section plane, but
    // reversed, so the next line turns it to agree with q. The flattening matters because a flat
    // facet's normal can lean out of the section plane at its corners.
    Point3D t = cross(cross(q, m), m);
    if (dir_sign(t, q) != 1) t = mul(t, -1);
    Point3D tu = unit(t);
    fillet_offset_plane(&t, &OT, &v, s * r);
    if (fillet_three_planes(&M, &OT, &OP, &sec->centre) != 0) return -1;
    Plane3D pn, pt;
    plane_through(&pn, n, v);
    plane_through(&pt, tu, v);
    // Both feet start from the centre and run along the normals of the two planes, which gives the
    // points where the arc touches them.
    Point3D on_p = sec->centre, on_s = sec->centre;
    fillet_line_plane(&on_p, &pn, &sec->centre, 10 * n.x, 10 * n.y, 10 * n.z);
    fillet_line_plane(&on_s, &pt, &sec->centre, 10 * tu.x, 10 * tu.y, 10 * tu.z);
    finish_curved(sec, node, P, on_p, on_s, v, chain->angle);
    return 0;
}

// Returns 1 on success and 0 on failure, the reverse of the two section functions it calls. Each
// node gets its section at vertex_a, and the last node also gets the one at vertex_b that closes
// the row.
int fillet_curved_sections(FilletWork* work, FilletChain* chain)
{
    const Point3D* vx = vx_of(work);
    for (FilletChainNode* n = chain->first_node; n; n = n->next) {
        int last = n == chain->last_node;
        for (int at_b = 0; at_b <= last; at_b++) {
            int rc = chain->kind == FK_CYLINDER ? fillet_cylinder_section(work, chain, n, at_b)
                                                : fillet_revolved_section(work, chain, n, at_b);
            if (rc != 0) return 0;
        }
        Point3D ab = sub(vx[n->vertex_b], vx[n->vertex_a]);
        // The first plane of a node has to look forwards along the chain and the very last one
        // back into it. fillet_chain_faces depends on this when it reverses a section's normal for
        // a cap.
        if (dir_sign(n->section_a->plane.n, ab) == 0) turn_round(&n->section_a->plane, n->section_a->corner);
        if (last && dir_sign(n->section_b->plane.n, mul(ab, -1)) == 0)
            turn_round(&n->section_b->plane, n->section_b->corner);
        if (last) break;
    }
    return 1;
}

// One end of a straight chain: its end plane when the face across the end
// or the corner with the neighbouring chain gives one.
static void end_plane_at(FilletWork* work, FilletChain* c, int at_end)
{
    uint8_t& flags = at_end ? c->end_flags : c->start_flags;
    // The neighbouring chain may already have set this end, since a corner plane is written to
    // both sides.
    if (flags & FE_PLANE) return;
    const Point3D* vx = vx_of(work);
    const BoolWork* index = work->target->bool_work;
    FilletChainNode* node = at_end ? c->last_node : c->first_node;
    int S = at_end ? c->end_vertex : c->start_vertex;
    int E = at_end ? c->start_vertex : c->end_vertex;
    // The chain's own neighbour of S: the facet edge's other end.
    int along = at_end ? node->vertex_a : node->vertex_b;
    int o1, o2;
    MeshFace* x1 = nullptr;
    MeshFace* x2 = nullptr;
    // o1 and o2 are the next vertices at this end, off the chain, on face1 and face2; x1 and x2
    // are the faces beyond those two edges. If one of them cannot be found, the end gets no plane.
    if (fillet_loop_other_neighbour(&o1, node->face1, S, along) != 0) return;
    if (fillet_loop_other_neighbour(&o2, node->face2, S, along) != 0) return;
    if (fillet_face_across(index, node->face1, &x1, S, o1) != 0) return;
    if (fillet_face_across(index, node->face2, &x2, S, o2) != 0) return;
    Point3D d = sub(vx[E], vx[S]);
    bool convex = work->convexity == 0;
    int l = 0;
    if (is_planar(x1) && is_planar(x2)) {
        double between;
        // Two end faces with practically parallel normals act as one. Otherwise one of them must
        // run nearly square across the chain, within 15 degrees, while the other stands between 75
        // and 105 degrees to it; the square one is then used as x1.
        if (angle_of(x1->normal, x2->normal, &between) && between < 0.0001) {
            l = 1;
        } else {
            double a1, a2;
            if (angle_of(d, x1->normal, &a1) && angle_of(d, x2->normal, &a2)) {
                a1 *= 180 / kPi, a2 *= 180 / kPi;
                auto fits = [&](double p, double q) {
                    return ((!convex && p > 165) || (convex && p < 15)) && q > 75 && q < 105;
                };
                if (fits(a1, a2)) l = 1;
                else if (fits(a2, a1)) l = 1, x1 = x2;
            }
        }
    }
    const Point3D& ps = vx[S];
    Plane3D& plane = at_end ? c->end_plane : c->start_plane;
    if ((flags & FE_FREE) && (x1 == x2 || l)) {
        int k = dir_sign(d, x1->normal);
        Point3D away = unit(sub(vx[S], vx[E]));
        // With convexity 0 a result of 0 means that the end face looks away from the chain, so the
        // edge simply ends there. No plane is set, and the tool keeps running past the end.
        if (k == work->convexity) return;
        if (k >= 0) {
            plane_through(&plane, unit(x1->normal), ps);
            flags |= FE_PLANE;
            double beta;
            if (angle_of(d, plane.n, &beta)) {
                beta *= 180 / kPi;
                // An end face that leans too far would cut the tool at a steep slant, so the plane
                // is set square to the chain instead. For convexity 0 the limit is 60 degrees: a
                // wall square to the edge gives 0 and is kept.
                if ((convex && beta > 60) || (!convex && beta < 120)) plane_through(&plane, away, ps);
            }
            if (convex) turn_round(&plane, ps);
        } else {
            plane_through(&plane, away, ps);
            flags |= FE_PLANE;
            if (convex) turn_round(&plane, ps);
        }
        return;
    }
    if (!(flags & FE_CORNER)) return;
    FilletChain* other = at_end ? c->next : c->prev;
    // A shared corner plane needs two straight chains with equal angles, as otherwise their
    // sections would not match on it.
    if (!other || other->kind != FK_PLANES || std::fabs(other->angle - c->angle) > 1e-5) return;
    int T = at_end ? other->end_vertex : other->start_vertex;
    Point3D u1 = unit(sub(vx[T], ps)), u2 = unit(sub(vx[E], ps));
    // The sum of the two unit directions lies on the bisector. For edges along x and y with the
    // third edge along z, the plane through the corner, B and o is x = y.
    Point3D B = add(ps, add(u1, u2));
    int o = o1 == T ? o2 : o1;
    Point3D n;
    if (sol_plane_normal(&ps, &B, &vx[o], &n) != 0) return;
    plane_through(&plane, unit(n), ps);
    flags |= FE_PLANE;
    if (at_end) {
        // Both chains get the identical plane, so their points fall together after the cut and
        // fillet_assemble_tool can join them.
        other->start_plane = plane;
        other->start_flags |= FE_PLANE;
    } else {
        other->end_plane = plane;
        other->end_flags |= FE_PLANE;
    }
}

// Returns 0 if a corner end, of a straight or a curved chain, is neither free nor has a plane,
// because nothing would then close the tool there. fillet_build_tool reports this as error 4.
int fillet_end_planes(FilletWork* work)
{
    FilletChain* c = work->first_chain;
    for (int i = 0; i < work->chain_count; i++, c = c->next) {
        if (c->kind != FK_PLANES) continue;
        end_plane_at(work, c, 0);
        end_plane_at(work, c, 1);
    }
    c = work->first_chain;
    for (int i = 0; i < work->chain_count; i++, c = c->next)
        for (uint8_t f : {c->start_flags, c->end_flags})
            if ((f & FE_CORNER) && !(f & FE_FREE) && !(f & FE_PLANE)) return 0;
    return 1;
}

// Makes neighbouring chains agree on which face is face1, so that equal point numbers meet at the
// joints. It must run before the points are made, as they are written from tangent1 to tangent2.
void fillet_align_chains(FilletWork* work)
{
    if (work->chain_count < 2) return;
    // Faces are compared by group and owner id and not by pointer, since one surface can consist
    // of several facets.
    auto same = [](const MeshFace* a, const MeshFace* b) {
        return a->group == b->group && (a->owner ? a->owner->id : 0) == (b->owner ? b->owner->id : 0);
    };
    FilletChain* x = work->first_chain;
    for (int i = 0; i < work->chain_count; i++, x = x->next) {
        FilletChain* p = x->prev;
        if (!p || p == x) continue;
        FilletChainNode* a = x->first_node;
        FilletChainNode* b = p->last_node;
        if (same(a->face1, b->face1) || same(a->face2, b->face2)) continue;
        if (same(a->face1, b->face2) || same(a->face2, b->face1)) {
            // The first chain sets the order that the later ones follow, so it is not swapped to
            // suit the end of a closed loop.
            if (i == 0) continue;
            for (FilletChainNode* n = x->first_node; n; n = n->next) {
                MeshFace* t = n->face1;
                n->face1 = n->face2;
                n->face2 = t;
                for (FilletSection* s : {n->section_a, n->section_b}) {
                    if (!s) continue;
                    Point3D q = s->tangent1;
                    s->tangent1 = s->tangent2;
                    s->tangent2 = q;
                }
            }
            continue;
        }
        // Neighbours that share no face cannot be joined along their strips, so both ends are
        // treated as free and get caps.
        x->start_flags |= FE_FREE;
        p->end_flags |= FE_FREE;
    }
}

// Writes the sections of one node from first_index on, each as the corner, tangent1, the points
// between and tangent2. For a chamfer there is one point between, halfway along the flat.
void fillet_section_points(FilletWork* work, FilletChain* chain, FilletChainNode* node, int first_index)
{
    int z = chain->section_size, at = first_index;
    for (FilletSection* s : {node->section_a, node->section_b}) {
        if (!s) continue;
        // A node inside a curved chain writes one section; the last node, or the single node used
        // for a straight chain, writes two.
        if (s == node->section_b && !(node->flags & FN_SECTION_B)) continue;
        if (at + z > chain->point_count) return;
        Point3D* p = chain->points + at;
        p[0] = s->corner;
        p[1] = s->tangent1;
        if (work->variant == 1) {
            p[2] = mul(add(s->tangent1, s->tangent2), 0.5);
            p[3] = s->tangent2;
        } else {
            double angle = chain->first_node->section_a->angle;
            // Revolved sections can differ in angle along the chain, so each is measured anew;
            // other chains use the first section's angle throughout.
            if (chain->kind == FK_REVOLVED &&
                sol_vec_angle_at(&s->tangent1, &s->centre, &s->tangent2, &angle) != 0)
                angle = s->angle;
            double step = angle / work->segments;
            Point3D pn;
            sol_plane_normal(&s->tangent1, &s->centre, &s->tangent2, &pn);
            // The turn must lead from tangent1 to tangent2 whichever way the section plane looks.
            // Comparing the two normals also covers chains whose tangent points
            // fillet_align_chains has swapped.
            if (dir_sign(pn, s->plane.n) != 1) step = -step;
            Point3D axis = unit(s->plane.n);
            // With four segments over 90 degrees, points 2, 3 and 4 are turned by 22.5, 45 and
            // 67.5 degrees. The last point is then taken from tangent2 itself, so that rounding in
            // the repeated turns does not reach the face.
            for (int k = 2; k <= z - 2; k++) p[k] = turn_about(p[k - 1], s->centre, axis, step);
            p[z - 1] = s->tangent2;
        }
        at += z;
    }
}

// Moves the marked ends outwards before the points are made. The stored sections themselves
// change, so a second call on the same sections would push them out again.
int fillet_straight_points(FilletWork* work, FilletChain* chain)
{
    FilletChainNode* node = chain->first_node;
    const Point3D* vx = vx_of(work);
    const uint8_t bits = FE_FREE | FE_CORNER | FE_PLANE;
    if ((chain->start_flags | chain->end_flags) & bits) {
        Point3D D = sub(vx[chain->end_vertex], vx[chain->start_vertex]);
        double l = len(D);
        // The overshoot is twice the edge's length, or five times the size on an edge shorter than
        // the size. With size 3 an edge of 10 is pushed by 20 and an edge of 1 by 15.
        Point3D push = l >= work->size ? mul(D, 2) : mul(D, l > 0 ? 5 * work->size / l : 0);
        auto move = [](FilletSection* s, const Point3D& by) {
            s->corner = add(s->corner, by);
            s->tangent1 = add(s->tangent1, by);
            s->tangent2 = add(s->tangent2, by);
            s->centre = add(s->centre, by);
            // The plane moves with its section, so d is worked out again from the shifted corner.
            s->plane.d = -dot(s->plane.n, s->corner);
        };
        if (chain->start_flags & bits) move(node->section_a, mul(push, -1));
        if (chain->end_flags & bits) move(node->section_b, push);
    }
    chain->section_size = work->segments + 2;
    chain->section_count = 2;
    chain->point_count = 2 * chain->section_size;
    chain->faces = nullptr;
    free(chain->points);
    chain->points = (Point3D*)calloc((size_t)chain->point_count, sizeof(Point3D));
    if (!chain->points) return -1;
    fillet_section_points(work, chain, node, 0);
    return 0;
}

// Places one section per node and a closing one after the last. Three nodes with four segments
// give 4 sections of 6 points, 24 in all.
int fillet_curved_points(FilletWork* work, FilletChain* chain)
{
    int nodes = 0;
    for (FilletChainNode* n = chain->first_node; n; n = n->next) nodes++;
    chain->section_count = nodes + 1;
    chain->section_size = work->segments + 2;
    chain->point_count = chain->section_count * chain->section_size;
    free(chain->points);
    chain->points = (Point3D*)calloc((size_t)chain->point_count, sizeof(Point3D));
    if (!chain->points) return -1;
    int at = 0;
    for (FilletChainNode* n = chain->first_node; n; n = n->next) {
        fillet_section_points(work, chain, n, at);
        at += chain->section_size;
    }
    return 0;
}

// Runs the steps in the order in which they depend on each other: corners and sections, end
// planes, segment count, face order, points, faces and assembly. On failure it returns -1 with the
// reason in work->error: 1 general, 2 size too large for a curved edge, 4 a corner without a
// plane.
int fillet_build_tool(FilletWork* work)
{
    if (!work->tool) {
        work->tool = sol_record_new();
        if (!work->tool) {
            work->error = 1;
            return -1;
        }
        work->tool_is_new = 1;
    }
    work->ref_point = work->target->vertices[work->first_chain->first_node->vertex_a];
    fillet_mark_corners(work);
    FilletChain* c = work->first_chain;
    for (int i = 0; i < work->chain_count; i++, c = c->next) {
        bool ok = true;
        if (c->kind == FK_PLANES) {
            fillet_straight_sections(work, c);
            ok = c->first_node->section_a && c->first_node->section_b;
        } else if (c->kind == FK_CYLINDER || c->kind == FK_REVOLVED) {
            ok = fillet_curved_sections(work, c) != 0;
        }
        if (!ok) {
            if (work->error != 2) work->error = 1;
            return -1;
        }
    }
    if (!fillet_end_planes(work)) {
        work->error = 4;
        return -1;
    }
    if (work->variant == 1) {
        work->segments = 2;
    } else {
        int n = mesh_circle_segs;
        mesh_circle_segments(&n, drw_is_inch() ? 0.8267716535433072 : 21.0, work->size);
        double A = 0;
        c = work->first_chain;
        // The widest arc decides for the whole tool. The chains must share one segment count,
        // because fillet_assemble_tool joins their end sections point by point.
        for (int i = 0; i < work->chain_count; i++, c = c->next)
            for (FilletChainNode* k = c->first_node; k; k = k->next)
                if (k->section_a && k->section_a->angle > A) A = k->section_a->angle;
        // Takes the arc's share of the full circle, rounded to the nearest whole number. With 16
        // segments a circle, a 90 degree arc gets 4 segments.
        work->segments = (int)std::trunc(0.5 + A * n / (2 * kPi));
        // An arc too flat for one segment of the circle still needs one.
        if (work->segments < 1) work->segments = 1;
        // The step is in degrees, the unit in which fillet_chain_faces adds it up for its marks.
        work->step_angle = A / work->segments * 180 / kPi;
    }
    // The order of the faces and the free ends have to be settled now, because
    // fillet_straight_points pushes free ends outwards and the point order fixes the joints.
    fillet_align_chains(work);
    c = work->first_chain;
    for (int i = 0; i < work->chain_count; i++, c = c->next) {
        int rc = 0;
        if (c->kind == FK_PLANES) rc = fillet_straight_points(work, c);
        else if (c->kind == FK_CYLINDER || c->kind == FK_REVOLVED) rc = fillet_curved_points(work, c);
        if (rc != 0) {
            work->error = 1;
            return -1;
        }
    }
    c = work->first_chain;
    for (int i = 0; i < work->chain_count; i++, c = c->next)
        if (fillet_chain_faces(work, c) != 0) {
            work->error = 1;
            return -1;
        }
    if (fillet_assemble_tool(work) != 0) {
        work->error = 1;
        return -1;
    }
    return 0;
}
