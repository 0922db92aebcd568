/*
 * Writes and reads a drawing as text. The writer points the global fio output state at a guarded
 * file and streams header, values, lists, levels, views and entity records, then an end line and
 * any group table. The reader loads the whole text and parses it twice: a pass that only checks,
 * then, unless the damage is fatal, a pass into the global drawing. Both sides depend on one field
 * order, so a change to what is written needs the same change in what is taken.
 */
#include "files/formats/dwa_file.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "core/con_reader.h"
#include "core/fio_writer.h"
#include "core/msg_catalog.h"
#include "core/sys_start.h"
#include "files/dwb/dwb_layout.h"
#include "files/formats/dwa_text.h"
#include "files/formats/dwb_file.h"
#include "files/formats/dwb_groups.h"
#include "files/formats/dwb_internal.h"
#include "core/file_safe.h"
#include "files/formats/file_settings.h"
#include "model2d/asoc_groups.h"
#include "model2d/asoc_params.h"
#include "model2d/blk_store.h"
#include "model2d/dim_style.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/lev_table.h"
#include "model2d/scr_arrow.h"
#include "model2d/scr_batch.h"
#include "model2d/scr_output.h"
#include "model2d/v3d_values.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "ui/inp_state.h"

namespace {

void ints(int per_line, const int32_t* v, int n)
{
    for (int i = 0; i < n; ++i)
        fio_write_int_col(per_line, v[i]);
    fio_end_int_cols();
}

void shorts(int per_line, const int16_t* v, int n)
{
    for (int i = 0; i < n; ++i)
        fio_write_int_col(per_line, v[i]);
    fio_end_int_cols();
}

void reals(int per_line, const double* v, int n)
{
    for (int i = 0; i < n; ++i)
        fio_write_real_col(per_line, v[i]);
    fio_end_real_cols();
}

} // namespace

void dwa_write_record(const EntityRecord* rec, int links_per_line)
{
    int16_t head[9] = {rec->type, rec->colour, rec->line_type, rec->level, rec->flags,
                       rec->n_ints, rec->n_text, rec->n_reals, rec->n_links};
    // The last four head words are the counts of the arrays that follow; the reader sizes its
    // reads from them, so the head goes first.
    shorts(9, head, 9);
    shorts(8, rec->ints, rec->n_ints);
    for (int i = 0; i < rec->n_text; ++i)
        fio_put_char(rec->text[i]);   // a NUL becomes a line end
    reals(5, rec->reals, rec->n_reals);
    shorts(links_per_line, rec->links, rec->n_links);
}

namespace {

// A record of a whole-drawing file: colour and line type keep their low 8
// bits, as the flags do.
void write_whole_record(EntityRecord* rec, void*)
{
    // Changes the walker's record in place: a colour of 258 (0x102) goes out as 2.
    rec->flags &= 0xff;
    rec->colour &= 0xff;
    rec->line_type &= 0xff;
    dwa_write_record(rec, 8);
}

} // namespace

// Returns 0 if the file cannot be begun, before any drawing state is touched; otherwise returns
// the result of dwb_end_write.
int dwa_write(int selection, const char* name, double dx, double dy)
{
    FileSafe out;
    if (!dwb_begin_write(&out, name))
        return 0;
    fio_text_buffer(1);
    fio_out_fd = out.fd;
    fio_write_err = FIO_ERR_SOFT;
    fio_int_col = fio_real_col = 0;

    if (!v3d_active)
        drw_header[34] = 0;
    // Word 11 is written as 0 but belongs to the open drawing, so it is kept here and put back
    // before returning.
    int32_t word11 = drw_header[11];
    drw_header[11] = 0;
    // The counts must be in the header before it is written, because the reader takes its list
    // lengths and level count from there.
    dwb_cons_counts_to_header();
    drw_header[DRW_HDR_LEV_COUNT] = lev_count();
    drw_scale_units(1);

    con_write_line("100146");
    ints(5, drw_header, DWB_HEADER_WORDS);
    reals(5, drw_values, DWB_VALUE_COUNT);
    for (int k = 0; k < 4; ++k)
        reals(5, dwb_cons_list(k), drw_header[dwb_cons_words[k]]);
    for (int i = 0; i < drw_header[DRW_HDR_LEV_COUNT]; ++i) {
        // One byte longer than the stored name and zeroed, so a name filling all LEV_NAME_SIZE
        // bytes still ends in a NUL.
        char lname[LEV_NAME_SIZE + 1] = {};
        std::memcpy(lname, lev_table[i].name, LEV_NAME_SIZE);
        con_write_line(lname);
        const int16_t w[3] = {lev_table[i].colour, lev_table[i].line_type, lev_table[i].number};
        shorts(3, w, 3);
    }
    // The view part is one run of 4 + 8*4 + 8 + 32 = 76 reals, which the reader takes in a single
    // call.
    reals(4, &view_zoom_req.x0, 4);
    for (int m = 1; m <= 8; ++m)
        reals(4, &view_memories[m].x0, 4);
    reals(8, drw_spare_values, 8);
    reals(4, view_state_block, 32);

    int table = 0;
    // Selected records keep their full words; only the whole-drawing walk masks them.
    if (selection) {
        table = dwb_walk_selection(dx, dy, [](EntityRecord* rec, void*) { dwa_write_record(rec, 8); }, nullptr);
    } else {
        table = dwb_walk_drawing(write_whole_record, nullptr);
    }
    // Nine words, like a record head. The second tells the reader whether a group table follows.
    con_write_line(table ? "0 1 1 0 0 0 0 0 0" : "0 0 1 0 0 0 0 0 0");
    if (table)
        dwb_groups_write(out.fd, 1, 0);
    // Flush before testing the error flag, since a failure to write the buffered tail can show
    // only now.
    fio_flush_text();
    int ok = fio_write_err != FIO_ERR_FAILED;
    fio_text_buffer(0);
    fio_out_fd = -1;
    drw_header[11] = word11;
    return dwb_end_write(&out, ok, name);
}

