// The Boolean driver: the operands on one pool, the kernel's phases in
// order, the tool's parts joined to the target's chain, what lies outside
// removed; a failure gives both operands back as they were.
#include "solidops/bool_run.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "solidops/bool_driver.h"

#include <cmath>
#include "model2d/geo_kernel.h"
#include "solid3d/input/sol_hover.h"
#include "solidops/kernel/bool_contact.h"

static void append_chain(SolidRecord* target_root, SolidRecord* tool_root)
{
    SolidRecord* p = target_root;
    while (p->next_part) p = p->next_part;
    p->next_part = tool_root;
}

static OperandLink* link_add(SolidRecord* s)
{
    OperandLink* a = (OperandLink*)realloc(s->links, sizeof(OperandLink) * (size_t)(s->link_count + 1));
    if (!a) return nullptr;
    s->links = a;
    OperandLink* l = &a[s->link_count++];
    *l = OperandLink{};
    return l;
}

int bool_add_links(int kind, int feature, const Point3D* feature_point, SolidRecord* target_root,
                   SolidRecord* tool_root)
{
    OperandLink* t = link_add(target_root);
    if (!t) return -1;
    t->flags = (kind & 0x3f) | 0x40;
    t->operand_id = tool_root->id;
    t->operand = tool_root;
    OperandLink* o = link_add(tool_root);
    if (!o) return -1;
    o->flags = kind & 0x3f;
    o->operand_id = target_root->id;
    o->word3 = feature;
    if ((feature & 1) && feature_point) o->point = *feature_point;
    o->operand = target_root;
    target_root->op_word4 |= 0x4;
    tool_root->op_word4 |= 0x4;
    return 0;
}

void bool_flip_normals(SolidRecord* chain)
{
    for (SolidRecord* p = chain; p; p = p->next_part)
        for (MeshFace* f = p->faces ? p->faces->next : nullptr; f; f = f->next) {
            if (f->bool_state == BF_REPLACED) continue;
            f->normal = Point3D{-f->normal.x, -f->normal.y, -f->normal.z};
        }
}

// The removal of what lies outside: a flood from the vertices marked to go
// over the faces round each vertex, faces_at(v, fn) giving them to fn, up to
// the vertices on the cut.  What it reaches depends only on which faces lie
// round each vertex, not on their order.
template <typename FacesAt> static void remove_outside_by(int keep_new, SolidRecord* root, FacesAt faces_at)
{
    uint8_t* m = root->vertex_marks;
    int n = root->vertex_count;
    for (int i = 0; i < n; i++) {
        if (m[i] & BV_ON_CUT) m[i] &= (uint8_t)~BV_DISCARD;
        m[i] &= (uint8_t)~BV_VISITED;
    }
    std::vector<int32_t> stack;
    for (int i = 0; i < n; i++) {
        if (!(m[i] & BV_DISCARD) || (m[i] & BV_VISITED)) continue;
        stack.push_back(i);
        m[i] |= BV_VISITED | BV_DISCARD;
        while (!stack.empty()) {
            int32_t v = stack.back();
            stack.pop_back();
            faces_at(v, [&](MeshFace* f) {
                if (f->bool_state != BF_ORDINARY && f->bool_state != BF_KEPT_NEW) return;
                if (!(keep_new && f->bool_state == BF_KEPT_NEW)) f->bool_state = BF_REPLACED;
                for (int j = 0; j < f->n_vertices; j++) {
                    int32_t x = f->vertex_index[j];
                    if (m[x] & (BV_VISITED | BV_ON_CUT)) continue;
                    m[x] |= BV_VISITED | BV_DISCARD;
                    stack.push_back(x);
                }
            });
        }
    }
    for (int i = 0; i < n; i++) m[i] = (m[i] & BV_DISCARD) ? 0 : (uint8_t)(m[i] & BV_IN_USE);
}

// The faces round vertex v by root's index.
template <typename Fn> static void indexed_faces_at(SolidRecord* root, int32_t v, Fn fn)
{
    const BoolWork& w = root->bool_work[v];
    for (int k = 0; k < w.count; k++) fn(w.faces[k]);
}

void bool_remove_outside(int keep_new, SolidRecord* root)
{
    remove_outside_by(keep_new, root, [root](int32_t v, auto fn) { indexed_faces_at(root, v, fn); });
}

double bool_loop_along_normal(const MeshFace* f, int at, int k, const Point3D* vx)
{
    double nx = 0, ny = 0, nz = 0;
    if (k > 0) {
        // Each corner read once: the end of one edge starts the next.
        const int32_t* loop = f->vertex_index + at;
        const Point3D first = vx[loop[0]];
        Point3D a = first;
        for (int i = 0; i < k; i++) {
            const Point3D b = i + 1 == k ? first : vx[loop[i + 1]];
            nx += (a.y - b.y) * (a.z + b.z);
            ny += (a.z - b.z) * (a.x + b.x);
            nz += (a.x - b.x) * (a.y + b.y);
            a = b;
        }
    }
    return nx * f->normal.x + ny * f->normal.y + nz * f->normal.z;
}

// 1 when every edge of the faces kept (state other than removed) is used
// once each way, each loop turned to run about its face's outward normal
// (reversed when flip: the tool's faces of a difference); 0 when not or when
// no face is kept.
// Calls face_fn (face) for every face kept of the chains and edge_fn (face,
// i, j) for each of its edges, from corner i to corner j (positions in its
// vertex list) as the edge runs about the face's outward normal.
template <typename FaceFn, typename EdgeFn>
static void kept_edges(SolidRecord* const* chains, const int* flip, int n, const Point3D* vx, FaceFn face_fn,
                       EdgeFn edge_fn)
{
    for (int c = 0; c < n; c++)
        for (SolidRecord* p = chains[c]; p; p = p->next_part)
            for (MeshFace* f = p->faces ? p->faces->next : nullptr; f; f = f->next) {
                if ((f->bool_state & 7) == BF_REPLACED) continue;
                face_fn(f);
                int at = 0;
                for (int l = 0; l < f->n_loops; l++) {
                    int k = f->loop_sizes[l];
                    double along = bool_loop_along_normal(f, at, k, vx);
                    if (flip[c]) along = -along;
                    bool reverse = l == 0 ? along < 0 : along > 0;
                    for (int i = 0; i < k; i++) {
                        int a = at + i, b = at + (i + 1 == k ? 0 : i + 1);
                        if (reverse) std::swap(a, b);
                        edge_fn(f, a, b);
                    }
                    at += k;
                }
            }
}

