/*
 * Interactive commands that edit texts and dimension texts in the drawing, with the geometry
 * helpers they share. Each command loops over pick or select, then input, then exchange, until the
 * input ends; the step-back key usually returns one question instead of leaving. Edits are made on
 * a copy of the entity's record, which then takes the entity's place, so input broken off earlier
 * leaves the drawing as it was. In a text record reals[0..1] hold the reference point, [2] the
 * height, [3] the angle, [5] the width factor, [6] the line spacing factor, and from [7] on one x,
 * y pair per line. Many working records are static, so these functions must not be re-entered.
 */
#include "draft2d/edit/ed_text_edit.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "draft2d/draw/ed_input.h"
#include "draft2d/edit/ed_select.h"
#include "draft2d/edit/ed_transform.h"
#include "model2d/asoc_params.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/lev_table.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_font.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/prompt.h"

using namespace ed_input;

// Hooks filled in from outside. Each is tested before its call, so an unset one is skipped:
// without place_lines the line positions stay as they are, and without params_dialog the change
// flags are 0.
EdTextHost ed_text_host;

namespace {

enum {
    KIND_TEXTS = 0x40,
    KIND_DIMS = 0x80,
    OWNER_SHIFT = 3501,
    OWNER_TO_LINES = 30401,
    OWNER_PARAMS = 3701,
    MARK_DRAG = 32101,
    MARK_ALIGN = 32000,
};

// Degrees to radians. The record's angle is in degrees, as ed_ent_rotate takes it, while
// dim_rotate_cw is given radians.
const double DEG = 0.017453292519943295;

// The lines of a text record.
std::vector<std::string> lines_of(const EntityRecord* e)
{
    // The lines lie one after another in e->text, each closed by a zero byte, and ints[1] says how
    // many there are. With n_text 5, the bytes "AB", 0, 0, "C" and a count of 4 the result is
    // "AB", "", "C", "": once the bytes are used up, empty lines fill the rest, so that index i
    // still belongs to position pair i.
    std::vector<std::string> out;
    int n = e->n_ints > 1 ? e->ints[1] : 0;
    int nt = e->n_text > ENT_MAX_TEXT ? ENT_MAX_TEXT : (e->n_text < 0 ? 0 : e->n_text);
    int off = 0;
    for (int i = 0; i < n; i++) {
        if (off >= nt) {
            out.push_back("");
            continue;
        }
        // The length is bounded by the bytes left, so a last line without its closing zero does
        // not run past the text.
        size_t len = strnlen(e->text + off, (size_t)(nt - off));
        out.emplace_back(e->text + off, len);
        off += (int)len + 1;
    }
    return out;
}

int line_count(const EntityRecord* e)
{
    // The stored count is cut to the number of position pairs that really fit behind the seven
    // fixed reals, so loops over 7 + 2 * i stay inside the record. With n_reals 11 and a stored
    // count of 3 the result is 2.
    int n = e->n_ints > 1 ? e->ints[1] : 0;
    int room = e->n_reals > 7 ? (e->n_reals - 7) / 2 : 0;
    return n < 0 ? 0 : (n > room ? room : n);
}

void place(EntityRecord* e)
{
    if (ed_text_host.place_lines) ed_text_host.place_lines(e);
}

// Picks one entity of the kinds, drawn highlighted: 1, or 0 when the input
// ended.
int pick_text(int msg, int32_t kinds, EntityNode** node)
{
    // On success the entity stays highlighted. The caller has to replace it, redraw it or take the
    // highlight off on every way out.
    double x, y;
    if (!ed_pick(msg, kinds, 0, node, &x, &y)) return 0;
    ed_highlight(*node, 1);
    return 1;
}

// The line with the most characters (the first on ties) and the widest
// line's width.
void widest(const EntityRecord* e, double* w, int* longest)
{
    std::vector<std::string> lines = lines_of(e);
    *w = 0;
    *longest = 0;
    size_t most = 0;
    for (int i = 0; i < (int)lines.size() && i < line_count(e); i++) {
        double wi = ed_text_line_width(e, i);
        if (wi > *w) *w = wi;
        if (lines[i].size() > most) most = lines[i].size(), *longest = i;
    }
}

}  // namespace

