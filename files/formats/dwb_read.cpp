// Reading the binary drawing file into the current drawing, and the steps
// the text reader shares.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "command/mac.h"
#include "core/con_reader.h"
#include "core/fio_writer.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "core/sys_start.h"
#include "core/util_pack.h"
#include "files/dwb/dwb_check.h"
#include "files/dwb/dwb_layout.h"
#include "files/formats/dwb_3d.h"
#include "files/formats/dwb_file.h"
#include "files/formats/dwb_groups.h"
#include "files/formats/dwb_internal.h"
#include "files/formats/file_settings.h"
#include "model2d/asoc_groups.h"
#include "model2d/asoc_params.h"
#include "model2d/blk_store.h"
#include "model2d/dim_style.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/lev_table.h"
#include "model2d/scr_arrow.h"
#include "model2d/scr_batch.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_output.h"
#include "model2d/scr_xdraw.h"
#include "model2d/v3d_values.h"
#include "model2d/view_cmds.h"
#include "ui/inp_state.h"
#include "core/msg_format.h"

// Sets the four counts from the header and copies only lists that a caller holds elsewhere.
// dwb_read passes the drawing's own arrays, so there only the counts change. The counts are not
// checked here: the header must have passed the file check first.
void dwb_take_cons(double* const lists[4])
{
    double* own[4] = {cons_vert_list, cons_horz_list, cons_ang1_list, cons_ang2_list};
    int32_t* counts[4] = {&cons_vert_count, &cons_horz_count, &cons_ang1_count, &cons_ang2_count};
    for (int k = 0; k < 4; ++k) {
        int32_t n = drw_header[dwb_cons_words[k]];
        *counts[k] = n;
        if (lists[k] != own[k])
            std::memcpy(own[k], lists[k], 8 * (size_t)n);
    }
}

// The level table is emptied after the header is read, so the current line
// type, colour and level that the file's header names are kept across the
// reset: a drawing opens on the level it was saved on.
void dwb_take_levels_begin()
{
    int32_t line_type = drw_header[DRW_HDR_LINETYPE], colour = drw_header[DRW_HDR_COLOUR];
    int32_t level = drw_header[DRW_HDR_LEVEL];
    lev_reset();
    drw_header[DRW_HDR_LEV_COUNT] = 0;
    drw_header[DRW_HDR_LINETYPE] = line_type;
    drw_header[DRW_HDR_COLOUR] = colour;
    drw_header[DRW_HDR_LEVEL] = level;
}

void dwb_take_level(const char* name, int16_t colour, int16_t line_type, int16_t number)
{
    lev_add(name, colour, line_type, number);
}

void dwb_take_levels_end(int n)
{
    if (n < 1 || lev_count() == 0) {
        drw_header[DRW_HDR_LEV_COUNT] = 0;
        lev_add("0", 1, 1, 0);
    }
    // A current level that the file's table does not hold gives level 0.
    if (drw_header[DRW_HDR_LEVEL] < 0 || drw_header[DRW_HDR_LEVEL] >= lev_count()) drw_header[DRW_HDR_LEVEL] = 0;
}

// Takes the values by position: 0 to 3 are the zoom request, 4 to 35 eight memories of four, 36 to
// 43 the spare values. The last 32 are not read; view_state_block is cleared and begun afresh with
// the canvas.
void dwb_take_view(const double* v)
{
    std::memcpy(&view_zoom_req, v, 4 * sizeof(double));
    for (int m = 0; m < 8; ++m) {
        std::memcpy(&view_memories[m + 1], v + 4 + 4 * m, 4 * sizeof(double));
        view_normalise_rect(&view_memories[m + 1]);
    }
    std::memcpy(drw_spare_values, v + 36, sizeof drw_spare_values);
    std::memset(view_state_block, 0, sizeof view_state_block);
    view_normalise_rect(&view_zoom_req);
    view_zoom_prev = view_zoom_req;
    view_fit_aspect();
    view_zoom_copy = view_zoom_rect;
    // The canvas is the zoom rectangle widened by half its size on each side. A rectangle from (0,
    // 0) to (100, 60) gives one from (-50, -30) to (150, 90).
    double w = view_zoom_rect.x1 - view_zoom_rect.x0, h = view_zoom_rect.y1 - view_zoom_rect.y0;
    ViewWindow wide = {view_zoom_rect.x0 - w / 2, view_zoom_rect.y0 - h / 2, view_zoom_rect.x1 + w / 2,
                       view_zoom_rect.y1 + h / 2};
    std::memcpy(view_state_block, &wide, sizeof wide);
    view_canvas = wide;
    view_canvas_old = wide;
    view_update_mapping();
}

