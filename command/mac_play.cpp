// The macro player: loading a macro file, the "!" commands, matching the
// next record to the input that asks, handing its data over, the question
// after an input the user answered, and the pause points.
#include <windows.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "command/cmd_loop.h"
#include "command/inp_track.h"
#include "command/mac.h"
#include "command/panel_menu.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "core/util_fname.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "core/msg_format.h"

// Plays a macro from mac_buf, which holds its used length in the first word and binary records
// from byte 4 on. mac_run_command reads the "!" text and has mac_play_ctl load the file and set
// the playing state. An input then calls mac_next_event, or a graphic hook calls mac_seek_kind and
// mac_take_record; both move mac_buf_pos along the records in order. A record may leave its input
// to the user: mac_playing drops to 0 while the buffer stays loaded, and mac_confirm_stop later
// resumes or ends the playback. Ending it frees the buffer and puts the crosshair settings back.
char mac_file_name[MAC_NAME_SIZE];
int mac_pause_secs;
int mac_step_mode;
MacSavedCursor mac_saved_cursor;

namespace {

// Stays true while mac_playing is 0 for an input the user answers, so mac_confirm_stop can tell a
// suspended macro from none at all.
bool loaded;            // a playback buffer is there (playing or handed to the user)
// -1 when there is none. mac_seek_kind sets it and mac_next_event uses it up for one question.
int pending_yes_no = -1;  // a "PY-N" answer another input passed, for the next question

int32_t word_at(int at)
{
    // Bounded by the capacity of the buffer: a position outside it, or no buffer, reads as 0.
    // memcpy is used because text makes record positions unaligned.
    int32_t v = 0;
    if (mac_buf && at >= 0 && at + 4 <= mac_buf_cap) memcpy(&v, mac_buf + at, 4);
    return v;
}

int used_bytes() { return loaded && mac_buf ? word_at(0) : 0; }

void pass_record()
{
    // The length counts the 12-byte head. A smaller value, such as the 0 word_at gives outside the
    // buffer, still moves on by 12, so the loop in mac_seek_kind cannot stand still on one record.
    int32_t length = word_at(mac_buf_pos);
    mac_buf_pos += length >= 12 ? length : 12;
}

void message_with_name(int number, int mode)
{
    // Reads the global name, so it has to run while mac_file_name is still filled.
    char text[MAC_NAME_SIZE + 100];
    msg_format(text, sizeof text, number, "s*", mac_file_name);
    dlg_message(text, mode);
}

void restore_cursor()
{
    // Clearing the flag at the end makes this work once per load: a second end of playback leaves
    // alone what the user has set since.
    if (!mac_saved_cursor.saved) return;
    inp_cursor_mode = mac_saved_cursor.cursor_mode;
    inp_step_on = mac_saved_cursor.step_on;
    inp_pick_aperture = mac_saved_cursor.aperture;
    inp_step_xy[0] = mac_saved_cursor.step[0];
    inp_step_xy[1] = mac_saved_cursor.step[1];
    mac_saved_cursor.saved = 0;
}

bool readable(const char* name)
{
    FILE* f = fopen(name, "rb");
    if (!f) return false;
    fclose(f);
    return true;
}

}   // namespace

// ------------------------------------------------------------ loading and ending

