/*
 * Reads numbers, texts and single keys from the keyboard, or takes the answer from a playing
 * macro, and passes the result to the macro recorder when one is recording. Esc, Back and control
 * keys end a read by clearing sys_go_on and setting a flag that tells the caller why. Numbers are
 * collected as one comma-separated text in which a finished value's expression gives way to its
 * result; the caller's values are written only after the input is accepted. Text input has two
 * ways: a simple reader here, or the line editor.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/con_reader.h"
#include "core/expr_eval.h"
#include "core/util_text.h"
#include "model2d/scr_output.h"
#include "ui/dlg_macro.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"

// When nonzero, the measuring keys insert a measured value into typed text; otherwise the text
// reader runs them as hot keys.
uint8_t prompt_text_measure;

int (*prompt_measure_hook)(int key, double* value, int real);

enum {
    KEY_BACKSPACE = 8, KEY_LF = 10, KEY_ENTER = 13, KEY_ESC = 27, KEY_BACK = 127,
    NUM_TYPED_MAX = 74, TEXT_TYPED_MAX = 77,
};

// Macro record kinds of the readers.
enum { MAC_KEY_KIND = 1, MAC_TEXT_KIND = 2, MAC_INTS_KIND = 4, MAC_REALS_KIND = 5, MAC_WAIT_KIND = 12,
       MAC_VALUES = 127, MAC_TEXT_SIZE = 4096 };

static bool is_measure_key(int k) { return k >= 212 && k <= 215; }

// Clearing sys_go_on stops the reading loop. A break and a pending key both set inp_break; the
// pending one also leaves its key in inp_pending_key.
static void end_break() { sys_go_on = 0, inp_break = 1; }
static void end_back() { sys_go_on = 0, inp_back = 1; }
static void end_pending(int k) { sys_go_on = 0, inp_break = 1, inp_pending_key = (uint8_t)k; }

// A value measured in the drawing for the reader (real: the real or text
// reader).  The measurement's points leave the last point and radius of the
// command that asked as they were.
static int measure(int key, double* value, int real)
{
    if (!prompt_measure_hook) {
        scr_beep();
        return 0;
    }
    PromptSave saved;
    // The hook may write to the prompt, so the lines and the half-typed input are saved first and
    // replayed afterwards.
    prompt_save_restore(&saved, 0);
    double last[3] = {ed_last_x, ed_last_y, ed_last_radius};
    // The old value is put back instead of 0, so a measurement started inside another does not end
    // the outer one's state.
    uint8_t kept = inp_measuring;
    inp_measuring = 1;
    int got = prompt_measure_hook(key, value, real);
    inp_measuring = kept;
    ed_last_x = last[0], ed_last_y = last[1], ed_last_radius = last[2];
    prompt_save_restore(&saved, 1);
    // A value does not count if the input was ended during the measurement.
    return got && sys_go_on;
}

// ------------------------------------------------------------ numbers

struct NumberInput {
    bool real;
    int n;
    int* ints;
    double* reals;
    char typed[NUM_TYPED_MAX + 48];  // values' texts separated by ','
    // For "10,25,3" len is 7, value is 2 and value_start is 6. value equals the number of commas
    // in typed.
    int len;
    int value;                       // index of the value being typed
    int value_start;                 // offset of its text in typed
};

static void format_value(const NumberInput& in, int i, char* out, size_t size)
{
    // %g writes six significant digits, so 1234.5678 is shown as 1234.57.
    if (in.real) snprintf(out, size, "%g", in.reals[i]);
    else snprintf(out, size, "%d", in.ints[i]);
}

static void type_text(NumberInput& in, const char* text)
{
    // Each character is stored and echoed together, so erasing as many characters from the prompt
    // as from typed keeps the two in step.
    for (const char* p = text; *p && in.len < (int)sizeof in.typed - 1; p++) {
        in.typed[in.len++] = *p;
        prompt_echo_char((uint8_t)*p);
    }
    in.typed[in.len] = 0;
}

// Evaluates the current value's text and puts the result in its place;
// false leaves the text (the evaluator has shown the error).
static bool evaluate_value(NumberInput& in)
{
    char text[NUM_TYPED_MAX + 48], result[EXPR_RESULT_SIZE];
    snprintf(text, sizeof text, "%s", in.typed + in.value_start);
    int typed_len = in.len - in.value_start;
    // The place on the prompt line where the value's text begins. With "[1,2] 5,3+4" on the line,
    // 11 characters less the 3 of "3+4" give column 8.
    int column = (int)strlen(prompt_line_index < PROMPT_LINES ? prompt_lines[prompt_line_index] : "") - typed_len;
    if (!expr_eval_input(in.real ? 0 : 1, text, result, column, prompt_line_index, 1)) return false;
    // The expression is erased on the prompt and cut from typed before the result is typed in its
    // place.
    for (int i = 0; i < typed_len; i++) prompt_erase_char();
    in.len = in.value_start;
    in.typed[in.len] = 0;
    type_text(in, result);
    return true;
}

static void next_value(NumberInput& in)
{
    type_text(in, ",");
    in.value++;
    in.value_start = in.len;
}

static void restart_numbers(NumberInput& in)
{
    // Starts again from the first value. The line's prompt text goes too, but the caller's values
    // are untouched.
    prompt_clear_line();
    in.len = in.value = in.value_start = 0;
    in.typed[0] = 0;
    scr_beep();
}

// Writes the pieces to the caller's values; an empty piece or one that was never reached leaves
// its value alone. For three values, "4," sets the first to 4 and keeps the other two.
static void store_numbers(NumberInput& in)
{
    int i = 0;
    char* p = in.typed;
    while (i < in.n) {
        char* comma = strchr(p, ',');
        if (comma) *comma = 0;
        if (*p) {
            if (in.real) {
                double v;
                if (sscanf(p, "%lf", &v) == 1) in.reals[i] = v;
            } else {
                int v;
                if (sscanf(p, "%d", &v) == 1) in.ints[i] = v;
            }
        }
        i++;
        if (!comma) break;
        p = comma + 1;
    }
}

// A playing macro answers the numbers at once: true when it did (values
// it leaves out keep theirs); played is what the player said.
static bool numbers_from_macro(NumberInput& in, int* played)
{
    int32_t ints[MAC_VALUES];
    double reals[MAC_VALUES];
    // The player's arrays hold 127 values; any beyond that keep what they had.
    int n = in.n < MAC_VALUES ? in.n : MAC_VALUES;
    for (int i = 0; i < n; i++) {
        if (in.real) reals[i] = in.reals[i];
        else ints[i] = in.ints[i];
    }
    *played = dlg_mac_next_values(in.real ? MAC_REALS_KIND : MAC_INTS_KIND, nullptr, ints, reals);
    // Below 1 the macro gave no answer and the keyboard is read instead; the result still goes to
    // dlg_mac_confirm_stop at the end.
    if (*played < 1) return false;
    for (int i = 0; i < n; i++) {
        if (in.real) in.reals[i] = reals[i];
        else in.ints[i] = ints[i];
    }
    return true;
}

uint8_t prompt_enter_alone;

static void read_numbers(NumberInput& in, uint8_t show_defaults)
{
    sys_go_on = 1;
    prompt_enter_alone = 0;
    int played = 0;
    if (mac_playing && numbers_from_macro(in, &played)) return;
    int kept_context = inp_context;
    inp_context = in.real ? 6 : 5;
    char piece[48];
    if (show_defaults) {
        prompt_append("[");
        for (int i = 0; i < in.n; i++) {
            // The 2 bytes held back are for the longer ending, "] ".
            format_value(in, i, piece, sizeof piece - 2);
            strcat(piece, i + 1 < in.n ? "," : "] ");
            prompt_append(piece);
        }
    }
    bool ended = false;
    while (!ended && sys_go_on) {
        int k = inp_wait_key();
        bool empty = in.len == in.value_start;
        bool last = in.value == in.n - 1;
        if (k == KEY_ESC) {
            end_break();
        } else if (k == KEY_BACK) {
            end_back();
        } else if (k == KEY_BACKSPACE) {
            if (!in.len) {
                scr_beep();
                continue;
            }
            // Erasing a comma reopens the value before it. "10,25," becomes "10,25", value drops
            // from 2 to 1, and value_start walks back from 5 to 3.
            if (in.typed[--in.len] == ',') {
                in.value--;
                in.value_start = in.len;
                while (in.value_start > 0 && in.typed[in.value_start - 1] != ',') in.value_start--;
            }
            in.typed[in.len] = 0;
            prompt_erase_char();
        } else if (k == ',') {
            // A comma with nothing typed takes the default and writes it out as if typed. Without
            // defaults there is nothing to take, so the comma is ignored.
            if (empty) {
                if (!show_defaults) continue;
                format_value(in, in.value, piece, sizeof piece);
                // Set by hand because a default taken this way does not pass through
                // evaluate_value.
                expr_last_value = in.real ? in.reals[in.value] : in.ints[in.value];
                type_text(in, piece);
            } else if (!evaluate_value(in)) {
                continue;
            }
            // After the last value a comma evaluates the text but opens no further value.
            if (!last) next_value(in);
        } else if (k == KEY_ENTER || k == KEY_LF) {
            if (in.len == 0) prompt_enter_alone = 1;
            // Without defaults, Enter is accepted only at the last value and only with text there.
            // With defaults it can end the input at any value.
            if (!show_defaults) {
                if (!last || empty) scr_beep();
                else ended = evaluate_value(in);
            } else if (last) {
                ended = empty || evaluate_value(in);
            } else {
                ended = true;   // the rest keep their numbers; the text is read as it stands
            }
        } else if (is_measure_key(k)) {
            double v;
            if (measure(k, &v, in.real)) {
                // The cast drops the fraction: a measured 12.9 is typed as 12.
                if (in.real) snprintf(piece, sizeof piece, "%g", v);
                else snprintf(piece, sizeof piece, "%d", (int)v);
                // Added to what is already typed, so a measured value can be part of an
                // expression.
                type_text(in, piece);
            }
        } else if (k < 32) {
            end_pending(k);
        } else if (k >= 128) {
            inp_run_hot_key(k);
        } else {
            char c[2] = {(char)k, 0};
            type_text(in, c);
        }
        // The limit covers all values and commas together: on reaching 75 characters the whole
        // input starts over, not just the current value.
        if (sys_go_on && !ended && in.len >= NUM_TYPED_MAX + 1) restart_numbers(in);
    }
    if (ended) store_numbers(in);
    // Comes after the store so that the new values are recorded. After a break the values recorded
    // are the unchanged ones.
    if (mac_recording)
        dlg_mac_record_values(in.real ? MAC_REALS_KIND : MAC_INTS_KIND, in.n, nullptr, in.ints, in.reals);
    dlg_mac_confirm_stop(played);
    inp_context = kept_context;
}

void prompt_read_int(uint8_t show_defaults, int n, int* values)
{
    NumberInput in = {};
    in.n = n;
    in.ints = values;
    // With n of 0 or less nothing is read and sys_go_on keeps its state.
    if (n > 0) read_numbers(in, show_defaults);
}

void prompt_read_real(uint8_t show_defaults, int n, double* values)
{
    NumberInput in = {};
    in.real = true;
    in.n = n;
    in.reals = values;
    if (n > 0) read_numbers(in, show_defaults);
}

// ------------------------------------------------------------ text

// The national letter of an escape pair ("~c", "`a"), 0 when none.
static int accent_letter(int escape, int ch)
{
    char pair[4] = {(char)escape, (char)ch, 0, 0};
    util_expand_accents(pair);
    // The pair counts only if it shrank to one character other than the escape. The cast keeps
    // letters above 127 from turning negative.
    return pair[0] && !pair[1] && pair[0] != escape ? (uint8_t)pair[0] : 0;
}

// A playing macro answers the text at once: true when it did.
static bool text_from_macro(int base, char* text, int* played)
{
    static char answer[MAC_TEXT_SIZE];
    answer[0] = 0;
    *played = dlg_mac_next_event(MAC_TEXT_KIND, answer, nullptr);
    // Results above 1 also finish the read, but leave the text as it was.
    if (*played != 1) return *played >= 1;
    // No longer than the caller's text could be typed or edited.
    int room = (base & 8) ? PROMPT_EDIT_SIZE - 1 : TEXT_TYPED_MAX;
    // The size of the caller's buffer is not passed in. A text already 100 characters long shows
    // that 100 fit, so an answer may be that long; otherwise the typing limit applies.
    int held = (int)strlen(text);
    snprintf(text, (held > room ? held : room) + 1, "%s", answer);
    return true;
}

static void record_text(int flags, const char* text, int played)
{
    // Flag 256 keeps the text out of the recording.
    if (mac_recording && !(flags & 256)) dlg_mac_record_values(MAC_TEXT_KIND, 0, text, nullptr, nullptr);
    dlg_mac_confirm_stop(played);
}

int prompt_read_text(int flags, char* text)
{
    sys_go_on = 1;
    // Flag 256 is set aside first, so 64 with or without it clears the text and then reads as mode
    // 0. Bit 8 selects the line editor, and 1 or 4 shows the present text in brackets. The editor
    // path returns 0, the others 1.
    int base = flags & ~256;
    if (base == 64) text[0] = 0;
    base &= ~64;
    int played = 0;
    if (mac_playing && text_from_macro(base, text, &played)) return 1;
    if (base & 8) {
        static char buffer[PROMPT_EDIT_SIZE];
        int kept = inp_context;
        do {
            prompt_line_edit(buffer, text, 0);
            // With bit 8 alone an empty text is refused with a beep and edited again; another bit
            // beside it accepts the empty text.
            if ((base & ~8) || text[0] || !sys_go_on) break;
            scr_beep();
        } while (sys_go_on);
        inp_context = kept;
        record_text(flags, text, played);
        return 0;
    }
    int kept_context = inp_context;
    inp_context = 7;
    if (base == 1 || base == 4) {
        char def[PROMPT_LINE_SIZE];
        // At most 140 characters plus "[", "]" and a space make 143, which fits an empty prompt
        // line; prompt_append would drop a text that is too long.
        snprintf(def, sizeof def, "[%.140s] ", text);
        prompt_append(def);
    }
    char typed[TEXT_TYPED_MAX + 2] = "";
    int len = 0, previous = 0;
    bool answered = false;
    while (!answered && sys_go_on) {
        int k = inp_wait_key();
        if (inp_is_text_key(k)) {
            int letter = (previous == '`' || previous == '~') && len ? accent_letter(previous, k) : 0;
            if (letter) {
                // The escape character is already on the prompt, so it is erased and the combined
                // letter echoed in its cell; len stays the same.
                prompt_erase_char();
                typed[len - 1] = (char)letter;
                prompt_echo_char(letter);
                previous = 0;
                continue;
            }
            typed[len++] = (char)k;
            typed[len] = 0;
            prompt_echo_char(k);
            previous = k;
            // The 78th character clears the whole entry, along with any default shown on the line.
            if (len >= TEXT_TYPED_MAX + 1) {
                prompt_clear_line();
                scr_beep();
                len = 0;
                typed[0] = 0;
                previous = 0;
            }
        } else if (k == KEY_BACKSPACE) {
            if (!len) scr_beep();
            else typed[--len] = 0, prompt_erase_char();
            previous = 0;
        } else if (k == KEY_ENTER || k == KEY_LF) {
            // Mode 0 insists on an answer. In the other modes Enter alone keeps the caller's text.
            if (!len && base == 0) {
                scr_beep();
                continue;
            }
            if (len) strcpy(text, typed);
            prompt_new_line();
            answered = true;
        } else if (k == KEY_ESC) {
            end_break();
        } else if (k == KEY_BACK) {
            end_back();
        } else if (is_measure_key(k)) {
            double v;
            if (!prompt_text_measure) inp_run_hot_key(k);
            else if (measure(k, &v, 1)) {
                char piece[48];
                snprintf(piece, sizeof piece, "%g", v);
                // Stops at 77 characters, one short of the length that clears the entry.
                for (const char* p = piece; *p && len < TEXT_TYPED_MAX; p++) typed[len++] = *p, prompt_echo_char(*p);
                typed[len] = 0;
            }
        } else if (k < 32) {
            end_pending(k);
        } else if (k >= 128) {
            inp_run_hot_key(k);
        } else {
            scr_beep();
        }
    }
    // Enter alone keeps the offered text, so a single space is the way to answer with an empty
    // one.
    if (answered && base != 0 && !strcmp(text, " ")) text[0] = 0;
    inp_context = kept_context;
    record_text(flags, text, played);
    return 1;
}

// ------------------------------------------------------------ keys

static void read_key(int mode, uint8_t* ch);

void prompt_read_key(int mode, uint8_t* ch)
{
    sys_go_on = 1;
    int played = 0;
    if (mac_playing) {
        int32_t key = *ch;
        // Results 4 and 5 are turned into the codes of Esc and Back, so the caller gets the same
        // characters as from the keyboard.
        played = dlg_mac_next_event(MAC_KEY_KIND, nullptr, &key);
        if (played == 1) *ch = (uint8_t)key;
        else if (played == 4) *ch = 27;
        else if (played == 5) *ch = 127;
        if (played >= 1) return;
    }
    read_key(mode, ch);
    // Read back after the call, so Esc, Back and control keys are recorded as well.
    int32_t key = *ch;
    if (mac_recording) dlg_mac_record_values(MAC_KEY_KIND, 1, nullptr, &key, nullptr);
    dlg_mac_confirm_stop(played);
}

static void read_key(int mode, uint8_t* ch)
{
    const uint8_t old = *ch;
    for (;;) {
        int k = inp_wait_key();
        if (k == KEY_BACKSPACE) {
            scr_beep();
        } else if (k == KEY_ENTER || k == KEY_LF) {
            // Tested before the mode, so it ends the read even where Enter would otherwise only
            // beep.
            if (inp_enter_ends == 1) {
                inp_enter_ends = 2;
                sys_go_on = 0;
                return;
            }
            // In mode 1 Enter accepts the character the caller passed in, which is still in *ch.
            if (mode == 1) return;
            scr_beep();
        } else if (k == KEY_ESC) {
            *ch = 27;
            return end_break();
        } else if (k == KEY_BACK) {
            *ch = 127;
            return end_back();
        } else if (k < 32) {
            *ch = (uint8_t)k;
            // The control key is both returned in *ch and left pending.
            return end_pending(k);
        } else if (k >= 128 && !inp_is_text_key(k)) {
            inp_run_hot_key(k);
            // Puts the offered character back in case the hot key's action changed the caller's
            // variable, so a later Enter still accepts it.
            if (mode == 1) *ch = old;
            // A switch action the caller allowed ends the read.
            if (!sys_go_on && (inp_switch_hit || inp_switch2_hit)) return;
        } else {
            *ch = (uint8_t)k;
            return;
        }
    }
}

static void wait_key();

void prompt_wait_key()
{
    // Beeps before asking the macro, so the signal is heard whether a macro or the user answers.
    scr_beep();
    int played = 0;
    if (mac_playing) {
        played = dlg_mac_next_event(MAC_WAIT_KIND, nullptr, nullptr);
        if (played >= 1) return;
    }
    wait_key();
    if (mac_recording) dlg_mac_record_values(MAC_WAIT_KIND, 0, nullptr, nullptr, nullptr);
    dlg_mac_confirm_stop(played);
}

static void wait_key()
{
    // One key ends the wait. Printable keys, Backspace and Enter simply go on; a key above 128
    // also beeps, and its hot key is not run.
    int k = inp_wait_key();
    if (k == KEY_ESC) {
        end_break();
    } else if (k == KEY_BACK) {
        end_back();
    } else if (k > 128) {
        scr_beep();
    } else if (k < 32 && k != KEY_BACKSPACE && k != KEY_LF && k != KEY_ENTER) {
        end_pending(k);
    }
}