// Applies the load options first, then decides whether the record is kept, then repairs its level
// and line type. A result of 0 makes dwb_read pass over the record without treating the file as
// damaged.
int dwb_entity_rules(EntityRecord* rec, int mode, int* hidden)
{
    rec->colour &= 0xff;
    rec->line_type &= 0xff;
    rec->flags &= 0x8ff;
    // With opt_noasoc dwb_read leaves the group table unread, so links of kind 1 would name rows
    // that are not there. Their kind becomes 0 and the tuple keeps its place.
    if (opt_noasoc)
        for (int k = 0; k + 3 < rec->n_links; k += 4)
            if (rec->links[k] == 1)
                rec->links[k] = 0;
    int type = rec->type & ENT_TYPE_MASK;
    if (opt_noblock) {
        // Members lose their member bits and become free entities, while the heads of blocks and
        // groups are dropped below.
        if (rec->type & ENT_MEMBER)
            rec->type &= ~(ENT_BLOCK_MEMBER | ENT_GROUP_MEMBER | ENT_MEMBER);
        if (type == ENT_BLOCK || type == ENT_GROUP)
            return 0;
    }
    if (dwb_orphan_attribute(rec)) {
        rec->type = (int16_t)((rec->type & ~ENT_TYPE_MASK) | ENT_ATTRIBUTE_OPEN);
        type = ENT_ATTRIBUTE_OPEN;
    }
    if (type == ENT_ATTRIBUTE_OPEN || rec->colour == 0 || rec->type == 0)
        return 0;
    if (rec->level < 0 || rec->level > 250)
        rec->level = 0;
    if (rec->line_type == 0)
        rec->line_type = 1;
    // Only set here and not cleared, so the caller must start with 0 for each record.
    if (rec->type & ENT_HIDDEN)
        *hidden = 1;
    // For such an attribute the reals from index 7 on become zero; with n_reals 10 these are 7, 8
    // and 9. A quiet read, mode 1, keeps them as stored.
    if (mode != 1 && (rec->type & 0xff) == ENT_ATTRIBUTE && rec->ints[4] == 0 && rec->n_reals > 7)
        for (int i = 7; i < rec->n_reals; ++i)
            rec->reals[i] = 0;
    return 1;
}

void dwb_read_defaults(double layout_second)
{
    if (drw_header[14] < 1 || drw_header[14] > 8)
        drw_header[14] = drw_header[15];
    // Only a value near zero is replaced here, so a clearly negative one stays. The two tests
    // below have no fabs and turn negative values into 1.0 as well.
    if (std::fabs(drw_values[24]) < geo_tol_coarse)
        drw_values[24] = drw_values[4];
    if (drw_values[27] < geo_tol_coarse)
        drw_values[27] = 1.0;
    if (drw_values[29] < geo_tol_coarse)
        drw_values[29] = 1.0;
    file_dim_settings_units(1);
    drw_scale_units(0);
    drw_header[11] = 1;
    file_set_tolerances();
    // The layout defaults are given only to a drawing without the mark in word 12, and setting the
    // mark keeps later calls from overwriting its values.
    if (drw_header[12] != 1) {
        drw_values[14] = 0.666;
        drw_values[15] = layout_second;
        drw_values[30] = 0.5;
        drw_values[31] = 0.0;
        drw_header[12] = 1;
    }
}

int dwb_poll_esc(int64_t* chunks)
{
    // The keyboard is looked at on every 16th entity, and not more often
    // than every 20 ms: a look costs as much as reading many entities.
    static ULONGLONG last;
    // The count starts again even when the 20 ms have not passed, so the next look then waits for
    // another 16 entities.
    if (++*chunks < 16)
        return 0;
    *chunks = 0;
    ULONGLONG now = GetTickCount64();
    if (now - last < 20)
        return 0;
    last = now;
    return !mac_playing && !mac_recording && inp_key_pressed(27);
}

