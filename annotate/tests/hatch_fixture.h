// The drawing of the hatching tests: the input tests' window with the view
// from (-100, -100) at one unit a pixel, a millimetre drawing at scale 1,
// the start-up tolerances and no section state.
#pragma once
#include "annotate/hatch/hatch_section.h"
#include "command/tests/inp_fixture.h"
#include "model2d/geo_kernel.h"
#include "model2d/view_map.h"

class HatchDrawing : public ScreenInput {
protected:
    void SetUp() override
    {
        ScreenInput::SetUp();
        ent_undo_step = 0;
        ViewWindow v = {-100, -100, view_px_w - 100.0, view_px_h - 100.0};
        view_set_window(&v);
        drw_values[DRW_VAL_SCALE] = 1;
        drw_header[DRW_HDR_UNITS] = 1;
        geo_tol_coarse = 0.01, sol_tol_dist = 0.0001, geo_tol_point = 0.001;
        hatch_section_clear();
    }
    void TearDown() override
    {
        hatch_section_clear();
        ScreenInput::TearDown();
    }
};
