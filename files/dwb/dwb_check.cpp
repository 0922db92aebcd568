/*
 * Reads a drawing once from front to back through a DwbReader and reduces what it finds to one
 * DwbCheckResult. The sections are read without an index, so each read starts where the last one
 * stopped and the steps in check must keep the order of the file. The header supplies the counts
 * of the lists and levels, and the end chunk tells which optional sections follow. dwb_check_file
 * opens and closes the reader, so check may return at any point without cleaning it up.
 */
#include "files/dwb/dwb_check.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/util_pack.h"
#include "files/dwb/dwb_layout.h"
#include "files/dwb/dwb_sec3d.h"

namespace {

int all_finite(const double* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i]))
            return 0;
    return 1;
}

int check_groups(DwbReader* r)
{
    std::vector<int16_t> items;
    std::vector<char> names;
    std::vector<double> values;
    for (;;) {
        DwbGroupHead head;
        if (!dwb_read_group_head(r, &head))
            return 0;
        if (head.n_items == 0)
            return 1;
        // The vectors are reused from row to row. The spare element in names and values gives
        // data() something to point at when the count is 0.
        items.resize((size_t)head.n_items);
        names.resize((size_t)head.n_name_bytes + 1);
        values.resize((size_t)head.n_values + 1);
        if (!dwb_read_group_body(r, &head, items.data(), names.data(), values.data()) ||
            !all_finite(values.data(), head.n_values))
            return 0;
    }
}

int check(DwbReader* r, int swap, DwbCheck* out)
{
    int32_t stored;
    if (swap < 0) {
        if (!dwb_read_magic(r, &stored))
            return DWB_CHECK_NOT_DRAWING;
    } else {
        // With the byte order given, the four bytes are still taken, because the header starts
        // behind them.
        if (!dwb_take(r, &stored, 4))
            return DWB_CHECK_NOT_DRAWING;
        r->swap = swap;
    }
    out->swap = r->swap;
    int32_t header[DWB_HEADER_WORDS];
    double values[DWB_VALUE_COUNT];
    if (!dwb_read_header(r, header) || !dwb_read_values(r, values) || !all_finite(values, DWB_VALUE_COUNT) ||
        !(values[1] > 0))
        return DWB_CHECK_DAMAGED;
    double vert[100], horz[100], ang1[30], ang2[30];
    double* lists[4] = {vert, horz, ang1, ang2};
    if (!dwb_read_cons_lists(r, header, lists))
        return DWB_CHECK_DAMAGED;
    for (int k = 0; k < 4; ++k)
        if (!all_finite(lists[k], header[dwb_cons_words[k]]))
            return DWB_CHECK_DAMAGED;
    int32_t levels = header[DWB_H_LEVEL_COUNT];
    if (levels > DWB_LEVEL_MAX)
        return DWB_CHECK_DAMAGED;
    for (int32_t i = 0; i < levels; ++i) {
        char name[21];
        int16_t c, lt, n;
        if (!dwb_read_level(r, name, &c, &lt, &n))
            return DWB_CHECK_DAMAGED;
    }
    double view[DWB_VIEW_VALUES];
    if (!dwb_read_view(r, view) || !all_finite(view, 40))   // the state block is not used
        return DWB_CHECK_DAMAGED;
    std::vector<uint8_t> scratch(FIO_COORDS_SCRATCH);
    EntityRecord* rec = new EntityRecord;
    int got;
    for (;;) {
        got = dwb_read_chunk(r, scratch.data(), rec);
        if (got != 1)
            break;
        // A chunk that reads well but holds an infinity or NaN ends the loop as a bad one, before
        // it is counted.
        if (!dwb_reals_finite(rec)) {
            got = -1;
            break;
        }
        ++out->good_chunks;
    }
    // The head is copied out before the record is freed. Its colour and line type words serve
    // below as the marks for a group table and a 3D section.
    int16_t end[9] = {rec->type, rec->colour, rec->line_type, rec->level, rec->flags,
                      rec->n_ints, rec->n_text, rec->n_reals, rec->n_links};
    std::memcpy(out->end_chunk, end, sizeof end);
    delete rec;
    if (got != 0)
        return DWB_CHECK_ENTITY;
    if (end[1] != 0 && !check_groups(r))
        return DWB_CHECK_DAMAGED;
    // Starts as zeros, so word 30 can be 1 below only if the walk handed its end words to the
    // callback.
    int32_t end3d[32] = {};
    if (end[2] == 1) {
        Dwb3dSink sink = {};
        sink.ctx = end3d;
        sink.end = [](void* ctx, const int32_t e[32]) { std::memcpy(ctx, e, 32 * sizeof(int32_t)); };
        int version = 0;
        int taken = dwb_walk_3d(r, &sink, &version);
        out->version_3d = version;
        if (taken == DWB_SEC_DAMAGED)
            return DWB_CHECK_DAMAGED;
        if (taken == DWB_SEC_REFUSED)
            return DWB_CHECK_FOREIGN_3D;
        // A part drawing an assembly wrote back carries the newer section behind.
        if (end3d[30] == 1)
            return DWB_CHECK_OK;
    }
    return r->remaining == 0 ? DWB_CHECK_OK : DWB_CHECK_DAMAGED;
}

} // namespace

int dwb_check_file(const char* name, int swap, DwbCheck* out)
{
    *out = {};
    DwbReader r;
    if (!dwb_open_read(&r, name)) {
        out->result = DWB_CHECK_NOT_DRAWING;
        return out->result;
    }
    out->result = check(&r, swap, out);
    dwb_close_read(&r);
    return out->result;
}
