/*
 * Runs the hatch command from its settings to the stored hatch, and shows the pattern preview
 * dialog. hatch_cmd loops on two levels: the outer one gets angle and spacing from the prompt or a
 * pattern from hatch_preview, the inner one builds contour after contour with them and hands each
 * to hatch_fill_boundary. The settings are globals that hatch_apply_defaults resets when the paper
 * scale changes. The flags sys_go_on, inp_back, inp_break and inp_enter_ends tell how a step
 * ended. For each contour the boundary record is assembled first, then the contour is cleaned up,
 * then the record is filled.
 */
#include "annotate/hatch/hatch_cmd.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "annotate/hatch/hatch_boundary.h"
#include "annotate/hatch/hatch_con.h"
#include "annotate/hatch/hatch_fill.h"
#include "annotate/hatch/hatch_section.h"
#include "annotate/text/text_place.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "draft2d/draw/ed_input.h"
#include "model2d/asoc_params.h"
#include "model2d/blk_store.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/lev_table.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"

double hatch_angle = 45;
double hatch_spacing = 2;
double hatch_pattern_scale = 1.0;
int32_t hatch_pattern_index;
uint8_t hatch_defaults_set;
// While hatch_defaults_set is 0 this value is not compared, so the start value has no effect on
// the first defaults.
double hatch_defaults_scale = 1000.0;

namespace {

// A paper length of 2 mm in the drawing's units: 2.0, or 2 / 25.4 = 0.0787 in an inch drawing.
double unit_g() { return drw_is_inch() ? 2.0 / 25.4 : 2.0; }

// A null n gives false, so the head of an empty entity list can be passed in. The text count is
// tested before ent_text is read.
bool is_group_block(const EntityNode* n)
{
    return n && n->type == ENT_BLOCK && n->n_text >= 2 && std::strncmp(ent_text(n), "#X", 2) == 0;
}

// The entities stored after before, the newest first.
int stored_since(const EntityNode* before)
{
    // The walk ends at before, which must still be in the list, or it runs on to the oldest
    // entity. A null before, from a list that was empty, counts the whole list.
    int k = 0;
    for (EntityNode* e = ent_list_head; e && e != before; e = e->older) ++k;
    return k;
}

// Copy of the hatch globals. hatch_cmd restores it after section mode, which overwrites some of
// them with fixed values; a new setting has to go into both keep and restore.
struct SavedSettings {
    double angle, spacing, scale;
    int32_t index;
    uint8_t set;
    double defaults_scale;
    void keep()
    {
        angle = hatch_angle, spacing = hatch_spacing, scale = hatch_pattern_scale, index = hatch_pattern_index;
        set = hatch_defaults_set, defaults_scale = hatch_defaults_scale;
    }
    void restore() const
    {
        hatch_angle = angle, hatch_spacing = spacing, hatch_pattern_scale = scale, hatch_pattern_index = index;
        hatch_defaults_set = set, hatch_defaults_scale = defaults_scale;
    }
};

}  // namespace

// The prompt works in paper lengths, the globals in drawing units: at a paper scale of 0.01 a
// stored spacing of 200 is offered as 2, and a typed 3 is stored as 3 / 0.01 = 300. The globals
// are written only once the values pass, so leaving keeps the old ones.
bool hatch_ask_settings(int single_msg, int cross_msg, int small_msg, uint8_t* cross)
{
    double s = text_paper_scale();
    // Set up outside the loop, so what v holds after a switch or a refused spacing goes into the
    // next read.
    double v[2] = {hatch_angle, hatch_spacing * s};
    for (;;) {
        scr_prompt_clear();
        prompt_append(msg_text(*cross ? cross_msg : single_msg));
        sys_go_on = 1;
        inp_switch_allowed = 1;
        prompt_read_real(1, 2, v);
        inp_switch_allowed = 0;
        // Tested before sys_go_on, so that a read ended by the switch key is not taken for the
        // user leaving.
        if (inp_switch_hit) {
            inp_switch_hit = 0;
            *cross = *cross ? 0 : 1;
            continue;
        }
        if (!sys_go_on) return false;
        // The limit applies to the paper length as typed, not to the drawing units stored below.
        if (v[1] < geo_tol_coarse) {
            dlg_message(msg_text(small_msg), 1);
            continue;
        }
        hatch_angle = v[0];
        hatch_spacing = v[1] / s;
        return true;
    }
}

// The scale is compared exactly, so any change of it also discards values the user typed. In a
// metric drawing with s = 0.01 the spacing becomes 2 / 0.01 = 200 and the pattern scale 400.
void hatch_apply_defaults()
{
    double s = text_paper_scale();
    if (!hatch_defaults_set || s != hatch_defaults_scale) {
        hatch_defaults_scale = s;
        hatch_angle = 45;
        hatch_spacing = unit_g() / s;
        hatch_pattern_scale = 2 * unit_g() / s;
        hatch_defaults_set = 1;
    }
}

