// The value text of a dimension, its editing on the prompt line and the
// placement menu of the creators.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "annotate/dimension/dim_dialog.h"
#include "annotate/dimension/dim_entity.h"
#include "annotate/text/text_dialog.h"
#include "annotate/text/text_place.h"
#include "command/inp_point.h"
#include "command/inp_select.h"
#include "core/dwformat.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/msg_format.h"
#include "core/sys_settings.h"
#include "model2d/dim_style.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_output.h"
#include "model2d/view_cmds.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/prompt.h"

namespace {

// EDIT_ROOM counts the terminator, so an edited line holds at most 255 characters. split_lines,
// edit_line and join_lines all work on buffers of this size.
enum { VALUE_ROOM = 256, EDIT_ROOM = 256 };

// Appends src to dst (of room bytes) as far as it fits.
void append(char* dst, size_t room, const char* src)
{
    size_t n = std::strlen(dst);
    if (n + 1 < room) std::snprintf(dst + n, room - n, "%s", src);
}

// The code is narrowed to one char and appended as a string of its own, so append's bounds check
// applies here too: a full buffer stays as it is.
void append_char(char* dst, size_t room, int c)
{
    char s[2] = {(char)c, 0};
    append(dst, room, s);
}

// The denominator of inch fractions chosen by DrawingHeader field 30.
int inch_denominator(int bits)
{
    // The table order decides when several bits are set: 0x12 has 0x2 and 0x10, and 0x2 comes
    // first, so the result is 64. With none of the five bits set the result is 128.
    static const int order[5][2] = {{0x1, 32}, {0x2, 64}, {0x4, 128}, {0x8, 256}, {0x10, 16}};
    for (const auto& o : order)
        if (bits & o[0]) return o[1];
    return 128;
}

// The fraction text of a length in inches.
void fraction_of(double inches, int den, char* out)
{
    // The length goes to drw_inch_fraction in millimetres, hence the factor. The result is cut to
    // 64 bytes, so out must have at least that room.
    double mm = inches * 25.4;
    char t[64];
    drw_inch_fraction(1, t, &mm, den);
    std::snprintf(out, 64, "%s", t);
}

// Turns a pending step back into go on.
void back_goes_on()
{
    // A break is left standing, so that it still ends the command in the callers; a plain step
    // back is used up here.
    if (!sys_go_on && inp_back && !inp_break) sys_go_on = 1, inp_back = 0;
}

// The lines of the record's text: the value and, with three lines, the
// second and third (empty otherwise).
void split_lines(const EntityRecord* rec, char lines[3][EDIT_ROOM])
{
    for (int k = 0; k < 3; ++k) lines[k][0] = 0;
    // The stored length is forced into 0 to ENT_MAX_TEXT before it bounds the reads, so a bad
    // count in the record cannot lead outside its text.
    int bytes = rec->n_text < 0 ? 0 : rec->n_text > ENT_MAX_TEXT ? (int)ENT_MAX_TEXT : rec->n_text;
    int count = rec->ints[1] == 3 ? 3 : 1, at = 0;
    for (int k = 0; k < count && at < bytes; ++k) {
        size_t n = strnlen(rec->text + at, (size_t)(bytes - at));
        if (n >= EDIT_ROOM) n = EDIT_ROOM - 1;
        std::memcpy(lines[k], rec->text + at, n);
        lines[k][n] = 0;
        // The length is measured again because n may have been cut for the buffer. For a line of
        // 300 characters 255 are copied, but at moves on by 301, so the next line starts at its
        // own first character and not in the rest of this one.
        at += (int)strnlen(rec->text + at, (size_t)(bytes - at)) + 1;
    }
}

// Writes the lines into the record's text (as many as fit).
void join_lines(EntityRecord* rec, char lines[3][EDIT_ROOM], int count)
{
    int n = 0;
    for (int k = 0; k < count; ++k) {
        size_t len = std::strlen(lines[k]);
        // A line that does not fit is shortened to leave room for its terminator; once the text is
        // completely full the next check ends the loop. The lengths include the terminators: the
        // lines "25", "a" and "b" give 3 + 2 + 2 = 7 for n_text and ints[2].
        if (n + (int)len + 1 > ENT_MAX_TEXT) len = ENT_MAX_TEXT - n - 1 > 0 ? (size_t)(ENT_MAX_TEXT - n - 1) : 0;
        if (n + (int)len + 1 > ENT_MAX_TEXT) break;
        std::memcpy(rec->text + n, lines[k], len);
        n += (int)len;
        rec->text[n++] = 0;
    }
    rec->n_text = (int16_t)n;
    rec->ints[2] = (int16_t)n;
    rec->ints[1] = (int16_t)count;
}

// Reads a line on the prompt line with the editor, starting from text; 1
// when a line was taken.
int edit_line(const char* prompt, char* text)
{
    scr_prompt_clear();
    prompt_append(prompt);
    // The editor works on a copy, so text keeps its old content when the input is left.
    char line[EDIT_ROOM];
    std::snprintf(line, sizeof line, "%s", text);
    prompt_read_text(9, line);
    if (!sys_go_on) return 0;
    std::snprintf(text, EDIT_ROOM, "%s", line);
    return 1;
}

// The selection is forgotten when the caller's flag is set (a preview of
// the creator stood for a selection).
void forget_for(uint8_t* flag, bool any)
{
    if (!flag || !*flag) return;
    // With any set, every nonzero flag value counts; otherwise just 1 and 8 do. The flag is
    // cleared together with the selection, so a second call does nothing.
    if (any || *flag == 1 || *flag == 8) {
        ent_selection_forget();
        *flag = 0;
    }
}

}  // namespace

