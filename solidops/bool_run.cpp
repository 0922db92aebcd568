// The Boolean driver: the operands on one pool, the kernel's phases in
// order, the tool's parts joined to the target's chain, what lies outside
// removed; a failure gives both operands back as they were.
#include "solidops/bool_run.h"

#include <cstdlib>
#include <vector>

#include "solidops/bool_driver.h"

static SolidRecord* root_of(SolidRecord* s) { return s->root ? s->root : s; }

static void append_chain(SolidRecord* target_root, SolidRecord* tool_root)
{
    SolidRecord* p = target_root;
    while (p->next_part) p = p->next_part;
    p->next_part = tool_root;
}

void bool_flip_normals(SolidRecord* chain)
{
    for (SolidRecord* p = chain; p; p = p->next_part)
        for (MeshFace* f = p->faces ? p->faces->next : nullptr; f; f = f->next) {
            if (f->bool_state == BF_REPLACED) continue;
            f->normal = Point3D{-f->normal.x, -f->normal.y, -f->normal.z};
        }
}

void bool_remove_outside(int keep_new, SolidRecord* root)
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
            const BoolWork& w = root->bool_work[v];
            for (int k = 0; k < w.count; k++) {
                MeshFace* f = w.faces[k];
                if (f->bool_state != BF_ORDINARY && f->bool_state != BF_KEPT_NEW) continue;
                if (!(keep_new && f->bool_state == BF_KEPT_NEW)) f->bool_state = BF_REPLACED;
                for (int j = 0; j < f->n_vertices; j++) {
                    int32_t x = f->vertex_index[j];
                    if (m[x] & (BV_VISITED | BV_ON_CUT)) continue;
                    m[x] |= BV_VISITED | BV_DISCARD;
                    stack.push_back(x);
                }
            }
        }
    }
    for (int i = 0; i < n; i++) m[i] = (m[i] & BV_DISCARD) ? 0 : (uint8_t)(m[i] & BV_IN_USE);
}

static int join(SolidRecord* tool, SolidRecord* target)
{
    SolidRecord* tr = root_of(target);
    SolidRecord* sr = root_of(tool);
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

int bool_run(int detach_tool, int feature, const Point3D* feature_point, int kind, SolidRecord* tool,
             SolidRecord* target)
{
    (void)feature_point;
    if (kind == BOOL_JOIN) return join(tool, target);
    BoolPass pass;
    if (!bool_pass_intersect(&pass, kind, feature, tool, target)) return 0;
    SolidRecord* tr = pass.target;
    SolidRecord* sr = pass.tool;
    int result = pass.result;
    bool_split_faces(0, kind, &pass.tool_set, tr, &result);
    bool_split_faces(1, kind, &pass.target_set, tr, &result);
    sol_free_bool_loops(tr);
    if (result != 1) {
        bool_pass_roll_back(&pass);
        return 0;
    }
    bool_face_set_release(&pass.tool_set, tr, 1);
    bool_face_set_release(&pass.target_set, tr, 1);
    free(pass.surface_counts);
    pass.surface_counts = nullptr;
    bool_merge_pool(1, tr, sr);
    if (!(kind & 1)) bool_flip_normals(sr);
    append_chain(tr, sr);
    bool_index_faces(tr, nullptr);
    bool_remove_outside(0, tr);
    bool_sweep_faces(tr, 1, 2);
    bool_free_work_lists(tr);
    if (detach_tool) {
        SolidRecord* p = tr;
        while (p->next_part && p->next_part != sr) p = p->next_part;
        p->next_part = nullptr;
    }
    bool_tolerances_restore(&pass.saved);
    bool_clear_marks(tr, 1);
    return 1;
}
