// The fixture of the 3D commands on the drawing window: a millimetre
// drawing with an empty model, a fresh 3D journal and no modeller hooks;
// back in the 2D view after each test.
#pragma once
#include "draft2d/tests/command_fixture.h"
#include "model2d/geo_kernel.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/view/v3d_view.h"

class SolidCommands : public DraftCommands {
protected:
    void SetUp() override
    {
        DraftCommands::SetUp();
        drw_header[DRW_HDR_UNITS] = 1;
        sol_model_clear();
        sol_undo_record(3, 0, nullptr);
        sol_host = {};
    }
    void TearDown() override
    {
        v3d_switch_view(2, 1, 0);
        sol_model_clear();
        sol_host = {};
        DraftCommands::TearDown();
    }
};
