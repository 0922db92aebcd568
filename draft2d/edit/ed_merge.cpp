/*
 * Reads the arcs or line segments of the entity list into flat arrays, compares them pair by pair
 * within groups that could overlap, and stores the items left in state NEW as entities. While it
 * compares, it only marks items REPLACED and appends new ones, so the entity list does not change
 * while it is read. Arcs are grouped by radius, segments by direction and then by intercept.
 * Appending can move the arrays, so work that goes on after a merge uses indices or copies, not
 * references.
 */
#include "draft2d/edit/ed_merge.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "command/weld_ent.h"
#include "core/msg_catalog.h"
#include "core/util_hidden.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "ui/dlg.h"

namespace {

const double kPi = 3.14159265358979323846;
const double ed_merge_tol_dir = 1e-5;   // radians, whatever the units
// UNTOUCHED was read from the drawing, REPLACED no longer takes part, NEW was made by a merge.
// Only items still NEW at the end are stored; a result that is merged again turns REPLACED and
// leaves no entity.
enum { UNTOUCHED = 0, REPLACED = 2, NEW = 3, GROWTH = 1000 };

// The item arrays and group lists grow in steps of GROWTH items.
template <class T> void push(std::vector<T>& v, const T& x)
{
    // x must not refer to an element of v itself, because reserve can move the elements before
    // push_back reads x. Callers pass locals or temporaries.
    if (v.size() == v.capacity()) v.reserve(v.capacity() + GROWTH);
    v.push_back(x);
}

// ------------------------------------------------------------------ arcs

struct MergeArcItem {
    int state;
    EntityNode* entity;
    // Set once the arc is in a group, and from the start on a merged arc, so that the outer loop
    // of ed_merge_arcs opens no second group with it.
    int grouped;
    double cx, cy, r, a0, a1;
};

struct ArcPass {
    std::vector<MergeArcItem> items;
    // Indices into items. A merged arc is appended here too, so the loops already running over the
    // group compare it as well.
    std::vector<int> group;
    bool changed = false;

