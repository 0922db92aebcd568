// Playback hooks of the graphic inputs (point input, segment-and-side pick,
// selection, single pick), and the macro host of the user interface.
//
// Pointer positions are rebuilt from the recorded world points through the
// current view, so that a macro plays at another zoom or window size too.
#include <cmath>
#include <cstring>

#include "command/cmd_loop.h"
#include "command/inp_select.h"
#include "command/inp_track.h"
#include "command/mac.h"
#include "core/sys_settings.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/scr_cache.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "ui/dlg_macro.h"
#include "ui/inp_state.h"

namespace {

int32_t data_int(int k)
{
    int32_t v;
    memcpy(&v, mac_buf + mac_buf_pos + 12 + 4 * k, 4);
    return v;
}

double data_real(int at)
{
    double v;
    memcpy(&v, mac_buf + mac_buf_pos + 12 + at, 8);
    return v;
}

void pass() { mac_take_record(); }

int32_t to_pixel(double v)
{
    if (!(v > -VIEW_PX_LIMIT)) return -VIEW_PX_LIMIT;
    if (v > VIEW_PX_LIMIT) return VIEW_PX_LIMIT;
    return (int32_t)std::floor(v + 0.5);
}

// The pixel (row from the bottom) nearest a world point.
void world_pixel(double x, double y, int* px, int* py)
{
    const ViewWindow& z = view_zoom_rect;
    *px = to_pixel((x - z.x0) / (z.x1 - z.x0) * view_px_w);
    *py = to_pixel((y - z.y0) / (z.y1 - z.y0) * view_px_h);
}

void clear_pick_box() { scr_pick_box[0] = scr_pick_box[1] = scr_pick_box[2] = scr_pick_box[3] = 0; }

// A key record answers any of the four inputs.
int key_answer(int code, int* px, int* py, int* key)
{
    *px = *py = 0;
    *key = code == 4 ? 27 : code == 5 ? 127 : code == 6 ? 10 : '*';
    pass();
    return 1;
}

int blank_of(int key) { return key == '_' ? ' ' : key; }

bool in_letters(int key, const char* letters)
{
    int up = key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
    return up && strchr(letters, up);
}

// Seeks a record of the kind: true when one is there to read; otherwise
// result is the hook's answer (outputs cleared for an input an interrupting
// command switched, a key record turned into its key).
bool seek_answer(int kind, int* px, int* py, int* key, int* result)
{
    int r = mac_seek_kind(kind);
    if (r == 1) return true;
    if (r == -4) *px = *py = *key = 0, *result = 1;
    else if (r >= 4 && r <= 8) *result = key_answer(r, px, py, key);
    else *result = r;
    return false;
}

// The recorded position as a pointer answer: pixel and pick box.
void pointer_at(double x, double y, int* px, int* py)
{
    world_pixel(x, y, px, py);
    inp_pick_box_at(*px, *py, inp_pick_aperture);
}

// The n-th entity counted from the newest (1 the newest) that the test
// accepts.
template <class Test> EntityNode* nth_newest(int n, Test accepts)
{
    for (EntityNode* e = ent_list_head; e && n > 0; e = e->older)
        if (accepts(e) && --n == 0) return e;
    return nullptr;
}

}   // namespace

void mac_replay_zoom(double x, double y)
{
    const ViewWindow& z = view_zoom_rect;
    if (x > z.x0 && x < z.x1 && y > z.y0 && y < z.y1) return;
    double hw = (z.x1 - z.x0) / 2, hh = (z.y1 - z.y0) / 2;
    ViewWindow w = {x - hw, y - hh, x + hw, y + hh};
    view_set_and_redraw(&w);
}

int mac_replay_point(int* px, int* py, int* key, double* x, double* y)
{
    *x = *y = 0;
    int result;
    if (!seek_answer(MAC_POINT, px, py, key, &result)) return result;
    if (data_int(0) == 1) {
        *x = data_real(4), *y = data_real(12);
        pass();
        mac_replay_zoom(*x, *y);
        world_pixel(*x, *y, px, py);
        clear_pick_box();
        *key = 'i';
        return 2;
    }
    *key = blank_of(data_int(1));
    *x = data_real(8), *y = data_real(16);
    pass();
    if (!in_letters(*key, "#DEFGKRTW")) mac_replay_zoom(*x, *y);
    pointer_at(*x, *y, px, py);
    if (inp_step_on) inp_pointer_world[0] = *x, inp_pointer_world[1] = *y;
    return 1;
}

int mac_replay_segment(int* px, int* py, int* key)
{
    int result;
    if (!seek_answer(MAC_SEGMENT, px, py, key, &result)) return result;
    *key = blank_of(data_int(0));
    double x = data_real(4), y = data_real(12);
    pass();
    // The segment is picked where it was picked when recorded.
    mac_replay_zoom(x, y);
    pointer_at(x, y, px, py);
    return 1;
}

int mac_replay_selection(int* px, int* py, int* key, EntityNode** entity)
{
    *entity = nullptr;
    int result;
    if (!seek_answer(MAC_SELECT, px, py, key, &result)) return result;
    if (data_int(0) == 1) {
        int n = data_int(1);
        pass();
        *entity = nth_newest(n, [](EntityNode*) { return true; });
        *px = *py = 0;
        *key = ' ';
        clear_pick_box();
        return 2;
    }
    *key = blank_of(data_int(1));
    double x = data_real(8), y = data_real(16);
    pass();
    if (!in_letters(*key, "12345678BIORUVY")) mac_replay_zoom(x, y);
    pointer_at(x, y, px, py);
    return 1;
}

int mac_replay_pick(int* px, int* py, int* key, EntityNode** entity, double* x, double* y)
{
    *entity = nullptr;
    *x = *y = 0;
    int result;
    if (!seek_answer(MAC_PICK, px, py, key, &result)) return result;
    if (data_int(0) == 1) {
        int n = data_int(1);
        *x = data_real(8), *y = data_real(16);
        pass();
        int32_t filter = scr_pick_filter;
        *entity = nth_newest(n, [filter](EntityNode* e) { return inp_kind_filter_ok(e, filter) != 0; });
        *px = *py = 0;
        *key = ' ';
        clear_pick_box();
        return 2;
    }
    *key = blank_of(data_int(1));
    *x = data_real(8), *y = data_real(16);
    pass();
    mac_replay_zoom(*x, *y);
    pointer_at(*x, *y, px, py);
    return 1;
}

// ------------------------------------------------------------ the host

static int host_seek(int kind) { return mac_seek_kind(kind); }

static int host_next_event(int kind, char* text, int16_t* shorts, int32_t* ints, double* reals)
{
    return mac_next_event(kind, text, shorts, ints, reals);
}

static void host_record_event(int kind, int count, const void* data, const int16_t* shorts, const int32_t* ints,
                              const double* reals)
{
    mac_record_event(kind, count, data, shorts, ints, reals);
}

static const char* host_file_name() { return mac_file_name; }
static int host_buf_pos() { return mac_buf_pos; }

static void host_record_end_at(int mark)
{
    mac_end_mark = mark;
    mac_record_ctl(0, nullptr);
}

void mac_connect()
{
    const uint8_t* hide_rows = dlg_macro_host.hide_rows;
    dlg_macro_host = {host_seek,        mac_take_record,    host_next_event,  mac_confirm_stop,
                      mac_play_ctl,     host_record_event,  mac_record_note,  mac_record_break,
                      host_file_name,   hide_rows,          host_buf_pos,     host_record_end_at};
}