// Fills one assembled boundary with one or two calls of hatch_fill_lines, changing the angle in
// reals[0] between them. ent_true_colour is 1 during the fill and both ways out put it back; a new
// return has to do the same.
void hatch_fill_boundary(uint8_t* cross, EntityRecord* work, EntityRecord* boundary, const uint8_t* pattern,
                         double pattern_scale, int pattern_flag)
{
    uint8_t kept_colour = ent_true_colour;
    ent_true_colour = 1;
    if (hatch_section_mode == 1) {
        // The two strip passes share one width, and the horizontal flag is switched together with
        // the angle. The second pass is left out when the first cleared sys_go_on.
        double w = hatch_section_strip_width();
        hatch_section.width = w;
        boundary->reals[1] = w;
        hatch_section.horizontal = 1;
        boundary->reals[0] = 0;
        hatch_fill_lines(1, 1, 1, 1, work, boundary, nullptr, 0, 0);
        if (sys_go_on) {
            hatch_section.horizontal = 0;
            boundary->reals[0] = 90;
            hatch_fill_lines(1, 1, 1, 1, work, boundary, nullptr, 0, 0);
        }
        ent_true_colour = kept_colour;
        return;
    }
    double angle = boundary->reals[0];
    // Cross hatching arrives here as 2, not as the 1 that hatch_ask_settings sets.
    bool two = *cross == 2;
    int remembered = 0, second = 0;
    for (int d = 0; d < (two ? 2 : 1) && sys_go_on; ++d) {
        // The turned direction goes first, so the newest entities carry the user's own angle: 45
        // gives 135, then 45.
        boundary->reals[0] = two && d == 0 ? angle + 90 : angle;
        EntityNode* before = ent_list_head;
        hatch_fill_lines(1, 1, 1, 1, work, boundary, pattern, pattern_scale, pattern_flag);
        if (!two) continue;
        EntityNode* n = ent_list_head;
        if (d == 1) {
            second = stored_since(before);
        } else if (n != before && is_group_block(n)) {
            // The count has to be read before the block is deleted; the final block needs it to
            // take in the first direction.
            remembered = ent_int(n, 1);
            ent_delete(n, 1, 1);
        } else {
            remembered = stored_since(before);
        }
    }
    // Both directions become one block.
    if (two && sys_go_on && remembered > 0) {
        // The newest entity shows what the second pass left. A block that counts 9 after 12
        // remembered ones is raised to 21, and its box is computed after that so that it covers
        // both directions. Hatch lines without a block get a new one: 1 + 1 makes a group of 2.
        EntityNode* n = ent_list_head;
        if (is_group_block(n)) {
            ent_data(n)[1] = (int16_t)(ent_int(n, 1) + remembered);
            blk_compute_bbox(n);
        } else if (n && (n->type & ENT_TYPE_MASK) == ENT_HATCH) {
            hatch_store_group(drw_header[DRW_HDR_COLOUR], drw_header[DRW_HDR_LINETYPE], drw_header[DRW_HDR_LEVEL],
                              remembered + second, ent_real(n, 0), ent_real(n, 1));
        }
    }
    boundary->reals[0] = angle;
    ent_true_colour = kept_colour;
}

