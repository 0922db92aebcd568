// The kernel tests run without the program's screen: no main window, no
// drawing contexts.  Their evaluations open no progress window, as under a
// macro, for the whole program; and a dialog that is reached all the same
// (a file that cannot be written) opens no window instead of drawing one
// with contexts that are not there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/con_reader.h"
#include "files/formats/dwb_3d.h"
#include "files/formats/dwb_file.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/win_screen.h"

namespace {

struct NoProgressWindows : ::testing::Environment {
    void SetUp() override { mac_playing = 1; }
    void TearDown() override { mac_playing = 0; }
};

::testing::Environment* const no_progress_windows = ::testing::AddGlobalTestEnvironment(new NoProgressWindows);

struct WithoutScreen : ::testing::Test {
    void SetUp() override
    {
        ASSERT_FALSE(win_screen_ready());
        windows = win_registry_count;
    }
    void TearDown() override
    {
        EXPECT_EQ(win_registry_count, windows);
        sys_go_on = 1;
        inp_break = inp_back = 0;
    }
    int windows = 0;
};

TEST_F(WithoutScreen, AMessageBoxOpensNoWindow)
{
    EXPECT_EQ(dlg_message("A message nobody can see.", 0), 0);
}

TEST_F(WithoutScreen, AFileThatCannotBeWrittenFailsWithoutAWindow)
{
    const char* d = std::getenv("QUORLIN_TEST_DIR");
    std::string name = std::string(d ? d : ".") + "\\no such folder\\solids.dwb";
    EXPECT_EQ(dwb_write(DWB_WRITE_3D_ONLY, name.c_str(), 0, 0), 0);
}

TEST_F(WithoutScreen, AProgressWindowOutsideAMacroOpensNoWindowAndTheWorkGoesOn)
{
    mac_playing = 0;
    dlg_progress_open(1, "Evaluating");
    EXPECT_EQ(progress_form, nullptr);
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_EQ(dlg_progress_step(1), 0);
    EXPECT_EQ(dlg_progress_update(1, 50), 0) << "the work is not stopped by a window it never had";
    dlg_progress_update(0, 0);
    EXPECT_EQ(progress_open, 0);
    mac_playing = 1;
}

}  // namespace