// Writes value as the first line of the record's text. Kind 1 is an angle in degrees, and kinds 2
// to 4 carry a sign or the user's own text. The number goes through scaling, then one of three
// forms (degrees with minutes and seconds, decimal, inch fraction), then the sign and the decimal
// comma, in that order. The line count in ints[1] is not touched.
void dim_format_value(int kind, EntityRecord* rec, double value)
{
    // A factor within the tolerance of 1 is set to exactly 1 and marked inactive. Angles are not
    // scaled, since the factor belongs to lengths.
    if (std::fabs(dim_value_factor - 1.0) < geo_tol_coarse) {
        dim_value_factor = 1.0;
        dim_factor_active = 0;
    } else {
        dim_factor_active = 1;
        if (kind != 1) value *= dim_value_factor;
    }
    if (!std::isfinite(value)) value = 0;
    char t[VALUE_ROOM] = "";
    bool fraction = false, dms = false;
    if (kind == 1 && drw_header[DIM_HDR_ANGLES] != 2) {
        dms = true;
        double d = std::floor(value), raw = (value - d) * 60, m = std::floor(raw), s = (raw - m) * 60;
        // Seconds that would print as 60 are carried over. For 29.99999 the parts are 29 degrees,
        // 59 minutes and 59.96 seconds; the seconds become 0, the minutes 60 and then 0, and the
        // degrees 30, so the text shows 30 degrees and nothing else.
        if (s > 59.499) {
            s = 0;
            m += 1;
            if (m > 59.9) m = 0, d += 1;
        }
        std::snprintf(t, sizeof t, "%.0f", d);
        append_char(t, sizeof t, DIM_CH_DEGREE);
        char part[64];
        // Zero minutes are written when seconds follow, so that the seconds keep their place.
        // Seconds under 0.5 are left out, and with zero minutes too the degrees stand alone. Code
        // 34 is the double quote that marks seconds.
        if (m == 0 && s >= 0.5) {
            std::snprintf(part, sizeof part, "0'%.0f", s);
            append(t, sizeof t, part);
            append_char(t, sizeof t, 34);
        } else if (m > 0 && s >= 0.5) {
            std::snprintf(part, sizeof part, "%.0f'%.0f", m, s);
            append(t, sizeof t, part);
            append_char(t, sizeof t, 34);
        } else if (m > 0) {
            std::snprintf(part, sizeof part, "%.0f'", m);
            append(t, sizeof t, part);
        }
    } else {
        // Decimals 0 to 4, or 5 for as many as the value needs.
        int dec = drw_header[DIM_HDR_DECIMALS];
        // A setting outside 0 to 5 falls back to one decimal. With 5 the %g format gives up to six
        // significant digits and drops trailing zeros.
        if (dec < 0 || dec > 5) dec = 1;
        if (dec == 5) std::snprintf(t, sizeof t, "%g", value);
        else std::snprintf(t, sizeof t, "%.*f", dec, value);
        int bits = drw_header[DIM_HDR_INCH];
        if (drw_header[DRW_HDR_UNITS] == 0 && bits != 0 && kind != 1) {
            fraction = true;
            int den = inch_denominator(bits);
            // Half of the smallest fraction step is the limit at which a rest counts as zero or as
            // a full foot, so that no text shows 0 or 12 inches beside the feet.
            double half = 0.5 / den;
            char fr[64];
            if (!(bits & 0x20)) {
                fraction_of(value, den, fr);
                std::snprintf(t, sizeof t, "%s", fr);
            } else {
                // Bit 0x20 asks for feet and inches. With denominator 32, half is 0.015625: a
                // value of 23.99 gives one foot and a rest of 11.99, the rest plus half reaches
                // 12, and the text is 2' instead of one foot and 12 inches.
                double f = value / 12;
                if (f < 1) {
                    if (value + half >= 12) {
                        std::snprintf(t, sizeof t, "1'");
                    } else {
                        fraction_of(value, den, fr);
                        std::snprintf(t, sizeof t, "%s\"", fr);
                    }
                } else {
                    double whole = std::floor(f);
                    // The limit keeps the conversion to int within range for huge values.
                    int n = whole < 2e9 ? (int)whole : 2000000000;
                    double r = (f - whole) * 12;
                    if (r <= half) {
                        std::snprintf(t, sizeof t, "%d'", n);
                    } else if (r + half >= 12) {
                        std::snprintf(t, sizeof t, "%d'", n + 1);
                    } else {
                        fraction_of(r, den, fr);
                        std::snprintf(t, sizeof t, (bits & 0x40) ? "%d'-%s\"" : "%d' %s\"", n, fr);
                    }
                }
            }
        }
        if (!fraction) {
            // strlen(t) bytes counted from t + 1 take in the terminator, so "0.50" becomes a
            // complete ".50".
            if (drw_header[DIM_HDR_NO_ZERO] != 0 && t[0] == '0' && t[1] == '.') std::memmove(t, t + 1, std::strlen(t));
            char* dot = std::strchr(t, '.');
            // The decimals go when all of them are zero: "25.00" becomes "25", while "25.50" keeps
            // its last zero.
            if (dot && std::strspn(dot + 1, "0") == std::strlen(dot + 1)) *dot = 0;
        }
        // The sign.
        if (kind == 1) {
            // This is the angle in decimal degrees; the form with minutes has already written its
            // degree sign.
            append_char(t, sizeof t, DIM_CH_DEGREE);
        } else if (kind >= 2 && kind <= 4) {
            int k = kind == 2 ? 0 : kind == 3 ? 1 : 2;
            char v[VALUE_ROOM];
            // The number is copied first, because snprintf must not read from the buffer it is
            // writing to. Flag 1 puts the user's text before the number and flag 2 behind it; any
            // other flag gives the built-in sign and a space.
            std::snprintf(v, sizeof v, "%s", t);
            int mode = dim_prefix_flags[k];
            if (mode == 1) {
                std::snprintf(t, sizeof t, "%s%s", dim_prefix_texts[k], v);
            } else if (mode == 2) {
                std::snprintf(t, sizeof t, "%s%s", v, dim_prefix_texts[k]);
            } else {
                char sign[2] = {(char)(kind == 2 ? (int)DIM_CH_DIAMETER : kind == 3 ? (int)'R' : (int)'M'), 0};
                std::snprintf(t, sizeof t, "%s %s", sign, v);
            }
        }
    }
    if (!fraction && !dms && drw_header[DIM_HDR_POINT] == 0) {
        char* dot = std::strchr(t, '.');
        if (dot) *dot = ',';
    }
    // The text is cut to DIM_VALUE_MAX characters, and the stored length counts the terminator. If
    // the record had three lines, split_lines will now find the second and third empty.
    t[DIM_VALUE_MAX] = 0;
    size_t len = std::strlen(t);
    std::memcpy(rec->text, t, len + 1);
    rec->n_text = (int16_t)(len + 1);
    rec->ints[2] = (int16_t)(len + 1);
}

