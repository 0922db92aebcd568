/*
 * Cuts a dimension text around its formula, so that the value can be replaced and the rest put
 * back.
 */
#include "model2d/asoc_text.h"

#include <cstring>

int asoc_formula_char(int c)
{
    if (c >= '0' && c <= '9') return 1;
    // strchr also finds the terminating NUL, so 0 is ruled out first.
    if (c && std::strchr("()*+-./^", c)) return 1;
    return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && c != 'R';
}

void asoc_split_dim_text(char* prefix, int* prefix_len, char* suffix, int* suffix_len, const char* text,
                         int text_len)
{
    if (text_len < 0) text_len = 0;
    int k = 0;
    while (k < text_len && text[k] && !asoc_formula_char((unsigned char)text[k])) ++k;
    std::memcpy(prefix, text, (size_t)k);
    prefix[k] = 0;
    *prefix_len = k + 1;
    while (k < text_len && text[k] && asoc_formula_char((unsigned char)text[k])) ++k;
    // Taken by length, not up to a NUL, so later text parts survive.
    int n = text_len - k;
    std::memcpy(suffix, text + k, (size_t)n);
    suffix[n] = 0;
    *suffix_len = n;
}
