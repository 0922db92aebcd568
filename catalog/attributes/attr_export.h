// Command 425: the attributes of the 3D model's solids written as a
// catalogue, the parts list of the model.  Every distinct solid name is one
// item holding the values of the newest solid of that name, the name and
// the number of solids that bear it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "catalog/attributes/attr_defs.h"
#include "catalog/attributes/attr_form.h"

// One item of the export, per distinct solid name.
struct AttrExportEntry {
    std::string values;       // the value records written so far
    std::string solid_name;   // the solid's name (or "NONAME_%d")
    std::string item_name;    // overrides the solid name: a linked part file or a 0x400 value
    int32_t quantity = 0;
    int32_t mark = 0;         // 1 a value "*N..." written, 2 "*NB..." (no item)
};

// Appends the values of one solid's form to the entry.  linked: the solid
// is linked to a part drawing whose file name is key.
void attr_export_values(int linked, const std::string& key, const AttributeForm& form, const AttrDef* defs,
                        int count, AttrExportEntry* entry);
// The items of the solid list (newest first) in catalogue layout, end to
// end on level 0; their number.
int attr_export_items(const AttrDef* defs, int count, std::string* body);
// The name an entry's item gets.
std::string attr_export_item_name(const AttrExportEntry& e);

void attr_export_catalogue_cmd();