// Lets the user change the value line or, by one of two switches offered at the prompt, go to the
// text dialog or to the second and third lines. The record's text is rewritten by join_lines once
// the input is complete, so leaving the prompt earlier keeps the old text.
void dim_edit_text(EntityRecord* rec, uint8_t* flag)
{
    char lines[3][EDIT_ROOM];
    split_lines(rec, lines);
    char prompt[PROMPT_LINE_SIZE];
    std::snprintf(prompt, sizeof prompt, "%s %.100s%s", msg_text(MSG(22)), lines[0], msg_text(MSG(23)));
    char typed[EDIT_ROOM];
    std::snprintf(typed, sizeof typed, "%s", lines[0]);
    // The switches are allowed just while this prompt is open; the later prompts for the other
    // lines do not offer them.
    inp_switch_allowed = inp_switch2_allowed = 1;
    int taken = edit_line(prompt, typed);
    inp_switch_allowed = inp_switch2_allowed = 0;
    if (inp_switch_hit) {
        inp_switch_hit = 0;
        // The switch has ended the input, so go on must be set again before the dialog runs;
        // afterwards its state tells whether the dialog was accepted.
        sys_go_on = 1;
        text_params_dialog(3, rec, 0);
        if (sys_go_on) {
            text_place_lines(rec);
            forget_for(flag, true);
        }
        back_goes_on();
        return;
    }
    int count = rec->ints[1] == 3 ? 3 : 1;
    if (inp_switch2_hit) {
        inp_switch2_hit = 0;
        sys_go_on = 1;
        char third[EDIT_ROOM], second[EDIT_ROOM];
        for (;;) {
            // Each round starts from the stored lines. The third line is asked before the second;
            // a step back at the second asks for the third again, and what was typed in the round
            // is lost.
            std::snprintf(third, sizeof third, "%s", lines[2]);
            std::snprintf(second, sizeof second, "%s", lines[1]);
            char p[PROMPT_LINE_SIZE];
            msg_format(p, sizeof p, MSG(24), "s", third);
            if (!edit_line(p, third)) break;
            msg_format(p, sizeof p, MSG(25), "s", second);
            if (edit_line(p, second)) {
                std::snprintf(lines[2], EDIT_ROOM, "%s", third);
                std::snprintf(lines[1], EDIT_ROOM, "%s", second);
                // One filled line is enough to keep three lines; the empty one is then stored as
                // an empty string.
                count = lines[1][0] || lines[2][0] ? 3 : 1;
                break;
            }
            if (inp_back && !inp_break) {
                sys_go_on = 1, inp_back = 0;
                continue;
            }
            break;
        }
        if (!sys_go_on) {
            back_goes_on();
            return;
        }
    } else if (taken) {
        // A value with a plus-minus sign stands alone: with count 1, join_lines drops the second
        // and third lines.
        if (std::strchr(typed, (char)DIM_CH_PLUS_MINUS)) count = 1;
        typed[DIM_VALUE_MAX] = 0;
        std::snprintf(lines[0], EDIT_ROOM, "%s", typed);
    } else {
        back_goes_on();
        return;
    }
    join_lines(rec, lines, count);
    // With a flag of 2 or more the lines are not placed here. Of those values just 8 leads
    // forget_for to drop the selection.
    if (!flag || *flag < 2) text_place_lines(rec);
    forget_for(flag, false);
    back_goes_on();
}

