// The working state of one rounding: its chains with their nodes, sections
// and marker solids, and the tool body of a pass that did not succeed.
#include <cstdlib>

#include "solidops/fillet/fillet.h"

// The marker solid, the nodes with both their sections, the points and the faces belong to the
// chain and go with it. Its next is not followed, so a caller walking a list must read that first.
void fillet_chain_free(FilletChain* chain)
{
    if (!chain) return;
    if (chain->marker) sol_remove(chain->marker, 1);
    for (FilletChainNode* n = chain->first_node; n;) {
        FilletChainNode* next = n->next;
        free(n->section_a);
        free(n->section_b);
        free(n);
        n = next;
    }
    free(chain->points);
    mesh_faces_free(chain->faces);
    free(chain);
}

void fillet_work_free(FilletWork* work)
{
    if (!work) return;
    // The next of the last chain may not be null, as in a ring; cutting it there keeps the loop
    // from coming back to a freed chain.
    if (work->last_chain) work->last_chain->next = nullptr;
    for (FilletChain* c = work->first_chain; c;) {
        FilletChain* next = c->next;
        fillet_chain_free(c);
        c = next;
    }
    fillet_drop_index(work);
    free(work);
}

void fillet_remove_markers(FilletWork* work)
{
    for (FilletChain* c = work->first_chain; c; c = c->next) {
        if (c->marker) sol_remove(c->marker, 1);
        c->marker = nullptr;
        if (c == work->last_chain) break;
    }
}

void fillet_discard_tool(FilletWork* work)
{
    SolidRecord* t = work->tool;
    if (!t || !work->tool_is_new) return;
    // A tool already in the solid list goes through sol_remove; one that is not has its geometry
    // and record freed directly.
    bool listed = false;
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (s == t) listed = true;
    if (listed) sol_remove(t, 1);
    else {
        sol_free_geometry(t, 1);
        free(t);
    }
    work->tool = nullptr;
    work->tool_is_new = 0;
}
