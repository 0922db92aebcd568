// The command loop, the nested loop and hot keys.
#include <cstdio>
#include <cstring>

#include "command/cmd_loop.h"
#include "command/help_viewer.h"
#include "command/inp_measure.h"
#include "command/mac.h"
#include "core/con_menus.h"
#include "core/con_reader.h"
#include "core/con_tables.h"
#include "core/expr_eval.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_start.h"
#include "model2d/v3d_values.h"
#include "model2d/view_cmds.h"
#include "ui/cfgdlg.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

// Reads commands and feeds them to cmd_execute, one per pass of the main or the nested loop.
// take_command fills a Reading from a pending key, the macro, a waiting menu text or the command
// line, then clears the input flags so that the command starts fresh. cmd_run_hot_key is the other
// way in: it runs a bound command while an input waits and puts the interrupted state back.
// cmd_main_loop_start has to run before the first pass, because it prepares the flags that pass
// relies on.
enum { MAC_KIND_COMMAND = 9, INDEX_LOOKUP = -1, INDEX_NOTHING = -2 };

// Set once a command has been read since the start: before that a resize
// during the read is taken as a break.
static bool command_read;
// True until the first pass ends; an interruption left by that pass becomes a break instead of a
// rebuild at the next read.
static bool first_pass;

// What one reading of a command gave.
struct Reading {
    char text[CMD_TEXT_SIZE];
    int index;            // from a macro's command record, else INDEX_LOOKUP
    bool from_macro;      // the macro delivered this command
    bool suspended;       // playback waits while the user types this one
};

// Call it only after the text is in the Reading, as it erases cmd_pending_text and the pending key
// the text came from.
static void clear_for_command()
{
    cmd_pending_text[0] = 0;
    inp_key_ready = con_error = inp_pending_key = inp_back = inp_break = 0;
    sys_go_on = 1;
}

// Playback that paused for one typed command goes on after that command has run.
static void resume_playback(const Reading& r)
{
    inp_back = 0;
    sys_go_on = 1;
    if (r.suspended) mac_playing = 1;
}

// Asks the macro for the next command.  True when it delivered one.
static bool command_from_macro(Reading& r)
{
    int ints[4] = {INDEX_LOOKUP, 0, 0, 0};
    int16_t shorts[4] = {};
    double reals[4] = {};
    int got = mac_next_event(MAC_KIND_COMMAND, r.text, shorts, ints, reals);
    if (got >= 1) {
        // A recorded text wins over the recorded index, which counts only when the text is empty.
        r.index = r.text[0] ? INDEX_LOOKUP : ints[0];
        r.from_macro = true;
        return true;
    }
    // A negative answer pauses the macro for one typed command; at 0 nothing is marked for
    // resuming. In both cases the user is asked next, so waiting texts and keys are dropped.
    if (got < 0) {
        mac_playing = 0;
        r.suspended = true;
    } else {
        mac_play_ctl(0, nullptr);
    }
    cmd_pending_text[0] = 0;
    inp_pending_key = 0;
    return false;
}

// Reads until a text or a key comes: from the macro, a waiting menu text or
// the command line (pre-filled with prefill).  nested: the nested loop's
// prompt and no first-command rule.
static void read_command(Reading& r, const char* prefill, bool nested)
{
    for (;;) {
        r.text[0] = 0;
        con_error = inp_back = inp_break = 0;
        sys_go_on = 1;
        dlg_close_all();
        // The interface is rebuilt here, at the top of a turn, with the dialogs already closed.
        if (inp_interrupted) {
            inp_interrupted = 0;
            cmd_pending_text[0] = 0;
            win_ui_rebuild(0);
        }
        if (nested) {
            prompt_print(msg_text(MSG(3675)));
        } else {
            scr_prompt_clear();
            prompt_append(msg_text(MSG(2055)));
            prompt_append(" ");
            prompt_print("");
        }
        if (mac_playing && command_from_macro(r)) return;
        if (cmd_pending_text[0]) return;
        // Cut to 77 characters, the limit of a typed command. Enter on the untouched prefill runs
        // that text again.
        snprintf(r.text, CMD_TEXT_MAX + 1, "%s", prefill);
        prompt_read_text(321, r.text);
        if (inp_back) inp_break = 1;
        // A read that stopped without giving a reason counts as a break.
        if (!sys_go_on && !inp_break && !con_error && !inp_interrupted) inp_break = 1;
        if (inp_interrupted) {
            // The flag stays set, so the next turn rebuilds the interface. Before the first
            // command it is cleared below instead, and the next turn only prompts again.
            if (nested || command_read) continue;
            inp_interrupted = 0;
            inp_break = 1;
            sys_go_on = 0;
        }
        // A plain break just prompts again, but a pending key must get back to take_command, which
        // turns it into a command text.
        if (inp_break && !inp_pending_key) continue;
        return;
    }
}