// The edges of a mesh by open addressing, each under its two vertices (the
// lower in the high half) with the ways round it has been seen; its arrays
// are kept for the next check.
class EdgeSides {
public:
    void clear(size_t directed)
    {
        size_t room = 64;
        while (room < directed) room *= 2;
        keys_.assign(room, kEmpty);
        sides_.resize(room);
        empty_sides_ = 0;
        entries_ = both_ = 0;
    }
    // The edge from a to b; false when it was there already.
    bool add(int32_t a, int32_t b)
    {
        const uint8_t side = a < b ? 1 : a > b ? 2 : 3;
        const uint64_t k = (uint64_t)(uint32_t)std::min(a, b) << 32 | (uint32_t)std::max(a, b);
        uint8_t* seen = &empty_sides_;
        if (k != kEmpty) {
            size_t at = (size_t)((k * 0x9E3779B97F4A7C15ull) >> 20) & (keys_.size() - 1);
            while (keys_[at] != kEmpty && keys_[at] != k) at = (at + 1) & (keys_.size() - 1);
            if (keys_[at] == kEmpty) {
                keys_[at] = k;
                sides_[at] = 0;
            }
            seen = &sides_[at];
        }
        if (*seen & side) return false;
        if (!*seen) entries_++;
        *seen |= side;
        if (*seen == 3) both_++;
        return true;
    }
    // true when every edge added was added both ways round.
    bool each_both_ways() const { return entries_ == both_; }

private:
    static constexpr uint64_t kEmpty = ~(uint64_t)0;
    std::vector<uint64_t> keys_;
    std::vector<uint8_t> sides_;
    uint8_t empty_sides_ = 0;
    size_t entries_ = 0, both_ = 0;
};

// Every directed edge once and its reverse once: no edge repeats, and the
// reverse of each is among them.
static int closed_by_index(SolidRecord* const* chains, const int* flip, int n, const Point3D* vx)
{
    static std::vector<std::pair<int32_t, int32_t>> edges;
    static EdgeSides set;
    edges.clear();
    int faces = 0;
    kept_edges(chains, flip, n, vx, [&](MeshFace*) { faces++; },
               [&](MeshFace* f, int a, int b) { edges.push_back({f->vertex_index[a], f->vertex_index[b]}); });
    if (!faces) return 0;
    set.clear(edges.size());
    for (const auto& [a, b] : edges)
        if (!set.add(a, b)) return 0;
    return set.each_both_ways() ? 1 : 0;
}

static int find_set(std::vector<int>& up, int x)
{
    while (up[x] != x) x = up[x] = up[up[x]];
    return x;
}

// Corners of kept faces that move onto copies of their vertex: where solids
// touch along an edge, four faces meet there, and each pair of them that
// closes round the edge's ends takes a vertex of its own.
struct VertexCopies {
    std::vector<int32_t> of;   // the vertex each copy repeats
    struct Corner {
        MeshFace* face;
        int at;
        int copy;
    };
    std::vector<Corner> corners;
};

// Most edges of four faces a result may have (each doubles the pairings tried).
static const int kMostPinchedEdges = 8;

// 1 when the faces kept are closed by index once the corners at the ends of
// every edge of four faces are shared out among copies of their vertex (the
// copies in out); 0 when no sharing closes them.
static int share_pinched_corners(SolidRecord* const* chains, const int* flip, int n, const Point3D* vx,
                                 int32_t n_vertices, VertexCopies* out)
{
    std::vector<std::pair<MeshFace*, int>> faces;   // face and its first corner's number
    std::vector<int32_t> vertex;                    // of each corner
    struct Use {
        int from, to;   // corners at the edge's start and end, as it runs about the normal
    };
    std::map<std::pair<int32_t, int32_t>, std::vector<Use>> directed;
    kept_edges(
        chains, flip, n, vx,
        [&](MeshFace* f) {
            faces.push_back({f, (int)vertex.size()});
            for (int i = 0; i < f->n_vertices; i++) vertex.push_back(f->vertex_index[i]);
        },
        [&](MeshFace* f, int a, int b) {
            const int base = faces.back().second;
            directed[{f->vertex_index[a], f->vertex_index[b]}].push_back({base + a, base + b});
        });
    std::vector<std::pair<int32_t, int32_t>> pinched;
    for (auto& [e, uses] : directed) {
        auto back = directed.find({e.second, e.first});
        size_t m = back == directed.end() ? 0 : back->second.size();
        if (uses.size() == 1 && m == 1) continue;
        if (uses.size() != 2 || m != 2) return 0;
        if (e.first < e.second) pinched.push_back(e);
    }
    if (pinched.empty() || pinched.size() > (size_t)kMostPinchedEdges) return 0;
    std::vector<int> up(vertex.size());
    for (unsigned choice = 0; choice < (1u << pinched.size()); choice++) {
        for (size_t i = 0; i < up.size(); i++) up[i] = (int)i;
        auto join = [&up](int a, int b) { up[(size_t)find_set(up, a)] = find_set(up, b); };
        for (auto& [e, uses] : directed) {
            const std::vector<Use>& back = directed.at({e.second, e.first});
            int swap = 0;
            if (uses.size() == 2) {
                std::pair<int32_t, int32_t> key = {std::min(e.first, e.second), std::max(e.first, e.second)};
                size_t bit = (size_t)(std::lower_bound(pinched.begin(), pinched.end(), key) - pinched.begin());
                swap = (int)((choice >> bit) & 1u);
            }
            for (size_t u = 0; u < uses.size(); u++) {
                const Use& w = back[swap ? uses.size() - 1 - u : u];
                join(uses[u].from, w.to);
                join(uses[u].to, w.from);
            }
        }
        // The first fan of corners round a vertex keeps it, each other fan
        // gets a copy.
        std::map<int, int32_t> fan_vertex;
        std::map<int32_t, int> first_fan;
        std::vector<int32_t> now(vertex.size());
        VertexCopies copies;
        for (size_t c = 0; c < vertex.size(); c++) {
            int fan = find_set(up, (int)c);
            auto seen = fan_vertex.find(fan);
            if (seen == fan_vertex.end()) {
                int32_t v = vertex[c];
                if (first_fan.emplace(v, fan).second) seen = fan_vertex.emplace(fan, v).first;
                else {
                    seen = fan_vertex.emplace(fan, n_vertices + (int32_t)copies.of.size()).first;
                    copies.of.push_back(v);
                }
            }
            now[c] = seen->second;
        }
        std::map<std::pair<int32_t, int32_t>, int> count;
        for (auto& [e, uses] : directed)
            for (const Use& u : uses) count[{now[(size_t)u.from], now[(size_t)u.to]}]++;
        bool closed = true;
        for (auto& [e, k] : count) {
            auto back = count.find({e.second, e.first});
            if (k != 1 || back == count.end() || back->second != 1) closed = false;
        }
        if (!closed) continue;
        for (auto& [f, base] : faces)
            for (int i = 0; i < f->n_vertices; i++)
                if (now[(size_t)(base + i)] >= n_vertices)
                    copies.corners.push_back({f, i, (int)(now[(size_t)(base + i)] - n_vertices)});
        *out = std::move(copies);
        return 1;
    }
    return 0;
}

