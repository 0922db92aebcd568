// Command 125: every typed line goes to the command interpreter as it was
// typed, one after the other, until Esc; Esc at the first prompt runs
// nothing and an empty line is refused.  The last case runs real lines
// through the interpreter, each after the one before has ended.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "draft2d/edit/ed_os_command.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/tests/ui_fixture.h"
#include "ui/win_screen.h"

namespace {

std::vector<std::string> ran;
int (*const interpreter)(const char*) = ed_os_runner;

struct OsCommand : ::testing::Test {
    void SetUp() override
    {
        const char* bin = std::getenv("QUORLIN_BINARY_DIR");
        if (msg_count == 0) msg_load_file((std::string(bin ? bin : ".") + "/lang/estr.en").c_str());
        evt_poll_keys();
        sys_go_on = 1;
        inp_break = inp_back = inp_pending_key = inp_key_ready = 0;
        ran.clear();
        ed_os_runner = [](const char* line) {
            ran.push_back(line);
            return 0;
        };
    }
    void TearDown() override
    {
        evt_poll_keys();
        sys_go_on = 1;
        inp_break = 0;
    }
    static void esc() { ui_post(drawing_window, WM_CHAR, 27, 1); }
};

TEST_F(OsCommand, LinesRunInTurnUntilEsc)
{
    ui_type("dir /b & echo \"a|b\" > out.txt\r");
    ui_type("\r");   // refused: nothing is run
    ui_type("echo %PATH%\r");
    esc();
    ed_os_command();
    EXPECT_EQ(ran, (std::vector<std::string>{"dir /b & echo \"a|b\" > out.txt", "echo %PATH%"}));
    EXPECT_EQ(sys_go_on, 0);
}

TEST_F(OsCommand, EscAtTheFirstPromptRunsNothing)
{
    esc();
    ed_os_command();
    EXPECT_TRUE(ran.empty());
}

TEST_F(OsCommand, TheInterpreterRunsEachLineToItsEnd)
{
    DeleteFileA("os_cmd_out.txt");
    ed_os_runner = interpreter;
    ui_type("echo first> os_cmd_out.txt\r");
    ui_type("type os_cmd_out.txt > os_cmd_copy.txt & echo second>> os_cmd_out.txt\r");
    esc();
    ed_os_command();
    FILE* f = fopen("os_cmd_copy.txt", "rb");
    ASSERT_NE(f, nullptr);
    char buf[64] = "";
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    EXPECT_EQ(std::string(buf, n), "first\r\n");   // the first line had ended
}

}  // namespace
