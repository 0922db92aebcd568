/*
 * Builds dimension records and carries them through preview, text editing and storing for the
 * creators. A record is begun by dim_start_record, filled by dim_add_element and closed by
 * dim_end_record, in that order, because the kind code has to be the last int. While placing,
 * dim_pass_accepted shows the record and sets dim_preview_on, which is what lets dim_ask_position
 * take Enter as acceptance. dim_store then adds the record, replaces an entity with it or only
 * draws it.
 */
#include "annotate/dimension/dim_entity.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "annotate/text/text_place.h"
#include "command/inp_point.h"
#include "core/con_reader.h"
#include "draft2d/edit/ed_transform.h"
#include "model2d/asoc_params.h"
#include "model2d/view_map.h"
#include "model2d/asoc_text.h"
#include "model2d/blk_store.h"
#include "model2d/dim_style.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/geo_kernel.h"
#include "model2d/lev_table.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_font.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "ui/inp_state.h"

// Values of the current drawing (paper lengths divided by its scale).
double& dim_step = drw_values[DRW_VAL_DIM_STEP];
double& dim_text_gap = drw_values[DRW_VAL_DIM_TEXT_GAP];
double& dim_ext_over = drw_values[DRW_VAL_DIM_EXT_OVER];
double& dim_ext_gap = drw_values[DRW_VAL_DIM_EXT_GAP];
double dim_value_factor = 1.0;
uint8_t dim_factor_active, dim_settings_changed, dim_preview_on;

int (*dim_pick_point_hook)(int assoc_kind, int type, int step, double* x, double* y, EntityRecord* rec);
void (*dim_settings_units_hook)(int mode);

namespace {

const double kRad = 3.14159265358979323846 / 180.0;
enum { MARK_PREVIEW = 32603 };

}  // namespace

int dim_kind_of(int code)
{
    // The sequence codes have to be caught first: -22 becomes -2 here, while the hidden shift
    // below would make it -6, a diameter. A hidden code can pass both later steps, as -25 does:
    // -25 + 16 = -9, then -9 + 7 = -2.
    if (code <= -22 && code >= -24) return code + 20;
    if (code < -16) code += DIM_HIDDEN_SHIFT;
    if (code <= -9 && code >= -11) code += 7;
    return code;
}

void dim_start_record(EntityRecord* rec, EntityRecord* preview)
{
    scr_set_pen(drw_header[DRW_HDR_COLOUR], 1);
    std::memset(rec, 0, sizeof *rec);
    rec->type = ENT_DIMENSION;
    rec->colour = 1, rec->line_type = 1, rec->level = 1;
    rec->ints[0] = 3;
    rec->ints[1] = 1;
    rec->ints[2] = 0;
    rec->ints[3] = (int16_t)drw_header[DIM_HDR_FONT];
    // Written as a negated range test so that a NaN also falls back to 1.0. The setting itself is
    // corrected, not just the record's copy.
    if (!(dim_text_width_factor >= 0.05 && dim_text_width_factor <= 20)) dim_text_width_factor = 1.0;
    rec->reals[2] = dim_text_height;
    rec->reals[3] = 0;
    rec->reals[4] = dim_text_slant;
    rec->reals[5] = dim_text_width_factor;
    rec->reals[6] = text_spacing;
    rec->n_ints = 4;
    // Seven fixed reals and the base point of one line, 7 + 2 = 9. The base point is still zero
    // and has to be set by placing the text.
    rec->n_reals = 9;
    if (preview) std::memset(preview, 0, sizeof *preview);
}

int dim_add_element(EntityRecord* rec, int code, const double* reals, int n)
{
    // Asks for two free ints although one is used: the other is kept for the kind code, so
    // dim_end_record still finds room after the last element that fitted. On 0 the record is
    // unchanged.
    if (rec->n_ints + 2 > ENT_MAX_INTS || rec->n_reals + n > ENT_MAX_REALS) return 0;
    rec->ints[rec->n_ints++] = (int16_t)code;
    std::memcpy(rec->reals + rec->n_reals, reals, sizeof(double) * (size_t)n);
    rec->n_reals = (int16_t)(rec->n_reals + n);
    return 1;
}