// The target's vertices the tool's were merged into: they lie on both
// surfaces, so that what lies outside is never removed across them.
static std::vector<int32_t> merged_vertices(SolidRecord* tr)
{
    std::vector<int32_t> out;
    for (int m = 0; m < bool_map_count(tr); m++) out.push_back(tr->bool_pairs[2 * m + 1]);
    return out;
}

static void retessellate(MeshFace* f);

// Puts the copies into the pool and their corners onto them.
static void give_corners_their_copies(SolidRecord* tr, const VertexCopies& copies)
{
    std::vector<int32_t> made;
    for (int32_t v : copies.of) {
        Point3D p = tr->vertices[v];
        made.push_back(bool_vertex_add(&p, tr));
    }
    for (const VertexCopies::Corner& c : copies.corners) {
        if (made[(size_t)c.copy] < 0) continue;
        c.face->vertex_index[c.at] = made[(size_t)c.copy];
        retessellate(c.face);
    }
}

// The faces round each vertex of a result as an index of them would have
// them, from the index the pass made: the pass makes faces but changes no
// face's corners, so that the target's faces it started with lie round the
// same vertices (the target's own, below the pool's base) and only the
// faces made since and the tool's faces on merged vertices are entered
// here.  Building a whole index again would walk the whole result.  Where
// the pass's index left out the target's faces away from the operands' box,
// the faces round the vertices there are not known, and a removal that
// reaches one is made again over a whole index.
class ResultFaces {
public:
    // false when the pass's index cannot serve (there is none, a target's
    // face it has lies on vertices past the base, or a vertex of the
    // target's own was merged away); the marks of the vertices in use are
    // set as an index sets them.
    bool make(SolidRecord* tr, SolidRecord* sr)
    {
        tr_ = tr;
        base_ = bool_pool_base(tr);
        const int32_t n = tr->vertex_count;
        if (!tr->bool_work || base_ < 0 || base_ > n) return false;
        // The tool's vertices merged into the target's lie above the base.
        for (int32_t k = 0; tr->bool_pairs && k < bool_map_count(tr); k++)
            if (tr->bool_pairs[2 * k] < base_) return false;
        entries_.clear();
        incomplete_ = false;
        near_ = bool_index_near(tr);
        // (An index made on falling back sets the marks again.)
        uint8_t* m = tr->vertex_marks;
        for (int32_t i = 0; i < n; i++) m[i] &= (uint8_t)~BV_IN_USE;
        SolidRecord* chains[2] = {tr, sr};
        for (int c = 0; c < 2; c++)
            for (SolidRecord* p = chains[c]; p; p = p->next_part)
                for (MeshFace* f = p->faces ? p->faces->next : nullptr; f; f = f->next) {
                    if (f->bool_state == BF_REPLACED) continue;
                    const int known = c == 0 ? indexed(f) : 0;
                    for (int i = 0; i < f->n_vertices; i++) {
                        const int32_t v = f->vertex_index[i];
                        if (v < 0 || v >= n) continue;
                        m[v] |= BV_IN_USE;
                        if (known == 0) entries_.push_back({v, f});
                        else if (known == 1 && v >= base_) return false;
                    }
                }
        first_.assign((size_t)n + 1, 0);
        for (const auto& [v, f] : entries_) first_[(size_t)v + 1]++;
        for (int32_t v = 0; v < n; v++) first_[(size_t)v + 1] += first_[(size_t)v];
        faces_.resize(entries_.size());
        fill_.assign(first_.begin(), first_.end() - 1);
        for (const auto& [v, f] : entries_) faces_[(size_t)fill_[(size_t)v]++] = f;
        return true;
    }
    // The faces round v; a vertex whose faces the pass's index does not all
    // have gives none and leaves the faces incomplete.
    template <typename Fn> void each(int32_t v, Fn fn)
    {
        if (v < base_) {
            if (near_ && !near_[v]) {
                incomplete_ = true;
                return;
            }
            indexed_faces_at(tr_, v, fn);
        }
        for (int32_t k = first_[(size_t)v]; k < first_[(size_t)v + 1]; k++) fn(faces_[(size_t)k]);
    }
    // true when a vertex was asked for whose faces are not all known.
    bool incomplete() const { return incomplete_; }

private:
    // Whether a target's face is one the pass's index has (1) or not (0),
    // looked for under its first corner whose faces the index has all; -1
    // when it has none such (the face lies away from the box, and the faces
    // round its corners are not looked up).  A face the pass began with has
    // its corners below the base.
    int indexed(const MeshFace* f) const
    {
        for (int i = 0; i < f->n_vertices; i++) {
            const int32_t v = f->vertex_index[i];
            if (v < 0 || v >= base_) return 0;
            if (near_ && !near_[v]) continue;
            const BoolWork& w = tr_->bool_work[v];
            return std::find(w.faces, w.faces + w.count, f) != w.faces + w.count ? 1 : 0;
        }
        return f->n_vertices > 0 ? -1 : 0;
    }
    SolidRecord* tr_ = nullptr;
    int32_t base_ = 0;
    const uint8_t* near_ = nullptr;   // see bool_index_near
    bool incomplete_ = false;
    std::vector<std::pair<int32_t, MeshFace*>> entries_;
    std::vector<int32_t> first_, fill_;
    std::vector<MeshFace*> faces_;
};

