// The view commands on the program's own wiring (connect_view_commands)
// over the drawing window of the input tests; the hooks the wiring sets
// are put back afterwards.
#pragma once
#include "command/tests/inp_fixture.h"
#include "model2d/view_cmds.h"
#include "programs/view_host.h"

class ViewWiring : public ScreenInput {
protected:
    void SetUp() override
    {
        ScreenInput::SetUp();
        kept_host = view_host;
        kept_painter = evt_kind_painter[WIN_KIND_DRAWING];
        kept_toggle = inp_figures_toggle;
        kept_marks = inp_marks_off;
        connect_view_commands();
    }
    void TearDown() override
    {
        view_host = kept_host;
        evt_kind_painter[WIN_KIND_DRAWING] = kept_painter;
        inp_figures_toggle = kept_toggle;
        inp_marks_off = kept_marks;
        ScreenInput::TearDown();
    }

private:
    ViewHost kept_host;
    void (*kept_painter)(int);
    void (*kept_toggle)();
    void (*kept_marks)();
};
