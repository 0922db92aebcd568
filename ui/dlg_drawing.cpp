// A drawing file looked at before it is opened: the picture with its zoom
// buttons and the buttons that leave an open-file request for the command
// loop; the name of a copy; and a distance picked in the drawing while a
// dialog waits.
#include <io.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/con_menus.h"
#include "core/con_reader.h"
#include "core/expr_eval.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "core/util_fname.h"
#include "files/dwb/dwb_preview.h"
#include "model2d/scr_output.h"
#include "ui/dlg_macro.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"
#include "core/msg_format.h"

namespace {

// Message n with its one name filled in, built in a 600-byte buffer whose size is passed along.
std::string format(int n, const char* a)
{
    char line[600];
    msg_format(line, sizeof line, n, "s*", a);
    return line;
}

// Hands the request to the host and then raises the break state. sys_go_on = 0 together with
// inp_break = 1 is what the loops here test to unwind, so the caller only has to leave its own
// loop.
void open_request(int request, const char* name)
{
    if (dlg_std_host.open_request) dlg_std_host.open_request(request, name);
    con_error = 96;
    sys_go_on = 0;
    inp_break = 1;
}

// The picked window: two corners in the picture's pixels.  -1 step back,
// 0 break, 1 picked.
int zoom_window(DialogForm* form, int picture, int hint)
{
    DlgPicture* p = (DlgPicture*)dlg_item_at(form, picture);
    // If no picture item is found the size falls back to 1, so the divisions at the end never
    // divide by zero.
    int w = p ? p->width : 1, h = p ? p->height : 1;
    dlg_add_label(&form, msg_text(MSG(3849)), 60, hint);
    dlg_show_modeless(form);
    // Switched off again before the return. The exits from the loop below are therefore breaks,
    // not returns.
    dlg_canvas_select(form, 1, picture);
    int corners = 0, cx[2] = {0, 0}, cy[2] = {0, 0}, result = 1;
    while (corners < 2) {
        // The key starts as 27, the break key. With no pointer hook the loop ends as a break on
        // its first pass instead of spinning.
        int x = 0, y = 0, key = 27;
        if (dlg_std_host.track_pointer) dlg_std_host.track_pointer(corners ? 2 : 1, &x, &y, &key, 0);
        if (!sys_go_on && !inp_back) {
            result = 0;
            break;
        }
        if (key == ' ' || key == 'I' || key == 'i') {
            cx[corners] = x, cy[corners] = y;
            corners++;
            if (corners == 1) {
                dlg_add_label(&form, msg_text(MSG(3850)), 60, hint);
                dlg_show_modeless(form);
                // The rubber box needs the first corner as its fixed end, so its origin is set
                // only once that corner is known.
                if (dlg_std_host.set_rubber_origin) dlg_std_host.set_rubber_origin(x, y);
            }
        } else if (key == 127) {
            // Key 127 goes back one step: with one corner picked it drops that corner and asks for
            // the first again, with none picked it leaves with -1.
            if (corners) {
                corners = 0;
                dlg_add_label(&form, msg_text(MSG(3849)), 60, hint);
                dlg_show_modeless(form);
            } else {
                sys_go_on = 0;
                inp_back = 1;
                result = -1;
                break;
            }
        } else if (key == 27) {
            sys_go_on = 0;
            inp_break = 1;
            result = 0;
            break;
        } else if (key == 13) {
            scr_beep();
        } else if (key >= 0 && key < 32) {
            // Any other control key ends the picking but is kept in inp_pending_key. Keys 13 and
            // 27 have been taken by the branches above and do not get here.
            inp_pending_key = (uint8_t)key;
            sys_go_on = 0;
            inp_break = 1;
            result = 0;
            break;
        } else {
            scr_beep();
        }
    }
    if (result == 1) {
        // The corners may be picked in any order and may lie outside the picture. They are sorted,
        // clamped to the last pixel and stored as fractions of its size. With w = 400, picks at x
        // = 300 and x = 100 give 0.25 and 0.75, and x = 450 is clamped to 399.
        auto clamp = [](int v, int hi) { return v < 0 ? 0 : v > hi ? hi : v; };
        int x0 = clamp(cx[0] < cx[1] ? cx[0] : cx[1], w - 1), x1 = clamp(cx[0] < cx[1] ? cx[1] : cx[0], w - 1);
        int y0 = clamp(cy[0] < cy[1] ? cy[0] : cy[1], h - 1), y1 = clamp(cy[0] < cy[1] ? cy[1] : cy[0], h - 1);
        preview_window[0] = (double)x0 / w;
        preview_window[1] = (double)y0 / h;
        preview_window[2] = (double)x1 / w;
        preview_window[3] = (double)y1 / h;
    }
    dlg_canvas_select(form, 0, picture);
    return result;
}

}   // namespace

