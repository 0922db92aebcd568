// The faces of a rounding or chamfer tool made from the points of its
// chains' cross-sections, and the chains joined into one tool solid: arc
// strips (group 1), strips in the two faces of the edge (groups 2, 3) and
// caps at free ends (groups 4, 5), each chain's groups raised by 8 a chain.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "solid3d/view/v3d_view.h"
#include "solidops/fillet/fillet.h"

namespace {

Point3D sub(const Point3D& a, const Point3D& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
// A vector of length zero comes back unchanged, which avoids a division by zero.
Point3D unit(const Point3D& a)
{
    double l = sol_vec_length(a.x, a.y, a.z);
    return l > 0 ? Point3D{a.x / l, a.y / l, a.z / l} : a;
}
Point3D neg(const Point3D& a) { return {-a.x, -a.y, -a.z}; }

enum { FF_ARC = 0x80, FF_STRIP = 0x40, FF_CAP = 0x09 };
// Marks the two long borders of the arc band, where it meets the faces of the edge.
enum { EDGE_TANGENT = 64 };

// The section of the chain at index k.
FilletSection* section_at(FilletChain* c, int k)
{
    // A straight chain is one prism and keeps both sections on its first node. A curved chain has
    // one section per node plus a last one: with 3 nodes, k = 0 to 2 give section_a of those nodes
    // and k = 3 gives section_b of the last.
    if (c->kind == FK_PLANES) return k == 0 ? c->first_node->section_a : c->first_node->section_b;
    FilletChainNode* n = c->first_node;
    for (int i = 0; i < k && n->next; i++) n = n->next;
    int nodes = 0;
    for (FilletChainNode* m = c->first_node; m; m = m->next) nodes++;
    return k >= nodes ? c->last_node->section_b : n->section_a;
}

// The node whose faces lie between sections k and k + 1.
FilletChainNode* node_at(FilletChain* c, int k)
{
    FilletChainNode* n = c->first_node;
    for (int i = 0; i < k && n->next; i++) n = n->next;
    return n;
}

// Makes a face with a single loop and puts it at the front of the chain's list. The vertex numbers
// count from the chain's own first point; fillet_assemble_tool shifts them later. With origin set,
// the face also remembers the ids and groups of the two faces that the edge lies between.
MeshFace* face_of(FilletChain* c, SolidRecord* tool, const std::vector<int>& vertices, int flags, int group,
                  const Point3D& normal, bool origin)
{
    MeshFace* f = mesh_face_new((int)vertices.size(), 1);
    if (!f) return nullptr;
    f->loop_sizes[0] = (int16_t)vertices.size();
    for (size_t i = 0; i < vertices.size(); i++) f->vertex_index[i] = vertices[i];
    f->flags = (uint8_t)flags;
    f->group = (int16_t)group;
    f->normal = normal;
    f->owner = tool;
    if (origin) {
        f->origin = (FaceOrigin*)calloc(1, sizeof(FaceOrigin));
        if (f->origin) {
            f->origin->solid_a = c->part1 ? c->part1->id : 0;
            f->origin->value_a = (int16_t)c->group1;
            f->origin->solid_b = c->part2 ? c->part2->id : 0;
            f->origin->value_b = (int16_t)c->group2;
        }
    }
    f->next = c->faces;
    c->faces = f;
    return f;
}

bool planar(const MeshFace* f) { return (f->flags & FACE_PLANE) != 0; }

}  // namespace

// Returns the flag of the loop's other edge at v, not that of the edge between v and w. In a loop
// 4, 7, 9, 2 with v = 7 and w = 9 the result belongs to the edge 4-7; with w = 4 it belongs to
// 7-9. If v is not on the face the result is 0.
int fillet_edge_flag_at(const MeshFace* face, int v, int w)
{
    int at = 0;
    for (int l = 0; l < face->n_loops; l++) {
        int n = face->loop_sizes[l];
        for (int i = 0; i < n; i++)
            if (face->vertex_index[at + i] == v) {
                int next = face->vertex_index[at + (i + 1) % n];
                int prev_at = at + (i + n - 1) % n;
                return next == w ? face->edge_flags[prev_at] : face->edge_flags[at + i];
            }
        at += n;
    }
    return 0;
}

// Needs the points laid out by fillet_section_points: in each section of z points, index 0 is the
// corner, 1 the first tangent point and z - 1 the second. Returns -1 as soon as a face cannot be
// made.
int fillet_chain_faces(FilletWork* work, FilletChain* c)
{
    SolidRecord* tool = work->tool;
    const int z = c->section_size, segs = work->segments;
    const Point3D* pts = c->points;
    const double sg = work->convexity ? -1.0 : 1.0;   // concave strips face the other way
    const Point3D* vx = work->target->vertices;
    FilletChainNode* first = c->first_node;
    for (int k = 0; k + 1 < c->section_count; k++) {
        FilletSection* sk = section_at(c, k);
        FilletSection* reference = (c->kind != FK_PLANES && k + 1 == c->section_count - 1) ? section_at(c, k + 1) : sk;
        FilletChainNode* node = c->kind == FK_PLANES ? first : node_at(c, k);
        Point3D ref = work->variant == 1 ? reference->corner : reference->centre;
        // The two sums start at half their limits, which centres the marks on the arc. With steps
        // of 22.5 degrees and four segments, the second segment gets 4, the third, at the middle
        // of a 90 degree arc, gets 6, and the fourth gets 4. The small tolerance absorbs rounding
        // in the sums.
        double acc1 = 45.0, acc2 = 11.25;
        MeshFace* curved = planar(node->face1) ? node->face2 : node->face1;
        for (int j = 0; j < segs; j++) {
            int mark = 0;
            if (acc1 >= 90.0 - 1e-9) acc1 = 0, mark |= 2;
            if (acc2 >= 22.5 - 1e-9) acc2 = 0, mark |= 4;
            acc1 += work->step_angle;
            acc2 += work->step_angle;
            // A chamfer has two segments, and the line between them is the middle of its flat.
            if (work->variant == 1 && j == 1) mark = 6;
            // With z = 6 the first quad is 1, 7, 8, 2: along the chain on one row of points and
            // back on the next. Edge 0 is therefore the row at j, edge 2 the row after it, and
            // edges 1 and 3 lie in the far and near sections.
            std::vector<int> v = {k * z + j + 1, (k + 1) * z + j + 1, (k + 1) * z + j + 2, k * z + j + 2};
            Point3D n = {0, 0, 0};
            sol_plane_normal(&pts[v[0]], &pts[v[1]], &pts[v[2]], &n);
            n = unit(n);
            // Measured within the reference's own section: across a long
            // straight strip a point of the far section sees the centre
            // almost along the strip, too steep to tell the side.
            Point3D to_ref = sub(ref, pts[reference == sk ? v[0] : v[1]]);
            int sign = sol_vec_dir_sign_tol(to_ref.x, to_ref.y, to_ref.z, n.x, n.y, n.z);
            // A rounding's normal is turned towards the arc's centre and a chamfer's away from the
            // corner, which is why the two variants test for opposite signs.
            if (work->variant == 0 ? sign == 0 : sign == 1) n = neg(n);
            MeshFace* f = face_of(c, tool, v, FF_ARC, 1, n, true);
            if (!f) return -1;
            f->edge_flags[0] = (uint8_t)(j == 0 ? EDGE_TANGENT : mark);
            f->edge_flags[2] = (uint8_t)(j == segs - 1 ? EDGE_TANGENT : 0);
            if (c->kind == FK_PLANES) {
                f->edge_flags[1] = (c->end_flags & FE_PLANE) ? 1 : 0;
                f->edge_flags[3] = (c->start_flags & FE_PLANE) ? 1 : 0;
            } else {
                // The border between two neighbouring arc strips takes over the low three flag
                // bits of the curved face's edge that leaves the chain at the same vertex.
                f->edge_flags[1] = (uint8_t)(fillet_edge_flag_at(curved, node->vertex_b, node->vertex_a) & 7);
                f->edge_flags[3] = (uint8_t)(fillet_edge_flag_at(curved, node->vertex_a, node->vertex_b) & 7);
            }
        }
        if (c->kind != FK_PLANES && c->kind != FK_CYLINDER && c->kind != FK_REVOLVED) continue;
        if (planar(first->face1)) {
            // This strip lies in face1 between the corner row and the first tangent row. It takes
            // that face's normal, reversed when convexity is set.
            std::vector<int> v = {k * z + 1, (k + 1) * z + 1, (k + 1) * z, k * z};
            Point3D n = node->face1->normal;
            if (work->convexity) n = neg(n);
            if (!face_of(c, tool, v, FF_STRIP, 2, n, true)) return -1;
        }
        if (planar(first->face2)) {
            std::vector<int> v = {k * z + z - 1, (k + 1) * z + z - 1, (k + 1) * z, k * z};
            Point3D n = node->face2->normal;
            if (work->convexity) n = neg(n);
            // When face1 is curved, this strip gets group 0, because the curved strip below takes
            // group 3.
            if (!face_of(c, tool, v, FF_STRIP, planar(first->face1) ? 3 : 0, n, true)) return -1;
        }
        if (c->kind != FK_PLANES) {
            bool curved_is_2 = planar(node->face1);
            MeshFace* cf = curved_is_2 ? node->face2 : node->face1;
            // Picks the tangent row on the curved face: index z - 1 when that is face2, index 1
            // when it is face1.
            int t = curved_is_2 ? z - 1 : 1;
            std::vector<int> v = {k * z, (k + 1) * z, (k + 1) * z + t, k * z + t};
            Point3D n = cf->normal;
            if (work->convexity) n = neg(n);
            if (!face_of(c, tool, v, FF_STRIP, 3, n, true)) return -1;
        }
    }
    (void)sg;
    (void)vx;
    for (int end = 0; end < 2; end++) {
        if (!((end ? c->end_flags : c->start_flags) & FE_FREE)) continue;
        int k = end ? c->section_count - 1 : 0;
        std::vector<int> v;
        for (int i = 0; i < z; i++) v.push_back(k * z + i);
        FilletSection* s = section_at(c, k);
        // The section planes look into the chain, so the reversed normal points out of the tool.
        // fillet_cut_ends replaces it where a straight chain is cut by a plane.
        MeshFace* f = face_of(c, tool, v, FF_CAP, end ? 5 : 4, neg(s->plane.n), false);
        if (!f) return -1;
        for (int i = 0; i < z; i++) f->edge_flags[i] = EDGE_DRAWN;
    }
    return 0;
}

// Slides the points of straight chains along their own lines onto the end planes.
// fillet_straight_points has already pushed such ends well outwards, so that the lines between the
// two sections reach across the planes.
void fillet_cut_ends(FilletWork* work)
{
    FilletChain* c = work->first_chain;
    for (int i = 0; i < work->chain_count; i++, c = c->next) {
        if (c->kind != FK_PLANES || !c->points) continue;
        const int z = c->section_size;
        Point3D* p = c->points;
        for (int end = 0; end < 2; end++) {
            uint8_t flags = end ? c->end_flags : c->start_flags;
            if (!(flags & FE_PLANE)) continue;
            const Plane3D& plane = end ? c->end_plane : c->start_plane;
            for (int k = 0; k < z; k++) {
                // Both ends are copied first, because the result overwrites one of the two points
                // that define the line.
                Point3D a = p[k], b = p[z + k];
                fillet_segment_plane(end ? &p[z + k] : &p[k], &plane, &a, &b);
            }
            if (!(flags & FE_FREE)) continue;
            // The cap faces out of the tool, away from the chain's other end.
            Point3D n = plane.n;
            Point3D away = end ? sub(p[z], p[0]) : sub(p[0], p[z]);
            if (sol_vec_dir_sign_tol(n.x, n.y, n.z, away.x, away.y, away.z) == 0) n = neg(n);
            // The caps still carry groups 4 and 5 at this point. fillet_assemble_tool raises the
            // groups after this call, so the order of the two steps matters.
            for (MeshFace* f = c->faces; f; f = f->next)
                if (f->group == (end ? 5 : 4)) f->normal = n;
        }
    }
}

// Each index in the list must lie inside map, and the old value is lost, so a map is applied once.
void fillet_renumber_faces(MeshFace* list, const int32_t* map)
{
    for (MeshFace* f = list; f; f = f->next)
        for (int i = 0; i < f->n_vertices; i++) f->vertex_index[i] = map[f->vertex_index[i]];
}

int fillet_assemble_tool(FilletWork* work)
{
    SolidRecord* tool = work->tool;
    SolidRecord* target = work->target;
    tool->colour = work->colour;
    tool->profile_params.extent = work->size;
    tool->placement = target->placement;
    if (work->tool_is_new) tool->kind = SOL_KIND_ROUNDING + work->variant;
    free(tool->frame_points);
    tool->frame_points = nullptr;
    tool->frame_point_count = 0;
    if (target->frame_points && target->frame_point_count > 0) {
        int n = target->frame_point_count < 8 ? target->frame_point_count : 8;
        // Eight frame points are reserved whatever the target has; a target with fewer leaves the
        // rest at zero.
        tool->frame_points = (Point3D*)calloc(8, sizeof(Point3D));
        if (tool->frame_points) {
            memcpy(tool->frame_points, target->frame_points, sizeof(Point3D) * (size_t)n);
            tool->frame_point_count = 8;
        }
    }
    if (tool->faces) mesh_faces_free(tool->faces);
    tool->faces = mesh_face_head_new();
    if (!tool->faces) return -1;
    fillet_cut_ends(work);
    const bool closed = (work->flags & FW_CLOSED) != 0;
    std::vector<FilletChain*> chains;
    FilletChain* c = work->first_chain;
    for (int i = 0; i < work->chain_count; i++, c = c->next) chains.push_back(c);
    int total = 0;
    std::vector<int> offset;
    for (size_t k = 0; k < chains.size(); k++) {
        // Two chains of 12 points each get the offsets 0 and 12, with 24 points in total.
        offset.push_back(total);
        total += chains[k]->point_count;
    }
    std::vector<Point3D> points((size_t)total);
    std::vector<uint8_t> marks((size_t)total, 1);
    std::vector<int32_t> map((size_t)total);
    for (int i = 0; i < total; i++) map[(size_t)i] = i;
    for (size_t k = 0; k < chains.size(); k++) {
        FilletChain* x = chains[k];
        if (x->points) memcpy(points.data() + offset[k], x->points, sizeof(Point3D) * (size_t)x->point_count);
        if (chains.size() > 1)
            for (MeshFace* f = x->faces; f; f = f->next) {
                // In the second chain the arc group 1 becomes 9, which keeps the chains' groups
                // apart. A lone chain needs neither this nor the shift, as its offset is 0.
                f->group = (int16_t)(f->group + 8 * (int)k);
                for (int i = 0; i < f->n_vertices; i++) f->vertex_index[i] += offset[k];
            }
    }
    // The z points of a joint stand for the same places on both chains.
    auto join = [&](FilletChain* away, int away_first, FilletChain* onto, int onto_first, int z) {
        std::vector<int32_t> m((size_t)total);
        for (int i = 0; i < total; i++) m[(size_t)i] = i;
        for (int i = 0; i < z; i++) {
            // The faces of one chain are led to the other chain's points. The points left behind
            // stay in the array with mark 0, so the other vertex numbers do not move.
            m[(size_t)(away_first + i)] = onto_first + i;
            marks[(size_t)(away_first + i)] = 0;
        }
        fillet_renumber_faces(away->faces, m.data());
    };
    if (chains.size() == 1) {
        FilletChain* x = chains[0];
        int z = x->section_size;
        // The last section of a closed chain falls on its first. With 17 sections of 6 points,
        // points 96 to 101 are led to 0 to 5 and cut off, leaving 96. The map in join is sized by
        // total, so total shrinks after the call.
        if (closed && x->point_count > z) {
            int last = x->point_count - z;
            join(x, last, x, 0, z);
            total = last;
        }
    } else {
        for (size_t k = 1; k < chains.size(); k++) {
            FilletChain* x = chains[k];
            FilletChain* p = chains[k - 1];
            int z = x->section_size;
            int x_first = offset[k], p_last = offset[k - 1] + p->point_count - z;
            // Where a straight and a curved chain meet, the straight chain's points are kept.
            // Between two of the same sort the earlier chain's points stay.
            if (x->kind != FK_PLANES || p->kind == FK_PLANES) join(x, x_first, p, p_last, z);
            else join(p, p_last, x, x_first, z);
        }
        // In a closed loop the start of the first chain is led to the end of the last one.
        if (closed) {
            FilletChain* x = chains.front();
            FilletChain* p = chains.back();
            int z = x->section_size;
            join(x, offset[0], p, offset.back() + p->point_count - z, z);
        }
    }
    free(tool->vertices);
    free(tool->vertex_marks);
    free(tool->proj_vertices);
    tool->proj_vertices = nullptr;
    tool->vertices = (Point3D*)malloc(sizeof(Point3D) * (size_t)(total > 0 ? total : 1));
    tool->vertex_marks = (uint8_t*)malloc((size_t)(total > 0 ? total : 1));
    if (!tool->vertices || !tool->vertex_marks) return -1;
    memcpy(tool->vertices, points.data(), sizeof(Point3D) * (size_t)total);
    memcpy(tool->vertex_marks, marks.data(), (size_t)total);
    tool->vertex_count = total;
    MeshFace* tail = tool->faces;
    for (FilletChain* x : chains) {
        while (tail->next) tail = tail->next;
        // The faces now belong to the tool, so the chain's pointer is cleared to leave them a
        // single owner.
        tail->next = x->faces;
        x->faces = nullptr;
        free(x->points);
        x->points = nullptr;
        x->point_count = 0;
    }
    if (work->tool_is_new) {
        sol_insert(tool, 1);
        tool->combo = 0;
        // The id is read after the insertion, and the new tool becomes the root of its own
        // combination.
        tool->root_id = tool->id;
        tool->root = tool;
        sol_project(tool);
    }
    return 0;
}