void dim_end_record(EntityRecord* rec, int kind)
{
    if (rec->n_ints < ENT_MAX_INTS) rec->ints[rec->n_ints++] = (int16_t)kind;
}

// ------------------------------------------------------------ frame and rotations

void dim_text_frame(const EntityRecord* rec, double* frame, int running)
{
    // The margin e is a fifth of the text height. With h = 5 and y = 10, a single line reaches
    // from 9 to 16.
    double h = rec->reals[2], x = rec->reals[7], y = rec->reals[8], e = 0.2 * h;
    int lines = rec->ints[1] == 3 ? 3 : 1;
    double left = x - e, bottom, top;
    if (lines == 1) {
        bottom = y - e;
        top = y + h + e;
    } else {
        bottom = y + dim_tol_lift2 * h - e;
        top = y + (dim_tol_size + dim_tol_lift3) * h + e;
    }
    // The widths of the lines, each at full height.
    int bytes = rec->n_text < 0 ? 0 : rec->n_text > ENT_MAX_TEXT ? (int)ENT_MAX_TEXT : rec->n_text;
    int font = text_measure_font(rec->ints[3]);
    double w = 0, t = 0;
    char line[ENT_MAX_TEXT + 1];
    int at = 0;
    for (int k = 0; k < lines && at < bytes; ++k) {
        size_t n = strnlen(rec->text + at, (size_t)(bytes - at));
        std::memcpy(line, rec->text + at, n);
        line[n] = 0;
        double width = n ? scr_text_width(line, h, rec->reals[5], font) : 0.0;
        if (k == 0) w = width;
        else if (width > t) t = width;
        at += (int)n + 1;
    }
    double right = x + w + t * dim_tol_size + e;
    if (t > 0) right += dim_tol_gap * h;
    double c[8] = {left, bottom, right, bottom, right, top, left, top};
    // Running text is turned a quarter about the lower left corner, and the second corner then
    // lies across the text, not along it. With left and bottom at 0, W = 20 and H = 7, the corners
    // are (0, 0), (-7, 0), (-7, 20) and (0, 20).
    if (running) {
        double H = top - bottom, W = right - left;
        double r[8] = {left, bottom, left - H, bottom, left - H, bottom + W, left, bottom + W};
        std::memcpy(c, r, sizeof c);
    }
    double a = rec->reals[3] * kRad;
    // Angles up to 0.01 radians are ignored. Corner 0 is the pivot, so the loop starts at 1.
    if (std::fabs(a) > 0.01)
        for (int k = 1; k < 4; ++k) dim_rotate_about(&c[2 * k], &c[2 * k + 1], a, c[0], c[1]);
    std::memcpy(frame, c, sizeof c);
}

// Turns clockwise about the origin of the coordinates, not about the text. The angle is in radians
// while reals[3] holds degrees: a turn of 0.5236 takes a text angle of 0 to about -30.
void dim_rotate_record(EntityRecord* rec, double angle)
{
    dim_rotate_cw(&rec->reals[0], &rec->reals[1], angle);
    rec->reals[3] -= angle * 57.29577951308232;
    int lines = rec->ints[1] > 0 && rec->ints[1] <= 3 ? rec->ints[1] : 1;
    for (int k = 0; k < lines; ++k) dim_rotate_cw(&rec->reals[7 + 2 * k], &rec->reals[8 + 2 * k], angle);
    int rp = 7 + 2 * lines;
    // Element codes are positive and the kind code is negative, so the sign ends the walk even
    // without knowing whether the record is closed.
    for (int k = 4; k < rec->n_ints && rec->ints[k] > 0; ++k) {
        int code = rec->ints[k], count = 0;
        if (code == 8 && k + 1 < rec->n_ints) count = rec->ints[++k];
        int n = ed_dim_element_reals(code, count);
        if (code < 1 || code > 15) n = 4;
        if (rp + n > rec->n_reals) break;
        double* r = rec->reals + rp;
        int points = 0;
        switch (code) {
        case 9: points = 1; break;
        case 10: case 11: case 12: case 14: case 15: case 6: case 7: case 8: points = 0; break;
        case 2: case 4: points = 3; break;
        default: points = 2; break;
        }
        for (int p = 0; p < points; ++p) dim_rotate_cw(&r[2 * p], &r[2 * p + 1], angle);
        // The step is the element's full count of reals, not the number of points turned, which
        // keeps rp in line with the codes.
        rp += n;
    }
}

