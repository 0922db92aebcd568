// The command dispatch table: runs command number 0..445 with its fixed
// arguments (numbers outside do nothing).  The command loop reaches it
// through cmd_host.run.
#pragma once

void cmd_table_run(int number);

// Command 201's writer of its parts list into the catalogue (the block
// commands reach it through blk_catalogue_host): items of the export rows
// with their values put in definition order, written as a catalogue
// archive (archive 1) or as text lines.  0, or -1 when the file cannot be
// made (said so).
#include <cstdint>
#include <vector>
struct BlkAttrDef;
int blk_write_to_catalogue(const char* path, int archive, const std::vector<uint8_t>& items, int count,
                           const BlkAttrDef* defs, int n_defs);
