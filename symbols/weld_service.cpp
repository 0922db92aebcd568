/*
 * Asks for points, turns shapes into entity records and shows short messages. A point request sets
 * the shared input flags, waits for the input and reads the same flags back to tell how it ended.
 * The builders take a cleared record, fill its integers and reals in the layout of its type and
 * pass it to weld_output, where weld_add_mode picks its fate. That mode therefore has to be set
 * before a builder is called.
 */
#include "symbols/weld_service.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "command/inp_point.h"
#include "command/inp_track.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "model2d/asoc_params.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "model2d/lev_table.h"
#include "model2d/scr_output.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

int32_t weld_add_mode = 0;

void weld_get_point(const char* prompt, double* x, double* y)
{
    uint8_t show = 1;
    inp_get_point(prompt, 1, &show, x, y);
}

int weld_point_outcome(const char* prompt, double* x, double* y)
{
    // The outcome is read from these same flags after the call, so a value left by an earlier
    // input would be taken for the answer to this one.
    sys_go_on = 1;
    inp_break = 1;
    inp_back = 0;
    inp_enter_ends = 1;
    weld_get_point(prompt, x, y);
    if (sys_go_on && inp_enter_ends == 1) return WELD_POINT;
    if (!sys_go_on && inp_back) return WELD_POINT_BACK;
    // No point was picked here, so the pointer position replaces whatever x and y hold. Back is
    // tested first and wins when both flags are set.
    if (!sys_go_on && inp_enter_ends == 2) {
        *x = inp_pointer_world[0], *y = inp_pointer_world[1];
        return WELD_POINT_ENTER;
    }
    if (!sys_go_on && inp_enter_ends == 1) return WELD_POINT_ENDED;
    return WELD_POINT_OTHER;
}

void weld_rubber_line(int on) { inp_rubber_line(on); }
void weld_rubber_circle(int on) { inp_rubber_circle(on); }
void weld_set_rubber_centre(double x, double y) { inp_set_rubber_centre(x, y); }

void weld_output(EntityRecord* e)
{
    if (weld_add_mode == 1) weld_ent_add(e);
    else if (weld_add_mode == 0) ent_draw_record(e);
}

static EntityRecord* fresh(int type, WeldPen pen)
{
    // One record serves every builder and is cleared on each call, so fields a builder does not
    // set are 0. The pointer's contents last only until the next call: output a record before
    // asking for another.
    static EntityRecord e;
    memset(&e, 0, sizeof e);
    e.type = (int16_t)type;
    e.colour = (int16_t)pen.colour;
    e.line_type = (int16_t)pen.line_type;
    e.level = (int16_t)pen.level;
    return &e;
}

static void put_points(EntityRecord* e, int count, const Pt2* pts)
{
    // The coordinates alternate x, y from reals[0], so 3 points fill reals[0] to reals[5]. The
    // caller sets n_reals, because an arrow adds more behind them.
    e->ints[0] = (int16_t)count;
    for (int i = 0; i < count; ++i) {
        e->reals[2 * i] = pts[i].x;
        e->reals[2 * i + 1] = pts[i].y;
    }
}

void weld_emit_polyline(int count, const Pt2* pts, WeldPen pen)
{
    // Points beyond the limit are dropped from the end and a negative count becomes 0. The full
    // 255 points give 510 reals.
    count = std::clamp(count, 0, 255);
    EntityRecord* e = fresh(ENT_LINE, pen);
    e->n_ints = 2;
    put_points(e, count, pts);
    e->n_reals = (int16_t)(2 * count);
    weld_output(e);
}

void weld_emit_arrow(int count, const Pt2* pts, WeldArrowStyle style)
{
    // The limit is one point lower than for a polyline because the size takes two more reals: 2 *
    // 254 + 2 is again 510.
    count = std::clamp(count, 0, 254);
    EntityRecord* e = fresh(ENT_ARROW, style.pen);
    e->n_ints = 2;
    put_points(e, count, pts);
    e->ints[1] = (int16_t)(int)style.shape;
    // The size is stored twice, directly behind the points. With 2 points it lands in reals[4] and
    // reals[5], and n_reals is 6.
    e->reals[2 * count] = style.size;
    e->reals[2 * count + 1] = style.size;
    e->n_reals = (int16_t)(2 * count + 2);
    weld_output(e);
}

static void put_arc(EntityRecord* e, const ArcGeom& a)
{
    e->reals[0] = a.cx, e->reals[1] = a.cy, e->reals[2] = a.r, e->reals[3] = a.a0, e->reals[4] = a.a1;
    e->n_reals = 5;
}

void weld_emit_arc(ArcGeom arc, WeldPen pen)
{
    EntityRecord* e = fresh(ENT_ARC, pen);
    put_arc(e, arc);
    weld_output(e);
}

void weld_emit_arc_current(ArcGeom arc)
{
    WeldPen pen = {weld_add_mode == 0 ? 10 : drw_header[DRW_HDR_COLOUR], drw_header[DRW_HDR_LINETYPE],
                   drw_header[DRW_HDR_LEVEL]};
    EntityRecord* e = fresh(ENT_ARC, pen);
    put_arc(e, arc);
    weld_output(e);
}

void weld_emit_text(Pt2 p, const WeldItem& item)
{
    const WeldTextStyle& t = item.style;
    EntityRecord* e = fresh(ENT_TEXT, {(int)t.colour, (int)t.line_type, (int)t.level});
    int len = (int)strnlen(item.text, WELD_ITEM_TEXT - 1);
    memcpy(e->text, item.text, len);
    e->text[len] = 0;
    // The length counts the closing NUL, here and in ints[2]: the text "12" gives 3.
    e->n_text = (int16_t)(len + 1);
    e->n_ints = 5;
    e->ints[0] = 3, e->ints[1] = 1, e->ints[2] = (int16_t)(len + 1), e->ints[3] = (int16_t)t.font,
    e->ints[4] = -1;
    const double r[9] = {p.x, p.y, t.height, 0, t.slant, t.width_factor, 1.0, p.x, p.y};
    memcpy(e->reals, r, sizeof r);
    e->n_reals = 9;
    weld_output(e);
}

void weld_msg_box(const char* text)
{
    DialogForm* f = dlg_new(msg_text(MSG(6152)));
    dlg_add_text(&f, text, 40, -1);
    dlg_add_row_break(&f);
    int ok = dlg_add_button(&f, 3, msg_text(MSG(6160)), "", 0, 0, 1, 1, 0, -1);
    dlg_set_button(f, 6, ok);
    int mode = 2, item = -1, value = -1;
    char reply[DLG_TEXT_SIZE];
    while (dlg_run(&mode, f, &item, &value, reply)) {
        // Mode 0 does not leave the loop by itself; it is handed to the next dlg_run, and the loop
        // ends when that returns 0.
        if (mode == 1 && item == ok && value != -1) mode = 0;
    }
}

void weld_msg_path(int msg, const char* path, int gap)
{
    // The whole text is cut to 199 characters.
    char text[200];
    snprintf(text, sizeof text, "%s%*s>%s<", msg_text(msg), gap, "", path);
    weld_msg_box(text);
}

int weld_file_exists(const char* path)
{
    // Opening for reading tests more than presence: a file that exists but may not be read also
    // gets the message.
    int fd = _open(path, _O_RDONLY | _O_BINARY);
    if (fd >= 0) {
        _close(fd);
        return 1;
    }
    weld_msg_path(MSG(6264), path, 3);
    return 0;
}
