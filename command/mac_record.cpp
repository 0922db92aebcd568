// The macro recorder: starting and ending a recording and writing its file,
// command 154, and the records of the inputs.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "command/cmd_loop.h"
#include "command/inp_point.h"
#include "command/inp_track.h"
#include "command/mac.h"
#include "core/con_reader.h"
#include "core/file_safe.h"
#include "core/con_tables.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "core/util_fname.h"
#include "core/util_text.h"
#include "model2d/v3d_values.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "core/msg_format.h"

// Gathers the inputs as binary records in mac_buf and writes them out as macro text when the
// recording ends. mac_record_ctl opens the buffer with a record of the current settings and later
// formats and saves it; in between, the inputs call the mac_record functions, which do nothing
// unless mac_recording is set. An input that was broken off leaves a key record in place of its
// data. A target click made during dragging is held back and goes in just before the next record.
// mac_end_mark, when not negative, is the buffer position where the saved part stops.
int mac_end_mark = -1;

// length, kind, pixel x and y, key, world x and y
enum { POINT_RECORD_BYTES = 36 };

namespace {

// Separate from mac_recording, which ask switches off for a moment while the buffer lives on.
bool open_recording;   // a recording buffer is there

// The last "i" click while a dragged target point was read: kept, and
// written only when an input other than such a click follows.
struct DeferredClick {
    // There is room for one click: a newer one overwrites it, so only the last position of a drag
    // reaches the file.
    bool pending;
    int px, py;
    double x, y;
} deferred;

// Declared ahead because flush_deferred and append_point reach each other through begin.
void append_point(int px, int py, int key, double x, double y);

void flush_deferred()
{
    if (!deferred.pending) return;
    // Must be cleared before append_point, whose call of begin comes back here; otherwise the two
    // would call each other without end.
    deferred.pending = false;
    append_point(deferred.px, deferred.py, 'i', deferred.x, deferred.y);
}

// A recording record of kind: its head (after the kept click).
int begin(int kind)
{
    // The kept click goes in first, so the records stay in the order the inputs were made. The
    // result is the handle mac_buf_end_record needs to close the record.
    flush_deferred();
    return mac_buf_add_head(kind, nullptr);
}

// The order and sizes of these fields must agree with POINT_RECORD_BYTES and with the offsets in
// mac_record_point_final.
void append_point(int px, int py, int key, double x, double y)
{
    int at = begin(MAC_POINT);
    mac_buf_put_int(px);
    mac_buf_put_int(py);
    mac_buf_put_int(key);
    mac_buf_put_real(x);
    mac_buf_put_real(y);
    mac_buf_end_record(at);
}

// The kind tells which input the key interrupted.
void append_key_record(int code, int kind)
{
    int at = begin(MAC_KEY);
    mac_buf_put_int(code);
    mac_buf_put_int(kind);
    mac_buf_end_record(at);
}

// key, world x, y: segment, selection and pick records.
void append_key_point(int kind, int key, double x, double y)
{
    int at = begin(kind);
    // A blank is stored as '_'; the playback hooks turn it back into a blank.
    mac_buf_put_int(key == ' ' ? '_' : key);
    mac_buf_put_real(x);
    mac_buf_put_real(y);
    mac_buf_end_record(at);
}

bool file_exists(const char* name)
{
    struct stat st;
    return stat(name, &st) == 0;
}

bool file_readable(const char* name)
{
    FILE* f = fopen(name, "rb");
    if (!f) return false;
    fclose(f);
    return true;
}

void message_with_name(int number, const char* name, int mode)
{
    char text[FIO_NAME_SIZE + 100];
    msg_format(text, sizeof text, number, "s*", name);
    dlg_message(text, mode);
}

// A yes/no question about the named file, not recorded itself.
bool ask(int number, const char* name, int preset)
{
    char text[FIO_NAME_SIZE + 100];
    msg_format(text, sizeof text, number, "s*", name);
    // Switched off so the answer does not become a record of the macro, then put back to what it
    // was.
    int kept = mac_recording;
    mac_recording = 0;
    uint8_t yes = (uint8_t)preset;
    dlg_ask_yes_no(preset, &yes, text);
    mac_recording = kept;
    // A question broken off counts as no, but sys_go_on stays 0, so the caller can tell the two
    // apart.
    return sys_go_on && yes;
}

// For these kinds a stopped input is recorded as a key; the others write their normal record even
// when sys_go_on is 0.
bool ends_with_break(int kind)
{
    switch (kind) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8:
    case 11: case 12: case 13: case 14: case 21: case 22: case 23: case 32: return true;
    default: return false;
    }
}

}   // namespace

// ------------------------------------------------------------ start and end

