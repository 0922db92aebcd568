// The attributes of the drawing as a parts list (command 201): one row for
// each block name and one for each set of entities linked to attributes,
// each with its attribute values and a quantity, written as catalogue items
// into an archive file.
//
// Owns the export rows and their value records.  Promises: rows are found by
// name or link id through an index, never by a walk per attribute; a linked
// set counts its quantity once; an item never holds a row left out by its
// "*NB" value.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct EntityNode;
struct EntityRecord;

// One attribute definition as the catalogue keeps it: name, flags (low
// byte 1 text, 2 integer, 3 real; 0x100 names a block, 0x200 the quantity,
// 0x400 names the row), column width, a third value, a second width, a
// fifth value and the separator character.
struct BlkAttrDef {
    char name[80];
    int32_t flags, width, third, width2, fifth, separator;
};

// Reads the attribute definitions (at most 126) into defs: the count; filled
// by the catalogue.  Null: no definitions.
extern int (*blk_attr_defs_load)(BlkAttrDef* defs);

enum { BLK_ARCHIVE_MAGIC = 100146, BLK_ROW_START = 1024 };

struct BlkExportRow {
    std::string name, key;
    int link_id;                 // -1 a block row
    int quantity;
    int mark;                    // 1 a value began with "*N", 2 with "*NB": left out
    std::vector<uint8_t> buf;    // int32 length, two int32 zeros, the key, the value records
};

// Appends the attribute's value record in the editor's form to the list:
// size, value type (1 text, 2 integer, 3 real), 0, 1 when it is shown, three
// zeros, the name ("noname" without one) and the value.
void blk_attr_value_record(std::vector<uint8_t>* list, const EntityRecord& attr);
// Appends the attribute's value record (export form) to the row.
void blk_attr_to_item(const EntityNode* attr, const BlkAttrDef* defs, int n_defs, BlkExportRow* row, int first);
// The rows of the drawing, newest entity first.
std::vector<BlkExportRow> blk_export_rows(const BlkAttrDef* defs, int n_defs);
// The catalogue items of the rows not left out, one after the other; count
// gets their number.  A block row carries its name as the value of the name
// attribute's definition.  With header the first item holds the names of
// the definitions as its values: the head line of a text file.
std::vector<uint8_t> blk_export_items(std::vector<BlkExportRow>& rows, const BlkAttrDef* defs, int n_defs,
                                      int* count, bool header = false);
// Writes the archive: int32 magic, int32 count, the items.  0, or -1 when the
// file cannot be created or written.
int blk_write_archive(const char* path, const std::vector<uint8_t>& items, int count);
