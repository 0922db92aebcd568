// Booleans of seeded operand pairs written for independent checking: per
// case the two operands before the run and the result, each as a triangle
// mesh (the tessellation of its faces, every triangle turned to agree with
// its face's normal, vertices by pool index), with the run's answer and
// whether a refused run left both operands as they were.
//   solidops_booldump OUT.txt
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model2d/geo_kernel.h"
#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/view/mesh_tess.h"
#include "core/sys_settings.h"
#include "solid3d/input/sol_hover.h"
#include "solid3d/tests/profile_build.h"
#include "solidops/bool_run.h"
#include "solidops/fillet/fillet.h"
#include "solidops/tests/bool_shapes.h"
#include "solidops/tests/tools/mesh_triangles.h"

namespace {

using bool_test::bore_with_a_flat;
using bool_test::box;
using bool_test::cone;
using bool_test::cylinder;
using bool_test::prism;
using bool_test::Shape;
using bool_test::solid_of;
using bool_test::turn;

void write_mesh(FILE* out, const char* what, SolidRecord* root)
{
    std::vector<int> tris = dump_test::triangles(root);
    std::fprintf(out, "mesh %s %d %d\n", what, root->vertex_count, (int)tris.size() / 3);
    for (int i = 0; i < root->vertex_count; i++)
        std::fprintf(out, "%.17g %.17g %.17g\n", root->vertices[i].x, root->vertices[i].y, root->vertices[i].z);
    for (size_t i = 0; i < tris.size(); i += 3) std::fprintf(out, "%d %d %d\n", tris[i], tris[i + 1], tris[i + 2]);
}

std::string state_of(SolidRecord* s)
{
    std::string r((const char*)s->vertices, sizeof(Point3D) * (size_t)s->vertex_count);
    r.append((const char*)s->vertex_marks, (size_t)s->vertex_count);
    for (SolidRecord* p = s; p; p = p->next_part)
        for (MeshFace* f = p->faces->next; f; f = f->next) {
            r.append((const char*)f->vertex_index, sizeof(int32_t) * (size_t)f->n_vertices);
            r.append((const char*)&f->normal, sizeof(Point3D));
            r.push_back((char)f->bool_state);
        }
    return r;
}

struct Case {
    std::string name;
    Shape tool, target;
    std::string group;          // generic, touching, contact, apart
    std::vector<Shape> holes = {};   // taken from the target first
    std::vector<Shape> joined = {};  // joined to the tool first
    std::vector<Shape> added = {};   // joined to the target after the holes
    std::vector<Shape> bores = {};   // taken from the tool first
    // The tool's bores for the library's V - E + F (see the nut in a ring).
    std::vector<Shape> reference = {};
};

// Operands that touch along faces, edges or at a point, each as made and
// both turned by 30 degrees about an oblique axis, with the cone on the
// mesh's two circle settings: every result must be computed unless the
// library's is empty.
void contact_cases(std::vector<Case>* t)
{
    const double turn30 = 3.14159265358979323846 / 6;
    for (int segs : {32, 64})
        for (int turned = 0; turned < 2; turned++) {
            struct {
                const char* name;
                Shape tool, target;
            } rows[] = {
                {"sharing a whole face", box(10, 0, 0, 20, 10, 10), box(0, 0, 0, 10, 10, 10)},
                {"sharing part of a face", box(10, 2, 3, 16, 7, 8), box(0, 0, 0, 10, 10, 10)},
                {"blockon a top face", box(2, 3, 10, 7, 8, 14), box(0, 0, 0, 10, 10, 10)},
                {"flush with the top: a pocket", box(2, 3, 6, 7, 8, 10), box(0, 0, 0, 10, 10, 10)},
                {"flush with two sides: a notch", box(0, 3, 6, 4, 8, 10), box(0, 0, 0, 10, 10, 10)},
                {"flush with three sides: a slot", box(0, 3, 6, 10, 8, 10), box(0, 0, 0, 10, 10, 10)},
                {"A and A", box(0, 0, 0, 10, 10, 10), box(0, 0, 0, 10, 10, 10)},
                {"along an edge", box(10, 10, 0, 20, 20, 10), box(0, 0, 0, 10, 10, 10)},
                {"at a corner", box(10, 10, 10, 20, 20, 20), box(0, 0, 0, 10, 10, 10)},
                {"a cone tip on a face", cone(5, 5, 10, 3, 16, segs), box(0, 0, 0, 10, 10, 10)},
                {"a bore flush with both faces", cylinder(5, 5, 3, 0, 10, segs), box(0, 0, 0, 10, 10, 10)},
                {"a bore flush with one face", cylinder(5, 5, 3, 4, 10, segs), box(0, 0, 0, 10, 10, 10)},
                // A block standing through a box's floor, stepped back along part of
                // its side: the floor keeps a tab whose corners line up with its side.
                {"a floor with a tab in line with its side",
                 prism({{7, -1}, {25, -1}, {25, 11}, {7, 11}, {7, 6}, {7.1, 6}, {7.1, 3}, {7, 3}}, -1, 2),
                 box(0, 0, 0, 20, 10, 10)},
            };
            for (auto& r : rows) {
                if (turned) {
                    turn(r.tool, turn30, 0, turn30, {0, 0, 0}, {0, 0, 0});
                    turn(r.target, turn30, 0, turn30, {0, 0, 0}, {0, 0, 0});
                }
                std::string name = std::string(r.name) + (turned ? ", turned" : "") + ", " + std::to_string(segs);
                t->push_back({name, r.tool, r.target, "contact", {}, {}});
            }
            // A second bore or counterbore whose wall touches the first's
            // along a line, through the block or flush with its faces.
            struct {
                const char* name;
                double lo, hi;
                bool counterbore;
            } bores[] = {
                {"bores touching along a line", -0.1, 7.1, false},
                {"flush bores touching along a line", 0, 7, false},
                {"counterbores touching along a line", -0.1, 7.1, true},
            };
            for (auto& b : bores) {
                auto bore = [&](double x) {
                    std::vector<Shape> s = {cylinder(x, 0, b.counterbore ? 1.7 : 3, b.lo, b.hi, segs)};
                    if (b.counterbore) s.push_back(cylinder(x, 0, 3, 3.1, b.hi, segs));
                    return s;
                };
                Case c = {b.name + std::string(turned ? ", turned" : "") + ", " + std::to_string(segs),
                          {}, box(0, -4, 0, 22, 4, 7), "contact", bore(8), bore(14)};
                c.tool = c.joined.back();
                c.joined.pop_back();
                if (turned) {
                    for (Shape* s : {&c.tool, &c.target}) turn(*s, turn30, 0, turn30, {0, 0, 0}, {0, 0, 0});
                    for (std::vector<Shape>* list : {&c.holes, &c.joined})
                        for (Shape& s : *list) turn(s, turn30, 0, turn30, {0, 0, 0}, {0, 0, 0});
                }
                t->push_back(c);
            }
            // A block on a block, the lower one's hole taking in the upper
            // one's, the two sharing a corner and part of a wall: the upper
            // block's bottom keeps two slivers over the lower one's hole,
            // touching at the corner; its sides flush with the lower block's
            // or within them.
            for (int within = 0; within < 2; within++) {
                Case c = {std::string("holes sharing a corner and part of a wall") + (within ? ", upper block within" : "") +
                              (turned ? ", turned" : "") + ", " + std::to_string(segs),
                          within ? box(1, 1, 2, 9, 9, 4) : box(0, 0, 2, 10, 10, 4), box(0, 0, 0, 10, 10, 2), "contact",
                          {prism({{3, 5}, {8, 2}, {8, 8}}, -1, 3)}, {}, {}, {prism({{3, 5}, {8, 3}, {8, 7}}, 1, 5)}};
                if (turned)
                    for (Shape* s : {&c.tool, &c.target, &c.holes[0], &c.bores[0]})
                        turn(*s, turn30, 0, turn30, {0, 0, 0}, {0, 0, 0});
                t->push_back(c);
            }
            // The same with the upper block's hole reaching past the lower
            // one's wall to the upper block's side, where it touches it along
            // a line: the lower block's top keeps a tip of the upper hole
            // that meets the rest of its top at the line's end only.
            {
                Case c = {std::string("holes sharing a corner, the upper one reaching past the lower one's wall") +
                              (turned ? ", turned" : "") + ", " + std::to_string(segs),
                          box(1, 1, 2, 9, 9, 4), box(0, 0, 0, 10, 10, 2), "contact", {prism({{3, 5}, {8, 2}, {8, 8}}, -1, 3)},
                          {}, {}, {prism({{3, 5}, {8, 3.5}, {9, 5}, {8, 6.5}}, 1, 5)}};
                if (turned)
                    for (Shape* s : {&c.tool, &c.target, &c.holes[0], &c.bores[0]})
                        turn(*s, turn30, 0, turn30, {0, 0, 0}, {0, 0, 0});
                t->push_back(c);
            }
            // A ring whose bore has more sides than the shaft in it, each
            // stepping a little less than the shaft's, closed by a flat, the
            // shaft touching it along a line at the first corner; a nut bored
            // to the shaft begins inside the ring.  The ring's top face lies
            // within the nut but for the slivers between the bores, and the
            // gaps between the bores are pockets under the nut.  Where the
            // nut's bore and the shaft coincide the library keeps a gap of no
            // width between them, through which the pockets open: its
            // V - E + F is taken with the nut's bore a little narrower.
            {
                Case c = {std::string("a nut bored to a shaft, in a ring") + (turned ? ", turned" : "") + ", " +
                              std::to_string(segs),
                          cylinder(0, 0, 16, 0.93, 6.93, segs), cylinder(0, 0, 13, -0.01, 0.99, segs), "contact",
                          {bore_with_a_flat(10, -1, 2, segs)}, {},
                          {cylinder(0, 0, 10.0004, -1, 0, segs), cylinder(0, 0, 10, 0, 7, segs)},
                          {cylinder(0, 0, 10, 0, 8, segs)}, {cylinder(0, 0, 9.999, 0, 8, segs)}};
                if (turned) {
                    for (Shape* s : {&c.tool, &c.target}) turn(*s, turn30, 0, turn30, {0, 0, 0}, {0, 0, 0});
                    for (std::vector<Shape>* list : {&c.holes, &c.added, &c.bores, &c.reference})
                        for (Shape& s : *list) turn(s, turn30, 0, turn30, {0, 0, 0}, {0, 0, 0});
                }
                t->push_back(c);
            }
            // The same with the nut's bore a little narrower than the shaft:
            // the pockets beside the first corner, where the shaft touches the
            // ring's bore along a line, become voids touching along it: two
            // shells, as the voids under the nut with the shaft's bore are
            // (the library answers so for the pair as made, and with one
            // shell for it turned).
            {
                Case c = {std::string("a nut with a narrower bore on a shaft, in a ring") + (turned ? ", turned" : "") +
                              ", " + std::to_string(segs),
                          cylinder(0, 0, 16, 0.93, 6.93, segs), cylinder(0, 0, 13, -0.01, 0.99, segs), "voids",
                          {bore_with_a_flat(10, -1, 2, segs)}, {},
                          {cylinder(0, 0, 10.0004, -1, 0, segs), cylinder(0, 0, 10, 0, 7, segs)},
                          {cylinder(0, 0, 9.999, 0, 8, segs)}};
                if (turned) {
                    for (Shape* s : {&c.tool, &c.target}) turn(*s, turn30, 0, turn30, {0, 0, 0}, {0, 0, 0});
                    for (std::vector<Shape>* list : {&c.holes, &c.added, &c.bores})
                        for (Shape& s : *list) turn(s, turn30, 0, turn30, {0, 0, 0}, {0, 0, 0});
                }
                t->push_back(c);
            }
            // A nut standing on a washer whose bore steps a little less than
            // the nut's, their first corners shared: at the corners beside it
            // the washer's bore corner lies a hair outside the nut's bore
            // edge, near its end, so that the nut's bottom keeps a sliver
            // there instead of taking the corner onto its edge.
            {
                Case c = {std::string("a nut on a washer with another bore") + (turned ? ", turned" : "") + ", " +
                              std::to_string(segs),
                          cylinder(0, 0, 16, 0.99, 4.99, segs), cylinder(0, 0, 13, -0.01, 0.99, segs), "contact",
                          {bore_with_a_flat(10, -1, 2, segs)}, {}, {}, {cylinder(0, 0, 10, 0, 8, segs)}};
                if (turned) {
                    for (Shape* s : {&c.tool, &c.target}) turn(*s, turn30, 0, turn30, {0, 0, 0}, {0, 0, 0});
                    for (std::vector<Shape>* list : {&c.holes, &c.bores})
                        for (Shape& s : *list) turn(s, turn30, 0, turn30, {0, 0, 0}, {0, 0, 0});
                }
                t->push_back(c);
            }
            // A block with two grooves touching along a line, and a lid put
            // over both: the lid's bottom keeps the grooves' tops, which meet
            // at the line's end, each on the vertex its groove's walls reach
            // there.
            {
                Case c = {std::string("a lid on grooves touching along a line") + (turned ? ", turned" : "") + ", " +
                              std::to_string(segs),
                          box(-5, -5, 5, 5, 5, 8), box(-10, -10, 0, 10, 10, 6), "contact",
                          {prism({{0, 0}, {3, -1}, {3, 1}}, 2, 7), prism({{0, 0}, {-3, 1}, {-3, -1}}, 2, 7)}};
                if (turned) {
                    for (Shape* s : {&c.tool, &c.target}) turn(*s, turn30, 0, turn30, {0, 0, 0}, {0, 0, 0});
                    for (Shape& s : c.holes) turn(s, turn30, 0, turn30, {0, 0, 0}, {0, 0, 0});
                }
                t->push_back(c);
            }
            // Two wedges touching along a line under a box that stands on
            // them: the box's bottom keeps two triangles between the wedges,
            // touching where the line ends, each with one edge on either
            // wedge.
            {
                Case c = {std::string("a box on two wedges touching along a line") + (turned ? ", turned" : "") + ", " +
                              std::to_string(segs),
                          box(-5, -5, 0, 5, 5, 10), prism({{0, 0}, {6, 2.4}, {6, 6}, {-6, 6}, {-6, 2.4}}, -3, 3),
                          "contact", {}, {}, {prism({{0, 0}, {-6, -2.4}, {-6, -6}, {6, -6}, {6, -2.4}}, -3, 3)}};
                if (turned) {
                    for (Shape* s : {&c.tool, &c.target, &c.added[0]}) turn(*s, turn30, 0, turn30, {0, 0, 0}, {0, 0, 0});
                }
                t->push_back(c);
            }
        }
}

std::vector<Case> cases()
{
    std::vector<Case> t;
    std::mt19937 rng(20261219);
    std::uniform_real_distribution<double> ang(-0.6, 0.6), off(-1.5, 1.5);
    for (int i = 0; i < 6; i++) {
        Shape a = box(0, 0, 0, 10, 10, 10), b = box(0, 0, 0, 10, 10, 10);
        turn(b, ang(rng), ang(rng), ang(rng), {5, 5, 5}, {4 + off(rng), 3 + off(rng), 5 + off(rng)});
        t.push_back({"cubes " + std::to_string(i), b, a, "generic"});
    }
    for (int i = 0; i < 3; i++) {
        Shape a = box(0, 0, 0, 20, 8, 6), b = box(0, 0, 0, 4, 30, 3);
        turn(b, ang(rng), ang(rng), ang(rng), {2, 15, 1.5}, {8 + off(rng), -11 + off(rng), 1 + off(rng)});
        t.push_back({"boxes " + std::to_string(i), b, a, "generic"});
    }
    for (int segs : {8, 64, 2048}) {
        Shape a = box(0, 0, 0, 20, 20, 10), c = cylinder(0, 0, 4, -8, 8, segs);
        turn(c, 0.31, 0.17, 0.05, {0, 0, 0}, {10.3, 9.7, 5.1});
        t.push_back({"cylinder " + std::to_string(segs), c, a, "generic"});
    }
    t.push_back({"faces flush", box(5, 0, 0, 15, 10, 10), box(0, 0, 0, 10, 10, 10), "touching"});
    t.push_back({"box on a box", box(2, 2, 10, 8, 8, 15), box(0, 0, 0, 10, 10, 10), "touching"});
    t.push_back({"box on a box, one edge flush", box(0, 2, 10, 5, 8, 20), box(0, 0, 0, 10, 10, 10), "touching"});
    t.push_back({"box on a box, one side flush", box(0, 0, 10, 5, 10, 20), box(0, 0, 0, 10, 10, 10), "touching"});
    t.push_back({"notch at an edge", box(0, 2, 5, 5, 8, 20), box(0, 0, 0, 10, 10, 10), "touching"});
    t.push_back({"A minus A", box(0, 0, 0, 10, 10, 10), box(0, 0, 0, 10, 10, 10), "touching"});
    {
        Shape shaft = cylinder(10, 10, 3, -5, 15, 32), bore = box(0, 0, 0, 20, 20, 10);
        t.push_back({"shaft through a plate", shaft, bore, "touching"});
    }
    contact_cases(&t);
    t.push_back({"apart", box(20, 0, 0, 30, 10, 10), box(0, 0, 0, 10, 10, 10), "apart"});
    t.push_back({"nested", box(3, 3, 3, 7, 7, 7), box(0, 0, 0, 10, 10, 10), "apart"});
    return t;
}

void free_solids()
{
    while (sol_list_head) sol_remove(sol_list_head, 1);
}

// A profile extruded from z0 to z1, in the solid list.
SolidRecord* standing(const solid_test::Elems& el, double z0, double z1)
{
    SolidRecord* s = solid_test::build_solid(2, el, z1 - z0);
    if (!s) return nullptr;
    sol_insert(s, 1);
    if (z0 != 0) {
        ViewAngles a = {0, 0, 0, {0, 0, z0}};
        sol_xf_from_angles(&a, &s->placement);
        sol_apply_transform(s);
    }
    return s;
}

SolidRecord* block(double x0, double y0, double z0, double x1, double y1, double z1)
{
    solid_test::Elems el;
    solid_test::add_polygon(&el, solid_test::rect(x0, y0, x1, y1));
    return standing(el, z0, z1);
}

SolidRecord* round_bar(double cx, double cy, double r, double z0, double z1)
{
    solid_test::Elems el;
    solid_test::add_circle(&el, cx, cy, r);
    return standing(el, z0, z1);
}

// The first mesh edge of the root whose two ends both satisfy on.
template <typename F> bool edge_where(SolidRecord* root, F on, int* a, int* b)
{
    for (SolidRecord* p = root; p; p = p->next_part)
        for (MeshFace* f = p->faces->next; f; f = f->next)
            for (int i = 0; i < f->loop_sizes[0]; i++) {
                int u = f->vertex_index[i], v = f->vertex_index[(i + 1) % f->loop_sizes[0]];
                if (on(root->vertices[u]) && on(root->vertices[v])) return *a = u, *b = v, true;
            }
    return false;
}

// Roundings and chamfers of box edges and of the circles of cylinders and
// of a boss's foot: the tool body and the solid it rounds as the operands,
// applied as the command applies them.
void rounded_cases(FILE* out)
{
    drw_header[DRW_HDR_UNITS] = 1;
    mesh_circle_segs = 32;
    mesh_small_arcs = 0;
    struct Row {
        const char* name;
        int variant;
        double size;
        int shape;   // 0 a box's top edge, 1 a cylinder's top circle, 2 a boss's foot circle
    } rows[] = {
        {"box edge rounded 5", 0, 5, 0}, {"box edge rounded 2", 0, 2, 0}, {"box edge chamfered 5", 1, 5, 0},
        {"cylinder circle rounded 1", 0, 1, 1}, {"cylinder circle chamfered 1.5", 1, 1.5, 1},
        {"boss foot rounded 2", 0, 2, 2}, {"boss foot chamfered 2", 1, 2, 2},
    };
    for (const Row& row : rows) {
        sol_next_id = 1;
        SolidRecord* target = nullptr;
        int a = -1, b = -1;
        if (row.shape == 0) {
            target = block(0, 0, 0, 20, 20, 20);
            edge_where(target, [](const Point3D& p) { return std::fabs(p.x - 20) < 1e-9 && std::fabs(p.z - 20) < 1e-9; }, &a, &b);
        } else if (row.shape == 1) {
            target = round_bar(0, 0, 6, 0, 10);
            edge_where(target, [](const Point3D& p) { return std::fabs(p.z - 10) < 1e-9 && std::hypot(p.x, p.y) > 5.9; }, &a, &b);
        } else {
            target = block(0, 0, 0, 40, 40, 5);
            SolidRecord* boss = round_bar(20, 20, 5, 2, 15);
            if (!bool_run(0, 0, nullptr, BOOL_UNION, boss, target)) target = nullptr;
            if (target)
                edge_where(target, [](const Point3D& p) { return std::fabs(p.z - 5) < 1e-9 && std::fabs(std::hypot(p.x - 20, p.y - 20) - 5) < 1e-6; }, &a, &b);
        }
        FilletWork* w = (FilletWork*)calloc(1, sizeof(FilletWork));
        w->variant = row.variant;
        w->size = row.size;
        w->colour = 1;
        bool built = target && a >= 0 && fillet_add_edge_at(w, target, a, b) == 0;
        if (built) {
            w->chain_count++;
            built = fillet_order_chains(w) == 0;
        }
        if (built) {
            fillet_end_faces(w);
            built = fillet_build_tool(w) == 0;
        }
        fillet_drop_index(w);
        std::fprintf(out, "case %s|rounded|%d\n", row.name, w->convexity);
        if (built) {
            write_mesh(out, "tool", w->tool);
            write_mesh(out, "target", sol_root_of(target));
            int feature = (w->flags & FW_CLOSED) ? 0 : 1;
            int r = bool_run(0, feature, &w->ref_point, w->convexity, w->tool, sol_root_of(target));
            std::fprintf(out, "result %d 1\n", r);
            if (r) write_mesh(out, "result", sol_root_of(target));
        } else {
            std::fprintf(out, "mesh tool 0 0\nmesh target 0 0\nresult 0 1\n");
        }
        std::fprintf(out, "end\n");
        if (w->tool && w->tool_is_new && !w->tool->id) {
            sol_free_geometry(w->tool, 1);
            free(w->tool);
        }
        fillet_work_free(w);
        free_solids();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const char* path = argc > 1 ? argv[1] : "booleans.txt";
    FILE* out = std::fopen(path, "w");
    if (!out) return 1;
    sol_tol_dist = 1e-4;
    geo_tol_point = 0.001;
    geo_tol_coarse = 0.01;
    geo_tol_zero = 1e-5;
    sol_int_scale = 10000;
    sol_next_combo = 1;
    for (const Case& c : cases())
        for (int kind : {BOOL_DIFFERENCE, BOOL_UNION}) {
            SolidRecord* tool = solid_of(c.tool);
            SolidRecord* target = solid_of(c.target);
            for (const Shape& h : c.holes) bool_run(0, 0, nullptr, BOOL_DIFFERENCE, solid_of(h), target);
            for (const Shape& j : c.joined) bool_run(0, 0, nullptr, BOOL_UNION, solid_of(j), tool);
            for (const Shape& a : c.added) bool_run(0, 0, nullptr, BOOL_UNION, solid_of(a), target);
            for (const Shape& b : c.bores) bool_run(0, 0, nullptr, BOOL_DIFFERENCE, solid_of(b), tool);
            std::fprintf(out, "case %s|%s|%d\n", c.name.c_str(), c.group.c_str(), kind);
            write_mesh(out, "tool", tool);
            write_mesh(out, "target", target);
            if (!c.reference.empty()) {
                SolidRecord* r = solid_of(c.tool);
                for (const Shape& b : c.reference) bool_run(0, 0, nullptr, BOOL_DIFFERENCE, solid_of(b), r);
                write_mesh(out, "reference", r);
            }
            std::string t0 = state_of(target), s0 = state_of(tool);
            SolidRecord* parts = target->next_part;
            int r = bool_run(0, 0, nullptr, kind, tool, target);
            int unchanged = r ? 1 : (state_of(target) == t0 && state_of(tool) == s0 && target->next_part == parts);
            std::fprintf(out, "result %d %d\n", r, unchanged);
            if (r) write_mesh(out, "result", target);
            std::fprintf(out, "end\n");
            free_solids();
        }
    rounded_cases(out);
    std::fclose(out);
    return 0;
}
