// The element walks of symbols and dimensions that the dash conversion, the
// dash part drawer and the masks share: each element with its reals in the
// record layouts the 2D drawer reads.
#pragma once

#include "core/util_entity.h"
#include "files/exchange/exchange_elements.h"
#include "model2d/ent_elements.h"

// visit(code, own integers, colour, line type, reals, text of a text
// element); elements 4 and 10 are skipped, a multicolour symbol's elements
// come with their own colour and line type.
template <class Visit> void plot_symbol_elements(const EntityRecord& e, Visit visit)
{
    ent_symbol_elements(e.ints, e.n_ints, e.reals, e.n_reals, e.text, e.n_text,
                        [&](int code, const int16_t* w, const int16_t* pen, const double* r, const char* str) {
        visit(code, w, pen ? pen[0] : e.colour, pen ? pen[1] : e.line_type, r, str);
    });
}

// visit(code, reals, point count of code 8, place among the elements): the
// exports' walk from the reals after the text lines.
template <class Visit> void plot_dimension_elements(const EntityRecord& e, Visit visit)
{
    if (e.n_ints < 2 || e.n_reals < 3) return;
    int place = 0;
    exchange_dim_elements(&e, 2 * e.ints[1] + 7, [&](int code, const double* r, int n) { visit(code, r, n, place++); });
}