// ------------------------------------------------------------ regeneration and storing

void dim_regen_text(const DimRegenParams* p, EntityRecord* rec)
{
    int len = p->text_len < 0 ? 0 : p->text_len > DIM_TEXT_MAX ? (int)DIM_TEXT_MAX : p->text_len;
    if (p->text_mode == 1) {
        std::memcpy(rec->text, p->text, (size_t)len);
        rec->n_text = (int16_t)len;
        rec->ints[2] = (int16_t)len;
    } else if (p->text_mode == 2) {
        char prefix[DIM_TEXT_MAX + 1], suffix[DIM_TEXT_MAX + 1];
        int plen, slen;
        asoc_split_dim_text(prefix, &plen, suffix, &slen, p->text, len);
        char value[DIM_TEXT_MAX + 1];
        int vbytes = rec->n_text < 0 ? 0 : rec->n_text > ENT_MAX_TEXT ? (int)ENT_MAX_TEXT : rec->n_text;
        // Only the value line is taken, up to its NUL, and it is copied out because rec->text is
        // overwritten below.
        size_t vlen = strnlen(rec->text, (size_t)vbytes);
        std::memcpy(value, rec->text, vlen);
        value[vlen] = 0;
        char out[DIM_TEXT_MAX];
        int n = 0;
        auto put = [&](const char* s, int count) {
            for (int i = 0; i < count && n < DIM_TEXT_MAX; ++i) out[n++] = s[i];
        };
        // With plen 5 for "ca. ", a value "12" and no suffix, 4 + 2 characters and the closing NUL
        // give 7 bytes. A plen of 0 copies nothing.
        put(prefix, plen - 1);
        put(value, (int)vlen);
        put(suffix, slen);
        // The text has to end with a NUL. Testing slen first also keeps out[n - 1] from being read
        // when nothing was put; in a full buffer the last character gives way to the NUL.
        if (slen == 0 || out[n - 1] != 0) {
            if (n < DIM_TEXT_MAX) out[n++] = 0;
            else out[DIM_TEXT_MAX - 1] = 0;
        }
        std::memcpy(rec->text, out, (size_t)n);
        rec->n_text = (int16_t)n;
        rec->ints[2] = (int16_t)n;
    }
    rec->ints[1] = (int16_t)(p->text_lines == 3 ? 3 : 1);
}

void dim_text_from_params(EntityRecord* r, const DimRegenParams* p)
{
    // Sets the text and line count but no base points, so those of the tolerance lines must come
    // from elsewhere.
    int len = p->text_len < 0 ? 0 : p->text_len > DIM_TEXT_MAX ? (int)DIM_TEXT_MAX : p->text_len;
    std::memcpy(r->text, p->text, (size_t)len);
    r->n_text = (int16_t)len;
    r->ints[2] = (int16_t)len;
    r->ints[1] = (int16_t)(p->text_lines == 3 ? 3 : 1);
}