int mac_read_file(const char* name)
{
    // Returns 0 when the file cannot be opened or parsed, and only a parse failure shows a
    // message, with the line at fault. The settings change only after a successful parse, so a
    // failed load leaves them as they were.
    FILE* f = fopen(name, "rb");
    if (!f) return 0;
    std::string text;
    char chunk[16384];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, f)) > 0;) text.append(chunk, n);
    fclose(f);
    MacStartValues start;
    int bad_line = 0;
    if (!mac_parse_text(text.data(), (int)text.size(), &start, &bad_line)) {
        char line[200];
        int message = mac_parse_failure == 3556 ? MSG(3556) : MSG(3554);
        msg_format(line, sizeof line, message, "d", bad_line);
        dlg_message(line, 0);
        return 0;
    }
    if (start.present) {
        // Held to what the crosshair and step settings accept.
        auto within = [](double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; };
        // The aperture is scaled with the window width, rounded and held to 1..7: an aperture of 3
        // recorded at width 1000 and played at 2000 gives 3 * 2000 / 1000 + 0.5 = 6.5, cut to 6. A
        // width of 0 would divide by zero, so the current aperture stays.
        if (start.width > 0)
            inp_pick_aperture = (int)within(start.aperture * (double)view_px_w / start.width + 0.5, 1, 7);
        inp_step_on = (uint8_t)start.step_on;
        inp_cursor_mode = start.cursor_mode;
        inp_step_xy[0] = within(start.step[0], 0.001, 10000);
        inp_step_xy[1] = within(start.step[1], 0.001, 10000);
    }
    return 1;
}

// Mode 0 ends the playback and returns 1 even when there is none; any other mode loads the named
// file and returns 0 if that fails.
int mac_play_ctl(int mode, const char* name)
{
    if (mode == 0) {
        if (!mac_playing && !loaded) return 1;
        restore_cursor();
        if (loaded) mac_buf_free();
        loaded = false;
        pending_yes_no = -1;
        // The pace is cleared here too, so mac_run_command copies it before it ends the outer
        // macro.
        mac_step_mode = mac_pause_secs = 0;
        mac_recording = mac_playing = 0;
        mac_file_name[0] = 0;
        win_show_coords(2);
        return 1;
    }
    if (!name || !readable(name)) return 0;
    // The name may be mac_file_name itself, and snprintf must not copy a buffer onto itself.
    if (name != mac_file_name) snprintf(mac_file_name, sizeof mac_file_name, "%s", name);
    // Saved before the file is read, because the macro's own start values overwrite these settings
    // in mac_read_file.
    mac_saved_cursor = {1, inp_cursor_mode, inp_step_on, inp_pick_aperture, {inp_step_xy[0], inp_step_xy[1]}};
    mac_buf_free();
    loaded = false;
    if (!mac_read_file(name)) {
        mac_buf_free();
        mac_saved_cursor.saved = 0;
        return 0;
    }
    loaded = true;
    pending_yes_no = -1;
    mac_playing = 1;
    sys_go_on = 1;
    cmd_open_request = 0;
    inp_key_ready = con_error = inp_pending_key = inp_back = inp_break = 0;
    // Steps over the length word to the first record.
    mac_buf_pos = 4;
    win_show_coords(2);
    return 1;
}

// Takes the text with or without its leading "!". "!name" plays without stops, "!3!name" pauses 3
// seconds at each pause point, "!!name" 1 second, and "!$name" waits for a key. A macro started
// from a macro replaces it; there is no return to the outer one.
void mac_run_command(const char* text)
{
    // While recording, the command only ends the recording, since recorder and player share
    // mac_buf.
    if (mac_recording) {
        dlg_message(msg_text(MSG(3552)), 0);
        mac_record_ctl(0, nullptr);
        return;
    }
    // Must be read before mac_play_ctl(0) below, which clears both flags.
    bool from_macro = mac_playing || loaded;
    int outer_pause = 0, outer_step = 0;
    bool outer = from_macro && (mac_pause_secs || mac_step_mode);
    if (outer) outer_pause = mac_pause_secs, outer_step = mac_step_mode;
    mac_play_ctl(0, nullptr);

    const char* p = text[0] == '!' ? text + 1 : text;
    int pause = 0, step = 0;
    if (p[0] >= '1' && p[0] <= '9' && p[1] == '!') pause = p[0] - '0', p += 2;
    else if (p[0] == '!') pause = 1, p++;
    else if (p[0] == '$') step = 1, p++;
    char name[FIO_NAME_SIZE];
    snprintf(name, sizeof name, "%s", p);
    if (!name[0] || !fio_check_macro_name(name, 0) || !readable(name)) {
        dlg_message(msg_text(MSG(1472)), 0);
        mac_pause_secs = mac_step_mode = 0;
        return;
    }
    // A pace set for the outer macro wins over the one written in the text, so a chain of macros
    // keeps the pace the user chose.
    if (outer) mac_pause_secs = outer_pause, mac_step_mode = outer_step;
    else mac_pause_secs = pause, mac_step_mode = step;
    int kept_pause = mac_pause_secs, kept_step = mac_step_mode;
    if (!mac_play_ctl(1, name)) {
        dlg_message(msg_text(MSG(1472)), 0);
        mac_pause_secs = mac_step_mode = 0;
        return;
    }
    snprintf(mac_file_name, sizeof mac_file_name, "%s", name);
    mac_pause_secs = kept_pause, mac_step_mode = kept_step;
    // Only a command given outside a macro becomes the last command text.
    if (!from_macro) snprintf(cmd_last_text, sizeof cmd_last_text, "%s", text);
}

