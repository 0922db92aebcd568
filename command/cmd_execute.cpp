// The executor, the lookup, the view and nesting check, the dispatcher and
// the small flag commands.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "command/cmd_loop.h"
#include "command/inp_point.h"
#include "command/mac.h"
#include "command/panel_menu.h"
#include "core/con_menus.h"
#include "core/con_reader.h"
#include "core/con_tables.h"
#include "core/msg_catalog.h"
#include "core/sys_start.h"
#include "core/util_hidden.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/lev_table.h"
#include "model2d/v3d_values.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"
#include "core/msg_format.h"

// Turns a command text or a table index into a run of that command. cmd_execute strips blanks and
// prefixes, finds the index with cmd_find, asks v3d_check_cmd_view, applies the record's policies
// and hands over to cmd_dispatch, which calls cmd_host.run or tries the word as a hidden keyword.
// Because a hot key can start a command inside another, cmd_execute and cmd_dispatch keep shared
// values in locals and put them back afterwards. The flag commands reach the waiting input only
// through its flags.
char cmd_last_text[CMD_TEXT_SIZE];
char cmd_menu_text[CMD_TEXT_SIZE];
char cmd_last_name[CMD_NAME_SIZE];
int cmd_current = -1;   // no command runs: the help key shows the manual from its start
uint8_t cmd_open_request;
uint8_t cmd_hot_running;
uint8_t cmd_hot_help_running;
uint8_t cmd_unknown_seen;
CmdHost cmd_host;
char cmd_not_built_call[128];

// Depth of cmd_dispatch calls (a hot-key command runs inside another) and
// whether the running one has said that it is not built.
static int dispatch_depth;
static bool not_built_shown;

static bool valid_number(int n) { return n >= 0 && n < cmd_count; }

static void copy_text(char* out, const char* text) { snprintf(out, CMD_TEXT_SIZE, "%s", text); }

// The comparison is exact after A to Z are folded, so the caller's buffer is changed and must be
// writable. A leading "_" still takes part in it; cmd_execute cuts the prefix off first. An
// overlong text gives -1 before anything is folded.
int cmd_find(char* text)
{
    const char* name = text[0] == '_' ? text + 1 : text;
    if (name[0] == '@' || name[0] == '!') return -1;
    if (strlen(text) > CMD_NAME_MAX) return -1;
    for (char* p = text; *p; p++)
        if (*p >= 'A' && *p <= 'Z') *p = (char)(*p - 'A' + 'a');
    for (int i = 0; i < cmd_count; i++)
        if (!strcmp(cmd_table[i].name, text)) return i;
    return -1;
}

// A number outside the table counts as kind 1, so prefixed texts and unknown words pass in either
// view. Kind 2 needs the 2D view and kind 3 the 3D one: kind 3 with in_3d 0 is refused when refuse
// is set, otherwise the view is switched and the answer is 1.
int v3d_check_cmd_view(int number, int refuse, int in_3d)
{
    int kind = 1, nested = 0;
    if (valid_number(number)) kind = cmd_table[number].kind, nested = cmd_table[number].nested;
    // Comes before the refusal below, which would otherwise stop a kind 3 command that ends the
    // nested loop.
    if (cmd_nested == 1 && nested == 2) return 2;
    if (cmd_nested && (kind == 3 || (nested & 1))) {
        dlg_message(msg_text(MSG(3674)), 1);
        return 0;
    }
    if (kind == 1 || (kind == 3 && in_3d) || (kind == 2 && !in_3d)) return 1;
    if (refuse) {
        dlg_message(msg_text(MSG(4105)), 1);
        return 0;
    }
    if (cmd_host.switch_view) cmd_host.switch_view(kind, 1, 1);
    return 1;
}

int cmd_unknown_word(const char* text)
{
    cmd_unknown_seen = 1;
    return sys_run_hidden_keyword(text);
}

int cmd_dispatch(int number, char* text)
{
    if (valid_number(number)) snprintf(cmd_last_name, sizeof cmd_last_name, "%s", cmd_table[number].name);
    if (number >= 0 && number < CMD_NUMBER_COUNT) {
        // The flag belongs to one dispatch: a command run inside another starts with its own
        // false, and the outer one gets its value back.
        bool kept_shown = not_built_shown;
        not_built_shown = false;
        dispatch_depth++;
        if (cmd_host.run) cmd_host.run(number);
        dispatch_depth--;
        not_built_shown = kept_shown;
        win_update_title();
        // A block opened or closed in place, also by undo and redo.
        win_show_coords(2);
        // The 0 keeps undo and redo out of cmd_last_text, so Enter still repeats the command
        // before them.
        return number == CMD_REDO || number == CMD_UNDO ? 0 : 1;
    }
    int result = cmd_unknown_word(text);
    if (!result) dlg_message(msg_text(MSG(3526)), 1);
    win_update_title();
    return result;
}

// The "@" and "!" prefixes: a graphic panel and a macro.
static int run_prefixed(const char* text, int hot)
{
    // A hot key may open a panel but not start a macro. cmd_execute returns straight after this
    // call, so a panel's text has to be stored for Enter here.
    if (text[0] == '@') {
        if (cmd_run_panel(text + 1)) copy_text(cmd_last_text, text);
        file_preset_active = 0;
    } else if (hot) {
        dlg_message(msg_text(MSG(2971)), 1);
    } else {
        mac_run_command(text);
    }
    return 0;
}

