// Command 201: the drawing's block and linked attributes written as a parts
// list, either into a catalogue archive file or as a text file.
#pragma once
#include <cstdint>
#include <vector>

struct BlkAttrDef;

// The catalogue's writer as the command reaches it (the program fills it):
// the items of the rows, their values put in the order of the definitions,
// written as an archive (1) or as text lines (0).  0, or -1 when the file
// cannot be made (said so).  Null: archives only, written as they are.
struct BlkCatalogueHost {
    int (*write_items)(const char* path, int archive, const std::vector<uint8_t>& items, int count,
                       const BlkAttrDef* defs, int n_defs);
};
extern BlkCatalogueHost blk_catalogue_host;

void blk_export_attr_cmd();
// The name of a parts list file (FIO_NAME_SIZE): with archive from the
// file dialog of catalogues, completed as a catalogue name, an existing
// file overwritten only when the user agrees, one that cannot be written
// said so and the dialog again; else typed on the prompt line.  False when
// the user left.
bool blk_export_ask_name(char* name, bool archive);