// ------------------------------------------------------------ placement menu

namespace {

// Asks for a point and toggles the origin mark of the nearer measured point.
void toggle_origin(uint8_t* origin, double x1, double y1, double x2, double y2)
{
    double x = x1, y = y1;
    uint8_t flag = 1;
    inp_point_state = 0;   // each point starts as a graphic input
    sys_go_on = 1;
    inp_get_point(msg_text(MSG(1081)), 1, &flag, &x, &y);
    if (!sys_go_on) return;
    // Bit 1 stands for the first point and bit 2 for the second; at equal distance the second is
    // taken. From mark 1, a pick near the second point gives 3, and another one there gives 1
    // again.
    int bit = std::hypot(x - x1, y - y1) >= std::hypot(x - x2, y - y2) ? 2 : 1;
    if (*origin & bit) *origin = (uint8_t)(bit == 2 ? *origin & 1 : *origin & 2);
    else *origin = (uint8_t)(*origin | bit);
}

void ask_centring()
{
    // Bit 0 of the setting is both the default answer and the result. The other bits are kept, and
    // leaving the question changes nothing.
    uint8_t answer = (sys_settings[19] & 1) ? 1 : 0;
    dlg_ask_yes_no(answer ? 1 : 0, &answer, msg_text(MSG(1815)));
    if (!sys_go_on) return;
    if (answer) sys_settings[19] |= 1;
    else sys_settings[19] &= (uint8_t)~1;
}

int menu_choice(int n, const int* items)
{
    // ngmenu1 answers with a digit character, so '3' becomes 3. Zero stands for a menu that was
    // left and matches no item in the callers.
    int c = ngmenu1(n, 0, items);
    return sys_go_on ? c - '0' : 0;
}

// The reference dimension of a continuation; 0 when the pick was left.
int pick_reference(int kind, double angle, double* ref_x, double* ref_y)
{
    static const int wrong[6] = {MSG(1083), MSG(1084), MSG(1085), MSG(1086), MSG(1087), MSG(1088)};
    for (;;) {
        int32_t kept = ent_sel_kinds;
        // Narrows the pick to dimensions. The old mask is put back right after the pick, before
        // any of the exits below.
        ent_sel_kinds = 1 << (ENT_DIMENSION - 1);
        int result = 0;
        double rect[4], px = 0, py = 0;
        EntityNode* node = nullptr;
        uint8_t flag = 1;
        sys_go_on = 1;
        inp_pick_entity(msg_text(MSG(1082)), 0, &flag, &result, rect, &px, &py, &node);
        ent_sel_kinds = kept;
        if (!sys_go_on) return 0;
        if (result != 1 || !node || (node->type & ENT_TYPE_MASK) != ENT_DIMENSION) continue;
        EntityRecord e;
        ent_get(&e, node);
        // The last integer of a dimension record is its kind code, which is why the walk through
        // the elements further down stops before it.
        int code = e.n_ints > 0 ? e.ints[e.n_ints - 1] : 0;
        if (dim_kind_of(code) != dim_kind_of(kind)) {
            scr_beep();
            // The kinds count downwards from -2, so -2 gives message 0 and -7 gives message 5.
            int k = -dim_kind_of(kind) - 2;
            if (k >= 0 && k < 6) {
                prompt_append(msg_text(wrong[k]));
                prompt_wait_key();
            }
            if (inp_break) return 0;
            sys_go_on = 1;
            continue;
        }
        if (dim_kind_of(kind) == DIM_ALIGNED) {
            // The stored angle is in degrees and the given one in radians. A difference of half a
            // turn also counts as parallel, so 0 fits 180 degrees.
            double a = e.reals[3] * 3.14159265358979323846 / 180.0, d = std::fabs(a - angle);
            if (!(d < geo_tol_point || std::fabs(d - 3.14159265358979323846) < geo_tol_point)) {
                scr_beep();
                continue;
            }
        }
        *ref_x = e.reals[0];
        *ref_y = e.reals[1];
        if (dim_kind_of(kind) == DIM_ANGULAR) {
            *ref_y = 50.0;
            // The reals of the elements begin behind seven fixed values and two for each text
            // line. With one line rp starts at 9; an element of code 2 takes six reals and moves
            // it to 15, and a following code 6 then yields reals[17]. If no such element is found,
            // the 50 set before stays.
            int rp = 7 + 2 * (e.ints[1] == 3 ? 3 : 1);
            for (int k = 4; k < e.n_ints - 1; ++k) {
                int c = e.ints[k];
                if (c == 6 || c == 7 || c == 9) {
                    if (rp + 2 < e.n_reals) *ref_y = e.reals[rp + 2];
                    break;
                }
                static const int sizes[16] = {0, 4, 6, 4, 6, 4, 5, 5, 0, 5, 3, 8, 1, 4, 2, 2};
                // Code 8 has no fixed size: the next integer is its count, with two reals for
                // each, and it is skipped together with the code.
                if (c == 8 && k + 1 < e.n_ints - 1) rp += 2 * e.ints[++k];
                else if (c >= 1 && c <= 15) rp += sizes[c];
            }
        }
        return 1;
    }
}

}  // namespace

