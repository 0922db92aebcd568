/*
 * Makes a solid record from a contour array and a list of profile elements, or gives an existing
 * record new contours. Both ways check the array, let take_contours build the local path and store
 * a copy of the words, and then run the mesh generator if asked. The array holds the number of
 * contours, then for each contour a closed word, an element count, a first element id and one flag
 * word per element; the ids of a contour are consecutive. The frame routines need no contours,
 * only the offset, axis code and placement of the record.
 */
#include "solid3d/mesh/sol_create.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/msg_catalog.h"
#include "core/sys_start.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "solid3d/input/sol_move_xf.h"
#include "solid3d/mesh/mesh_sweep.h"
#include "solid3d/mesh/sol_xform.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"

static const double PI = 3.14159265358979323846;

int prof_contours_valid(const int32_t* contours, int32_t n_words)
{
    if (!contours || n_words < 1 || contours[0] < 0) return 0;
    // The position is 64 bits wide so that a huge element count cannot wrap the sum past the
    // bound. With n_words = 6 the array {1, 1, 2, 5, 0, 0} passes: one contour of two elements
    // from id 5 takes pos from 1 to 1 + 3 + 2 = 6. A surplus word fails just as a lacking one
    // does.
    int64_t pos = 1;
    for (int32_t c = 0; c < contours[0]; c++) {
        if (pos + 3 > n_words) return 0;
        int32_t n = contours[pos + 1];
        if (n < 0 || pos + 3 + n > n_words) return 0;
        pos += 3 + n;
    }
    return pos == n_words ? 1 : 0;
}

static void log_damaged()
{
    sys_log("%s\n", msg_text(MSG(3679)));
}

int mesh_append_doubles(double** array, int* count, int n, int* capacity, const double* source)
{
    // Four doubles beyond the data are kept in reserve. With count 10 and n 5 a capacity of 16 is
    // below 19, so it doubles to 32. The source must not lie inside the array, because realloc may
    // move the block before the copy.
    if (*capacity < *count + n + 4) {
        int cap = *capacity > 0 ? *capacity : 16;
        while (cap < *count + n + 4) cap *= 2;
        double* grown = (double*)realloc(*array, (size_t)cap * sizeof(double));
        if (!grown) return -1;
        *array = grown;
        *capacity = cap;
    }
    memcpy(*array + *count, source, (size_t)n * sizeof(double));
    *count += n;
    return 0;
}

// The solid's elements by id: ids 1..n in a table, any other by a search.
struct ElementIndex {
    std::vector<const ProfileElement*> by_id;
    const ProfileElement* list;
    explicit ElementIndex(const ProfileElement* l) : list(l)
    {
        int n = 0;
        for (const ProfileElement* e = l; e; e = e->next) n++;
        by_id.assign((size_t)n + 1, nullptr);
        // With duplicate ids the first element in list order wins, as it would in the search. The
        // table holds bare pointers into the list, so the list must not change while the index is
        // in use.
        for (const ProfileElement* e = l; e; e = e->next)
            if (e->id >= 1 && e->id <= n && !by_id[(size_t)e->id]) by_id[(size_t)e->id] = e;
    }
    const ProfileElement* find(int32_t id) const
    {
        if (id >= 1 && (size_t)id < by_id.size() && by_id[(size_t)id]) return by_id[(size_t)id];
        for (const ProfileElement* e = list; e; e = e->next)
            if (e->id == id) return e;
        return nullptr;
    }
};

// Into the local frame: shifted by -r, then turned by a degrees about the origin.
struct LocalFrame {
    double rx, ry, cos_a, sin_a, a;
    bool shift, turn;
    // The shift has to come before the turn, since the turn is about the origin and the reference
    // point must already lie there.
    void point(double* x, double* y) const
    {
        if (shift) {
            *x -= rx;
            *y -= ry;
        }
        if (turn) {
            double nx = *x * cos_a - *y * sin_a;
            double ny = *x * sin_a + *y * cos_a;
            *x = nx;
            *y = ny;
        }
    }
};

