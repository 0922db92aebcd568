// The part programs' output "tmp1.fbw" as the main program reads it: the 2D
// records made into the part's template and placed into the drawing as a
// block, and the 3D records read into the list the solids are built from.
#include <vector>

#include "fuzz/fuzz_file.h"
#include "fuzz/model_fixture.h"
#include "mech/library/lib_import3d.h"
#include "mech/library/lib_insert.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_model_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* name = fuzz_input_file(data, size, ".fbw");
    if (!name) return 0;
    std::vector<EntityRecord> templates;
    if (lib_read_tmp1_2d(name, &templates) == 0 && !templates.empty()) {
        LibPlacement at;
        lib_place_block(templates, at, 10, 20, nullptr);
        at.angle = 30;
        at.scale = 2;
        at.scaled = 1;
        lib_place_block(templates, at, -5, 0, nullptr);
        fuzz_model_reset();
    }
    int32_t levels = 0;
    PartNode3D* nodes = nullptr;
    if (lib_read_tmp1_3d(name, &levels, &nodes) == 0) lib_nodes_free(nodes);
    return 0;
}

// ---- What the insertion commands around the readers reach (the user's
// points and choices, the Booleans and placements of the 3D part), never
// run here: each ends the run as a finding.
#include <cstdlib>

#include "annotate/text/text_place.h"
#include "catalog/attributes/attr_list.h"
#include "command/cmd_loop.h"
#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "mech/library/lib_place3d.h"
#include "model2d/view_map.h"
#include "solid3d/input/sol_move_tool.h"
#include "solid3d/input/sol_select.h"
#include "solid3d/profile/prof_solid.h"
#include "solidops/bool_cmd.h"
#include "solidops/bool_copy.h"
#include "solidops/bool_tree.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/prompt.h"

double& text_height = drw_values[DRW_VAL_TEXT_HEIGHT];
double& text_angle = drw_values[DRW_VAL_TEXT_ANGLE];
double& text_slant = drw_values[DRW_VAL_TEXT_SLANT];
double& text_spacing = drw_values[DRW_VAL_TEXT_SPACING];
CmdHost cmd_host;
uint8_t inp_drag_input = 0, inp_point_state = 0, inp_switch2_allowed = 0, inp_switch2_hit = 0;
int inp_drag_state = 0;
double inp_picked_segment[4];
double view_user_origin[2];

[[noreturn]] static void not_here() { std::abort(); }
void attr_copy_list(SolidRecord*, SolidRecord*) { not_here(); }
int attr_form_to_list(const AttributeForm*, SolidRecord*, int) { not_here(); }
int bool_combine_pair(BoolRequest) { not_here(); }
int bool_combine_unshown(BoolRequest) { not_here(); }
SolidRecord* bool_copy_solid(SolidRecord*, int, int) { not_here(); }
int bool_eval_tree(const BoolEvalRequest*) { not_here(); }
void inp_get_angle(double*) { not_here(); }
void inp_get_point(const char*, int, uint8_t*, double*, double*) { not_here(); }
int inp_pick_segment_side(const char*, int*) { not_here(); }
void lib_place_like(SolidRecord*, const SolidRecord*) { not_here(); }
void lib_place_part(SolidRecord*, const Transform3D*, const double*) { not_here(); }
void lib_placement_of(const SolidRecord*, Transform3D*) { not_here(); }
void lib_set_axis_map(SolidRecord*, int32_t, int, int) { not_here(); }
int ngmenu1(int, int, const int*) { not_here(); }
int prof_build_solid(int, int, ProfileElement**, int32_t**, int*, ProfileSolidParams*, int*, int) { not_here(); }
void prompt_append(const char*) { not_here(); }
void prompt_read_real(uint8_t, int, double*) { not_here(); }
int sctmp3(int, SolidRecord**, int) { not_here(); }
void sol_clear_marks(int) { not_here(); }
int sol_move_interactive(int, int, int, SolidRecord*) { not_here(); }
int sol_select(const char*, int, int, int) { not_here(); }