// The control-key binding's text for code, or null.
static const char* ctrl_binding(int code)
{
    for (int i = 0; i < cmd_ctrl_key_count; i++)
        if (cmd_ctrl_keys[i].code == code) return cmd_ctrl_keys[i].command;
    return nullptr;
}

// Reads one command and leaves its text in r.
static void take_command(Reading& r, const char* prefill, bool nested)
{
    r.text[0] = 0;
    r.index = INDEX_LOOKUP;
    r.from_macro = r.suspended = false;
    // Dropping the waiting keys makes sure that read_command runs and does the rebuild.
    if (inp_interrupted) inp_key_ready = inp_pending_key = 0;
    if (!inp_pending_key && !inp_key_ready) read_command(r, prefill, nested);
    if (inp_pending_key == CMD_PENDING_MENU_TEXT && !nested) {
        snprintf(r.text, sizeof r.text, "%s", cmd_menu_text);
        cmd_menu_text[0] = 0;
    } else if (inp_pending_key) {
        // A key without a binding leaves r.text as it was read.
        if (const char* bound = ctrl_binding(inp_pending_key)) snprintf(r.text, sizeof r.text, "%s", bound);
    } else if (cmd_pending_text[0]) {
        snprintf(r.text, sizeof r.text, "%s", cmd_pending_text);
    }
    command_read = true;
    clear_for_command();
}

void cmd_main_loop_start()
{
    bool interrupted = false;
    // Gives each start-up step fresh flags, while interrupted remembers the event for the end of
    // the start.
    auto check = [&interrupted] {
        if (cmd_startup_interrupted || inp_interrupted || !sys_go_on) {
            cmd_startup_interrupted = inp_interrupted = inp_pending_key = inp_back = inp_break = 0;
            sys_go_on = 1;
            interrupted = true;
        }
    };
    check();
    sys_check_dirs(2);
    check();
    if (sys_flags & 4) {
        // The information text of the first start, in the viewer.
        char name[MSG_NAME_SIZE], path[SYS_DIR_SIZE + MSG_NAME_SIZE];
        msg_lang_file(name, "info.*", 1);
        snprintf(path, sizeof path, "%s%s", sys_help_dir, name);
        dlg_view_text_file(path, 2);
        // Also switches off the two tests below: with sys_flags 7 only the information text is
        // shown.
        sys_flags = 0;
    }
    check();
    if (sys_flags & 1) help_show_upgrades();
    check();
    if (sys_flags & 2) cfgdlg_restore_menus(1);
    check();
    // Without the service the answer is 1 and file_open(0) still runs; only -1 holds it back.
    int recovered = cmd_host.recover_backups ? cmd_host.recover_backups(0, nullptr) : 1;
    if (recovered != -1 && cmd_host.file_open) cmd_host.file_open(0);
    cmd_last_text[0] = 0;
    if (interrupted || cmd_startup_interrupted || inp_interrupted) {
        cmd_startup_interrupted = inp_interrupted = 0;
        sys_go_on = 0;
        inp_break = 1;
    }
    // Has to follow the block above, which would clear the flag again. The first read then finds
    // inp_interrupted set and rebuilds the interface.
    if (cmd_imenu_reloaded) {
        cmd_imenu_reloaded = 0;
        inp_interrupted = 1;
    }
    sys_flags = 0;
    command_read = false;
    first_pass = true;
}

void cmd_main_loop_pass()
{
    Reading r;
    take_command(r, cmd_last_text, false);
    if (r.index != INDEX_NOTHING) cmd_execute(r.text, r.from_macro ? r.index : INDEX_LOOKUP, 0);

    if (con_error == 96 || cmd_open_request > 2) {
        // Copied and cleared before the call, so a request made while the file opens is not wiped.
        // Request 1 opens with mode 2 and request 2 with mode 6; other values are only cleared.
        int request = cmd_open_request;
        con_error = 0;
        cmd_open_request = 0;
        if (cmd_host.file_open && request == 1) cmd_host.file_open(2);
        else if (cmd_host.file_open && request == 2) cmd_host.file_open(6);
    }
    resume_playback(r);
    if (first_pass && inp_interrupted) {
        inp_interrupted = 0;
        inp_break = 1;
        sys_go_on = 0;
    }
    first_pass = false;
    win_update_title();
}

void cmd_main_loop()
{
    cmd_main_loop_start();
    for (;;) cmd_main_loop_pass();
}

