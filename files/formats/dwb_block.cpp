/*
 * Writes the selected entities as a block file and merges a drawing or block file into the open
 * drawing. The writer sends the magic number, the entities, an end mark and, when a record names
 * one, the group table to a single buffered output. The merge runs merge_pass twice, with store 0
 * to check and then with store 1 to add. Source hides which form is read, so its parts must be
 * taken in file order: magic, head, entities, groups.
 */
#include "files/formats/dwb_block.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/fio_writer.h"
#include "core/msg_catalog.h"
#include "core/sys_start.h"
#include "core/util_pack.h"
#include "draft2d/edit/ed_transform.h"
#include "files/dwb/dwb_layout.h"
#include "files/formats/dwa_file.h"
#include "files/formats/dwa_text.h"
#include "files/formats/dwb_file.h"
#include "files/formats/dwb_groups.h"
#include "files/formats/dwb_internal.h"
#include "core/file_safe.h"
#include "model2d/asoc_links.h"
#include "model2d/ent_store.h"
#include "model2d/lev_table.h"
#include "model2d/scr_batch.h"
#include "model2d/scr_output.h"

int file_block_write(int text, const char* name, double dx, double dy)
{
    FileSafe out;
    if (!dwb_begin_write(&out, name))
        return 0;
    int fd = out.fd;
    int table;
    if (text) {
        fio_text_buffer(1);
        fio_out_fd = fd;
        fio_write_err = FIO_ERR_SOFT;
        fio_int_col = fio_real_col = 0;
        con_write_line("100146");
        // Whether a group table follows is known only after the last entity, because the walk
        // finds it out as it goes. The answer goes into word 1 of the end line or end chunk, where
        // merge_pass looks for it.
        table = dwb_walk_selection(dx, dy, [](EntityRecord* rec, void*) { dwa_write_record(rec, 5); }, nullptr);
        if (table) {
            con_write_line("0 1 0 0 0 0 0 0 0");
            dwb_groups_write(fd, 1, 1);
        } else {
            con_write_line("0 0 0 0 0 0 0 0 0");
            fio_text_newline(fd, 0);
        }
        fio_flush_text();
    } else {
        fio_block_buffer(1, 0, fd, 65536);
        const int32_t magic = DWB_MAGIC;
        fio_write_block(fd, &magic, 4);
        table = dwb_walk_selection(dx, dy, [](EntityRecord* rec, void* at) { dwb_write_chunk(*(int*)at, rec); }, &fd);
        const int16_t end[9] = {0, (int16_t)table, 0, 0, 0, 0, 0, 0, 0};
        fio_write_block(fd, end, sizeof end);
        if (table)
            dwb_groups_write(fd, 0, 0);
        fio_block_buffer(0, 0, fd, 0);
    }
    // Read after the buffered output has been ended, so that a failure on the last bytes also
    // reaches dwb_end_write, and before the error state is set back below.
    int ok = fio_write_err != FIO_ERR_FAILED;
    if (text) {
        fio_text_buffer(0);
        fio_out_fd = -1;
    }
    fio_write_err = FIO_ERR_FATAL;
    return dwb_end_write(&out, ok, name);
}

namespace {

// One file taken in either form, entity by entity.
struct Source {
    int text = 0;
    DwbReader bin = {};
    DwaText txt;
    bool open = false;

