/*
 * Reads the national collation file into a table of weights and uses that table to turn texts and
 * wildcard patterns into sequences of weights that can be sorted and matched. Loading leaves the
 * caller's table pointer null when there is no file, and every conversion then works on plain
 * character codes. Texts and patterns go through the same conversion step, so a digraph collapses
 * to one position in both. The matcher takes one key byte per position and the tokens of a
 * pattern, and both must come from the same table for their weights to agree.
 */
#include "catalog/cat_collate.h"

#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catalog/attributes/cat_files.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/msg_format.h"
#include "core/sys_paths.h"
#include "ui/dlg.h"

namespace {

// Wildcards are held above MARK during conversion because negative values there mean a weight
// already assigned: '*' is 0x10001 until the end, then becomes -1.
enum { MARK = 0x10000 };   // a wildcard while a pattern is converted

// Weights in place of the codes (values at or above MARK stay).
void convert(std::vector<int32_t>& key, const CollationTable* t, int keep_controls)
{
    // Multi-character entries go first, in file order, before their letters are weighted singly.
    // An earlier entry wins where two overlap.
    for (int32_t e = 0; e < t->multi; e++) {
        const CollationEntry& c = t->entries[(size_t)e];
        for (bool again = true; again;) {
            again = false;
            for (size_t i = 0; i + (size_t)c.length <= key.size(); i++) {
                bool hit = true;
                for (int32_t j = 0; j < c.length && hit; j++)
                    hit = key[i + (size_t)j] == (int32_t)(uint8_t)c.seq[j];
                if (!hit) continue;
                // The negative sign keeps a finished weight from being taken for a character code
                // by later entries or by the single pass. With "ch" weighing 4, the codes 99 104
                // 111 become -4 111, and the last loop turns -4 into 4.
                key[i] = -c.weight;
                key.erase(key.begin() + (long)i + 1, key.begin() + (long)i + c.length);
                again = true;
            }
        }
    }
    for (int32_t& v : key) {
        if (v <= 0 || v >= MARK) continue;
        int32_t w = v < 256 ? t->single[v] : 0;
        // Control codes below 32 without an entry keep their own code when keep_controls is set;
        // otherwise they get the unlisted weight.
        if (w) v = w;
        else if (!(keep_controls && v < 32)) v = t->unlisted;
    }
    for (int32_t& v : key)
        if (v < 0) v = -v;
}

// Splits a line into weight and sequence. A blank ends the sequence, so the blank itself can only
// be given by code, as <32>.
bool parse_entry(const char* line, CollationEntry* e)
{
    const char* blank = std::strchr(line, ' ');
    if (!blank) return false;
    int w;
    if (std::sscanf(line, "%d", &w) != 1 || w < 1 || w > 255) return false;
    const char* s = blank;
    while (*s == ' ') s++;
    size_t n = std::strcspn(s, " ");
    if (n == 0) return false;
    std::string seq(s, n);
    if (seq[0] == '<') {
        if (seq.size() < 3 || seq.back() != '>') return false;
        char* end;
        long code = std::strtol(seq.c_str() + 1, &end, 10);
        // The number must fill the whole space between the brackets, so "<65x>" is refused.
        if (end != seq.c_str() + seq.size() - 1 || code < 32 || code > 255) return false;
        e->length = 1;
        e->seq[0] = (char)code;
        e->seq[1] = 0;
    } else {
        if (seq.size() > 6) seq.resize(6);
        e->length = (int32_t)seq.size();
        std::memcpy(e->seq, seq.c_str(), seq.size() + 1);
    }
    e->weight = w;
    return true;
}

}   // namespace