void dim_store(DimRegenParams* p, EntityRecord* rec, int assoc_kind, int type)
{
    if (!p->regenerate) {
        // A new dimension opens its own undo step, except while parameters are being bound.
        if (!asoc_param_mode) ++ent_undo_step;
        // In binding mode, Enter hands the finished record to the hook as step 4 instead of adding
        // it here.
        if (asoc_param_mode && inp_enter_ends == 2 && dim_pick_point_hook) {
            inp_enter_ends = 0;
            double x = 0, y = 0;
            dim_pick_point_hook(assoc_kind, type, 4, &x, &y, rec);
        } else {
            ent_add(1, 1, rec);
        }
        return;
    }
    scr_set_draw_mode(1);
    ent_true_colour = 0;
    // With text kept but no node, the record is neither stored nor drawn.
    if ((p->text_mode == 1 || p->text_mode == 2) && p->node) {
        EntityNode* node = p->node;
        rec->colour = p->colour;
        rec->line_type = p->line_type;
        // A level beyond the drawing's level count falls back to 0.
        rec->level = p->level > drw_header[DRW_HDR_LEV_COUNT] ? 0 : p->level;
        int links = node->n_links < 0 ? 0 : node->n_links > ENT_MAX_LINKS ? (int)ENT_MAX_LINKS : node->n_links;
        rec->n_links = (int16_t)links;
        // The record was built from scratch, so the links have to be copied from the node before
        // ent_put replaces its contents.
        if (links) std::memcpy(rec->links, ent_links(node), sizeof(int16_t) * (size_t)links);
        ent_true_colour = 1;
        // The erase needs the old picture, so it comes before ent_put; the redraw then shows the
        // new one.
        scr_cache_replay(SCR_REPLAY_ERASE, node);
        if (node->type & 0x400) rec->type |= 0x400;
        std::memcpy(rec->box, node->box, sizeof rec->box);
        ent_put(rec, node);
        if (p->own_colour != 1) ent_true_colour = 0;
        ent_redraw(node);
    } else if (p->text_mode == 0) {
        ent_draw_record(rec);
    }
    // Left at 1 whatever it was on entry, so a caller that needs its own value must save it.
    ent_true_colour = 1;
}

// ------------------------------------------------------------ placing

void dim_show_preview(const EntityRecord* e)
{
    // There is one preview marker, and the previous one is deleted before the next is drawn.
    scr_mark_delete(MARK_PREVIEW);
    scr_set_draw_mode(0);
    scr_mark_set_origin(e->reals[0], e->reals[1]);
    scr_mark_begin(MARK_PREVIEW, 0);
    ent_draw_record(e);
    scr_mark_end();
    scr_set_draw_mode(1);
    scr_restore_colour();
}

void dim_erase_preview() { scr_mark_delete(MARK_PREVIEW); }

bool dim_pass_accepted(const EntityRecord* rec, bool accepted)
{
    // On acceptance the flag is cleared but the marker stays; removing it is left to
    // dim_erase_preview.
    if (!accepted) {
        dim_show_preview(rec);
        dim_preview_on = 1;
        return false;
    }
    dim_preview_on = 0;
    return true;
}

void dim_move_text(EntityRecord* r, double x, double y)
{
    double dx = x - r->reals[0], dy = y - r->reals[1];
    int lines = r->ints[1] == 3 ? 3 : 1;
    // The base points move by the same distance as the reference point: from (10, 10) to (15, 12),
    // each gains (5, 2). Elements stay where they are.
    r->reals[0] = x, r->reals[1] = y;
    for (int k = 0; k < lines; ++k) r->reals[7 + 2 * k] += dx, r->reals[8 + 2 * k] += dy;
}

