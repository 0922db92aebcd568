/*
 * Gathers the attribute rows of the drawing and writes them as a parts list under a name the user
 * gives. The command loads the definitions once, then repeats name, rows and items until the file
 * is written or the user leaves. When blk_catalogue_host has a writer, the user chooses between
 * archive and text and that writer does the work; with none, the choice is skipped and an archive
 * is written directly.
 */
#include "draft2d/edit/blk_export_cmd.h"

#include <io.h>

#include <cstdio>
#include <cstring>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_fname.h"
#include "draft2d/edit/blk_attrs.h"
#include "model2d/asoc_links.h"
#include "model2d/blk_export.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/prompt.h"
#include "core/msg_format.h"

BlkCatalogueHost blk_catalogue_host;

namespace {

enum { FILE_KIND_ARCHIVE = 7, DEFS_MAX = 126 };

}  // namespace

bool blk_export_ask_name(char* name, bool archive)
{
    for (;;) {
        char path[FIO_NAME_SIZE] = "";
        // Tested after each prompt below, so a 0 left from an earlier pass must not be taken for
        // the user leaving.
        sys_go_on = 1;
        if (archive) {
            dlg_file_select(FILE_KIND_ARCHIVE, path, msg_text(MSG(2406)));
            if (!sys_go_on || !path[0]) return false;
            // The extension goes, unless its "." follows another ".".
            char* dot = std::strrchr(path, '.');
            char* slash = std::strrchr(path, '\\');
            // A dot before the last backslash belongs to a directory: "a.b\list" stays whole,
            // while "list.old" becomes "list".
            if (dot && (!slash || dot > slash) && !(dot > path && dot[-1] == '.')) *dot = 0;
            std::snprintf(name, FIO_NAME_SIZE, "%s", path);
            if (!fio_check_archive_name(name)) continue;
        } else {
            prompt_print(msg_text(MSG(2406)));
            prompt_read_text(1, path);
            if (!sys_go_on) return false;
            if (!path[0]) continue;
            if (std::strpbrk(path, "*?[]")) {
                dlg_message(msg_text(MSG(5801)), 0);
                if (inp_break) return false;
                continue;
            }
            std::snprintf(name, FIO_NAME_SIZE, "%s", path);
        }
        if (_access(name, 0) == 0) {
            // Mode 6 asks for reading and writing. A new name is not tested here; failure to
            // create it shows up at the writing, which asks again.
            if (_access(name, 6) != 0) {
                char text[FIO_NAME_SIZE + 100];
                msg_format(text, sizeof text, MSG(2408), "s", name);
                dlg_message(text, 0);
                continue;
            }
            uint8_t yes = 0;
            char question[FIO_NAME_SIZE + 100];
            msg_format(question, sizeof question, MSG(2407), "s", name);
            dlg_ask_yes_no(0, &yes, question);
            if (!sys_go_on) return false;
            if (!yes) continue;
        }
        return true;
    }
}

void blk_export_attr_cmd()
{
    asoc_purge_orphans();
    bool archive = true;
    if (blk_catalogue_host.write_items) {
        static const int items[] = {MSG(2497), MSG(2496)};
        sys_go_on = 1;
        int way = ngmenu1(2, 0, items);
        if (!sys_go_on || (way != '1' && way != '2')) return;
        archive = way == '1';
    }
    static BlkAttrDef defs[DEFS_MAX + 1];
    int n_defs = blk_load_attr_defs(defs);
    char name[FIO_NAME_SIZE];
    for (;;) {
        if (!blk_export_ask_name(name, archive)) return;
        std::vector<BlkExportRow> rows = blk_export_rows(defs, n_defs);
        int count = 0;
        std::vector<uint8_t> items = blk_export_items(rows, defs, n_defs, &count, !archive);
        if (blk_catalogue_host.write_items) {
            // The host reports its own failure, so the loop just asks for another name.
            if (blk_catalogue_host.write_items(name, archive, items, count, defs, n_defs) == 0) return;
            if (inp_break) return;
            continue;
        }
        if (blk_write_archive(name, items, count) == 0) return;
        // Not created: said so, and another name is asked.
        char text[FIO_NAME_SIZE + 100];
        msg_format(text, sizeof text, MSG(2408), "s", name);
        dlg_message(text, 0);
    }
}