// Entries are collected first and the table is built only after a faultless read, so a fault never
// leaves a partial table behind.
int cat_collation_read(const char* path, CollationTable** out)
{
    *out = nullptr;
    CatReaderSave saved;
    int fd = cat_read_path(path, -1, &saved);
    if (fd < 0) return -1;
    char line[CON_LINE_SIZE];
    con_read_line(1, fd, line);
    int fault = 0;
    int n = -1;
    std::vector<CollationEntry> read;
    if (con_error) {
        // At least 1, since a fault of 0 would count as success.
        fault = con_line_no > 0 ? con_line_no : 1;
    } else {
        if (std::sscanf(line, "%d", &n) != 1) n = -1;
        for (int i = 0; i < n && !fault; i++) {
            con_read_line(1, fd, line);
            CollationEntry e{};
            if (con_error || !parse_entry(line, &e)) fault = con_line_no;
            else read.push_back(e);
        }
    }
    if (fault <= 0 && (int)read.size() < n) fault = con_line_no;
    // Runs before the fault is returned, so the descriptor and the saved reader state are given
    // back on both outcomes.
    cat_read_end(fd, saved);
    if (fault) return fault;
    CollationTable* t = new CollationTable;
    t->n = n;
    // Two passes put the multi-character entries in front, where convert finds them as the first
    // t->multi ones.
    for (const CollationEntry& e : read)
        if (e.length > 1) t->entries.push_back(e);
    t->multi = (int32_t)t->entries.size();
    for (const CollationEntry& e : read)
        if (e.length == 1) {
            t->entries.push_back(e);
            uint8_t c = (uint8_t)e.seq[0];
            // The first entry for a character wins; 0 can mean "none" because parsed weights start
            // at 1.
            if (!t->single[c]) t->single[c] = e.weight;
        }
    // With 30 entries the unlisted weight is 32; from 253 entries on it stays at 255, so that it
    // fits a key byte.
    int w = n + 2;
    t->unlisted = w < 1 ? 1 : w > 255 ? 255 : w;
    *out = t;
    return 0;
}

void cat_collation_load(CollationTable** table)
{
    // A loaded table is kept. After a missing or faulty file the pointer is still null, so the
    // next call tries again.
    if (*table) return;
    con_locate_file("sort.con", con_path_buf, 1);
    char path[sizeof con_path_buf];
    std::snprintf(path, sizeof path, "%s", con_path_buf);
    int r = cat_collation_read(path, table);
    // A file that cannot be opened gives -1 and passes silently; only a line number is reported.
    if (r > 0) {
        char text[200];
        msg_format(text, sizeof text, MSG(4014), "d", r);
        con_error = 0;
        sys_go_on = 1;
        dlg_message(text, 0);
    }
}

void cat_collation_free(CollationTable** table)
{
    delete *table;
    *table = nullptr;
}

std::vector<int32_t> cat_collate_key(const char* text, const CollationTable* table, int keep_controls)
{
    size_t n = std::strlen(text);
    // The missing value bypasses the table; its key values lie above every weight and character
    // code.
    if (n == 3 && text[0] == CAT_MISSING_MARK && text[1] == CAT_MISSING_MARK && text[2] == CAT_MISSING_MARK)
        return {CAT_MISSING_KEY, CAT_MISSING_KEY, CAT_MISSING_KEY};
    std::vector<int32_t> key(n);
    // Unsigned, so that codes above 127 do not turn negative and pass for finished weights.
    for (size_t i = 0; i < n; i++) key[i] = (uint8_t)text[i];
    if (table) convert(key, table, keep_controls);
    return key;
}

int cat_collate_key(int32_t* out, const char* text, const CollationTable* table, int keep_controls)
{
    std::vector<int32_t> k = cat_collate_key(text, table, keep_controls);
    std::memcpy(out, k.data(), k.size() * sizeof(int32_t));
    // The closing 0 is not counted in the result. Conversion can only shorten a text, so its
    // length + 1 values are enough.
    out[k.size()] = 0;
    return (int)k.size();
}