// What the result would be: the tool's faces on merged vertices, what lies
// outside removed; 1 when that is closed by index, also when it closes with
// the corners of copies.  A closed result keeps the faces removed and the
// vertex marks as the removal leaves them (the tool's faces go back to their
// own vertices); an open one leaves everything as it was.
static int result_closed(SolidRecord* tr, SolidRecord* sr, int kind, VertexCopies* copies)
{
    // Kept for the next check, as the run makes one after the other.  The
    // removal is the one step that changes faces' states: those it removes
    // are kept with their states before.
    static std::vector<std::pair<MeshFace*, uint8_t>> states;
    static std::vector<std::pair<int32_t*, int32_t>> indices;
    static std::vector<uint8_t> marks;
    states.clear();
    indices.clear();
    SolidRecord* chains[2] = {tr, sr};
    const BoolMergeMap merged(tr);
    for (SolidRecord* p = sr; p && !merged.empty(); p = p->next_part)
        for (MeshFace* f = p->faces ? p->faces->next : nullptr; f; f = f->next) {
            if (f->bool_state == BF_REPLACED) continue;
            for (int i = 0; i < f->n_vertices; i++) {
                int32_t to = merged.find(f->vertex_index[i]);
                if (to < 0) continue;
                indices.push_back({&f->vertex_index[i], f->vertex_index[i]});
                f->vertex_index[i] = to;
            }
        }
    marks.assign(tr->vertex_marks, tr->vertex_marks + tr->vertex_count);
    const std::vector<int32_t> shared = merged_vertices(tr);
    auto remove_outside = [tr, &shared](auto faces_at) {
        for (int32_t v : shared) tr->vertex_marks[v] |= BV_ON_CUT;
        remove_outside_by(0, tr, [&faces_at](int32_t v, auto fn) {
            faces_at(v, [&fn](MeshFace* f) {
                if (f->bool_state == BF_ORDINARY || f->bool_state == BF_KEPT_NEW) states.push_back({f, f->bool_state});
                fn(f);
            });
        });
    };
    static ResultFaces faces;
    bool by_pass = faces.make(tr, sr);
    if (by_pass) {
        remove_outside([](int32_t v, auto fn) { faces.each(v, fn); });
        if (faces.incomplete()) {
            // The removal reached faces the pass's index left out: it is
            // undone and made again over a whole index.
            for (auto& [f, st] : states) f->bool_state = st;
            states.clear();
            std::copy(marks.begin(), marks.end(), tr->vertex_marks);
            by_pass = false;
        }
    }
    if (!by_pass) {
        bool_index_faces(tr, nullptr);
        bool_index_faces(sr, tr);
        remove_outside([tr](int32_t v, auto fn) { indexed_faces_at(tr, v, fn); });
    }
    const int flip[2] = {0, (kind & 1) ? 0 : 1};
    int ok = closed_by_index(chains, flip, 2, tr->vertices);
    if (!ok) ok = share_pinched_corners(chains, flip, 2, tr->vertices, tr->vertex_count, copies);
    bool_free_work_lists(tr);
    if (!ok) {
        std::copy(marks.begin(), marks.end(), tr->vertex_marks);
        for (auto& [f, st] : states) f->bool_state = st;
    }
    for (auto& [at, v] : indices) *at = v;
    return ok;
}

// The shells of a chain that no intersection curve touches, in the order
// of the numbers their vertex sets go by, each with its faces in face order:
// shell k has the faces from first[k] to first[k + 1].  The arrays are kept
// for the next Boolean.
struct Shells {
    std::vector<MeshFace*> faces;
    std::vector<size_t> first;
    size_t count() const { return first.size() - 1; }
};

static const Shells& shells_of(SolidRecord* chain, int32_t n_vertices)
{
    // Each face as the set of its first corner (-1 with no corner) and
    // whether the Boolean touched it: the faces are read once, as their sets
    // are joined.
    struct Face {
        MeshFace* face;
        int set;
        bool touched;
    };
    static std::vector<int> up, shell_at;
    static std::vector<Face> faces;
    static std::vector<uint8_t> rank;
    static std::vector<uint8_t> seen;   // by set: 1 an untouched face, 2 a touched one
    static Shells out;
    up.resize((size_t)n_vertices);
    for (int i = 0; i < n_vertices; i++) up[i] = i;
    rank.assign((size_t)n_vertices, 0);
    faces.clear();
    for (SolidRecord* p = chain; p; p = p->next_part)
        for (MeshFace* f = p->faces ? p->faces->next : nullptr; f; f = f->next) {
            const int n = f->n_vertices;
            const int32_t* at = f->vertex_index;
            faces.push_back({f, n >= 1 ? at[0] : -1, f->bool_state != BF_ORDINARY});
            // the sets of its corners joined, each under the one of higher
            // rank, so that no set is followed far
            int a = n > 1 ? find_set(up, at[0]) : 0;
            for (int i = 1; i < n; i++) {
                int b = find_set(up, at[i]);
                if (a == b) continue;
                if (rank[(size_t)a] < rank[(size_t)b]) std::swap(a, b);
                up[(size_t)b] = a;
                if (rank[(size_t)a] == rank[(size_t)b]) rank[(size_t)a]++;
            }
        }
    // A set is a shell's when a face lies on it; the shells given are those
    // of no touched face, by the numbers of their sets.
    seen.assign((size_t)n_vertices, 0);
    bool untouched = false;
    for (Face& x : faces) {
        if (x.set < 0) continue;
        x.set = find_set(up, x.set);
        seen[(size_t)x.set] |= x.touched ? 2 : 1;
    }
    for (const Face& x : faces)
        if (x.set >= 0 && seen[(size_t)x.set] == 1) {
            untouched = true;
            break;
        }
    out.first.assign(1, 0);
    out.faces.clear();
    if (!untouched) return out;
    shell_at.assign((size_t)n_vertices, -1);
    for (int r = 0; r < n_vertices; r++)
        if (seen[(size_t)r] == 1) {
            shell_at[(size_t)r] = (int)out.first.size() - 1;
            out.first.push_back(0);
        }
    // Each shell's room in the one array of faces, filled in face order.
    for (const Face& x : faces)
        if (x.set >= 0 && shell_at[(size_t)x.set] >= 0) out.first[(size_t)shell_at[(size_t)x.set] + 1]++;
    for (size_t k = 1; k < out.first.size(); k++) out.first[k] += out.first[k - 1];
    static std::vector<size_t> fill;
    fill.assign(out.first.begin(), out.first.end() - 1);
    out.faces.resize(out.first.back());
    for (const Face& x : faces)
        if (x.set >= 0 && shell_at[(size_t)x.set] >= 0) out.faces[fill[(size_t)shell_at[(size_t)x.set]]++] = x.face;
    return out;
}

