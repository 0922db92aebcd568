// The element walk of a symbol record, shared by the 2D drawer and the plot
// conversions: the element codes with their own integers from ints[3], the
// reals from after the reference points, the texts of text elements after
// the symbol's name.  Elements 4 (no drawing) and 10 (skipped texts) are
// passed over; a multicolour symbol's elements carry their colour and line
// type.  The walk stops at the first code of no known form and at an element
// whose integers or reals lie past the record's counts.
#pragma once
#include <cstdint>

// visit(code, own integers, pen, reals, text): pen is the element's colour
// and line type in a multicolour symbol, null otherwise; text is the text of
// a text element (code 3), "" for the others.
template <class Visit>
void ent_symbol_elements(const int16_t* in, int ni, const double* reals, int nr, const char* text, int ntext,
                         Visit visit)
{
    int multi = ni > 4 && in[3] == 4 && in[4] == -1;
    int rp = ni > 0 ? 2 * in[0] + 2 : 2;
    const char* s = text;
    const char* text_end = text + (ntext > 0 ? ntext : 0);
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
        const int16_t* pen = nullptr;
        if (multi) {
            if (k + 2 > ni) return;
            pen = in + k;
            k += 2;
        }
        int need = code == 2 ? 5 : code == 3 ? 6 : code == 5 ? 2 * w[0] + 2 : 2 * w[0];
        if (need < 0 || rp + need > nr) return;
        const double* r = reals + rp;
        rp += need;
        const char* str = "";
        if (code == 3) {
            str = s < text_end ? s : "";
            while (s < text_end && *s) s++;
            if (s < text_end) s++;
        }
        visit(code, w, pen, r, str);
    }
}
