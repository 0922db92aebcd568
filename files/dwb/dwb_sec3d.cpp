/*
 * Reads the 3D section strictly forward. dwb_walk_3d sets up one Walk and walk() picks the path by
 * the version word: versions 5 to 8 go through read_body, versions 2 to 4 through read_old_head
 * and read_old_body, which produce the same Dwb3dSolid. The take_ helpers check counts and reals
 * as they read, and a 0 from them travels up through the read_ functions and ends the walk as
 * damaged. Finished pieces go to the sink from buffers inside Walk that later pieces overwrite, so
 * a sink must copy what it wants to keep.
 */
#include "files/dwb/dwb_sec3d.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "files/dwb/dwb_layout.h"

namespace {

// NAME_FIELD is the longest stored name, its NUL included, and the size of the stack buffers names
// are read into. ATTR_END stands in the type word of the attribute head that closes a list.
enum { NAME_FIELD = 180, ATTR_END = 127 };

// State of one walk. The piece buffers are reused so their vectors keep their capacity from one
// solid to the next; part is separate from top so that chain parts do not overwrite the solid they
// belong to.
struct Walk {
    DwbReader* r;
    const Dwb3dSink* sink;
    int version;
    // Once set it stays set, and dwb_walk_3d turns an OK result into damaged because of it.
    int bad;
    Dwb3dProfileEntity entity;
    Dwb3dSolid top, part;
    Dwb3dGroup group;
    Dwb3dAttr attr;
};

int finite(const double* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i]))
            return 0;
    return 1;
}

// A count of items of at least item_bytes each that the rest of the file can hold.
int count_fits(Walk* w, int64_t n, int64_t item_bytes)
{
    // The product is taken in 64 bits, so a large int32 count cannot wrap to a small one. With 59
    // bytes left, 5 links of 12 bytes need 60 and are refused before anything is allocated.
    if (n < 0 || n * item_bytes > w->r->remaining) {
        w->bad = 1;
        return 0;
    }
    return 1;
}

int take_doubles(Walk* w, double* out, int n)
{
    // A NaN or an infinity counts as damage just like a short read, so later code can calculate
    // with the values unchecked.
    if (!dwb_take_f64(w->r, out, n) || !finite(out, n)) {
        w->bad = 1;
        return 0;
    }
    return 1;
}

template <class T> int take_vector(Walk* w, std::vector<T>& v, int64_t n)
{
    // The count is checked before the resize, so a damaged count cannot ask for far more memory
    // than the file has bytes. A negative n fails here too, which lets callers pass stored counts
    // straight in.
    if (!count_fits(w, n, (int64_t)sizeof(T)))
        return 0;
    v.resize((size_t)n);
    if (n == 0)
        return 1;
    int ok;
    // The reader call is chosen by element type at compile time. Types other than a single byte,
    // int16_t and int32_t fall through to the double branch, so a new element type needs its own
    // case.
    if constexpr (sizeof(T) == 1)
        ok = dwb_take(w->r, v.data(), (int32_t)n);
    else if constexpr (std::is_same_v<T, int16_t>)
        ok = dwb_take_i16(w->r, v.data(), (int)n);
    else if constexpr (std::is_same_v<T, int32_t>)
        ok = dwb_take_i32(w->r, v.data(), (int)n);
    else
        ok = dwb_take_f64(w->r, v.data(), (int)n) && finite(v.data(), (int)n);
    if (!ok)
        w->bad = 1;
    return ok;
}

// A counted name: int16 n and n bytes, the last a NUL, n within the field.
int take_name(Walk* w, std::string& out)
{
    int16_t n;
    // n counts the NUL: "AB" is stored with n = 3 and an empty name with n = 1. The upper limit
    // keeps the read inside buf.
    if (!dwb_take_i16(w->r, &n, 1) || n < 1 || n > NAME_FIELD || n > w->r->remaining) {
        w->bad = 1;
        return 0;
    }
    char buf[NAME_FIELD];
    if (!dwb_take(w->r, buf, n) || buf[n - 1] != 0) {
        w->bad = 1;
        return 0;
    }
    // Copies up to the first NUL, so a name with an earlier NUL comes out shorter than n - 1.
    out.assign(buf);
    return 1;
}

