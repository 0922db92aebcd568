/*
 * Writes the 3D section of a binary drawing and reads it back, either into an emptied model or
 * merged into the one that is open. Writing streams head, groups, stored views, solids and an end
 * record in a fixed order. Reading runs dwb_walk_3d, whose callbacks share one Reader and put
 * groups and solids in front of those already there. The list heads noted before the walk
 * therefore mark where the new entries stop, and dwb_renumber, the link host and dwb_merged_bind
 * finish the job in that order. The last functions step over the 2D part to reach the section.
 */
#include "files/formats/dwb_3d.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "core/fio_writer.h"
#include "core/msg_catalog.h"
#include "core/util_pack.h"
#include "files/dwb/dwb_layout.h"
#include "files/dwb/dwb_sec3d.h"
#include "files/formats/dwb_file.h"
#include "model2d/geo_kernel.h"
#include "model2d/v3d_values.h"
#include "model2d/view_map.h"
#include "solid3d/mesh/mesh_data.h"
#include "solid3d/mesh/sol_create.h"
#include "solid3d/mesh/sol_math.h"
#include "solid3d/mesh/sol_xform.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/model/sol_regen.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/profile/prof_elems.h"
#include "solid3d/view/v3d_view.h"
#include "ui/prompt.h"

// The hooks for linked part files. Each one may be null and is tested before its call, so without
// a host the section is still read and written, only without reloading or writing back parts.
Dwb3dLinkHost dwb_3d_link_host;

// write_solid and build_solid treat the first 128 bytes as 32 words and address them by index,
// h[5] or h[18] for example. A field moved within that head changes the file form even though this
// test still passes.
static_assert(offsetof(SolidRecord, placement) == 128, "the stored head is the record's first 128 bytes");