namespace {

// PARSE_DAMAGED refuses the file; PARSE_ENTITY means the entities before the bad one can still be
// read.
enum { PARSE_OK, PARSE_DAMAGED, PARSE_ENTITY };

int is_defaults_name(const char* name)
{
    return std::strcmp(name, "defdr.con") == 0;
}

int take_ints(DwaText* t, int32_t* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!dwa_take_int(t, &v[i]))
            return 0;
    return 1;
}

int take_reals(DwaText* t, double* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!dwa_take_real(t, &v[i]))
            return 0;
    return 1;
}

int take_short(DwaText* t, int16_t* v)
{
    // Checked while still 32 bits wide: 40000 cast straight to int16_t would turn into -25536.
    int32_t w;
    if (!dwa_take_int(t, &w) || w < -32768 || w > 32767)
        return 0;
    *v = (int16_t)w;
    return 1;
}

int take_shorts(DwaText* t, int16_t* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!take_short(t, &v[i]))
            return 0;
    return 1;
}

} // namespace

// Returns 1 for an entity, 0 for the end line and -1 for damage. The head is taken first because
// its counts drive the four reads after it.
int dwa_take_entity(DwaText* t, EntityRecord* rec)
{
    int16_t head[9];
    if (!take_shorts(t, head, 9))
        return -1;
    int kind = dwb_chunk_head(rec, head);
    if (kind <= 0)
        return kind;
    if (!take_shorts(t, rec->ints, rec->n_ints) || !dwa_take_text(t, rec->text, rec->n_text) ||
        !take_reals(t, rec->reals, rec->n_reals) || !take_shorts(t, rec->links, rec->n_links))
        return -1;
    return 1;
}

int dwa_take_head(DwaText* t, int first_line, DwaHead* h)
{
    if (first_line && !dwa_skip_line(t))
        return 0;
    // Written as a negated test so that a NaN is refused along with zero and negative values.
    if (!take_ints(t, h->header, DWB_HEADER_WORDS) || !take_reals(t, h->values, DWB_VALUE_COUNT) ||
        !(h->values[1] > 0) || h->header[DRW_HDR_LEV_COUNT] > DWB_LEVEL_MAX)
        return 0;
    double* lists[4] = {h->vert, h->horz, h->ang1, h->ang2};
    for (int k = 0; k < 4; ++k) {
        // The count comes from the file, so it is held to the list's capacity before anything is
        // stored.
        int32_t n = h->header[dwb_cons_words[k]];
        if (n < 0 || n > dwb_cons_max[k] || !take_reals(t, lists[k], n))
            return 0;
    }
    for (int32_t i = 0; i < h->header[DRW_HDR_LEV_COUNT]; ++i)
        if (!dwa_take_line(t, h->levels[i].name, sizeof h->levels[i].name) || !take_shorts(t, h->levels[i].words, 3))
            return 0;
    return take_reals(t, h->view, DWB_VIEW_VALUES);
}