// done ends both loops; a break from the inner loop with done still false goes back to the
// settings. Once the buffers exist, every way out passes the release of the buffers and the
// storing of the pattern index at the end.
int hatch_cmd(int variant)
{
    bool section = hatch_section_mode == 1;
    SavedSettings saved;
    saved.keep();
    hatch_apply_defaults();
    int32_t index = hatch_pattern_index;
    // While a macro plays or records, the command starts from the first pattern and the default
    // scale instead of what the last run left.
    if (mac_playing || mac_recording) {
        index = 0;
        hatch_pattern_scale = 2 * unit_g() / text_paper_scale();
    }
    EntityRecord* boundary = (EntityRecord*)std::calloc(1, sizeof(EntityRecord));
    EntityRecord* work = (EntityRecord*)std::calloc(1, sizeof(EntityRecord));
    bool pattern_mode = variant >= 2 && !section;
    uint8_t* table = nullptr;
    int32_t length = 0;
    if (boundary && work) {
        // Plain hatching needs no table; 128 zero bytes stand in for one, so that the check and
        // the release below serve both kinds.
        if (pattern_mode) length = hatch_con_read(&table);
        else table = (uint8_t*)std::calloc(128, 1), length = 128;
    }
    if (!boundary || !work || !table || !length) {
        std::free(boundary), std::free(work), std::free(table);
        return 0;
    }
    bool inside = variant == 1 || variant == 3;
    uint8_t cross = 0;
    int again = 0;
    const uint8_t* pattern = nullptr;
    bool done = false;
    while (!done) {
        sys_go_on = 1;
        if (section) {
            hatch_angle = 0, hatch_spacing = 0.5, hatch_pattern_scale = 0.5;
        } else if (pattern_mode) {
            hatch_preview(table, length, &index, &hatch_pattern_scale, 0);
            if (!sys_go_on) break;
            pattern = hatch_pattern_at(table, length, index);
            if (!pattern) break;
        } else if (!hatch_ask_settings(MSG(733), MSG(732), MSG(734), &cross)) {
            break;
        }
        for (;;) {
            double values[2] = {hatch_angle, hatch_spacing};
            if (!again) {
                // In pattern mode the angle slot is 0 and the spacing slot carries the pattern
                // scale. hatch_assemble_boundary gets the same pair.
                boundary->reals[0] = pattern_mode ? 0 : hatch_angle;
                boundary->reals[1] = pattern_mode ? hatch_pattern_scale : hatch_spacing;
            }
            sys_go_on = 1;
            inp_enter_ends = 0;
            hatch_build_boundary(inside, 1, again, &cross, values, work, boundary, pattern, hatch_pattern_scale,
                                 pattern_mode);
            // Enter and Back are copied at once, because inp_enter_ends is cleared here and later
            // steps may change the input flags.
            bool ended = inp_enter_ends == 2;
            inp_enter_ends = 0;
            bool back = inp_back && !inp_break;
            if (ended && ent_selected_count > 0) {
                scr_prompt_clear();
                prompt_print(msg_text(MSG(743)));
                // The order matters: the record is made while the contour's pieces still exist,
                // the cleanup then removes them, and the fill works from the record. Raising the
                // undo step after the cleanup gives the new hatch a step of its own.
                int fits = hatch_assemble_boundary(boundary, pattern_mode ? 0 : hatch_angle,
                                                   pattern_mode ? hatch_pattern_scale : hatch_spacing);
                hatch_contour_cleanup(inside);
                ++ent_undo_step;
                // Plain 0 becomes 1 and cross 1 becomes 2, the value hatch_fill_boundary tests
                // for.
                cross += 1;
                sys_go_on = 1;
                // A contour too complex for the record is only reported; outside section mode the
                // command goes on to the next contour.
                if (fits < 0) dlg_message(msg_text(section ? MSG(5829) : MSG(1051)), 0);
                else hatch_fill_boundary(&cross, work, boundary, pattern, hatch_pattern_scale, pattern_mode);
                cross = 0;
                again = 1;
                scr_prompt_clear();
                // Section mode takes one contour per command. Otherwise a fill that cleared
                // sys_go_on ends the command here.
                if (!sys_go_on || section) {
                    done = true;
                    break;
                }
                continue;
            }
            hatch_contour_cleanup(inside);
            if (section) {
                done = true;
                break;
            }
            // Enter with nothing selected asks for a contour again with the same settings.
            if (ended) continue;
            if (back) {
                // Back leads to the settings, not out of the command; inp_back is cleared so that
                // the old request does not act again on the next contour.
                sys_go_on = 1, inp_back = 0;
                break;
            }
            done = true;
            break;
        }
    }
    std::free(boundary), std::free(work), std::free(table);
    hatch_pattern_index = index;
    if (section) saved.restore();
    return 0;
}

