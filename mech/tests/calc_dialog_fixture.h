// The calculation dialogs under test: the catalogue of the build, the data
// directory as the installation lays it out, the flags a command starts
// with, and what the dialog user noted and got wrong.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "mech/tests/calc_fixture.h"
#include "model2d/geo_kernel.h"
#include "ui/inp_state.h"
#include "ui/tests/dlg_user.h"

class CalcDialogs : public ::testing::Test {
protected:
    std::map<std::string, std::string> seen;

    void SetUp() override
    {
        ASSERT_EQ(msg_load_file(build_path("lang/estr.en").c_str()), 0);
        calc_install_data("calcdata");
        drw_header[DRW_HDR_UNITS] = 1;
        input_timing_choice1 = 2;   // a click on a list entry picks it
        sys_go_on = 1;
        con_error = 0;
        inp_break = inp_back = inp_pending_key = 0;
    }
    void TearDown() override
    {
        for (const std::string& f : take_user_faults())
            ADD_FAILURE() << "user: " << f;
        sys_data_dir[0] = 0;
        sys_lib_dir[0] = 0;
    }
    void note(const std::string& key, const std::string& value) { seen[key] = value; }
};
