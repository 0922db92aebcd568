#include "core/util_text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Until "textcode.con" is read every table passes bytes through unchanged.
#define CP_ROW(n) n, n + 1, n + 2, n + 3, n + 4, n + 5, n + 6, n + 7, n + 8, n + 9, n + 10, \
    n + 11, n + 12, n + 13, n + 14, n + 15
#define CP_IDENTITY CP_ROW(0), CP_ROW(16), CP_ROW(32), CP_ROW(48), CP_ROW(64), CP_ROW(80), \
    CP_ROW(96), CP_ROW(112), CP_ROW(128), CP_ROW(144), CP_ROW(160), CP_ROW(176), CP_ROW(192), \
    CP_ROW(208), CP_ROW(224), CP_ROW(240)

uint8_t cp_display_table[256] = {CP_IDENTITY};
uint8_t cp_output_table[256] = {CP_IDENTITY};
uint8_t cp_input_table[256] = {CP_IDENTITY};
uint8_t cp_output_active;
UtilTextScreen util_text_screen;

namespace {

// Capital and small national letters of the Kamenicky code page.
constexpr uint8_t case_pairs[][2] = {
    {0x80, 0x87}, {0x85, 0x83}, {0x86, 0x9F}, {0x89, 0x88}, {0x8A, 0x8D}, {0x8B, 0xA1},
    {0x8E, 0x84}, {0x8F, 0xA0}, {0x90, 0x82}, {0x92, 0x91}, {0x95, 0xA2}, {0x97, 0xA3},
    {0x99, 0x94}, {0x9A, 0x81}, {0x9B, 0xA8}, {0x9C, 0x8C}, {0x9D, 0x98}, {0x9E, 0xA9},
    {0xA5, 0xA4}, {0xA6, 0x96}, {0xA7, 0x93}, {0xAB, 0xAA},
};

struct CaseMaps {
    uint8_t lower[256];
    uint8_t upper[256];
};

constexpr CaseMaps make_case_maps()
{
    CaseMaps m = {};
    for (int i = 0; i < 256; ++i)
        m.lower[i] = m.upper[i] = (uint8_t)i;
    for (int c = 'A'; c <= 'Z'; ++c) {
        m.lower[c] = (uint8_t)(c + 32);
        m.upper[c + 32] = (uint8_t)c;
    }
    for (const auto& p : case_pairs) {
        m.lower[p[0]] = p[1];
        m.upper[p[1]] = p[0];
    }
    return m;
}
constexpr CaseMaps case_maps = make_case_maps();

// Escape pairs: the character after '~' or '`' and the byte it gives.
struct Escape {
    char next;
    uint8_t byte;
};
const Escape tilde_escapes[] = {
    {'A', 0x8E}, {'a', 0x84}, {'C', 0x80}, {'c', 0x87}, {'D', 0x85}, {'d', 0x83},
    {'E', 0x89}, {'e', 0x88}, {'L', 0x9C}, {'l', 0x8C}, {'N', 0xA5}, {'n', 0xA4},
    {'O', 0xA7}, {'o', 0x93}, {'R', 0x9E}, {'r', 0xA9}, {'S', 0x9B}, {'s', 0xA8},
    {'T', 0x86}, {'t', 0x9F}, {'U', 0xA6}, {'u', 0x96}, {'Z', 0x92}, {'z', 0x91},
    {'1', 0xF1}, {'2', 0xED}, {'3', 0xF8}, {'4', 0x99}, {'5', 0x9A}, {'6', 0x94},
    {'7', 0x81}, {'~', 0x7E},
};
const Escape grave_escapes[] = {
    {'A', 0x8F}, {'a', 0xA0}, {'E', 0x90}, {'e', 0x82}, {'I', 0x8B}, {'i', 0xA1},
    {'L', 0x8A}, {'l', 0x8D}, {'O', 0x95}, {'o', 0xA2}, {'R', 0xAB}, {'r', 0xAA},
    {'U', 0x97}, {'u', 0xA3}, {'Y', 0x9D}, {'y', 0x98}, {'`', 0x60},
};

template <size_t N>
int find_escape(const Escape (&table)[N], char next)
{
    for (const Escape& e : table)
        if (e.next == next)
            return e.byte;
    return -1;
}

} // namespace

void util_change_case(char* text, int flag)
{
    const uint8_t* map = flag == 1 ? case_maps.lower : case_maps.upper;
    for (unsigned char* p = (unsigned char*)text; *p; ++p)
        *p = map[*p];
}

char* util_fix_noname(char* path)
{
    util_change_case(path, 1);
    char* word = std::strstr(path, "noname");
    if (word)
        std::memcpy(word, "NONAME", 6);
    return word;
}

void util_norm_path(char* path)
{
    for (char* p = path; *p; ++p)
        if (*p == '/')
            *p = '\\';
    util_fix_noname(path);
}

void util_to_display_cp(char* text)
{
    for (unsigned char* p = (unsigned char*)text; *p; ++p)
        *p = cp_display_table[*p];
}

namespace {
constexpr uint8_t sign_pairs[3][2] = {{237, 216}, {241, 177}, {248, 176}};
}

int util_sign_to_latin1(int c)
{
    for (const auto& p : sign_pairs)
        if (c == p[0]) return p[1];
    return 0;
}

int util_sign_from_latin1(int c)
{
    for (const auto& p : sign_pairs)
        if (c == p[1]) return p[0];
    return 0;
}

