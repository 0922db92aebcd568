/*
 * Loads a help file into one block of NUL-separated lines and shows it in a dialog loop that goes
 * on until the user closes it. help_show picks the file, finds the starting line with
 * help_find_topic, then answers each button, link or search with a new top line for the same list
 * item. Searches go through help_find_text, which leaves its result in help_match_mark for the
 * loop to turn into marks on the painted rows. Text and key pass through the same folding, so both
 * sides of a comparison must be prepared here. Search settings and the last manual position
 * outlive a call, while the loaded text and the history of positions last for one call.
 */
#include "command/help_viewer.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "command/cmd_loop.h"
#include "core/con_reader.h"
#include "core/file_safe.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_start.h"
#include "core/util_text.h"
#include "model2d/scr_output.h"
#include "ui/cfgdlg_common.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "core/msg_format.h"

// Written by help_find_text on a match only; a search that finds nothing leaves the previous match
// in it.
HelpMatchMark help_match_mark;
// Top line of the list, kept up to date on each turn of the dialog loop and again at its end, for
// the manual types only; type 6 starts from it.
int help_last_line;
// Nonzero when the manual last asked for was the man3 file, so that type 6 opens the file that
// help_last_line belongs to.
int help_last_man3;

namespace {

// One record for the manuals and one for the other pages, so a search on a page does not change
// the key and options kept for the manual.
HelpSearch manual_search, page_search;

// NUL is not a code: it ends a line and counts as a blank in searches.
bool is_code(unsigned char c) { return c >= 1 && c <= 31; }

// Digits, letters and bytes from '{' upwards belong to words; the underscore, lying between '['
// and '`', separates them.
bool is_separator(unsigned char c)
{
    return c == 0 || c == ' ' || (c >= '!' && c <= '/') || (c >= ':' && c < 'A') || (c >= '[' && c <= '`');
}

// Lower case comes first and the display table second, in that order for key and text alike. The
// table is applied only while cp_output_active is off.
unsigned char fold(unsigned char c, bool match_case)
{
    if (!match_case) c = (unsigned char)tolower(c);
    return cp_output_active ? c : cp_display_table[c];
}

// The key as searches compare it: folded, tabs made blanks, runs of blanks
// one, no trailing blank.
std::string prepare_key(const char* text, bool match_case)
{
    // A leading blank survives as one blank, so a key typed as two blanks and "line" becomes "
    // line"; a key of blanks alone ends up empty, which the callers treat as nothing to find.
    std::string k;
    for (const unsigned char* p = (const unsigned char*)text; *p; p++) {
        unsigned char c = *p == '\t' ? ' ' : *p;
        if (c == ' ' && !k.empty() && k.back() == ' ') continue;
        k += (char)fold(c, match_case);
    }
    if (!k.empty() && k.back() == ' ') k.pop_back();
    return k;
}

// Characters from pos as searches see them, until want characters are
// collected, reading at most limit bytes (and stopping at a NUL when
// stop_at_nul): codes skipped, NUL and tab blanks, runs of blanks once.
// *end is the byte after the last one read.
std::string collect(const char* text, int bytes, int pos, size_t want, int limit, bool match_case, bool stop_at_nul,
                    int* end)
{
    // Because a NUL becomes a blank, a key of two words also matches when the first ends one line
    // and the second begins the next. The loop stops right after the byte that completes want
    // characters, so *end - 1 is then the last matched byte.
    std::string out;
    int i = pos;
    for (; i < bytes && i - pos < limit && out.size() < want; i++) {
        unsigned char c = (unsigned char)text[i];
        if (c == 0 && stop_at_nul) break;
        if (c == 0 || c == '\t') c = ' ';
        else if (is_code(c)) continue;
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        out += (char)fold(c, match_case);
    }
    if (end) *end = i;
    return out;
}

// Line number, from 0, of the byte at pos: the count of NULs before it.
int line_of(const char* text, int pos)
{
    int n = 0;
    for (int i = 0; i < pos; i++) n += text[i] == 0;
    return n;
}

int line_start(const char* text, int pos)
{
    while (pos > 0 && text[pos - 1] != 0) pos--;
    return pos;
}

// Column as seen on the screen: formatting codes between start and pos take no room and are not
// counted.
int column_of(const char* text, int start, int pos)
{
    int n = 0;
    for (int i = start; i < pos; i++) n += !is_code((unsigned char)text[i]);
    return n;
}

// The directory and the name are joined without a separator, so sys_help_dir has to end with one.
std::string help_path(const char* pattern)
{
    char name[MSG_NAME_SIZE];
    msg_lang_file(name, pattern, 1);
    return std::string(sys_help_dir) + name;
}

void say(int message, const char* arg)
{
    char text[600];
    msg_format(text, sizeof text, message, "s*", arg);
    dlg_message(text, 0);
}

// The copy: a file name asked until one can be written; false on a step back.
void save_copy(const std::string& source)
{
    for (;;) {
        char name[DLG_FILE_PATH_MAX + 1] = "";
        dlg_file_select(0, name, msg_text(MSG(6913)));
        // Leaving the file dialog gives up the copy only; the flags are reset so that the viewer
        // goes on running.
        if (!sys_go_on || !name[0]) {
            sys_go_on = 1;
            inp_back = inp_break = 0;
            return;
        }
        // Mode 0 asks whether the file exists and mode 2 whether it may be written. An existing
        // file needs a yes before it is replaced, and a no leads back to the choice of a name.
        if (_access(name, 0) == 0) {
            if (_access(name, 2) != 0) {
                dlg_message(msg_text(MSG(6914)), 0);
                continue;
            }
            char q[600];
            msg_format(q, sizeof q, MSG(6915), "s", name);
            uint8_t yes = 0;
            dlg_ask_yes_no(0, &yes, q);
            if (!sys_go_on) {
                sys_go_on = 1;
                inp_back = inp_break = 0;
                return;
            }
            if (!yes) continue;
        }
        if (help_copy_file(name, source.c_str()) != 0) {
            dlg_message(msg_text(MSG(6914)), 0);
            continue;
        }
        return;
    }
}

}   // namespace

