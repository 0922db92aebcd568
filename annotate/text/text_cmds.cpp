/*
 * Runs three interactive loops that build text records and store them as drawing entities. Each
 * loop starts a template with text_record_start, lets the user change its parameters through
 * text_params_dialog, shows the result as screen marks and then stores it through ent_add. Input
 * calls report through shared flags: sys_go_on drops to 0 when the user leaves a prompt, and
 * inp_back and inp_break tell a step back from an end. The code must therefore put these flags
 * back before it asks again. The switch keys are enabled only around a prompt and are read
 * straight afterwards with took_switch and took_switch2.
 */
#include "annotate/text/text_cmds.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "annotate/text/text_dialog.h"
#include "annotate/text/text_place.h"
#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "command/inp_select.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/msg_format.h"
#include "core/util_entity.h"
#include "core/util_text.h"
#include "draft2d/draw/ed_input.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_font.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/prompt.h"

using namespace ed_input;

namespace {

// Mark ids share one number space. A typed line uses CHAR_MARKS + 0 to CHAR_MARKS + 76, that is
// 32001 to 32077, so it meets neither CURSOR below nor PREVIEW above. A larger LINE_CHARS must
// keep that gap.
enum { PREVIEW = 32701, CURSOR = 32000, CHAR_MARKS = 32001, LINE_CHARS = 77, LINES_MAX = 10,
       LINE_BUFFER = 182, BYTES_MAX = 500 };

// The record drawn as the preview mark, replacing the one shown before.
void show_preview(const EntityRecord* e)
{
    scr_mark_delete(PREVIEW);
    // Draw mode 0 holds only while the mark is recorded. Mode 1 and the colour are put back at the
    // end because later drawing shares this state.
    scr_set_draw_mode(0);
    scr_mark_set_origin(e->reals[0], e->reals[1]);
    scr_mark_begin(PREVIEW, 0);
    ent_draw_record(e);
    scr_mark_end();
    scr_set_draw_mode(1);
    scr_restore_colour();
}

// Stores a finished text with the current colour and level as its own undo
// step (drawn); 1 stored.
int store_text(EntityRecord* e)
{
    // Tested before the step counter moves, so a blank text leaves the undo count as it was. The
    // file command relies on this when it steps back over a blank line.
    if (!ent_text_nonblank(e)) return 0;
    // The type is saved around ent_head_set_attr and put back, so the record is stored with the
    // type it came with whatever that call writes there.
    int16_t kept_type = e->type;
    ent_head_set_attr(e);
    e->type = kept_type;
    e->line_type = 1;
    ++ent_undo_step;
    return ent_add(1, 1, e) == -1 ? 0 : 1;
}

// A one-line record of the template's parameters with its base point at
// (x, y).
EntityRecord one_line(const EntityRecord& tmpl, const char* line, double x, double y)
{
    // Works on a copy, so the template can serve for the next line. ints[1] is the number of
    // lines, and the seven reals kept are x, y, height, angle, slant, width factor and spacing.
    // The positions of the lines follow from reals[7] on, two for each line, which is why n_reals
    // is cut to 7 before the line is added.
    EntityRecord e = tmpl;
    e.ints[1] = 0;
    e.n_text = 0;
    e.ints[2] = 0;
    e.reals[0] = x;
    e.reals[1] = y;
    e.n_reals = 7;
    text_record_add_line(&e, line);
    return e;
}

// ------------------------------------------------------------ command 20

// Reads up to ten lines into e; 1 with a text, 0 to end the command, -1
// to start again.
int read_lines(EntityRecord* e)
{
    // The lines stay in this array until the input is complete, so a step back only lowers the
    // count and never has to take a line out of the record.
    char lines[LINES_MAX + 1][LINE_BUFFER] = {};
    int count = 0, bytes = 0;
    // bytes counts each line with its terminating zero: "AB" and "C" make 3 + 2 = 5. The loop ends
    // at ten lines or once 500 bytes are reached, and the second case is refused below.
    while (count < LINES_MAX && bytes < BYTES_MAX) {
        ask(MSG(490));
        inp_switch_allowed = inp_switch2_allowed = 1;
        prompt_read_text(9, lines[count]);
        inp_switch_allowed = inp_switch2_allowed = 0;
        if (took_switch()) {
            text_params_dialog(1, e, 0);
            if (!resume()) return 0;
            continue;
        }
        if (took_switch2()) {
            // The angle goes through a local copy, so leaving the angle prompt keeps the old one.
            // A step back there is cleared and only returns to the line prompt.
            double a = e->reals[3];
            inp_get_angle(&a);
            if (inp_break) return 0;
            if (sys_go_on) e->reals[3] = a;
            sys_go_on = 1, inp_back = 0;
            continue;
        }
        if (!sys_go_on) {
            if (!stepped_back() || count == 0) return 0;
            // The line before becomes the current one again. Its text is still in lines[count], so
            // its length can be taken off the total and the prompt gets the old text in its
            // buffer.
            --count;
            bytes -= (int)std::strlen(lines[count]) + 1;
            continue;
        }
        // An empty line ends the text, but as the very first input it ends the command.
        if (!lines[count][0]) {
            if (count == 0) return 0;
            break;
        }
        bytes += (int)std::strlen(lines[count]) + 1;
        ++count;
    }
    if (bytes >= BYTES_MAX) {
        refuse(MSG(491));
        return inp_break ? 0 : -1;
    }
    for (int i = 0; i < count; ++i) text_record_add_line(e, lines[i]);
    return 1;
}

// Places the text until Enter stores it; 1 to go on with a new text, 0 to
// end the command.
int place_text(EntityRecord* e)
{
    bool shown = false;
    double px = 0, py = 0;
    // Needed after a parameter change: the lines are laid out anew, then the text goes back to the
    // last point and the preview is redrawn. Before the first point there is nothing to redraw.
    auto replace = [&] {
        text_place_lines(e);
        if (!shown) return;
        text_move_to(e, px, py);
        show_preview(e);
    };
    for (;;) {
        inp_switch_allowed = inp_switch2_allowed = 1;
        // Enter counts as "store" only once a preview stands, because px and py hold no chosen
        // point before that. The prompt answers by changing the 1 to 2.
        if (shown) inp_enter_ends = 1;
        double x = px, y = py;
        get_point(MSG(492), 1, &x, &y);
        inp_switch_allowed = inp_switch2_allowed = 0;
        if (inp_enter_ends == 2) {
            inp_enter_ends = 0;
            sys_go_on = 1;
            scr_mark_delete(PREVIEW);
            // Stores at the last point that was previewed, not at x and y, which belong to the
            // prompt just ended.
            text_move_to(e, px, py);
            ++ent_undo_step;
            ent_add(1, 1, e);
            return 1;
        }
        inp_enter_ends = 0;
        if (took_switch()) {
            text_params_dialog(1, e, 0);
            if (!resume()) break;
            replace();
            continue;
        }
        if (took_switch2()) {
            static const int items[] = {MSG(493), MSG(494)};
            int choice = ngmenu1(2, 0, items) - '0';
            if (sys_go_on && choice == 1) {
                // The new angle applies to this text only, whereas the width factor below is also
                // written to text_width_factor for later texts.
                double a = e->reals[3];
                inp_get_angle(&a);
                if (sys_go_on) e->reals[3] = a;
            } else if (sys_go_on && choice == 2) {
                // Fits the width by two measured distances, the present one and the wanted one.
                // With a factor of 1.0, d1 = 40 and d2 = 50 the new factor is 1.25. Zero or
                // negative distances and a quotient that overflows leave the factor unchanged.
                double d1 = 0, d2 = 0;
                inp_get_distance(msg_text(MSG(496)), &d1, 0);
                if (sys_go_on) inp_get_distance(msg_text(MSG(497)), &d2, 0);
                if (sys_go_on && d1 > 0 && d2 > 0 && std::isfinite(d2 / d1)) {
                    e->reals[5] *= d2 / d1;
                    text_width_factor = e->reals[5];
                }
            }
            if (!resume()) break;
            replace();
            continue;
        }
        if (!sys_go_on) {
            scr_mark_delete(PREVIEW);
            // The result of stepped_back is the return value: a step back drops this text and
            // begins a new one, anything else ends the command.
            return stepped_back();
        }
        px = x, py = y;
        text_move_to(e, px, py);
        // Colour and level are read again at each point, so a change made between two points shows
        // in the next preview and is stored with it.
        e->colour = (int16_t)drw_header[DRW_HDR_COLOUR];
        e->level = (int16_t)drw_header[DRW_HDR_LEVEL];
        show_preview(e);
        shown = true;
    }
    scr_mark_delete(PREVIEW);
    return 0;
}

// ------------------------------------------------------------ command 21

enum LineEnd { LINE_DONE, LINE_BREAK, LINE_BACK };

// len is always the index of the terminating zero in text, and the array has room for LINE_CHARS
// characters plus that zero.
struct TypedLine {
    char text[LINE_CHARS + 1] = "";
    int len = 0;
};

void draw_char_mark(int id, const EntityRecord& e, int ch, double x, double y, int colour)
{
    char s[2] = {(char)ch, 0};
    // Position, height, angle, slant and width factor. The angle is fixed at 0 because typing
    // advances along x only.
    double place[6] = {x, y, e.reals[2], 0.0, e.reals[4], e.reals[5]};
    scr_set_draw_mode(0);
    scr_set_pen(colour, 1);
    scr_mark_set_origin(x, y);
    scr_mark_begin(id, 0);
    scr_draw_text_at(text_measure_font(e.ints[3]), s, place);
    scr_mark_end();
    scr_set_draw_mode(1);
    scr_restore_colour();
}

// Types one line at (x, y) into line.
LineEnd type_line(const EntityRecord& e, double x, double y, TypedLine* line)
{
    // Each character gets the same advance, height times width factor. With height 5 and factor
    // 0.8 the step is 4, so the third character stands at x + 8. The right limit stays one text
    // height inside the visible window.
    double step = e.reals[2] * e.reals[5];
    double right = view_zoom_rect.x1 - e.reals[2];
    double cx = x;
    scr_mark_delete(CURSOR);
    draw_char_mark(CURSOR, e, '*', cx, y, 13);
    ask(MSG(501));
    int escape = 0;
    LineEnd how = LINE_DONE;
    for (;;) {
        // Reset on every turn, because a hot key run below may have cleared it without asking for
        // a break.
        sys_go_on = 1;
        int k = inp_wait_key();
        int ch = 0;
        // The key before was an accent sign. The pair goes through util_expand_accents: if one
        // character remains it is taken, otherwise only the second key counts, provided it is a
        // text key.
        if (escape) {
            char pair[4] = {(char)escape, (char)k, 0, 0};
            util_expand_accents(pair);
            escape = 0;
            if (pair[0] && !pair[1]) ch = (uint8_t)pair[0];   // one character came of it
            else if (inp_is_text_key(k)) ch = k;                // the sign is dropped
        } else if (k == '~' || k == '`') {
            escape = k;
            continue;
        } else if (inp_is_text_key(k)) {
            ch = k;
        }
        if (ch) {
            // The mark id comes from the length before the increment, so character i always has
            // the id CHAR_MARKS + i. Backspace finds it again by decrementing first.
            draw_char_mark(CHAR_MARKS + line->len, e, ch, cx, y, drw_header[DRW_HDR_COLOUR]);
            line->text[line->len++] = (char)ch;
            line->text[line->len] = 0;
            cx += step;
            scr_mark_move_to(CURSOR, cx, y);
            // A full line or a cursor past the right limit ends the line just as Enter does, with
            // LINE_DONE.
            if (line->len >= LINE_CHARS || cx > right) break;
            continue;
        }
        if (k == 8) {
            if (!line->len) {
                scr_beep();
                continue;
            }
            scr_mark_delete(CHAR_MARKS + --line->len);
            line->text[line->len] = 0;
            cx -= step;
            scr_mark_move_to(CURSOR, cx, y);
            continue;
        }
        if (k == 10 || k == 13) break;
        if (k == 27) {
            sys_go_on = 0, inp_break = 1;
            how = LINE_BREAK;
            line->len = 0;
            line->text[0] = 0;
            break;
        }
        // Delete is the step back: the typed characters are dropped and the caller asks for a base
        // point again.
        if (k == 127) {
            sys_go_on = 0, inp_back = 1;
            how = LINE_BACK;
            break;
        }
        // Another control key ends the command but is handed on through inp_pending_key. Unlike
        // Esc it keeps the typed text, which the caller still stores.
        if (k < 32) {
            inp_pending_key = (uint8_t)k;
            sys_go_on = 0, inp_break = 1;
            how = LINE_BREAK;
            break;
        }
        if (k >= 128) {
            // A hot key may run and return to the same line. Only when it leaves a break behind is
            // the line given up.
            inp_run_hot_key(k);
            if (!sys_go_on && inp_break) {
                how = LINE_BREAK;
                line->len = 0;
                line->text[0] = 0;
                break;
            }
        }
    }
    for (int i = 0; i < line->len; ++i) scr_mark_delete(CHAR_MARKS + i);
    if (how == LINE_BACK) line->len = 0, line->text[0] = 0;
    return how;
}

// The base point of the typing; 1 given, 0 the command ends.
int ask_base_point(EntityRecord* e, double* bx, double* by)
{
    for (;;) {
        inp_switch_allowed = inp_switch2_allowed = 1;
        get_point(MSG(499), 1, bx, by);
        inp_switch_allowed = inp_switch2_allowed = 0;
        if (took_switch()) {
            text_params_dialog(2, e, 0);
            if (!resume()) return 0;
            continue;
        }
        if (took_switch2()) {
            // The pick is limited to texts by a mask with the single bit of ENT_TEXT. The old mask
            // is put back before the result is examined, so no way out leaves the limit in force.
            int32_t kinds = ent_sel_kinds;
            ent_sel_kinds = 1 << (ENT_TEXT - 1);
            int result = 0;
            double rect[4], px = 0, py = 0;
            EntityNode* node = nullptr;
            uint8_t flag = 1;
            inp_pick_entity(msg_text(MSG(500)), 0, &flag, &result, rect, &px, &py, &node);
            ent_sel_kinds = kinds;
            if (inp_break) return 0;
            if (!sys_go_on || result != 1 || !node || (node->type & ENT_TYPE_MASK) != ENT_TEXT) {
                sys_go_on = 1, inp_back = 0;
                continue;
            }
            EntityRecord picked;
            ent_get(&picked, node);
            // The picked text passes on its height and spacing, both to this record and to the
            // settings for later texts, so the typing continues in the same size.
            e->reals[2] = text_height = picked.reals[2];
            e->reals[6] = text_spacing = picked.reals[6];
            int last = picked.ints[1] - 1;
            // The last line's position must lie within the record's reals; a text without lines
            // has last = -1. In either case the point is asked for again.
            if (last < 0 || 8 + 2 * last >= picked.n_reals) continue;
            *bx = picked.reals[7 + 2 * last];
            *by = picked.reals[8 + 2 * last] - e->reals[2] * e->reals[6];
        } else if (!sys_go_on) {
            return 0;
        }
        double h = e->reals[2];
        // Holds for given and derived points alike: the first character needs more than one text
        // height of room to the right edge and to the lower edge of the window.
        if (*bx < view_zoom_rect.x1 - h && *by > view_zoom_rect.y0 + h) return 1;
        if (!refuse(MSG(502))) return 0;
    }
}

// ------------------------------------------------------------ command 200

// The file's bytes, after the file choice; false when the user left it.
bool choose_file(std::string* bytes)
{
    for (;;) {
        char path[DLG_FILE_PATH_MAX + 1] = "";
        sys_go_on = 1;
        dlg_file_select(0, path, msg_text(MSG(2419)));
        if (!sys_go_on) return false;
        char line[512];
        // Opened in binary so that the size from ftell counts the same bytes that fread delivers.
        // The CR characters therefore arrive too and are dropped in text_file_lines.
        FILE* f = std::fopen(path, "rb");
        long size = -1;
        if (f && std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
        if (!f || size < 0) {
            if (f) std::fclose(f);
            msg_format(line, sizeof line, MSG(2420), "s", path);
            dlg_message(line, 0);
            if (inp_break) return false;
            continue;
        }
        // The limit itself is refused, so the largest file taken has 16000 bytes.
        if (size >= TEXT_FILE_LIMIT) {
            std::fclose(f);
            msg_format(line, sizeof line, MSG(2421), "s", path);
            dlg_message(line, 0);
            if (inp_break) return false;
            continue;
        }
        bytes->assign((size_t)size, 0);
        std::fseek(f, 0, SEEK_SET);
        size_t got = std::fread(&(*bytes)[0], 1, (size_t)size, f);
        std::fclose(f);
        // Cut to what was really read, in case fread delivers less than the size measured before.
        bytes->resize(got);
        return true;
    }
}

double proposed_distance(const EntityRecord& e)
{
    return e.reals[6] * e.reals[2] / text_paper_scale();
}

}  // namespace

// Builds the lines in one pass, with finish closing a line at each LF. For example "a\tb\r\n\nc"
// gives "a b", " " and "c".
std::vector<std::string> text_file_lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::string line;
    size_t kept = 0;
    auto finish = [&] {
        // Only one blank is taken off, so "ab" followed by two blanks keeps one of them.
        if (!line.empty() && line.back() == ' ') line.pop_back();
        bool any = false;
        for (unsigned char c : line) any = any || (c > 32 && c != 127 && c != 255);
        lines.push_back(any ? line : " ");
        line.clear();
        kept = 0;
    };
    for (size_t i = 0; i < bytes.size(); ++i) {
        unsigned char c = (unsigned char)bytes[i];
        if (c == '\r') continue;
        if (c == '\n') {
            finish();
            continue;
        }
        // Zero bytes become blanks here as well. No line can then contain a zero, which matters
        // because the file command hands the lines on as C strings.
        if (c == '\t' || c < 32) c = ' ';
        // kept goes on counting past the limit while the characters are dropped, so the rest of a
        // long line is lost and does not start a new one.
        if (kept++ < TEXT_FILE_LINE_MAX) line += (char)c;
    }
    if (!line.empty() || kept) finish();
    return lines;
}