void util_draw_string_cp(void* display, void* drawable, void* gc, int x, int y,
                         const char* text, int length)
{
    char copy[UTIL_TEXT_SIZE];
    if (length < 0)
        length = 0;
    if (length > UTIL_TEXT_SIZE - 1)
        length = UTIL_TEXT_SIZE - 1;
    std::memcpy(copy, text, (size_t)length);
    copy[length] = 0;
    // The diameter, plus-minus and degree signs are no letters of the output
    // code page: the screen font shows them at their Latin-1 codes, as the
    // drawing's font shows them.
    if (cp_output_active)
        for (int i = 0; i < length; ++i) {
            const int sign = util_sign_to_latin1((unsigned char)copy[i]);
            copy[i] = (char)(sign ? sign : cp_output_table[(unsigned char)copy[i]]);
        }
    if (util_text_screen.draw_string)
        util_text_screen.draw_string(display, drawable, gc, x, y, copy, length);
}

int util_draw_fitted_text(int x, int y, const char* text)
{
    size_t len = std::strlen(text);
    if (len > UTIL_FITTED_MAX)
        return 0;
    char line[UTIL_FITTED_MAX + 1];
    std::memcpy(line, text, len + 1);
    int n = (int)len;
    while (n > 0 && line[n - 1] == ' ')
        line[--n] = 0;
    const UtilTextScreen& s = util_text_screen;
    int w = s.char_width ? *s.char_width : 0;
    int width = s.prompt_width ? *s.prompt_width : 0;
    if (w > 0 && x + w * n > width - w) {
        int fit = (width - x - w) / w;
        // A text that starts beyond the right edge is drawn as it is.
        if (fit >= 0 && fit < n)
            n = fit;
    }
    util_draw_string_cp(s.display ? *s.display : nullptr, s.drawable ? *s.drawable : nullptr,
                        s.gc_text ? *s.gc_text : nullptr, x, y, line, n);
    return 1;
}

void util_expand_accents(char* text)
{
    size_t len = std::strlen(text);
    if (len >= UTIL_TEXT_SIZE - 1) {
        text[0] = 0;
        return;
    }
    char out[UTIL_TEXT_SIZE];
    size_t o = 0;
    for (size_t i = 0; i < len; ++i) {
        char c = text[i];
        if ((c == '~' || c == '`') && i + 1 < len) {
            int b = c == '~' ? find_escape(tilde_escapes, text[i + 1])
                             : find_escape(grave_escapes, text[i + 1]);
            if (b >= 0) {
                out[o++] = (char)b;
                ++i;
                continue;
            }
            out[o++] = c;
            out[o++] = text[++i];
            continue;
        }
        out[o++] = c;
    }
    out[o] = 0;
    std::memcpy(text, out, o + 1);
}

namespace {

int byte_value(char c, bool is_signed)
{
    return is_signed ? (int)(signed char)c : (int)(unsigned char)c;
}

// Set of a '[' at pattern[j]: *end gets the index after its ']'.  False
// when there is no closing bracket.
bool match_set(const char* pattern, size_t j, char c, bool is_signed, size_t* end, bool* hit)
{
    size_t k = j + 1;
    bool negate = pattern[k] == '!';
    if (negate)
        ++k;
    const char* close = std::strchr(pattern + k, ']');
    if (!close)
        return false;
    size_t stop = (size_t)(close - pattern);
    int v = byte_value(c, is_signed);
    bool member = false;
    for (size_t m = k; m < stop; ++m) {
        char p = pattern[m];
        if (p == '-' && m > k && m + 1 < stop &&
            byte_value(pattern[m + 1], is_signed) >= byte_value(pattern[m - 1], is_signed)) {
            int lo = byte_value(pattern[m - 1], is_signed);
            int hi = byte_value(pattern[m + 1], is_signed);
            if (v >= lo && v <= hi)
                member = true;
            continue;
        }
        if (p == c)
            member = true;
    }
    *hit = negate ? !member : member;
    *end = stop + 1;
    return true;
}

int wild_match(const char* name, size_t i, const char* pattern, size_t j, bool is_signed)
{
    for (;;) {
        if (!pattern[j])
            return name[i] == 0;
        if (pattern[j] == '*') {
            for (size_t k = i;; ++k) {
                if (wild_match(name, k, pattern, j + 1, is_signed))
                    return 1;
                if (!name[k])
                    return 0;
            }
        }
        char c = name[i];
        if (!c)
            return 0;
        if (pattern[j] == '?') {
            ++j;
        } else if (pattern[j] == '[') {
            size_t end = 0;
            bool hit = false;
            if (match_set(pattern, j, c, is_signed, &end, &hit)) {
                if (!hit)
                    return 0;
                j = end;
            } else {
                if (c != '[')
                    return 0;
                ++j;
            }
        } else {
            if (c != pattern[j])
                return 0;
            ++j;
        }
        ++i;
    }
}

} // namespace

int util_wild_match(const char* name, const char* pattern)
{
    return wild_match(name, 0, pattern, 0, true);
}

int util_wild_match2(const char* name, const char* pattern)
{
    return wild_match(name, 0, pattern, 0, false);
}

std::string util_format(const char* format, ...)
{
    char line[1024];
    va_list ap;
    va_start(ap, format);
    vsnprintf(line, sizeof line, format, ap);
    va_end(ap);
    return line;
}