// Kinds 0, -1 and -2 are not solids but end or separator records; callers test for those that
// apply to them before the body is read.
int known_kind(int32_t kind)
{
    return (kind >= 1 && kind <= 7) || (kind >= 64 && kind <= 67);
}

int read_group(Walk* w, int32_t number)
{
    Dwb3dGroup& g = w->group;
    g.number = number;
    // The group buffer still holds the previous group, and the parts below are read only for some
    // kinds, so their fields are reset first.
    g.assemblies.clear();
    g.part_name.clear();
    g.link_first = g.merge_id = g.merge_state = g.merge_flags = 0;
    std::memset(g.merge_views, 0, sizeof g.merge_views);
    uint8_t kinds[2];
    if (!dwb_take(w->r, g.name, 120) || !dwb_take(w->r, kinds, 2))
        return 0;
    // A name that fills all 120 bytes has no terminator of its own; its last byte is given up for
    // one.
    g.name[119] = 0;
    g.member_flags = kinds[0];
    g.kind = kinds[1];
    // Either bit, 0x04 or 0x08, brings the link data. An assembly name takes at least 3 bytes, its
    // int16 length and a NUL, hence the 3 in the count check.
    if (g.kind & 0x0C) {
        int32_t count;
        if (!dwb_take_i32(w->r, &g.link_first, 1) || !take_name(w, g.part_name) ||
            !dwb_take_i32(w->r, &count, 1) || !count_fits(w, count, 3))
            return 0;
        g.assemblies.resize((size_t)count);
        for (std::string& name : g.assemblies)
            if (!take_name(w, name))
                return 0;
    }
    if (g.kind & 0x10) {
        int32_t words[3];
        if (!dwb_take_i32(w->r, words, 3))
            return 0;
        g.merge_id = words[0];
        g.merge_state = words[1];
        g.merge_flags = words[2];
        // Bit k of merge_flags says whether view k is stored. Flags of 2 mean that only
        // merge_views[1] follows and merge_views[0] stays zero.
        for (int k = 0; k < 2; ++k)
            if ((g.merge_flags >> k & 1) && !take_doubles(w, g.merge_views[k], 16))
                return 0;
    }
    if (w->sink && w->sink->group)
        w->sink->group(w->sink->ctx, &g);
    return 1;
}

int read_element(Walk* w, Dwb3dElement& e)
{
    int32_t words[2];
    if (!dwb_take_i32(w->r, words, 2))
        return 0;
    e.kind = words[0];
    e.id = words[1];
    e.info1 = e.n_ctrl = e.n_poly = e.info2 = 0;
    std::memset(e.arc, 0, sizeof e.arc);
    e.points.clear();
    // The kind decides what follows the two words: a counted polyline, five arc reals or a curve.
    // Any other kind is accepted with nothing after its id.
    switch (e.kind) {
    case 2: {
        int16_t n;
        return dwb_take_i16(w->r, &n, 1) && take_vector(w, e.points, 2 * (int64_t)n);
    }
    case 3:
        return take_doubles(w, e.arc, 5);
    case 14: {
        int16_t c[4];
        // Both counts are tested separately because their sum could hide a negative one: -1 and 3
        // would pass as 2 points.
        if (!dwb_take_i16(w->r, c, 4) || c[1] < 0 || c[2] < 0) {
            w->bad = 1;
            return 0;
        }
        e.info1 = c[0];
        e.n_ctrl = c[1];
        e.n_poly = c[2];
        e.info2 = c[3];
        return take_vector(w, e.points, 2 * ((int64_t)c[1] + c[2]));
    }
    default:
        return 1;
    }
}

