// Command 201: the drawing's block and linked attributes written as a parts
// list into a catalogue archive file.
#pragma once

void blk_export_attr_cmd();
