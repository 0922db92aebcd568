// The drawing commands' tests on the input tests' drawing window: F10 and
// Shift+F10 as the two switch keys, F12 the step back, and what the command
// loop clears before every command.
#pragma once
#include "command/cmd_loop.h"
#include "command/tests/inp_fixture.h"
#include "draft2d/draw/ed_circle.h"
#include "model2d/ent_store.h"
#include "ui/inp_state.h"

class DraftCommands : public ScreenInput {
protected:
    void SetUp() override
    {
        ScreenInput::SetUp();
        ent_undo_step = 0;
        ed_cmd_standalone = 1;
        kept_loop = inp_command_loop;
        inp_command_loop.run_hot_key = [](int code) {
            if (code == 196) cmd_input_switch();
            if (code == 221) cmd_input_switch2();
            return 0;
        };
    }
    void TearDown() override
    {
        inp_command_loop = kept_loop;
        ScreenInput::TearDown();
    }
    InpCommandLoop kept_loop;
    static void esc() { ui_post(drawing_window, WM_CHAR, 27, 1); }
    static void enter() { ui_post(drawing_window, WM_CHAR, 13, 1); }
    static void switch_key() { ui_key(VK_F10); }
    static void step_back() { ui_key(VK_F12); }
    static void next_command()
    {
        inp_break = inp_back = inp_pending_key = 0;
        inp_switch_hit = inp_switch2_hit = 0;
        sys_go_on = 1;
    }
};