int read_faces(Walk* w, std::vector<Dwb3dFace>& faces)
{
    faces.clear();
    for (;;) {
        int16_t nv;
        if (!dwb_take_i16(w->r, &nv, 1))
            return 0;
        // The list has no count; a negative vertex count closes it.
        if (nv < 0)
            return 1;
        faces.emplace_back();
        Dwb3dFace& f = faces.back();
        f = {};
        f.n_vertices = nv;
        // A face without vertices has no further data but keeps its place in the list, so the
        // positions of the faces after it do not shift.
        if (nv == 0)
            continue;
        uint8_t bytes[2], has_origin;
        int16_t words[3];
        if (!take_doubles(w, f.normal, 3) || !dwb_take(w->r, bytes, 2) || !dwb_take_i16(w->r, words, 3) ||
            !dwb_take(w->r, &has_origin, 1))
            return 0;
        f.byte32 = bytes[0];
        f.flags = bytes[1];
        f.n_loops = words[0];
        f.surface = words[1];
        f.group = words[2];
        f.has_origin = has_origin;
        // Without an origin the four fields are absent from the file and stay 0 from the reset
        // above.
        if (has_origin) {
            if (!dwb_take_i32(w->r, &f.origin_a, 1) || !dwb_take_i16(w->r, &f.origin_va, 1) ||
                !dwb_take_i32(w->r, &f.origin_b, 1) || !dwb_take_i16(w->r, &f.origin_vb, 1))
                return 0;
        }
        if (!take_vector(w, f.vertex_bytes, nv) || !take_vector(w, f.loop_sizes, f.n_loops) ||
            !take_vector(w, f.vertex_index, nv) || !take_vector(w, f.edge_surface, nv))
            return 0;
    }
}

int read_rounding(Walk* w, Dwb3dRounding& g)
{
    int32_t words[6];
    if (!dwb_take_i32(w->r, words, 6))
        return 0;
    g.flags = words[0];
    g.n_points = words[1];
    g.n_pairs = words[2];
    g.n_points2 = words[3];
    g.aux1 = words[4];
    g.aux2 = words[5];
    g.points.clear();
    g.point_bytes.clear();
    g.faces.clear();
    g.pair_bytes.clear();
    g.pair_words.clear();
    g.points2.clear();
    // Bit 0 says whether the geometry is stored. When it is clear the vectors stay empty while the
    // counts keep their stored values, so a reader must test the flag and not the counts.
    if (g.flags & 1) {
        // The cast comes before the multiplication: 800,000,000 points would give 2,400,000,000,
        // which does not fit an int32.
        if (!take_vector(w, g.points, 3 * (int64_t)g.n_points) || !take_vector(w, g.point_bytes, g.n_points) ||
            !read_faces(w, g.faces) || !count_fits(w, g.n_pairs, 3))
            return 0;
        g.pair_bytes.resize((size_t)g.n_pairs);
        g.pair_words.resize((size_t)g.n_pairs);
        // Bytes and words alternate in the file, 3 bytes a pair, so the two vectors cannot be read
        // in one go each.
        for (int32_t i = 0; i < g.n_pairs; ++i)
            if (!dwb_take(w->r, &g.pair_bytes[(size_t)i], 1) || !dwb_take_i16(w->r, &g.pair_words[(size_t)i], 1))
                return 0;
        if (!take_vector(w, g.points2, 3 * (int64_t)g.n_points2))
            return 0;
    } else if (g.n_points < 0 || g.n_pairs < 0 || g.n_points2 < 0) {
        w->bad = 1;
        return 0;
    }
    // These two words and the records follow whether or not the geometry was stored.
    int32_t tail[2];
    if (!dwb_take_i32(w->r, tail, 2))
        return 0;
    g.n_records = tail[0];
    g.aux3 = tail[1];
    return take_vector(w, g.records, 10 * (int64_t)g.n_records);
}