namespace {

// DENSE_LIMIT bounds the direct table of NumberMap to 131073 entries; ATTR_END is the type word
// that closes an attribute list; PROGRESS_SOLIDS is the count above which renumbering may show a
// message.
enum { DENSE_LIMIT = 0x20000, ATTR_END = 127, PROGRESS_SOLIDS = 500 };

void put_i32(int fd, int32_t v) { fio_write_block(fd, &v, 4); }
void put_i16(int fd, int16_t v) { fio_write_block(fd, &v, 2); }
void put_f64(int fd, const double* v, int n) { fio_write_block(fd, v, 8 * n); }

// The 32 reals are 12 for the view transform, 4 for its window, 12 for the last placement and 3
// for the last offset; the one left over stays 0. on_head takes them from the same places 0, 12,
// 16 and 28.
void view_block(double out[32])
{
    std::memset(out, 0, 32 * sizeof(double));
    std::memcpy(out, &v3d_view_xf, 12 * sizeof(double));
    std::memcpy(out + 12, v3d_window, 4 * sizeof(double));
    std::memcpy(out + 16, &sol_last_placement, 12 * sizeof(double));
    std::memcpy(out + 28, sol_last_offset, 3 * sizeof(double));
}

// Groups that are not written this time get the work bits 0x90; returns
// the link state to write.
int32_t groups_prepare(int mode)
{
    // Mode 0 undoes mode 1. Only groups that carry GRP_MARK_B were marked by this pass, so a group
    // that was GRP_NOT_SAVED before the write keeps that state.
    if (mode == 0) {
        for (SolidGroup* g = grp_head; g; g = g->next)
            if (g->state_flags & GRP_MARK_B)
                g->state_flags &= ~(GRP_MARK_B | GRP_NOT_SAVED);
        return link_mode;
    }
    int live_links = 0, live_parts = 0;
    for (SolidGroup* g = grp_head; g; g = g->next) {
        int live = 1;
        // A named or merged group is written even when it is empty; any other needs at least one
        // member that is not excluded.
        if (!(g->kind & (GRP_NAMED | GRP_MERGED))) {
            live = 0;
            for (GroupMember* m = g->members; m && !live; m = m->next)
                live = !(m->state & GRP_MEMBER_EXCLUDED);
            if (!live && (g->kind & (GRP_LINK | GRP_PART))) {
                // A linked part that was replaced by an identical copy
                // stays linked through the copy.
                SolidRecord* stand_in = nullptr;
                for (GroupMember* m = g->members; m && !stand_in; m = m->next) {
                    SolidGroup* copies = m->solid ? grp_copy_group_of(m->solid) : nullptr;
                    if (!copies || copies == g)
                        continue;
                    for (GroupMember* c = copies->members; c && !stand_in; c = c->next)
                        if (!(c->state & GRP_MEMBER_EXCLUDED))
                            stand_in = c->solid;
                }
                if (stand_in) {
                    grp_clear_members(g);
                    grp_add_solid(stand_in, g, 0, 1, 1);
                    live = 1;
                }
            }
            if (!live && !(g->state_flags & GRP_NOT_SAVED))
                g->state_flags |= GRP_MARK_B | GRP_NOT_SAVED;
        }
        if (live && (g->kind & GRP_LINK))
            live_links = 1;
        if (live && (g->kind & GRP_PART))
            live_parts = 1;
    }
    // A link state without a live group to carry it is written as 0; link_mode itself is left
    // alone.
    if ((link_mode == 1 && !live_links) || (link_mode == 2 && !live_parts))
        return 0;
    return link_mode;
}

void write_name(int fd, const char* name, int field)
{
    // The stored length counts the closing NUL, so the name "ab" gives 3 and then three bytes. A
    // name is cut to field - 1 bytes, which is 179 for the 180-byte fields.
    int16_t n = (int16_t)strnlen(name, (size_t)field - 1) + 1;
    put_i16(fd, n);
    fio_write_block(fd, name, n - 1);
    fio_write_block(fd, "", 1);
}

void write_group(int fd, const SolidGroup* g)
{
    put_i32(fd, g->number);
    char name[120] = {};
    // At most 119 bytes are copied into a zeroed buffer, so the stored name always ends with a NUL
    // and carries no stray bytes behind it.
    std::memcpy(name, g->name, sizeof name - 1);
    fio_write_block(fd, name, sizeof name);
    uint8_t kinds[2] = {g->member_flags, g->kind};
    fio_write_block(fd, kinds, 2);
    if (g->kind & (GRP_LINK | GRP_PART)) {
        static const LinkRecord none = {};
        // The kind bits already written promise a link block, so a group without a link record
        // gets an empty one rather than none. The same holds for the merge block below.
        const LinkRecord* l = g->link ? g->link : &none;
        put_i32(fd, l->first);
        write_name(fd, l->file_name, 180);
        put_i32(fd, l->drawings ? l->drawing_count : 0);
        for (int32_t i = 0; l->drawings && i < l->drawing_count; ++i)
            write_name(fd, l->drawings[i], 180);
    }
    if (g->kind & GRP_MERGED) {
        MergeRecord none = {};
        none.result_id = -1;
        const MergeRecord* m = g->merge ? g->merge : &none;
        // A bound result gives its present number; the remembered result_id serves only while no
        // solid is bound, and -1 stands for no record at all.
        put_i32(fd, m->result ? m->result->id : m->result_id);
        put_i32(fd, m->state);
        put_i32(fd, m->flags);
        // Bits 0 and 1 of the flags tell which of the two views follow. With flags 2, only
        // views[1] is in the file.
        for (int k = 0; k < 2; ++k)
            if (m->flags >> k & 1) {
                put_f64(fd, &m->views[k].xf.m[0], 12);
                put_f64(fd, m->views[k].window, 4);
            }
    }
}

void write_faces(int fd, const MeshFace* head)
{
    // The first face is only the head of the list and is not written. A face without vertices is
    // just the count 0; a negative count is turned into 0 too, because -1 is the end mark of the
    // list.
    for (const MeshFace* f = head ? head->next : nullptr; f; f = f->next) {
        int16_t nv = f->n_vertices < 0 ? 0 : f->n_vertices;
        put_i16(fd, nv);
        if (nv == 0)
            continue;
        put_f64(fd, &f->normal.x, 3);
        uint8_t bytes[2] = {f->drawn, f->flags};
        fio_write_block(fd, bytes, 2);
        int16_t loops = f->n_loops < 0 ? 0 : f->n_loops;
        int16_t words[3] = {loops, f->axis_index, f->group};
        fio_write_block(fd, words, sizeof words);
        // This byte tells whether the four origin values follow; they are written one by one, so
        // no padding of the struct gets into the file.
        uint8_t has_origin = f->origin ? 1 : 0;
        fio_write_block(fd, &has_origin, 1);
        if (f->origin) {
            put_i32(fd, f->origin->solid_a);
            put_i16(fd, f->origin->value_a);
            put_i32(fd, f->origin->solid_b);
            put_i16(fd, f->origin->value_b);
        }
        fio_write_block(fd, f->edge_flags, nv);
        fio_write_block(fd, f->loop_sizes, 2 * loops);
        fio_write_block(fd, f->vertex_index, 4 * nv);
        fio_write_block(fd, f->edge_surface, 2 * nv);
    }
    put_i16(fd, -1);
}

void write_rounding(int fd, const RoundingData* g)
{
    static const RoundingData none = {};
    if (!g)
        g = &none;
    // Bit 0 of the flags decides whether points, faces and pairs follow. The head states the
    // counts in either case, so they do not by themselves prove that the data is there.
    int geometry = g->flags & 1;
    int32_t head[6] = {g->flags, g->n_points, g->n_pairs, g->n_points2, g->aux1, g->aux2};
    fio_write_block(fd, head, sizeof head);
    if (geometry) {
        put_f64(fd, &g->points[0].x, 3 * g->n_points);
        fio_write_block(fd, g->point_bytes, g->n_points);
        write_faces(fd, g->faces);
        for (int32_t i = 0; i < g->n_pairs; ++i) {
            fio_write_block(fd, &g->pair_bytes[i], 1);
            put_i16(fd, g->pair_words[i]);
        }
        put_f64(fd, &g->points2[0].x, 3 * g->n_points2);
    }
    // The record count is 0 when the array is missing, to match what follows. One record is 40
    // bytes, which is ten 32-bit words, the step dwb_renumber uses as well.
    put_i32(fd, g->records ? g->n_records : 0);
    put_i32(fd, g->aux3);
    if (g->records)
        fio_write_block(fd, g->records, 40 * g->n_records);
}

void write_attributes(int fd, const SolidAttribute* a)
{
    for (; a; a = a->next) {
        // Both lengths include the closing NUL. For integer and real attributes text_len is 0 and
        // the value follows the name directly.
        int16_t name_len = (int16_t)strnlen(a->name, sizeof a->name - 1) + 1;
        int16_t text_len = a->type == SOL_ATTR_TEXT ? (int16_t)(std::strlen(a->text ? a->text : "") + 1) : 0;
        int16_t head[8] = {a->type, name_len, text_len, a->is_name, 0, 0, 0, 0};
        fio_write_block(fd, head, sizeof head);
        fio_write_block(fd, a->name, name_len - 1);
        fio_write_block(fd, "", 1);
        if (a->type == SOL_ATTR_TEXT)
            fio_write_block(fd, a->text ? a->text : "", text_len);
        else if (a->type == SOL_ATTR_INTEGER)
            put_i32(fd, a->ivalue);
        else
            put_f64(fd, &a->rvalue, 1);
    }
    // The end mark has the size of an attribute head, so a reader can take 16 bytes each time and
    // decide by the first word.
    int16_t end[8] = {ATTR_END};
    fio_write_block(fd, end, sizeof end);
}

struct Writer {
    int fd;
    int backup;
    // Kept here so that its memory is used again from solid to solid. write_solid refills it on
    // each call, also for alternatives, so its content does not outlast a nested call.
    std::vector<int32_t> numbers;   // the group numbers of one solid
};

void write_separator(int fd, int32_t code)
{
    // A separator is as large as the head of a solid, 32 words, and stands where the next head
    // would. Code -1 closes one alternative, -2 closes both chains of a solid.
    int32_t rec[32] = {code};
    fio_write_block(fd, rec, sizeof rec);
}

void write_solid(Writer* w, const SolidRecord* s, int top);

void write_variants(Writer* w, const SolidVariants* v)
{
    for (int c = 0; c < 2; ++c)
        for (const SolidRecord* alt = v->chain[c]; alt; alt = alt->variants ? alt->variants->next : nullptr) {
            for (const SolidRecord* p = alt; p; p = p->next_part)
                write_solid(w, p, 0);
            write_separator(w->fd, -1);
        }
    write_separator(w->fd, -2);
}

void write_solid(Writer* w, const SolidRecord* s, int top)
{
    if ((s->group_flags & SOL_GRP_NOT_SAVED) || (s->kind & 0x20))
        return;
    int links = s->links ? s->link_count : 0;
    // A rounding tool without operands is left out, and on_solid discards one that turns up in a
    // file, so both directions keep the same rule.
    if (sol_is_kind(s, SOL_ROUNDING_TOOL) && links == 0)
        return;
    int fd = w->fd;
    int32_t h[32];
    // All changes are made in this copy of the head, so writing does not alter the solid in
    // memory.
    std::memcpy(h, s, sizeof h);
    h[3] &= ~(SOL_ST_SELECTED | SOL_ST_PICKED_PART);
    // A linked solid whose part drawing could not be written keeps its mark,
    // so that opening the assembly keeps the change instead of reloading.
    h[2] = (int32_t)(s->group_flags & SOL_GRP_CHANGED);
    int n_elements = 0;
    for (const ProfileElement* e = s->profile_elems; e; e = e->next)
        ++n_elements;
    h[5] = n_elements;
    w->numbers.clear();
    // Memberships in groups that are not written are left out, otherwise the solid would name a
    // number with no group in the file. The bound group's number wins over the remembered one.
    for (const GroupMembership* m = s->groups; m; m = m->next)
        if (!(m->state & GRP_MS_NOT_SAVED))
            w->numbers.push_back(m->group ? m->group->number : m->group_number);
    h[18] = (int32_t)w->numbers.size();
    // Only a top solid announces and writes its alternatives, and the call with top 0 keeps the
    // nesting at one level. The flag is cleared first, so a leftover bit cannot promise chains
    // that do not follow.
    int chains = top && s->variants;
    int32_t flags = s->solid_flags & ~DWB_SF_CHAINS;
    if (chains)
        flags |= DWB_SF_CHAINS;
    // Attributes belong to a top solid that has no operands or is its own root. The test near the
    // end uses this same flags value, so head and data agree on whether an attribute list follows.
    if (!top || (links > 0 && s->root != s))
        flags &= ~(SOL_FL_ATTRIBUTES | SOL_FL_ATTR_MARK);
    h[28] = flags;
    h[13] = links;
    // A count is 0 whenever its array is missing. The writes below take their sizes from these
    // words, so head and data cannot disagree.
    h[4] = s->contours ? s->contour_len : 0;
    h[24] = s->params ? s->param_count : 0;
    // These words go out as zeros, and build_solid clears them again on reading except for word
    // 29, so the file does not depend on what they held in memory.
    static const int work[] = {6, 7, 8, 9, 11, 12, 15, 16, 17, 19, 20, 21, 22, 29, 30, 31};
    for (int k : work)
        h[k] = 0;
    fio_write_block(fd, h, sizeof h);
    put_f64(fd, &s->placement.m[0], 12);
    put_f64(fd, &s->profile_params.ref_point.x, 10);
    // This has to come before the alternatives: write_variants calls back into write_solid, which
    // refills the same vector.
    fio_write_block(fd, w->numbers.data(), 4 * h[18]);
    put_f64(fd, s->params, h[24]);
    int32_t ids[3] = {s->id, s->combo, s->root_id};
    fio_write_block(fd, ids, sizeof ids);
    for (int i = 0; i < links; ++i) {
        const OperandLink& l = s->links[i];
        int32_t words[3] = {l.flags, l.operand_id, l.word3};
        fio_write_block(fd, words, sizeof words);
        // The point follows only when bit 0 of the link flags is set, so the size of a link in the
        // file varies: 12 bytes without it, 36 with it.
        if (l.flags & 1)
            put_f64(fd, &l.point.x, 3);
    }
    fio_write_block(fd, s->contours, 4 * h[4]);
    for (const ProfileElement* e = s->profile_elems; e; e = e->next) {
        int32_t words[2] = {e->kind, e->id};
        fio_write_block(fd, words, sizeof words);
        if (e->kind == PROF_POLYLINE) {
            int16_t n = e->points ? e->n_points : 0;
            put_i16(fd, n);
            // An element read without points has no array to take them from.
            if (n)
                put_f64(fd, &e->points[0].x, 2 * n);
        } else if (e->kind == PROF_ARC) {
            // An arc is stored as 40 bytes, five reals; an element without its arc writes zeros to
            // keep the layout whole.
            static const ArcGeom none = {};
            fio_write_block(fd, e->arc ? e->arc : &none, 40);
        } else if (e->kind == PROF_CURVE) {
            // A missing array gives the count 0. Both counts stand before the points, first those
            // of ctrl and then those of poly, and build_solid splits them again at 2 * n_ctrl
            // reals.
            int16_t nc = e->ctrl ? e->n_ctrl : 0, np = e->poly ? e->n_poly : 0;
            int16_t c[4] = {e->curve_info1, nc, np, e->curve_info2};
            fio_write_block(fd, c, sizeof c);
            if (nc)
                put_f64(fd, &e->ctrl[0].x, 2 * nc);
            if (np)
                put_f64(fd, &e->poly[0].x, 2 * np);
        }
    }
    if (sol_is_kind(s, SOL_ROUNDING_TOOL))
        write_rounding(fd, s->rounding);
    if (chains)
        write_variants(w, s->variants);
    if (top && (flags & SOL_FL_ATTRIBUTES))
        write_attributes(fd, s->attributes);
}

// ------------------------------------------------------------ reading

struct ProfileEntity {
    int16_t type;
    std::vector<double> reals;
};

// The state of one reading, handed to each callback as ctx. It is created zeroed, so the
// alternative pointers start out null and refused starts at 0.
struct Reader {
    const char* name;
    int merge;
    int link_read;
    int version;
    int refused;                                  // an older version in a part-file read
    std::unordered_map<int32_t, ProfileEntity> profile_entities;
    double offset[3];                             // merging versions 2 to 4: the shift of the new solids
    int32_t file_header[32];
    int32_t file_link_mode;
    int32_t group_offset;
    // The keys are file numbers after the offset has been added, the form in which build_solid
    // looks them up.
    std::unordered_map<int32_t, int32_t> pairs;   // merged-away group -> the model's group
    SolidGroup* old_groups_head;                  // the model's groups before a merge
    SolidRecord* top;                             // the solid the chains and attributes belong to
    SolidRecord* alt_first;                       // first part of the alternative being read
    SolidRecord* alt_last;
    int alt_dropped;                              // the alternative being read could not be kept
    int32_t end_word;
    int added;
};

// The 3D window of a section; one of zeros is the size of the 2D view
// centred on the origin.
void set_window(const double* window)
{
    double w[4];
    std::memcpy(w, window, sizeof w);
    if (std::fabs(w[0]) < geo_tol_coarse && std::fabs(w[1]) < geo_tol_coarse && std::fabs(w[2]) < geo_tol_coarse &&
        std::fabs(w[3]) < geo_tol_coarse) {
        // A 2D view 400 wide and 300 high gives the window -200, -150, 200, 150.
        double width = view_zoom_rect.x1 - view_zoom_rect.x0, height = view_zoom_rect.y1 - view_zoom_rect.y0;
        w[0] = -width / 2;
        w[1] = -height / 2;
        w[2] = width / 2;
        w[3] = height / 2;
    }
    v3d_set_window(w[0], w[1], w[2], w[3]);
}

// A group number of the merged file after the drawing's own: a damaged
// file's number can lie near the largest, so the sum is held to the range.
int32_t offset_number(int32_t number, int32_t offset)
{
    // The sum is formed in 64 bits and then held: 2147483647 with offset 5 stays 2147483647
    // instead of turning negative.
    int64_t n = (int64_t)number + offset;
    return n > INT32_MAX ? INT32_MAX : n < INT32_MIN ? INT32_MIN : (int32_t)n;
}

SolidRecord* build_solid(Reader* rd, const Dwb3dSolid* f, int part)
{
    // Builds one record from what the walker decoded. When an array cannot be allocated its count
    // stays 0, so a solid short of memory loses data but does not claim entries it lacks.
    SolidRecord* s = sol_record_new();
    if (!s)
        return nullptr;
    // The head is laid over the record as raw bytes, list links and work words included if the
    // file holds any, so these are cleared at once, before anything walks or frees the record.
    std::memcpy(s, f->head, sizeof f->head);
    s->next = s->prev = nullptr;
    static const int work[] = {6, 7, 8, 9, 11, 12, 15, 16, 17, 19, 20, 21, 22, 30, 31};
    int32_t* h = (int32_t*)s;
    for (int k : work)
        h[k] = 0;
    s->solid_flags &= ~DWB_SF_CHAINS;
    // The bit marks a part of an alternative, as opposed to a solid of the main list.
    if (part)
        s->edit_flags |= SOL_ED_REDUCED;
    s->group_count = 0;
    // Of the group bits a file holds only the changed mark, and that one is
    // remembered as read: it is no edit of this run.
    s->group_flags = (s->group_flags & SOL_GRP_CHANGED) ? SOL_GRP_CHANGED | SOL_GRP_CHANGE_READ : 0;
    std::memcpy(&s->placement, f->placement, sizeof f->placement);
    std::memcpy(&s->profile_params, f->profile, sizeof f->profile);
    // Memberships enter at the head: read backwards, they keep the file's order.
    for (auto it = f->groups.rbegin(); it != f->groups.rend(); ++it) {
        int32_t number = *it;
        if (rd->merge) {
            // The offset comes before the lookup because pairs is keyed that way. With offset 10,
            // file group 3 becomes 13; if on_group found its name on the model's group 4, the
            // solid joins group 4.
            number = offset_number(number, rd->group_offset);
            auto to = rd->pairs.find(number);
            if (to != rd->pairs.end())
                number = to->second;
        }
        grp_add_solid(s, nullptr, number, 1, 0);
    }
    for (GroupMembership* m = s->groups; m; m = m->next)
        ++s->group_count;
    if (!f->params.empty()) {
        s->params = (double*)malloc(f->params.size() * sizeof(double));
        if (s->params)
            std::memcpy(s->params, f->params.data(), f->params.size() * sizeof(double));
    }
    s->param_count = s->params ? (int32_t)f->params.size() : 0;
    s->id = f->ids[0];
    s->combo = f->ids[1];
    s->root_id = f->ids[2];
    s->link_count = 0;
    if (!f->links.empty()) {
        s->links = (OperandLink*)calloc(f->links.size(), sizeof(OperandLink));
        if (s->links) {
            s->link_count = (int32_t)f->links.size();
            for (size_t i = 0; i < f->links.size(); ++i) {
                OperandLink& l = s->links[i];
                l.flags = f->links[i].flags;
                l.operand_id = f->links[i].operand_id;
                l.word3 = f->links[i].third;
                l.point = {f->links[i].point[0], f->links[i].point[1], f->links[i].point[2]};
            }
        }
    }
    // Without operands there is no combination, so combo and root_id are cleared, also when the
    // links were in the file but could not be allocated.
    if (s->link_count == 0)
        s->combo = s->root_id = 0;
    s->contour_len = 0;
    if (!f->contours.empty()) {
        s->contours = (int32_t*)malloc(f->contours.size() * sizeof(int32_t));
        if (s->contours) {
            std::memcpy(s->contours, f->contours.data(), f->contours.size() * sizeof(int32_t));
            s->contour_len = (int32_t)f->contours.size();
        }
    }
    s->element_count = 0;
    for (int i = 0; i < f->n_elements; ++i) {
        const Dwb3dElement& fe = f->elements[(size_t)i];
        size_t n = fe.points.size() / 2;
        // Only a polyline gets its points with the element; arc and curve data are allocated
        // below. If no element can be made, those built so far are kept.
        ProfileElement* e = prof_elem_new(fe.kind == PROF_POLYLINE ? (int)n : 0);
        if (!e)
            break;
        e->kind = fe.kind;
        e->id = fe.id;
        if (fe.kind == PROF_POLYLINE && n) {
            std::memcpy(e->points, fe.points.data(), n * sizeof(Pt2));
            e->n_points = (int16_t)n;
        } else if (fe.kind == PROF_ARC) {
            e->arc = (ArcGeom*)malloc(sizeof(ArcGeom));
            if (e->arc)
                std::memcpy(e->arc, fe.arc, sizeof(ArcGeom));
        } else if (fe.kind == PROF_CURVE) {
            e->curve_info1 = fe.info1;
            e->curve_info2 = fe.info2;
            if (fe.n_ctrl && (e->ctrl = (Pt2*)malloc(fe.n_ctrl * sizeof(Pt2))) != nullptr) {
                std::memcpy(e->ctrl, fe.points.data(), fe.n_ctrl * sizeof(Pt2));
                e->n_ctrl = fe.n_ctrl;
            }
            if (fe.n_poly && (e->poly = (Pt2*)malloc(fe.n_poly * sizeof(Pt2))) != nullptr) {
                std::memcpy(e->poly, fe.points.data() + 2 * fe.n_ctrl, fe.n_poly * sizeof(Pt2));
                e->n_poly = fe.n_poly;
            }
        }
        // Each element enters at the head, so the list runs in the reverse of the file's order;
        // the id read with it stays with the element.
        e->next = s->profile_elems;
        s->profile_elems = e;
    }
    // Solids merged by the user arrive selected. The flag, the state bit and the count have to
    // change together; parts of alternatives and solids of a linked file stay out of the
    // selection.
    if (rd->merge && !rd->link_read && !part) {
        s->selected = 1;
        s->state_flags |= SOL_ST_SELECTED;
        ++sol_selected_count;
    }
    if (part)
        sol_frame_init(s);
    if (s->link_count > 0 && s->id != s->root_id)
        s->group_flags &= ~SOL_GRP_MEMBER;
    if (f->has_rounding) {
        const Dwb3dRounding& fr = f->rounding;
        RoundingData* g = (RoundingData*)calloc(1, sizeof(RoundingData));
        if (g) {
            s->rounding = g;
            g->flags = fr.flags;
            g->aux1 = fr.aux1;
            g->aux2 = fr.aux2;
            g->aux3 = fr.aux3;
            // Copies a vector into malloc memory that the record keeps. The count is set only
            // after success and in units of per values: six reals with per 3 are two points. An
            // empty vector leaves the pointer null and the count 0 from calloc.
            auto copy = [](auto** to, const auto& from, int32_t* count, int per) {
                if (from.empty())
                    return;
                *to = (std::remove_reference_t<decltype(**to)>*)malloc(from.size() * sizeof(from[0]));
                if (*to) {
                    std::memcpy(*to, from.data(), from.size() * sizeof(from[0]));
                    if (count)
                        *count = (int32_t)(from.size() / per);
                }
            };
            double* pts = nullptr;
            double* pts2 = nullptr;
            copy(&pts, fr.points, &g->n_points, 3);
            copy(&pts2, fr.points2, &g->n_points2, 3);
            g->points = (Point3D*)pts;
            g->points2 = (Point3D*)pts2;
            if (!g->points)
                g->n_points = 0;
            if (!g->points2)
                g->n_points2 = 0;
            copy(&g->point_bytes, fr.point_bytes, nullptr, 1);
            // The points and their bytes are parallel arrays, so points without bytes are freed
            // and counted as none.
            if (!g->point_bytes && g->n_points)
                g->points = (Point3D*)(free(g->points), nullptr), g->n_points = 0;
            copy(&g->pair_bytes, fr.pair_bytes, &g->n_pairs, 1);
            copy(&g->pair_words, fr.pair_words, nullptr, 1);
            // The two pair arrays are read side by side, so one missing array makes the count 0
            // for both.
            if (!g->pair_bytes || !g->pair_words)
                g->n_pairs = 0;
            copy(&g->records, fr.records, &g->n_records, 10);
            if (!g->records)
                g->n_records = 0;
            if (fr.flags & 1) {
                // The list gets a head face first, as write_faces expects, and the real faces are
                // hung behind it in file order. If the head or a later face cannot be allocated,
                // the list simply ends there.
                g->faces = mesh_face_head_new();
                MeshFace* last = g->faces;
                for (const Dwb3dFace& ff : fr.faces) {
                    if (!last)
                        break;
                    MeshFace* mf = mesh_face_new(ff.n_vertices, ff.n_loops);
                    if (!mf)
                        break;
                    mf->normal = {ff.normal[0], ff.normal[1], ff.normal[2]};
                    mf->drawn = ff.byte32;
                    mf->flags = ff.flags;
                    mf->axis_index = ff.surface;
                    mf->group = ff.group;
                    mf->owner = s;
                    if (ff.n_vertices > 0) {
                        // A damaged face can come without loops: nothing to copy then.
                        std::copy(ff.vertex_bytes.begin(), ff.vertex_bytes.end(), mf->edge_flags);
                        std::copy(ff.loop_sizes.begin(), ff.loop_sizes.end(), mf->loop_sizes);
                        std::copy(ff.vertex_index.begin(), ff.vertex_index.end(), mf->vertex_index);
                        std::copy(ff.edge_surface.begin(), ff.edge_surface.end(), mf->edge_surface);
                    }
                    if (ff.has_origin && (mf->origin = (FaceOrigin*)malloc(sizeof(FaceOrigin))) != nullptr)
                        *mf->origin = {ff.origin_a, ff.origin_va, ff.origin_b, ff.origin_vb};
                    last->next = mf;
                    last = mf;
                }
            }
        }
    }
    return s;
}

void fresh_history();

// The profile elements of a solid of versions 2 to 7 from the profile
// entities its contours name: numbered from 0 over all contours, each
// contour's first id turned into the number of its first element.  0, or -1
// when an entity is missing (the elements built so far are kept).
int profile_to_elements(Reader* rd, SolidRecord* s)
{
    // The contours are one flat array: word 0 is the number of contours, then each has three
    // words, of which the second is its element count n and the third its first entity id,
    // followed by n further words.
    int32_t* c = s->contours;
    int32_t len = c ? s->contour_len : 0;
    if (len < 1)
        return 0;
    int32_t running = 0;
    int64_t pos = 1;
    for (int32_t k = 0; k < c[0]; ++k) {
        // Position and count come from the file, so both the three fixed words and the n words
        // behind them must lie inside the array before they are used.
        if (pos + 3 > len)
            return -1;
        int32_t n = c[pos + 1], first = c[pos + 2];
        if (n < 0 || pos + 3 + n > len)
            return -1;
        // Example: two contours with 4 entities from 20 and 3 from 31. Their third words become 0
        // and 4, and the elements get the ids 0 to 3 and 4 to 6.
        c[pos + 2] = running;
        for (int32_t i = 0; i < n; ++i) {
            auto found = rd->profile_entities.find(first + i);
            if (found == rd->profile_entities.end())
                return -1;
            const ProfileEntity& pe = found->second;
            ProfileElement* e;
            prof_elem_from_entity(pe.type, pe.reals.data(), (int)pe.reals.size(), &e);
            if (!e)
                return -1;
            e->id = running++;
            e->next = s->profile_elems;
            s->profile_elems = e;
        }
        pos += 3 + n;
    }
    return 0;
}

void on_head(void* ctx, const int16_t* head, const int32_t header[32], const double view[32])
{
    Reader* rd = (Reader*)ctx;
    rd->version = head[2];
    // A linked part is read only in the current version. The callbacks for groups, stored views,
    // profile entities, solids and attributes test refused and drop what they get, and dwb_read_3d
    // then returns -1.
    if (rd->link_read && rd->version != DWB_SEC_VERSION) {
        rd->refused = 1;
        return;
    }
    std::memcpy(rd->file_header, header, sizeof rd->file_header);
    // The link state of the file is kept apart from link_mode, because a merge has to compare it
    // with that of the open model.
    rd->file_link_mode = rd->link_read || rd->version < 5 ? 0 : header[9];
    if (rd->version < DWB_SEC_VERSION && rd->version >= 5 && !rd->link_read) {
        scr_prompt_clear();
        prompt_print(msg_text(MSG(6646)));
    }
    if (!rd->merge && sol_list_head) {
        // Loading goes into an empty model: what a caller left is freed
        // with its groups, never mixed with the file's.
        sol_model_clear();
        grp_free_all();
    }
    // A merge leaves the model's own view, counters and link state alone. From versions 2 to 4 it
    // takes only a shift.
    if (rd->merge) {
        if (rd->version <= 4) {
            // The new solids keep their place in the view they were drawn in.
            const double* t = rd->version == 2 ? view + 3 : view + 9;
            rd->offset[0] = t[0] - v3d_view_xf.t.x;
            rd->offset[1] = t[1] - v3d_view_xf.t.y;
            rd->offset[2] = t[2] - v3d_view_xf.t.z;
        }
        return;
    }
    // A drawing saved while the 3D view was shown opens in the 3D view.
    if (!rd->link_read && drw_header[34] == 1 && !v3d_active)
        v3d_switch_view(3, 1, 1);
    if (rd->version <= 4) {
        std::memcpy(dwb_3d_head, header, sizeof dwb_3d_head);
        dwb_3d_head[0] = 0;
        sol_profiles_converted = header[3];
        // A counter of zero or below would hand out numbers that are no valid new ones, so it
        // starts from 1 instead.
        sol_next_id = header[4] > 0 ? header[4] : 1;
        sol_next_combo = header[5] > 0 ? header[5] : 1;
        link_mode = 0;
        sol_last_place_valid = 0;
        double v[32] = {};
        // Version 2 holds angles, translation and window in ten reals. The transform is computed
        // from the angles, and the window moves to place 12, where set_window below expects it for
        // each of these versions.
        if (rd->version == 2) {
            ViewAngles angles = {view[0], view[1], view[2], {view[3], view[4], view[5]}};
            sol_xf_from_angles(&angles, &v3d_view_xf);
            std::memcpy(v + 12, view + 6, 4 * sizeof(double));
        } else {
            std::memcpy(v, view, 16 * sizeof(double));
            std::memcpy(&v3d_view_xf, view, 12 * sizeof(double));
        }
        sol_last_placement = {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}};
        std::memset(sol_last_offset, 0, sizeof sol_last_offset);
        if (rd->version < 4) {
            std::memset(v3d_stored_views, 0, sizeof v3d_stored_views);
            // Bit 0 of word 6 says that the stored views hold something defined. It is set here
            // together with the zeroed views, and on_slots and dwb_write_3d clear the views when
            // they find it missing.
            dwb_3d_head[6] |= 1;
        }
        grp_free_all();
        set_window(v + 12);
        fresh_history();
        return;
    }
    std::memcpy(dwb_3d_head, header, sizeof dwb_3d_head);
    dwb_3d_head[0] = 0;
    sol_profiles_converted = header[3];
    sol_next_id = header[4] > 0 ? header[4] : 1;
    sol_next_combo = header[5] > 0 ? header[5] : 1;
    grp_last_number = header[7];
    sol_last_place_valid = header[8];
    link_mode = header[9];
    std::memcpy(&v3d_view_xf, view, 12 * sizeof(double));
    std::memcpy(&sol_last_placement, view + 16, 12 * sizeof(double));
    std::memcpy(sol_last_offset, view + 28, 3 * sizeof(double));
    set_window(view + 12);
    grp_free_all();
    // Set once more behind grp_free_all, so that the file's number stands whatever freeing the
    // groups did to it.
    grp_last_number = header[7];
    fresh_history();
}

