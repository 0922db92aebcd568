// Two open drawings in other units: the drawing that becomes current shows
// the dimension and text settings in its own units, its paper lengths at
// its own scale and its units' tolerances, however often the user switches.
#include <gtest/gtest.h>

#include <cstdio>

#include "command/tests/inp_fixture.h"
#include "core/dwformat.h"
#include "files/formats/file_settings.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_model.h"
#include "model2d/geo_kernel.h"
#include "model2d/view_map.h"
#include "programs/slot_host.h"

namespace {

class SlotUnits : public ScreenInput {
protected:
    void SetUp() override
    {
        ScreenInput::SetUp();
        saved = dim_settings_saved;
        connect_drawing_slots();
        drw_slot_host.autosave = nullptr;
        drw_slot_host.save_as = nullptr;
        std::snprintf(drw_file_name, sizeof drw_file_name, "MM");
        std::snprintf(drw_prev_name, sizeof drw_prev_name, "MM");
    }
    void TearDown() override
    {
        while (drw_slot_last > 0) drw_slot_op(4, drw_slot_current == 0 ? 1 : 0, 0);
        drw_slot_host = DrwSlotHost{};
        dim_settings_saved = saved;
        drw_header[DRW_HDR_UNITS] = 1;
        drw_values[DRW_VAL_SCALE] = 1;
        file_set_tolerances();
        std::snprintf(drw_file_name, sizeof drw_file_name, "NONAME");
        ScreenInput::TearDown();
    }
    DimSettingsSaved saved;
};

TEST_F(SlotUnits, EachDrawingShowsTheSettingsInItsOwnUnitsAndScale)
{
    // A millimetre drawing at 1:1 whose text height (value 4) and first
    // dimension size (value 12) were set and saved as the settings dialogs
    // save them.
    drw_header[DRW_HDR_UNITS] = 1;
    drw_values[DRW_VAL_SCALE] = 1;
    drw_values[4] = 3.5;
    drw_values[12] = 2.5;
    drw_values[5] = 0.8;   // not a length: the same in both units
    file_dim_settings_units(0);
    file_set_tolerances();

    // An inch drawing at scale 2 opened beside it, its settings garbled.
    std::snprintf(drw_prev_name, sizeof drw_prev_name, "INCH");
    drw_slot_op(0, 0, 0);
    drw_header[DRW_HDR_UNITS] = 0;
    drw_values[DRW_VAL_SCALE] = 2;
    drw_values[4] = drw_values[12] = drw_values[5] = 99;
    geo_tol_point = 1;
    ASSERT_EQ(drw_slot_current, 1);

    for (int round = 0; round < 2; ++round) {
        drw_slot_op(1, 0, 0);
        ASSERT_EQ(drw_slot_current, 0);
        EXPECT_DOUBLE_EQ(drw_values[4], 3.5) << "round " << round;
        EXPECT_DOUBLE_EQ(drw_values[12], 2.5);
        EXPECT_DOUBLE_EQ(drw_values[5], 0.8);
        EXPECT_DOUBLE_EQ(geo_tol_point, 0.001);
        EXPECT_DOUBLE_EQ(geo_tol_end, 0.001);

        drw_slot_op(1, 1, 0);
        ASSERT_EQ(drw_slot_current, 1);
        EXPECT_DOUBLE_EQ(drw_values[DRW_VAL_SCALE], 2);
        EXPECT_DOUBLE_EQ(drw_values[4], 3.5 / 25.4 / 2) << "round " << round;
        EXPECT_DOUBLE_EQ(drw_values[12], 2.5 / 25.4 / 2);
        EXPECT_DOUBLE_EQ(drw_values[5], 0.8);
        EXPECT_DOUBLE_EQ(geo_tol_point, 0.0001);
        EXPECT_DOUBLE_EQ(geo_tol_end, 0.001 / 25.4);
    }
}

} // namespace