// Ray parity of a point against the faces of a chain as they were before
// this Boolean (states 0 and 2): 1 inside, 0 outside, -1 undecidable (the
// point on the surface, or every ray grazing an edge).
static int point_inside(const Point3D& p, SolidRecord* chain, const Point3D* vx)
{
    static const Point3D dirs[] = {{0.5773, 0.5774, 0.5775}, {0.8017, -0.2672, 0.5345}, {-0.3015, 0.9045, 0.3015},
                                   {0.1961, 0.1961, -0.9608}, {-0.7071, -0.5, 0.5}};
    double tol = 10 * sol_tol_dist;
    for (const Point3D& d : dirs) {
        int crossings = 0;
        bool graze = false;
        for (SolidRecord* q = chain; q && !graze; q = q->next_part)
            for (MeshFace* f = q->faces ? q->faces->next : nullptr; f && !graze; f = f->next) {
                int st = f->bool_state & 7;
                if (st != BF_ORDINARY && st != BF_REPLACED) continue;
                const Point3D& n = f->normal;
                const Point3D& a = vx[f->vertex_index[0]];
                double h = n.x * (p.x - a.x) + n.y * (p.y - a.y) + n.z * (p.z - a.z);
                double w = n.x * d.x + n.y * d.y + n.z * d.z;
                // the drop axis of the face's projection
                int ax = std::fabs(n.x) > std::fabs(n.y) ? (std::fabs(n.x) > std::fabs(n.z) ? 0 : 2)
                                                         : (std::fabs(n.y) > std::fabs(n.z) ? 1 : 2);
                auto uv = [ax](const Point3D& x, double& u, double& v) {
                    u = ax == 0 ? x.y : x.x;
                    v = ax == 2 ? x.y : x.z;
                };
                double t;
                Point3D x;
                if (std::fabs(h) < tol) {
                    x = p;   // the point in the face's plane: on the surface when inside the face
                    t = 0;
                } else {
                    if (std::fabs(w) < 1e-9) continue;
                    t = -h / w;
                    if (t <= 0) continue;
                    x = Point3D{p.x + d.x * t, p.y + d.y * t, p.z + d.z * t};
                }
                double px, py;
                uv(x, px, py);
                int inside = 0, at = 0;
                bool near = false;
                for (int l = 0; l < f->n_loops; l++) {
                    int k = f->loop_sizes[l];
                    for (int i = 0; i < k; i++) {
                        double x1, y1, x2, y2;
                        uv(vx[f->vertex_index[at + i]], x1, y1);
                        uv(vx[f->vertex_index[at + (i + 1) % k]], x2, y2);
                        double ex = x2 - x1, ey = y2 - y1, len = std::sqrt(ex * ex + ey * ey);
                        if (len > 0) {
                            double s = ((px - x1) * ex + (py - y1) * ey) / (len * len);
                            double cx = x1 + ex * s - px, cy = y1 + ey * s - py;
                            if (s > -tol && s < 1 + tol && std::sqrt(cx * cx + cy * cy) < tol) near = true;
                        }
                        if ((y1 > py) != (y2 > py) && px < x1 + (py - y1) * ex / ey) inside ^= 1;
                    }
                    at += k;
                }
                if (near) {
                    if (t == 0) return -1;
                    graze = true;
                } else if (inside) {
                    if (t == 0) return -1;
                    crossings++;
                }
            }
        if (!graze) return crossings & 1;
    }
    return -1;
}

// 1 when the point lies on a face of the chain as it was before this
// Boolean (states 0 and 2), within ten times the distance tolerance.
static int on_surface(const Point3D& p, SolidRecord* chain, const Point3D* vx)
{
    double tol = 10 * sol_tol_dist;
    for (SolidRecord* q = chain; q; q = q->next_part)
        for (MeshFace* f = q->faces ? q->faces->next : nullptr; f; f = f->next) {
            int st = f->bool_state & 7;
            if ((st != BF_ORDINARY && st != BF_REPLACED) || f->n_vertices < 3) continue;
            const Point3D& n = f->normal;
            const Point3D& a = vx[f->vertex_index[0]];
            if (std::fabs(n.x * (p.x - a.x) + n.y * (p.y - a.y) + n.z * (p.z - a.z)) >= tol) continue;
            int plane = std::fabs(n.z) >= std::fabs(n.x) && std::fabs(n.z) >= std::fabs(n.y) ? 0
                        : std::fabs(n.y) >= std::fabs(n.x)                                     ? 1
                                                                                               : 2;
            if (bool_point_in_face(f, vx, &p, plane) != 0) return 1;
        }
    return 0;
}