// ------------------------------------------------------------ matching

static void end_playback() { mac_play_ctl(0, nullptr); }

// Moves to the next record that can answer the wanted input. 1: it lies unread at mac_buf_pos. 0:
// nothing to deliver, mostly because playback ended. -1: the user answers. -2: a question has no
// record of its own. -3: the level dialog opens. -4: a command run in between switched the input.
// Otherwise it is the code of a key record, which the caller must pass.
int mac_seek_kind(int wanted)
{
    if (!mac_playing || !loaded) return -1;
    for (;;) {
        // Esc ends the playback, as does a rest too short for a 12-byte head.
        if (inp_key_pressed(27) || mac_buf_pos + 12 > used_bytes()) {
            end_playback();
            return 0;
        }
        int c = word_at(mac_buf_pos + 4);
        // A level choice takes its own records only: anything else, a key
        // record too, belongs to the level dialog that opens instead.
        if (wanted == MAC_DLEVEL && c != MAC_DLEVEL && c != MAC_ICMD) return -3;
        if (c == MAC_KEY) return word_at(mac_buf_pos + 12);
        if (c == MAC_ICMD) {
            // Run at once, whatever input waits.
            int by_name = word_at(mac_buf_pos + 12) == 1;
            // A copy, because the command may end or replace the playback and so free the buffer
            // the text lies in.
            char text[CMD_TEXT_SIZE] = "";
            int index = -1;
            if (by_name) snprintf(text, sizeof text, "%s", (const char*)(mac_buf + mac_buf_pos + 16));
            else index = word_at(mac_buf_pos + 16);
            // Passed before the command runs, since its own inputs seek records too and must begin
            // with the one after it.
            pass_record();
            con_error = inp_back = inp_break = 0;
            sys_go_on = 1;
            // Cleared first, so that a hit found after cmd_execute comes from this command.
            inp_switch_hit = inp_switch2_hit = 0;
            cmd_execute(text, index, 1);
            if (inp_switch_hit || inp_switch2_hit) return -4;
            if (!mac_playing) return 0;
            continue;
        }
        if ((c == MAC_WAIT_KEY || c == MAC_WAIT_BOX) && c != wanted) {
            pass_record();
            // An input that is itself a wait goes to the user when the record is the other kind of
            // wait.
            if (wanted == MAC_WAIT_KEY || wanted == MAC_WAIT_BOX) return -1;
            continue;
        }
        if (c == MAC_PYES_NO) {
            if (wanted != MAC_YES_NO) {
                // Kept for the next question.
                pending_yes_no = word_at(mac_buf_pos + 12);
                pass_record();
                continue;
            }
            // A "PY-N" record reached by the question itself counts as a plain answer and stays in
            // place for mac_next_event.
            c = MAC_YES_NO;
        }
        // The record is left for a later input; mac_next_event then tries the kept answer.
        if (wanted == MAC_YES_NO && c != MAC_YES_NO) return -2;
        // An answer whose question did not come up this time is dropped, so the records behind it
        // still match.
        if (c == MAC_YES_NO && wanted != MAC_YES_NO) {
            pass_record();
            continue;
        }
        if (c != wanted) {
            if (wanted == MAC_CMD) {
                sys_go_on = 0;
                inp_break = 1;
                return 0;
            }
            // end_playback empties mac_file_name, so the name is kept aside and put back for the
            // message.
            char name[MAC_NAME_SIZE];
            snprintf(name, sizeof name, "%s", mac_file_name);
            end_playback();
            snprintf(mac_file_name, sizeof mac_file_name, "%s", name);
            message_with_name(MSG(3555), 0);
            mac_file_name[0] = 0;
            return 0;
        }
        // A zero in the third head word hands this input to the user. The record is passed and the
        // buffer stays loaded, so that mac_confirm_stop can go on with the next one.
        if (word_at(mac_buf_pos + 8) == 0) {
            pass_record();
            mac_playing = 0;
            return -1;
        }
        return 1;
    }
}