int dim_ask_position(const char* prompt, int switch2, double* x, double* y)
{
    inp_switch_allowed = 1;
    inp_switch2_allowed = switch2 ? 1 : 0;
    inp_enter_ends = dim_preview_on ? 1 : 0;
    uint8_t flag = 1;
    inp_point_state = 0;   // each point starts as a graphic input
    sys_go_on = 1;
    // The input works on copies, so x and y keep their defaults unless a point was really given.
    double px = *x, py = *y;
    inp_get_point(prompt, 1, &flag, &px, &py);
    int out;
    if (inp_enter_ends == 2) {
        out = DIM_POS_ACCEPT;
    } else if (sys_go_on) {
        *x = px, *y = py;
        out = DIM_POS_POINT;
    } else if (inp_switch_hit) {
        inp_switch_hit = 0;
        out = DIM_POS_SWITCH;
    } else if (inp_switch2_hit) {
        inp_switch2_hit = 0;
        out = DIM_POS_SWITCH2;
    } else if (inp_back && !inp_break) {
        inp_back = 0;
        out = DIM_POS_BACK;
    } else {
        out = DIM_POS_ESC;
    }
    // Only Esc leaves sys_go_on as the input set it, so the caller's own loop can see the stop.
    if (out != DIM_POS_ESC) sys_go_on = 1;
    inp_enter_ends = 0;
    inp_switch_allowed = inp_switch2_allowed = 0;
    return out;
}

void dim_prompt_add(char* t, size_t room, const char* s)
{
    size_t n = strnlen(t, room);
    // A prompt that is already full, or has no NUL within room, is left alone.
    if (n + 1 < room) std::snprintf(t + n, room - n, "%s", s);
}

int dim_switch_edits_text(EntityRecord* r)
{
    dim_erase_preview();
    dim_edit_text(r, &dim_preview_on);
    if (inp_break) return 0;
    sys_go_on = 1;
    return 1;
}

int dim_settings_taken(EntityRecord* r, int kind, double value)
{
    // The arrow style is taken over even when no setting changed; a header value outside 1 to 5
    // keeps the present style.
    if (drw_header[DIM_HDR_ARROWS] >= 1 && drw_header[DIM_HDR_ARROWS] <= 5)
        dim_arrow_style = (int16_t)drw_header[DIM_HDR_ARROWS];
    if (!dim_settings_changed) return 1;
    // Cleared before the text is edited, so that one OK in the dialog is handled once.
    dim_settings_changed = 0;
    dim_format_value(kind, r, value);
    // The text is now a single value line, so earlier tolerance lines are gone; count and height
    // must be set before text_place_lines works out the positions.
    r->ints[1] = 1;
    r->reals[2] = dim_text_height;
    text_place_lines(r);
    dim_edit_text(r, &dim_preview_on);
    if (inp_break) return 0;
    sys_go_on = 1;
    return 1;
}

void dim_level_text_extent(EntityRecord* r, double A, double* t0, double* t1)
{
    const double h = dim_text_height;
    // The distances from the reference point to the frame's edges are measured with the record
    // turned back into the world, then the turn is undone.
    dim_rotate_record(r, -A);
    double f[8];
    dim_text_frame(r, f, 0);
    double eL = r->reals[0] - f[0], eR = f[2] - r->reals[0], eB = r->reals[1] - f[1], eT = f[5] - r->reals[1];
    dim_rotate_record(r, A);
    double th = r->reals[3], T = std::fabs(th), k = std::cos(th * kRad), s = std::sin(th * kRad), x0 = r->reals[0];
    double c, d;
    // Near 0 and 180 degrees the text lies along the axis and its sides count directly, changing
    // places at 180. The general case would divide by a sine close to zero.
    if (T < 3 || (T > 177 && T < 183)) {
        if (k > 0) c = x0 - eL, d = x0 + eR;
        else c = x0 - eR, d = x0 + eL;
    } else if (T > 87 && T < 93) {
        c = x0 - eB, d = x0 + eT;
    } else {
        // The line along x through the reference point is cut by both pairs of edges, and the
        // nearer cut counts on each side. At 30 degrees with eL = 20 and eT = 5, the cuts are 20 /
        // 0.866 = 23.1 and 5 / 0.5 = 10, so c = x0 - 10.
        c = std::fmax(x0 - (k > 0 ? eL : eR) / std::fabs(k), x0 - (s > 0 ? eT : eB) / std::fabs(s));
        d = std::fmin(x0 + (k > 0 ? eR : eL) / std::fabs(k), x0 + (s > 0 ? eB : eT) / std::fabs(s));
    }
    *t0 = c - 0.2 * h, *t1 = d + 0.2 * h;
}