int dwb_prepare_screen(int always_esc_notice)
{
    // A drawing saved in the 3D view opens in it: its 2D view is neither
    // cleared nor drawn meanwhile.
    if (drw_header[34] == 1) {
        view_reset_caches(2);
        return 0;
    }
    view_reset_caches(1);
    if (view_host.prompt_print) {
        view_host.prompt_print(msg_text(MSG(1792)));
        if (always_esc_notice || (!mac_playing && !mac_recording))
            view_host.prompt_print(msg_text(MSG(1786)));
    }
    // Set only on the path that returns 1. dwb_screen_done clears it when given that 1 as shown,
    // so the two calls belong together.
    scr_x_figures_off = 1;
    return 1;
}

void dwb_screen_done(int shown, int show)
{
    // The batch is ended even when no 2D view is shown. Further down the figures flag is cleared
    // before view_redraw, so the redraw runs with it off.
    scr_batch_end(1);
    if (!shown)
        return;
    scr_x_figures_off = 0;
    if (show)
        view_redraw();
}

// Unless the read is quiet, interruption is looked at before damage, and the drawing is emptied
// whatever bad says. Damage sets dwb_read_incomplete in a quiet read as well, although nothing is
// then told or removed.
int dwb_read_outcome(const char* name, int interrupted, int bad, int or_result, int quiet)
{
    int result = 1;
    if (interrupted && !quiet) {
        file_msg_text(msg_text(MSG(1787)));
        drw_clear_model(1);
        view_redraw();
        result = 0;
    } else if (bad) {
        dwb_read_incomplete = 1;
        if (!quiet) {
            if (ent_list_head)
                ent_delete(ent_list_head, 1, 1);
            file_msg(MSG(1720), name);
            file_msg_text(msg_text(MSG(1721)));
            drw_modified = 1;
            if (file_formats_host.rename_drawing)
                file_formats_host.rename_drawing("NONAME");
        }
        result = 0;
    }
    if (or_result && !quiet) {
        view_redraw();
        char text[FIO_MSG_SIZE];
        msg_format(text, sizeof text, MSG(3833), "d", or_result);
        file_msg_text(text);
    }
    return result;
}

namespace {

// The whole-file check the open command made before it emptied the
// drawing, kept for its read, which takes it instead of reading the whole
// file once more while the file keeps its size and time of writing.  Any
// other check or read drops it.
struct KnownCheck {
    bool valid;
    char name[MAX_PATH];
    int swap, found;
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    DwbCheck check;
} known;

bool same_file(const WIN32_FILE_ATTRIBUTE_DATA& a, const WIN32_FILE_ATTRIBUTE_DATA& b)
{
    return a.nFileSizeLow == b.nFileSizeLow && a.nFileSizeHigh == b.nFileSizeHigh &&
           a.ftLastWriteTime.dwLowDateTime == b.ftLastWriteTime.dwLowDateTime &&
           a.ftLastWriteTime.dwHighDateTime == b.ftLastWriteTime.dwHighDateTime;
}

int check_file(const char* name, int swap, DwbCheck* check, bool keep)
{
    WIN32_FILE_ATTRIBUTE_DATA a = {};
    bool stated = GetFileAttributesExA(name, GetFileExInfoStandard, &a) != 0;
    // A kept result is taken only when name, swap, size and time of writing all agree. Names are
    // compared letter for letter, so another spelling of the same path leads to a fresh check, as
    // does a call with keep set.
    bool take = known.valid && !keep && stated && known.swap == swap && std::strcmp(known.name, name) == 0 &&
                same_file(known.attributes, a);
    known.valid = false;
    if (take) {
        *check = known.check;
        return known.found;
    }
    int found = dwb_check_file(name, swap, check);
    // A path too long for the buffer is not kept, since a cut name would no longer name the file.
    // The attributes were taken before the check, so a file given a new size or time during it
    // will not match later.
    known.valid = keep && stated && std::strlen(name) < sizeof known.name;
    if (known.valid) {
        std::snprintf(known.name, sizeof known.name, "%s", name);
        known.swap = swap;
        known.found = found;
        known.attributes = a;
        known.check = *check;
    }
    return found;
}

}  // namespace