int ed_add_polyline(int n, const double* pts, int colour, int level)
{
    // Returns -1 without storing anything when the points don't fit in the record, otherwise the
    // result of ent_add. The test must stand before the memcpy, which it keeps within e.reals.
    static EntityRecord e;
    std::memset(&e, 0, sizeof e);
    e.type = ENT_LINE;
    e.colour = (int16_t)colour;
    e.level = (int16_t)level;
    e.line_type = 1;
    e.n_ints = 2;
    e.ints[0] = (int16_t)n;
    e.ints[1] = 0;
    if (n < 0 || 2 * n > ENT_MAX_REALS) return -1;
    e.n_reals = (int16_t)(2 * n);
    std::memcpy(e.reals, pts, sizeof(double) * 2 * n);
    return ent_add(1, 1, &e);
}

void ed_replace_text(EntityRecord* e, double x0, double y0)
{
    // Laying out the lines again may shift the reference point. The whole record is therefore
    // moved back by the difference, so that the reference point ends exactly on (x0, y0) and the
    // lines follow it.
    place(e);
    ed_ent_translate(e, x0 - e->reals[0], y0 - e->reals[1]);
}

double ed_text_line_width(const EntityRecord* e, int line)
{
    std::vector<std::string> lines = lines_of(e);
    // A line outside the text has width 0, and a record too short to hold a font number is
    // measured with font 1.
    if (line < 0 || line >= (int)lines.size()) return 0;
    int font = e->n_ints > 3 ? e->ints[3] : 1;
    return scr_text_width(lines[line].c_str(), e->reals[2], e->reals[5], font);
}

void ed_align_text(EntityRecord* e, int column, double x)
{
    int n = line_count(e);
    double w;
    int longest;
    widest(e, &w, &longest);
    double x0 = n > 0 ? e->reals[7 + 2 * longest] : e->reals[0];
    int code = e->ints[0];
    // Justification codes run down the columns: 1 to 3 left, 4 to 6 centred, 7 to 9 right, each
    // from top to bottom. Only the column changes here: code 6 (centre, bottom) has row 2 and
    // becomes 3 for column 0 or 9 for column 2.
    int row = (code == 1 || code == 4 || code == 7) ? 0 : ((code == 2 || code == 5 || code == 8) ? 1 : 2);
    e->ints[0] = (int16_t)(3 * column + row + 1);
    double ref = column == 0 ? x0 : (column == 1 ? x0 + w / 2 : x0 + w);
    e->reals[0] = ref;
    for (int i = 0; i < n; i++) {
        double wi = ed_text_line_width(e, i);
        e->reals[7 + 2 * i] = column == 0 ? ref : (column == 1 ? ref - wi / 2 : ref - wi);
    }
    ed_ent_translate(e, x - ref, 0);
}

void ed_justify_reference(const EntityRecord* e, int h, double* x, double* y)
{
    // Finds the point of the text block that justification code h refers to. A copy is turned back
    // to horizontal about the origin, the point is taken from its upright box, and the result is
    // turned forward again; the entity's own record is not touched.
    static EntityRecord c;
    c = *e;
    double angle = c.reals[3];
    ed_ent_rotate(&c, 0, 0, -angle);
    int n = line_count(&c);
    // For a code outside 1 to 9 or a text without lines, *x and *y keep what the caller put there,
    // so the caller should preset them with the present reference point.
    if (h < 1 || h > 9 || n < 1) return;
    double w;
    int longest;
    widest(&c, &w, &longest);
    double xl = c.reals[7 + 2 * longest];
    double yb = c.reals[8 + 2 * (n - 1)];
    // Height of the block from the last line's base to the top of the first: three lines of height
    // 5 with spacing factor 1.5 give 2 * 1.5 * 5 + 5 = 20. For h = 5 the point then lies 10 above
    // the last base line, at half the width.
    double ht = (n - 1) * c.reals[6] * c.reals[2] + c.reals[2];
    double rx = h <= 3 ? xl : (h <= 6 ? xl + w / 2 : xl + w);
    int row = (h - 1) % 3;
    double ry = row == 0 ? yb + ht : (row == 1 ? yb + ht / 2 : yb);
    // Clockwise by the negative angle, which undoes the rotation applied to the copy above.
    dim_rotate_cw(&rx, &ry, -angle * DEG);
    *x = rx, *y = ry;
}