int mac_record_ctl(int mode, const char* name)
{
    // Mode 1 starts a recording; any other mode ends it and writes the file. Returns 0 when the
    // file could not be written.
    if (mode == 1) {
        mac_buf_free();
        mac_recording = 1;
        open_recording = true;
        // As in the player, the name may be mac_file_name itself and is then not copied onto
        // itself.
        if (name && name != mac_file_name) snprintf(mac_file_name, sizeof mac_file_name, "%s", name);
        mac_buf_reserve(MAC_BUF_STEP - 32);
        mac_buf_pos = 0;
        mac_end_mark = -1;
        deferred.pending = false;
        evt_esc_seen = 0, evt_esc_mark = -1;
        // The settings come first, so that playback can start with the same crosshair and step.
        // The pixel width is recorded because mac_read_file scales the pick aperture by it.
        int at = mac_buf_add_head(MAC_SET, nullptr);
        for (int v : {7, inp_cursor_mode, (int)inp_step_on, inp_pick_aperture, (int)view_px_w, (int)view_px_h})
            mac_buf_put_int(v);
        mac_buf_put_real(inp_step_xy[0]);
        mac_buf_put_real(inp_step_xy[1]);
        mac_buf_end_record(at);
        win_show_coords(2);
        return 1;
    }
    // Ending twice does no harm: without a buffer nothing is written and the result is 1.
    if (!open_recording) {
        mac_recording = 0;
        return 1;
    }
    // With an end mark set, the kept click would land behind the mark and be cut off anyway.
    if (mac_end_mark < 0) flush_deferred();
    mac_recording = 0;
    open_recording = false;
    // A mark beyond the used bytes is ignored. With 520 bytes recorded and a mark at 400, the last
    // 120 bytes are left out, for instance the inputs that led to ending the recording.
    int end = mac_end_mark >= 0 && mac_end_mark <= mac_buf_pos ? mac_end_mark : mac_buf_pos;
    int ok = 1;
    // Written beside the macro it replaces: a failed write keeps the old one.
    FileSafe f;
    if (!file_safe_open(&f, mac_file_name)) {
        message_with_name(MSG(2617), mac_file_name, 0);
        ok = 0;
    } else {
        std::string text = mac_format_records(mac_buf, end, mac_file_name);
        // A short write counts as a failure. file_safe_finish is called in both cases and is told
        // which one it was.
        bool written = _write(f.fd, text.data(), (unsigned)text.size()) == (int)text.size();
        if (!file_safe_finish(&f, written)) {
            message_with_name(MSG(1450), mac_file_name, 0);
            ok = 0;
        }
    }
    // Freed after a failed write too, so the recording cannot be saved a second time.
    mac_buf_free();
    mac_end_mark = -1;
    deferred.pending = false;
    win_show_coords(2);
    return ok;
}

// Ignored during playback, which uses the same buffer. Ends a running recording after a question,
// or else asks for a name until one is usable or the user breaks off.
void mac_toggle_recording()
{
    if (mac_playing) return;
    if (mac_recording) {
        if (ask(MSG(1465), mac_file_name, 0)) mac_record_ctl(0, nullptr);
        return;
    }
    char name[FIO_NAME_SIZE] = "";
    for (;;) {
        scr_prompt_clear();
        prompt_print(msg_text(MSG(1467)));
        name[0] = 0;
        prompt_read_text(256, name);
        if (!sys_go_on) return;
        if (!fio_check_macro_name(name, 1)) {
            dlg_message(msg_text(MSG(1468)), 1);
            continue;
        }
        if (file_exists(name)) {
            // The name is taken by something that cannot be opened for reading, so another one is
            // asked for.
            if (!file_readable(name)) {
                dlg_message(msg_text(MSG(1469)), 1);
                continue;
            }
            if (!ask(MSG(1470), name, 0)) {
                // A break at the question leaves the command. A plain no, or another way out, sets
                // sys_go_on again so that the name prompt can run once more.
                if (!sys_go_on && inp_break) return;
                sys_go_on = 1;
                continue;
            }
        }
        break;
    }
    message_with_name(MSG(1471), name, 1);
    mac_record_ctl(1, name);
    if (v3d_active) {
        dlg_message(msg_text(MSG(5150)), 0);
        mac_record_ctl(0, nullptr);
    }
}

// ------------------------------------------------------------ records