void dim_place_menu(int kind, double angle, uint8_t* mode, double* ref_x, double* ref_y, uint8_t* variant,
                    uint8_t* origin, double* x1, double* y1, double* x2, double* y2)
{
    if (kind == DIM_ALIGNED) *ref_x = 1.0, *ref_y = 1.0;
    // These three kinds have no continuation, so their menu offers just the origin mark, the
    // centring question and the settings dialog.
    if (kind <= -22 && kind >= -24) {
        if (*origin == 4 && *variant == 0) {
            static const int items[2] = {MSG(1814), MSG(2198)};
            int c = menu_choice(2, items);
            if (c == 1) ask_centring();
            else if (c > 1) cfgdlg_dimension();
        } else {
            static const int items[3] = {MSG(1621), MSG(1814), MSG(2198)};
            int c = menu_choice(3, items);
            if (c == 3) cfgdlg_dimension();
            else if (c == 2) ask_centring();
            else if (c == 1) toggle_origin(origin, *x1, *y1, *x2, *y2);
        }
        back_goes_on();
        return;
    }
    int items[8], n, d;
    if (*origin != 4 || *variant != 0) {
        // The lists share one order: item 1 is the plain placement, 2 to 5 need a reference
        // dimension, and the last two are centring and the dialog. A new item must keep this order
        // in all lists, because the choice is judged by number alone.
        static const int near[8] = {MSG(1078), MSG(1079), MSG(1080), MSG(1619), MSG(1620), MSG(1621), MSG(1814), MSG(2198)};
        static const int origins[8] = {MSG(1075), MSG(1076), MSG(1077), MSG(1616), MSG(1617), MSG(1618), MSG(1814), MSG(2198)};
        const int* list = *origin == 4 && *variant == 1 ? origins : near;
        std::memcpy(items, list, sizeof items);
        // d is the number of the centring item and d + 1 that of the dialog: 7 and 8 in the long
        // menu, 6 and 7 in the short one. The test for item 6 below therefore also asks for n ==
        // 8.
        n = 8, d = 7;
    } else {
        int list[7] = {MSG(1072), MSG(1073), MSG(1074), MSG(1614), MSG(1615), MSG(1814), MSG(2198)};
        std::memcpy(items, list, sizeof list);
        n = 7, d = 6;
    }
    int c = menu_choice(n, items);
    if (c == 1) {
        *mode = 0;
    } else if (c == d + 1) {
        cfgdlg_dimension();
    } else if (c == d) {
        ask_centring();
    } else if (c == 6 && n == 8) {
        if (*origin == 4) *variant = 2;
        else toggle_origin(origin, *x1, *y1, *x2, *y2);
    } else if (c >= 2 && c <= 5) {
        // Items 2 to 5 become modes 1 to 4. Without a reference the mode falls back to 0; a step
        // back is used up here, while a break stays for the caller.
        if (pick_reference(kind, angle, ref_x, ref_y)) *mode = (uint8_t)(c - 1);
        else if (!inp_break) *mode = 0, inp_back = 0, sys_go_on = 1;
        else *mode = 0;
    }
    back_goes_on();
}
