// The element walks of symbols and dimensions that the dash conversion, the
// dash part drawer and the masks share: each element with its reals in the
// record layouts the 2D drawer reads.
#pragma once
#include <cstring>

#include "core/util_entity.h"
#include "files/exchange/exchange_elements.h"

// visit(code, own integers, colour, line type, reals, text of a text
// element); elements 4 and 10 are skipped, a multicolour symbol's elements
// come with their own colour and line type.
template <class Visit> void plot_symbol_elements(const EntityRecord& e, Visit visit)
{
    const int16_t* in = e.ints;
    int ni = e.n_ints;
    int multi = ni > 4 && in[3] == 4 && in[4] == -1;
    int rp = ni > 0 ? 2 * in[0] + 2 : 2;
    const char* s = e.text;
    const char* text_end = e.text + e.n_text;
    while (s < text_end && *s) s++;
    if (s < text_end) s++;
    int k = 3;
    while (k < ni && rp >= 0) {
        int code = in[k++], own;
        switch (code) {
        case 1: case 5: own = 2; break;
        case 2: own = 0; break;
        case 3: case 4: case 6: case 10: own = 1; break;
        default: return;
        }
        if (k + own > ni) return;
        const int16_t* w = in + k;
        k += own;
        if (code == 4) continue;
        if (code == 10) {
            int skip = w[0] > 0 ? w[0] : 0;
            s = text_end - s > skip ? s + skip : text_end;
            continue;
        }
        int colour = e.colour, lt = e.line_type;
        if (multi) {
            if (k + 2 > ni) return;
            colour = in[k], lt = in[k + 1];
            k += 2;
        }
        int need = code == 2 ? 5 : code == 3 ? 6 : code == 5 ? 2 * w[0] + 2 : 2 * w[0];
        if (need < 0 || rp + need > e.n_reals) return;
        const double* r = e.reals + rp;
        rp += need;
        const char* str = "";
        if (code == 3) {
            str = s < text_end ? s : "";
            while (s < text_end && *s) s++;
            if (s < text_end) s++;
        }
        visit(code, w, colour, lt, r, str);
    }
}

// visit(code, reals, point count of code 8, place among the elements): the
// exports' walk from the reals after the text lines.
template <class Visit> void plot_dimension_elements(const EntityRecord& e, Visit visit)
{
    if (e.n_ints < 2 || e.n_reals < 3) return;
    int place = 0;
    exchange_dim_elements(&e, 2 * e.ints[1] + 7, [&](int code, const double* r, int n) { visit(code, r, n, place++); });
}
