#include "model2d/scr_neighbours.h"

#include "model2d/ent_store.h"

// Stand-ins for the neighbours' settings until their owners define them:
// each definition here goes when its owner's module defines the name.
int16_t dim_arrow_kind = 1;
double dim_line2_factor = 0.7;
int32_t plot_fine_fill;

int blk_compute_bbox(EntityNode* head)
{
    double box[4] = {1e38, 1e38, -1e38, -1e38};
    EntityNode* m = head->older;
    for (int i = 0; i < ent_int(head, 1) && m; i++, m = m->older) {
        if (m->box[0] > m->box[2] || m->box[1] > m->box[3]) continue;
        if (m->box[0] < box[0]) box[0] = m->box[0];
        if (m->box[1] < box[1]) box[1] = m->box[1];
        if (m->box[2] > box[2]) box[2] = m->box[2];
        if (m->box[3] > box[3]) box[3] = m->box[3];
    }
    for (int i = 0; i < 4; i++) head->box[i] = box[i];
    return 0;
}