void dlg_drawing_preview(const char* name, int kind)
{
    // Bit 0x80 only disables the catalogue button. It is removed before kind is compared, so 0x81
    // acts as kind 1.
    bool no_catalogue = (kind & 0x80) != 0;
    kind &= ~0x80;
    char file[FIO_NAME_SIZE];
    // The name check takes a writable buffer, so it works on a local copy. That copy is the name
    // used from here on.
    snprintf(file, sizeof file, "%s", name);
    if (kind == 1) {
        if (!fio_check_drawing_name(file, 0) || fio_drawing_kind != 0) {
            dlg_message(msg_text(MSG(170)), 0);
            return;
        }
        // Mode 4 of _access asks for read permission, so an existing file that cannot be read is
        // refused too.
        if (sys_go_on && _access(file, 4) != 0) {
            dlg_message(msg_text(MSG(171)), 0);
            return;
        }
    }
    // While a macro plays or is recorded, the buttons other than Back are disabled. The matching
    // block at the end of the function then leaves with the back state set.
    bool macro = mac_playing || mac_recording;
    int off = macro ? DLG_F_DISABLED : 0;
    DialogForm* f = dlg_new(msg_text(MSG(2886)));
    if (kind == 1) dlg_add_label(&f, file, 40, -1);
    // The preview takes eight tenths of the drawing area in whole pixels, so a width of 640 gives
    // 512. An unset size falls back to 400 by 300.
    int pw = drawing_width > 0 ? drawing_width * 8 / 10 : 400;
    int ph = drawing_height > 0 ? drawing_height * 8 / 10 : 300;
    int i_pic = dlg_add_picture(&f, file, pw, ph, 0, 0, 24, -1);
    int i_hint = dlg_add_label(&f, msg_text(MSG(3848)), 60, -1);
    dlg_add_row_break(&f);
    int i_default = dlg_add_button(&f, 3, msg_text(MSG(3843)), "", 0, 0, 5, 1, off, -1);
    int i_sheet = dlg_add_button(&f, 3, msg_text(MSG(3844)), "", 0, 0, 5, 2, off, -1);
    int i_extents = dlg_add_button(&f, 3, msg_text(MSG(3845)), "", 0, 0, 5, 3, off, -1);
    int i_window = dlg_add_button(&f, 3, msg_text(MSG(3847)), "", 0, 0, 5, 4, off, -1);
    int i_previous = dlg_add_button(&f, 3, msg_text(MSG(3851)), "", 0, 0, 5, 5, off, -1);
    dlg_add_row_break(&f);
    int i_cat = dlg_add_button(&f, 3, msg_text(MSG(4077)), "", 0, 0, 6, 1, off | (no_catalogue ? DLG_F_DISABLED : 0), -1);
    int i_copy = dlg_add_button(&f, 3, msg_text(MSG(3840)), "", 0, 0, 6, 2, off, -1);
    int i_other = dlg_add_button(&f, 3, msg_text(MSG(3544)), "", 0, 0, 6, 3, off, -1);
    int i_open = dlg_add_button(&f, 3, msg_text(MSG(3545)), "", 0, 0, 6, 4, off, -1);
    int i_back = dlg_add_button(&f, 3, msg_text(MSG(2839)), "", 0, 0, 6, 5, DLG_F_FOCUS, -1);
    int i_cancel = dlg_add_button(&f, 3, msg_text(MSG(2837)), "", 0, 0, 6, 6, off, -1);
    int mode = 2, item, value;
    char text[DLG_TEXT_SIZE];
    bool to_catalogue = false;
    while (dlg_run(&mode, f, &item, &value, text)) {
        if (mode != 1) continue;
        bool fired = value != -1;
        // A click on the picture itself counts as Back.
        if ((fired && (item == i_back || item == i_pic)) || inp_back) {
            sys_go_on = 0;
            inp_back = 1;
            mode = 0;
        } else if (fired && item == i_cancel) {
            sys_go_on = 0;
            inp_break = 1;
            mode = 0;
        } else if (fired && item == i_cat) {
            // The catalogue is only noted here and is called after the loop, when this dialog has
            // ended.
            to_catalogue = true;
            mode = 0;
        } else if (fired && (item == i_other || item == i_open)) {
            open_request(item == i_other ? 2 : 1, file);
            mode = 0;
        } else if (fired && (item == i_default || item == i_sheet || item == i_extents || item == i_previous)) {
            // The form is not rebuilt for a new view. Passing i_pic replaces the existing picture
            // item, and size 0, 0 is given in place of the measures used when it was added.
            int flags = item == i_default ? 24 : item == i_sheet ? 56 : item == i_extents ? 88 : 280;
            dlg_add_picture(&f, file, 0, 0, 0, 0, flags, i_pic);
        } else if (fired && item == i_copy) {
            std::string full = file;
            // The directory keeps its separator, so it can be put straight before a new name:
            // "C:\d\a.dwb" splits into "C:\d\" and "a.dwb".
            size_t sep = full.rfind('\\');
            std::string dir = sep == std::string::npos ? "" : full.substr(0, sep + 1);
            char part[FIO_NAME_SIZE], result[FIO_NAME_SIZE * 2] = "";
            snprintf(part, sizeof part, "%s", full.c_str() + (sep == std::string::npos ? 0 : sep + 1));
            dlg_copy_name(result, part, dir.c_str());
            // Back in the name dialog returns to the preview, so the two flags are reset. A break
            // or an accepted name ends the preview.
            if (!sys_go_on && inp_back && !inp_break) {
                sys_go_on = 1;
                inp_back = 0;
            } else {
                mode = 0;
                if (sys_go_on) {
                    char request[FIO_NAME_SIZE * 3];
                    // A copy uses the same request number as a plain open. The name has the form
                    // new=old, for example "C:\d\b.dwb=C:\d\a.dwb".
                    snprintf(request, sizeof request, "%s=%s", result, file);
                    open_request(1, request);
                }
            }
        } else if (fired && item == i_window) {
            int r = zoom_window(f, i_pic, i_hint);
            if (r == 1 && sys_go_on) {
                // zoom_window has already stored the fractions in preview_window, so the picture
                // is replaced only after it returns 1.
                dlg_add_picture(&f, file, 0, 0, 0, 0, 152, i_pic);
                // zoom_window wrote its corner prompts into this label, so the normal hint is put
                // back. The step back below does the same.
                dlg_add_label(&f, msg_text(MSG(3848)), 60, i_hint);
            } else if (r == -1) {
                sys_go_on = 1;
                inp_back = 0;
                dlg_add_label(&f, msg_text(MSG(3848)), 60, i_hint);
            } else {
                mode = 0;
            }
        }
        if (mode) dlg_check_cancel(&mode, item, i_back, 1);
    }
    if (to_catalogue) {
        // The option is forced to 1 for this one call and then restored, so the user's own setting
        // survives.
        int opt = cat_view_opt3;
        cat_view_opt3 = 1;
        if (dlg_std_host.catalogue) dlg_std_host.catalogue(file);
        cat_view_opt3 = opt;
        // Back from the catalogue is used up here and the caller goes on, unless a key is already
        // waiting.
        if (!sys_go_on && inp_back && !inp_key_ready) {
            sys_go_on = 1;
            inp_back = inp_break = 0;
        }
    }
    if (macro) {
        sys_go_on = 0;
        inp_back = 1;
        inp_pending_key = 0;
    }
}

