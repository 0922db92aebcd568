// Hatch patterns and the pattern file "hatch.con".
//
// A HatchPatternTable is one packed block of little-endian int32 and IEEE
// double values without padding: the pattern count P, P byte offsets (the
// first pattern starts at 4 + 4P), then each pattern's data: the family
// count F and per family its angle (double, degrees), its line count L and L
// line definitions (drawn; when drawn the value count n; when n is not 1 the
// first-is-dash flag m and n doubles).  The block belongs to the caller of
// hatch_con_read, who frees it with free().
//
// Owns nothing between calls: the file is read afresh every time.  Promises:
// the reader accepts a file whole or not at all (message 2300 when it cannot
// be read, 4379 with the path and the line number for a format error) and
// grows its block as the table needs; the writer replaces "hatch.con" only
// when every byte of the new file was written, else the old file stays and
// message 4378 is shown.
#pragma once
#include <cstdint>
#include <vector>

enum {
    HATCH_MAX_PATTERNS = 1024,
    HATCH_MAX_FAMILIES_READ = 8192,
    HATCH_MAX_LINES = 32,
    HATCH_MAX_VALUES = 16,
};

// One line definition and one family as the generator and the editor use them.
struct HatchLineDef {
    int32_t drawn;
    int32_t n;          // 1 continuous; 2..16 a dash sequence
    int32_t m;          // non-zero: the sequence starts with a dash
    double values[HATCH_MAX_VALUES];
};

struct HatchFamily {
    double angle;
    int32_t count;      // L
    HatchLineDef lines[HATCH_MAX_LINES];
};

// Packed values at a byte offset of a block.
int32_t hatch_tbl_int(const uint8_t* block, int32_t offset);
void hatch_tbl_put_int(std::vector<uint8_t>* block, int32_t value);
void hatch_tbl_put_real(std::vector<uint8_t>* block, double value);

// The families of the pattern whose data start at data; end (may be null)
// bounds the walk.  Returns the bytes the pattern takes, or -1 when its data
// run past end or hold a count out of range.
int32_t hatch_pattern_parse(const uint8_t* data, const uint8_t* end, std::vector<HatchFamily>* out);
// Appends one pattern's data (F, families) to the block.
void hatch_pattern_append(std::vector<uint8_t>* block, const std::vector<HatchFamily>& families);
// The data of pattern index of a table of length bytes, or null.
const uint8_t* hatch_pattern_at(const uint8_t* table, int32_t length, int index);
int hatch_pattern_count(const uint8_t* table);

// Reads the user's "hatch.con": the table's length in bytes and the block
// in *table, or 0 and a null pointer.  quiet: no message (programs without
// a window, such as the converters).
int32_t hatch_con_read(uint8_t** table, int quiet = 0);
// Writes the whole table to the user's "hatch.con": 1 when the file was
// replaced, 0 when it could not be written.
int hatch_con_write(const uint8_t* table);
