#include "draft2d/draw/ed_input.h"

#include <cstring>

#include "command/inp_point.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"

namespace ed_input {

// The prompt area cleared and the catalogue text printed before a typed value.
void ask(int msg)
{
    scr_prompt_clear();
    prompt_append(msg_text(msg));
}

void read_reals(int msg, int n, double* v)
{
    ask(msg);
    sys_go_on = 1;
    prompt_read_real(1, n, v);
}

void read_ints(int msg, int n, int* v)
{
    ask(msg);
    sys_go_on = 1;
    prompt_read_int(1, n, v);
}

// Points of these commands: a fresh point input (sub-state 0).
void get_point(int msg, int kind, double* x, double* y)
{
    uint8_t flag = 1;
    inp_point_state = 0;
    sys_go_on = 1;
    inp_get_point(msg_text(msg), kind, &flag, x, y);
}

// A switch action ended the input: takes it back and says so.
int took_switch()
{
    if (!inp_switch_hit) return 0;
    inp_switch_hit = 0;
    sys_go_on = 1;
    return 1;
}

// A refused value: the message waits for a key; 0 when Esc ended it.
int refuse(int msg)
{
    dlg_message(msg_text(msg), 1);
    if (inp_break) return 0;
    sys_go_on = 1;
    inp_back = 0;
    return 1;
}

// Delete (not Esc) ended the input: taken back, 1 to step back.
int stepped_back()
{
    if (!inp_back || inp_break) return 0;
    inp_back = 0;
    sys_go_on = 1;
    return 1;
}

int store(int type, const double* reals, int n)
{
    EntityRecord e;
    std::memset(&e, 0, sizeof e);
    e.type = (int16_t)type;
    ent_head_set_attr(&e);
    e.n_reals = (int16_t)n;
    for (int i = 0; i < n; ++i) e.reals[i] = reals[i];
    return ent_add(1, 1, &e) == -1 ? -1 : 0;
}

}  // namespace ed_input