// Asks for the name of a copy in directory dir. On OK, result gets dir plus the name and name gets
// the name alone, so both need FIO_NAME_SIZE bytes. On Back or Cancel result stays as it was, name
// has lost its extension and sys_go_on is 0.
void dlg_copy_name(char* result, char* name, const char* dir)
{
    std::string kept_ext;
    char* dot = strrchr(name, '.');
    if (dot) {
        kept_ext = dot;
        *dot = 0;
    }
    std::string remembered = name;
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(MSG(3841)), 60, -1);
    int i_field = dlg_add_field(&f, "", name, 40, 0, 1, 1, DLG_F_FOCUS, -1);
    dlg_add_row_break(&f);
    int i_ok = dlg_add_button(&f, 3, msg_text(MSG(2853)), "", 0, 0, 3, 1, 0, -1);
    int i_back = dlg_add_button(&f, 3, msg_text(MSG(2839)), "", 0, 0, 3, 2, 0, -1);
    int i_cancel = dlg_add_button(&f, 3, msg_text(MSG(2837)), "", 0, 0, 3, 3, 0, -1);
    int mode = 2, item, value;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&mode, f, &item, &value, text)) {
        if (mode != 1) continue;
        bool fired = value != -1;
        if (fired && item == i_cancel) {
            sys_go_on = 0;
            inp_break = 1;
            mode = 0;
        } else if ((fired && item == i_back) || inp_back) {
            sys_go_on = 0;
            inp_back = 1;
            mode = 0;
        } else if (fired && (item == i_ok || item == i_field)) {
            char t[DLG_TEXT_SIZE] = "";
            dlg_get_value(f, nullptr, t, DLG_WHAT_TEXT, i_field);
            std::string n = t;
            // The ending cut off above returns only when the typed name has no dot: for a copy of
            // a.dwb, "b" becomes "b.dwb", while "b.old" stays as typed.
            if (!strchr(t, '.')) n += kept_ext;
            std::string full = std::string(dir) + n;
            bool open = false;
            if (dlg_std_host.drawing_is_open) open = dlg_std_host.drawing_is_open(full.c_str()) != 0;
            // A drawing that is open is reported before one that merely exists on disk; 0 means
            // the name is free.
            int shown = open ? MSG(3846) : _access(full.c_str(), 0) == 0 ? MSG(3842) : 0;
            if (shown) {
                uint8_t brk = 0;
                dlg_message(format(shown, full.c_str()).c_str(), 0);
                brk = inp_break;
                if (brk) {
                    mode = 0;
                } else {
                    // The message may have left the stop or back state set. Both are reset so the
                    // dialog goes on, with the proposed name back in the field.
                    sys_go_on = 1;
                    inp_back = 0;
                    dlg_add_field(&f, nullptr, remembered.c_str(), 0, 0, 0, 0, DLG_F_FOCUS, i_field);
                }
            } else {
                snprintf(result, FIO_NAME_SIZE, "%s", full.c_str());
                snprintf(name, FIO_NAME_SIZE, "%s", n.c_str());
                mode = 0;
            }
        }
        if (mode) dlg_check_cancel(&mode, item, i_back, 1);
    }
}