void ed_text_to_lines()
{
    for (;;) {
        if (!ed_select(MSG(4353), KIND_TEXTS, 0)) return;
        // One step for the whole selection, so a single undo brings back all its texts and removes
        // their strokes.
        ++ent_undo_step;
        // Strokes handed to this hook become polylines in the drawing, with the colour and level
        // they arrive with. It has to be set before the first text is drawn in store mode.
        scr_store_stroke_hook = [](int n, const double* pts, int colour, int level) {
            ed_add_polyline(n, pts, colour, level);
        };
        for (EntityNode* node : ed_selection(1, OWNER_TO_LINES)) {
            static EntityRecord e;
            // The record is copied out before the entity is deleted, since the drawing call below
            // still needs its text and reals.
            ent_get(&e, node);
            ent_delete(node, 0, 0);
            int16_t head[4] = {};
            for (int i = 0; i < 4 && i < e.n_ints; i++) head[i] = e.ints[i];
            if (e.n_reals >= 7) scr_draw_text(SCR_TEXT_STORE, head, e.text, e.reals, e.colour, e.level);
        }
    }
}

void ed_edit_text_lines()
{
    for (;;) {
        EntityNode* node;
        if (!pick_text(MSG(333), KIND_TEXTS, &node)) return;
        // old stays unchanged as the source of the lines and of the reference point, while e
        // starts with no lines and is filled up again as each one is confirmed.
        static EntityRecord old, e;
        ent_get(&old, node);
        e = old;
        e.n_ints = 5;
        e.n_text = 0;
        e.n_reals = 7;
        e.ints[1] = 0;
        e.ints[2] = 0;
        e.ints[4] = -1;
        std::memset(e.text, 0, sizeof e.text);
        std::vector<std::string> lines = lines_of(&old);
        bool taken = true;
        for (const std::string& line : lines) {
            char buf[PROMPT_EDIT_SIZE + 2];
            std::snprintf(buf, sizeof buf, "%s", line.c_str());
            scr_prompt_clear();
            prompt_append(msg_text(MSG(334)));
            // Set before each read, so that a zero afterwards comes from this input and not from
            // an earlier one.
            sys_go_on = 1;
            prompt_read_text(9, buf);   // the line editor; an empty line stays a line
            if (!sys_go_on) {
                taken = false;
                break;
            }
            int len = (int)strnlen(buf, PROMPT_EDIT_SIZE);
            // Text bytes, line count and position space must grow together. "AB" adds 3 bytes (its
            // closing zero included), one line and two reals. The new pairs get their coordinates
            // later, from the layout in ed_replace_text.
            if (e.n_text + len + 1 > ENT_MAX_TEXT || e.n_reals + 2 > ENT_MAX_REALS) break;
            std::memcpy(e.text + e.n_text, buf, (size_t)len);
            e.text[e.n_text + len] = 0;
            e.n_text = (int16_t)(e.n_text + len + 1);
            e.ints[2] = e.n_text;
            e.ints[1]++;
            e.n_reals = (int16_t)(e.n_reals + 2);
        }
        // Input ended in the middle of the lines: e is dropped whole, so lines already confirmed
        // don't reach the drawing either.
        if (!taken) {
            ed_highlight(node, 0);
            if (stepped_back()) continue;
            return;
        }
        scr_cache_drop(node);
        ed_replace_text(&e, old.reals[0], old.reals[1]);
        ed_replace_entity(node, &e);
    }
}