// Version 12345 gives the parts "12", "3", "4", "5"; version 45 gives "0", "0", "4", "5".
void help_version_line(char* out, int size, int version)
{
    char digits[16];
    snprintf(digits, sizeof digits, "%d", version);
    int n = (int)strlen(digits);
    std::string lead = n > 3 ? std::string(digits, n - 3) : "0";
    const char* tail = n > 3 ? digits + n - 3 : digits;
    char d[3][2] = {{0}, {0}, {0}};
    // The last three digits, each on its own (leading zeros for a short number).
    int tn = (int)strlen(tail);
    for (int k = 0; k < 3; k++) d[k][0] = k < 3 - tn ? '0' : tail[k - (3 - tn)];
    msg_format(out, (size_t)size, MSG(5954), "ssss", lead.c_str(), d[0], d[1], d[2]);
}

// Tries each byte position from s->position in the chosen direction and compares the folded text
// there with the folded key. On a match it fills match_line and help_match_mark and moves position
// one byte on, so that the next call does not find the same place again; without a match the
// record stays as it was.
int help_find_text(const char* text, HelpSearch* s, int bytes)
{
    bool mc = s->match_case != 0;
    std::string key = prepare_key(s->text, mc);
    int klen = (int)key.size();
    if (klen == 0 || !text) return 0;
    int pos = s->position;
    bool forward = s->direction != 0;
    if (!forward && pos <= klen) return 0;
    bool first = true;
    for (;; pos += forward ? 1 : -1, first = false) {
        if (forward ? !(pos + klen + 2 < bytes) : !(pos - klen - 3 >= 0)) return 0;
        unsigned char c = (unsigned char)text[pos];
        // A match never starts on a code, so the marked column is that of a visible character.
        if (is_code(c)) continue;
        // For word start and whole word the nearest byte before pos that is not a code must be a
        // separator; codes are stepped over because a word may follow a change of formatting
        // directly.
        if (s->scope != 0 && !first) {
            int b = pos - 1;
            while (b >= 0 && is_code((unsigned char)text[b])) b--;
            if (b >= 0 && !is_separator((unsigned char)text[b])) continue;
        }
        int end = pos;
        // At most twice the key's length is read, which leaves room for codes and repeated blanks
        // inside the match: a key of 5 characters may be spread over up to 10 bytes.
        std::string got = collect(text, bytes, pos, (size_t)klen, 2 * klen, mc, false, &end);
        if (got != key) continue;
        if (s->scope == 1) {
            int a = end;
            while (a < bytes && is_code((unsigned char)text[a])) a++;
            if (a < bytes && !is_separator((unsigned char)text[a])) continue;
        }
        s->match_line = line_of(text, pos);
        // end is one past the match, so last is its final byte and end_column is inclusive. A
        // match that runs over a NUL has two different line starts and is marked on two rows.
        int last = end - 1;
        HelpMatchMark& m = help_match_mark;
        m.shown = 1;
        m.first_line = line_start(text, pos);
        m.last_line = line_start(text, last);
        m.two_lines = m.first_line != m.last_line;
        m.start_column = column_of(text, m.first_line, pos);
        m.end_column = column_of(text, m.last_line, last);
        s->position = forward ? pos + 1 : pos - 1;
        return 1;
    }
}