int32_t sol_profile_to_local(SolidRecord* s, const int32_t* contours, int32_t n_words)
{
    if (!prof_contours_valid(contours, n_words)) return -1;
    const ProfileSolidParams& p = s->profile_params;
    LocalFrame lf;
    lf.rx = p.ref_point.x;
    lf.ry = p.ref_point.y;
    // The angle is in degrees and negated, so the direction from ref_point to dir_point becomes
    // local +x. With ref_point (10, 5) and dir_point (10, 15) a is -90, and dir_point goes to (0,
    // 10) by the shift and to (10, 0) by the turn.
    lf.a = -std::atan2(p.dir_point.y - p.ref_point.y, p.dir_point.x - p.ref_point.x) * 180.0 / PI;
    lf.shift = std::fabs(lf.rx) >= geo_tol_zero || std::fabs(lf.ry) >= geo_tol_zero;
    lf.turn = std::fabs(lf.a) >= 1e-6;
    lf.cos_a = std::cos(lf.a * PI / 180.0);
    lf.sin_a = std::sin(lf.a * PI / 180.0);

    ElementIndex index(s->profile_elems);
    int n_elems = 0;
    for (int32_t pos = 1, c = 0; c < contours[0]; c++) {
        n_elems += contours[pos + 1];
        pos += 3 + contours[pos + 1];
    }
    // One word for the number of contours, two per contour (closed, element count) and one per
    // element; two elements in one contour need 1 + 2 + 2 = 5 codes.
    int n_codes = 1 + 2 * contours[0] + n_elems;
    int16_t* codes = (int16_t*)calloc((size_t)n_codes, sizeof(int16_t));
    double* pts = nullptr;
    int count = 0, cap = 0;
    if (!codes) return -1;
    int ci = 0;
    codes[ci++] = 0;
    int32_t pos = 1;
    for (int32_t c = 0; c < contours[0]; c++) {
        int32_t closed = contours[pos], n = contours[pos + 1], first = contours[pos + 2];
        codes[0]++;
        codes[ci++] = (int16_t)(closed & 0xffff);
        int counter = ci++;
        codes[counter] = 0;
        for (int32_t k = 0; k < n; k++) {
            const ProfileElement* e = index.find(first + k);
            int32_t flag = contours[pos + 3 + k];
            // A missing id ends with 0 rather than -1, and take_contours accepts that as a solid
            // with no stored contours.
            if (!e) {
                free(codes);
                free(pts);
                return 0;
            }
            int code;
            double v[5];
            if (e->kind == PROF_ARC && e->arc) {
                code = 3;
                v[0] = e->arc->cx;
                v[1] = e->arc->cy;
                lf.point(&v[0], &v[1]);
                v[2] = e->arc->r;
                // Turning an arc only adds the turn to both its angles, which are in degrees like
                // lf.a. The sums are not brought back into a 0 to 360 range.
                v[3] = e->arc->a0 + (lf.turn ? lf.a : 0);
                v[4] = e->arc->a1 + (lf.turn ? lf.a : 0);
            } else {
                const Pt2* q = nullptr;
                int nq = 0;
                if (e->kind == PROF_POLYLINE) {
                    q = e->points;
                    nq = e->n_points;
                } else if (e->kind == PROF_CURVE) {
                    q = e->poly;
                    nq = e->n_poly;
                }
                if (!q || nq < 2) {   // an element that is no segment: no path
                    free(codes);
                    free(pts);
                    return -1;
                }
                // A polyline or curve enters the path by its first and last points alone.
                v[0] = q[0].x;
                v[1] = q[0].y;
                v[2] = q[nq - 1].x;
                v[3] = q[nq - 1].y;
                lf.point(&v[0], &v[1]);
                lf.point(&v[2], &v[3]);
                // Code 1 marks a segment whose ends share the same local x, so a reader can expect
                // a line parallel to local y. The test must follow the transformation, as the turn
                // changes which segments qualify.
                code = std::fabs(v[2] - v[0]) < geo_tol_point ? 1 : 2;
            }
            if (mesh_append_doubles(&pts, &count, code == 3 ? 5 : 4, &cap, v) != 0) {
                free(codes);
                free(pts);
                return -1;
            }
            // The low byte holds the code and the high byte the low eight bits of the contour's
            // flag word: code 2 with flag 1 gives 0x0102. The code also tells how many doubles to
            // take from the points, 5 for an arc and 4 otherwise.
            codes[ci++] = (int16_t)(code | ((flag & 0xff) << 8));
            codes[counter]++;
        }
        pos += 3 + n;
    }
    // The old path is released only now, when nothing can fail any more; each earlier return
    // leaves it in place.
    free(s->path_codes);
    free(s->path_points);
    s->path_codes = codes;
    s->path_points = count > 0 ? (double*)realloc(pts, (size_t)count * sizeof(double)) : pts;
    // If the shrinking realloc fails, the larger block is still valid and is kept.
    if (!s->path_points) s->path_points = pts;
    s->path_point_count = count;
    return pos;
}

