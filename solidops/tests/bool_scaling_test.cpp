// How the time of a Boolean grows with its operands.  Not among the cases
// of the guarded run, which gives every block pages of its own: that says
// nothing of the time a Boolean takes.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>

#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_record.h"
#include "solidops/bool_run.h"
#include "solidops/tests/bool_figures.h"
#include "solidops/tests/bool_shapes.h"

namespace {

struct Scaling : bool_test::Booleans {};

// The processor time this thread has used, in milliseconds: other work on
// the machine does not count in it, as it does in the time on the clock.
double thread_ms()
{
    FILETIME created, ended, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user)) return 0;
    auto ms = [](const FILETIME& t) { return (double)(((uint64_t)t.dwHighDateTime << 32) | t.dwLowDateTime) / 1e4; };
    return ms(kernel) + ms(user);
}

// A turned cylinder through a cube: the time grows with the cylinder's sides
// and no faster.  Each size runs until it has used a good part of a second
// of processor time (the count of that time steps in hundredths of a second
// on some systems), and four times the sides may take at most eight times
// as long a run (a search along the curve chained so far for each new piece
// of it takes twelve and more).
TEST_F(Scaling, ACylinderThroughACubeTakesTimeInProportionToItsSides)
{
    auto ms_a_run = [](int sides, int kind) {
        const double start = thread_ms();
        int runs = 0;
        double used = 0;
        while (used < 250 && runs < 200) {
            bool_test::Shape tool = bool_test::cylinder(0, 0, 3, -8, 8, sides);
            bool_test::turn(tool, 0.4, -0.3, 0.2, {0, 0, 0}, {5.3, 4.8, 5.1});
            SolidRecord* s = bool_test::solid_of(tool);
            SolidRecord* t = bool_test::solid_of(bool_test::box(0, 0, 0, 10, 10, 10));
            const int ok = bool_run(0, 0, nullptr, kind, s, t);
            EXPECT_EQ(ok, 1) << sides << " sides, kind " << kind;
            if (ok && !runs) EXPECT_TRUE(bool_test::figures(t).closed) << sides << " sides, kind " << kind;
            while (sol_list_head) sol_remove(sol_list_head, 1);
            runs++;
            used = thread_ms() - start;
        }
        return used / runs;
    };
    for (int kind : {BOOL_DIFFERENCE, BOOL_UNION}) {
        const double fewer = ms_a_run(1000, kind), more = ms_a_run(4000, kind);
        EXPECT_LT(more, 8 * fewer) << "kind " << kind << ": " << fewer << " ms a run at 1,000 sides, " << more
                                   << " ms at 4,000";
    }
}

}  // namespace