void mac_record_event(int kind, int count, const void* data, const int16_t* shorts, const int* ints,
                      const double* reals)
{
    if (!mac_recording) return;
    // The key record replaces the event, so playback breaks off the same input at the same place.
    if (!sys_go_on && ends_with_break(kind)) return mac_record_break(kind);
    const char* text = data ? (const char*)data : "";
    // Arrays the caller leaves out read as zeros, so a record keeps its full layout whichever
    // arguments are given.
    auto int_at = [ints](int k) { return ints ? ints[k] : 0; };
    auto real_at = [reals](int k) { return reals ? reals[k] : 0.0; };
    if (kind == MAC_PANEL) {
        // The third integer is the byte length of the data that follows the four words.
        int bytes = int_at(2);
        if (bytes >= MAC_PARTS_REFUSED) {
            // Too long to be read back: the file keeps what came before.
            mac_record_ctl(0, nullptr);
            dlg_message(msg_text(MSG(3551)), 0);
            return;
        }
        int at = begin(MAC_PANEL);
        for (int k = 0; k < 4; k++) mac_buf_put_int(int_at(k));
        mac_buf_put_bytes(data, bytes > 0 && data ? bytes : 0);
        mac_buf_end_record(at);
        return;
    }
    int at = begin(kind);
    switch (kind) {
    case MAC_CHAR: case MAC_MENU: mac_buf_put_int(int_at(0)); break;
    case MAC_STR: case MAC_FILE: case MAC_LEVEL: case MAC_IFILE: case MAC_NOTE: mac_buf_put_text(text); break;
    case MAC_SHORT: case MAC_INT: case MAC_DOUBLE: {
        // The count is limited before it is stored, so it agrees with the number of values behind
        // it.
        int n = count < 0 ? 0 : count > MAC_VALUES_MAX ? MAC_VALUES_MAX : count;
        mac_buf_put_int(n);
        for (int k = 0; k < n; k++) {
            if (kind == MAC_SHORT) {
                int16_t v = shorts ? shorts[k] : 0;
                // Shorts are packed in 2 bytes each here: three of them take 4 + 3 * 2 = 10 bytes
                // with the count.
                mac_buf_put_bytes(&v, 2);
            } else if (kind == MAC_INT) {
                mac_buf_put_int(int_at(k));
            } else {
                mac_buf_put_real(real_at(k));
            }
        }
        break;
    }
    case MAC_YES_NO: mac_buf_put_int(int_at(0)), mac_buf_put_int(int_at(1)); break;
    case MAC_CMD:
        mac_buf_put_int(int_at(0)), mac_buf_put_int(int_at(1));
        mac_buf_put_text(text);
        break;
    case MAC_POINT:
        // Same fields as append_point writes, but the key is stored as given, without changing a
        // blank to '_'.
        for (int k = 0; k < 3; k++) mac_buf_put_int(int_at(k));
        mac_buf_put_real(real_at(0)), mac_buf_put_real(real_at(1));
        break;
    case MAC_SEGMENT: case MAC_SELECT: case MAC_PICK:
        mac_buf_put_int(int_at(0));
        mac_buf_put_real(real_at(0)), mac_buf_put_real(real_at(1));
        break;
    case MAC_SET:
        for (int k = 0; k < 6; k++) mac_buf_put_int(int_at(k));
        mac_buf_put_real(real_at(0)), mac_buf_put_real(real_at(1));
        break;
    case MAC_KEY: mac_buf_put_int(int_at(0)), mac_buf_put_int(int_at(1)); break;
    case MAC_ZOOM:
        mac_buf_put_int(int_at(0));
        for (int k = 0; k < 4; k++) mac_buf_put_real(real_at(k));
        break;
    case MAC_REGION:
        for (int k = 0; k < 4; k++) mac_buf_put_real(real_at(k));
        break;
    case MAC_GLIB:
        for (int k = 0; k < 3; k++) mac_buf_put_int(int_at(k));
        mac_buf_put_text(text);
        break;
    case MAC_TRANSF:
        mac_buf_put_int(int_at(0));
        for (int k = 0; k < 12; k++) mac_buf_put_real(real_at(k));
        break;
    default: break;   // 12, 13: nothing
    }
    mac_buf_end_record(at);
}

// Turns the state of a stopped input into one key code. The order of the tests decides when
// several flags are set.
void mac_record_break(int kind)
{
    if (!mac_recording) return;
    int code;
    // Tested first, so an input ended in this drag state gives code 3 even if a break flag is set
    // as well.
    if (inp_drag_state == 2) code = 3;
    else if (inp_switch_hit || inp_switch2_hit) return;
    else if (inp_break) code = 1;
    else if (inp_back) code = 2;
    else if (inp_pending_key) code = 1;
    else code = 0;
    append_key_record(code, kind);
}