void sol_frame_default(Point3D* p, const SolidRecord* s)
{
    double L = sol_frame_axis_length();
    p[0] = Point3D{0, 0, 0};
    p[1] = Point3D{L, 0, 0};
    p[2] = Point3D{0, L, 0};
    p[3] = Point3D{0, 0, L};
    const double* o = s->profile_params.offset;
    // Points 4 to 7 repeat the origin and the three axis ends, moved by the offset of the profile
    // parameters.
    for (int i = 0; i < 4; i++) p[4 + i] = Point3D{p[i].x + o[0], p[i].y + o[1], p[i].z + o[2]};
}

void sol_frame_init(SolidRecord* s)
{
    // Allocating before freeing keeps the old frame when memory runs out.
    Point3D* p = (Point3D*)malloc(8 * sizeof(Point3D));
    if (!p) return;
    free(s->frame_points);
    s->frame_points = p;
    s->frame_point_count = 8;
    sol_frame_default(p, s);
    // The axis mapping works on the unplaced frame, so it has to run before the placement is
    // applied.
    if (s->axis_code && sol_host.axis_map) sol_host.axis_map(s, s->axis_code);
    sol_xf_apply(s->frame_points, &s->placement, s->frame_point_count);
}

// Steps 2 and 3 of the making of a solid: the path and the stored copy of
// the contours.
static int take_contours(SolidRecord* s, const int32_t* contours, int32_t n_words)
{
    int32_t used = sol_profile_to_local(s, contours, n_words);
    if (used < 0) return -1;
    s->contour_len = used;
    // The old pointer is dropped without a free, so a caller reusing a record must have freed its
    // contours before.
    s->contours = nullptr;
    if (used > 0) {
        s->contours = (int32_t*)malloc((size_t)used * sizeof(int32_t));
        if (!s->contours) return -1;
        memcpy(s->contours, contours, (size_t)used * sizeof(int32_t));
    }
    return 0;
}

SolidRecord* sol_new_from_profile(ProfileElement* elements, int kind, int kind6_bits,
                                  const int32_t* contours, int32_t n_words,
                                  const ProfileSolidParams* params, int generate)
{
    if (!prof_contours_valid(contours, n_words)) {
        log_damaged();
        return nullptr;
    }
    SolidRecord* s = sol_record_new();
    if (!s) return nullptr;
    s->profile_elems = elements;
    if (kind == SOL_KIND_TWIST) s->kind_bits |= kind6_bits;
    s->kind = kind;
    s->colour = drw_header[DRW_HDR_COLOUR];
    s->profile_params = *params;
    s->contour_count = contours[0];
    if (take_contours(s, contours, n_words) != 0) {
        log_damaged();
        // Detaching the elements first keeps them out of reach of sol_free_geometry.
        s->profile_elems = nullptr;   // the caller keeps them
        sol_free_geometry(s, 1);
        free(s);
        return nullptr;
    }
    if (generate) sol_mesh_generate(s, kind);
    return s;
}

int sol_reprofile(SolidRecord* s, const int32_t* contours, int32_t n_words,
                  const ProfileSolidParams* params, int generate)
{
    if (!prof_contours_valid(contours, n_words)) {
        log_damaged();
        return -1;
    }
    ent_undo_step++;
    int32_t kind = s->kind, colour = s->colour, state = s->state_flags, links = s->link_count;
    uint32_t groups = s->group_flags & SOL_GRP_KEPT_ON_REPROFILE;
    int32_t group_count = s->group_count, primitive = s->primitive, param_count = s->param_count;
    int32_t param_flags = s->param_flags, kind_bits = s->kind_bits, axis_code = s->axis_code;
    int32_t solid_flags = s->solid_flags;
    sol_free_geometry(s, 2);
    // The contours passed in must not be the solid's own array, as it is freed here and
    // take_contours reads the argument later.
    free(s->contours);
    s->contours = nullptr;
    if (s->backtree_state != 0) sol_backtree_drop(s, 0);   // its state goes with the field
    // Everything from kind through primitive is zeroed as one block, so the order of the members
    // in SolidRecord matters. A field in that span that must survive has to be saved above and
    // restored below.
    size_t from = offsetof(SolidRecord, kind);
    size_t to = offsetof(SolidRecord, primitive) + sizeof(s->primitive);
    memset((char*)s + from, 0, to - from);
    s->kind = kind;
    s->colour = colour;
    s->group_flags = groups;
    s->state_flags = state;
    s->link_count = links;
    s->group_count = group_count;
    s->primitive = primitive;
    s->param_count = param_count;
    s->param_flags = param_flags;
    s->kind_bits = kind_bits;
    s->axis_code = axis_code;
    s->solid_flags = solid_flags;
    s->profile_params = *params;
    s->contour_count = contours[0];
    if (take_contours(s, contours, n_words) != 0) {
        log_damaged();
        return -1;
    }
    if (generate) sol_mesh_generate(s, kind);
    return 0;
}
