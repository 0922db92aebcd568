// A fresh solid store for every test: empty lists, millimetre tolerances,
// 32 segments, the build's message catalogue, and the hooks of sol_host
// recording messages and answering point inputs from a list.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"

namespace solid_test {

// One scripted answer to a point prompt. The status goes back as the hook's result, and x and y
// are stored whatever the status is.
struct PostedPoint {
    int status;   // SOL_INPUT_*
    double x, y;
};

// The static inside an inline function is one list for every source file that includes this
// header.
inline std::vector<std::string>& messages()
{
    static std::vector<std::string> m;
    return m;
}
inline std::vector<std::string>& prompts()
{
    static std::vector<std::string> p;
    return p;
}
inline std::deque<PostedPoint>& posted()
{
    static std::deque<PostedPoint> q;
    return q;
}

inline void load_messages()
{
    // The catalogue is loaded once per process. Without the environment variable the path is
    // relative to the current directory.
    if (msg_count > 0) return;
    const char* bin = std::getenv("QUORLIN_BINARY_DIR");
    msg_load_file((std::string(bin ? bin : ".") + "/lang/estr.en").c_str());
}

inline void set_mm()
{
    drw_header[DRW_HDR_UNITS] = 1;
    sol_tol_dist = 1e-4;
    geo_tol_point = 0.001;
    geo_tol_coarse = 0.01;
    geo_tol_zero = 1e-5;
}

// Unit and tolerances have to change together; each tolerance is a tenth of its millimetre value.
// The teardown goes back to millimetres.
inline void set_inch()
{
    drw_header[DRW_HDR_UNITS] = 0;
    sol_tol_dist = 1e-5;
    geo_tol_point = 0.0001;
    geo_tol_coarse = 0.001;
    geo_tol_zero = 1e-6;
}

// Every live solid must be removable in mode 1, because the first loop ends only when the list is
// empty.
inline void free_all_solids()
{
    while (sol_list_head) sol_remove(sol_list_head, 1);
    while (sol_deleted_head) {
        SolidRecord* s = sol_deleted_head;
        // The head moves on before the record is freed, since next lies inside it.
        sol_deleted_head = s->next;
        sol_free_geometry(s, 1);
        free(s);
    }
    sol_list_head = sol_list_tail = sol_deleted_head = sol_deleted_tail = nullptr;
}

struct Solids : ::testing::Test {
    void SetUp() override
    {
        load_messages();
        set_mm();
        free_all_solids();
        sol_next_id = 1;
        mesh_circle_segs = 32;
        mesh_small_arcs = 0;
        sys_go_on = 1;
        messages().clear();
        prompts().clear();
        posted().clear();
        // Hooks other than the two set below stay empty until a test installs its own.
        sol_host = {};
        sol_host.message = [](const char* text, int) { messages().push_back(text); };
        sol_host.point_input = [](const char* prompt, int, double, double, double* x, double* y) {
            prompts().push_back(prompt);
            // A command that asks for more points than were posted gets a break, with x and y
            // untouched, and so can end.
            if (posted().empty()) return (int)SOL_INPUT_BREAK;
            PostedPoint p = posted().front();
            posted().pop_front();
            *x = p.x;
            *y = p.y;
            return p.status;
        };
    }
    void TearDown() override
    {
        // The solids go while the test's own hooks are still installed; the hooks are cleared
        // after that.
        free_all_solids();
        sol_host = {};
        set_mm();
        mesh_circle_segs = 32;
        mesh_small_arcs = 0;
    }
};

}  // namespace solid_test