void text_lines_cmd()
{
    for (;;) {
        // A fresh record for every text, so lines and positions of the one before cannot carry
        // over.
        EntityRecord e;
        text_record_start(&e, drw_header[DRW_HDR_TEXT_JUSTIFY], text_angle);
        int got = read_lines(&e);
        if (got == 0) return;
        // Too much text or only blanks starts again at the first line prompt instead of ending the
        // command.
        if (got < 0 || !ent_text_nonblank(&e)) continue;
        text_place_lines(&e);
        if (!place_text(&e)) return;
    }
}

void text_type_in_cmd()
{
    EntityRecord e;
    text_record_start(&e, 3, 0.0);
    double bx = (view_zoom_rect.x0 + view_zoom_rect.x1) / 2, by = (view_zoom_rect.y0 + view_zoom_rect.y1) / 2;
    // The outer loop asks for a base point and the inner one types lines downwards from it. bx and
    // by survive the turns, so the last base point is proposed again.
    for (;;) {
        if (!ask_base_point(&e, &bx, &by)) break;
        double y = by;
        LineEnd how;
        for (;;) {
            TypedLine line;
            how = type_line(e, bx, y, &line);
            // A break that still carries text came from a control key. That line is stored first
            // and the command ends afterwards.
            if (how != LINE_DONE && !(how == LINE_BREAK && line.len)) break;
            EntityRecord t = one_line(e, line.text, bx, y);
            // Every line ended is a step, a line of blanks stores nothing.
            if (ent_text_nonblank(&t)) store_text(&t);
            else ++ent_undo_step;
            if (how == LINE_BREAK) break;
            // The next line lies lower by height times spacing: with 5 and 1.5 it goes from 100 to
            // 92.5. When less than a text height is left above the lower edge, a new base point is
            // asked for.
            y -= e.reals[2] * e.reals[6];
            if (!(y > view_zoom_rect.y0 + e.reals[2])) break;
        }
        scr_mark_delete(CURSOR);
        if (how == LINE_BREAK) break;
        if (how == LINE_BACK) sys_go_on = 1, inp_back = 0;
    }
    scr_mark_delete(CURSOR);
    scr_restore_colour();
}

