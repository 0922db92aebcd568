// Part drawings of assembly links: a new part drawing written from a solid,
// the in-place rewrite of a part drawing's 3D section behind its first one
// (found again through the 32-byte trailer at the end of the file), and the
// read of a part drawing's part content into the current model.
#pragma once

struct SolidGroup;
struct SolidRecord;

// Reads the part content of the part drawing path (from_file 1) or of the
// rewritten section at the open stream fd's place (from_file 0): 0, content
// the root read and part_group its part-definition group; -2 the file cannot
// be read, -3 no part content, -4 not a drawing or an unreadable section, -5
// units differ from the current drawing's.
int link_read_part(int from_file, int fd, const char* path, SolidRecord** content, SolidGroup** part_group);
// Rewrites the 3D section of the part drawing path with solid and its link
// group; 0 written, -1 refused (the file left as it was).
int link_write_part(const char* path, SolidRecord* solid, SolidGroup* link_group);
// Writes a new part drawing path holding solid.
void link_save_new_part(SolidRecord* solid, const char* path, SolidGroup* link_group);
