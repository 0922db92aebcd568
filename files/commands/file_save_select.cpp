// Saving the selected entities relative to a picked base point, as a
// drawing file or as a block file to be placed again later.
#include <io.h>

#include <cstdio>
#include <cstring>

#include "command/cmd_loop.h"
#include "command/inp_point.h"
#include "command/inp_select.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_fname.h"
#include "files/commands/file_cmds.h"
#include "files/exchange/dxf_export.h"
#include "files/formats/dwa_file.h"
#include "files/formats/dwb_block.h"
#include "files/formats/dwb_file.h"
#include "model2d/asoc_links.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/scr_mark.h"
#include "model2d/v3d_values.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "core/msg_format.h"

namespace {

// Writes the selected entities to a file of their own, shifted so that a picked base point becomes
// the origin. The steps run in order: name, base point, selection, write; Back returns one step,
// while Esc ends the command. Their outcome comes through sys_go_on, inp_break and inp_back, so
// sys_go_on is set again before each input. With v3d_active set, the whole job goes to the solids'
// own save instead.
enum { NAME_SIZE = 256, BASE_MARK = 32003 };

bool exists(const char* name) { return _access(name, 0) == 0; }
bool read_write(const char* name) { return _access(name, 6) == 0; }

// The file name, checked: 1 with the kind; 0 when Esc ended the dialog.
int ask_name(int drawing, char* name, int* kind)
{
    // Repeats until a name passes or the user cancels. The name is not reset between rounds, so
    // the dialog gets the last candidate back.
    for (;;) {
        sys_go_on = 1;
        inp_break = inp_back = 0;
        if (dlg_file_select(drawing ? 10 : 12, name, msg_text(drawing ? MSG(2856) : MSG(2857))) != 1 || !sys_go_on)
            return 0;
        // Kind 4, IGES, can pass the name check but has no writer for a selection in this command.
        bool sound = drawing ? fio_check_drawing_name(name, 1) && fio_drawing_kind != 4
                             : fio_check_block_name(name, 1) != 0;
        if (!sound) {
            dlg_message(msg_text(drawing ? MSG(1143) : MSG(1144)), 0);
            continue;
        }
        *kind = drawing ? fio_drawing_kind : fio_block_kind;
        if (exists(name)) {
            if (!read_write(name)) {
                file_msg(MSG(1147), name);
                continue;
            }
            // Writing a selection over the drawing's own file would replace the whole drawing on
            // disk with a part of it.
            if (std::strcmp(name, drw_file_name) == 0) {
                dlg_message(msg_text(MSG(1145)), 0);
                continue;
            }
            char text[600];
            msg_format(text, sizeof text, MSG(1146), "s", name);
            uint8_t yes = 0;
            dlg_ask_yes_no(0, &yes, text);
            if (!sys_go_on)
                return 0;
            if (!yes)
                continue;
        }
        return 1;
    }
}

} // namespace

int file_save_cmd(int drawing)
{
    if (v3d_active)
        return file_save_solids();
    drw_header[34] = 0;
    asoc_purge_orphans();
    char name[NAME_SIZE];
    std::snprintf(name, sizeof name, "%s", drw_file_name);
    for (;;) {
        int kind = 0;
        inp_point_state = 0;
        if (!ask_name(drawing, name, &kind))
            return 1;
        bool again = false;
        for (;;) {
            // The base point: Enter without a point takes the origin.
            double x = 0, y = 0;
            uint8_t flag = 1;
            sys_go_on = 1;
            inp_enter_ends = 1;
            inp_get_point(msg_text(drawing ? MSG(1148) : MSG(1149)), 1, &flag, &x, &y);
            if (inp_enter_ends == 2) {
                x = y = 0;
                sys_go_on = 1;
            }
            // Cleared on every way out of the point input, so the Enter setting does not carry
            // over into later ones.
            inp_enter_ends = 0;
            if (!sys_go_on) {
                // Back alone leads to the name dialog again; with inp_break set the command ends.
                again = inp_back && !inp_break;
                break;
            }
            scr_mark_delete(BASE_MARK);
            scr_mark_plus(BASE_MARK, x, y);
            ent_sel_scope = 0x4000;
            ent_sel_kinds = 0x58FF;
            inp_sel_options = 9;
            sys_go_on = 1;
            inp_select_entities(msg_text(MSG(1150)));
            // These filters are global and would still apply to later selections, so they are
            // cleared before the result is looked at.
            ent_sel_kinds = 0;
            ent_sel_scope = 0;
            inp_sel_options = 0;
            scr_mark_delete(BASE_MARK);
            if (!sys_go_on) {
                // Back in the selection repeats only the base point; the name and kind already
                // chosen are kept.
                if (inp_back && !inp_break) {
                    ent_unselect_repaint();
                    continue;
                }
                ent_unselect_repaint();
                return 1;
            }
            if (kind == 3) {
                // DXF: the export writes the selection under the drawing's
                // file name, which holds the chosen name meanwhile.
                char kept[DRW_NAME_SIZE];
                std::snprintf(kept, sizeof kept, "%s", drw_file_name);
                std::snprintf(drw_file_name, DRW_NAME_SIZE, "%s", name);
                // The offsets are the base point negated: with base 100, 50 the call passes -100,
                // -50, and an entity point at 120, 50 is written at 20, 0.
                dxf_export(1, -x, -y);
                std::snprintf(drw_file_name, DRW_NAME_SIZE, "%s", kept);
            } else if (drawing) {
                kind == 1 ? dwa_write(1, name, -x, -y) : dwb_write(DWB_WRITE_SELECTION, name, -x, -y);
            } else {
                file_block_write(kind == 1, name, -x, -y);
            }
            ent_unselect_repaint();
            return 1;
        }
        if (!again)
            return 1;
    }
}