void text_insert_file_cmd()
{
    for (;;) {
        std::string bytes;
        if (!choose_file(&bytes)) return;
        std::vector<std::string> lines = text_file_lines(bytes);
        // The lines NUL-separated in one buffer sized from the file.
        size_t size = 0;
        for (const std::string& l : lines) size += l.size() + 1;
        std::vector<char> buffer(size + 1, 0);
        // Start offset of each line in the buffer, used later to pass line i as a C string.
        std::vector<size_t> at;
        size_t pos = 0;
        for (const std::string& l : lines) {
            at.push_back(pos);
            std::memcpy(&buffer[pos], l.c_str(), l.size() + 1);
            pos += l.size() + 1;
        }

        EntityRecord e;
        text_record_start(&e, 3, 0.0);
        bool recompute = false;
        double dist = proposed_distance(e);
        // Direction, then distance; Delete goes one step back.
        int choice;
        for (;;) {
            static const int menu[] = {MSG(2411), MSG(2412), MSG(2413)};
            sys_go_on = 1;
            choice = ngmenu1(2, 1, menu) - '0';
            if (!sys_go_on) break;
            if (choice != 1 && choice != 2) continue;
            double d = dist;
            for (;;) {
                ask(MSG(2414));
                inp_switch_allowed = inp_switch2_allowed = 1;
                sys_go_on = 1;
                prompt_read_real(1, 1, &d);
                inp_switch_allowed = inp_switch2_allowed = 0;
                // The first switch key restores the distance proposed from the text's size and
                // sets recompute, so the distance follows when the parameters are changed later.
                if (took_switch()) {
                    d = proposed_distance(e);
                    recompute = true;
                    continue;
                }
                if (took_switch2()) {
                    double m = d;
                    inp_get_distance(msg_text(MSG(2415)), &m, 0);
                    if (inp_break) break;
                    if (sys_go_on) d = m;
                    sys_go_on = 1, inp_back = 0;
                    continue;
                }
                break;
            }
            if (!sys_go_on) {
                if (stepped_back()) continue;
                break;
            }
            // The menu choice alone sets the direction, and a typed sign is ignored. With 7.5 and
            // choice 2 the distance is -7.5, which puts lines at y = 100, 92.5 and 85.
            dist = choice == 1 ? std::fabs(d) : -std::fabs(d);
            break;
        }
        if (!sys_go_on) {
            if (stepped_back()) continue;
            return;
        }

        scr_prompt_clear();
        prompt_print(msg_text(MSG(2417)));
        const size_t n = lines.size();
        // Per line: the entity stored for it, null if there is none, then its position, and in
        // placed whether that position is settled.
        std::vector<EntityNode*> stored(n, nullptr);
        std::vector<double> bx(n, 0.0), by(n, 0.0);
        std::vector<char> placed(n, 0);
        bool need_start = true;
        double x = (view_zoom_rect.x0 + view_zoom_rect.x1) / 2, y = (view_zoom_rect.y0 + view_zoom_rect.y1) / 2;
        size_t i = 0;
        bool stop = false, escaped = false;
        // One undo step back: the line before is taken back to be placed again.
        auto step_back = [&] {
            sys_go_on = 1, inp_back = 0;
            if (i == 0) {
                need_start = true;
                return;
            }
            --i;
            need_start = false;
            // Only a line that really stored an entity has an undo step to take back. A blank line
            // has null here, and undoing for it would remove an earlier line.
            if (stored[i]) {
                ent_undo_redo(0);
                stored[i] = nullptr;
            }
        };
        while (i < n && !stop) {
            if (need_start) {
                inp_switch_allowed = 1;
                get_point(MSG(2416), 1, &x, &y);
                inp_switch_allowed = 0;
                if (took_switch()) {
                    text_params_dialog(2, &e, 0);
                    if (inp_break) {
                        escaped = true;
                        break;
                    }
                    sys_go_on = 1, inp_back = 0;
                    // The sign carries the direction chosen in the menu, so only the size of the
                    // distance is replaced.
                    if (recompute) dist = std::copysign(proposed_distance(e), dist);
                    continue;
                }
                if (!sys_go_on) {
                    if (!inp_back || inp_break) {
                        escaped = true;
                        break;
                    }
                    step_back();
                    continue;
                }
                need_start = false;
                bx[i] = x, by[i] = y;
                placed[i] = 1;
            } else if (!placed[i]) {
                bx[i] = bx[i - 1], by[i] = by[i - 1] + dist;
                placed[i] = 1;
            }
            EntityRecord t = one_line(e, &buffer[at[i]], bx[i], by[i]);
            show_preview(&t);
            uint8_t key = '1';
            bool back = false;
            for (;;) {
                inp_switch_allowed = 1;
                sys_go_on = 1;
                prompt_read_key(1, &key);
                inp_switch_allowed = 0;
                if (took_switch()) {
                    // The switch key asks for a new point for this same line and proposes the
                    // present one. i does not change.
                    need_start = true;
                    x = bx[i], y = by[i];
                    break;
                }
                if (!sys_go_on) {
                    if (inp_back && !inp_break) back = true;
                    else escaped = true;
                    break;
                }
                if (key == '1') {
                    scr_mark_delete(PREVIEW);
                    // The new entity is read from ent_list_head straight after storing, before
                    // another one can be added.
                    if (store_text(&t)) stored[i] = ent_list_head;
                    ++i;
                    // The next line's position is worked out anew even if it had one before a step
                    // back, since the line before may have moved. A line reached by stepping back
                    // keeps its position.
                    if (i < n) placed[i] = 0;
                    break;
                }
                // Ends the placing and keeps the lines stored so far, whereas a break takes them
                // out again below.
                if (key == 'x' || key == 'X') {
                    stop = true;
                    break;
                }
                scr_beep();
                key = '1';
            }
            scr_mark_delete(PREVIEW);
            if (escaped) break;
            if (back) step_back();
        }
        if (escaped) {
            // A break withdraws what this run stored, from the last line to the first.
            for (size_t k = stored.size(); k-- > 0;)
                if (stored[k]) ent_delete(stored[k], 0, 1);
        }
        return;
    }
}