int same_named_group(const SolidGroup* a, const char* name)
{
    return (a->kind & GRP_NAMED) && std::strncmp(a->name, name, sizeof a->name) == 0;
}

void on_group(void* ctx, const Dwb3dGroup* fg)
{
    Reader* rd = (Reader*)ctx;
    if (rd->refused)
        return;
    int32_t number = fg->number;
    if (rd->merge) {
        number = offset_number(number, rd->group_offset);
        // The counter follows the highest number seen, also for a group that is then given up for
        // one of the same name.
        if (number > grp_last_number)
            grp_last_number = number;
        if (fg->kind & GRP_NAMED)
            for (SolidGroup* g = rd->old_groups_head; g; g = g->next)
                if (same_named_group(g, fg->name)) {
                    rd->pairs[number] = g->number;
                    return;
                }
    }
    SolidGroup* g = grp_new();
    if (!g)
        return;
    std::memcpy(g->name, fg->name, sizeof g->name);
    g->member_flags = fg->member_flags;
    g->kind = fg->kind;
    if (fg->kind & (GRP_LINK | GRP_PART)) {
        g->link = (LinkRecord*)calloc(1, sizeof(LinkRecord));
        if (g->link) {
            g->link->first = fg->link_first;
            std::strncpy(g->link->file_name, fg->part_name.c_str(), sizeof g->link->file_name - 1);
            // Each drawing name has a zeroed field of 180 bytes and at most 179 are copied, so it
            // stays closed by a NUL. If this array cannot be allocated, drawing_count stays 0.
            if (!fg->assemblies.empty() &&
                (g->link->drawings = (char(*)[180])calloc(fg->assemblies.size(), 180)) != nullptr) {
                g->link->drawing_count = (int32_t)fg->assemblies.size();
                for (size_t i = 0; i < fg->assemblies.size(); ++i)
                    std::strncpy(g->link->drawings[i], fg->assemblies[i].c_str(), 179);
            }
            // The hook runs before the group is linked in, while its link record is already
            // filled.
            if ((g->kind & GRP_LINK) && dwb_3d_link_host.name_read)
                dwb_3d_link_host.name_read(g, rd->name);
        }
    }
    if (fg->kind & GRP_MERGED) {
        g->merge = (MergeRecord*)calloc(1, sizeof(MergeRecord));
        if (g->merge) {
            g->merge->result_id = fg->merge_id;
            g->merge->state = fg->merge_state;
            g->merge->flags = fg->merge_flags;
            for (int k = 0; k < 2; ++k) {
                std::memcpy(&g->merge->views[k].xf, fg->merge_views[k], 12 * sizeof(double));
                std::memcpy(g->merge->views[k].window, fg->merge_views[k] + 12, 4 * sizeof(double));
            }
        }
    }
    g->number = number;
    grp_link_in(g, 0);
}

