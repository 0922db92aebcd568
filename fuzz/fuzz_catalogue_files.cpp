// The catalogue's settings files: the same bytes read as the column set
// ("stand.ems"), the template list ("stand.xms") and a drawing template
// (".ims"); what was read is written back and read again, the column set
// and the template's fields as they were written.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "catalog/attributes/cat_columns.h"
#include "catalog/attributes/cat_template.h"
#include "catalog/attributes/cat_tlist.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "fuzz/fuzz_file.h"

// No installation: a template has no shipped drawing of its frame.
char sys_lib_dir[SYS_DIR_SIZE];

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::snprintf(cat_columns_file, sizeof cat_columns_file, "stand.ems");
    std::snprintf(cat_tlist_file, sizeof cat_tlist_file, "stand.xms");
    return fuzz_enter_folder("fuzz-catfiles-");
}

static void put(const char* name, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(name, "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const char* n : {"stand.ems", "stand.xms", "t.ims"}) put(n, data, size);

    // A value that starts with '#' or is blank is written as a line the
    // reader passes over (a comment or an empty line): a file holding one is
    // written but not compared.
    auto line_kept = [](const std::string& v) {
        return !v.empty() && v[0] != '#' && v.find_first_not_of(" \t\r") != std::string::npos;
    };
    ColumnSet set;
    if (cat_columns_read(&set, 1) && set.count() > 0 && cat_columns_write(set, 5691) == 0) {
        bool comparable = (!set.split_mode || line_kept(std::string(1, set.separator))) &&
                          (set.extension.empty() || line_kept(set.extension));
        for (const std::string& n : set.names) comparable = comparable && line_kept(n);
        ColumnSet again;
        if (comparable && (!cat_columns_read(&again, 1) || again.names != set.names || again.kinds != set.kinds))
            std::abort();
    }

    std::vector<TemplateLink> links(CAT_TLIST_ROOM);
    int n = cat_template_list_read(links.data());
    if (n > CAT_TLIST_MAX) std::abort();
    if (n > 0 && cat_template_list_write(links.data(), n, true) == 0) {
        bool comparable = true;
        for (int k = 0; k < n; k++)
            comparable = comparable && line_kept(links[k].template_name) && line_kept(links[k].field) &&
                         line_kept(links[k].attribute);
        std::vector<TemplateLink> again(CAT_TLIST_ROOM);
        int back = cat_template_list_read(again.data());
        if (back > CAT_TLIST_MAX || (comparable && back != n)) std::abort();
    }

    Template t;
    if (cat_ims_read("t.ims", &t) && cat_ims_write("t.ims", t)) {
        bool comparable = line_kept(t.title);
        for (const TemplateField& f : t.fields) comparable = comparable && line_kept(f.name);
        Template again;
        if (comparable && (!cat_ims_read("t.ims", &again) || again.fields.size() != t.fields.size())) std::abort();
    }
    return 0;
}

// ---- The editors of these files (commands 209, 374 and the template
// editor) around the readers, never run here: each ends the run as a
// finding.
#include "catalog/attributes/attr_defs.h"
#include "catalog/attributes/cat_list_editor.h"
#include "core/util_fname.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/menus.h"

[[noreturn]] static void not_here() { std::abort(); }
ListEditor::ListEditor(ListEditorClient& c, ListEditorLayout) : c_(c) { not_here(); }
void ListEditor::run() { not_here(); }
int attr_defs_load(AttrDef*) { not_here(); }
DialogForm* dlg_new(const char*) { not_here(); }
int dlg_add_label(DialogForm**, const char*, int, int) { not_here(); }
int dlg_add_choice_list(DialogForm**, const char*, const char*, int, int, int, int, int, int, int, int) { not_here(); }
int dlg_add_field(DialogForm**, const char*, const char*, int, int, int, int, int, int) { not_here(); }
int dlg_add_row_break(DialogForm**) { not_here(); }
int dlg_attach_label(DialogForm**, int, int) { not_here(); }
int dlg_get_value(DialogForm*, int32_t*, char*, int, int) { not_here(); }
void dlg_switch_radio(DialogForm*, int, int*) { not_here(); }
int dlg_set_item_flags(DialogForm*, int, int) { not_here(); }
int dlg_parse_int(const char*, int32_t*, const char*) { not_here(); }
int dlg_choose_string(char*, const char*, int, const char* const*, int*) { not_here(); }
int fio_check_ims_name(char*, int) { not_here(); }
int ngmenu1(int, int, const int*) { not_here(); }
