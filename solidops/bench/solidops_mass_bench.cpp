// Mass property throughput: accuracies 100 to 1000 on a 10 mm cube and on a
// part of about 10,000 triangles (a box whose faces are cut into k x k
// quads), each printed with its time and its error against the mesh's
// exact volume.
//
// Usage: solidops_mass_bench [k [largest accuracy]]  (29 1000 by default).
// Prints "ok" when accuracy 1000 on the part takes under 1 s.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/con_reader.h"
#include "core/sys_settings.h"
#include "model2d/geo_kernel.h"
#include "solid3d/model/sol_record.h"
#include "solidops/mass_props.h"
#include "solidops/tests/bool_shapes.h"
#include "ui/inp_state.h"

namespace {

double now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The exact volume of the mesh from its face polygons (fans).
double exact_volume(const bool_test::Shape& s)
{
    double sum = 0;
    for (const auto& face : s.loops)
        for (const auto& loop : face)
            for (size_t i = 1; i + 1 < loop.size(); i++) {
                const Point3D &a = s.v[loop[0]], &b = s.v[loop[i]], &c = s.v[loop[i + 1]];
                sum += a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x);
            }
    return sum / 6;
}

double run(const char* name, SolidRecord* s, double exact, int accuracy)
{
    double v = 0;
    Point3D c;
    double t0 = now();
    mass_integrate(accuracy, s, &v, &c, 0, 1, 1);
    double t = now() - t0;
    printf("%-6s accuracy %4d: %8.1f ms, volume %.6f, relative error %.2e\n", name, accuracy, t * 1000, v,
           std::fabs(v - exact) / exact);
    return t;
}

}  // namespace

int main(int argc, char** argv)
{
    int k = argc > 1 ? atoi(argv[1]) : 29;
    int top = argc > 2 ? atoi(argv[2]) : 1000;
    drw_header[DRW_HDR_UNITS] = 1;
    sol_tol_dist = 1e-4;
    geo_tol_point = 0.001;
    geo_tol_coarse = 0.01;
    geo_tol_zero = 1e-5;
    sol_int_scale = 10000;
    sys_go_on = 1;
    mac_playing = 1;   // no progress window
    bool_test::Shape cube = bool_test::box(0, 0, 0, 10, 10, 10);
    // A box turned off the axes so that grid lines meet slanted faces.
    bool_test::Shape part = bool_test::grid_box(0, 0, 0, 30, 20, 10, k);
    bool_test::turn(part, 0.3, 0.2, 0.1, {15, 10, 5}, {0, 0, 0});
    SolidRecord* c = bool_test::solid_of(cube);
    SolidRecord* p = bool_test::solid_of(part);
    printf("part: %zu faces, %zu triangles\n", part.loops.size(), part.loops.size() * 2);
    const int accuracies[] = {100, 200, 400, 1000};
    double last = 0;
    for (int a : accuracies) {
        if (a > top) break;
        run("cube", c, exact_volume(cube), a);
        last = run("part", p, exact_volume(part), a);
    }
    bool ok = top < 1000 || last < 1.0;
    printf("%s\n", ok ? "ok" : "slow");
    return 0;
}