void on_slots(void* ctx, const double slots[128])
{
    Reader* rd = (Reader*)ctx;
    if (rd->merge || rd->refused)
        return;
    std::memcpy(v3d_stored_views, slots, sizeof v3d_stored_views);
    // The word was copied from the file's header by on_head, so the head has to come before the
    // stored views.
    if (!(dwb_3d_head[6] & 1)) {
        std::memset(v3d_stored_views, 0, sizeof v3d_stored_views);
        dwb_3d_head[6] |= 1;
    }
}

// A loaded model starts a view history of its own view and an empty 3D
// undo journal.
void fresh_history()
{
    v3d_history_push(2);
    sol_undo_record(3, 0, nullptr);
}

void on_profile_entity(void* ctx, const Dwb3dProfileEntity* e)
{
    Reader* rd = (Reader*)ctx;
    if (!rd->refused)
        rd->profile_entities[e->id] = {e->type, e->reals};
}

// Hangs the root of an alternative in its direction from top: up when its
// level lies above top's, down when below, each chain running away from top
// one level after the other.  The file holds the up chain and then the down
// chain without a mark between them, so the levels alone tell them apart; an
// alternative without a level to compare goes up behind those read before.
void hang_alternative(SolidRecord* top, SolidRecord* alt)
{
    // Example with own level 3: alternatives arriving as 4, 5, 2, 1 give the up chain 4, 5 and the
    // down chain 2, 1. If 5 comes before 4, the search stops at 5 and 4 is put in front of it.
    const int32_t own = top->solid_flags & SOL_FL_VARIANT_BITS, level = alt->solid_flags & SOL_FL_VARIANT_BITS;
    const int down = own && level && level < own;
    auto farther = [&](const SolidRecord* s) {
        const int32_t l = s->solid_flags & SOL_FL_VARIANT_BITS;
        return own && level && l && (down ? l < level : l > level);
    };
    // chain[0] runs up and chain[1] down. The walk goes through variants of each entry without a
    // test, so the first part of every alternative must have that record before it is hung here.
    SolidRecord** at = &top->variants->chain[down];
    while (*at && !farther(*at))
        at = &(*at)->variants->next;
    alt->variants->next = *at;
    *at = alt;
}