    void replace(int i)
    {
        items[i].state = REPLACED;
        changed = true;
    }
    void add(int from, double a0, double a1)
    {
        // A copy, since push may move items. It keeps the entity pointer of item from, so
        // store_arc gives the result that entity's colour, line type and level.
        MergeArcItem n = items[from];
        double r[5];
        ent_get_reals(n.entity, r, 5);
        n.state = NEW, n.grouped = 1;
        n.cx = r[0], n.cy = r[1], n.r = r[2], n.a0 = a0, n.a1 = a1;
        push(items, n);
        push(group, (int)items.size() - 1);
    }
    // The arc from x's start to y's end.
    void merge_arc_union(int x, int y)
    {
        // A union that passes 0 degrees gets an end above 360: 300..40 with 20..100 gives s = 300
        // and e = 100, added as 300..460. When the result is compared again, pair brings 460 back
        // to 100.
        double s = ed_norm_angle(items[x].a0), e = ed_norm_angle(items[y].a1);
        if (e <= s) e += 360;
        replace(x);
        replace(y);
        add(x, s, e);
    }
    void merge_arc_full(int x, int y)
    {
        replace(x);
        replace(y);
        add(x, 0, 360);
    }
    // One pair of arcs of one circle; true when it changed anything.
    bool pair(int k, int l)
    {
        double s1 = ed_norm_angle(items[k].a0), e1 = ed_norm_angle(items[k].a1);
        double s2 = ed_norm_angle(items[l].a0), e2 = ed_norm_angle(items[l].a1);
        // An arc whose start is greater than its end runs through 0 degrees. Plain comparisons of
        // the angles then no longer show what it covers, hence the four cases.
        bool wk = s1 > e1, wl = s2 > e2;
        if (s1 == s2 && e1 == e2) return replace(l), true;
        if (!wk && !wl) {
            // Containment comes before overlap, and the containing arc keeps its state, so an
            // UNTOUCHED one adds no entity. With k 10..90, an l of 20..60 is dropped, while
            // 60..120 reaches the union test and gives 10..120. Arcs that only meet, such as
            // 10..90 and 90..120, stay apart.
            if ((s1 <= s2 && e1 > e2) || (s1 < s2 && e1 >= e2)) return replace(l), true;
            if ((s2 <= s1 && e2 > e1) || (s2 < s1 && e2 >= e1)) return replace(k), true;
            if (s1 < s2 && s2 < e1 && e1 < e2) return merge_arc_union(k, l), true;
            if (s2 < s1 && s1 < e2 && e2 < e1) return merge_arc_union(l, k), true;
        } else if (wk && !wl) {
            // k covers s1..360 and 0..e1. For k 300..40, an l of 10..30 is dropped, 20..100 gives
            // 300..100, 200..320 gives 200..40, and 20..320 bridges the whole gap and gives the
            // full circle.
            if ((e1 > s2 && e1 > e2) || (s1 < s2 && s1 < e2)) return replace(l), true;
            if (s2 < e1 && e1 < e2 && e2 < s1) return merge_arc_union(k, l), true;
            if (e1 < s2 && s2 < s1 && s1 < e2) return merge_arc_union(l, k), true;
            if (s2 < e1 && e2 > s1) return merge_arc_full(k, l), true;
        } else if (wl && !wk) {
            // The same four outcomes with the roles of k and l exchanged.
            if ((s1 < e2 && e1 < e2) || (s1 > s2 && e1 > s2)) return replace(k), true;
            if (s1 < e2 && e2 < e1 && e1 < s2) return merge_arc_union(l, k), true;
            if (e2 < s1 && s2 < e1 && s2 < s1) return merge_arc_union(k, l), true;
            if (s1 < e2 && e1 > s2) return merge_arc_full(k, l), true;
        } else {
            if ((e1 >= e2 && s1 < s2) || (e1 > e2 && s1 <= s2)) return replace(l), true;
            if (e1 < e2 && e2 < s1 && s1 < s2) return merge_arc_union(k, l), true;
            if (e2 < e1 && e1 < s2 && s2 < s1) return merge_arc_union(l, k), true;
            // Both arcs pass 0 degrees, and the end of one also passes the start of the other, so
            // no gap is left: 200..100 with 300..250 covers the whole circle.
            if ((e1 < e2 && e2 > s1 && s1 < s2) || (e1 > e2 && s1 > s2 && e1 > s2)) return merge_arc_full(k, l), true;
            if ((e1 <= e2 && s1 > s2) || (e1 < e2 && s1 >= s2)) return replace(k), true;
        }
        return false;
    }
};

// ------------------------------------------------------------------ lines

struct MergeSegItem {
    int state;
    EntityNode* entity;
    int grouped;
    MergeSeg s;
    double dir, intercept;
    // Indices of the first and last item of the polyline this segment belongs to. Its items lie
    // side by side in order, so first also identifies the polyline.
    int first, last;
};

double dist(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

struct LinePass {
    std::vector<MergeSegItem> items;
    // Indices into items: the segments parallel to the current one, and those among them on the
    // same line.
    std::vector<int> direction, collinear;

    bool on(int k, double x, double y) const { return ed_merge_on_seg(items[k].s, x, y) != 0; }

    // A new polyline of the copies of items [from, to) of a polyline, with
    // an extra segment before or after them; nothing when it would be empty.
    void new_polyline(int from, int to, const MergeSeg* before, const MergeSeg* after, int source, int in_group_after)
    {
        int start = (int)items.size();
        auto add_segment = [&](const MergeSeg& s) {
            MergeSegItem n = items[source];
            n.state = NEW, n.grouped = 1, n.s = s;
            ed_merge_seg_key(s, &n.dir, &n.intercept);
            push(items, n);
        };
        if (before) add_segment(*before);
        for (int j = from; j < to; ++j) {
            // The copy keeps its grouped mark. A segment of a direction not yet handled thus stays
            // ungrouped, and the outer loop of ed_merge_lines reaches its copy later at the end of
            // items.
            MergeSegItem c = items[j];
            c.state = NEW;
            push(items, c);
            // A copy of a segment that was to come in the current collinear
            // group goes on being compared there.
            if (in_group_after && in_collinear(j)) {
                push(collinear, (int)items.size() - 1);
                push(direction, (int)items.size() - 1);
            }
        }
        if (after) add_segment(*after);
        int end = (int)items.size() - 1;
        for (int j = start; j <= end; ++j) items[j].first = start, items[j].last = end;
    }
    bool in_collinear(int j) const
    {
        for (int c : collinear)
            if (c == j) return true;
        return false;
    }
    // The segments before the item, and one from its first end to p.
    void split_before(int i, const double* p)
    {
        MergeSeg extra;
        // A remainder no longer than geo_tol_zero is left out, so a cut at the very end of a
        // segment makes no tiny piece.
        bool with = p && dist(items[i].s.x1, items[i].s.y1, p[0], p[1]) > geo_tol_zero;
        if (with) extra = {items[i].s.x1, items[i].s.y1, p[0], p[1]};
        new_polyline(items[i].first, i, nullptr, with ? &extra : nullptr, i, 0);
    }
    // One segment from p to the item's second end, and the segments after it.
    void split_after(int i, const double* p)
    {
        MergeSeg extra;
        bool with = p && dist(p[0], p[1], items[i].s.x2, items[i].s.y2) > geo_tol_zero;
        if (with) extra = {p[0], p[1], items[i].s.x2, items[i].s.y2};
        new_polyline(i + 1, items[i].last + 1, with ? &extra : nullptr, nullptr, i, 1);
    }
    void set_polyline(int i, int state)
    {
        for (int j = items[i].first; j <= items[i].last; ++j) items[j].state = state;
    }
    // Takes the covered segment out of its polyline, which may fall in two. Dropping item 5 of a
    // polyline held as 4..6 appends copies of 4 and 6 as separate polylines and marks 4..6
    // REPLACED. Dropping an only segment appends nothing.
    void seg_inside(int keep, int drop)
    {
        int drop_first = items[drop].first;
        items[drop].state = REPLACED;
        split_before(drop, nullptr);
        split_after(drop, nullptr);
        set_polyline(keep, items[keep].state);
        set_polyline(drop_first, REPLACED);
    }
    // Shortens k to the part l does not cover and leaves l as it is. With k (0,0)-(10,0) and l
    // (6,0)-(15,0), p is (6,0); the first end of k is not on l, so (0,0)-(6,0) remains.
    void seg_overlap(int k, int l)
    {
        set_polyline(k, REPLACED);
        const MergeSeg ks = items[k].s, ls = items[l].s;
        double p[2];
        // pair comes here only when exactly one end of l lies on k, so if it is not the first end
        // it is the second.
        if (on(k, ls.x1, ls.y1)) p[0] = ls.x1, p[1] = ls.y1;
        else p[0] = ls.x2, p[1] = ls.y2;
        if (on(l, ks.x1, ks.y1)) {
            split_before(k, nullptr);
            split_after(k, p);
        } else {
            split_after(k, nullptr);
            split_before(k, p);
        }
    }
    bool pair(int k, int l)
    {
        const MergeSeg ks = items[k].s, ls = items[l].s;
        int h = ed_merge_on_seg(ks, ls.x1, ls.y1), h2 = ed_merge_on_seg(ks, ls.x2, ls.y2);
        int m = ed_merge_on_seg(ls, ks.x1, ks.y1), m2 = ed_merge_on_seg(ls, ks.x2, ks.y2);
        // Equal segments pass this test as well; l is the one dropped.
        if (h && h2) return seg_inside(k, l), true;
        if (m && m2) return seg_inside(l, k), true;
        // Both need an end inside the other, not just a shared one: (0,0)-(10,0) and (10,0)-(20,0)
        // yield only the value 2 and stay whole.
        if ((h == 1 || h2 == 1) && (m == 1 || m2 == 1)) return seg_overlap(k, l), true;
        return false;
    }
    // The passes over the current collinear group until one changes nothing.
    void run_group()
    {
        // Each change retires at least one live member of the group, and copies only stand in for
        // members retired with them, so the passes come to an end.
        for (bool changed = true; changed;) {
            changed = false;
            for (size_t a = 0; a < collinear.size(); ++a)
                for (size_t b = a + 1; b < collinear.size(); ++b) {
                    int k = collinear[a], l = collinear[b];
                    if (items[k].state == REPLACED || items[l].state == REPLACED) continue;
                    // Segments of one polyline are not compared with each other, even where it
                    // doubles back on itself.
                    if (items[k].first == items[l].first) continue;
                    if (pair(k, l)) changed = true;
                }
        }
    }
};

void store_arc(const MergeArcItem& it)
{
    EntityRecord e;
    std::memset(&e, 0, sizeof e);
    e.type = ENT_ARC;
    e.colour = it.entity->colour, e.line_type = it.entity->line_type, e.level = it.entity->level;
    const double v[5] = {it.cx, it.cy, it.r, it.a0, it.a1};
    e.n_reals = 5;
    for (int k = 0; k < 5; ++k) e.reals[k] = v[k];
    weld_ent_add(&e);
}

void store_polyline(const std::vector<MergeSegItem>& items, int first, int last)
{
    const MergeSegItem& src = items[first];
    // One point more than segments: items 7..9 make 4 points and 8 reals. Each segment starts
    // where the one before it ends, so the start points and the last end are enough.
    int points = last - first + 2;
    if (2 * points > ENT_MAX_REALS) return;
    EntityRecord e;
    std::memset(&e, 0, sizeof e);
    e.type = ENT_LINE;
    e.colour = src.entity->colour, e.line_type = src.entity->line_type, e.level = src.entity->level;
    e.n_ints = 2;
    e.ints[0] = (int16_t)points;
    e.ints[1] = (int16_t)ent_int(src.entity, 1);
    for (int j = first; j <= last; ++j) {
        e.reals[e.n_reals++] = items[j].s.x1;
        e.reals[e.n_reals++] = items[j].s.y1;
    }
    e.reals[e.n_reals++] = items[last].s.x2;
    e.reals[e.n_reals++] = items[last].s.y2;
    weld_ent_add(&e);
}

} // namespace

double ed_norm_angle(double a)
{
    // Taking 360 from an infinite value leaves it infinite, so the loops below would not end; NaN
    // would pass through them unchanged.
    if (!std::isfinite(a)) return 0;
    while (a > 360) a -= 360;
    while (a < 0) a += 360;
    return a;
}

void ed_merge_seg_key(const MergeSeg& s, double* dir, double* intercept)
{
    double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    // Turns the vector into the upper half plane, so a segment drawn from either end gets the same
    // key: (0,0)-(1,1) and (1,1)-(0,0) both have direction pi/4.
    if (dy < 0) dx = -dx, dy = -dy;
    else if (dy == 0 && dx < 0) dx = -dx;
    double len = std::sqrt(dx * dx + dy * dy);
    // Without a length the division below would give NaN, which matches nothing; the point gets
    // the key of a horizontal line through it.
    if (len == 0) {
        *dir = 0, *intercept = s.y1;
        return;
    }
    // Rounding can carry the quotient just past 1 or -1, where acos returns NaN, so it is clamped.
    double c = dx / len;
    *dir = std::acos(c > 1 ? 1 : (c < -1 ? -1 : c));
    double deg = *dir * 180 / kPi;
    // Divides by the larger of the two differences, which is never near zero compared with the
    // length. The vertical (3,0)-(3,5) gives 3 - 0 * 0 / 5 = 3, where a y-intercept would divide
    // by 0.
    if (deg >= 45 && deg < 135) *intercept = s.x1 - dx * s.y1 / dy;
    else *intercept = s.y1 - s.x1 * dy / dx;
}

int ed_merge_on_seg(const MergeSeg& s, double px, double py)
{
    double a = dist(s.x1, s.y1, s.x2, s.y2), b = dist(s.x1, s.y1, px, py), c = dist(s.x2, s.y2, px, py);
    // By the squares of the sides, the foot of the perpendicular falls beyond an end. For
    // (0,0)-(10,0) and the point (12,0), b * b - c * c = 144 - 4 = 140, more than 100. A segment
    // of no length holds no point.
    if (a == 0 || c * c - b * b > a * a || a * a < b * b - c * c) return 0;
    if (b == 0 || c == 0) return 2;
    double d = (a + b + c) / 2;
    // A point on the line gives a product of about 0 that rounding may make
    // slightly negative: it counts as 0.
    double product = d * (d - a) * (d - b) * (d - c);
    // The product is the squared area of the triangle by Heron's formula, and twice the area over
    // the base is the distance from the line. The point (4,3) over (0,0)-(10,0) has area 15 and so
    // height 3.
    double height = product > 0 ? 2 * std::sqrt(product) / a : 0;
    return height < geo_tol_zero ? 1 : 0;
}

void ed_merge_arcs(EntityNode* first, EntityNode* stop)
{
    ArcPass p;
    for (EntityNode* n = first; n && n != stop; n = n->older) {
        if (n->type != ENT_ARC) continue;
        double r[5];
        ent_get_reals(n, r, 5);
        push(p.items, MergeArcItem{UNTOUCHED, n, 0, r[0], r[1], r[2], r[3], r[4]});
    }
    for (size_t i = 0; i < p.items.size(); ++i) {
        if (p.items[i].grouped || p.items[i].state == REPLACED) continue;
        p.items[i].grouped = 1;
        p.group.clear();
        push(p.group, (int)i);
        for (size_t j = i + 1; j < p.items.size(); ++j) {
            MergeArcItem& o = p.items[j];
            // Only the radius decides here; the centres are compared for each pair below, so one
            // group can hold arcs of several circles.
            if (o.grouped || o.state == REPLACED || !(std::fabs(o.r - p.items[i].r) < geo_tol_zero)) continue;
            o.grouped = 1;
            push(p.group, (int)j);
        }
        for (bool changed = true; changed;) {
            changed = false;
            for (size_t a = 0; a < p.group.size(); ++a)
                for (size_t b = a + 1; b < p.group.size(); ++b) {
                    int k = p.group[a], l = p.group[b];
                    // These references must not be used after pair, which can append to items and
                    // move them.
                    const MergeArcItem &ik = p.items[k], &il = p.items[l];
                    if (ik.state == REPLACED || il.state == REPLACED) continue;
                    if (!(std::fabs(ik.cx - il.cx) < geo_tol_zero && std::fabs(ik.cy - il.cy) < geo_tol_zero)) continue;
                    if (p.pair(k, l)) changed = true;
                }
        }
    }
    for (const MergeArcItem& it : p.items)
        if (it.state == NEW) store_arc(it);
}

void ed_merge_lines(EntityNode* first, EntityNode* stop)
{
    LinePass p;
    for (EntityNode* n = first; n && n != stop; n = n->older) {
        if (n->type != ENT_LINE) continue;
        int points = ent_int(n, 0);
        // Fewer than two points make no segment, and an entity with fewer reals than its point
        // count calls for is skipped.
        if (points < 2 || n->n_reals < 2 * points) continue;
        std::vector<double> r(2 * (size_t)points);
        ent_get_reals(n, r.data(), 2 * points);
        // Four points read when items holds 7 entries become segments 7..9, as 7 + 4 - 2 = 9.
        int start = (int)p.items.size(), end = start + points - 2;
        for (int j = 0; j + 1 < points; ++j) {
            MergeSegItem it{UNTOUCHED, n, 0, {r[2 * j], r[2 * j + 1], r[2 * j + 2], r[2 * j + 3]}, 0, 0, start, end};
            ed_merge_seg_key(it.s, &it.dir, &it.intercept);
            push(p.items, it);
        }
    }
    if (p.items.empty()) return;
    int total = (int)p.items.size();
    dlg_progress_open(1, msg_text(MSG(6361)));
    progress_total = total;
    progress_step = total > 20000 ? 1 : total > 10000 ? 2 : total > 5000 ? 5 : total > 2000 ? 10 : 20;
    progress_next = progress_step;
    for (size_t i = 0; i < p.items.size(); ++i) {
        if (p.items[i].grouped || p.items[i].state == REPLACED) continue;
        p.direction.clear();
        double dir = p.items[i].dir;
        push(p.direction, (int)i);
        for (size_t j = i + 1; j < p.items.size(); ++j) {
            const MergeSegItem& o = p.items[j];
            if (!o.grouped && o.state != REPLACED && std::fabs(o.dir - dir) < ed_merge_tol_dir) push(p.direction, (int)j);
        }
        // Marks, by item index, what this direction has already put on a line. items grows while
        // groups run, so taken is enlarged before a newer index is looked up.
        std::vector<char> taken(p.items.size(), 0);
        for (size_t a = 0; a < p.direction.size(); ++a) {
            int s = p.direction[a];
            if (s >= (int)taken.size()) taken.resize(p.items.size(), 0);
            if (taken[s] || p.items[s].state == REPLACED) continue;
            p.collinear.clear();
            push(p.collinear, s);
            taken[s] = 1;
            for (size_t b = a + 1; b < p.direction.size(); ++b) {
                int t = p.direction[b];
                if (t >= (int)taken.size()) taken.resize(p.items.size(), 0);
                if (taken[t] || p.items[t].state == REPLACED) continue;
                if (!(std::fabs(p.items[t].intercept - p.items[s].intercept) < geo_tol_zero)) continue;
                taken[t] = 1;
                push(p.collinear, t);
            }
            // Set before the passes run, so that copies made of these segments inherit the mark
            // and open no group of their own.
            for (int c : p.collinear) p.items[c].grouped = 1;
            // Leaving here skips the storing loop at the end, so the work done so far is discarded
            // with p.
            if (dlg_progress_step((int)i)) {
                dlg_progress_update(0, 0);
                return;
            }
            p.run_group();
            taken.resize(p.items.size(), 0);
            // The passes may have appended copies to collinear and direction; unmarked, they would
            // start the same line again.
            for (int c : p.collinear) taken[c] = 1;
        }
    }
    dlg_progress_update(0, 0);
    // Steps from polyline to polyline, since first and last are the same in all items of one.
    // Polylines that were not changed are UNTOUCHED and are not stored a second time.
    for (size_t j = 0; j < p.items.size(); j = (size_t)p.items[j].last + 1) {
        bool all_new = true;
        for (int k = p.items[j].first; k <= p.items[j].last; ++k) all_new = all_new && p.items[k].state == NEW;
        if (all_new) store_polyline(p.items, p.items[j].first, p.items[j].last);
    }
}

void ed_merge_install()
{
    // The list head is read when the action runs, not at installation, so each call starts from
    // the head of that moment.
    sys_hidden_actions.merge_arcs = [](int) { ed_merge_arcs(ent_list_head, nullptr); };
    sys_hidden_actions.merge_lines = [](int) { ed_merge_lines(ent_list_head, nullptr); };
}