// Recognises the answer the hooks give for -4: result 1 with key 0, while the switch flags are
// still set.
bool mac_played_switch(int played, int key)
{
    return played == 1 && key == 0 && !sys_go_on && (inp_switch_hit || inp_switch2_hit);
}

// The pointer leads into mac_buf and holds only until the buffer is freed. The hooks read their
// data first, as their offsets count from mac_buf_pos.
const int32_t* mac_take_record()
{
    if (!loaded || mac_buf_pos + 12 > used_bytes()) return nullptr;
    const int32_t* r = (const int32_t*)(mac_buf + mac_buf_pos);
    pass_record();
    return r;
}

// ------------------------------------------------------------ delivering

int mac_next_event(int kind, char* text, int16_t* shorts, int* ints, double* reals)
{
    if (kind == MAC_CMD) {
        con_error = inp_back = inp_break = 0;
        sys_go_on = 1;
    }
    int r = mac_seek_kind(kind);
    // Returns 1 without filling the outputs; the caller has to look at the switch flags.
    if (r == -4) return 1;
    if (r == -3) return 0;
    // The kept answer serves one question and is then forgotten.
    if (r == -2 && kind == MAC_YES_NO && pending_yes_no >= 0) {
        if (ints) ints[0] = pending_yes_no;
        pending_yes_no = -1;
        return 1;
    }
    if (r <= 0) return r;
    if (r >= 4 && r <= 8) {
        // Where a command is awaited, a key record comes back as index -2 with empty text. For
        // other inputs code 4 acts as a break and 5 as a step back, as if the user had pressed the
        // key.
        if (kind == MAC_CMD) {
            if (ints) ints[0] = -2;
            if (text) text[0] = 0;
        } else if (r == 4 || r == 5) {
            sys_go_on = 0;
            if (r == 4) inp_break = 1;
            else inp_back = 1;
        }
        pass_record();
        return r;
    }
    const uint8_t* d = mac_buf + mac_buf_pos + 12;
    auto i32 = [d](int k) {
        int32_t v;
        memcpy(&v, d + 4 * k, 4);
        return v;
    };
    auto f64 = [d](int at) {
        double v;
        memcpy(&v, d + at, 8);
        return v;
    };
    // A typed text may fill a whole line; names and commands fit 256 bytes.
    int room = kind == MAC_STR ? MAC_LINE_MAX + 1 : MAC_TEXT_OUT;
    auto copy_text = [text, room](const uint8_t* from) {
        if (text) snprintf(text, room, "%s", (const char*)from);
    };
    switch (kind) {
    case MAC_CHAR: case MAC_YES_NO: case MAC_MENU:
        if (ints) ints[0] = i32(0);
        // A question with its own record cancels an older kept answer.
        if (kind == MAC_YES_NO) pending_yes_no = -1;
        break;
    case MAC_STR: case MAC_FILE: case MAC_LEVEL: case MAC_IFILE: copy_text(d); break;
    case MAC_DLEVEL: copy_text(d), r = -2; break;
    case MAC_SHORT: case MAC_INT: case MAC_DOUBLE: {
        int n = i32(0);
        // Limits what is written into the caller's arrays, whatever count the record states.
        if (n > MAC_VALUES_READ_MAX) n = MAC_VALUES_READ_MAX;
        for (int k = 0; k < n; k++) {
            // Values follow the count word: real 2 starts at byte 4 + 8 * 2 = 20, integer 2 is
            // word 3. A short fills a whole word here.
            if (kind == MAC_DOUBLE && reals) reals[k] = f64(4 + 8 * k);
            if (kind == MAC_INT && ints) ints[k] = i32(1 + k);
            if (kind == MAC_SHORT && shorts) shorts[k] = (int16_t)i32(1 + k);
        }
        break;
    }
    case MAC_CMD:
        // A first word of 2 means the command is given by table index; otherwise the text follows
        // and the index is -1.
        if (i32(0) == 2) {
            if (ints) ints[0] = i32(1);
            if (text) text[0] = 0;
        } else {
            copy_text(d + 4);
            if (ints) ints[0] = -1;
        }
        inp_key_ready = con_error = inp_pending_key = inp_back = inp_break = 0;
        sys_go_on = 1;
        break;
    case MAC_ZOOM:
        if (ints) ints[0] = i32(0);
        for (int k = 0; k < 4 && reals; k++) reals[k] = f64(4 + 8 * k);
        break;
    case MAC_REGION:
        for (int k = 0; k < 4 && reals; k++) reals[k] = f64(8 * k);
        break;
    case MAC_GLIB:
        file_preset_active = 1;
        if (ints) ints[0] = i32(0), ints[1] = i32(0) == 1 ? i32(1) : 0;
        copy_text(d + 8);
        break;
    case MAC_TRANSF:
        if (ints) ints[0] = i32(0);
        for (int k = 0; k < 12 && reals; k++) reals[k] = f64(4 + 8 * k);
        break;
    default: break;
    }
    if (mac_playing) pass_record();
    return r;
}

