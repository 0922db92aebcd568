/*
 * Edits the four-value link tuples of entities, either in a record before it is stored or directly
 * in a stored node, and walks the entity list for the picking marks and for attribute texts left
 * without a partner. The record functions serve loading and merging; the node functions set
 * drw_modified when they change links in place. Loops step by whole tuples and ignore an
 * incomplete rest.
 */
#include "model2d/asoc_links.h"

#include <cstring>
#include <vector>

#include "core/util_entity.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_cache.h"

int32_t asoc_max_id;
uint8_t asoc_view_active;

int asoc_links_get(EntityRecord* e, const EntityNode* node)
{
    if (!node) {
        e->n_links = 0;
        return 0;
    }
    int n = node->n_links;
    if (n < 0) n = 0;
    if (n > ASOC_MAX_VALUES) n = ASOC_MAX_VALUES;
    // Cuts the count to whole tuples: a stored count of 7 copies 4 values.
    n -= n % ASOC_TUPLE;
    e->n_links = (int16_t)n;
    if (n) std::memcpy(e->links, ent_links(const_cast<EntityNode*>(node)), 2 * (size_t)n);
    return 2 * n;
}

void asoc_links_offset(EntityRecord* e)
{
    const int16_t offset = (int16_t)(drw_header[DRW_HDR_LAST_ID] & 0xFFFF);
    for (int i = 0; i + 3 < e->n_links; i += ASOC_TUPLE) {
        int16_t& id = e->links[i + 1];
        // Taken before the offset is added, so the maximum is in the merged drawing's own
        // numbering.
        if (id > asoc_max_id) asoc_max_id = id;
        id = (int16_t)(id + offset);
    }
}

void asoc_links_keep_geom(int keep_all, EntityRecord* e)
{
    if (keep_all) return;
    int out = 0;
    for (int i = 0; i + 3 < e->n_links; i += ASOC_TUPLE) {
        if (e->links[i] != ASOC_KIND_LINK) continue;
        if (out != i) std::memmove(&e->links[out], &e->links[i], ASOC_TUPLE * sizeof(int16_t));
        out += ASOC_TUPLE;
    }
    e->n_links = (int16_t)out;
}

void asoc_links_append(int count, const int16_t* values, EntityNode* node)
{
    if (!node || count <= 0) return;
    if (node->type == ENT_BLOCK || node->type == ENT_GROUP) return;
    if (node->type & (ENT_BLOCK_MEMBER | ENT_GROUP_MEMBER | ENT_MEMBER)) return;
    // Tested before the append: 56 values plus a tuple give 60 and pass, 60 plus a tuple would
    // give 64 and are refused.
    if (node->n_links + count > ASOC_MAX_VALUES) return;
    static EntityRecord e;
    ent_get(&e, node);
    std::memcpy(&e.links[e.n_links], values, 2 * (size_t)count);
    e.n_links = (int16_t)(e.n_links + count);
    ent_put(&e, node);
    drw_modified = 1;
}

void asoc_links_drop_id(int id, EntityNode* node)
{
    if (!node) return;
    if ((node->type & ENT_TYPE_MASK) == ENT_ATTRIBUTE) {
        ent_delete(node, 1, 1);
        return;
    }
    int16_t* v = ent_links(node);
    int out = 0;
    for (int i = 0; i + 3 < node->n_links; i += ASOC_TUPLE) {
        // Compares the id alone, so link and group tuples with that id both go; the kept ones
        // close up in their order.
        if (v[i + 1] == id) continue;
        if (out != i) std::memmove(&v[out], &v[i], ASOC_TUPLE * sizeof(int16_t));
        out += ASOC_TUPLE;
    }
    if (out != node->n_links) drw_modified = 1;
    node->n_links = (int16_t)out;
}

