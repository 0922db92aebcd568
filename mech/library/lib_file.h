// Part library files (".pdt"): one kind of standard part a file -- the part
// program that draws it, its sizes (rows), the values the user chooses or
// types (variables), option groups, a name template and attributes.  The
// picture of a library is the drawing of the same path with ".dwb".
//
// Text format: sections, each a keyword line ("<exe>", "<units>", "<draw>",
// "<select>", "<opt>", "<opt2>", "<name>", "<attrib>", "<var>", "<data>")
// up to the line "<endsec>"; blank lines and "#" lines are skipped, fields
// are separated by ';'.
//
// Owns nothing global but the token reader's pending line.  Promises: a read
// that fails frees everything it built and returns no library; texts keep
// their limits (variable names 39, row names and option items 59, texts
// 179, texts of text variables 79 characters).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

enum {
    LIB_NAME_SIZE = 40,     // variable names: 39 characters
    LIB_ROW_SIZE = 60,      // row names and option items: 59 characters
    LIB_TEXT_SIZE = 180,    // texts: 179 characters
    LIB_CELL_TEXT_SIZE = 84,
    LIB_CELL_TEXT_MAX = 79, // text of a text variable
    LIB_MSG_SIZE = 512,     // a formatted error message
};

enum PartVarType {
    PARTVAR_FIXED = 0,      // "F": one value of the chosen row
    PARTVAR_CHOICE = 1,     // "C": one of the row's list, chosen by the user
    PARTVAR_TYPED = 2,      // "R": typed by the user
    PARTVAR_FOLLOWER = 3,   // "A": the value at the choice's position
    PARTVAR_TYPED_3D = 4,   // "B": typed, only in the 3D view
    PARTVAR_OPTION = 5,     // "D": items of an option group allowed in the row
    PARTVAR_TEXT = 6,       // "T": a text of the row
};

// The "<draw>" section: twelve numbers, defaults where the section ends early.
enum {
    LAYOUT_PICTURE, LAYOUT_PICTURE_W, LAYOUT_PICTURE_H,
    LAYOUT_SUMMARY, LAYOUT_SUMMARY_W, LAYOUT_SUMMARY_ROWS,
    LAYOUT_LIST_ROWS, LAYOUT_ROWS_W, LAYOUT_VALUES1_W, LAYOUT_VALUES2_W,
    LAYOUT_FIELD_W, LAYOUT_LABEL_MODE,
    LAYOUT_FIELDS = 12,
};
struct PartDialogLayout {
    int32_t f[LAYOUT_FIELDS];
};

struct PartRowName {
    char s[LIB_ROW_SIZE];
};

struct PartOptionList {
    char title[LIB_TEXT_SIZE];
    std::vector<PartRowName> items;
    int32_t flags;          // bit 0: "<opt2>", shown only in 2D
};

struct PartAttribute {
    int32_t kind;           // 0 literal, 1 reference to a variable
    char ref[LIB_NAME_SIZE];
    char name[LIB_TEXT_SIZE];
    char value[LIB_TEXT_SIZE];
};

struct PartVar {
    int32_t type;           // PartVarType
    char name[LIB_NAME_SIZE];
    char name2[LIB_TEXT_SIZE];  // followers: the choice; options: the group
    char desc[LIB_TEXT_SIZE];
    int32_t group, group_items; // options: set by lib_check_links
};

struct PartCell {
    int32_t count;          // list length (choice, follower, option); else 0
    double value;           // fixed variables
    std::vector<double> values;
    char text[LIB_CELL_TEXT_SIZE];
};

struct PartLibrary {
    int32_t units;          // 0 millimetres, 1 inches
    int32_t placement;      // 1 when the dialog confirmed with its 3D-only button
    int32_t kind;           // 0 "exe", 1 "asoc"
    char program[LIB_TEXT_SIZE];
    char picture[LIB_TEXT_SIZE];
    PartDialogLayout* layout;   // null without "<draw>"
    char select_title[LIB_TEXT_SIZE];
    std::vector<PartRowName> rows;
    std::vector<PartOptionList> groups;
    char name_template[LIB_TEXT_SIZE];
    char separator, name_mode;
    std::vector<PartAttribute> attributes;
    std::vector<PartVar> vars;
    // rows x vars, row by row; empty until a "<data>" section was read.
    std::vector<PartCell> table;

    PartCell& cell(int row, int var) { return table[(size_t)row * vars.size() + (size_t)var]; }
    const PartCell& cell(int row, int var) const { return table[(size_t)row * vars.size() + (size_t)var]; }
};

struct AttributeForm;

// Reads the library at path.  checks 1: completeness and link checks (the
// part command); 0 reads only (the editor).  1 and *out a new library, or 0
// after the error's message was shown (dialog), *out null.
int lib_read_library(const char* path, PartLibrary** out, int checks);
// The same without showing: 0 and *out, or the error number with the
// formatted message in msg (LIB_MSG_SIZE bytes).
int lib_read_library_quiet(const char* path, PartLibrary** out, int checks, char* msg);

// Frees whichever is not null.
void lib_free_library(PartLibrary* lib, uint8_t* tmp0, AttributeForm* form);

// Followers and option variables against their choices and groups: 0, or 16,
// 17 or 20 with the formatted message in msg.
int lib_check_links(PartLibrary* lib, char* msg);

// Next blank-separated word of text from *pos into out (size bytes, cut);
// 0 when no word is left.
int lib_next_word(const char* text, int* pos, char* out, int size);

// A value token of "<data>": 1 and *v when it reads as a number.
int lib_parse_number(const char* token, double* v);

// Copies text into a fixed field of size bytes, cut to fit.
void lib_copy_field(char* field, size_t size, const char* text);

// The index of the variable named name, -1 when none.
int lib_find_var(const PartLibrary* lib, const char* name);
