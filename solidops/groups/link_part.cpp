#include "solidops/groups/link_part.h"

#include <fcntl.h>
#include <io.h>

#include <cstring>
#include <vector>

#include "core/fio_writer.h"
#include "core/util_pack.h"
#include "files/dwb/dwb_layout.h"
#include "files/dwb/dwb_sec3d.h"
#include "files/formats/dwb_3d.h"
#include "files/formats/dwb_file.h"
#include "core/file_safe.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_arrow.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_record.h"
#include "solidops/bool_tree.h"

namespace {

enum { HEAD_BYTES = 74, UNIT_AT = 8, COPY_CHUNK = 65536, WRITE_BUFFER = 65536 };
enum { T_MAGIC1, T_MAGIC2, T_DISTANCE, T_BLOCK, T_WORDS = 8 };

// The block buffer (and the write-error state) of a file another reader or
// writer has open while this one runs, set aside for the time of a part
// drawing's own read or write and given back unchanged: the drawing reader
// reads a rewritten section with its own buffer still open, and an
// assembly's save writes its parts back before it closes its buffer.
struct BufferAside {
    uint8_t active = fio_blk_active;
    char* buf = fio_blk_buf;
    int32_t size = fio_blk_size, fill = fio_blk_fill;
    uint8_t write_err = fio_write_err;

