// Writing the binary drawing file, and what the writers and readers of the
// drawing files share: the message seam and the filter of open blocks.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "annotate/symbol/sym_lib.h"
#include "core/fio_writer.h"
#include "core/msg_catalog.h"
#include "core/util_pack.h"
#include "draft2d/edit/ed_transform.h"
#include "files/dwb/dwb_layout.h"
#include "files/formats/dwb_3d.h"
#include "files/formats/dwb_file.h"
#include "files/formats/dwb_internal.h"
#include "core/file_safe.h"
#include "model2d/asoc_groups.h"
#include "model2d/asoc_params.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/lev_table.h"
#include "model2d/scr_arrow.h"
#include "model2d/scr_output.h"
#include "model2d/v3d_values.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "solid3d/model/sol_record.h"
#include "ui/dlg.h"
#include "core/msg_format.h"

// Writes a drawing or a selection as binary: magic, header, values, construction lists, levels,
// view block, entity chunks, an end chunk, then group rows and 3D data where they apply. The walks
// copy stored nodes into one reused record, filter it and pass it to a visitor, so the drawing's
// entities stay as they are. A successful dwb_begin_write must be paired with dwb_end_write, which
// also undoes the scaling done in between. Write failures gather in fio_write_err, which stops
// further records.
double drw_spare_values[8];
double view_state_block[32];
uint8_t dwb_read_incomplete;
uint8_t dwb_check_partial;
FileFormatsHost file_formats_host;

void file_msg_text(const char* text)
{
    if (file_formats_host.message)
        file_formats_host.message(text);
    else
        dlg_message(text, 0);
}

void file_msg(int n, const char* name)
{
    char text[FIO_MSG_SIZE + 600];
    msg_format(text, sizeof text, n, "s*", name ? name : "");
    file_msg_text(text);
}

// Returns 0 when the record is to be left out. A record with the open bit is otherwise changed in
// place into a free entity: colour 0x43 becomes 3 and the member bits go. The walks pass a copy,
// so the drawing keeps its marks.
int file_entity_filter(EntityRecord* rec)
{
    if (!(rec->colour & ENT_COLOUR_OPEN))
        return 1;
    int type = rec->type & ENT_TYPE_MASK;
    if (type == ENT_BLOCK || type == ENT_GROUP || (rec->type & 0xff) == ENT_POINT)
        return 0;
    rec->flags &= ~ENT_FLAG_OPEN_EDIT;
    rec->colour &= ~ENT_COLOUR_OPEN;
    rec->type &= ~(ENT_BLOCK_MEMBER | ENT_GROUP_MEMBER | ENT_MEMBER);
    return 1;
}

namespace {

} // namespace

// dwb_take_record copies by these counts without testing them, so the walks call this first and
// pass over a node that fails.
int dwb_counts_fit(const EntityNode* n)
{
    return n->n_ints >= 0 && n->n_ints < ENT_MAX_INTS && n->n_text >= 0 && n->n_text < ENT_MAX_TEXT &&
           n->n_reals >= 0 && n->n_reals < ENT_MAX_REALS && n->n_links >= 0 && n->n_links < ENT_MAX_LINKS;
}

namespace {

// n values narrowed to the file's type (int16 or float32).
template <class To, class From> void put_narrowed(int fd, const From* values, int n)
{
    To part[64];
    // Converts through a small stack buffer: 150 values go out as 64, 64 and 22. A count of 0
    // writes nothing.
    for (int at = 0; at < n; at += 64) {
        int k = n - at < 64 ? n - at : 64;
        for (int i = 0; i < k; ++i)
            part[i] = (To)values[at + i];
        fio_write_block(fd, part, (int32_t)sizeof(To) * k);
    }
}

void put_shorts(int fd, const int32_t* values, int n) { put_narrowed<int16_t>(fd, values, n); }
void put_floats(int fd, const double* values, int n) { put_narrowed<float>(fd, values, n); }

void write_view_block(int fd)
{
    // The offsets are fixed by the layout: 4 zoom values, 8 memories of 4 up to 36, 8 spare values
    // up to 44, then 32 of state, 76 in all. Entry 0 of view_memories is not saved.
    double v[DWB_VIEW_VALUES];
    std::memcpy(v, &view_zoom_req, 4 * sizeof(double));
    for (int m = 0; m < 8; ++m)
        std::memcpy(v + 4 + 4 * m, &view_memories[m + 1], 4 * sizeof(double));
    std::memcpy(v + 36, drw_spare_values, sizeof drw_spare_values);
    std::memcpy(v + 44, view_state_block, sizeof view_state_block);
    put_floats(fd, v, DWB_VIEW_VALUES);
}

} // namespace