// Finds either a topic marker (mode 2) or a link target (other modes), ignoring case. line is
// written only when something is found, so callers set it beforehand.
int help_find_topic(const char* text, int mode, const char* key_text, int* line, int bytes)
{
    std::string key = prepare_key(key_text, false);
    int klen = (int)key.size();
    if (!text || klen == 0) return 0;
    auto found = [&](int pos, int code) {
        int l = line_of(text, pos);
        *line = l > 0 ? l - 1 : 0;
        return code;
    };
    if (mode == 2) {
        // The key has been lowered already, so "##O 12" is tested here as "##o 12".
        bool command_marker = klen >= 3 && key.compare(0, 3, "##o") == 0;
        for (int pos = 0; pos < bytes; pos++) {
            if (text[pos] == 0) continue;
            if (command_marker) {
                if (pos + klen > bytes) break;
                int k = 0;
                while (k < klen && (char)tolower((unsigned char)text[pos + k]) == key[k]) k++;
                if (k == klen) return found(pos, 1);
                continue;
            }
            int end;
            // Other markers are compared with the whole rest of the line, so "##c 1" does not
            // match a line holding "##C 12".
            std::string got = collect(text, bytes, pos, (size_t)bytes, bytes, false, true, &end);
            if (!got.empty() && got.back() == ' ') got.pop_back();
            if (got == key) return found(pos, 1);
        }
        return 0;
    }
    for (int pos = 0; pos + 1 < bytes; pos++) {
        int code = 0, from = 0;
        // The code doubles as the return value and tells how the target is delimited: 22 for the
        // two-byte pairs, 33 for single bytes 19.
        if (text[pos] == 22 && text[pos + 1] == 2) code = 22, from = pos + 2;
        else if (text[pos] == 19) code = 33, from = pos + 1;
        if (!code) continue;
        int to = from;
        if (code == 22) {
            while (to + 1 < bytes && !(text[to] == 2 && text[to + 1] == 22)) to++;
        } else {
            while (to < bytes && text[to] != 19) to++;
        }
        // An opening without its closing bytes is no target; the scan goes on with the next byte.
        if (to >= bytes || (code == 22 && to + 1 >= bytes)) continue;
        // The name between the delimiters is cleaned of codes and outer blanks before the
        // comparison, so blanks or formatting around it do not matter.
        std::string got = collect(text, to, from, (size_t)(to - from), to - from, false, false, nullptr);
        while (!got.empty() && got.back() == ' ') got.pop_back();
        while (!got.empty() && got[0] == ' ') got.erase(0, 1);
        if (got == key) return found(pos, code);
        if (code == 33) pos = to;   // the closing byte starts no target
    }
    return 0;
}

// Turns the help file into plain text: marker lines lose their text and formatting codes are
// dropped, while line ends stay as they are because the file is read in binary mode. The source is
// read completely and closed before the target is written.
int help_copy_file(const char* target, const char* source)
{
    FILE* f = fopen(source, "rb");
    if (!f) return -1;
    std::string in;
    char buf[8192];
    for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) in.append(buf, n);
    fclose(f);
    std::string out;
    out.reserve(in.size());
    bool at_start = true;
    for (size_t i = 0; i < in.size(); i++) {
        // Markers count only at the start of a line and in capitals. "##O 12" becomes six blanks,
        // keeping the line's width, while a "##D" line keeps just its line end.
        if (at_start && in.compare(i, 2, "##") == 0 && i + 2 < in.size()) {
            char k = in[i + 2];
            if (k == 'C' || k == 'O' || k == 'D') {
                size_t e = i;
                while (e < in.size() && in[e] != '\n' && in[e] != '\r') e++;
                if (k != 'D') out.append(e - i, ' ');
                // The loop's own step then lands on the line end, which is copied below and sets
                // at_start again after '\n'.
                i = e - 1;
                at_start = false;
                continue;
            }
        }
        unsigned char c = (unsigned char)in[i];
        at_start = c == '\n';
        // Below 32 only NUL, tab, line feed, carriage return and 26 are kept.
        if (c == 0 || c == '\t' || c == '\n' || c == '\r' || c == 26 || c >= 32) out += (char)c;
    }
    // A failed write leaves the file that was there as it was.
    return file_safe_write_all(target, out.data(), (unsigned)out.size()) ? 0 : -1;
}

