// The element list of a dimension record as the exports take it apart:
// element codes from ints[4], one int16 each (code 8 takes the next as its
// point count), up to the first code of 0 or below, a code of no known form
// or the end of the integers; each code's reals in turn from reals[first].
#pragma once
#include "core/util_entity.h"

// visit(code, reals, point count of code 8) for every element whose reals
// lie inside the record.
template <class Visit> void exchange_dim_elements(const EntityRecord* e, int first, Visit visit)
{
    int ni = e->n_ints < 0 ? 0 : e->n_ints > ENT_MAX_INTS ? (int)ENT_MAX_INTS : e->n_ints;
    int nr = e->n_reals < 0 ? 0 : e->n_reals > ENT_MAX_REALS ? (int)ENT_MAX_REALS : e->n_reals;
    int rp = first;
    for (int k = 4; k < ni && rp >= 0;) {
        int code = e->ints[k++];
        if (code <= 0) return;
        int need, n = 0;
        switch (code) {
        case 1: case 3: case 5: case 13: need = 4; break;
        case 2: case 4: need = 6; break;
        case 6: case 7: case 9: need = 5; break;
        case 8:
            if (k >= ni) return;
            n = e->ints[k++];
            need = 2 * n;
            break;
        case 10: need = 3; break;
        case 11: need = 8; break;
        case 12: need = 1; break;
        case 14: case 15: need = 2; break;
        default: return;
        }
        if (need < 0 || rp + need > nr) return;
        visit(code, e->reals + rp, n);
        rp += need;
    }
}