int cmd_execute(const char* given, int index, int hot)
{
    bool escape_first = hot != 0;
    XDrawableRec* kept_drawable = cur_drawable;
    cur_drawable = drawing_window;
    char text[CMD_TEXT_SIZE];
    if (index < 0) while (*given == ' ') given++;
    copy_text(text, given);
    // A hot key without a known command arrives as an empty text with index -1 and ends here
    // without effect.
    if (index < 0 && !text[0]) {
        cur_drawable = kept_drawable;
        return 0;
    }
    // Recorded before the prefix is cut and the name folded, so the recorder still sees the "_".
    mac_record_command(text, index, hot);
    if (index < 0) {
        if (text[0] == '_') {
            // The count includes the terminator: for "_line" five bytes move, the four letters and
            // the zero.
            memmove(text, text + 1, strlen(text));
            escape_first = true;
        }
        if (text[0] == '@' || text[0] == '!') {
            int result = run_prefixed(text, hot);
            cur_drawable = kept_drawable;
            return result;
        }
        index = cmd_find(text);
    }
    if (!hot) drw_reset_transient();
    bool playing = mac_playing != 0;
    // With refuse 0 a wrong view is switched, so only the nesting rule can answer 0 here.
    // cmd_run_hot_key has already made its own check, with refuse 1.
    if (!hot && v3d_check_cmd_view(index, 0, v3d_active) == 0) {
        cur_drawable = kept_drawable;
        return 1;
    }

    // Escape-first: this pass ends the running input, the next one runs the
    // command (pending key 64).
    bool esc_applied = escape_first && valid_number(index) && cmd_table[index].escfirst != 0;
    // If "_line" names a record with escfirst set, "line" goes to cmd_menu_text and "esc" is
    // dispatched now. The next take_command of the main loop fetches "line", which has no prefix
    // and hot 0 and so is not put off again. From here on the record in use is that of "esc".
    if (esc_applied) {
        copy_text(cmd_menu_text, cmd_table[index].name);
        strcpy(text, "esc");
        index = cmd_find(text);
    }

    const CommandRecord* record = valid_number(index) ? &cmd_table[index] : nullptr;
    int kept_current = cmd_current, kept_switch = cmd_switch_mode;
    if (record) {
        if (record->number != -1) cmd_current = record->number;
        if (record->switch_policy == 0) cmd_switch_mode = -8;
        if (!hot) {
            // A hot-key command does not advance the step, so its changes stay in the step of the
            // command it interrupts.
            if (record->kind == 2 && record->undo) ent_undo_step++;
            if (record->switch_policy == 1) cmd_switch_mode = -1;
            inp_point_state = 0;
            if (!v3d_active && record->level) lev_auto_select(record->level);
        }
    }

    int result = cmd_dispatch(index, text);

    // With a key pending, read_command returns on a break instead of prompting again, which lets
    // the stored command run next.
    if (esc_applied) inp_pending_key = CMD_PENDING_MENU_TEXT;
    if (record) {
        cmd_current = kept_current;
        // Only the -8 of policy 0 is taken back here; a mode set under another policy is still in
        // place when drw_switch_pending runs.
        if (record->switch_policy == 0) cmd_switch_mode = kept_switch;
        if (!hot) {
            if (cmd_host.autosave) cmd_host.autosave(nullptr);
            if (record->switch_policy) drw_switch_pending();
        }
    }
    // Played commands, hot keys, "esc" and commands that answer 0 leave the former text for Enter.
    if (!playing && result && !hot && strcmp(text, "esc")) copy_text(cmd_last_text, text);
    if (!hot) drw_reset_transient();
    // Backing out of a hot-key command must not end the input it interrupted. cmd_break sets
    // inp_break instead, so a real break still gets through.
    if (hot && inp_back) inp_back = 0, sys_go_on = 1;
    cur_drawable = kept_drawable;
    return result;
}

// ------------------------------------------------------------ flag commands

void cmd_break() { sys_go_on = 0, inp_break = 1; }

// Does nothing unless the running input accepts a switch; then the cleared sys_go_on ends that
// input and the hit flag gives the reason.
void cmd_input_switch()
{
    if (inp_switch_allowed) inp_switch_hit = 1, sys_go_on = 0;
}

void cmd_input_switch2()
{
    if (inp_switch2_allowed) inp_switch2_hit = 1, sys_go_on = 0;
}

// ------------------------------------------------------------ not built yet

void cmd_not_built_show(const char* what, const char* call)
{
    snprintf(cmd_not_built_call, sizeof cmd_not_built_call, "%s", call ? call : what);
    if (dispatch_depth > 0) not_built_shown = true;
    char text[CMD_TEXT_SIZE + 80];
    msg_format(text, sizeof text, MSG(7001), "s", what);
    sys_log("%s\n", text);
    dlg_message(text, 1);
}

void cmd_not_built(const char* function, const char* format, ...)
{
    char args[96];
    va_list ap;
    va_start(ap, format);
    vsnprintf(args, sizeof args, format, ap);
    va_end(ap);
    // Kept even when no message follows: "f" with format "(%d)" and 3 is stored as "f(3)".
    snprintf(cmd_not_built_call, sizeof cmd_not_built_call, "%s%s", function, args);
    if (dispatch_depth == 0) {
        char text[CMD_TEXT_SIZE + 80];
        msg_format(text, sizeof text, MSG(7001), "s", function);
        sys_log("%s\n", text);
        return;
    }
    if (not_built_shown) return;
    // cmd_not_built_show writes into cmd_not_built_call, so it needs a copy; source and target of
    // snprintf must not overlap.
    char call[sizeof cmd_not_built_call];
    snprintf(call, sizeof call, "%s", cmd_not_built_call);
    cmd_not_built_show(cmd_last_name, call);
}