// A solid read but not kept: freed whatever its flags say (the store keeps
// an auxiliary solid, which nothing would free here).
void discard(SolidRecord* s)
{
    s->solid_flags &= ~SOL_AUXILIARY;
    sol_remove(s, 3);
}

void on_solid(void* ctx, const Dwb3dSolid* f, int part)
{
    Reader* rd = (Reader*)ctx;
    if (rd->refused)
        return;
    if (!part) {
        // The old top is dropped before the new solid is built. If building fails, the
        // alternatives and attributes that follow find no top and are skipped instead of landing
        // on the previous solid.
        rd->top = nullptr;
        rd->alt_first = rd->alt_last = nullptr;
        rd->alt_dropped = 0;
        SolidRecord* s = build_solid(rd, f, 0);
        if (!s)
            return;
        if (rd->version < DWB_SEC_VERSION)
            profile_to_elements(rd, s);
        // Older files give positions in their own view; this adds the shift that on_head worked
        // out.
        if (rd->merge && rd->version <= 4) {
            s->placement.t.x += rd->offset[0];
            s->placement.t.y += rd->offset[1];
            s->placement.t.z += rd->offset[2];
        }
        if (sol_is_kind(s, SOL_ROUNDING_TOOL) && s->link_count == 0) {
            discard(s);
            return;
        }
        sol_insert(s, 0);
        ++rd->added;
        rd->top = s;
        return;
    }
    // After the first part of an alternative was lost, its other parts are skipped up to the next
    // separator; otherwise the second part would be taken for the root.
    if (!rd->top || rd->alt_dropped)
        return;
    SolidRecord* p = build_solid(rd, f, 1);
    if (!p)
        return;
    if (rd->version < DWB_SEC_VERSION)
        profile_to_elements(rd, p);
    SolidRecord* top = rd->top;
    if (!top->variants && !(top->variants = (SolidVariants*)calloc(1, sizeof(SolidVariants)))) {
        discard(p);
        return;
    }
    if (!rd->alt_first) {
        // Only the first part of an alternative gets this record, which holds the link to the next
        // alternative. The other parts hang on next_part.
        if (!(p->variants = (SolidVariants*)calloc(1, sizeof(SolidVariants)))) {
            discard(p);
            rd->alt_dropped = 1;
            return;
        }
        hang_alternative(top, p);
        rd->alt_first = rd->alt_last = p;
    } else {
        rd->alt_last->next_part = p;
        rd->alt_last = p;
    }
    if (p->link_count > 0) {
        // Operands inside an alternative refer to its first part, not to the top solid. The first
        // part itself becomes its own root by the same lines.
        p->root = rd->alt_first;
        p->root_id = p->root_id_work = rd->alt_first->id;
        p->combo_work = p->combo;
    }
}