// The points a shell is placed by, in the order they are tried: its
// vertices, the middles of its edges, and a point inside each face (the
// centre of the first corner of its outer loop whose centre lies inside).
// Each is given to fn until it answers true; true then.
template <typename Fn>
static bool each_shell_sample(MeshFace* const* faces, size_t count, const Point3D* vx, Fn fn)
{
    for (size_t j = 0; j < count; j++) {
        const MeshFace* f = faces[j];
        for (int i = 0; i < f->n_vertices; i++)
            if (fn(vx[f->vertex_index[i]])) return true;
    }
    for (size_t j = 0; j < count; j++) {
        const MeshFace* f = faces[j];
        int at = 0;
        for (int l = 0; l < f->n_loops; l++) {
            int k = f->loop_sizes[l];
            for (int i = 0; i < k; i++) {
                const Point3D &a = vx[f->vertex_index[at + i]], &b = vx[f->vertex_index[at + (i + 1) % k]];
                if (fn(Point3D{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2})) return true;
            }
            at += k;
        }
    }
    for (size_t j = 0; j < count; j++) {
        MeshFace* f = faces[j];
        const Point3D& n = f->normal;
        int plane = std::fabs(n.z) >= std::fabs(n.x) && std::fabs(n.z) >= std::fabs(n.y) ? 0
                    : std::fabs(n.y) >= std::fabs(n.x)                                     ? 1
                                                                                           : 2;
        int k = f->n_loops ? f->loop_sizes[0] : 0;
        for (int i = 0; k >= 3 && i < k; i++) {
            const Point3D &a = vx[f->vertex_index[i % k]], &b = vx[f->vertex_index[(i + 1) % k]],
                          &c = vx[f->vertex_index[(i + 2) % k]];
            Point3D m = {(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3};
            if (bool_point_in_face(f, vx, &m, plane) == 1) {
                if (fn(m)) return true;
                break;
            }
        }
    }
    return false;
}

// Untouched shells are kept or dropped by where they lie: a difference keeps
// the target's shells outside the tool and the tool's inside the target (as
// cavities), a union the shells of each outside the other.  A shell lying
// wholly on the other operand's surface is the same surface: a union keeps
// the target's, a difference neither.  -1 when a shell cannot be placed.
// The order the shells come in does not matter: each is placed against the
// other operand's faces before this Boolean (a shell dropped is still one
// of them), and a shell that cannot be placed rolls the whole pass back.
static int place_untouched_shells(SolidRecord* tr, SolidRecord* sr, int kind)
{
    SolidRecord* own[2] = {tr, sr};
    for (int k = 0; k < 2; k++) {
        SolidRecord* other = own[1 - k];
        const Shells& shells = shells_of(own[k], tr->vertex_count);
        for (size_t j = 0; j < shells.count(); j++) {
            MeshFace* const* faces = shells.faces.data() + shells.first[j];
            const size_t count = shells.first[j + 1] - shells.first[j];
            int where = -1;
            bool coincident = true;
            each_shell_sample(faces, count, tr->vertices, [&](const Point3D& p) {
                if (on_surface(p, other, tr->vertices)) return false;
                coincident = false;
                where = point_inside(p, other, tr->vertices);
                return where >= 0;
            });
            if (where < 0 && !coincident) return -1;
            bool keep = coincident ? ((kind & 1) && k == 0)
                                   : (kind & 1) ? !where : (k == 0 ? !where : where);
            if (!keep)
                for (size_t i = 0; i < count; i++) faces[i]->bool_state = BF_REPLACED;
        }
    }
    return 0;
}

// 1 when a vertex of either operand lies on the other's surface: operands
// that the intersection found no curve or contact for touch there (at a
// corner, along an edge, at a cone's tip).
static int operands_touch(SolidRecord* tr, SolidRecord* sr)
{
    SolidRecord* own[2] = {tr, sr};
    for (int k = 0; k < 2; k++)
        for (SolidRecord* p = own[k]; p; p = p->next_part)
            for (MeshFace* f = p->faces ? p->faces->next : nullptr; f; f = f->next) {
                if ((f->bool_state & 7) == BF_REPLACED) continue;
                for (int i = 0; i < f->n_vertices; i++)
                    if (on_surface(tr->vertices[f->vertex_index[i]], own[1 - k], tr->vertices)) return 1;
            }
    return 0;
}

static int join(SolidRecord* tool, SolidRecord* target)
{
    SolidRecord* tr = sol_root_of(target);
    SolidRecord* sr = sol_root_of(tool);
    if (bool_share_pool(tr, sr) != 0) return 0;
    append_chain(tr, sr);
    int32_t id = tr->combo;
    if (!id) {
        id = sol_next_combo + 1;
        sol_next_combo += 2;
    }
    for (SolidRecord* p = tr; p; p = p->next_part) {
        p->root = tr;
        p->root_id = p->root_id_work = tr->id;
        p->combo = p->combo_work = id;
        bool_pool_base(p) = 0;
    }
    return 1;
}

// The vertex lists of the tool's faces the first pass did not make, kept
// across a selective Boolean's first pass.
struct SavedFace {
    MeshFace* face;
    std::vector<int32_t> vertices;
};

static void snapshot_save(SolidRecord* tr, SolidRecord* sr, std::vector<SavedFace>& saved)
{
    int32_t base = bool_pool_base(sr);
    const BoolMergeMap merged(tr);
    for (SolidRecord* p = sr; p; p = p->next_part)
        for (MeshFace* f = p->faces ? p->faces->next : nullptr; f; f = f->next) {
            int st = f->bool_state & 7;
            if (st == BF_MADE || st == BF_KEPT_NEW) continue;
            SavedFace k{f, std::vector<int32_t>(f->vertex_index, f->vertex_index + f->n_vertices)};
            for (int32_t& v : k.vertices) v -= base;
            saved.push_back(std::move(k));
            if (st == BF_REPLACED) continue;
            for (int i = 0; i < f->n_vertices; i++) {
                int32_t to = merged.find(f->vertex_index[i]);
                if (to >= 0) f->vertex_index[i] = to;
            }
        }
}

static void retessellate(MeshFace* f)
{
    f->flags = (uint8_t)((f->flags & ~FACE_TESS_DONE) | FACE_TESS_TODO);
    free(f->triangles);
    f->triangles = nullptr;
}

static void snapshot_restore(SolidRecord* tr, SolidRecord* sr, std::vector<SavedFace>& saved)
{
    tr->vertex_count = bool_pool_base(tr);
    for (SavedFace& k : saved) {
        for (int i = 0; i < k.face->n_vertices && i < (int)k.vertices.size(); i++)
            k.face->vertex_index[i] = k.vertices[i];
        retessellate(k.face);
    }
    for (SolidRecord* p = sr; p; p = p->next_part) bool_pool_base(p) = 0;
    bool_pool_base(tr) = 0;
    bool_map_count(tr) = 0;
    for (SolidRecord* p = tr; p; p = p->next_part)
        for (MeshFace* f = p->faces ? p->faces->next : nullptr; f; f = f->next) retessellate(f);
}

void bool_pick_group_near(SolidRecord* tr, const Point3D* point)
{
    const uint8_t* m = tr->vertex_marks;
    double best = 1e38;
    BoolLoop* kept = nullptr;
    for (BoolLoop* r = tr->bool_loops ? tr->bool_loops->next : nullptr; r; r = r->next)
        for (int i = 0; i < r->count; i++) {
            int32_t v = r->vertices[i];
            if (v < 0 || v >= tr->vertex_count || !(m[v] & BV_IN_USE)) continue;
            const Point3D& q = tr->vertices[v];
            double d = (q.x - point->x) * (q.x - point->x) + (q.y - point->y) * (q.y - point->y) +
                       (q.z - point->z) * (q.z - point->z);
            if (d < best) {
                best = d;
                kept = r;
            }
        }
    for (BoolLoop* r = tr->bool_loops ? tr->bool_loops->next : nullptr; r; r = r->next)
        if (r != kept) r->flags |= 0x01;
}

// Marks every curve record that the piece nearest to the point does not
// reach to be left out on the repeat pass.
static void keep_piece(SolidRecord* tr, SolidRecord* chain, const Point3D* point)
{
    uint8_t* m = tr->vertex_marks;
    for (SolidRecord* p = chain; p; p = p->next_part)
        for (MeshFace* f = p->faces ? p->faces->next : nullptr; f; f = f->next) f->bool_state |= BF_FLOOD;
    double best = 1e38;
    int32_t start = -1;
    for (SolidRecord* p = chain; p; p = p->next_part)
        for (MeshFace* f = p->faces ? p->faces->next : nullptr; f; f = f->next) {
            if ((f->bool_state & 7) == BF_REPLACED) continue;
            for (int i = 0; i < f->n_vertices; i++) {
                int32_t v = f->vertex_index[i];
                if (!(m[v] & BV_IN_USE) || (m[v] & BV_VISITED)) continue;
                const Point3D& q = tr->vertices[v];
                double d = (q.x - point->x) * (q.x - point->x) + (q.y - point->y) * (q.y - point->y) +
                           (q.z - point->z) * (q.z - point->z);
                if (d < best) {
                    best = d;
                    start = v;
                }
            }
        }
    for (int i = 0; i < tr->vertex_count; i++) m[i] &= (uint8_t)~BV_VISITED;
    if (start >= 0) {
        std::vector<int32_t> stack{start};
        m[start] |= BV_VISITED;
        while (!stack.empty()) {
            int32_t v = stack.back();
            stack.pop_back();
            const BoolWork& w = tr->bool_work[v];
            for (int k = 0; k < w.count; k++) {
                MeshFace* f = w.faces[k];
                if (!(f->bool_state & BF_FLOOD) || (f->bool_state & 7) == BF_REPLACED) continue;
                for (int j = 0; j < f->n_vertices; j++) {
                    int32_t x = f->vertex_index[j];
                    if (!(m[x] & BV_IN_USE) || (m[x] & BV_VISITED)) continue;
                    m[x] |= BV_VISITED;
                    stack.push_back(x);
                }
            }
        }
    }
    for (BoolLoop* r = tr->bool_loops ? tr->bool_loops->next : nullptr; r; r = r->next)
        for (int i = 0; i < r->count; i++)
            if (!(m[r->vertices[i]] & BV_VISITED)) {
                r->flags |= 0x01;
                break;
            }
    for (SolidRecord* p = chain; p; p = p->next_part)
        for (MeshFace* f = p->faces ? p->faces->next : nullptr; f; f = f->next)
            f->bool_state &= (uint8_t)~BF_FLOOD;
}

// 1 when no face of the tool's chain is left in a result: a difference
// whose tool keeps no face has taken nothing away.
static int takes_nothing(SolidRecord* tool)
{
    for (SolidRecord* p = tool; p; p = p->next_part)
        for (MeshFace* f = p->faces ? p->faces->next : nullptr; f; f = f->next)
            if ((f->bool_state & 7) != BF_REPLACED) return 0;
    return 1;
}

// Two plane faces of the result that meet along an edge and lie in one
// plane (the sides of two boxes joined on a face they shared whole, a tool
// flush with a side of the target) read as one face: the edge between them
// is not drawn, in the wire frame nor in a projection.  Edges are matched
// by their end points, since the two faces may hold copies of the corners.
static void hide_flat_seams(SolidRecord* root)
{
    const Point3D* vx = root->vertices;
    if (!vx) return;
    const int32_t nv = root->vertex_count;
    auto each_edge = [root, nv](auto fn) {
        for (SolidRecord* p = root; p; p = p->next_part)
            for (MeshFace* f = p->faces ? p->faces->next : nullptr; f; f = f->next) {
                if (!(f->flags & FACE_PLANE)) continue;
                int at = 0;
                for (int l = 0; l < f->n_loops; l++) {
                    const int n = f->loop_sizes[l];
                    for (int i = 0; i < n; i++) {
                        const int32_t ia = f->vertex_index[at + i], ib = f->vertex_index[at + (i + 1 == n ? 0 : i + 1)];
                        if (ia < 0 || ib < 0 || ia >= nv || ib >= nv) continue;
                        fn(f, at + i, ia, ib);
                    }
                    at += n;
                }
            }
    };
    // The points of the edges' ends on a grid of a millionth, numbered as
    // they are met, by a table of open addressing: copies of one corner get
    // one number.
    static std::vector<int32_t> number, used;
    number.assign((size_t)nv, -1);
    used.clear();
    each_edge([&](MeshFace*, int, int32_t ia, int32_t ib) {
        for (int32_t v : {ia, ib})
            if (number[(size_t)v] < 0) {
                number[(size_t)v] = 0;
                used.push_back(v);
            }
    });
    struct Spot {
        long long x, y, z;
        int32_t number;
    };
    static std::vector<Spot> spots;
    size_t room = 64;
    while (room < 2 * used.size()) room *= 2;
    spots.assign(room, Spot{0, 0, 0, -1});
    auto grid = [](double v) { return std::llround(v * 1e6); };
    int32_t count = 0;
    for (int32_t v : used) {
        const Spot s{grid(vx[v].x), grid(vx[v].y), grid(vx[v].z), count};
        uint64_t h = (uint64_t)s.x * 0x9E3779B97F4A7C15ull ^ (uint64_t)s.y * 0xC2B2AE3D27D4EB4Full ^
                     (uint64_t)s.z * 0x165667B19E3779F9ull;
        size_t at = (size_t)(h ^ h >> 31) & (room - 1);
        while (spots[at].number >= 0 && (spots[at].x != s.x || spots[at].y != s.y || spots[at].z != s.z))
            at = (at + 1) & (room - 1);
        if (spots[at].number < 0) {
            spots[at] = s;
            count++;
        }
        number[(size_t)v] = spots[at].number;
    }
    // The sides of the edges by the numbers of their two ends, gathered by
    // the lower number, and by the higher within that.
    struct Side {
        int32_t a, b;
        MeshFace* face;
        int at;
    };
    static std::vector<Side> sides, by_end;
    static std::vector<int32_t> first;
    sides.clear();
    first.assign((size_t)count + 1, 0);
    each_edge([&](MeshFace* f, int at, int32_t ia, int32_t ib) {
        int32_t a = number[(size_t)ia], b = number[(size_t)ib];
        if (b < a) std::swap(a, b);
        sides.push_back({a, b, f, at});
        first[(size_t)a + 1]++;
    });
    for (size_t i = 1; i < first.size(); i++) first[i] += first[i - 1];
    by_end.resize(sides.size());
    for (const Side& s : sides) by_end[(size_t)first[(size_t)s.a]++] = s;
    auto by_b = [](const Side& x, const Side& y) { return x.b < y.b; };
    for (size_t lo = 0, hi; lo < by_end.size(); lo = hi) {
        for (hi = lo + 1; hi < by_end.size() && by_end[hi].a == by_end[lo].a; hi++) {}
        std::sort(by_end.begin() + (long)lo, by_end.begin() + (long)hi, by_b);
        for (size_t i = lo, j; i < hi; i = j) {
            for (j = i + 1; j < hi && by_end[j].b == by_end[i].b; j++) {}
            if (j - i != 2 || by_end[i].face == by_end[i + 1].face) continue;
            const Point3D& n0 = by_end[i].face->normal;
            const Point3D& n1 = by_end[i + 1].face->normal;
            if (n0.x * n1.x + n0.y * n1.y + n0.z * n1.z < 1 - 1e-9) continue;
            for (size_t k = i; k < j; k++)
                by_end[k].face->edge_flags[by_end[k].at] &= (uint8_t)~(EDGE_DRAWN | EDGE_QUARTER | EDGE_FINE);
        }
    }
}

static int chain_closed(SolidRecord* solid)
{
    SolidRecord* one[1] = {sol_root_of(solid)};
    const int none[1] = {0};
    return closed_by_index(one, none, 1, one[0]->vertices);
}

// One run; the target's closure is found only when the result does not
// close (target_closed -1): then the run is rolled back to look at the
// target as it came, and run again when it was open.
static int run(int detach_tool, int feature, const Point3D* feature_point, int kind, SolidRecord* tool,
               SolidRecord* target, int tool_closed, int target_closed)
{
    BoolPass pass;
    int selective = (feature & 1) && feature_point;
    if (!bool_pass_intersect(&pass, kind, selective ? 1 : 0, tool, target)) return 0;
    SolidRecord* tr = pass.target;
    SolidRecord* sr = pass.tool;
    int result = pass.result;
    bool_split_faces(0, kind, &pass.tool_set, tr, &result);
    bool_split_faces(1, kind, &pass.target_set, tr, &result);
    if (result == 1 && selective && tr->bool_loops) {
        // First pass done: find the curves of the piece near the point, undo
        // the pass and cut again along those curves only.
        bool_face_set_release(&pass.tool_set, tr, 1);
        bool_face_set_release(&pass.target_set, tr, 1);
        std::vector<SavedFace> saved;
        snapshot_save(tr, sr, saved);
        bool_index_faces(tr, nullptr);
        bool_index_faces(sr, tr);
        bool_remove_outside(1, tr);
        if (sol_is_kind(sr, SOL_ROUNDING_TOOL)) bool_pick_group_near(tr, feature_point);
        else keep_piece(tr, (kind & 1) ? sr : tr, feature_point);
        bool_free_work_lists(tr);
        snapshot_restore(tr, sr, saved);
        bool_sweep_faces(tr, 2, 1);
        bool_sweep_faces(sr, 2, 1);
        BoolLoop* loops = tr->bool_loops;
        tr->bool_loops = nullptr;
        pass.tool_set.head = pass.target_set.head = nullptr;
        free(tr->bool_pairs);
        tr->bool_pairs = nullptr;
        bool_tolerances_restore(&pass.saved);
        if (pass.surface_counts) {
            int parts = 0;
            SolidRecord* ends[2] = {sr, tr};
            for (SolidRecord* c : ends)
                for (SolidRecord* p = c; p; p = p->next_part) {
                    int32_t n = pass.surface_counts[parts++];
                    if (p->surface_count > n) p->surface_count = n;
                }
            free(pass.surface_counts);
        }
        bool_clear_marks(tr, 1);
        tr->bool_loops = loops;
        if (!bool_pass_intersect(&pass, kind, -1, sr, tr)) {
            sol_free_bool_loops(tr);
            return 0;
        }
        result = pass.result;
        sol_free_bool_loops(tr);
        bool_split_faces(0, kind, &pass.tool_set, tr, &result);
        bool_split_faces(1, kind, &pass.target_set, tr, &result);
    }
    sol_free_bool_loops(tr);
    if (result == 0 && !selective && pass.curves == 0 && (pass.contacts > 0 || operands_touch(tr, sr))) {
        // No curve, yet the operands touch: each shell is kept or dropped as
        // a whole by where it lies, on vertices of its own (the events of
        // the touching faces merged none that a result may share).
        bool_map_count(tr) = 0;
        result = 1;
    }
    if (result != 1) {
        bool_pass_roll_back(&pass);
        return 0;
    }
    bool_face_set_release(&pass.tool_set, tr, 1);
    bool_face_set_release(&pass.target_set, tr, 1);
    // A result without faces, or open where both operands were closed, is
    // not kept; nor one with a shell that cannot be placed.
    VertexCopies copies;
    if (place_untouched_shells(tr, sr, kind) != 0) {
        bool_pass_roll_back(&pass);
        return 0;
    }
    // The marks of the target's own vertices, which the check below may
    // need back: the removal drops vertices by their marks.
    std::vector<uint8_t> own_marks(tr->vertex_marks, tr->vertex_marks + bool_pool_base(tr));
    const int closed = result_closed(tr, sr, kind, &copies);
    if (closed && !(kind & 1) && !selective && takes_nothing(sr)) {
        // The tool only touches the target (stands on a face, lies against
        // one): the difference would leave the target as it is and keep the
        // tool as an operand that does nothing.  The operands do not meet.
        bool_pass_roll_back(&pass);
        for (size_t v = 0; v < own_marks.size() && (int32_t)v < tr->vertex_count; v++)
            tr->vertex_marks[v] = own_marks[v] & BV_IN_USE;
        return 0;
    }
    if (!closed && tool_closed && target_closed != 0) {
        // An open result is kept only when an operand was open.
        bool_pass_roll_back(&pass);
        if (target_closed == 1 || chain_closed(target)) return 0;
        return run(detach_tool, feature, feature_point, kind, tool, target, tool_closed, 0);
    }
    free(pass.surface_counts);
    pass.surface_counts = nullptr;
    std::vector<int32_t> shared = merged_vertices(tr);
    bool_merge_pool(1, tr, sr);
    if (!(kind & 1)) bool_flip_normals(sr);
    append_chain(tr, sr);
    if (!closed) {
        // A closed result had what lies outside removed by its check.
        bool_index_faces(tr, nullptr);
        for (int32_t v : shared) tr->vertex_marks[v] |= BV_ON_CUT;
        bool_remove_outside(0, tr);
        bool_free_work_lists(tr);
    }
    bool_sweep_faces(tr, 1, 2);
    give_corners_their_copies(tr, copies);
    bool_split_pinched_vertices(tr);
    bool_snap_copies(tr);
    if (detach_tool) {
        SolidRecord* p = tr;
        while (p->next_part && p->next_part != sr) p = p->next_part;
        p->next_part = nullptr;
    }
    hide_flat_seams(tr);
    bool_tolerances_restore(&pass.saved);
    bool_clear_marks(tr, 1);
    return 1;
}

int bool_run(int detach_tool, int feature, const Point3D* feature_point, int kind, SolidRecord* tool,
             SolidRecord* target)
{
    if (kind == BOOL_JOIN) return join(tool, target);
    return run(detach_tool, feature, feature_point, kind, tool, target, chain_closed(tool), -1);
}
