// Writes the meshes of a table of profiles as text (meshes.txt in the
// current directory): per solid its vertices, its faces (normal, loops) and
// the triangles of their tessellation turned to agree with the face's
// normal, with the volume, genus and counts the mesh should have.
//
//   solid3d_meshdump [file]
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/sys_settings.h"
#include "solid3d/tests/profile_build.h"

using namespace solid_test;

static const double PI = 3.14159265358979323846;

namespace {

// One row of the table: the input of build_solid and the figures its mesh should have. The second
// outline is empty for kinds that need only one, and the last three fields default to 0 so that
// only rows of kind 6 give them.
struct Profile {
    std::string name;
    int kind, segs, small_arcs;
    Elems first, second;
    // Its meaning depends on the kind: the height for kind 2, the angle in degrees for kinds 3 and
    // 7, and 0 in the rows of kind 1.
    double extent;
    double volume;        // < 0: not known in closed form
    int genus, vertices, faces;   // < 0: not checked
    int sweep_mode = 0;           // kind 6: its mode, turn in degrees and helix radius
    double sweep_angle = 0, sweep_radius = 0;
};

// Joins n points by n - 1 lines and does not close the chain. The test is written i + 1 < size
// because size() - 1 would wrap round for an empty list.
Elems open_chain(const std::vector<Pt2>& p)
{
    Elems e;
    for (size_t i = 0; i + 1 < p.size(); i++) e.push_back(prof_chain_line(p[i].x, p[i].y, p[i + 1].x, p[i + 1].y));
    return e;
}

// The area of the regular n-gon inscribed in a circle of radius r.
double ngon(int n, double r)
{
    // The polygon is n triangles with the angle 2 PI / n at the centre. For n = 32 and r = 10 this
    // gives about 312.14, against 314.16 for the circle.
    return n / 2.0 * r * r * std::sin(2 * PI / n);
}

// Goes round from the bottom side, each line ending where the next arc starts: the first ends at
// (x1 - r, y0), which is the 270 degree point of c[0]. The radius must not exceed half the shorter
// side, or the lines would run backwards.
Elems rounded_rect(double x0, double y0, double x1, double y1, double r, bool ccw = true)
{
    Elems e;
    ArcGeom c[4] = {{x1 - r, y0 + r, r, 270, 360}, {x1 - r, y1 - r, r, 0, 90},
                    {x0 + r, y1 - r, r, 90, 180}, {x0 + r, y0 + r, r, 180, 270}};
    e.push_back(prof_chain_line(x0 + r, y0, x1 - r, y0));
    e.push_back(prof_chain_arc(&c[0]));
    e.push_back(prof_chain_line(x1, y0 + r, x1, y1 - r));
    e.push_back(prof_chain_arc(&c[1]));
    e.push_back(prof_chain_line(x1 - r, y1, x0 + r, y1));
    e.push_back(prof_chain_arc(&c[2]));
    e.push_back(prof_chain_line(x0, y1 - r, x0, y0 + r));
    e.push_back(prof_chain_arc(&c[3]));
    // Clockwise means the elements in reverse order, with the ends of each line swapped so that
    // the chain still connects.
    if (!ccw) {
        Elems r2;
        for (auto it = e.rbegin(); it != e.rend(); ++it) {
            ChainElement x = *it;
            if (x.kind == 2) x = prof_chain_line(x.end.x, x.end.y, x.start.x, x.start.y);
            r2.push_back(x);   // an arc stays as drawn: the builder runs it backwards
        }
        e = r2;
    }
    return e;
}

// Keeps the order of its parts; the table gives the outer outline first and the holes after it.
Elems join(std::initializer_list<Elems> parts)
{
    Elems e;
    for (const Elems& p : parts) e.insert(e.end(), p.begin(), p.end());
    return e;
}

std::vector<Profile> table()
{
    std::vector<Profile> t;
    // The mesh turns circles into 32-gons, so the volume to expect is that of a prism: 30 x
    // (1248.58 - 312.14), about 28093, and not the 28274 of the true ring.
    double ring32 = 30 * (ngon(32, 20) - ngon(32, 10));
    // The four corners at 32 stations make 128 vertices. The inner and outer walls have 32 faces
    // each and the two flat ends one each, which makes 66.
    t.push_back({"revolved ring", 1, 32, 0, polygon_elems(rect(0, 10, 30, 20)), {}, 0, ring32, 1, 128, 66});
    t.push_back({"revolved ring drawn clockwise", 1, 32, 0, polygon_elems(rect(0, 10, 30, 20, false)), {}, 0, ring32, 1, 128, 66});
    t.push_back({"revolved ring of 64", 1, 64, 0, polygon_elems(rect(0, 10, 30, 20)), {}, 0,
                 30 * (ngon(64, 20) - ngon(64, 10)), 1, 256, 130});
    // The side on the axis sweeps no surface. Its two ends stay single points, hence 2 vertices
    // besides the two rings of 64, and the faces are 64 walls and 2 ends.
    t.push_back({"cylinder from a rectangle on the axis", 1, 64, 0, polygon_elems(rect(0, 0, 30, 10)), {}, 0,
                 30 * ngon(64, 10), 0, 2 + 2 * 64, 2 + 64});
    t.push_back({"cylinder from an open contour", 1, 32, 0,
                 {prof_chain_line(30, 0, 30, 10), prof_chain_line(30, 10, 0, 10), prof_chain_line(0, 10, 0, 0)},
                 {}, 0, 30 * ngon(32, 10), 0, 2 + 2 * 32, 2 + 32});
    {
        ArcGeom a = {20, 0, 10, 0, 180};
        // The arc runs from (30, 0) over the top to (10, 0), and the line along the axis closes
        // it.
        t.push_back({"sphere from a half disc", 1, 32, 0, {prof_chain_arc(&a), prof_chain_line(10, 0, 30, 0)}, {}, 0,
                     -1, 0, -1, -1});
    }
    t.push_back({"rounded ring with small arcs", 1, 32, 1, rounded_rect(0, 10, 30, 30, 4), {}, 0, -1, 1, -1, -1});
    t.push_back({"rounded ring with small arcs of 64", 1, 64, 1, rounded_rect(0, 10, 30, 30, 4, false), {}, 0, -1, 1,
                 -1, -1});
    // The square less the 32-gon, times the height: 20 x (1600 - 312.14), about 25757. Its 36
    // outline points give 72 vertices, and 36 sides with 2 caps give 38 faces.
    double sq = 20 * (1600 - ngon(32, 10));
    t.push_back({"square with a round hole", 2, 32, 0, join({polygon_elems(rect(0, 0, 40, 40)), circle_elems(20, 20, 10)}), {}, 20, sq,
                 1, 72, 38});
    t.push_back({"square with a round hole drawn clockwise", 2, 32, 0,
                 join({polygon_elems(rect(0, 0, 40, 40, false)), circle_elems(20, 20, 10)}), {}, 20, sq, 1, 72, 38});
    t.push_back({"rounded plate with two holes", 2, 64, 0,
                 join({rounded_rect(0, 0, 60, 30, 5), circle_elems(15, 15, 5), circle_elems(45, 15, 5)}), {}, 8, -1, 2, -1, -1});
    // The area is 20 x 20 less a 10 x 10 corner, 300. Six corners give 12 vertices, and 6 sides
    // with 2 caps give 8 faces.
    t.push_back({"L plate", 2, 32, 0, polygon_elems({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}), {}, 15, 300 * 15,
                 0, 12, 8});
    t.push_back({"disc with the small-arc setting", 2, 32, 1, circle_elems(0, 0, 10), {}, 4, 4 * ngon(32, 10), 0, 64, 34});
    // A quarter of the 32-segment ring, 28093 / 4. Eight steps have nine stations, so there are 4
    // x 9 = 36 vertices; the faces are 2 x 8 on the curved walls, 2 flat sides and 2 end caps.
    t.push_back({"quarter revolution", 3, 32, 0, polygon_elems(rect(0, 10, 30, 20)), {}, 90, 7023.252, 0, 36, 20});
    t.push_back({"partial revolution of an open contour", 3, 64, 0,
                 {prof_chain_line(0, 0, 0, 10), prof_chain_line(0, 10, 25, 10), prof_chain_line(25, 10, 25, 0)}, {},
                 120, -1, 0, -1, -1});
    t.push_back({"partial revolution with a hole", 3, 32, 0, join({polygon_elems(rect(0, 10, 40, 50)), circle_elems(20, 30, 5)}), {},
                 200, -1, 1, -1, -1});
    t.push_back({"three-quarter revolution drawn clockwise", 3, 64, 1, rounded_rect(0, 5, 20, 25, 3, false), {}, 270,
                 -1, 0, -1, -1});
    // The frustum formula: 30 / 3 x (1600 + 400 + 800), where 800 is the root of 1600 x 400.
    t.push_back({"frustum between two squares", 4, 32, 0, polygon_elems(rect(0, 0, 40, 40)), polygon_elems(rect(10, 10, 30, 30)), 30,
                 28000, 0, 8, 6});
    t.push_back({"ruled solid with a hole", 4, 32, 0, join({polygon_elems(rect(0, 0, 40, 40)), circle_elems(20, 20, 10)}),
                 join({polygon_elems(rect(5, 5, 35, 35)), circle_elems(20, 20, 6)}), 25, -1, 1, 72, 38});
    t.push_back({"ruled solid drawn clockwise", 4, 64, 0, rounded_rect(0, 0, 40, 30, 6, false),
                 rounded_rect(5, 5, 35, 25, 3, false), 12, -1, 0, -1, -1});
    t.push_back({"transition circle to square", 5, 32, 0, circle_elems(20, 20, 10), polygon_elems(rect(0, 0, 40, 40)), 30, -1, 0,
                 -1, -1});
    t.push_back({"transition rounded rectangle to circle", 5, 32, 0, rounded_rect(0, 0, 40, 30, 5),
                 circle_elems(20, 15, 8), 25, -1, 0, -1, -1});
    t.push_back({"transition ring to frame", 5, 32, 0, join({circle_elems(20, 20, 20), circle_elems(20, 20, 5)}),
                 join({polygon_elems(rect(0, 0, 40, 40)), polygon_elems(rect(15, 15, 25, 25))}), 30, -1, 1, -1, -1});
    t.push_back({"straight sweep without twist", 6, 32, 0, polygon_elems(rect(0, 0, 20, 20)), {}, 30, 12000, 0, 8, 10, 2, 0, 50});
    t.push_back({"twisted square", 6, 32, 0, polygon_elems(rect(-10, -10, 10, 10)), {}, 30, -1, 0, 216, -1, 2, 90, 50});
    t.push_back({"helix of a plate with a hole", 6, 32, 0, join({polygon_elems(rect(0, 0, 6, 6)), circle_elems(3, 3, 1.5)}), {}, 40, -1,
                 1, -1, -1, 1, 360, 20});
    // The four corners stand at 65 stations. The last three values are the mode, two full turns in
    // degrees, and the radius.
    t.push_back({"helix across its path", 6, 64, 0, polygon_elems(rect(0, 0, 5, 5)), {}, 60, -1, 0, 4 * 65, -1, 0, 720, 15});
    // A blend between two equal outlines over 90 degrees must come out as the quarter revolution
    // above, with the same volume and the same 36 vertices.
    t.push_back({"blend of identical rectangles", 7, 32, 0, polygon_elems(rect(0, 10, 30, 20)), polygon_elems(rect(0, 10, 30, 20)), 90,
                 7023.251593, 0, 36, -1});
    t.push_back({"blend of an open contour", 7, 32, 0, open_chain({{0, 0}, {0, 10}, {30, 10}, {30, 0}}),
                 open_chain({{0, 0}, {0, 15}, {30, 15}, {30, 0}}), 180, -1, 0, -1, -1});
    t.push_back({"blend of a ring with a hole", 7, 32, 0, join({polygon_elems(rect(0, 10, 40, 50)), circle_elems(20, 30, 5)}),
                 join({polygon_elems(rect(0, 10, 40, 40)), circle_elems(20, 25, 4)}), 120, -1, 1, -1, -1});
    return t;
}

}  // namespace