// One solid record after its head: 1 read, 0 damaged.
int read_body(Walk* w, Dwb3dSolid& s)
{
    const int32_t* h = s.head;
    // The reads follow file order and stop at the first failure. The counts come from the head,
    // which the caller must have read, and cleared where the version requires it, before calling.
    if (!known_kind(h[DWB_SH_KIND]) || !take_doubles(w, s.placement, 12) || !take_doubles(w, s.profile, 10) ||
        !take_vector(w, s.groups, h[DWB_SH_GROUPS]) || !take_vector(w, s.params, h[DWB_SH_PARAMS]) ||
        !dwb_take_i32(w->r, s.ids, 3) || !count_fits(w, h[DWB_SH_LINKS], 12)) {
        w->bad = 1;
        return 0;
    }
    s.links.resize((size_t)h[DWB_SH_LINKS]);
    for (Dwb3dLink& l : s.links) {
        int32_t words[3];
        if (!dwb_take_i32(w->r, words, 3))
            return 0;
        l.flags = words[0];
        l.operand_id = words[1];
        l.third = words[2];
        l.point[0] = l.point[1] = l.point[2] = 0;
        // The point takes bytes only when bit 0 is set, so 12 bytes is the least a link needs and
        // the count check above uses that.
        if ((l.flags & 1) && !take_doubles(w, l.point, 3))
            return 0;
    }
    if (!take_vector(w, s.contours, h[DWB_SH_CONTOUR_LEN]) || !count_fits(w, h[DWB_SH_ELEMENTS], 8))
        return 0;
    s.n_elements = h[DWB_SH_ELEMENTS];
    s.has_rounding = 0;
    if (w->version < DWB_SEC_VERSION)
        return 1;
    // The vector only grows, to keep the point buffers of its elements. After a solid with 9
    // elements, one with 4 leaves 5 stale entries behind, so readers must go by n_elements and not
    // by size().
    if ((int)s.elements.size() < s.n_elements)
        s.elements.resize((size_t)s.n_elements);
    for (int i = 0; i < s.n_elements; ++i)
        if (!read_element(w, s.elements[(size_t)i]))
            return 0;
    // For other kinds s.rounding may still hold the data of an earlier solid; has_rounding tells
    // whether it belongs to this one.
    s.has_rounding = h[DWB_SH_KIND] >= 64 && h[DWB_SH_KIND] <= 67;
    if (s.has_rounding && !read_rounding(w, s.rounding))
        return 0;
    return 1;
}

int read_attributes(Walk* w)
{
    for (;;) {
        int16_t h[8];
        if (!dwb_take_i16(w->r, h, 8))
            return 0;
        // The closing record is a full head of 8 words, so the reader already stands behind the
        // list here.
        if (h[0] == ATTR_END)
            return 1;
        Dwb3dAttr& a = w->attr;
        a.type = h[0];
        a.is_name = h[3];
        int16_t name_len = h[1], text_len = h[2];
        // Type 0 must have text and types 1 and 2 must not: type 1 with a text length of 4 is
        // damage. An empty text has length 1, its NUL, so text.back() below always has a byte to
        // look at.
        if (a.type < 0 || a.type > 2 || name_len < 1 || name_len > NAME_FIELD || text_len < 0 ||
            (a.type == 0) != (text_len > 0) || name_len + (int64_t)text_len > w->r->remaining) {
            w->bad = 1;
            return 0;
        }
        char name[NAME_FIELD];
        if (!dwb_take(w->r, name, name_len) || name[name_len - 1] != 0) {
            w->bad = 1;
            return 0;
        }
        a.name.assign(name);
        a.text.clear();
        a.ivalue = 0;
        a.rvalue = 0;
        if (a.type == 0) {
            a.text.resize((size_t)text_len);
            if (!dwb_take(w->r, a.text.data(), text_len) || a.text.back() != 0) {
                w->bad = 1;
                return 0;
            }
            // Cuts the text at its first NUL, so 4 stored bytes "AB" and two NULs become a string
            // of length 2.
            a.text.resize(std::strlen(a.text.c_str()));
        } else if (a.type == 1) {
            if (!dwb_take_i32(w->r, &a.ivalue, 1))
                return 0;
        } else if (!take_doubles(w, &a.rvalue, 1)) {
            return 0;
        }
        if (w->sink && w->sink->attribute)
            w->sink->attribute(w->sink->ctx, &a);
    }
}

// The parts of the alternative chains of the solid just read, to the -2
// record.
int read_chains(Walk* w)
{
    for (;;) {
        Dwb3dSolid& p = w->part;
        if (!dwb_take_i32(w->r, p.head, 32))
            return 0;
        // read_body copies the element count from the head but reads no elements below version 8.
        // A count left here would announce elements that were never read.
        if (w->version < DWB_SEC_VERSION)
            p.head[DWB_SH_ELEMENTS] = p.head[29] = 0;
        int32_t kind = p.head[DWB_SH_KIND];
        if (kind == -2)
            return 1;
        // Kind -1 is a bare head that closes one alternative. The kinds 1, 3, -1, 2, -1, -2 give
        // one alternative of two parts, one of a single part, and the end.
        if (kind == -1) {
            if (w->sink && w->sink->alternative)
                w->sink->alternative(w->sink->ctx);
            continue;
        }
        if (!read_body(w, p))
            return 0;
        if (w->sink && w->sink->solid)
            w->sink->solid(w->sink->ctx, &p, 1);
    }
}

