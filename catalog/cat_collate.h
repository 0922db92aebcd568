// The national collation order of catalogue texts ("sort.con" in the
// user's configuration directory): each entry gives a character, a code
// ("<code>") or a short sequence (a digraph that counts as one letter) and
// its weight.  Texts become collation keys, one weight per position, for
// sorting and filtering; without the file texts compare by their codes.
//
// "sort.con": the number of entries N on the first line, then N lines of
// a weight 1..255, blanks, the sequence (1 to 6 characters, or "<code>"
// with a code 32..255), the rest of the line ignored.  A character without
// an entry weighs N + 2 (kept within 1..255).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct CollationEntry {
    int32_t length;   // 1..6
    char seq[7];
    int32_t weight;
};

struct CollationTable {
    int32_t multi = 0;                     // entries of more than one character, first in entries
    int32_t n = 0;                         // all entries
    std::vector<CollationEntry> entries;   // the multi-character ones, then the single ones, in file order
    int32_t single[256] = {};              // weight of a single character (first entry), 0 without one
    int32_t unlisted = 2;                  // weight of a character without an entry
};

enum {
    CAT_MISSING_MARK = 6,        // a text of three such bytes: the missing value
    CAT_MISSING_KEY = 0x8000,
    // Wildcard tokens of a converted pattern (below every weight).
    CAT_WILD_STAR = -1, CAT_WILD_ONE = -2, CAT_WILD_OPEN = -3, CAT_WILD_CLOSE = -4, CAT_WILD_NOT = -5,
    CAT_WILD_RANGE = -6,
};

// Reads a collation file: 0 with *out the table (null for a file without
// entries... never: an empty table then), or the number of the line at
// fault (then *out null).  -1 when the file cannot be opened.
int cat_collation_read(const char* path, CollationTable** out);
// Loads "sort.con" once into *table: nothing when it exists; a missing
// file leaves it null; a fault shows message 4014 with its line and leaves
// it null.
void cat_collation_load(CollationTable** table);
void cat_collation_free(CollationTable** table);

// The key of a text: one value per position.
std::vector<int32_t> cat_collate_key(const char* text, const CollationTable* table, int keep_controls);
// Interface form: key into out (room for the text's length + 1 values), the
// key length returned.
int cat_collate_key(int32_t* out, const char* text, const CollationTable* table, int keep_controls);
// Converts text in place into its key bytes.  1 without a table, after a
// plain text (pattern 0) and after a pattern with wildcards; 0 after a
// pattern without any.
int cat_collate_pattern(int pattern, char* text, const CollationTable* table);
// A wildcard pattern as tokens: weights of its characters (or their codes
// without a table), CAT_WILD_* for '*', '?', '[', ']', a '!' opening a
// class and a '-' inside one.  A weight never acts as a wildcard.
// *wild set when the pattern holds a wildcard.
std::vector<int32_t> cat_collate_tokens(const char* pattern, const CollationTable* table, bool* wild);
// 1 when the key bytes match the tokens whole.
int cat_collate_match(const std::string& key, const std::vector<int32_t>& tokens);
