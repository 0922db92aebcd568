/*
 * Turns points picked on the screen or parsed from a text into stored line entities.
 * ed_lines_input sends mode 2 to lines_from_files and the other modes to enter_line; both end in
 * store_line, which builds the record and decides whether it goes in whole or cut into two-point
 * pieces. Control runs through shared input flags: when sys_go_on is 0 after an input call, the
 * other flags tell finish, step back and Esc apart. ed_cmd_standalone governs repetition and undo
 * steps.
 */
#include "draft2d/draw/ed_polyline.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "command/inp_track.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "core/util_entity.h"
#include "core/util_fname.h"
#include "draft2d/draw/ed_circle.h"
#include "draft2d/draw/ed_input.h"
#include "draft2d/edit/ed_block_texts.h"
#include "draft2d/edit/ed_pieces.h"
#include "model2d/asoc_params.h"
#include "model2d/blk_store.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/cfgdlg.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/prompt.h"
#include "core/msg_format.h"

int16_t arrow_line_code = 3;
double arrow_line_sizes[2] = {3.0, 3.0};

using namespace ed_input;

namespace {

// Segment i of the line being entered, counted from 1, has the mark MARK_FIRST + i - 1;
// MARK_LAST_POINT is the cross at the last point in mode 2.
enum { SINGLE_SEGMENTS = 0x08, MARK_FIRST = 30001, MARK_LAST_POINT = 8, NUMBER_MAX = 20 };

const double PI = 3.14159265358979323846;

// Turned a quarter by the perpendicular steps and not reset between lines, so a new line starts
// from the angle the last one left.
double base_angle;   // of the perpendicular steps, for the run

// Stores a line of n points (n >= 2); free: the line was entered with free
// points (never cut into single segments).
void store_line(int mode, const double* xy, int n, bool may_split)
{
    // A line can be finished with no point or one, and the last flush of a file can be empty:
    // nothing is stored then and no undo step opened.
    if (n < 2) return;
    static EntityRecord e;
    std::memset(&e, 0, sizeof e);
    e.type = (int16_t)(mode == 1 ? ENT_ARROW : ENT_LINE);
    ent_head_set_attr(&e);
    if (!ed_cmd_standalone) e.line_type = 1;
    e.flags = 0;
    e.n_ints = 2;
    e.ints[0] = (int16_t)n;
    e.ints[1] = (int16_t)(mode == 1 ? arrow_line_code : 0);
    e.n_reals = (int16_t)(2 * n);
    // The points come first, then the sizes of an arrow line: with n = 3 the points fill reals 0
    // to 5, the sizes 6 and 7, and n_reals is 8.
    std::memcpy(e.reals, xy, sizeof(double) * 2 * (size_t)n);
    if (mode == 1) {
        e.reals[2 * n] = arrow_line_sizes[0];
        e.reals[2 * n + 1] = arrow_line_sizes[1];
        e.n_reals = (int16_t)(2 * n + 2);
    }
    // Raised once, before any piece is added, so that a line cut into segments is still one undo
    // step.
    if (ed_cmd_standalone) ++ent_undo_step;
    // asoc_param_mode cuts the line whatever the other terms say, arrow lines and free points
    // included.
    bool single = asoc_param_mode || (ed_cmd_standalone && mode == 0 && (draw_options & SINGLE_SEGMENTS) && may_split);
    if (!single) {
        ent_add(1, 1, &e);
        return;
    }
    for (int i = 0; i + 1 < n; ++i) {
        EntityRecord s = e;
        s.type = ENT_LINE;
        s.ints[0] = 2;
        s.ints[1] = 0;
        s.n_reals = 4;
        std::memcpy(s.reals, &xy[2 * i], 4 * sizeof(double));
        ent_add(1, 1, &s);
    }
}

void mark_segment(int i, const double* xy)
{
    const double seg[4] = {xy[2 * i - 2], xy[2 * i - 1], xy[2 * i], xy[2 * i + 1]};
    ed_mark_segment(MARK_FIRST + i - 1, seg, scr_temp_colour);
}

void clear_marks(int n)
{
    for (int i = 1; i < n; ++i) scr_mark_delete(MARK_FIRST + i - 1);
    scr_mark_delete(MARK_LAST_POINT);
}

// One line entered point by point: 1 go on with the next line, 0 Esc.
int enter_line(int mode)
{
    static double xy[2 * (ED_LINE_POINTS + 1)];
    int n = 0, opt = 0, turns = 0;
    bool used_free = false;
    for (;;) {
        if (n >= ED_LINE_POINTS) break;
        int kept_cursor = inp_cursor_mode;
        uint8_t kept_hold = inp_constraint_hold;
        uint8_t kept_drag = inp_drag_input;
        if (n == 0 && inp_cursor_mode > 0) inp_cursor_mode = -inp_cursor_mode;
        if (inp_cursor_mode > 0) inp_constraint_hold = 0;
        if (opt == 3) inp_drag_input = 1, inp_cursor_mode = 0, inp_constraint_hold = 0;
        if (n > 0 && opt == 0) {
            scr_set_ref_point(xy[2 * n - 2], xy[2 * n - 1]);
            inp_rubber_line(1);
        }
        inp_drag_state = n > 0 ? 1 : 0;
        inp_switch_allowed = 1;
        inp_switch2_allowed = mode == 1 ? 1 : 0;
        double x = 0, y = 0;
        get_point(mode == 1 ? MSG(958) : MSG(957), 1, &x, &y);
        inp_switch_allowed = inp_switch2_allowed = 0;
        inp_rubber_line(0);
        int drag = inp_drag_state;
        inp_drag_state = 0;
        inp_cursor_mode = kept_cursor;
        inp_drag_input = kept_drag;
        inp_constraint_hold = kept_hold;
        if (kept_cursor > 0 && (constraint_input_option || kept_hold)) inp_constraint_hold = 1;
        if (took_switch()) {
            int chosen = ed_line_options(&opt, &base_angle);
            if (!sys_go_on) {
                clear_marks(n);
                return 0;
            }
            opt = chosen;
            // Stays set when the mode changes later: one choice of free points exempts the whole
            // line from the single segments option.
            if (opt == 3) used_free = true;
            if (opt == 1) {
                // Closing needs three points and appends the first again: four corners are stored
                // as n = 5. With fewer the input goes on in mode 0.
                if (n >= 3) {
                    xy[2 * n] = xy[0], xy[2 * n + 1] = xy[1];
                    ++n;
                    break;
                }
                scr_beep();
                opt = 0;
            }
            continue;
        }
        if (inp_switch2_hit) {
            // The line style of the arrow lines, its sizes shown as the
            // paper will have them.
            inp_switch2_hit = 0;
            sys_go_on = 1;
            // A scale that is zero, negative or not finite counts as 1, since the sizes are
            // divided by it afterwards. At scale 2 a stored 3 is shown as 6, and an entered 8 is
            // stored as 4.
            double scale = drw_values[DRW_VAL_SCALE] > 0.0 && std::isfinite(drw_values[DRW_VAL_SCALE])
                               ? drw_values[DRW_VAL_SCALE] : 1.0;
            double sizes[2] = {arrow_line_sizes[0] * scale, arrow_line_sizes[1] * scale};
            cfgdlg_line_style(&arrow_line_code, sizes, 0);
            arrow_line_sizes[0] = sizes[0] / scale;
            arrow_line_sizes[1] = sizes[1] / scale;
            sys_go_on = 1;
            continue;
        }
        if (!sys_go_on) {
            if (drag == 2) {
                sys_go_on = 1;
                break;
            }
            if (stepped_back()) {
                if (n > 0) {
                    --n;
                    if (n > 0) scr_mark_delete(MARK_FIRST + n - 1);
                    // Takes back the turn made with the dropped point: an odd count means the last
                    // turn was +90 degrees, an even one -90, as the turns alternate.
                    if (opt == 2 && turns > 0) base_angle -= (turns-- % 2 == 1) ? PI / 2 : -PI / 2;
                    if (n > 0) inp_last_point[0] = xy[2 * n - 2], inp_last_point[1] = xy[2 * n - 1];
                }
                continue;
            }
            clear_marks(n);
            return 0;
        }
        if (opt == 2 && n > 0) {
            // The picked point is dropped onto the line through the last point at base_angle. From
            // (0, 0) at angle 0 a pick at (5, 2) gives (5, 0); the angle then turns to 90 degrees,
            // and a pick at (7, 4) gives (5, 4).
            Seg2 l = {xy[2 * n - 2], xy[2 * n - 1], xy[2 * n - 2] + std::cos(base_angle),
                      xy[2 * n - 1] + std::sin(base_angle)};
            geo_foot_point(x, y, &l, &x, &y);
        }
        // Tested after the projection, so a pick straight across the step direction, which falls
        // back on the last point, adds no zero-length segment and makes no turn.
        if (n > 0 && geo_dist(x, y, xy[2 * n - 2], xy[2 * n - 1]) < geo_tol_point) continue;
        xy[2 * n] = x, xy[2 * n + 1] = y;
        ++n;
        inp_last_point[0] = x, inp_last_point[1] = y;
        if (n > 1) mark_segment(n - 1, xy);
        if (opt == 2) {
            if (n > 1) base_angle += (turns++ % 2 == 0) ? PI / 2 : -PI / 2;
            scr_mark_delete(MARK_LAST_POINT);
            scr_mark_xcross(MARK_LAST_POINT, x, y);
        }
    }
    clear_marks(n);
    store_line(mode, xy, n, !used_free);
    return 1;
}

bool is_number_char(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// File after file until Esc.
void lines_from_files()
{
    static char name[PROMPT_LINE_SIZE];
    for (;;) {
        ask(MSG(959));
        prompt_read_text(1, name);
        if (!sys_go_on) return;
        fio_fold_name_case(0, name);
        FILE* f = name[0] ? std::fopen(name, "rb") : nullptr;
        if (!f) {
            dlg_message(msg_text(MSG(960)), 0);
            if (inp_break) return;
            sys_go_on = 1;
            continue;
        }
        std::vector<char> text;
        char buf[65536];
        size_t got;
        while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) text.insert(text.end(), buf, buf + got);
        std::fclose(f);
        std::vector<double> xy;
        // The points read before an error are still stored; the message with the line number comes
        // after them.
        int error_line = ed_read_points(text.data(), (long)text.size(), &xy);
        std::vector<double> line;
        auto flush = [&]() {
            store_line(0, line.data(), (int)line.size() / 2, false);
            line.clear();
        };
        for (size_t i = 0; i + 1 < xy.size(); i += 2) {
            double x = xy[i] + view_user_origin[0], y = xy[i + 1] + view_user_origin[1];
            size_t m = line.size();
            if (m >= 2 && line[m - 2] == x && line[m - 1] == y) continue;
            line.push_back(x);
            line.push_back(y);
            // A full run is stored and the next starts empty: 600 distinct points give lines of
            // 250, 250 and 100.
            if (line.size() / 2 == ED_LINE_POINTS) flush();
        }
        flush();
        if (error_line) {
            char msg[PROMPT_LINE_SIZE];
            msg_format(msg, sizeof msg, MSG(963), "d", error_line);
            dlg_message(msg, 0);
            if (inp_break) return;
            sys_go_on = 1;
        }
        if (!ed_cmd_standalone) return;
    }
}

}  // namespace