void ed_shift_text_lines()
{
    for (;;) {
        if (!ed_select(MSG(336), KIND_TEXTS, 0)) return;
        for (;;) {
            EntityNode* ref;
            double x, y;
            if (!ed_pick(MSG(337), KIND_TEXTS, 0, &ref, &x, &y)) {
                if (stepped_back()) break;
                ent_unselect_repaint();
                return;
            }
            // Distance between two lines of the reference text, its height times its spacing
            // factor. Every selected text moves by multiples of this, whatever its own size is.
            double pitch = ent_real(ref, 2) * ent_real(ref, 6);
            int n = 1;
            read_ints(MSG(338), 1, &n);
            if (!sys_go_on) {
                if (stepped_back()) continue;
                ent_unselect_repaint();
                return;
            }
            // Advanced only after the reference and the number are in, so an input that is broken
            // off opens no undo step.
            ++ent_undo_step;
            for (EntityNode* node : ed_selection(1, OWNER_SHIFT)) {
                int code = node->type & ENT_TYPE_MASK;
                if (code != ENT_TEXT && code != ENT_ATTRIBUTE) continue;
                static EntityRecord e;
                ent_get(&e, node);
                ent_delete(node, 0, 0);
                // y grows upwards, so a positive n moves the texts down: height 5, factor 1.5 and
                // n = 2 give -15. A negative n moves them up.
                ed_ent_translate(&e, 0, -n * pitch);
                ent_add(1, 1, &e);
            }
            ent_unselect_repaint();
            break;
        }
    }
}

void ed_scale_text()
{
    for (;;) {
        EntityNode* node;
        if (!pick_text(MSG(342), KIND_TEXTS, &node)) return;
        double d1 = 0, d2 = 0;
        bool done = false, ended = false;
        for (;;) {
            sys_go_on = 1;
            inp_get_distance(msg_text(MSG(343)), &d1, 0);
            if (!sys_go_on) {
                // Stepping back from the first distance returns to the pick, with neither done nor
                // ended set; stepping back from the second asks for the first one again.
                if (stepped_back()) break;
                ended = true;
                break;
            }
            sys_go_on = 1;
            inp_get_distance(msg_text(MSG(344)), &d2, 0);
            if (!sys_go_on) {
                if (stepped_back()) continue;
                ended = true;
                break;
            }
            // A zero reference would give an endless width.
            if (!(std::fabs(d1) > 0) || !std::isfinite(d2 / d1) || !(d2 / d1 > 0)) {
                scr_beep();
                continue;
            }
            done = true;
            break;
        }
        if (!done) {
            ed_highlight(node, 0);
            if (ended) return;
            continue;
        }
        static EntityRecord e;
        ent_get(&e, node);
        double x0 = e.reals[0], y0 = e.reals[1];
        // Only the width factor is scaled, the height stays. Distances 20 and 30 make the text 1.5
        // times as wide. As the line starts can depend on the width, the text is laid out again
        // around its old reference point.
        e.reals[5] *= d2 / d1;
        ed_replace_text(&e, x0, y0);
        ed_replace_entity(node, &e);
    }
}

void ed_edit_dim_text()
{
    for (;;) {
        EntityNode* node;
        if (!pick_text(MSG(346), KIND_DIMS, &node)) return;
        static EntityRecord e;
        ent_get(&e, node);
        int before = e.ints[1];
        double x0 = e.reals[0], y0 = e.reals[1];
        uint8_t flag = 2;
        sys_go_on = 1;
        if (ed_text_host.edit_dim_text) ed_text_host.edit_dim_text(&e, &flag);
        if (!sys_go_on) {
            ed_highlight(node, 0);
            if (stepped_back()) continue;
            return;
        }
        int after = e.ints[1];
        // The line pairs sit in front of other values in the reals, so a change between one and
        // three lines must move those values by two pairs. Going from 1 to 3, reals[9] goes to
        // [13] and so on; the loop runs from the end downwards, because upwards it would overwrite
        // values not yet moved.
        if (before == 1 && after == 3 && e.n_reals + 4 <= ENT_MAX_REALS) {
            for (int i = e.n_reals - 1; i >= 9; i--) e.reals[i + 4] = e.reals[i];
            e.n_reals = (int16_t)(e.n_reals + 4);
        } else if (before == 3 && after == 1 && e.n_reals >= 13) {
            // The opposite shift closes the gap, reals[13] going to [9], and therefore has to run
            // upwards.
            for (int i = 13; i < e.n_reals; i++) e.reals[i - 4] = e.reals[i];
            e.n_reals = (int16_t)(e.n_reals - 4);
        }
        place(&e);
        // Unlike ed_replace_text, this puts back only the reference point and the line pairs (7 to
        // 8, or 7 to 12 with three lines). The values behind them belong to the rest of the
        // dimension and must not move with its text.
        double dx = x0 - e.reals[0], dy = y0 - e.reals[1];
        e.reals[0] += dx, e.reals[1] += dy;
        int last = e.ints[1] == 3 ? 12 : 8;
        for (int i = 7; i <= last; i += 2) e.reals[i] += dx, e.reals[i + 1] += dy;
        ed_replace_entity(node, &e);
    }
}