    BufferAside()
    {
        fio_blk_active = 0;
        fio_blk_buf = nullptr;
        fio_blk_size = fio_blk_fill = 0;
    }
    ~BufferAside()
    {
        fio_blk_active = active;
        fio_blk_buf = buf;
        fio_blk_size = size;
        fio_blk_fill = fill;
        fio_write_err = write_err;
    }
};

int read_at(int fd, int64_t at, void* data, int32_t n)
{
    return _lseeki64(fd, at, SEEK_SET) == at && _read(fd, data, (unsigned)n) == n;
}

int is_trailer(const int32_t t[T_WORDS])
{
    return t[T_MAGIC1] == LINK_TRAILER_MAGIC1 && t[T_MAGIC2] == LINK_TRAILER_MAGIC2;
}

// The trailer's section starts behind the drawing's head and before the
// trailer, and its trailing block holds the trailer and lies behind that start.
int trailer_in_bounds(const int32_t t[T_WORDS], int64_t length)
{
    int64_t distance = t[T_DISTANCE], block = t[T_BLOCK];
    return distance >= LINK_TRAILER_BYTES && distance <= length - HEAD_BYTES && block >= 0 && block <= distance &&
           (block == 0 || block >= LINK_TRAILER_BYTES);
}

// A reader on the open file fd at byte at, with a block buffer of its own.
void reader_at(DwbReader* r, int fd, int64_t length, int64_t at, int swap)
{
    *r = {};
    r->fd = fd;
    r->swap = swap;
    r->remaining = length - at;
    _lseeki64(fd, at, SEEK_SET);
    int64_t size = length + DWB_BUFFER_SLACK;
    fio_block_buffer(1, 1, fd, (int32_t)(size > (int64_t)DWB_BUFFER_MAX ? (int64_t)DWB_BUFFER_MAX : size));
}

void reader_end(DwbReader* r) { fio_block_buffer(0, 1, r->fd, 0); }

// The 3D section at byte at, checked whole and then merged into the model
// as a part: 0, -2 damaged or cut, -3 no solid, -4 a version or head that
// cannot be read as a part.
int merge_section(const char* name, int fd, int64_t length, int64_t at, int swap)
{
    DwbReader r;
    reader_at(&r, fd, length, at, swap);
    int version = 0;
    int walked = dwb_walk_3d(&r, nullptr, &version);
    reader_end(&r);
    if (walked == DWB_SEC_DAMAGED)
        return -2;
    if (walked == DWB_SEC_REFUSED || version != DWB_SEC_VERSION)
        return -4;
    reader_at(&r, fd, length, at, swap);
    int got = dwb_read_3d(name ? name : "", &r, 1, 1);
    reader_end(&r);
    return got == 0 ? 0 : got == -3 ? -3 : -4;
}

// Where the part content of the open file lies: 0 and *at, or a result.
int find_section(int fd, int64_t length, int swap, int64_t* at)
{
    int32_t t[T_WORDS];
    if (!read_at(fd, length - LINK_TRAILER_BYTES, t, sizeof t))
        return -2;
    if (swap)
        for (int32_t& w : t)
            util_swap32((uint32_t*)&w);
    if (is_trailer(t) && t[T_DISTANCE] != 0) {
        if (!trailer_in_bounds(t, length))
            return -2;
        *at = length - t[T_DISTANCE];
        return 0;
    }
    DwbReader r;
    reader_at(&r, fd, length, 0, swap);
    int has_3d = 0;
    int skipped = dwb_skip_2d_part(&r, &has_3d, swap);
    *at = length - r.remaining;
    reader_end(&r);
    if (skipped < 0)
        return -2;
    return has_3d ? 0 : -3;
}

int read_part_file(const char* path)
{
    int fd = _open(path, _O_RDONLY | _O_BINARY);
    if (fd < 0)
        return -2;
    int64_t length = _lseeki64(fd, 0, SEEK_END);
    uint8_t head[HEAD_BYTES];
    int result = length < LINK_PART_MIN_BYTES || !read_at(fd, 0, head, HEAD_BYTES) ? -2 : 0;
    int swap = 0;
    if (result == 0) {
        uint32_t magic;
        std::memcpy(&magic, head, 4);
        if (magic != (uint32_t)DWB_MAGIC) {
            swap = 1;
            if (util_swap32(&magic) != (uint32_t)DWB_MAGIC)
                result = -4;
        }
    }
    if (result == 0) {
        uint16_t unit;
        std::memcpy(&unit, head + UNIT_AT, 2);
        if (swap)
            util_swap16(&unit);
        if ((unit == 0) != (drw_is_inch() != 0))
            result = -5;
    }
    int64_t at = 0;
    if (result == 0)
        result = find_section(fd, length, swap, &at);
    if (result == 0)
        result = merge_section(path, fd, length, at, swap);
    _close(fd);
    return result;
}

// The rewritten section of the drawing open on fd, found through its
// trailer; fd's position is given back.
int read_part_stream(int fd)
{
    int64_t kept = _lseeki64(fd, 0, SEEK_CUR);
    int64_t length = _filelengthi64(fd);
    int32_t t[T_WORDS];
    int result = -3;
    if (kept >= 0 && length >= LINK_PART_MIN_BYTES && read_at(fd, length - LINK_TRAILER_BYTES, t, sizeof t) &&
        is_trailer(t) && t[T_DISTANCE] != 0)
        result = trailer_in_bounds(t, length) ? merge_section("", fd, length, length - t[T_DISTANCE], 0) : -2;
    if (kept >= 0)
        _lseeki64(fd, kept, SEEK_SET);
    return result;
}

// After a part read: the last part-definition group the read added that
// has a member gives the content; its chain is relinked and kept, every
// other solid the read added is deleted, every other group it added is
// left to the caller to delete.
int take_content(SolidGroup* group_stop, SolidRecord* solid_stop, SolidRecord** content, SolidGroup** part_group)
{
    SolidGroup* found = nullptr;
    SolidGroup* last_part = nullptr;
    for (SolidGroup* g = grp_head; g && g != group_stop; g = g->next) {
        if (!(g->kind & GRP_PART))
            continue;
        last_part = g;
        if (g->members && g->members->solid)
            found = g;
    }
    SolidRecord* root = found ? found->members->solid : nullptr;
    if (root) {
        bool_relink_variants(root);
        for (SolidRecord* p = root; p; p = p->next_part)
            p->selected = 1;
    }
    std::vector<SolidRecord*> added;
    for (SolidRecord* s = sol_list_head; s && s != solid_stop; s = s->next)
        added.push_back(s);
    for (SolidRecord* s : added) {
        if (s->selected)
            s->selected = 0;
        else
            sol_remove(s, 1);
    }
    SolidGroup* handed = found ? found : last_part;
    for (SolidGroup* g = grp_head; g && g != group_stop; g = g->next)
        if (g != handed)
            g->state_flags |= GRP_DELETE_LATER;
    if (content)
        *content = root;
    if (part_group)
        *part_group = handed;
    return root ? 0 : -3;
}

// The marks of a part write: the solid's chain is written (as a part
// definition), the memberships of its chain and of its variants in groups
// other than its link group are left out, and the link group is written as
// the part drawing's part-definition group.
template <class F> void for_chain_and_variants(SolidRecord* solid, F visit)
{
    for (SolidRecord* p = solid; p; p = p->next_part)
        visit(p, true);
    if (!solid->variants)
        return;
    for (int c = 0; c < 2; ++c)
        for (SolidRecord* alt = solid->variants->chain[c]; alt; alt = alt->variants ? alt->variants->next : nullptr)
            for (SolidRecord* p = alt; p; p = p->next_part)
                visit(p, false);
}

void mark_part(SolidRecord* solid, SolidGroup* g)
{
    for_chain_and_variants(solid, [g](SolidRecord* p, bool in_chain) {
        for (GroupMembership* m = p->groups; m; m = m->next)
            if (m->group != g)
                m->state |= GRP_MS_NOT_SAVED;
        if (in_chain)
            p->group_flags |= SOL_GRP_PART_DEFINITION;
    });
    g->state_flags |= GRP_WRITE_BACK;
    if (g->kind == GRP_LINK)
        g->kind = GRP_PART;
}

// written_back also clears the changed mark of the chain.
void unmark_part(SolidRecord* solid, SolidGroup* g, bool written_back)
{
    uint32_t cleared = SOL_GRP_PART_DEFINITION | (written_back ? SOL_GRP_CHANGED | SOL_GRP_CHANGE_READ : 0);
    for_chain_and_variants(solid, [cleared](SolidRecord* p, bool in_chain) {
        for (GroupMembership* m = p->groups; m; m = m->next)
            m->state &= ~GRP_MS_NOT_SAVED;
        if (in_chain)
            p->group_flags &= ~cleared;
    });
    g->state_flags &= ~GRP_WRITE_BACK;
    if (g->kind == GRP_PART)
        g->kind = GRP_LINK;
}

// What a rewrite keeps of the part drawing: where the lead-in goes, the
// trailer found and the trailing block that stays.
struct Rewrite {
    int64_t length = 0;
    int64_t lead_in_at = 0;
    int32_t trailer[T_WORDS] = {};
    std::vector<uint8_t> block;
};

// 1 when path, never rewritten, ends in the end record of its 3D section.
int ends_in_section(const char* path)
{
    DwbReader r;
    if (!dwb_open_read(&r, path))
        return 0;
    int has_3d = 0, version = 0;
    int sound = dwb_skip_2d_part(&r, &has_3d, 0) >= 0 && has_3d && dwb_walk_3d(&r, nullptr, &version) == DWB_SEC_OK &&
                r.remaining == 0;
    dwb_close_read(&r);
    return sound;
}

// 1 when the part drawing open on fd may be rewritten; plan says how.
int plan_rewrite(int fd, const char* path, Rewrite* plan)
{
    plan->length = _lseeki64(fd, 0, SEEK_END);
    uint8_t head[HEAD_BYTES];
    if (plan->length < (int64_t)HEAD_BYTES + LINK_TRAILER_BYTES || !read_at(fd, 0, head, HEAD_BYTES))
        return 0;
    int32_t magic;
    int16_t unit;
    std::memcpy(&magic, head, 4);
    std::memcpy(&unit, head + UNIT_AT, 2);
    if (magic != DWB_MAGIC || (unit == 0) != (drw_is_inch() != 0))
        return 0;
    int32_t* t = plan->trailer;
    if (!read_at(fd, plan->length - LINK_TRAILER_BYTES, t, LINK_TRAILER_BYTES))
        return 0;
    if (!is_trailer(t)) {
        plan->lead_in_at = plan->length - LINK_LEAD_IN_BYTES;
        return ends_in_section(path);
    }
    if (!trailer_in_bounds(t, plan->length))
        return 0;
    plan->lead_in_at = plan->length - LINK_LEAD_IN_BYTES - t[T_DISTANCE];
    if (t[T_BLOCK] == 0)
        return 1;
    plan->block.resize((size_t)t[T_BLOCK]);
    return read_at(fd, plan->length - t[T_BLOCK], plan->block.data(), t[T_BLOCK]);
}

// Bytes from..to of the file in, written to out.
int copy_range(int in, int out, int64_t from, int64_t to)
{
    std::vector<char> chunk(COPY_CHUNK);
    if (_lseeki64(in, from, SEEK_SET) != from)
        return 0;
    for (int64_t at = from; at < to && fio_write_err != FIO_ERR_FAILED;) {
        int32_t n = to - at > COPY_CHUNK ? COPY_CHUNK : (int32_t)(to - at);
        if (_read(in, chunk.data(), (unsigned)n) != n)
            return 0;
        fio_write_block(out, chunk.data(), n);
        at += n;
    }
    return 1;
}

// The rewritten part drawing into the temporary out: the drawing up to the
// lead-in, the lead-in, the section, the trailer or the trailing block, and
// the old bytes behind them.  1 when every read and write succeeded.
int write_rewritten(int in, int out, Rewrite* plan)
{
    fio_write_err = FIO_ERR_SOFT;
    if (!copy_range(in, out, 0, plan->lead_in_at))
        return 0;
    const int32_t lead_in[3] = {0, DWB_END_REWRITTEN, 0};
    fio_write_block(out, lead_in, sizeof lead_in);
    int64_t start = plan->lead_in_at + LINK_LEAD_IN_BYTES;
    int block = !plan->block.empty();
    fio_block_buffer(1, 0, out, WRITE_BUFFER);
    dwb_write_3d(out, 1, 0, block ? DWB_END_TRAILING_BLOCK : -1);
    fio_block_buffer(0, 0, out, 0);
    if (fio_write_err == FIO_ERR_FAILED)
        return 0;
    int64_t end = _lseeki64(out, 0, SEEK_CUR);
    if (block) {
        int32_t length = (int32_t)plan->block.size();
        int32_t t[T_WORDS];
        std::memcpy(t, plan->trailer, sizeof t);
        t[T_DISTANCE] = (int32_t)(end + length - start);
        std::memcpy(plan->block.data() + length - LINK_TRAILER_BYTES, t, sizeof t);
        fio_write_block(out, plan->block.data(), length);
        end += length;
    } else {
        const int32_t t[T_WORDS] = {LINK_TRAILER_MAGIC1, LINK_TRAILER_MAGIC2,
                                    (int32_t)(end - start + LINK_TRAILER_BYTES), 0, 0, 0, 0, 0};
        fio_write_block(out, t, sizeof t);
        end += LINK_TRAILER_BYTES;
    }
    if (end < plan->length && !copy_range(in, out, end, plan->length))
        return 0;
    return fio_write_err != FIO_ERR_FAILED;
}

} // namespace