// Writes the picked distance into text, which needs room for 32 characters. In the plane view text
// stays empty when nothing was picked.
void dlg_pick_distance(char* text)
{
    if (dlg_std_host.in_3d && dlg_std_host.in_3d()) {
        if (dlg_std_host.pick_distance_3d) dlg_std_host.pick_distance_3d(text);
        return;
    }
    XDrawableRec *saved_drawable = nullptr, *saved_window = nullptr;
    // The dialogs are hidden so the drawing can be reached. The loop below is left only by break,
    // so the matching call at the end always brings them back.
    dlg_hide_all(0, &saved_drawable, &saved_window);
    text[0] = 0;
    win_set_drawable(drawing_area_window);
    for (;;) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        int flags = 0;
        // With no point hook, sys_go_on stays 0 and inp_break is set, so the loop ends at once.
        // The second get_point call relies on this and does not test the hook again.
        sys_go_on = 0;
        if (dlg_std_host.get_point) sys_go_on = 1, dlg_std_host.get_point(msg_text(MSG(4946)), 0, &flags, &x0, &y0);
        else inp_break = 1;
        if (!sys_go_on) {
            if (inp_back && !inp_break) {
                sys_go_on = 1;
                inp_back = 0;
                continue;
            }
            break;
        }
        scr_set_pen(10, 1);
        if (dlg_std_host.set_ref_point) dlg_std_host.set_ref_point(x0, y0);
        if (dlg_std_host.rubber_line) dlg_std_host.rubber_line(1);
        flags = 0;
        dlg_std_host.get_point(msg_text(MSG(4947)), 0, &flags, &x1, &y1);
        // The rubber line and the pen are reset before the result is tested, so a cancelled second
        // point leaves neither behind.
        if (dlg_std_host.rubber_line) dlg_std_host.rubber_line(0);
        scr_set_pen(1, 1);
        if (!sys_go_on) {
            // Back at the second point restarts with the first one; only a break gives up.
            if (inp_back && !inp_break) {
                sys_go_on = 1;
                inp_back = 0;
                continue;
            }
            break;
        }
        double d = sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
        // Points (0,0) and (3,4) give "5". The text keeps six significant digits, while the host's
        // last distance and expr_last_value get the full value.
        snprintf(text, 32, "%g", d);
        if (dlg_std_host.last_distance) *dlg_std_host.last_distance = d;
        expr_last_value = d;
        break;
    }
    scr_prompt_clear();
    dlg_hide_all(1, &saved_drawable, &saved_window);
}
