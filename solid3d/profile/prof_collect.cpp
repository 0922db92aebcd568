/*
 * Flattens the selected entities into an array of line and arc records and passes it to
 * prof_chain_elements, whose result and outputs go back unchanged. Blocks and groups are opened
 * and their members added like directly selected entities; types other than line and arc add
 * nothing.
 */
#include <vector>

#include "core/util_entity.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "solid3d/profile/prof_chain.h"

// Owner ids of the walks of this file.
enum { OWNER_SELECTED = 0x8140, OWNER_MEMBERS = 0x8141 };

static void add_entity(const EntityNode* node, std::vector<ChainElement>* out)
{
    int type = node->type & ENT_TYPE_MASK;
    if (type == ENT_LINE) {
        int n = node->n_reals / 2;
        // A polyline of n points becomes n - 1 line records, so 8 reals give 4 points and 3 lines;
        // fewer than two points give none.
        if (n < 2) return;
        std::vector<double> r((size_t)2 * n);
        ent_get_reals(node, r.data(), 2 * n);
        for (int i = 0; i + 1 < n; i++)
            out->push_back(prof_chain_line(r[2 * i], r[2 * i + 1], r[2 * i + 2], r[2 * i + 3]));
    } else if (type == ENT_ARC && node->n_reals >= 5) {
        ArcGeom a;
        ent_get_reals(node, &a.cx, 5);
        out->push_back(prof_chain_arc(&a));
    }
}

int prof_chain_contours(int kind, int* out_count, ContourChain** out_chains, ProfileSolidParams* params,
                        int pick_ref, int pick_dir, int interactive)
{
    std::vector<ChainElement> elems;
    EntityNode* n = nullptr;
    while (sctmp(0, &n, OWNER_SELECTED)) {
        int type = n->type & ENT_TYPE_MASK;
        if (type == ENT_BLOCK || type == ENT_GROUP) {
            // The member walk starts at the container but moves its own cursor under its own owner
            // id, so n keeps the outer walk's place.
            EntityNode* m = n;
            while (getb4(0, &m, OWNER_MEMBERS)) add_entity(m, &elems);
        } else {
            add_entity(n, &elems);
        }
    }
    return prof_chain_elements(kind, elems.data(), (int)elems.size(), out_count, out_chains, params,
                               pick_ref, pick_dir, interactive);
}