int dwb_file_check(const char* name, int swap, int quiet) { return dwb_file_check_for_read(name, swap, quiet, 0); }

int dwb_file_check_for_read(const char* name, int swap, int quiet, int keep)
{
    DwbCheck check;
    int found = check_file(name, swap, &check, keep != 0);
    // Damage among the entities ends in the default case below with 1, like a sound file, so this
    // flag is what tells the two apart.
    dwb_check_partial = found == DWB_CHECK_ENTITY;
    switch (found) {
    case DWB_CHECK_NOT_DRAWING:
        return -1;
    case DWB_CHECK_DAMAGED:
        if (!quiet)
            file_msg(MSG(1720), name);
        return 0;
    case DWB_CHECK_FOREIGN_3D:
        if (opt_noasoc)
            return 1;   // the 3D section is not read
        if (!quiet)
            file_msg(MSG(4901), name);
        return 0;
    default:
        return 1;
    }
}

// Works strictly in file order, from the magic through header, levels and view to the entities,
// groups and 3D section. Refusals come before asoc_groups_free and so leave the drawing as it was.
// The results of the reads up to the view are not looked at, because check_file has passed those
// parts.
int dwb_read(const char* name, int mode, int swap, int no_3d)
{
    dwb_read_incomplete = 0;
    DwbCheck check;
    int found = check_file(name, swap, &check, false);
    if (found == DWB_CHECK_NOT_DRAWING)
        return 0;
    if (found == DWB_CHECK_DAMAGED || (found == DWB_CHECK_FOREIGN_3D && !no_3d && !opt_noasoc)) {
        if (mode != 1)
            file_msg(found == DWB_CHECK_DAMAGED ? MSG(1720) : MSG(4901), name);
        return 0;
    }

    DwbReader r;
    if (!dwb_open_read(&r, name))
        return 0;
    int32_t stored;
    // Without a given byte order dwb_read_magic finds it. Otherwise the four bytes are taken only
    // to move past them, and swap is set for the reads that follow.
    if (swap < 0)
        dwb_read_magic(&r, &stored);
    else {
        dwb_take(&r, &stored, 4);
        r.swap = swap;
    }
    asoc_groups_free();
    dwb_read_header(&r, drw_header);
    // A drawing saved in the 3D view opens there: the 2D area keeps its picture.
    if (mode == 2 && drw_header[34] == 0 && view_host.clear_area)
        view_host.clear_area();
    dwb_read_values(&r, drw_values);
    file_take_saved_arrow_style();

    double* lists[4] = {cons_vert_list, cons_horz_list, cons_ang1_list, cons_ang2_list};
    dwb_read_cons_lists(&r, drw_header, lists);
    dwb_take_cons(lists);

    // Kept here because dwb_take_levels_begin sets the header's level count to 0.
    int32_t n_levels = drw_header[DRW_HDR_LEV_COUNT];
    dwb_take_levels_begin();
    for (int32_t i = 0; i < n_levels; ++i) {
        char lname[21];
        int16_t colour, line_type, number;
        dwb_read_level(&r, lname, &colour, &line_type, &number);
        dwb_take_level(lname, colour, line_type, number);
    }
    dwb_take_levels_end(n_levels);

    double view[DWB_VIEW_VALUES];
    dwb_read_view(&r, view);
    dwb_take_view(view);

    int shown = mode != 1 ? dwb_prepare_screen(1) : 0;

    drw_loading = 1;
    static char scratch[FIO_COORDS_SCRATCH];
    EntityRecord* rec = new (std::nothrow) EntityRecord;
    if (!rec)
        ent_out_of_memory();
    int bad = 0, interrupted = 0, hidden = 0, or_result = 0, ended = 0;
    int16_t end_chunk[9] = {};
    int64_t since_poll = 0;
    int draw = mode == 1 || drw_header[34] == 1 ? 0 : 1, box = mode == 1 ? 0 : 1;
    int64_t count = 0;
    scr_pick_index_hold();
    // Plain entities are stored undrawn and their caches recorded on the
    // band workers after the loop; the heads of blocks measure their
    // members then again.
    const int deferring = draw && box && shown && scr_cache_defer_begin();
    std::vector<EntityNode*> heads;
    bool head_broken = false;
    EntityNode* before = ent_list_head;
    while (sys_go_on) {
        if (dwb_poll_esc(&since_poll)) {
            interrupted = 1;
            break;
        }
        // With good_chunks 40 the loop takes chunks 0 to 39 and stops before the damaged one. For
        // this to work, count must include the entities that dwb_entity_rules drops.
        if (found == DWB_CHECK_ENTITY && count == check.good_chunks) {
            bad = 1;
            break;
        }
        int got = dwb_read_chunk(&r, scratch, rec);
        // rec now holds the end chunk. Word 1 tells that a group table follows and word 2, when it
        // is 1, a 3D section; the words are copied because rec is deleted before they are used.
        if (got == 0) {
            std::memcpy(end_chunk, rec, sizeof end_chunk);
            ended = 1;
            break;
        }
        if (got < 0 || !dwb_reals_finite(rec)) {
            bad = 1;
            break;
        }
        ++count;
        int type_hidden = 0;
        if (!dwb_entity_rules(rec, mode, &type_hidden))
            continue;
        hidden |= type_hidden;
        if (deferring && !type_hidden && scr_cache_defer_takes(rec)) {
            if (ent_add(0, 0, rec) == 0)
                scr_cache_defer(ent_list_head);
            continue;
        }
        const int low = rec->type & 0xff;
        int result = ent_add(type_hidden ? 0 : draw, box, rec);
        if (result > 0)
            or_result |= result;
        // Only a result of 0 lets ent_list_head be taken as the head just stored. After another
        // result the pointers gathered so far are not relied on, and the heads are collected again
        // below.
        if (deferring && (low == ENT_BLOCK || low == ENT_GROUP)) {
            if (result == 0)
                heads.push_back(ent_list_head);
            else
                head_broken = true;
        }
    }
    if (deferring) {
        // Has to come before the boxes of the heads are computed, since these are measured from
        // members whose caches were put off until now.
        scr_cache_defer_end();
        // A broken block may have taken other heads with it: then the
        // heads are found along the list.
        if (head_broken) {
            heads.clear();
            for (EntityNode* n = ent_list_head; n && n != before; n = n->older)
                if ((n->type & 0xff) == ENT_BLOCK || (n->type & 0xff) == ENT_GROUP)
                    heads.push_back(n);
        }
        for (EntityNode* h : heads)
            blk_compute_bbox(h);
    }
    delete rec;
    scr_pick_index_release();
    if (mode != 1)
        dwb_screen_done(shown, !interrupted);
    // The table lies directly behind the end chunk, so it is read only when that chunk was
    // reached. The ids get no offset, because they are the drawing's own and not merged ones.
    // Damage here sets bad, which also keeps the 3D section from being read.
    if (sys_go_on && ended && end_chunk[1] != 0 && !opt_noasoc)
        if (!dwb_groups_read_bin(&r, 0, 1))
            bad = 1;
    int result3d = 0;
    if (!no_3d && sys_go_on && ended && !bad && end_chunk[2] == 1 && !opt_noasoc)
        result3d = dwb_read_3d(name, &r, 0, 0);
    dwb_close_read(&r);
    drw_loading = 0;
    ent_store_trim();   // the slabs a larger drawing before this one left

    int result = dwb_read_outcome(name, interrupted, bad, or_result, mode == 1);
    dwb_read_defaults(-0.166);
    if (mode != 1 && view_host.status_level)
        view_host.status_level();
    if (sys_go_on && hidden && !interrupted && mode != 1 && !v3d_active && dwb_load_notice)
        file_msg_text(msg_text(MSG(67)));
    else if (result3d == 1024 && v3d_active && dwb_load_notice)
        file_msg_text(msg_text(MSG(6490)));
    // Both options hold for one read and are cleared only after their last use above.
    opt_noblock = 0;
    opt_noasoc = 0;
    mac_step_pause();
    // A negative result of the 3D section goes before the outcome of the entities.
    return result3d < 0 ? -1 : result;
}