int link_read_part(int from_file, int fd, const char* path, SolidRecord** content, SolidGroup** part_group)
{
    if (content)
        *content = nullptr;
    if (part_group)
        *part_group = nullptr;
    if (from_file && (!path || _access(path, 4) != 0))
        return -2;
    if (!from_file && fd < 0)
        return -3;
    SolidGroup* group_stop = grp_head;
    SolidRecord* solid_stop = sol_list_head;
    int result;
    {
        BufferAside aside;
        result = from_file ? read_part_file(path) : read_part_stream(fd);
    }
    if (result != 0 && result != -3)
        return result;
    int taken = take_content(group_stop, solid_stop, content, part_group);
    return result == 0 ? taken : result;
}

int link_write_part(const char* path, SolidRecord* solid, SolidGroup* link_group)
{
    if (!path || !solid || !link_group || _access(path, 2) != 0)
        return -1;
    BufferAside aside;
    int in = _open(path, _O_RDONLY | _O_BINARY);
    if (in < 0)
        return -1;
    Rewrite plan;
    if (!plan_rewrite(in, path, &plan)) {
        _close(in);
        return -1;
    }
    FileSafe out;
    if (!file_safe_open(&out, path)) {
        _close(in);
        return -1;
    }
    mark_part(solid, link_group);
    int ok = write_rewritten(in, out.fd, &plan);
    _close(in);
    ok = file_safe_finish(&out, ok);
    // A part drawing left as it was keeps the solid marked as changed, so
    // that the next save writes it again.
    unmark_part(solid, link_group, ok != 0);
    return ok ? 0 : -1;
}

void link_save_new_part(SolidRecord* solid, const char* path, SolidGroup* link_group)
{
    if (!solid || !path || !link_group)
        return;
    EntityNode* head = ent_list_head;
    EntityNode* tail = ent_list_tail;
    ent_list_head = ent_list_tail = nullptr;
    int32_t* counts[4] = {&cons_vert_count, &cons_horz_count, &cons_ang1_count, &cons_ang2_count};
    int32_t kept_counts[4];
    for (int k = 0; k < 4; ++k) {
        kept_counts[k] = *counts[k];
        *counts[k] = 0;
    }
    int32_t kept_mode = link_mode;
    link_mode = 2;
    mark_part(solid, link_group);
    dwb_write(DWB_WRITE_WHOLE | DWB_WRITE_LINK_PART, path, 0, 0);
    unmark_part(solid, link_group, false);
    ent_list_head = head;
    ent_list_tail = tail;
    ent_undo_journal_reset();
    for (int k = 0; k < 4; ++k)
        *counts[k] = kept_counts[k];
    link_mode = kept_mode;
}