    ~Source()
    {
        // Closes the binary reader on every way out of merge_pass, a wrong magic included, because
        // open is set before the magic is read.
        if (open && !text)
            dwb_close_read(&bin);
    }
};

int open_source(Source* s, const char* name, int form)
{
    s->text = form == FILE_FORM_DWA || form == FILE_FORM_BKA;
    if (s->text) {
        int32_t magic = 0;
        return dwa_text_load(&s->txt, name) && dwa_take_int(&s->txt, &magic) && magic == DWB_MAGIC;
    }
    if (!dwb_open_read(&s->bin, name))
        return 0;
    s->open = true;
    int32_t stored;
    return dwb_read_magic(&s->bin, &stored);
}

// The drawing part before the entities, read over; the file's unit flag.
int skip_head(Source* s, int* unit)
{
    if (s->text) {
        static DwaHead head;
        // The magic has been taken: the rest of its line goes with the head.
        if (!dwa_take_head(&s->txt, 1, &head))
            return 0;
        *unit = head.header[4];
        return 1;
    }
    int32_t header[DWB_HEADER_WORDS];
    double values[DWB_VALUE_COUNT];
    if (!dwb_read_header(&s->bin, header) || !dwb_read_values(&s->bin, values) ||
        !dwb_skip_conslines(&s->bin, header) || !dwb_skip_levels(&s->bin, header) ||
        !dwb_skip(&s->bin, DWB_VIEW_BYTES))
        return 0;
    *unit = header[4];
    return 1;
}

// 1 an entity, 0 the end chunk (rec holds it), -1 bad or cut.
int next_entity(Source* s, EntityRecord* rec)
{
    static char scratch[FIO_COORDS_SCRATCH];
    int got = s->text ? dwa_take_entity(&s->txt, rec) : dwb_read_chunk(&s->bin, scratch, rec);
    // An entity with a number that is not finite counts as damage, so the checking pass refuses
    // the file before anything is stored.
    if (got > 0 && !dwb_reals_finite(rec))
        return -1;
    return got;
}

int read_groups(Source* s, int store)
{
    return s->text ? dwb_groups_read_text(&s->txt, 1, store) : dwb_groups_read_bin(&s->bin, 1, store);
}

// The rules of a merged entity; 1 when it is to be stored.
int merge_rules(EntityRecord* rec, const FileMerge* m, double factor)
{
    rec->colour &= 0xff;
    rec->line_type &= 0xff;
    rec->flags = (int16_t)((rec->flags & 0xff) | m->add_flags);
    // The file's own levels are read over and not merged, so a number past the drawing's table
    // falls to level 0: with 5 levels, 4 stays and 5 becomes 0.
    if (rec->level > lev_count() - 1)
        rec->level = 0;
    if (rec->colour == 0 || dwb_orphan_attribute(rec))
        return 0;
    rec->type &= ~ENT_HIDDEN;
    if (rec->level < 0 || rec->level > 250)
        rec->level = 0;
    if (rec->line_type == 0)
        rec->line_type = 1;
    if (m->place) {
        // Scaling about the origin comes before the move, or the base point would be scaled too.
        // With factor 2 and base_x 100, a point at x 10 lands on 120; the other order would give
        // 220.
        if (factor != 1.0)
            ed_ent_scale(rec, 0, 0, factor);
        ed_ent_translate(rec, m->base_x, m->base_y);
    }
    ent_true_colour = 0;
    asoc_links_offset(rec);
    return 1;
}

// One pass over the file: store 0 only checks it whole.  1 sound.
int merge_pass(const char* name, FileMerge* m, int store)
{
    Source s;
    if (!open_source(&s, name, m->form))
        return 0;
    double factor = 1.0;
    if (m->form == FILE_FORM_DWB || m->form == FILE_FORM_DWA) {
        int unit = 1;
        if (!skip_head(&s, &unit))
            return 0;
        bool file_mm = unit == 1, drawing_mm = drw_header[DRW_HDR_UNITS] == 1;
        // Unit 1 stands for millimetres. A millimetre file in an inch drawing gets the factor
        // 1/25.4, so a length of 50.8 becomes 2. merge_rules uses the factor only when place is
        // set.
        m->conversion = !m->convert || file_mm == drawing_mm ? 0 : file_mm ? 1 : 2;
        factor = m->conversion == 1 ? 1.0 / 25.4 : m->conversion == 2 ? 25.4 : 1.0;
    }
    if (m->place && m->sheet_scale > 0)
        factor *= m->sheet_scale; else if (s.text) {
        dwa_skip_line(&s.txt);
    }
    EntityRecord* rec = new (std::nothrow) EntityRecord;
    if (!rec)
        ent_out_of_memory();
    int got;
    while ((got = next_entity(&s, rec)) > 0) {
        if (!store || !merge_rules(rec, m, factor))
            continue;
        int t = rec->type & 0xff;
        if (t == ENT_TEXT || t == ENT_DIMENSION || t == ENT_ATTRIBUTE)
            m->has_texts = 1;
        if (ent_add(m->place, m->place, rec) >= 0)
            ++m->added;
    }
    int table = got == 0 && rec->type == 0 ? rec->colour : 0;   // end chunk word 1
    delete rec;
    if (got < 0)
        return 0;
    // The checking pass reads the table too, with store 0, so damage there is found before the
    // first entity is added.
    return !table || read_groups(&s, store);
}

} // namespace

int file_merge_read(const char* name, FileMerge* m)
{
    m->conversion = 0;
    m->added = 0;
    m->has_texts = 0;
    if (!merge_pass(name, m, 0)) {
        file_msg(MSG(1720), name);
        return 0;
    }
    drw_loading = 1;
    int ok = merge_pass(name, m, 1);
    drw_loading = 0;
    if (m->place)
        scr_batch_end(1);
    return ok;
}