// True means a printable key: the caller writes its own record. Any other key is dealt with here,
// as a key record or not at all, and gives false.
bool mac_record_key(int code, int kind)
{
    if (code >= 32 && code <= 126) return true;
    if (!mac_recording) return false;
    // Enter (10 or 13) is tested before the codes below 32, which would otherwise claim it: 13
    // gives 3, 127 gives 2, Esc (27) gives 1. The codes 189 and 190 give 5 and 4, and like 0 these
    // are not recorded.
    int mapped = code == 189 ? 5 : code == 190 ? 4 : (code == 10 || code == 13) ? 3 : code == 127 ? 2 : code < 32 ? 1 : 0;
    if (mapped >= 1 && mapped <= 3) append_key_record(mapped, kind);
    return false;
}

void mac_record_command(const char* text, int index, int hot)
{
    if (!mac_recording) return;
    char name[CMD_TEXT_SIZE];
    snprintf(name, sizeof name, "%s", text ? text : "");
    if (index < 0) {
        char folded[CMD_TEXT_SIZE];
        // The search gets a copy, so name keeps the text as typed in case no command matches.
        snprintf(folded, sizeof folded, "%s", name);
        index = cmd_find(folded);
    }
    // A known command is recorded under its table name, however it was typed; an unknown one keeps
    // its text and gets index -1.
    if (index >= 0 && index < cmd_count) snprintf(name, sizeof name, "%s", cmd_table[index].name);
    else index = -1;
    int ints[2] = {index, hot ? 1 : 0};
    mac_record_event(MAC_CMD, 0, name, nullptr, ints, nullptr);
}

// Returns the offset of the new record for mac_record_point_final, or -1 when no point record was
// added.
int mac_record_point(int px, int py, int key, double x, double y)
{
    if (!mac_recording) return -1;
    if (key == 'i' && inp_drag_input) {
        // Kept until an input other than such a click follows.
        deferred = {true, px, py, x, y};
        return -1;
    }
    // 'j' is an 'i' click that is written at once, even while dragging.
    if (key == 'j') key = 'i';
    if (!mac_record_key(key, MAC_POINT)) return -1;
    if (!sys_go_on) {
        mac_record_break(MAC_POINT);
        return -1;
    }
    append_point(px, py, key == ' ' ? '_' : key, x, y);
    // The record was just added at the end, so it starts one record length before the current
    // position.
    return mac_buf_pos - POINT_RECORD_BYTES;
}

// Replaces the world position of a point already recorded, for a position settled only after the
// click. The checks on range and kind turn away an offset that no longer leads to a point record.
void mac_record_point_final(int offset, double x, double y)
{
    if (!mac_recording || offset < 0 || offset + POINT_RECORD_BYTES > mac_buf_pos) return;
    int32_t kind;
    memcpy(&kind, mac_buf + offset + 4, 4);
    if (kind != MAC_POINT) return;
    // x lies behind length, kind and three integers: 5 * 4 = 20; y follows 8 bytes later.
    memcpy(mac_buf + offset + 20, &x, 8);
    memcpy(mac_buf + offset + 28, &y, 8);
}

static void record_key_point(int kind, int key, double x, double y)
{
    // The key is judged first: Enter or Esc leaves its own key record, so no break record is added
    // for it.
    if (!mac_record_key(key, kind)) return;
    if (!sys_go_on) return mac_record_break(kind);
    append_key_point(kind, key, x, y);
}

void mac_record_segment(int px, int py, int key)
{
    if (!mac_recording) return;
    double x, y;
    // World coordinates are recorded, not pixels, so the view must still be the one the click was
    // made in.
    view_px_to_world(px, py, &x, &y);
    record_key_point(MAC_SEGMENT, key, x, y);
}

void mac_record_selection(int px, int py, int key)
{
    if (!mac_recording) return;
    double x, y;
    view_px_to_world(px, py, &x, &y);
    record_key_point(MAC_SELECT, key, x, y);
}

void mac_record_pick(int key, double x, double y)
{
    if (!mac_recording) return;
    record_key_point(MAC_PICK, key, x, y);
}

void mac_record_note(const char* message, const char* text1, const char* text2)
{
    if (!mac_recording || !sys_go_on) return;
    char note[200] = "";
    // The parts as they are: a prompt may hold a '%' of its own.
    auto usable = [](const char* t) { return t && t[0] && strlen(t) <= 59; };
    for (const char* t : {message, text1, text2}) {
        if (!usable(t)) continue;
        if (note[0]) strcat(note, " ; ");
        strncat(note, t, sizeof note - strlen(note) - 1);
    }
    // Cuts the joined note to 74 characters. In a shorter note this lands behind its end and
    // changes nothing.
    note[74] = 0;
    util_to_display_cp(note);
    if (!note[0]) return;
    mac_record_event(MAC_NOTE, 0, note, nullptr, nullptr, nullptr);
}