int asoc_binding_id(const EntityNode* node)
{
    if (!node || node->n_links < ASOC_TUPLE) return -1;
    const int16_t* v = ent_links(const_cast<EntityNode*>(node));
    for (int i = 0; i + 3 < node->n_links; i += ASOC_TUPLE)
        if (v[i] == ASOC_KIND_GROUP) return v[i + 1];
    return v[1];
}

int asoc_has_id(const EntityNode* node, int id)
{
    if (!node) return 0;
    const int16_t* v = ent_links(const_cast<EntityNode*>(node));
    for (int i = 0; i + 3 < node->n_links; i += ASOC_TUPLE)
        if (v[i + 1] == id) return 1;
    return 0;
}

// While an entity is hidden, ENT_ASOC_MARK_B stands in for its ENT_ON_SCREEN bit. Only entities
// that were on screen get it, so showing them again cannot turn on one that was off. Mode 0 leaves
// ENT_ASOC_MARK_A set, and a later mode 1 can hide the same set again.
void asoc_mark(int mode)
{
    std::vector<EntityNode*> repaint;
    for (EntityNode* n = ent_list_tail; n; n = n->newer) {
        uint16_t s = n->state;
        switch (mode) {
        case 1:
            if ((s & ENT_ASOC_MARK_A) && (s & ENT_ON_SCREEN))
                s = (uint16_t)((s | ENT_ASOC_MARK_B) & ~ENT_ON_SCREEN);
            break;
        case 0:
            if (s & ENT_ASOC_MARK_B) s = (uint16_t)((s | ENT_ON_SCREEN) & ~ENT_ASOC_MARK_B);
            break;
        default:
            if (s & ENT_ASOC_MARK_B) {
                s = (uint16_t)((s | ENT_ON_SCREEN) & ~(ENT_ASOC_MARK_B | ENT_ASOC_MARK_A));
                if (mode == 3) repaint.push_back(n);
            } else {
                s = (uint16_t)(s & ~ENT_ASOC_MARK_A);
            }
            break;
        }
        n->state = s;
    }
    // Painted after the walk, when the state bits of the whole list are final.
    for (EntityNode* n : repaint) {
        scr_cache_drop(n);
        ent_draw_visible(n);
    }
    if (mode >= 2) asoc_view_active = 0;
}

void asoc_purge_orphans()
{
    // Ids are int16: one bit each for "carried by an entity that is not an
    // attribute text".
    static uint64_t carried[65536 / 64];
    std::memset(carried, 0, sizeof carried);
    bool any_text = false;
    for (EntityNode* n = ent_list_tail; n; n = n->newer) {
        if (n->n_links < ASOC_TUPLE) continue;
        if ((n->type & ENT_TYPE_MASK) == ENT_ATTRIBUTE) {
            any_text = true;
            continue;
        }
        const int16_t* v = ent_links(n);
        for (int i = 0; i + 3 < n->n_links; i += ASOC_TUPLE) {
            // As an unsigned number each int16 id has its own bit: id -1 becomes 65535, bit 63 of
            // word 1023.
            uint16_t id = (uint16_t)v[i + 1];
            carried[id >> 6] |= uint64_t(1) << (id & 63);
        }
    }
    if (!any_text) return;
    std::vector<EntityNode*> orphans;
    for (EntityNode* n = ent_list_tail; n; n = n->newer) {
        if (n->n_links < ASOC_TUPLE || (n->type & ENT_TYPE_MASK) != ENT_ATTRIBUTE) continue;
        const int16_t* v = ent_links(n);
        for (int i = 0; i + 3 < n->n_links; i += ASOC_TUPLE) {
            uint16_t id = (uint16_t)v[i + 1];
            if (!(carried[id >> 6] & (uint64_t(1) << (id & 63)))) {
                orphans.push_back(n);
                // One missing id is enough; going on could list the text twice and delete it
                // twice.
                break;
            }
        }
    }
    // Deleting during the walk would free the node whose newer pointer the loop still needs.
    for (EntityNode* n : orphans) ent_delete(n, 1, 1);
}