void ed_move_text()
{
    for (;;) {
        EntityNode* node;
        if (!pick_text(MSG(348), KIND_TEXTS | KIND_DIMS, &node)) return;
        static EntityRecord keep, work;
        ent_get(&keep, node);
        work = keep;
        double x = keep.reals[0], y = keep.reals[1];
        bool preview = false, stored = false;
        for (;;) {
            // Enter counts as an answer only once a preview exists, so a text can't be stored
            // before a target was given. The input reports Enter by the value 2, which is read
            // before the switch is cleared again.
            inp_enter_ends = preview ? 1 : 0;
            get_point(MSG(349), 1, &x, &y);
            int entered = inp_enter_ends == 2;
            inp_enter_ends = 0;
            if (entered && preview) {
                scr_mark_delete(MARK_DRAG);
                ed_replace_entity(node, &work);
                stored = true;
                break;
            }
            if (!sys_go_on) break;
            // The stored picture is dropped once, at the first target; from then on only the
            // marker shows the text.
            if (!preview) scr_cache_drop(node);
            preview = true;
            // Each target is measured from keep, not from the last preview, so offsets don't add
            // up: from x = 10, targets 15 and then 30 give 30, not 35.
            double dx = x - keep.reals[0], dy = y - keep.reals[1];
            work.reals[0] = keep.reals[0] + dx, work.reals[1] = keep.reals[1] + dy;
            int n = line_count(&keep);
            for (int i = 0; i < n; i++) {
                work.reals[7 + 2 * i] = keep.reals[7 + 2 * i] + dx;
                work.reals[8 + 2 * i] = keep.reals[8 + 2 * i] + dy;
            }
            scr_mark_delete(MARK_DRAG);
            scr_set_draw_mode(0);
            scr_set_pen(scr_temp_colour, 1);
            scr_mark_set_origin(x, y);
            scr_mark_begin(MARK_DRAG, 0);
            ent_draw_record(&work);
            scr_mark_end();
            scr_set_draw_mode(1);
            scr_restore_colour();
        }
        if (stored) {
            sys_go_on = 1;
            continue;
        }
        // Not confirmed: the entity itself was never changed, so removing the preview and drawing
        // it again is enough.
        scr_mark_delete(MARK_DRAG);
        ent_redraw(node);
        if (stepped_back()) continue;
        return;
    }
}