// Edits *index and *scale in place, so each click reaches the caller's variables before OK is
// pressed. An empty table leaves with the same flags as Cancel.
void hatch_preview(const uint8_t* table, int32_t length, int32_t* index, double* scale, int mode)
{
    int count = hatch_pattern_count(table);
    if (count < 1) {
        sys_go_on = 0, inp_break = 1;
        return;
    }
    if (*index < 0 || *index >= count) *index = 0;
    // The negated comparison also catches NaN, and isfinite catches infinity.
    if (!(*scale > 0) || !std::isfinite(*scale)) *scale = 1;
    DialogForm* f = dlg_new(msg_text(MSG(2974)));
    dlg_add_text(&f, msg_text(mode == 0 ? MSG(2973) : mode == -1 ? MSG(2979) : MSG(2980)), 40, -1);
    dlg_add_row_break(&f);
    int canvas = dlg_add_canvas(&f, 180, 150, 1, 0, 1, -1);
    // -1 marks a button the mode does not show; the >= 0 tests in the loop keep an item of -1 from
    // matching it.
    int factor_button[4] = {-1, -1, -1, -1};
    static const double factors[4] = {0.5, 0.8, 1.2, 2.0};
    static const char* const factor_text[4] = {"++", "+", "-", "--"};
    if (mode == 0) {
        dlg_add_row_break(&f);
        dlg_add_text(&f, msg_text(MSG(2975)), 40, -1);
        dlg_add_row_break(&f);
        // The ++ button halves the scale and -- doubles it, so 4 becomes 2 or 8.
        for (int k = 0; k < 4; ++k) factor_button[k] = dlg_add_button(&f, 3, factor_text[k], "", 0, 0, 4, k + 1, 0, -1);
    }
    int next = -1, previous = -1, fresh = -1;
    if (mode != -2) {
        dlg_add_row_break(&f);
        int row = mode == -1 ? 3 : 2;
        next = dlg_add_button(&f, 3, msg_text(MSG(2976)), "", 0, 0, row, 1, 0, -1);
        previous = dlg_add_button(&f, 3, msg_text(MSG(2977)), "", 0, 0, row, 2, 0, -1);
        if (mode == -1) fresh = dlg_add_button(&f, 3, msg_text(MSG(2978)), "", 0, 0, row, 3, 0, -1);
    }
    ed_input::DialogButtons b = ed_input::add_ok_back_cancel(&f, DLG_F_FOCUS);

    EntityRecord* work = (EntityRecord*)std::calloc(1, sizeof(EntityRecord));
    EntityRecord* frame = (EntityRecord*)std::calloc(1, sizeof(EntityRecord));
    // Captures by reference, so each call shows the current index and scale. Without memory for
    // the two records it does nothing and the dialog runs without a picture.
    auto draw = [&]() {
        const uint8_t* pattern = hatch_pattern_at(table, length, *index);
        if (!work || !frame || !pattern) return;
        // Drawing units covered by the 180 pixel canvas at the current zoom, so the pattern
        // appears as large as in the drawing: 500 units over 1000 pixels give e = 90 and h = 75.
        // Without a window width one pixel counts as one unit.
        double e = view_px_w > 0 ? (view_zoom_rect.x1 - view_zoom_rect.x0) * 180 / view_px_w : 180;
        double h = e * 150 / 180;
        dlg_canvas_select(f, 1, canvas);
        dlg_canvas_select(f, 2, canvas);
        frame->type = ENT_HATCH_BOUNDARY;
        frame->colour = (int16_t)drw_header[DRW_HDR_COLOUR];
        frame->line_type = 1;
        frame->level = (int16_t)drw_header[DRW_HDR_LEVEL];
        frame->n_ints = 5;
        frame->ints[0] = frame->ints[1] = 0, frame->ints[2] = 2, frame->ints[3] = 5, frame->ints[4] = 0;
        // Five points, the first repeated to close the rectangle. With angle and scale in front
        // that makes 2 + 10 = 12 reals.
        const double pts[10] = {0, 0, e, 0, e, h, 0, h, 0, 0};
        frame->reals[0] = 0, frame->reals[1] = *scale;
        std::memcpy(frame->reals + 2, pts, sizeof pts);
        frame->n_reals = 12;
        work->reals[0] = view_zoom_rect.x0, work->reals[1] = view_zoom_rect.x1;
        // The flag is set for the fill and put back afterwards, so that an interrupted picture is
        // not read as the user leaving the dialog.
        uint8_t kept = sys_go_on;
        sys_go_on = 1;
        hatch_fill_lines(2, 0, 0, 1, work, frame, pattern, *scale, 1);
        sys_go_on = kept;
        dlg_canvas_select(f, 0, canvas);
        dlg_show_modeless(f);
    };

    int run = 2, item = 0, value = 0;
    char text[DLG_TEXT_SIZE];
    bool shown = false;
    sys_go_on = 1;
    while (dlg_run(&run, f, &item, &value, text)) {
        if (!shown) {
            shown = true;
            draw();
        }
        if (run != 1) continue;
        bool fired = value != -1;
        // Back and Cancel are handled before the other buttons, so a click that leaves skips the
        // redraw.
        if (ed_input::left_dialog(b, item, fired, &run)) continue;
        bool redraw = false;
        for (int k = 0; k < 4; ++k)
            if (fired && item == factor_button[k] && factor_button[k] >= 0) *scale *= factors[k], redraw = true;
        if (fired && item == next && next >= 0) *index = (*index + 1) % count, redraw = true;
        // Adding count first keeps the remainder from going negative: with 5 patterns, index 0
        // goes to (0 + 5 - 1) % 5 = 4.
        if (fired && item == previous && previous >= 0) *index = (*index + count - 1) % count, redraw = true;
        if (fired && item == fresh && fresh >= 0) {
            *index = -1;
            // Leaves without a redraw, since index -1 names no pattern.
            run = 0;
            continue;
        }
        if (fired && item == b.ok) {
            if (mode == -2) *index = -1;
            run = 0;
            continue;
        }
        if (redraw) draw();
        if (run) dlg_check_cancel(&run, item, b.back, 1);
    }
    std::free(work), std::free(frame);
}