void on_alternative(void* ctx)
{
    Reader* rd = (Reader*)ctx;
    rd->alt_first = rd->alt_last = nullptr;
    rd->alt_dropped = 0;
}

void on_attribute(void* ctx, const Dwb3dAttr* fa)
{
    Reader* rd = (Reader*)ctx;
    if (!rd->top || rd->refused)
        return;
    SolidAttribute a = {};
    a.type = (uint8_t)fa->type;
    a.is_name = (uint8_t)fa->is_name;
    std::strncpy(a.name, fa->name.c_str(), sizeof a.name - 1);
    a.text = fa->type == SOL_ATTR_TEXT ? (char*)fa->text.c_str() : nullptr;
    a.ivalue = fa->ivalue;
    a.rvalue = fa->rvalue;
    sol_attr_append(rd->top, &a);
}

void on_end(void* ctx, const int32_t end[32])
{
    ((Reader*)ctx)->end_word = end[30];
}

// Every solid of the model newer than stop, each followed by the parts of
// its alternative chains.
template <class F> void walk_solids(SolidRecord* stop, F visit)
{
    // New solids stand in front of the old ones, so stopping at the old head visits just those
    // that were read; a null stop visits the whole model.
    for (SolidRecord* s = sol_list_head; s && s != stop; s = s->next) {
        visit(s);
        if (!s->variants)
            continue;
        for (int c = 0; c < 2; ++c)
            for (SolidRecord* alt = s->variants->chain[c]; alt; alt = alt->variants ? alt->variants->next : nullptr)
                for (SolidRecord* p = alt; p; p = p->next_part)
                    visit(p);
    }
}

// Old numbers to new: a table indexed by the old number while they are
// small and none is negative, else pairs in an open-addressed table (twice
// the numbers' room, found by a multiplicative hash), numbered in walk order.
struct NumberMap {
    bool dense = false;
    std::vector<int32_t> table;
    std::vector<int32_t> keys, values;
    std::vector<uint8_t> used;
    int shift = 0;
    int32_t next = 0;

    // The product wraps at 32 bits and its top bits are the slot. With 16 slots the shift is 28,
    // which leaves 0 to 15.
    size_t home(int32_t v) const { return (size_t)(((uint32_t)v * 2654435761u) >> shift); }
    // The slot of v, or the free slot where it would go.
    size_t slot(int32_t v) const
    {
        // The mask needs a table size that is a power of two. The loop ends because build leaves
        // at least half of the slots free.
        size_t mask = keys.size() - 1, at = home(v);
        while (used[at] && keys[at] != v)
            at = (at + 1) & mask;
        return at;
    }
    void build(const std::vector<int32_t>& walk_order, int32_t largest, bool negative, int32_t base)
    {
        // Numbers go up to the largest and stay there (a damaged file's
        // counter can stand at it).
        next = offset_number(base, 1);
        dense = largest <= DENSE_LIMIT && !negative;
        if (dense) {
            // In the table -1 means not seen and 0 seen; the second loop then gives the numbers in
            // rising order of the old ones. For base 10 and the numbers 5, 2, 5 it gives 2 the
            // number 11 and 5 the number 12, and next ends at 13.
            table.assign((size_t)largest + 1, -1);
            for (int32_t v : walk_order)
                table[(size_t)v] = 0;
            for (size_t v = 1; v < table.size(); ++v)
                if (table[v] == 0) {
                    table[v] = next;
                    next = offset_number(next, 1);
                }
            table[0] = 0;
        } else {
            int bits = 4;
            // Ten numbers need more than 16 slots, since 2 * 10 + 2 is 22, so bits becomes 5 and
            // the table has 32.
            while (((size_t)1 << bits) < 2 * walk_order.size() + 2)
                ++bits;
            shift = 32 - bits;
            keys.assign((size_t)1 << bits, 0);
            values.assign(keys.size(), 0);
            used.assign(keys.size(), 0);
            used[slot(0)] = 1;   // 0 stays 0
            for (int32_t v : walk_order) {
                size_t at = slot(v);
                // A number that occurs again keeps the value of its first place, so equal old
                // numbers stay equal.
                if (!used[at]) {
                    used[at] = 1;
                    keys[at] = v;
                    values[at] = next;
                    next = offset_number(next, 1);
                }
            }
        }
    }
    int32_t operator()(int32_t v) const
    {
        // A number inside the dense table that no solid has gives -1. One outside it, or one not
        // found in the hash table, comes back unchanged.
        if (dense)
            return v >= 0 && (size_t)v < table.size() ? table[(size_t)v] : v;
        size_t at = slot(v);
        return used[at] ? values[at] : v;
    }
};

void renumber_faces(MeshFace* head, const NumberMap& ids)
{
    for (MeshFace* f = head ? head->next : nullptr; f; f = f->next)
        if (f->origin) {
            f->origin->solid_a = ids(f->origin->solid_a);
            f->origin->solid_b = ids(f->origin->solid_b);
        }
}

} // namespace

void dwb_3d_reset()
{
    sol_model_clear();
    grp_free_all();
    std::memset(dwb_3d_head, 0, sizeof dwb_3d_head);
    std::memset(v3d_stored_views, 0, sizeof v3d_stored_views);
    std::memset(v3d_window, 0, sizeof v3d_window);
    v3d_view_xf = {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}};
    sol_last_placement = v3d_view_xf;
    std::memset(sol_last_offset, 0, sizeof sol_last_offset);
    // The counters start at 1, because 0 is the number that renumbering leaves as it is.
    sol_next_id = sol_next_combo = 1;
    sol_profiles_converted = 0;
    sol_last_place_valid = 0;
    link_mode = 0;
}

int dwb_write_3d(int fd, int selected_only, int backup, int link_part)
{
    // The linked parts are written back first: the solids whose write-back
    // succeeded are saved without their change mark.
    if (link_mode == 1 && !backup && !link_part && dwb_3d_link_host.save_parts)
        dwb_3d_link_host.save_parts();
    int32_t kept_link_mode = link_mode;
    // This marks the groups to leave out, and the mode 0 call at the end takes the marks away
    // again. A new return between the two would leave groups marked in the model.
    int32_t written_link_mode = groups_prepare(1);
    const int16_t head[3] = {32, 32, DWB_SEC_VERSION};
    fio_write_block(fd, head, sizeof head);
    int32_t header[32];
    std::memcpy(header, dwb_3d_head, sizeof header);
    header[0] = header[1] = header[2] = 0;
    header[3] = sol_profiles_converted;
    header[4] = sol_next_id;
    header[5] = sol_next_combo;
    // If the stored views were not yet defined, they are zeroed and marked as defined in the model
    // too, not only in the file.
    if (!(header[6] & 1)) {
        header[6] |= 1;
        dwb_3d_head[6] |= 1;
        std::memset(v3d_stored_views, 0, sizeof v3d_stored_views);
    }
    header[7] = grp_last_number;
    header[8] = sol_last_place_valid;
    header[9] = written_link_mode;
    fio_write_block(fd, header, sizeof header);
    double view[32];
    view_block(view);
    put_f64(fd, view, 32);
    // Groups are written from the tail, since on_group puts each one in front; reading the file
    // gives the same order again. For a link part, only groups marked for writing back go out.
    for (SolidGroup* g = grp_tail; g; g = g->prev)
        if (!(g->state_flags & GRP_NOT_SAVED) && (!link_part || (g->state_flags & GRP_WRITE_BACK)))
            write_group(fd, g);
    // Group number 0 ends the list of groups.
    put_i32(fd, 0);
    fio_write_block(fd, v3d_stored_views, sizeof v3d_stored_views);
    Writer w;
    w.fd = fd;
    w.backup = backup;
    w.numbers.reserve(128);
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        // For a link part the part definitions alone decide, and selected_only is not looked at.
        if (link_part ? !(s->group_flags & SOL_GRP_PART_DEFINITION) : selected_only && !s->selected)
            continue;
        write_solid(&w, s, 1);
    }
    // The end record has the size of a solid head with 0 in its first word. Word 30 carries
    // link_part, and on_end hands it to dwb_read_3d as end_word.
    int32_t end[32] = {};
    if (link_part > 0)
        end[30] = link_part;
    fio_write_block(fd, end, sizeof end);
    groups_prepare(0);
    link_mode = kept_link_mode;
    return 0;
}

