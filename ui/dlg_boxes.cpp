// Message boxes, the yes/no question and the error boxes of typed numbers,
// with their macro frame: during playback a recorded answer replaces the
// box, during recording the box offers fewer buttons and is recorded as one
// event.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/con_reader.h"
#include "core/expr_eval.h"
#include "core/msg_catalog.h"
#include "model2d/scr_output.h"
#include "ui/dlg_internal.h"
#include "ui/dlg_macro.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"

namespace {

// The macro frame every box runs in.
struct BoxFrame {
    int recording = 0;
    int played = 0;
};

// Steps before the box; true when a macro acknowledges it (nothing shown).
bool frame_begin(BoxFrame& b, int kind)
{
    // The flag is saved before it is cleared, because frame_end restores recording from
    // b.recording; the other way round, recording would stay off after the first box.
    b.recording = mac_recording;
    if (mac_recording) inp_dialog_open = 1;
    mac_recording = 0;
    if (!mac_playing) return false;
    b.played = dlg_mac_next_event(kind, nullptr, nullptr);
    // A result of 1 or more counts as the acknowledgement. With -1 playback ends and the box is
    // shown; with 0 or -2 the box is shown too, but playback stays on.
    if (b.played >= 1) return true;
    if (b.played == -1) mac_playing = 0;
    return false;
}

// Must follow frame_begin on both paths, box shown or not; without it recording would stay
// switched off and inp_dialog_open could stay set.
void frame_end(BoxFrame& b)
{
    // A recorded box offers OK alone, so a step back or pending key that came in meanwhile is
    // dropped and the caller carries on as after OK.
    if (b.recording) {
        sys_go_on = 1;
        inp_pending_key = 0;
        inp_back = 0;
    }
    dlg_mac_confirm_stop(b.played);
    mac_recording = b.recording;
    inp_dialog_open = 0;
    // Kind 13 is also what the message boxes pass to frame_begin, so playback asks for the same
    // kind of event that recording writes. An acknowledgement carries no values, hence the null
    // pointers and the count 0.
    if (b.recording) dlg_mac_record_event(13, nullptr, nullptr, 0);
}

struct Buttons {
    // Item numbers from dlg_add_button; -1 stays where a button was left out.
    int ok = -1, back = -1, cancel = -1;
};

// The title, a row break before the buttons, and OK (step back and cancel
// unless a macro is being recorded).
Buttons add_buttons(DialogForm** f, bool recording)
{
    Buttons b;
    dlg_add_row_break(f);
    int n = recording ? 1 : 3;
    b.ok = dlg_add_button(f, 3, msg_text(MSG(2853)), "", 0, 0, n, 1, DLG_F_FOCUS, -1);
    if (!recording) {
        b.back = dlg_add_button(f, 3, msg_text(MSG(2839)), "", 0, 0, 3, 2, 0, -1);
        b.cancel = dlg_add_button(f, 3, msg_text(MSG(2837)), "", 0, 0, 3, 3, 0, -1);
    }
    return b;
}

// Nothing is returned: OK leaves the input state as it is, while cancel and step back clear
// sys_go_on and set inp_break or inp_back, which callers test afterwards. The loop has no break,
// so it ends when dlg_run returns zero, after mode was set to 0 here.
void run_box(DialogForm* f, const Buttons& b)
{
    int mode = 2, item, value;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&mode, f, &item, &value, text)) {
        // A value of -1 means that no button fired in this round. The step back test below still
        // looks at inp_back then, so a step back made without the button closes the box as well.
        bool fired = value != -1;
        if (fired && item == b.ok) {
            mode = 0;
        } else if (fired && item == b.cancel) {
            sys_go_on = 0;
            inp_break = 1;
            mode = 0;
        } else if ((fired && item == b.back) || inp_back) {
            sys_go_on = 0;
            inp_back = 1;
            mode = 0;
        }
    }
}