// With with_text 0 the text is not copied, yet n_text still gives its length, so rec->text must
// not be read then. The offsets count 16-bit units, hence the factor 2.
void dwb_take_record(EntityRecord* rec, const EntityNode* node, int with_text)
{
    ent_copy_head(rec, node);
    rec->n_ints = node->n_ints;
    rec->n_text = node->n_text;
    rec->n_reals = node->n_reals;
    rec->n_links = node->n_links;
    // The record is reused, so without this an entity with fewer than eight integers would show
    // those of the one before it.
    std::memset(rec->ints, 0, 8 * sizeof(int16_t));
    const uint8_t* data = ent_data_bytes(node);
    if (!data)
        return;
    std::memcpy(rec->ints, data, 2 * (size_t)rec->n_ints);
    if (with_text)
        std::memcpy(rec->text, data + 2 * ent_text_off(node), (size_t)rec->n_text);
    std::memcpy(rec->reals, data + 2 * ent_reals_off(node), 8 * (size_t)rec->n_reals);
    std::memcpy(rec->links, data + 2 * ent_links_off(node), 2 * (size_t)rec->n_links);
}

int dwb_begin_write(FileSafe* out, const char* name)
{
    // A changed symbol library is kept before the drawing is.
    if (sym_lib_open && sym_lib_changed) sym_lib_write();
    if (file_safe_open(out, name))
        return 1;
    file_msg(out->target_existed ? MSG(1450) : MSG(2617), name);
    return 0;
}

// Marks and scaling are undone whether or not the writing succeeded, so a failed save leaves the
// drawing in its own scale. Returns 1 only when file_safe_finish succeeds.
int dwb_end_write(FileSafe* out, int ok, const char* name)
{
    asoc_groups_unmark();
    drw_scale_units(0);
    if (file_safe_finish(out, ok))
        return 1;
    file_msg(MSG(1450), name);
    return 0;
}

// Must run before the header is written, because dwb_write takes the list lengths from these
// words. A count of -1 becomes 0, and one above its maximum becomes the maximum.
void dwb_cons_counts_to_header()
{
    const int32_t counts[4] = {cons_vert_count, cons_horz_count, cons_ang1_count, cons_ang2_count};
    for (int k = 0; k < 4; ++k) {
        int32_t n = counts[k] < 0 ? 0 : counts[k] > dwb_cons_max[k] ? dwb_cons_max[k] : counts[k];
        drw_header[dwb_cons_words[k]] = n;
    }
}

// The order must match counts in dwb_cons_counts_to_header and the words in dwb_cons_words.
const double* dwb_cons_list(int k)
{
    return k == 0 ? cons_vert_list : k == 1 ? cons_horz_list : k == 2 ? cons_ang1_list : cons_ang2_list;
}

// The nine head words, 18 bytes, carry the four counts that tell a reader how much follows; the
// order of the parts is therefore part of the format.
void dwb_write_chunk(int fd, EntityRecord* rec)
{
    static char scratch[FIO_COORDS_SCRATCH];
    int16_t head[9] = {rec->type, rec->colour, rec->line_type, rec->level, rec->flags,
                       rec->n_ints, rec->n_text, rec->n_reals, rec->n_links};
    fio_write_block(fd, head, sizeof head);
    fio_write_block(fd, rec->ints, 2 * rec->n_ints);
    fio_write_block(fd, rec->text, rec->n_text);
    fio_write_coords(scratch, rec, fd);
    fio_write_block(fd, rec->links, 2 * rec->n_links);
}

namespace {

enum { OWNER_SELECTION = 7101, OWNER_MEMBERS = 7102 };

// One record of a selection: filtered, its flags cut to the saved bits and
// moved; 1 when it is to be written.
int take_selected(EntityRecord* rec, const EntityNode* node, double dx, double dy)
{
    if (node->type == 0 || !dwb_counts_fit(node))
        return 0;
    dwb_take_record(rec, node, 1);
    if (!file_entity_filter(rec))
        return 0;
    // Runs after the filter, which may already have cleared the open-edit flag. Example: 0x1801
    // becomes 0x801.
    rec->flags &= 0x8ff;
    ed_ent_translate(rec, dx, dy);
    return 1;
}

} // namespace

// Goes from the oldest entity to the newest. The visitor gets the same record each time and must
// finish with it before returning. The result is 1 when group rows have to follow the entities.
int dwb_walk_drawing(void (*visit)(EntityRecord* rec, void* ctx), void* ctx)
{
    EntityRecord* rec = new (std::nothrow) EntityRecord;
    if (!rec)
        ent_out_of_memory();
    int table = 0;
    for (EntityNode* node = ent_list_tail; node && fio_write_err != FIO_ERR_FAILED; node = node->newer) {
        if (node->type == 0 || !dwb_counts_fit(node))
            continue;
        dwb_take_record(rec, node, 1);
        if (!file_entity_filter(rec))
            continue;
        visit(rec, ctx);
        // Called for each linked record even when table is already 1, since the links of later
        // records need handling too.
        if (rec->n_links && dwb_groups_mark_links(rec))
            table = 1;
    }
    delete rec;
    return table;
}