void dwb_renumber(SolidGroup* group_stop, SolidRecord* solid_stop, int32_t group_base, int32_t id_base,
                  int32_t combo_base, int progress)
{
    // Groups read are numbered anew from the base, newest first; whatever
    // refers to a group holds it by pointer since reading, and the
    // memberships take the new numbers in the walk below.
    // The numbers stop at the largest one rather than run over into the
    // negative (a damaged file can leave the counter there).
    int32_t number = group_base;
    // With base 0 and three groups, the newest gets 1 and the oldest 3, and grp_last_number
    // becomes 4.
    for (SolidGroup* g = grp_head; g && g != group_stop; g = g->next)
        g->number = number < INT32_MAX ? ++number : number;
    grp_last_number = number < INT32_MAX ? number + 1 : INT32_MAX;

    std::vector<int32_t> ids, combos;
    int32_t max_id = 0, max_combo = 0;
    bool neg_id = false, neg_combo = false, any_links = false;
    // The first walk only collects. All numbers must be known before one is replaced, since an
    // operand may name a solid that comes later in the list.
    walk_solids(solid_stop, [&](SolidRecord* s) {
        ids.push_back(s->id);
        if (s->id > max_id)
            max_id = s->id;
        neg_id |= s->id < 0;
        // Combination 0 means none and is not counted as a number to map.
        if (s->combo != 0)
            combos.push_back(s->combo);
        if (s->combo > max_combo)
            max_combo = s->combo;
        neg_combo |= s->combo < 0;
        any_links |= s->link_count > 0;
    });
    int shown = progress && ids.size() > PROGRESS_SOLIDS;
    if (shown) {
        scr_prompt_clear();
        prompt_print(msg_text(MSG(6665)));
    }
    // With nothing read there is no number to map, and only the counters move on, one past their
    // bases.
    if (ids.empty()) {
        sol_next_id = offset_number(id_base, 1);
        sol_next_combo = offset_number(combo_base, 1);
    } else {
        NumberMap id_map, combo_map;
        id_map.build(ids, max_id, neg_id, id_base);
        sol_next_id = id_map.next;
        // Without operands there are no combinations to keep apart, so the combo fields stay as
        // they are.
        if (any_links) {
            combo_map.build(combos, max_combo, neg_combo, combo_base);
            sol_next_combo = combo_map.next;
        } else {
            sol_next_combo = offset_number(combo_base, 1);
        }
        // Every field that holds a solid number has to be changed in this one walk. A field added
        // to the record later and not mapped here would go on naming the old number.
        walk_solids(solid_stop, [&](SolidRecord* s) {
            s->id = id_map(s->id);
            s->root_id = id_map(s->root_id);
            s->root_id_work = id_map(s->root_id_work);
            if (any_links) {
                s->combo = combo_map(s->combo);
                s->combo_work = combo_map(s->combo_work);
            }
            for (int i = 0; s->links && i < s->link_count; ++i)
                s->links[i].operand_id = id_map(s->links[i].operand_id);
            if (RoundingData* g = sol_is_kind(s, SOL_ROUNDING_TOOL) ? s->rounding : nullptr) {
                // Of the ten words of a rounding record, words 1, 3, 5, 7 and 8 hold solid
                // numbers; the others must not go through the map.
                for (int32_t r = 0; g->records && r < g->n_records; ++r)
                    for (int k : {1, 3, 5, 7, 8})
                        g->records[10 * r + k] = id_map(g->records[10 * r + k]);
                renumber_faces(g->faces, id_map);
            }
            renumber_faces(s->faces, id_map);
            // The memberships take their groups' numbers in the same walk.
            for (GroupMembership* m = s->groups; m; m = m->next)
                if (m->group)
                    m->group_number = m->group->number;
        });
        if (!solid_stop)
            for (SolidGroup* g = grp_head; g; g = g->next)
                if (g->merge && !g->merge->result)
                    g->merge->result_id = id_map(g->merge->result_id);
    }
    // Group members hold their solid by pointer, so the numbers kept beside the pointers are
    // simply taken anew, for all groups and not only those just read.
    for (SolidGroup* g = grp_head; g; g = g->next)
        for (GroupMember* m = g->members; m; m = m->next)
            if (m->solid)
                m->solid_id = m->solid->id;
    if (shown)
        scr_prompt_clear();
}

// A merged group's result solid that no group names any more (or never
// did) goes: nothing could show, select or free it.
static void drop_unbound_results()
{
    // The solids are gathered first and removed afterwards, because removing one changes the list
    // that this loop walks.
    std::vector<SolidRecord*> unused;
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (!(s->solid_flags & SOL_AUXILIARY))
            continue;
        bool used = false;
        for (SolidGroup* g = grp_head; g && !used; g = g->next)
            used = g->merge && g->merge->result == s;
        if (!used)
            unused.push_back(s);
    }
    for (SolidRecord* s : unused) {
        // The bit has to go first, since the store keeps an auxiliary solid.
        s->solid_flags &= ~SOL_AUXILIARY;
        sol_remove(s, 1);
    }
}

void dwb_merged_bind(int mode, SolidGroup* group_stop)
{
    std::vector<SolidGroup*> doomed;
    // Mode 0 follows a load and ties each merged group to its result solid; a group whose result
    // is not found is deleted.
    if (mode == 0) {
        std::unordered_map<int32_t, SolidRecord*> by_id;
        int merged = 0;
        for (SolidGroup* g = grp_head; g && !merged; g = g->next)
            merged = (g->kind & GRP_MERGED) != 0;
        for (SolidRecord* s = merged ? sol_list_head : nullptr; s; s = s->next)
            by_id.emplace(s->id, s);
        for (SolidGroup* g = grp_head; g; g = g->next) {
            if (!(g->kind & GRP_MERGED))
                continue;
            MergeRecord* m = g->merge;
            SolidRecord* found = nullptr;
            if (m) {
                m->result = nullptr;
                // A record marked as having no result leaves found null, so its group is deleted
                // with the unmatched ones.
                if (!(m->state & GRP_MERGE_NO_RESULT)) {
                    auto it = by_id.find(m->result_id);
                    found = it == by_id.end() ? nullptr : it->second;
                }
                m->state &= ~GRP_MERGE_NO_RESULT;
                m->result = found;
            }
            if (!found)
                doomed.push_back(g);
        }
        for (SolidGroup* g : doomed)
            grp_delete(g);
        drop_unbound_results();
        return;
    }
    // The other mode follows a merge: merged groups that the file brought are not kept, and the
    // walk stops at the model's own groups.
    for (SolidGroup* g = grp_head; g && g != group_stop; g = g->next) {
        if (!(g->kind & GRP_MERGED))
            continue;
        if (g->merge && !(g->merge->state & GRP_MERGE_NO_RESULT)) {
            for (SolidRecord* s = sol_list_head; s; s = s->next)
                if (s->id == g->merge->result_id && (s->solid_flags & SOL_AUXILIARY)) {
                    s->solid_flags &= ~SOL_AUXILIARY;
                    sol_remove(s, 1);
                    break;
                }
        }
        doomed.push_back(g);
    }
    for (SolidGroup* g : doomed)
        grp_delete(g);
    drop_unbound_results();
}