namespace {

struct Parse {
    int result = PARSE_OK;
    int64_t good = 0;         // entities before the damage
    int bad = 0, interrupted = 0, hidden = 0, or_result = 0;
    int shown = 0;            // the 2D view is drawn from the caches at the end
};

// The whole file; store 0 only checks it, store 1 reads it into the drawing
// (the check having passed, damage can only be among the entities).
void parse(DwaText* t, const char* name, int store, Parse* p, int64_t stop_at)
{
    // Static, so all calls share one buffer; parse must not be entered again while it is in use.
    static DwaHead head;
    if (!dwa_take_head(t, !is_defaults_name(name), &head)) {
        p->result = PARSE_DAMAGED;
        return;
    }
    if (store) {
        std::memcpy(drw_header, head.header, sizeof head.header);
        std::memcpy(drw_values, head.values, sizeof head.values);
        // A text drawing has no 3D section and never opens in the 3D view:
        // one saved while that view was shown is cleared and drawn as any.
        drw_header[34] = 0;
        file_take_saved_arrow_style();
        double* lists[4] = {head.vert, head.horz, head.ang1, head.ang2};
        dwb_take_cons(lists);
        dwb_take_levels_begin();
        int32_t n_levels = head.header[DRW_HDR_LEV_COUNT];
        for (int32_t i = 0; i < n_levels; ++i)
            dwb_take_level(head.levels[i].name, head.levels[i].words[0], head.levels[i].words[1],
                           head.levels[i].words[2]);
        dwb_take_levels_end(n_levels);
        dwb_take_view(head.view);
        p->shown = dwb_prepare_screen(0);
        drw_header[11] = 0;
        // Stays set when parse returns; dwa_read clears it.
        drw_loading = 1;
    }

    EntityRecord* rec = new (std::nothrow) EntityRecord;
    if (!rec)
        ent_out_of_memory();
    int64_t since_poll = 0;
    int16_t end_line[9] = {};
    int ended = 0;
    while (sys_go_on) {
        if (store && dwb_poll_esc(&since_poll)) {
            p->interrupted = 1;
            break;
        }
        // Tested before the next record is read. If the check counted 12 good entities, the
        // storing pass takes 12 and stops short of the damaged one; -1 never matches.
        if (p->good == stop_at) {
            p->bad = 1;
            break;
        }
        int got = dwa_take_entity(t, rec);
        if (got == 0) {
            // Copies the first 18 bytes of the record, so it relies on EntityRecord starting with
            // the nine head words in file order.
            std::memcpy(end_line, rec, sizeof end_line);
            ended = 1;
            break;
        }
        if (got < 0) {
            p->bad = 1;
            // Text that ran out before the end line is fatal; a bad record with text still after
            // it is not.
            p->result = t->ended ? PARSE_DAMAGED : PARSE_ENTITY;
            break;
        }
        // Counted before dwb_entity_rules can drop the record, so both passes count alike and
        // stop_at stays valid.
        ++p->good;
        if (!store)
            continue;
        int hidden = 0;
        if (!dwb_entity_rules(rec, 0, &hidden))
            continue;
        p->hidden |= hidden;
        int r = ent_add(hidden || drw_header[34] == 1 ? 0 : 1, 1, rec);
        // Negative results are kept out, as OR-ing in -1 would set every bit.
        if (r > 0)
            p->or_result |= r;
    }
    delete rec;
    // The group table comes after the end line, so it is read only if that line was reached.
    if (!ended || p->bad || p->interrupted)
        return;
    // The checking pass reads the table too, so damage there refuses the file before the drawing
    // is replaced.
    if (end_line[1] != 0 && !opt_noasoc)
        if (!dwb_groups_read_text(t, 0, store)) {
            p->result = PARSE_DAMAGED;
            p->bad = 1;
        }
}

} // namespace

int dwa_file_check(const char* name, int quiet)
{
    // Cleared before the early returns, so a refused file does not leave an earlier file's answer
    // behind.
    dwb_check_partial = 0;
    DwaText t;
    if (!dwa_text_load(&t, name)) {
        if (!quiet)
            file_msg(MSG(1720), name);
        return 0;
    }
    Parse p;
    parse(&t, name, 0, &p, -1);
    if (p.result == PARSE_DAMAGED) {
        if (!quiet)
            file_msg(MSG(1720), name);
        return 0;
    }
    dwb_check_partial = p.result == PARSE_ENTITY;
    return 1;
}

int dwa_read(const char* name)
{
    dwb_read_incomplete = 0;
    DwaText t;
    if (!dwa_text_load(&t, name)) {
        file_msg(MSG(1720), name);
        return 0;
    }
    Parse check;
    parse(&t, name, 0, &check, -1);
    if (check.result == PARSE_DAMAGED) {
        file_msg(MSG(1720), name);
        return 0;
    }
    // The loaded text is used again: going back to its start and clearing both flags lets the
    // second pass see what the first saw.
    t.at = 0;
    t.bad = t.ended = 0;
    // Freed only once the check has passed, so a refused file leaves the present groups in place.
    asoc_groups_free();
    Parse p;
    parse(&t, name, 1, &p, check.result == PARSE_ENTITY ? check.good : -1);
    drw_loading = 0;
    dwb_screen_done(p.shown, !p.interrupted);
    int result = dwb_read_outcome(name, p.interrupted, p.bad, p.or_result, 0);
    if (view_host.status_level)
        view_host.status_level();
    if (p.hidden && !v3d_active)
        file_msg_text(msg_text(MSG(70)));
    dwb_read_defaults(-0.1666);
    return result;
}
