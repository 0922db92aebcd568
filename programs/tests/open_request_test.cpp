// The open request a drawing preview leaves (its Open button): the command
// loop's open then reads the file the preview showed, not the name the
// current drawing was opened or saved under.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "command/cmd_loop.h"
#include "command/tests/inp_fixture.h"
#include "core/sys_start.h"
#include "core/util_entity.h"
#include "files/commands/file_cmds.h"
#include "files/formats/dwb_file.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/tests/store_fixture.h"
#include "model2d/view_cmds.h"
#include "programs/std_host.h"
#include "programs/store_host.h"
#include "ui/dlg_std.h"

namespace {

using store_test::list_length;

std::string folded(std::string p)
{
    for (char& c : p)
        c = c == '/' ? '\\' : (char)std::tolower((unsigned char)c);
    return p;
}

class OpenRequest : public ScreenInput {
protected:
    void SetUp() override
    {
        ScreenInput::SetUp();
        connect_entity_store();
        connect_standard_dialogs();
        const char* work = std::getenv("QUORLIN_TEST_DIR");
        dir = std::string(work ? work : ".") + "\\open_request\\";
        CreateDirectoryA(dir.c_str(), nullptr);
        drw_header[DRW_HDR_UNITS] = 1;
        drw_values[DRW_VAL_SCALE] = 1;
    }
    void TearDown() override
    {
        dlg_std_host = DlgStdHost{};
        cmd_open_request = 0;
        drw_modified = 0;
        std::snprintf(drw_file_name, sizeof drw_file_name, "NONAME");
        std::snprintf(file_name_buf, sizeof file_name_buf, "NONAME");
        file_open_name[0] = 0;
        ScreenInput::TearDown();
    }
    std::string dir;
};

TEST_F(OpenRequest, TheLoopsOpenReadsTheDrawingThePreviewShowed)
{
    // Two drawings: the one shown in the preview has two lines, the one
    // the current drawing was saved as has one.
    const std::string shown = dir + "shown.dwb", current = dir + "current.dwb";
    drw_clear_model(8);
    line(0, 0, 10, 10);
    line(0, 10, 10, 0);
    ASSERT_EQ(dwb_write(DWB_WRITE_WHOLE, shown.c_str(), 0, 0), 1);
    drw_clear_model(8);
    line(5, 5, 20, 5);
    ASSERT_EQ(dwb_write(DWB_WRITE_WHOLE, current.c_str(), 0, 0), 1);
    std::snprintf(drw_file_name, sizeof drw_file_name, "%s", current.c_str());
    std::snprintf(file_name_buf, sizeof file_name_buf, "%s", current.c_str());
    std::snprintf(file_open_name, sizeof file_open_name, "%s", current.c_str());
    drw_modified = 0;

    ASSERT_TRUE(dlg_std_host.open_request);
    dlg_std_host.open_request(1, shown.c_str());
    EXPECT_EQ(cmd_open_request, 1);
    // What the command loop runs for a request of the same window.
    sys_go_on = 1;
    file_open_cmd(2);
    EXPECT_EQ(folded(drw_file_name), folded(shown));
    EXPECT_EQ(list_length(ent_list_head), 2) << "the previewed drawing replaced the current one";
}

} // namespace