void ed_align_texts()
{
    for (;;) {
        scr_prompt_clear();
        static const int items[4] = {MSG(1735), MSG(1736), MSG(1737), MSG(1738)};
        sys_go_on = 1;
        int choice = ngmenu1(3, 1, items);
        if (!sys_go_on) return;
        // The menu may answer with a digit character or with the plain number; both are brought to
        // 1 to 3, and anything else shows the menu again.
        if (choice >= '1' && choice <= '3') choice -= '0';
        if (choice < 1 || choice > 3) continue;
        int column = choice - 1;
        bool leave = false;
        // Three nested loops: menu, alignment point, texts. Any number of texts can be set on one
        // point; Enter or the step-back key in the text pick leads to a new point, and stepping
        // back from there to the menu.
        for (;;) {
            double ax = 0, ay = 0;
            get_point(MSG(1739), 1, &ax, &ay);
            if (!sys_go_on) {
                if (stepped_back()) break;
                return;
            }
            scr_mark_delete(MARK_ALIGN);
            scr_mark_box(MARK_ALIGN, ax, ay);
            for (;;) {
                EntityNode* node;
                double px, py;
                inp_enter_ends = 1;
                int picked = ed_pick(MSG(1740), KIND_TEXTS, 0, &node, &px, &py);
                int entered = inp_enter_ends == 2;
                inp_enter_ends = 0;
                if (!picked) {
                    scr_mark_delete(MARK_ALIGN);
                    if (entered || stepped_back()) {
                        sys_go_on = 1;
                        break;
                    }
                    leave = true;
                    break;
                }
                static EntityRecord e;
                ent_get(&e, node);
                // ed_align_text shifts lines along x only, which is right just for horizontal
                // text. Texts turned by more than 0.1 degrees are refused, and the outcome of
                // refuse decides whether picking goes on.
                if (std::fabs(e.reals[3]) > 0.1) {
                    if (!refuse(MSG(1741))) {
                        scr_mark_delete(MARK_ALIGN);
                        leave = true;
                        break;
                    }
                    continue;
                }
                ed_align_text(&e, column, ax);
                ed_replace_entity(node, &e);
            }
            if (leave) return;
        }
    }
}

void ed_text_params_cmd()
{
    for (;;) {
        // The template carries the values to hand out, and the dialog's flags tell which of them
        // count: bit 1 the sizes, bit 2 the justification, bit 4 the font. One template can be
        // applied to several selections in turn, each with its own undo step; stepping back from
        // the selection opens the dialog again.
        static EntityRecord tpl;
        std::memset(&tpl, 0, sizeof tpl);
        tpl.n_ints = 5;
        tpl.n_reals = 9;
        tpl.ints[0] = (int16_t)drw_header[16];
        tpl.ints[3] = (int16_t)drw_header[15];
        if (ed_text_host.template_defaults) ed_text_host.template_defaults(&tpl);
        sys_go_on = 1;
        int flags = ed_text_host.params_dialog ? ed_text_host.params_dialog(12, &tpl, 0) : 0;
        if (!sys_go_on) return;
        for (;;) {
            ++ent_undo_step;
            if (!ed_select(MSG(340), KIND_TEXTS | KIND_DIMS, 0)) {
                if (stepped_back()) break;
                return;
            }
            for (EntityNode* node : ed_selection(1, OWNER_PARAMS)) {
                static EntityRecord e, c;
                ent_get(&e, node);
                // c keeps the text as it was. The new reference point has to be worked out from
                // the old size and line positions, after e has already taken the new ones.
                c = e;
                double x0 = e.reals[0], y0 = e.reals[1];
                bool dim = (e.type & ENT_TYPE_MASK) == ENT_DIMENSION;
                ed_highlight(node, 1);
                if (flags & 1) {
                    e.reals[2] = tpl.reals[2];
                    e.reals[4] = tpl.reals[4];
                    e.reals[5] = tpl.reals[5];
                    // Dimensions keep their own angle and line spacing; they share only the other
                    // size values and the font.
                    if (!dim) e.reals[3] = tpl.reals[3], e.reals[6] = tpl.reals[6];
                }
                if (flags & 4) e.ints[3] = tpl.ints[3];
                if (!dim && (flags & 2)) {
                    int h = tpl.ints[0];
                    // Moves the reference point to the spot of the old block that the new code
                    // stands for. Going from left top to right bottom, for example, the text is
                    // then anchored at its former lower right corner and stays in place instead of
                    // jumping.
                    if (h >= 1 && h <= 9) ed_justify_reference(&c, h, &x0, &y0);
                    e.ints[0] = (int16_t)h;
                }
                if (!dim) ed_replace_text(&e, x0, y0);
                ent_delete(node, 0, 0);
                ent_add(1, 1, &e);
            }
        }
    }
}