// The lines of a long text at most limit characters each, broken at blanks.
std::vector<std::string> wrap(const char* text, int limit)
{
    std::vector<std::string> lines;
    std::string s = text ? text : "";
    int len = (int)s.size();
    // With limit 6, "move the line" is cut at the blanks at 4 and 8 and gives "move", "the" and
    // "line". The limit must be above zero, or p would not advance.
    for (int p = 0; p < len;) {
        std::string line;
        if (p + limit > len) {
            line = s.substr(p);
            p = len;
        } else {
            int j = -1;
            // Searching downwards finds the last blank that fits. Stopping at 2 keeps the blank
            // left at the front by the previous cut from being taken as the next break.
            for (int k = limit; k >= 2; k--)
                if (s[p + k] == ' ') {
                    j = k;
                    break;
                }
            // A word without a blank in reach is cut hard at the limit.
            int step = j > 0 ? j : limit;
            line = s.substr(p, step);
            p += step;
        }
        if (line.size() > 1 && line[0] == ' ') line.erase(0, 1);
        lines.push_back(line);
    }
    return lines;
}

void add_wrapped_labels(DialogForm** f, const char* text, int limit)
{
    // A null text becomes one empty label here; wrap would return no lines for it, and the form
    // would get no label.
    if ((int)strlen(text ? text : "") < limit) {
        dlg_add_label(f, text ? text : "", -1, -1);
        return;
    }
    for (const std::string& line : wrap(text, limit)) dlg_add_label(f, line.c_str(), -1, -1);
}

// The text must not be null, since strlen reads it directly; dlg_message passes an empty string
// instead.
void prompt_message(const char* text)
{
    scr_prompt_clear();
    scr_beep();
    char shown[80];
    snprintf(shown, sizeof shown, "%.*s", strlen(text) > 80 ? 78 : 80, text);
    prompt_append(shown);
    scr_prompt_cursor_on();
    for (;;) {
        int k = inp_wait_key();
        // A character acknowledges the message and is also the first of
        // what the user types next (the command after "Nothing to undo").
        if (k > 32 && k <= 126) evt_put_back_key(k);
        // A blank closes the message but was not put back above, so it does not become the first
        // character of the next input.
        if (k == 13 || k == 10 || k == 8 || k == 0 || (k >= 32 && k <= 126) || k == 128) break;
        if (k == 27) {
            sys_go_on = 0;
            inp_break = 1;
            break;
        }
        if (k == 127) {
            sys_go_on = 0;
            inp_back = 1;
            break;
        }
        // Control keys left over by the tests above end the message as a cancel, and the key is
        // kept: code 3, for example, arrives in inp_pending_key as 3.
        if (k < 32) {
            inp_break = 1;
            inp_pending_key = (uint8_t)k;
            sys_go_on = 0;
            break;
        }
        // Other codes run as hot keys while the message keeps waiting, unless the hot key cleared
        // sys_go_on.
        inp_run_hot_key(k);
        if (!sys_go_on) break;
    }
}

}   // namespace

// Mode 1 writes the text at the prompt and waits for a key; other values open a form. The return
// value is 0 either way, so the user's choice has to be read from sys_go_on, inp_break and
// inp_back.
int dlg_message(const char* text, int mode)
{
    BoxFrame b;
    if (!frame_begin(b, 13)) {
        if (mode == 1) {
            prompt_message(text ? text : "");
        } else {
            DialogForm* f = dlg_new(msg_text(MSG(2852)));
            add_wrapped_labels(&f, text, 78);
            // Takes the saved flag, as frame_begin has already cleared mac_recording.
            Buttons buttons = add_buttons(&f, b.recording != 0);
            run_box(f, buttons);
        }
    }
    frame_end(b);
    return 0;
}

int dlg_message_lines(int n, const char* const* lines)
{
    uint8_t go_on = sys_go_on, brk = inp_break, back = inp_back, pending = inp_pending_key;
    sys_go_on = 1;
    // An inp_back left over from before would make run_box treat its first round as a step back.
    inp_break = inp_back = inp_pending_key = 0;
    BoxFrame b;
    if (!frame_begin(b, 13)) {
        DialogForm* f = dlg_new(msg_text(MSG(2852)));
        for (int i = 0; i < n; i++) dlg_add_text(&f, lines[i] ? lines[i] : "", 80, -1);
        run_box(f, add_buttons(&f, b.recording != 0));
    }
    frame_end(b);
    // If the caller was already stopping, its own state comes back and the outcome of this box is
    // forgotten. Otherwise a cancel or step back made in the box stands.
    if (!go_on) {
        sys_go_on = go_on;
        inp_break = brk;
        inp_back = back;
        inp_pending_key = pending;
    }
    return 0;
}

