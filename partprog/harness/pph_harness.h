// Test harness for part programs: builds "tmp0.fbw" in the current and the
// older layout, runs a part program .exe in a scratch directory and waits for
// it, and decodes "tmp1.fbw" (2D records or 3D nodes) into records and into a
// readable text dump that tests compare.
//
// Dump lines, one a record or node (numbers with at most six decimals):
//   point c7 t1 l0 (14, 0)
//   line c7 t1 l0 (1, 23.5) (13, 23.5)
//   arc c7 t1 l0 centre (1, 22.5) r 1 90..180
//   hatch c1 t1 l0 angle 45 spacing 1        then its boundary elements,
//     line (..) (..) / arc centre (..) r .. a..b   indented by two blanks
//   text c7 t1 l0 "M10" at (x, y) height h angle a width w
//   note-key "..." / note "..." / note-field "..."
//   class 8 contour 1 line (0, 10) (0, 22.5)
//   class 8 contour 1 arc centre (0.5, 23) r 0.5 90..180
//   class 8 solid 1 kind 1 contour 1 colour 7 value 0
//   class 4 place 5 rotate (0, 0, 0) move (7, 13.551, 9.845)
//   class 4 swap-axes 5 2 3 / class 4 combine op 1 target 2 tool 3
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---------------------------------------------------------------- input

// The current layout: -1, mode, nD, nS, the values, the codes, the units.
struct PphInput {
    int32_t mode = 2;  // 2 = 2D records, 3 = solid nodes
    std::vector<double> values;
    std::vector<int32_t> codes;
    bool with_units = true;  // the main program always writes the field
    int32_t units = 1;       // 1 millimetres, 0 inches
};

// The older count-driven layout.
struct PphLegacyInput {
    std::vector<int32_t> ints1, ints2;
    std::vector<std::string> texts1, texts2;
    std::vector<double> dims1, dims2;
    std::vector<std::string> sels, notes;
};

std::vector<uint8_t> pph_tmp0_bytes(const PphInput& in);
std::vector<uint8_t> pph_tmp0_legacy_bytes(const PphLegacyInput& in);

bool pph_write_file(const std::string& path, const std::vector<uint8_t>& bytes);
// False when the file cannot be read (bytes left empty).
bool pph_read_file(const std::string& path, std::vector<uint8_t>* bytes);
bool pph_file_exists(const std::string& path);

// ---------------------------------------------------------------- running

// Windows path of part program NAME of FAMILY in the build tree
// (QUORLIN_BINARY_DIR/partprog/FAMILY/NAME.exe).
std::string pph_program_path(const char* family, const char* name);

// A fresh scratch directory NAME below QUORLIN_TEST_DIR (or the current
// directory): created when missing, "tmp0.fbw" and "tmp1.fbw" removed.
std::string pph_scratch_dir(const char* name);

// Starts exe with no arguments in dir and waits (at most timeout_ms);
// returns its exit code, -1 when it could not be started or timed out.
int pph_run_program(const std::string& exe, const std::string& dir, unsigned timeout_ms = 30000);

// Why the last pph_run_program / pph_run_part failed ("" after a success):
// the start error, the exit code or the missing output, for test messages.
std::string pph_last_failure();

// One run: writes tmp0 as "tmp0.fbw" into dir, runs exe there and reads
// "tmp1.fbw" into *tmp1.  False when the program did not run or left no
// "tmp1.fbw".
bool pph_run_part(const std::string& exe, const std::string& dir,
                  const std::vector<uint8_t>& tmp0, std::vector<uint8_t>* tmp1);

// ---------------------------------------------------------------- output

struct PphRecord {
    int16_t type = 0, colour = 0, line_type = 0, level = 0, flags = 0;
    std::vector<int16_t> ints;
    std::string text;  // n_text bytes as stored, NUL included
    std::vector<double> reals;
};

struct PphOutput2D {
    uint8_t header[16] = {};
    std::vector<PphRecord> records;  // without the end record
};

struct PphNode {
    int32_t type = 0, cls = 0;
    std::vector<double> doubles;
    std::vector<int32_t> ints;
};

struct PphOutput3D {
    int32_t flags = 0;
    std::vector<PphNode> nodes;  // in file order (newest first)
};

// Decode a whole file; false when it is malformed (too short, a count past
// the end, no end record, or bytes after the end record).
bool pph_decode_2d(const std::vector<uint8_t>& bytes, PphOutput2D* out);
bool pph_decode_3d(const std::vector<uint8_t>& bytes, PphOutput3D* out);

// The header test of the main program's 2D reader: at least 20 bytes,
// byte 0 = 2 and bytes 3 to 9 = 0.
bool pph_2d_accepted(const std::vector<uint8_t>& bytes);

std::string pph_dump_record(const PphRecord& r);
std::string pph_dump_2d(const PphOutput2D& out);
std::string pph_dump_node(const PphNode& n);
std::string pph_dump_3d(const PphOutput3D& out);
// A file as text: 2D when its header is that of a 2D file, else 3D; a line
// "malformed" when neither decodes.
std::string pph_dump_bytes(const std::vector<uint8_t>& bytes);

// Number formatting of the dumps: at most six decimals, no trailing zeros,
// never "-0".
std::string pph_num(double v);

// Counts of 2D records by type (index = type, 0..15; notes not counted).
std::vector<int> pph_count_types(const PphOutput2D& out);
