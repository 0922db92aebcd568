// Drawing description files (".inf"): the file read and checked (a
// damaged one listed as far as it is whole), its listing, the values of
// each template's section, and the description written back and read
// again as it was; then each section filled again as the description
// editor does, from its own values, and each value made and stored anew:
// what that leaves must pass the check.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "catalog/attributes/cat_inf.h"
#include "catalog/attributes/cat_template.h"
#include "fuzz/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* name = fuzz_input_file(data, size, ".inf");
    if (!name) return 0;
    InfBlock b;
    bool large = false;
    int read = cat_inf_read_file(name, &b, &large);
    // A damaged file is listed as far as its records are whole.
    if (read == -2) (void)cat_inf_damaged_listing(name);
    if (read != 0) return 0;
    bool damaged = false;
    std::vector<std::string> lines = cat_inf_listing(b.data.data(), b.used(), &damaged);
    if (damaged) std::abort();   // the reader checked every record
    // Each template record names a section (kind 0 records are templates).
    for (int32_t at = 0; at + CAT_INF_HEAD <= b.used();) {
        const char* rec = b.data.data() + at;
        int32_t length = cat_inf_word(rec + 4);
        if (cat_inf_word(rec) == 0) {
            int32_t offset = 0;
            const char* section = rec + CAT_INF_HEAD;
            cat_inf_find_section(section, b, &offset);
            (void)cat_inf_section_values(b, section);
        }
        if (length <= 0) break;
        at += length;
    }
    // (A description without records is written as no file.)
    std::string again = std::string(name) + ".again";
    if (b.used() > 0 && cat_inf_write_file(again.c_str(), b) == 0) {
        InfBlock c;
        if (cat_inf_read_file(again.c_str(), &c, &large) != 0 || c.data != b.data) std::abort();
    }
    std::remove(again.c_str());

    // The sections by name (a kind 0 record and the value records behind
    // it), their values' records as the template's fields.
    std::vector<std::pair<std::string, std::vector<TemplateField>>> sections;
    for (int32_t at = 0; at + CAT_INF_HEAD <= b.used();) {
        const char* rec = b.data.data() + at;
        int32_t length = cat_inf_word(rec + 4);
        const char* rec_name = rec + CAT_INF_HEAD;
        if (cat_inf_word(rec) == 0) {
            sections.push_back({rec_name, {}});
        } else if (!sections.empty()) {
            TemplateField f = {};
            std::snprintf(f.name, sizeof f.name, "%s", rec_name);
            f.flags = cat_inf_word(rec);
            sections.back().second.push_back(f);
        }
        if (length <= 0) break;
        at += length;
    }
    InfBlock edited = b;
    for (const auto& [section, fields] : sections) {
        std::vector<char> values = cat_inf_section_values(edited, section.c_str());
        cat_inf_rebuild_section(fields.data(), (int)fields.size(), &edited, values.data(), (int32_t)values.size(),
                                section.c_str(), "Title", false, nullptr);
        int32_t offset = 0;
        cat_inf_find_section(section.c_str(), edited, &offset);
        for (const TemplateField& f : fields)
            if (cat_inf_store_record(cat_inf_make_value(f, edited, offset), &edited, offset) < 0) break;
        if (!cat_inf_check(edited.data.data(), edited.used())) std::abort();
    }
    return 0;
}

// The attribute buttons' labels belong to dialogs, which close at once here.
#include "ui/dlg.h"
int dlg_add_label(DialogForm**, const char*, int, int) { return 0; }
int dlg_attach_label(DialogForm**, int, int) { return 0; }
