// The mass properties of a table of solids with their meshes, as text, for
// a check by another program: per solid the volume, centre of gravity,
// surface area and the integral of x^2 + y^2 that the measuring commands
// compute, then the vertices and the triangles of the faces (turned to
// agree with the face's normal).
//
//   mass_dump OUT.txt
// Output per solid: "solid NAME", "mass N VOLUME CX CY CZ AREA MOMENT",
// "vertices NV", the vertices, "triangles NT", the triangles, "end".
#include <cstdio>
#include <string>
#include <vector>

#include "core/sys_settings.h"
#include "model2d/geo_kernel.h"
#include "solid3d/mesh/mesh_data.h"
#include "solid3d/tests/profile_build.h"
#include "solidops/mass_props.h"
#include "ui/inp_state.h"

using namespace solid_test;

namespace {

struct Case {
    std::string name;
    int kind;
    Elems first, second;
    double extent;
    int sweep_mode = 0;
    double sweep_angle = 0, sweep_radius = 0;
};

std::vector<Case> table()
{
    std::vector<Case> t;
    t.push_back({"box", SOL_KIND_EXTRUDE, polygon_elems(rect(5, -3, 45, 27)), {}, 10});
    t.push_back({"cylinder", SOL_KIND_EXTRUDE, circle_elems(7, 4, 10), {}, 20});
    ArcGeom top = {0, 0, 10, 0, 180};
    t.push_back({"sphere", SOL_KIND_REVOLVE, {prof_chain_arc(&top), prof_chain_line(-10, 0, 10, 0)}, {}, 0});
    t.push_back({"torus", SOL_KIND_REVOLVE, circle_elems(0, 20, 5), {}, 0});
    t.push_back({"quarter revolution", SOL_KIND_REVOLVE_PART, polygon_elems(rect(0, 10, 30, 20)), {}, 90});
    t.push_back({"ruled frustum", SOL_KIND_RULED, polygon_elems(rect(0, 0, 40, 40)), polygon_elems(rect(10, 10, 30, 30)), 30});
    t.push_back({"transition circle to square", SOL_KIND_TRANSITION, circle_elems(20, 20, 10), polygon_elems(rect(0, 0, 40, 40)),
                 30});
    t.push_back({"twisted square", SOL_KIND_TWIST, polygon_elems(rect(-10, -10, 10, 10)), {}, 30, 2, 90, 50});
    return t;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* path = argc > 1 ? argv[1] : "mass.txt";
    FILE* out = std::fopen(path, "w");
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return 1;
    }
    // A millimetre drawing; no progress window.
    sol_tol_dist = 1e-4;
    geo_tol_point = 0.001;
    geo_tol_coarse = 0.01;
    geo_tol_zero = 1e-5;
    mesh_circle_segs = 32;
    mac_playing = 1;
    const int accuracy = 1000;
    int failed = 0;
    for (Case& c : table()) {
        ProfileSolidParams given = params_for(c.kind, c.extent);
        given.kind6_angle = c.sweep_angle;
        given.kind6_length = c.sweep_radius;
        SolidRecord* s = build_solid(c.kind, c.first, c.extent, c.second.empty() ? nullptr : &c.second, &given,
                                     c.sweep_mode);
        if (!s || !s->faces) {
            std::fprintf(stderr, "no solid: %s\n", c.name.c_str());
            failed = 1;
            free_solid(s);
            continue;
        }
        double volume = 0, moment = 0;
        Point3D centre = {0, 0, 0}, unused = {0, 0, 0};
        if (!mass_integrate(accuracy, s, &volume, &centre, 0, 1, 1) ||
            !mass_integrate(accuracy, s, &moment, &unused, 1, 1, 1))
            failed = 1;
        double area = mass_solid_area(s);
        std::vector<int> tris = triangles_of(s);
        std::fprintf(out, "solid %s\n", c.name.c_str());
        std::fprintf(out, "mass %d %.17g %.17g %.17g %.17g %.17g %.17g\n", accuracy, volume, centre.x, centre.y,
                     centre.z, area, moment);
        std::fprintf(out, "vertices %d\n", s->vertex_count);
        for (int i = 0; i < s->vertex_count; i++)
            std::fprintf(out, "%.17g %.17g %.17g\n", s->vertices[i].x, s->vertices[i].y, s->vertices[i].z);
        std::fprintf(out, "triangles %d\n", (int)tris.size() / 3);
        for (size_t i = 0; i + 2 < tris.size(); i += 3) std::fprintf(out, "%d %d %d\n", tris[i], tris[i + 1], tris[i + 2]);
        std::fprintf(out, "end\n");
        free_solid(s);
    }
    std::fclose(out);
    return failed;
}