// Wildcards are recognised before conversion, on the characters as written. A digraph is joined
// only where its letters are adjacent: "c*h" keeps both letters apart.
std::vector<int32_t> cat_collate_tokens(const char* pattern, const CollationTable* table, bool* wild)
{
    size_t n = std::strlen(pattern);
    bool has_close = std::strchr(pattern, ']') != nullptr;
    std::vector<int32_t> key;
    key.reserve(n);
    bool in_class = false;
    *wild = false;
    for (size_t i = 0; i < n; i++) {
        uint8_t c = (uint8_t)pattern[i];
        int32_t v = c;
        // A '[' opens a class only if a ']' follows; otherwise it is an ordinary character. In
        // "[a-z]" the '-' is a range, in "[-a]" and "[a-]" it stands for itself.
        if (c == '*') v = MARK - CAT_WILD_STAR;
        else if (c == '?') v = MARK - CAT_WILD_ONE;
        else if (c == '[' && !in_class && has_close && std::strchr(pattern + i + 1, ']')) {
            v = MARK - CAT_WILD_OPEN;
            in_class = true;
        } else if (c == ']' && in_class) {
            v = MARK - CAT_WILD_CLOSE;
            in_class = false;
        } else if (c == '!' && in_class && i > 0 && pattern[i - 1] == '[') {
            v = MARK - CAT_WILD_NOT;
        } else if (c == '-' && in_class && i > 0 && pattern[i - 1] != '[' && pattern[i - 1] != '!' &&
                   pattern[i + 1] != ']') {
            v = MARK - CAT_WILD_RANGE;
        }
        if (v >= MARK) *wild = true;
        key.push_back(v);
    }
    if (table) convert(key, table, 0);
    for (int32_t& v : key)
        if (v >= MARK) v = MARK - v;
    return key;
}

int cat_collate_pattern(int pattern, char* text, const CollationTable* table)
{
    if (!table) return 1;
    bool wild = false;
    if (pattern) cat_collate_tokens(text, table, &wild);
    if (!wild) {
        std::vector<int32_t> k = cat_collate_key(text, table, 0);
        for (size_t i = 0; i < k.size(); i++) text[i] = (char)(k[i] & 0xFF);
        text[k.size()] = 0;
        return pattern ? 0 : 1;
    }
    std::vector<int32_t> t = cat_collate_tokens(text, table, &wild);
    // Indexed by the negated token, so the order must follow the CAT_WILD_* values; slot 0 is
    // unused.
    static const char wild_char[] = {0, '*', '?', '[', ']', '!', '-'};
    for (size_t i = 0; i < t.size(); i++) text[i] = t[i] < 0 ? wild_char[-t[i]] : (char)(t[i] & 0xFF);
    text[t.size()] = 0;
    return 1;
}

namespace {

// One key byte against the class of tokens [from, to).
bool in_class(int32_t c, const std::vector<int32_t>& t, size_t from, size_t to)
{
    bool negate = from < to && t[from] == CAT_WILD_NOT;
    if (negate) from++;
    bool hit = false;
    for (size_t i = from; i < to; i++) {
        // Range ends compare by weight, so a range follows the collation order, and one with its
        // ends reversed matches nothing.
        if (i + 2 < to && t[i + 1] == CAT_WILD_RANGE) {
            if (c >= t[i] && c <= t[i + 2]) hit = true;
            i += 2;
        } else if (t[i] == c) {
            hit = true;
        }
    }
    return hit != negate;
}

}   // namespace

// Walks key and tokens together and, on a mismatch, returns to the latest star and lets it take
// one more key byte. Key 5 7 5 8 against star 5 8 fails at 7, restarts at positions 1 and 2, and
// matches from the second 5. Stars left over at the end match nothing, so an empty key fits a
// pattern of stars alone.
int cat_collate_match(const std::string& key, const std::vector<int32_t>& t)
{
    size_t k = 0, p = 0;
    size_t star_p = std::string::npos, star_k = 0;
    while (k < key.size()) {
        int32_t c = (uint8_t)key[k];
        if (p < t.size() && t[p] == CAT_WILD_STAR) {
            // Only the latest star is remembered: whatever an earlier one could take, this one can
            // take as well.
            star_p = ++p;
            star_k = k;
            continue;
        }
        if (p < t.size()) {
            if (t[p] == CAT_WILD_ONE) {
                p++, k++;
                continue;
            }
            if (t[p] == CAT_WILD_OPEN) {
                size_t close = p + 1;
                while (close < t.size() && t[close] != CAT_WILD_CLOSE) close++;
                if (in_class(c, t, p + 1, close)) {
                    p = close + 1, k++;
                    continue;
                }
            } else if (t[p] >= 0 && t[p] == c) {
                p++, k++;
                continue;
            }
        }
        if (star_p == std::string::npos) return 0;
        p = star_p;
        k = ++star_k;
    }
    while (p < t.size() && t[p] == CAT_WILD_STAR) p++;
    return p == t.size();
}