int ed_read_points(const char* text, long size, std::vector<double>* xy)
{
    // Counted while blanks are skipped, so at an error it is the line on which the bad number
    // starts.
    int line = 1;
    long i = 0;
    xy->clear();
    for (;;) {
        while (i < size && (unsigned char)text[i] <= 32) line += text[i++] == '\n';
        if (i >= size) break;
        long start = i;
        int dots = 0;
        bool ok = text[i] == '-' || (text[i] >= '0' && text[i] <= '9') || text[i] == '.';
        if (text[i] == '-') ++i;
        while (ok && i < size && is_number_char(text[i])) {
            if (text[i] == '-') ok = false;
            if (text[i] == '.' && ++dots > 1) ok = false;
            ++i;
        }
        long len = i - start;
        bool digits = false;
        for (long j = start; j < i; ++j) digits = digits || (text[j] >= '0' && text[j] <= '9');
        // A number must be followed by a blank or the end of the text: "12a" and "3,4" end the
        // reading, as do "+3" and "1e5".
        if (ok && i < size && (unsigned char)text[i] > 32) ok = false;
        if (!ok || !digits || len > NUMBER_MAX) {
            // An x without its y is dropped, so xy keeps whole pairs: "1 2 3 x" leaves one point.
            if (xy->size() % 2) xy->pop_back();
            return line;
        }
        // Copied out because strtod needs a closing zero byte, which text need not have; the
        // length test above makes it fit.
        char token[NUMBER_MAX + 1];
        std::memcpy(token, text + start, (size_t)len);
        token[len] = 0;
        xy->push_back(std::strtod(token, nullptr));
    }
    if (xy->size() % 2) xy->pop_back();
    return 0;
}

int ed_line_options(int* mode, double* angle)
{
    uint8_t m = (uint8_t)*mode;
    ed_lines_mode_menu(&m, angle);
    return *mode = m;
}

void ed_lines_input(int mode)
{
    if (mode == 2) {
        lines_from_files();
        return;
    }
    while (enter_line(mode))
        if (!ed_cmd_standalone) return;
}