// ------------------------------------------------------------ after the input

int mac_confirm_stop(int result)
{
    // Called with the hook's result once the input is done; only -1, an input the user answered,
    // needs a decision. With no macro loaded it becomes 0.
    if (result != -1) return result;
    if (!loaded) return 0;
    if (sys_go_on) {
        mac_playing = 1;
        return result;
    }
    // The user broke off the input. The flags are set aside because the question is an input too
    // and needs a running state.
    uint8_t kept_break = inp_break, kept_back = inp_back, kept_key = inp_pending_key;
    inp_break = inp_back = inp_pending_key = 0;
    sys_go_on = 1;
    char question[MAC_NAME_SIZE + 100];
    msg_format(question, sizeof question, MSG(3550), "s", mac_file_name);
    uint8_t yes = 1;
    dlg_ask_yes_no(1, &yes, question);
    // Breaking off the question counts as yes. The caller then gets the user's own break back; on
    // a no it is dropped and the macro goes on.
    if (yes || !sys_go_on) {
        end_playback();
        sys_go_on = 0;
        inp_break = kept_break, inp_back = kept_back, inp_pending_key = kept_key;
    } else {
        mac_playing = 1;
        inp_break = inp_back = inp_pending_key = 0;
        sys_go_on = 1;
    }
    return result;
}

void mac_step_pause()
{
    if (!mac_playing) return;
    if (inp_key_pressed(27)) return end_playback();
    if (mac_step_mode) {
        if (inp_wait_key() == 27) end_playback();
        return;
    }
    // Slept in slices of 50 ms so that Esc is noticed soon: a pause of 2 seconds is 40 slices.
    for (int waited = 0; waited < mac_pause_secs * 1000; waited += 50) {
        Sleep(50);
        if (inp_key_pressed(27)) return end_playback();
    }
}