// The profile entities of versions 2 to 7, to the chunk of type 0.
int read_profile_entities(Walk* w)
{
    for (;;) {
        int16_t h[9];
        if (!dwb_take_i16(w->r, h, 9))
            return 0;
        // Tested before the limits, as the closing chunk is only these 9 words with no id or data
        // behind it.
        if (h[0] == 0)
            return 1;
        // A chunk over the limits of an entity is damage: what follows it
        // could not be found.
        if (h[5] < 0 || h[5] > 255 || h[6] < 0 || h[6] > 511 || h[7] < 0 || h[7] > 511 || h[8] < 0 || h[8] > 63) {
            w->bad = 1;
            return 0;
        }
        Dwb3dProfileEntity& e = w->entity;
        e.type = h[0];
        // Just the id and the reals are kept; the rest is skipped by size to stay in step. With
        // h[5] = 3 and h[6] = 4 the first skip is 10 bytes.
        if (!dwb_take_i32(w->r, &e.id, 1) || !dwb_skip(w->r, 2 * (int64_t)h[5] + h[6]) ||
            !take_vector(w, e.reals, h[7]) || !dwb_skip(w->r, 2 * (int64_t)h[8]))
            return 0;
        if (w->sink && w->sink->profile_entity)
            w->sink->profile_entity(w->sink->ctx, &e);
    }
}

// A solid of versions 2 to 4 after its head: 1 read, 0 damaged.
int read_old_body(Walk* w, Dwb3dSolid& s)
{
    int32_t* h = s.head;
    std::memset(s.profile, 0, sizeof s.profile);
    int n_profile = w->version == 4 ? 10 : 8;
    if (!known_kind(h[DWB_SH_KIND]) || !take_doubles(w, s.placement, 12) || !take_doubles(w, s.profile, n_profile)) {
        w->bad = 1;
        return 0;
    }
    // Versions 2 and 3 store 8 values, which must all be read to reach the ids, but only the first
    // 5 are kept.
    if (n_profile == 8)
        for (int k = 5; k < 10; ++k)
            s.profile[k] = 0;
    s.groups.clear();
    if (w->version == 4) {
        if (!take_vector(w, s.params, h[DWB_SH_PARAMS]))
            return 0;
    } else {
        s.params.clear();
    }
    // Version 4 links have 4 words and versions 2 and 3 have 2, so 3 links take 48 or 24 bytes.
    int link_bytes = w->version == 4 ? 16 : 8;
    if (!dwb_take_i32(w->r, s.ids, 3) || !count_fits(w, h[DWB_SH_LINKS], link_bytes))
        return 0;
    s.links.resize((size_t)h[DWB_SH_LINKS]);
    for (Dwb3dLink& l : s.links) {
        int32_t words[4] = {};
        if (!dwb_take_i32(w->r, words, link_bytes / 4))
            return 0;
        l = {};
        l.flags = words[0] & ~1;   // no point before version 5
        l.operand_id = words[1];
        // In version 4 the value comes from the fourth stored word; the third is read and dropped.
        l.third = w->version == 4 ? words[3] : 0;
    }
    s.n_elements = 0;
    s.has_rounding = 0;
    return take_vector(w, s.contours, h[DWB_SH_CONTOUR_LEN]);
}

// The head of a solid of versions 2 to 4 in the form of version 8; 0 for
// the head that ends the solids, -1 damaged.
int read_old_head(Walk* w, int32_t* h)
{
    std::memset(h, 0, 32 * sizeof(int32_t));
    if (w->version == 4) {
        if (!dwb_take_i32(w->r, h, 32))
            return -1;
    } else {
        // Versions 2 and 3 store 24 int16 words, 48 bytes against the 128 of version 4. Widening
        // one by one keeps the sign of negative words.
        int16_t words[24];
        if (!dwb_take_i16(w->r, words, 24))
            return -1;
        for (int k = 0; k < 24; ++k)
            h[k] = words[k];
    }
    if (h[DWB_SH_KIND] == 0)
        return 0;
    // Words carried over at their own index; the others become 0. That includes the element, group
    // and solid flag words, so an old solid never announces chains or attributes.
    static const int kept4[] = {0, 1, 3, 4, 10, 13, 14, 23, 24, 25};
    static const int kept2[] = {0, 1, 3, 4, 10, 13, 14};
    int32_t all[32];
    std::memcpy(all, h, sizeof all);
    std::memset(h, 0, 32 * sizeof(int32_t));
    if (w->version == 4)
        for (int k : kept4)
            h[k] = all[k];
    else
        for (int k : kept2)
            h[k] = all[k];
    return 1;
}