// Edits a copy of the record, so leaving the dialog without OK changes nothing in *s. Returns 1
// when accepted; position is left for the caller to set.
int help_search_dialog(HelpSearch* s)
{
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_label(&f, msg_text(MSG(4133)), 40, -1);
    dlg_add_row_break(&f);
    int field = dlg_add_field(&f, "", s->text, 40, 0, 1, 1, DLG_F_FOCUS, -1);
    dlg_add_row_break(&f);
    const char* scopes[3] = {msg_text(MSG(4140)), msg_text(MSG(4141)), msg_text(MSG(4142))};
    CfgRadios scope = cfg_add_radios(&f, scopes, 3, 3, s->scope);
    dlg_add_row_break(&f);
    const char* dirs[2] = {msg_text(MSG(4134)), msg_text(MSG(4135))};
    // The first button of the pair stands for 1, so place 0 means direction 1; the same reversal
    // holds for from_page and is undone in the handler below.
    CfgRadios dir = cfg_add_radios(&f, dirs, 2, 2, s->direction ? 0 : 1);
    dlg_add_row_break(&f);
    const char* starts[2] = {msg_text(MSG(4137)), msg_text(MSG(4138))};
    CfgRadios start = cfg_add_radios(&f, starts, 2, 2, s->from_page ? 0 : 1);
    dlg_add_row_break(&f);
    int mc = dlg_add_button(&f, 1, "", msg_text(MSG(4136)), 0, 0, 1, 1, s->match_case ? DLG_F_CHECKED : 0, -1);
    dlg_add_row_break(&f);
    CfgButtons b = cfg_add_buttons(&f);
    HelpSearch w = *s;
    // The item switched on in each group, worked out as for the groups above; dlg_switch_radio
    // gets its address to move the choice from the old button to the new one.
    int now_scope = scope.item[w.scope], now_dir = dir.item[w.direction ? 0 : 1], now_start = start.item[w.from_page ? 0 : 1];
    bool ok = false;
    cfg_run(f, b.back, [&](int item, int value, const char*, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        // place gives the button's index in its group or a negative number for an item of another
        // group, so the groups are tried one after another.
        if (int p = scope.place(item); p >= 0) dlg_switch_radio(f, item, &now_scope), w.scope = p;
        else if (int p = dir.place(item); p >= 0) dlg_switch_radio(f, item, &now_dir), w.direction = p == 0;
        else if (int p = start.place(item); p >= 0) dlg_switch_radio(f, item, &now_start), w.from_page = p == 0;
        else if (item == mc) w.match_case = value != 0;
        else if (item == b.ok || item == field) {
            char t[DLG_TEXT_SIZE] = "";
            dlg_get_value(f, nullptr, t, DLG_WHAT_TEXT, field);
            // An empty key keeps the dialog open after the message, since mode is not set to 0.
            if (!t[0]) {
                dlg_message(msg_text(MSG(4139)), 0);
                return;
            }
            snprintf(w.text, sizeof w.text, "%s", t);
            ok = true;
            *mode = 0;
        }
    });
    if (!ok) return 0;
    *s = w;
    return 1;
}

void help_show_upgrades() { help_show(4, 0); }

// Without a running command (cmd_current below 0) the manual opens at its top. The command number
// is put back after the viewer, so the interrupted command stays the current one.
void help_context(int what)
{
    int kept = cmd_current;
    if (what == 0 && cmd_current < 0) help_show(0, 0);
    else help_show(what == 0 ? 1 : 2, what == 0 ? cmd_current : inp_context);
    cmd_current = kept;
}

