// Drawing description files (".inf" beside each drawing): per template
// used on the drawing a template record and the value records of its
// fields.  The operations on a description held in memory, its listing,
// command 149 (the description of chosen drawings) and the description
// commands 148, 206 and 207.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TemplateField;
struct AttrDefinition;

enum {
    CAT_INF_MAGIC = 100146,
    CAT_INF_HEAD = 28,           // the numbers of a record before its strings
    CAT_INF_STRINGS_MAX = 256,   // both strings with their NULs
    CAT_INF_NEW = 65535,         // capacity of a new description
    CAT_INF_SPARE = 32767,       // room added to a file read and to each growth
    CAT_INF_LIMIT = 1048576,     // capacity refused beyond this
    CAT_INF_DEFS_MAX = 127,
};

// A description in memory: the records without the magic.
struct InfBlock {
    std::vector<char> data;   // used bytes
    int32_t capacity = CAT_INF_NEW;
    int32_t used() const { return (int32_t)data.size(); }
};

// Record fields.
int32_t cat_inf_word(const char* p);
// A record: kind, integer, real, the two strings (cut to fit together in
// CAT_INF_STRINGS_MAX bytes; *cut set when they were).
std::vector<char> cat_inf_record(int32_t kind, int32_t number, double real, const char* name, const char* text,
                                 bool* cut = nullptr);
// true when every record from 0 to length is whole: length at least 30 and
// within the block, the name length within the record, both strings ended.
bool cat_inf_check(const char* block, int32_t length);
// Byte-swaps the numbers of every record in place.
void cat_inf_swap(char* block, int32_t length);
// The value count of the section of a template and its offset (count 0 and
// the block's end when there is none).
int cat_inf_find_section(const char* name, const InfBlock& b, int32_t* offset);
// The value record of a field, with the value the section holds for it.
std::vector<char> cat_inf_make_value(const TemplateField& f, const InfBlock& b, int32_t offset);
// Stores a record into the section at offset: 1 a value added, 0 replaced,
// -1 refused (the block would pass CAT_INF_LIMIT; nothing changed).
int cat_inf_store_record(const std::vector<char>& rec, InfBlock* b, int32_t offset);
// The section's values as an attribute value list (ended by an int32 0).
std::vector<char> cat_inf_section_values(const InfBlock& b, const char* name);
// Table definitions of the fields (at most CAT_INF_DEFS_MAX).
int cat_inf_fields_as_defs(const TemplateField* fields, int count, AttrDefinition* out);
// Replaces the section of a template by the values of list (length bytes);
// with place the values of fields are placed as texts from origin.
// Gives the number of values cut to fit a record.
int cat_inf_rebuild_section(const TemplateField* fields, int count, InfBlock* b, const char* values, int32_t length,
                            const char* name, const char* title, bool place, const double* origin);
// Places the value of a field as a text from origin (one undo step).
void cat_inf_place_value(const TemplateField& f, const char* text, const double* origin);
// The listing lines of a block; damaged ends them early (*damaged set).
std::vector<std::string> cat_inf_listing(const char* block, int32_t length, bool* damaged);
void cat_inf_show_buffer(const InfBlock& b);
// The description path of a drawing path.
std::string cat_inf_path(const char* drawing);
// Reads a description file: 0 read (swapped to the local order), 1 no file,
// -1 not readable, -2 not a description (damaged or under 4 bytes).
// *large set when the file is over CAT_INF_LIMIT bytes.
int cat_inf_read_file(const char* path, InfBlock* b, bool* large);
// The listing of a damaged description file as far as its records are
// whole (none when it is no description of either byte order).
std::vector<std::string> cat_inf_damaged_listing(const char* path);
// Writes a description (no records deletes the file): 0, or -1.
int cat_inf_write_file(const char* path, const InfBlock& b);

// Command 149 (from_manager 0) and the catalogue manager's view (1).
void cat_inf_edit_file(char* path, int from_manager);
// Commands 148, 206, 207: modes 0, 1, 2.
int cat_inf_edit_cmd(int mode);
// The fields of a template listed (the second switch action of mode 1).
void cat_inf_show_fields(const TemplateField* fields, int count, const char* title);
// Reads a value of the field type (2 integer, 3 real, else text, of at
// most DLG_TEXT_SIZE bytes) on the prompt with the old value as the default.
// The second switch action during the input shows the description and asks
// the value again from the old value.
void cat_inf_read_value(int type, int32_t* number, double* real, char* text, const InfBlock& block);
// The first field whose value box holds the point (sheet units from the
// origin), or -1.
int cat_inf_hit_field(double x, double y, const TemplateField* fields, int count);