int walk(Walk* w, int* version)
{
    int16_t head[3];
    if (!dwb_take_i16(w->r, head, 3))
        return DWB_SEC_DAMAGED;
    // Set before the version is judged, so a caller can name the version of a refused section.
    if (version)
        *version = head[2];
    w->version = head[2];
    if (head[2] < DWB_SEC_OLDEST || head[2] > DWB_SEC_VERSION ||
        (head[2] >= 5 && (head[0] > DWB_SEC_HEAD_MAX || head[1] > DWB_SEC_HEAD_MAX)))
        return DWB_SEC_REFUSED;
    int32_t header[32];
    double view[32];
    if (!dwb_take_i32(w->r, header, 32) || !take_doubles(w, view, 32))
        return DWB_SEC_DAMAGED;
    if (w->sink && w->sink->head)
        w->sink->head(w->sink->ctx, head, header, view);
    // The number in front of a group doubles as the end mark: 0 closes the list, which may be
    // empty.
    if (w->version >= 5)
        for (;;) {
            int32_t number;
            if (!dwb_take_i32(w->r, &number, 1))
                return DWB_SEC_DAMAGED;
            if (number == 0)
                break;
            if (!read_group(w, number))
                return DWB_SEC_DAMAGED;
        }
    if (w->version >= 4) {
        double slots[128];
        if (!take_doubles(w, slots, 128))
            return DWB_SEC_DAMAGED;
        if (w->sink && w->sink->slots)
            w->sink->slots(w->sink->ctx, slots);
    }
    if (w->version < DWB_SEC_VERSION && !read_profile_entities(w))
        return DWB_SEC_DAMAGED;
    for (;;) {
        Dwb3dSolid& s = w->top;
        if (w->version <= 4) {
            int got = read_old_head(w, s.head);
            if (got < 0)
                return DWB_SEC_DAMAGED;
            // This end head is not passed on: the end callback is called for versions 5 to 8 only.
            if (got == 0)
                return DWB_SEC_OK;
            if (!read_old_body(w, s))
                return DWB_SEC_DAMAGED;
            if (w->sink && w->sink->solid)
                w->sink->solid(w->sink->ctx, &s, 0);
            continue;
        }
        if (!dwb_take_i32(w->r, s.head, 32))
            return DWB_SEC_DAMAGED;
        if (s.head[DWB_SH_KIND] == 0) {
            if (w->sink && w->sink->end)
                w->sink->end(w->sink->ctx, s.head);
            return DWB_SEC_OK;
        }
        if (w->version < DWB_SEC_VERSION)
            s.head[DWB_SH_ELEMENTS] = s.head[29] = 0;
        if (!read_body(w, s))
            return DWB_SEC_DAMAGED;
        if (w->sink && w->sink->solid)
            w->sink->solid(w->sink->ctx, &s, 0);
        int32_t flags = s.head[DWB_SH_SOLID_FLAGS];
        // Chains come before attributes in the file. A sink therefore gets the solid, then its
        // parts, then the attributes, and must attach those to the last solid that came with part
        // 0.
        if ((flags & DWB_SF_CHAINS) && !read_chains(w))
            return DWB_SEC_DAMAGED;
        if ((flags & DWB_SF_ATTRIBUTES) && !read_attributes(w))
            return DWB_SEC_DAMAGED;
    }
}

} // namespace

int dwb_walk_3d(DwbReader* r, const Dwb3dSink* sink, int* version)
{
    Walk* w = new Walk();
    w->r = r;
    w->sink = sink;
    int result = walk(w, version);
    // A sink may already have received pieces when the result is damaged, so a caller building a
    // model must check the result before relying on them.
    if (result == DWB_SEC_OK && (w->bad || r->truncated))
        result = DWB_SEC_DAMAGED;
    delete w;
    return result;
}