int cmd_nested_loop(int mode)
{
    char prefill[CMD_TEXT_SIZE];
    // Serves mode 1 alone, which offers the same name at each prompt. Other modes use
    // cmd_last_text, which is emptied below, so their first prompt is blank.
    snprintf(prefill, sizeof prefill, "%s", cmd_last_name);
    if (mode == 1 && cmd_count > CMD_SOLID_EDIT) snprintf(prefill, sizeof prefill, "%s", cmd_table[CMD_SOLID_EDIT].name);
    cmd_nested = mode;
    if (mode == 1) win_show_coords(1);
    cmd_last_text[0] = 0;
    for (;;) {
        Reading r;
        take_command(r, mode == 1 ? prefill : cmd_last_text, true);
        // Leading blanks are dropped here too, so that the command that ends
        // the loop is known however it was typed.
        char* text = r.text;
        while (*text == ' ') text++;
        int index = r.from_macro && r.index >= 0 ? r.index : cmd_find(text);
        // With refuse 1 a command of the wrong view gets a message; the view is not switched under
        // the command that opened this loop.
        int check = v3d_check_cmd_view(index, 1, v3d_active);
        // The ending command is not executed. cmd_nested goes back to 0 so that the nesting rule
        // no longer applies to later commands.
        if (check == 2) {
            cmd_nested = 0;
            return 1;
        }
        // A typed command is passed without its index, because cmd_execute handles the prefixes
        // only when it looks the text up itself.
        if (check == 1) cmd_execute(text, (mac_playing || r.suspended) ? index : INDEX_LOOKUP, 0);
        resume_playback(r);
    }
}

// ------------------------------------------------------------ hot keys

enum { KEY_MENU_NOW = 186 };

static bool is_help(int index) { return index == CMD_HELP || index == CMD_HELP_COMMAND || index == CMD_HELP_INPUT; }

int cmd_run_hot_key(int code)
{
    // An open dialog refuses the key, and the flags are reset so that its own input goes on.
    if (inp_dialog_open) {
        dlg_message(msg_text(MSG(3543)), 1);
        sys_go_on = 1;
        inp_pending_key = inp_break = inp_back = 0;
        return 0;
    }
    XDrawableRec* kept_drawable = cur_drawable;
    XDrawableRec* kept_window = drawing_window;
    // The command may run inputs of its own that change these flags, so the interrupted input gets
    // its values back at the end.
    uint8_t kept_allowed = inp_switch_allowed, kept_allowed2 = inp_switch2_allowed;
    uint8_t kept_running = cmd_hot_running;
    // Cleared first, so that a hit found afterwards comes from this key; unlike the allowed flags,
    // the hits are not restored.
    inp_switch_hit = inp_switch2_hit = 0;
    if (sys_go_on) {
        char text[CMD_TEXT_SIZE] = "";
        if (code == KEY_MENU_NOW) {
            // The first character, the "_", is skipped; hot 1 already asks cmd_execute for
            // escape-first.
            if (cmd_pending_text[0]) snprintf(text, sizeof text, "%s", cmd_pending_text + 1);
        } else if (code < 32) {
            if (const char* bound = ctrl_binding(code)) snprintf(text, sizeof text, "%s", bound);
        } else {
            for (int i = 0; i < cmd_fkey_count; i++)
                if (cmd_fkeys[i].code == code) {
                    snprintf(text, sizeof text, "%s", cmd_fkeys[i].command);
                    break;
                }
        }
        cmd_pending_text[0] = 0;
        int index = cmd_find(text);
        if (v3d_check_cmd_view(index, 1, v3d_active) == 1) {
            // While one hot-key command runs, a second is dropped unless view_busy is set or it is
            // a drawing or input switch. Help may also run on top, but only once: with
            // cmd_hot_help_running 0 it passes, with 1 it is blocked.
            bool blocked = cmd_hot_running && !(is_help(index) && !cmd_hot_help_running) && !view_busy &&
                           index != CMD_SWITCH2 && index != CMD_SWITCH;
            if (!blocked) {
                cmd_hot_running = 1;
                if (is_help(index)) cmd_hot_help_running = 1;
                cmd_execute("", index, 1);
                cmd_hot_help_running = 0;
            }
        }
    }
    cur_drawable = kept_drawable;
    drawing_window = kept_window;
    inp_switch_allowed = kept_allowed;
    inp_switch2_allowed = kept_allowed2;
    // Inside another hot-key command this puts back 1, so the outer one still counts as running;
    // the outermost puts back 0.
    cmd_hot_running = kept_running;
    return 0;
}

int cmd_ctrl_key_switches_drawing(int code)
{
    const char* bound = ctrl_binding(code);
    if (!bound) return 0;
    // cmd_find folds its argument in place, so the binding itself must not be handed to it.
    char text[CMD_TEXT_SIZE];
    snprintf(text, sizeof text, "%s", bound);
    return cmd_find(text) == CMD_DRAWINGS;
}

static void quit_from_input(int close) { cmd_quit_or_close((uint8_t)close); }

void cmd_connect_input()
{
    inp_command_loop.run_hot_key = cmd_run_hot_key;
    inp_command_loop.quit_or_close = quit_from_input;
    win_session_end_hook = cmd_session_end;
    // "Ll" and "La" of a typed expression: the last distance and angle measured.
    expr_host.last_distance = &inp_last_distance;
    // The address is stored, not the value, so an expression can read the latest measurement.
    expr_host.last_angle = &inp_last_measured_angle;
    mac_connect();
}