int dlg_info_lines(const char* l1, const char* l2, const char* l3, const char* l4, const char* l5, const char* l6,
                   const char* l7, const char* l8)
{
    const char* given[8] = {l1, l2, l3, l4, l5, l6, l7, l8};
    char cut[8][256];
    const char* lines[8];
    int n = 0;
    // The first null pointer ends the list, so lines given after a gap are ignored. Each line is
    // cut to 255 characters.
    while (n < 8 && given[n]) {
        snprintf(cut[n], sizeof cut[n], "%s", given[n]);
        lines[n] = cut[n];
        n++;
    }
    // With no lines nothing happens at all: no box, and no macro event read or recorded.
    if (n) dlg_message_lines(n, lines);
    return 0;
}

int dlg_message_list(const char* text, const char* const* lines, int width, int rows, int count)
{
    return dlg_message_list_titled(msg_text(MSG(2852)), text, lines, width, rows, count);
}

int dlg_message_list_titled(const char* title, const char* text, const char* const* lines, int width, int rows,
                            int count)
{
    BoxFrame b;
    if (!frame_begin(b, 13)) {
        char* list = nullptr;
        for (int i = 0; i < count; i++) dlg_strlist_add(&list, i, lines[i] ? lines[i] : "");
        DialogForm* f = dlg_new(title);
        dlg_add_text(&f, text, 79, -1);
        dlg_add_text_list(&f, list, width, rows, 0, count, 0, nullptr, -1);
        run_box(f, add_buttons(&f, b.recording != 0));
        // The form was handed this pointer, so it is freed after run_box has returned. With a
        // count of 0 it is still null, which free accepts.
        free(list);
    }
    frame_end(b);
    return 0;
}

int dlg_ask_yes_no(int default_answer, uint8_t* answer, const char* text)
{
    return dlg_ask_yes_no_list(default_answer, answer, text, nullptr, 0);
}

int dlg_ask_yes_no_list(int default_answer, uint8_t* answer, const char* text, const char* const* lines, int count)
{
    int recording = mac_recording;
    if (recording) inp_dialog_open = 1;
    mac_recording = 0;
    int played = 0;
    bool show = true;
    if (mac_playing) {
        int32_t recorded = 0;
        played = dlg_mac_next_event(8, nullptr, &recorded);
        // A result of 1 brings the recorded answer and -2 stands for the default. Results of 2 or
        // more also suppress the box but leave *answer untouched, so the caller should set it
        // beforehand.
        if (played == 1) *answer = recorded ? 1 : 0;
        else if (played == -2) *answer = default_answer == 1 ? 1 : 0;
        if (played >= 1 || played == -2) show = false;
    }
    if (show) {
        DialogForm* f = dlg_new(msg_text(MSG(3542)));
        add_wrapped_labels(&f, text, 60);
        dlg_add_row_break(&f);
        char* list = nullptr;
        if (lines && count > 0) {
            int width = 20;
            for (int i = 0; i < count; i++) {
                const char* line = lines[i] ? lines[i] : "";
                dlg_strlist_add(&list, i, line);
                int n = (int)strlen(line);
                if (n > width) width = n;
            }
            // The list is 20 to 70 characters wide and at most 8 rows high: 12 lines, the longest
            // of 85 characters, give 70 by 8.
            dlg_add_text_list(&f, list, width > 70 ? 70 : width, count < 8 ? count : 8, 0, count, 0, nullptr, -1);
            dlg_add_row_break(&f);
        }
        int n = recording ? 2 : 4;
        int yes = dlg_add_button(&f, 3, msg_text(MSG(2854)), "", 0, 0, n, 1, default_answer == 1 ? DLG_F_FOCUS : 0, -1);
        int no = dlg_add_button(&f, 3, msg_text(MSG(2855)), "", 0, 0, n, 2, default_answer == 0 ? DLG_F_FOCUS : 0, -1);
        int back = -1, cancel = -1;
        if (!recording) {
            back = dlg_add_button(&f, 3, msg_text(MSG(2839)), "", 0, 0, n, 3, 0, -1);
            cancel = dlg_add_button(&f, 3, msg_text(MSG(2837)), "", 0, 0, n, 4, 0, -1);
        }
        int mode = 2, item, value;
        char reply[DLG_TEXT_SIZE];
        while (dlg_run(&mode, f, &item, &value, reply)) {
            if (mode != 1 || value == -1) continue;
            if (item == yes) *answer = 1, mode = 0;
            else if (item == no) *answer = 0, mode = 0;
            else if (item == cancel) sys_go_on = 0, inp_break = 1, mode = 0;
            else if (item == back || inp_back) sys_go_on = 0, inp_back = 1, mode = 0;
        }
        // A question left by cancel or step back counts as no. This has to come before the
        // recording branch, which sets sys_go_on to 1 again; so an abandoned question is also
        // recorded as no.
        if (!sys_go_on) *answer = 0;
        free(list);
    }
    if (recording) {
        sys_go_on = 1;
        inp_pending_key = 0;
        inp_back = 0;
        inp_dialog_open = 0;
        mac_recording = recording;
        int32_t ints[2] = {*answer ? 1 : 0, default_answer};
        dlg_mac_record_event(8, nullptr, ints, 2);
    }
    dlg_mac_confirm_stop(played);
    inp_dialog_open = 0;
    mac_recording = recording;
    return 0;
}