int dwb_read_3d(const char* name, DwbReader* r, int merge, int link_read)
{
    // The groups the file brings (and the copy groups purged after it) do
    // not make the drawing a changed one.
    struct Reading {
        // The destructor puts the old value back on each of the returns below.
        int32_t kept = grp_reading;
        Reading() { grp_reading = 1; }
        ~Reading() { grp_reading = kept; }
    } reading;
    Reader* rd = new Reader();
    rd->name = name;
    rd->merge = merge;
    rd->link_read = link_read;
    // The two heads and the three counters must be taken before the walk, which adds entries in
    // front and lets on_group raise grp_last_number.
    SolidGroup* old_group = grp_head;
    SolidRecord* old_solid = sol_list_head;
    int32_t old_last = grp_last_number, old_next_id = sol_next_id, old_next_combo = sol_next_combo;
    rd->old_groups_head = grp_head;
    rd->group_offset = grp_last_number;
    sol_model_box();

    Dwb3dSink sink = {rd, on_head, on_group, on_slots, on_profile_entity, on_solid, on_alternative, on_attribute, on_end};
    int version = 0;
    int walked = dwb_walk_3d(r, &sink, &version);
    int result = 0;
    int old = walked == DWB_SEC_OK && version < DWB_SEC_VERSION;
    if (old && version >= 5 && !link_read)
        scr_prompt_clear();
    if (old) {
        // The profile entities are dropped: the profiles are elements now.
        rd->profile_entities.clear();
        sol_profiles_converted = 1;
    }
    // Tested before the result of the walk, so a part file of an older version gives no message
    // here.
    if (rd->refused) {
        delete rd;
        return -1;   // a part file of an older version
    }
    if (walked == DWB_SEC_REFUSED) {
        // An unknown version, or a head word above 32: nothing is read.
        if (!link_read && !merge)
            file_msg(MSG(4901), name);
        result = -1;
    } else if (walked == DWB_SEC_DAMAGED) {
        if (!link_read)
            file_msg(MSG(1720), name);
        result = -1;
    }
    // A failed load ends here. A failed merge goes on, because solids taken before the damage are
    // already in the model and still need numbers of their own; the final return then gives -1.
    if (walked != DWB_SEC_OK && !merge) {
        delete rd;
        return result;
    }

    if (!merge) {
        grp_purge_copy_groups();
        // The hook is handed the open reader directly after the walk, and whatever it adds still
        // comes before the renumbering.
        if (link_mode == 2 && rd->end_word == 1 && dwb_3d_link_host.reload_one)
            dwb_3d_link_host.reload_one(r, r->swap, nullptr);
        // With all bases 0, the loaded solids are numbered from 1.
        dwb_renumber(nullptr, nullptr, 0, 0, 0, old);
        if (link_mode == 1 && dwb_3d_link_host.reload_all)
            dwb_3d_link_host.reload_all(0, name, nullptr);
        // Link state 2 needs at least one part group; without one it falls back to 0.
        if (link_mode == 2) {
            int any = 0;
            for (SolidGroup* g = grp_head; g && !any; g = g->next)
                any = (g->kind & GRP_PART) != 0;
            if (!any)
                link_mode = 0;
        }
        // Results are bound by number, so this has to follow dwb_renumber, which has mapped both
        // the solids and the unbound result numbers.
        dwb_merged_bind(0, nullptr);
        if (!sol_list_head) {
            sol_profiles_converted = 0;
            sol_next_id = sol_next_combo = 1;
        }
        if (v3d_active) {
            // With the 3D view shown, the solids are computed and drawn at once, and solids with
            // operands are left to rebuild_all. The 1024 tells the caller that a hidden solid was
            // loaded.
            v3d_view_built[2] = 1;
            for (SolidRecord* s = sol_list_head; s; s = s->next) {
                sol_regen(s);
                if (s->link_count == 0)
                    sol_update_display(s);
                if (!link_read && (s->state_flags & SOL_ST_HIDDEN) && !(s->solid_flags & SOL_AUXILIARY))
                    result = 1024;
            }
            sol_model_box();
            if (sol_host.rebuild_all)
                sol_host.rebuild_all(0);
            sol_model_box();
            v3d_redraw(1, 1);
            v3d_show_buffer(2);
        } else if (!link_read) {
            v3d_view_built[2] = 0;
        }
        delete rd;
        return result;
    }

    // Merging.
    if (walked == DWB_SEC_OK && rd->file_link_mode == 2) {
        if (rd->end_word == 1 && dwb_3d_link_host.reload_one)
            dwb_3d_link_host.reload_one(r, r->swap, old_group);
        if (dwb_3d_link_host.adopt_loaded)
            dwb_3d_link_host.adopt_loaded(old_group, name);
        // If the open model has link state 2 itself, the part groups the file brought are deleted.
        // They are collected first, as grp_delete changes the list.
        if (link_mode == 2 && !link_read) {
            std::vector<SolidGroup*> parts;
            for (SolidGroup* g = grp_head; g && g != old_group; g = g->next)
                if (g->kind & GRP_PART)
                    parts.push_back(g);
            for (SolidGroup* g : parts)
                grp_delete(g);
        }
    }
    // The bases are the counters from before the walk plus one. With an old sol_next_id of 40 the
    // base is 41 and the first new solid gets 42, so no new number meets an old one.
    dwb_renumber(old_group, old_solid, offset_number(old_last, 1), offset_number(old_next_id, 1),
                 offset_number(old_next_combo, 1), old);
    if (walked == DWB_SEC_OK && rd->file_link_mode == 1) {
        if (dwb_3d_link_host.reload_all)
            dwb_3d_link_host.reload_all(1, name, old_group);
        // A model without links takes over state 1 from the file; a model with state 2 keeps its
        // own and loses the link groups that came in.
        if (!link_read && link_mode == 0) {
            link_mode = 1;
        } else if (!link_read && link_mode == 2) {
            std::vector<SolidGroup*> links;
            for (SolidGroup* g = grp_head; g && g != old_group; g = g->next)
                if (g->kind & GRP_LINK)
                    links.push_back(g);
            for (SolidGroup* g : links)
                grp_delete(g);
        }
    }
    if (!link_read)
        dwb_merged_bind(1, old_group);
    // New solids enter at the head, so an unchanged head means that none were added, or that none
    // remain after the steps above.
    int added = sol_list_head != old_solid;
    delete rd;
    if (!added)
        return link_read ? -3 : -1;
    if (!link_read || v3d_active)
        v3d_view_built[2] = 1;
    if (!link_read) {
        // Only the new solids are computed. Those with operands wait for rebuild_solid below,
        // which is called for roots only, after every new solid has been regenerated.
        for (SolidRecord* s = sol_list_head; s && s != old_solid; s = s->next) {
            sol_regen(s);
            if (s->link_count == 0)
                sol_update_display(s);
        }
        sol_model_box();
        if (sol_host.rebuild_solid)
            for (SolidRecord* s = sol_list_head; s && s != old_solid; s = s->next)
                if (s->link_count > 0 && s->root == s)
                    sol_host.rebuild_solid(s);
        sol_model_box();
    }
    // After damage the result is -1 although the solids read before it stay in the model.
    return result < 0 ? -1 : 0;
}

int dwb_skip_2d_part(DwbReader* r, int* has_3d, int swap)
{
    *has_3d = 0;
    int32_t stored;
    // The first four bytes are taken before swap is set, so the caller must already know the byte
    // order and the reader must stand at the start of the file.
    if (!dwb_take(r, &stored, 4))
        return -1;
    r->swap = swap;
    int32_t header[DWB_HEADER_WORDS];
    double values[DWB_VALUE_COUNT];
    if (!dwb_read_header(r, header) || !dwb_read_values(r, values) || !dwb_skip_conslines(r, header) ||
        !dwb_skip_levels(r, header) || !dwb_skip(r, DWB_VIEW_BYTES))
        return -1;
    std::vector<uint8_t> scratch(FIO_COORDS_SCRATCH);
    EntityRecord* rec = new EntityRecord;
    int got;
    // Entities are read only to get past them. The record that ends the loop carries two facts in
    // its ordinary fields: colour tells whether groups follow, line_type whether a 3D section
    // does.
    while ((got = dwb_read_chunk(r, scratch.data(), rec)) == 1) {
    }
    int16_t groups = rec->colour, section = rec->line_type;
    delete rec;
    if (got != 0)
        return -1;
    if (groups != 0) {
        for (;;) {
            DwbGroupHead head;
            if (!dwb_read_group_head(r, &head))
                return -1;
            if (head.n_items == 0)
                break;
            // A group body has two bytes per item, the name and eight bytes per value: 3 items, 5
            // name bytes and 2 values make 27. The sum is formed in 64 bits, because the counts
            // come from the file.
            if (!dwb_skip(r, 2 * (int64_t)head.n_items + head.n_name_bytes + 8 * (int64_t)head.n_values))
                return -1;
        }
    }
    *has_3d = section == 1;
    return header[4] == 0 ? 1 : 0;
}

int dwb_merge_file(const char* name, int link_read)
{
    if (!dwb_file_check(name, -1, link_read))
        return -1;
    DwbReader r;
    if (!dwb_open_read(&r, name))
        return -1;
    int32_t stored;
    int found = dwb_read_magic(&r, &stored);
    dwb_close_read(&r);
    // The file is opened again because dwb_skip_2d_part takes the first four bytes itself and has
    // to begin at the start.
    if (!found || !dwb_open_read(&r, name))
        return -1;
    int has_3d = 0;
    int result = -1;
    if (dwb_skip_2d_part(&r, &has_3d, r.swap) >= 0 && has_3d)
        result = dwb_read_3d(name, &r, 1, link_read);
    dwb_close_read(&r);
    return result < 0 ? -1 : 0;
}

int dwb_load_3d_only(const char* name)
{
    // Checked whole before the model goes: a part's solids are never lost
    // for a file that cannot be read.
    DwbReader r;
    int32_t stored;
    int readable = dwb_open_read(&r, name);
    int found = readable && dwb_read_magic(&r, &stored);
    // Kept in a local variable, since r is opened anew below before the value is needed.
    int swap = r.swap;
    if (readable)
        dwb_close_read(&r);
    if (!found || !dwb_file_check(name, swap, 1)) {
        file_msg(MSG(1720), name);
        return 0;
    }
    if (!dwb_open_read(&r, name))
        return 0;
    int has_3d = 0;
    // The model is emptied only after the 2D part was passed. A file without a 3D section then
    // leaves an empty model.
    if (dwb_skip_2d_part(&r, &has_3d, swap) >= 0) {
        sol_model_clear();
        sol_state_init();
        dwb_3d_reset();
        if (has_3d)
            dwb_read_3d(name, &r, 0, 0);
    }
    dwb_close_read(&r);
    return 0;
}