// Returns 1 if the output cannot be opened or any row gives no solid, otherwise 0.
int main(int argc, char** argv)
{
    const char* path = argc > 1 ? argv[1] : "meshes.txt";
    FILE* out = std::fopen(path, "w");
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return 1;
    }
    int failed = 0;
    for (Profile& p : table()) {
        // build_solid has no argument for the segments, so the row's settings go through these
        // globals and must be set before the call.
        mesh_circle_segs = p.segs;
        mesh_small_arcs = p.small_arcs;
        ProfileSolidParams given = params_for(p.kind, p.extent);
        given.kind6_angle = p.sweep_angle;
        given.kind6_length = p.sweep_radius;
        SolidRecord* s = build_solid(p.kind, p.first, p.extent, p.second.empty() ? nullptr : &p.second, &given,
                                     p.sweep_mode);
        // A row that fails is reported and left out of the output, and the rows after it are still
        // written.
        if (!s || !s->faces) {
            std::fprintf(stderr, "no solid: %s\n", p.name.c_str());
            failed = 1;
            free_solid(s);
            continue;
        }
        std::vector<int> tris = triangles_of(s);
        std::fprintf(out, "solid %s\n", p.name.c_str());
        std::fprintf(out, "kind %d segments %d\n", p.kind, p.segs);
        // Unknown figures go out as the negative numbers of the table, so a reader has to skip
        // them.
        std::fprintf(out, "expect %.6f %d %d %d\n", p.volume, p.genus, p.vertices, p.faces);
        std::fprintf(out, "vertices %d\n", s->vertex_count);
        // With 17 significant digits a double reads back as exactly the same value.
        for (int i = 0; i < s->vertex_count; i++)
            std::fprintf(out, "%.17g %.17g %.17g\n", s->vertices[i].x, s->vertices[i].y, s->vertices[i].z);
        std::fprintf(out, "faces %d\n", face_count(s));
        // The list begins with a head node that is no face, so the walk starts at its successor.
        // The number of indices is not written: it follows from the loop sizes on the same line.
        for (const MeshFace* f = s->faces->next; f; f = f->next) {
            std::fprintf(out, "%.17g %.17g %.17g %d", f->normal.x, f->normal.y, f->normal.z, f->n_loops);
            for (int l = 0; l < f->n_loops; l++) std::fprintf(out, " %d", f->loop_sizes[l]);
            for (int k = 0; k < f->n_vertices; k++) std::fprintf(out, " %d", f->vertex_index[k]);
            std::fprintf(out, "\n");
        }
        std::fprintf(out, "triangles %d\n", (int)tris.size() / 3);
        for (size_t i = 0; i + 2 < tris.size(); i += 3) std::fprintf(out, "%d %d %d\n", tris[i], tris[i + 1], tris[i + 2]);
        std::fprintf(out, "end\n");
        free_solid(s);
    }
    std::fclose(out);
    return failed;
}