int dwb_walk_selection(double dx, double dy, void (*visit)(EntityRecord* rec, void* ctx), void* ctx)
{
    EntityRecord* rec = new (std::nothrow) EntityRecord;
    if (!rec)
        ent_out_of_memory();
    int table = 0;
    EntityNode* node = nullptr;
    while (sctmp(0, &node, OWNER_SELECTION)) {
        if (fio_write_err == FIO_ERR_FAILED)
            continue;   // the walk runs to its end, so that it is not left open
        EntityNode* m = node;
        bool head = ent_is_head(node);
        // A head is stepped through getb3, which yields its members and then the head itself. A
        // plain entity takes one turn, ended by setting m to null.
        while (head ? getb3(1, &m, OWNER_MEMBERS) : m != nullptr) {
            if (take_selected(rec, m, dx, dy)) {
                visit(rec, ctx);
                if (rec->n_links && dwb_groups_mark_links(rec))
                    table = 1;
            }
            if (!head)
                m = nullptr;
        }
    }
    delete rec;
    return table;
}

int dwb_write(int flags, const char* name, double base_x, double base_y)
{
    // The two option bits are taken out first, because the rest is compared as a whole. What
    // remains is 0 for the whole drawing, DWB_WRITE_3D_ONLY for no entities, or another value for
    // the selection, the only form that uses base_x and base_y.
    int link_part = flags & DWB_WRITE_LINK_PART ? DWB_END_NEW_PART : 0;
    int backup = flags & DWB_WRITE_BACKUP ? 1 : 0;
    flags &= ~(DWB_WRITE_LINK_PART | DWB_WRITE_BACKUP);
    int only_3d = flags == DWB_WRITE_3D_ONLY;
    if (only_3d)
        flags = 0;
    int selection = flags != 0;

    FileSafe out;
    if (!dwb_begin_write(&out, name))
        return 0;
    int fd = out.fd;
    fio_block_buffer(1, 0, fd, 65536);

    drw_header[34] = v3d_active ? 1 : 0;
    drw_header[33] = sol_list_head ? 1 : 0;
    dwb_cons_counts_to_header();
    drw_header[DRW_HDR_LEV_COUNT] = lev_count();
    // Must come before drw_values is written and after dwb_begin_write, whose failure returns
    // without undoing any scaling.
    drw_scale_units(1);

    const int32_t magic = DWB_MAGIC;
    fio_write_block(fd, &magic, 4);
    put_shorts(fd, drw_header, DWB_HEADER_WORDS);
    put_floats(fd, drw_values, DWB_VALUE_COUNT);
    // The byte length comes from the clamped header word, so the list always agrees with the count
    // already in the file.
    for (int k = 0; k < 4; ++k)
        fio_write_block(fd, dwb_cons_list(k), 8 * drw_header[dwb_cons_words[k]]);
    for (int i = 0; i < drw_header[DRW_HDR_LEV_COUNT]; ++i) {
        const LevelEntry& l = lev_table[i];
        char name20[LEV_NAME_SIZE];
        std::memcpy(name20, l.name, sizeof name20);
        int16_t words[3] = {l.colour, l.line_type, l.number};
        fio_write_block(fd, name20, sizeof name20);
        fio_write_block(fd, words, sizeof words);
    }
    write_view_block(fd);

    int table = 0;
    if (selection) {
        table = dwb_walk_selection(base_x, base_y, [](EntityRecord* rec, void* at) { dwb_write_chunk(*(int*)at, rec); },
                                   &fd);
    } else if (!only_3d) {
        // A large drawing reaches the disk behind the writing, so that the
        // last flush waits for its tail alone.
        struct At {
            int fd;
            FileSafe* out;
            int since;
        } at = {fd, &out, 0};
        table = dwb_walk_drawing(
            [](EntityRecord* rec, void* p) {
                At* a = (At*)p;
                dwb_write_chunk(a->fd, rec);
                // Counts chunks, not bytes: 20000 records start the write-behind twice, after 8192
                // and 16384.
                if (++a->since == 8192) {
                    a->since = 0;
                    file_safe_write_behind(a->out);
                }
            },
            &at);
    }
    // Type 0 ends the entities; the walks skip nodes of that type, so no entity chunk can be taken
    // for it. The second word announces group rows, the third the 3D part: a selection with groups
    // gives 0 1 0, a whole drawing without them 0 0 1.
    const int16_t end[9] = {0, (int16_t)table, (int16_t)(selection ? 0 : 1), 0, 0, 0, 0, 0, 0};
    fio_write_block(fd, end, sizeof end);
    if (table)
        dwb_groups_write(fd, 0, 0);
    if (!selection)
        dwb_write_3d(fd, only_3d, backup, link_part);
    // Buffering ends before the error is read, so that a failure in this step still counts. The
    // error is then reset, or the next walk would stop at once.
    fio_block_buffer(0, 0, fd, 0);
    int ok = fio_write_err != FIO_ERR_FAILED;
    fio_write_err = FIO_ERR_FATAL;
    return dwb_end_write(&out, ok, name);
}
