// Command 428 walks the solids that still lack attribute values and opens
// the attribute dialog for each; command 429 shows what one solid carries:
// attributes, groups, a link to a part drawing, copies, variants.
//
// Owns the review settings (check mode, ask mode), kept while the program
// runs.  A solid marked done (solid_flags 0x800) is skipped by the review
// until the settings dialog's button clears the marks.
#pragma once
#include <string>
#include <vector>

#include "catalog/attributes/attr_defs.h"

struct SolidRecord;
struct ColumnSet;

enum { ATTR_CHECK_ANY = 0, ATTR_CHECK_NAME = 1, ATTR_CHECK_COLUMNS = 2 };

extern int attr_review_check_mode;
extern int attr_review_ask_mode;

// The name of the last definition with the flag bit 0x800; none: the
// fallback.
std::string attr_flag_attribute(const AttrDef* defs, int count, const std::string& fallback);
// 1 when the solid lacks what the check mode asks for.
int attr_needs_values(const SolidRecord* solid, int check_mode, const ColumnSet& columns, const std::string& flag_name,
                      const std::string& name_label);
// 1 when the attribute dialog is to be opened for the solid.
int attr_ask_edit(SolidRecord* solid, int ask_mode);
// A read-only list dialog of NUL-separated lines.
void attr_show_list(const std::vector<std::string>& lines, const char* title, int width, int rows);
// The listing dialog of a solid (its root): the summary rows, and a button
// for each list the solid has (attributes, named groups, part drawing,
// merged groups), disabled where it has none.  flag_name names the flag
// attribute.
void attr_list_solid(SolidRecord* root, const std::string& flag_name);

// Command 428.
void attr_edit_each_cmd();
// Command 429.
void attr_list_cmd();