// Settles the file and the starting line, builds the dialog and runs it until it is closed. Types
// 5 and 6 are first reduced to type 0 plus a choice of manual, so the code below meets only types
// 0 to 4.
void help_show(int type, int number)
{
    int start = 0;
    bool man3 = false;
    if (type == 6) {
        man3 = help_last_man3 != 0;
        start = help_last_line;
        type = 0;
    } else if (type == 5) {
        man3 = true;
        type = 0;
    }
    bool manual = type <= 2;
    // Set before the file is opened; types 1 and 2 use the man file and so reset it to 0.
    if (manual) help_last_man3 = man3 ? 1 : 0;
    const char* pattern = type == 4 ? "upgrades.*" : type == 3 ? "info.*" : man3 ? "man3.*" : "man.*";
    int missing = type == 4 ? MSG(5953) : type == 3 ? MSG(4351) : MSG(2989);
    HelpSearch* search = manual ? &manual_search : &page_search;
    std::string path = help_path(pattern);
    if (_access(path.c_str(), 4) != 0) {
        say(missing, path.c_str());
        return;
    }
    // Saved for topics only; from here on each way out with topic set must restore it.
    PromptSave prompt;
    bool topic = type == 1 || type == 2;
    if (topic) {
        prompt_save_restore(&prompt, 0);
        prompt_print(msg_text(MSG(4144)));
    }
    int count = 0, width = 0, flags = 1, bytes = 0;
    // No size limit; a tab is two blanks, as the help texts are laid out.
    char* text = dlg_load_text_lines(path.c_str(), &count, &width, &flags, -2, 2, 1, &bytes);
    if (!text) {
        if (topic) prompt_save_restore(&prompt, 1);
        say(missing, path.c_str());
        return;
    }
    if (topic) {
        char key[32];
        snprintf(key, sizeof key, type == 1 ? "##O %d" : "##C %d", number);
        int line = 0;
        if (help_find_topic(text, 2, key, &line, bytes)) start = line;
        else {
            dlg_message(msg_text(MSG(2702)), 0);
            start = 0;
        }
    }
    if (start > count - 1) start = count - 1;
    if (start < 0) start = 0;

    DialogForm* f = dlg_new(msg_text(MSG(2990)));
    if (type == 4 && (sys_flags & 2) && sys_version_number != 0) {
        char v[120];
        help_version_line(v, sizeof v, sys_version_number);
        dlg_add_label(&f, v, 60, -1);
        dlg_add_row_break(&f);
    }
    // 40 slots of 80 bytes, which the list's value indexes when a link is chosen. The array is
    // static, so entries of an earlier call are cleared first.
    static char links[40 * 80];
    memset(links, 0, sizeof links);
    int list = dlg_add_text_list(&f, text, HELP_WIDTH, HELP_ROWS, start, count, 2, links, -1);
    dlg_add_row_break(&f);
    int status = dlg_add_label(&f, "", 30, -1);
    dlg_add_row_break(&f);
    int b_copy = dlg_add_button(&f, 3, msg_text(MSG(6912)), "", 0, 0, 6, 1, 0, -1);
    int b_first = dlg_add_button(&f, 3, msg_text(MSG(2992)), "", 0, 0, 6, 2, 0, -1);
    int b_back = dlg_add_button(&f, 3, msg_text(MSG(2993)), "", 0, 0, 6, 3, 0, -1);
    int b_search = dlg_add_button(&f, 3, msg_text(MSG(4130)), "", 0, 0, 6, 4, 0, -1);
    // Disabled until the first search in this dialog, since only then is there a key and a
    // starting position to go on from.
    int b_next = dlg_add_button(&f, 3, msg_text(MSG(4131)), "", 0, 0, 6, 5, DLG_F_DISABLED, -1);
    int b_close = dlg_add_button(&f, 3, msg_text(manual ? MSG(2991) : MSG(2837)), "", 0, 0, 6, 6, DLG_F_FOCUS, -1);
    dlg_set_form_flag(f, 2);

    std::vector<int> history;
    int top = start;
    // Passing the item number list instead of -1 addresses the list already in the form, so its
    // contents are renewed in place.
    auto show_from = [&](int line) {
        if (line > count - 1) line = count - 1;
        if (line < 0) line = 0;
        top = line;
        dlg_add_text_list(&f, text, HELP_WIDTH, HELP_ROWS, top, count, 2, links, list);
    };
    auto line_offset = [&](int line) {
        int pos = 0;
        for (int l = 0; l < line && pos < bytes; pos++)
            if (text[pos] == 0) l++;
        return pos;
    };
    auto search_next = [&] {
        dlg_add_label(&f, msg_text(MSG(4143)), 30, status);
        dlg_set_item_flags(f, b_next, 0);
        if (help_find_text(text, search, bytes)) {
            dlg_add_label(&f, "", 30, status);
            // The found text is underlined when its rows are painted.
            const HelpMatchMark& m = help_match_mark;
            int line = line_of(text, m.first_line);
            int first_end = m.first_line + (int)strlen(text + m.first_line);
            // The first mark runs to the last visible column of its line when the match continues
            // on the next one; the second then starts at column 0. Line -1 means that there is no
            // second row.
            dlg_search_marks[0] = {line, m.start_column,
                                   m.two_lines ? column_of(text, m.first_line, first_end) - 1 : m.end_column};
            dlg_search_marks[1] = {m.two_lines ? line_of(text, m.last_line) : -1, 0, m.end_column};
            int from = search->match_line - 8;
            if (from >= 0 && search->match_line + 2 > count) from = count - HELP_ROWS;
            if (from < 0) from = 0;
            show_from(from);
        } else {
            dlg_add_label(&f, "", 30, status);
            dlg_message(msg_text(MSG(4132)), 0);
            dlg_set_item_flags(f, b_search, DLG_F_FOCUS);
        }
    };
    int mode = 2, item, value;
    char answer[DLG_TEXT_SIZE];
    while (dlg_run(&mode, f, &item, &value, answer)) {
        if (mode != 1) continue;
        bool fired = value != -1;
        int32_t shown = top;
        // The user may have scrolled the list, so its real top line is fetched before anything is
        // done with it; for the cancel and back items the last known one stands.
        if (fired && item < DLG_ITEM_CANCEL) dlg_get_value(f, &shown, nullptr, DLG_WHAT_TOP, list);
        top = shown;
        // Each turn records where the list stood before the action, which is what the step back
        // relies on.
        if ((int)history.size() < HELP_HISTORY) history.push_back(top);
        if (manual) help_last_line = top;
        if (!fired) continue;
        if (item == b_close || item == DLG_ITEM_CANCEL || item == DLG_ITEM_BACK) {
            // A page the program opened by itself at start-up, closed by Esc
            // or by its window: the user is told how to see it again.
            bool by_window = item != b_close;
            if (by_window && (sys_flags & 2)) dlg_message(msg_text(MSG(5955)), 0);
            else if (by_window && (sys_flags & 4)) dlg_message(msg_text(MSG(5956)), 0);
            mode = 0;
        } else if (item == b_first) {
            show_from(0);
            // After a return to the top there is nothing to step back to, and the next search
            // starts at byte 0.
            history.clear();
            search->position = 0;
        } else if (item == b_back) {
            // The position of this turn is the last entry: the one before it is shown.
            if (history.size() >= 2) {
                history.pop_back();
                int back = history.back();
                history.pop_back();
                show_from(back);
            }
        } else if (item == b_search) {
            if (help_search_dialog(search)) {
                // From the page shown, a forward search starts at its first row and a backward one
                // at its last, 19 lines further down.
                if (search->from_page)
                    search->position = line_offset(search->direction ? top : top + HELP_ROWS - 1);
                else search->position = 0;
                search_next();
            } else {
                // Leaving the search dialog must not end the viewer, so the flags are set back to
                // running.
                sys_go_on = 1;
                inp_back = inp_break = 0;
            }
        } else if (item == b_next) {
            search_next();
        } else if (item == list) {
            // A value outside the 40 slots counts as an empty link and ends in the message below.
            const char* link = value >= 0 && value < 40 ? links + 80 * value : "";
            int line = 0;
            if (link[0] && help_find_topic(text, 1, link, &line, bytes)) {
                show_from(line);
                // The focus moves to the step back, so the reader can return from the link at
                // once.
                dlg_set_item_flags(f, b_back, DLG_F_FOCUS);
            } else {
                say(MSG(2666), link);
            }
        } else if (item == b_copy) {
            save_copy(path);
        }
    }
    if (manual) help_last_line = top;
    // The list is built on this block, so it is freed only after the dialog loop has ended.
    free(text);
    if (topic) prompt_save_restore(&prompt, 1);
    // Esc or the step back closed the viewer only: the input that the help
    // key interrupted goes on, and a command typed next is not dropped.
    sys_go_on = 1;
    inp_break = inp_back = 0;
}
