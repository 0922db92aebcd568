// Part drawings of assembly links: a new part drawing written from a solid,
// the in-place rewrite of a part drawing's 3D section behind its first one
// (found again through the 32-byte trailer at the end of the file), and the
// read of a part drawing's part content into the current model.
//
// Layout of a rewritten part drawing (E the file length): the drawing as it
// was saved, whose first 3D section's end record ends in the lead-in
// {0, 1, 0} (its int32 at byte 120 reads 1); the rewritten section from S;
// the trailer {LINK_TRAILER_MAGIC1, LINK_TRAILER_MAGIC2, E - S, block
// length, 0, 0, 0, 0} as the last 32 bytes, alone or as the end of a
// trailing block that stays behind the section.  A rewrite never shortens
// the file: behind a shorter section the old bytes stay, and so does the
// old trailer, which still leads to S.
//
// Promises: a rewrite is made on a temporary copy that replaces the part
// drawing only when every write and the close succeeded, so a refused or
// failed rewrite leaves it byte-identical; big-endian part drawings are read
// but never rewritten; a section is checked whole before anything of it
// enters the model, so a damaged or cut part drawing adds nothing.
#pragma once
#include <cstdint>

struct SolidGroup;
struct SolidRecord;

enum : int32_t {
    LINK_TRAILER_MAGIC1 = 0x5e216237,
    LINK_TRAILER_MAGIC2 = (int32_t)0xbff66e0c,
    LINK_TRAILER_BYTES = 32,
    LINK_LEAD_IN_BYTES = 12,
    LINK_PART_MIN_BYTES = 256,
};

// Reads the part content of the part drawing path (from_file 1), or of the
// rewritten section of the drawing file open on fd (from_file 0; the file
// whose first section was just read, not byte-swapped; the section is found
// through the file's trailer, fd's position and a block buffer open on it
// are left as they were): 0, content the root read and part_group its
// part-definition group; -2 the file cannot be read (also damaged or cut),
// -3 no part content, -4 not a drawing or a section that cannot be read as
// a part, -5 units differ from the current drawing's.  Groups the read
// added besides part_group get GRP_DELETE_LATER for the caller to delete.
int link_read_part(int from_file, int fd, const char* path, SolidRecord** content, SolidGroup** part_group);
// Rewrites the 3D section of the part drawing path with solid and its link
// group; 0 written, -1 refused (the file left as it was): not writable, not
// a little-endian drawing, other units, a trailer out of bounds, or, before
// a first rewrite, a file that does not end in its 3D section's end record.
int link_write_part(const char* path, SolidRecord* solid, SolidGroup* link_group);
// Writes a new part drawing path holding solid: the current header, levels
// and settings, no entities or construction lines, and a 3D section of the
// solid and its part-definition group.
void link_save_new_part(SolidRecord* solid, const char* path, SolidGroup* link_group);
