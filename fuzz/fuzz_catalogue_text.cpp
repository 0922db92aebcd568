// The text import of catalogues: a text file's lines made into new items
// with separated and with fixed-width columns; what the import makes must
// pass the catalogue file's structure check.  The items made are exported
// again with the same columns and the export imported once more.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catalog/attributes/attr_defs.h"
#include "catalog/attributes/cat_columns.h"
#include "catalog/cat_buffer.h"
#include "catalog/cat_text.h"
#include "fuzz/fuzz_file.h"

static AttrDef def(const char* name, int32_t flags)
{
    AttrDef d = {};
    std::snprintf(d.name, sizeof d.name, "%s", name);
    d.flags = ATTR_TEXT | flags;
    d.list_width = d.text_width = 20;
    d.align_left = 1;
    return d;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* name = fuzz_input_file(data, size, ".txt");
    if (!name) return 0;
    static const AttrDef defs[3] = {def("Name", ATTR_ROLE_NAME), def("Size", 0), def("Norm", 0)};
    ColumnSet sets[3];
    for (ColumnSet& s : sets) s.names = {"<i>", "Name", "Size", "<o>", "Norm", "<skip>"};
    sets[1].split_mode = 0;
    sets[1].line_width = 6;
    sets[2].separator = ';';
    sets[2].code_page = 0;
    for (ColumnSet& s : sets) s.kinds.assign(s.names.size(), 0);
    for (const ColumnSet& s : sets) {
        CatalogueBuffer out;
        std::vector<std::string> reports;
        int made = cat_import_file(name, s, defs, 3, &out, &reports);
        if (made > 0) {
            // The file image cat_write would make of the items.
            std::vector<char> image(8 + (size_t)out.used);
            const int32_t head[2] = {CAT_MAGIC, made};
            std::memcpy(image.data(), head, 8);
            std::memcpy(image.data() + 8, out.items, (size_t)out.used);
            if (cat_check_image(image.data(), (int64_t)image.size(), false) != made) std::abort();
            std::vector<std::string> lines{cat_export_header(s)}, missing, cut, skipped;
            cat_export_lines(s, made, out.items, &lines, &missing, &cut, defs, 3, &skipped);
            std::string again = std::string(name) + ".again";
            if (cat_export_write(again.c_str(), lines) == 0) {
                CatalogueBuffer back;
                std::vector<std::string> back_reports;
                cat_import_file(again.c_str(), s, defs, 3, &back, &back_reports);
                cat_buffer_free(&back);
            }
            std::remove(again.c_str());
        }
        cat_buffer_free(&out);
    }
    return 0;
}

// The attribute buttons' labels belong to dialogs, which close at once here.
#include "ui/dlg.h"
int dlg_add_label(DialogForm**, const char*, int, int) { return 0; }
int dlg_attach_label(DialogForm**, int, int) { return 0; }