// Whether the box just closed was left by other input than its own buttons
// and keys; the input is then dropped, to show the box again.
static bool left_by_other_input()
{
    // Cancel and step back are accepted ways out and end the callers' loops; only a cleared
    // sys_go_on with neither flag set asks for another round.
    if (sys_go_on || inp_break || inp_back) return false;
    cmd_pending_text[0] = 0;
    inp_pending_key = inp_key_ready = inp_interrupted = 0;
    inp_interrupt_pending = 1;
    return true;
}

int dlg_ask_yes_no_firm(int default_answer, uint8_t* answer, const char* text)
{
    do {
        // Needed in each round: left_by_other_input returns true with sys_go_on still 0, and the
        // question would then turn even a yes into 0.
        sys_go_on = 1;
        inp_break = inp_back = 0;
        *answer = default_answer == 1 ? 1 : 0;
        dlg_ask_yes_no(default_answer, answer, text);
    } while (left_by_other_input());
    return 0;
}

int dlg_message_firm(const char* text)
{
    do {
        sys_go_on = 1;
        inp_break = inp_back = 0;
        dlg_message(text, 0);
    } while (left_by_other_input());
    return 0;
}

// ------------------------------------------------------------ typed numbers

// The error box of a typed number: what was wrong and where.
static void number_error(const char* field_name, const char* text, const char* why)
{
    // Runs without a macro frame, so the error box neither uses up nor records an event, and it
    // has all three buttons even during recording.
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_label(&f, msg_text(MSG(2960)), 40, -1);
    dlg_add_label(&f, field_name ? field_name : "", 40, -1);
    dlg_add_label(&f, text, 40, -1);
    dlg_add_label(&f, why, 40, -1);
    run_box(f, add_buttons(&f, false));
}

int dlg_parse_int(const char* text, int32_t* out, const char* field_name)
{
    *out = 1;
    char result[EXPR_RESULT_SIZE];
    // The result buffer serves both outcomes: the value as text on success, and on failure the
    // reason that number_error shows. The caller gets 1 back after the error box, with *out left
    // at 1.
    if (expr_eval_input(1, text, result, -3, 0, 0)) {
        int v = 1;
        if (sscanf(result, "%d", &v) == 1) {
            *out = v;
            return 0;
        }
    }
    number_error(field_name, text, result);
    return 1;
}

int dlg_parse_real(const char* text, double* out, const char* field_name)
{
    *out = 1.0;
    char result[EXPR_RESULT_SIZE];
    if (expr_eval_input(0, text, result, -3, 0, 0)) {
        // The evaluator's own value: its "%g" text keeps only six digits.
        *out = expr_last_value;
        return 0;
    }
    number_error(field_name, text, result);
    return 1;
}
