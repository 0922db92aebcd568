// Saving the current drawing under a name (binary or text drawing, DXF or
// IGES by the name's extension), naming an unnamed drawing, and deleting the
// drawing's file.
#include <io.h>

#include <cstdio>
#include <cstring>

#include "command/cmd_loop.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_fname.h"
#include "files/commands/file_cmds.h"
#include "files/exchange/dxf_export.h"
#include "files/exchange/iges_export.h"
#include "files/formats/dwa_file.h"
#include "files/formats/dwb_file.h"
#include "model2d/asoc_links.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_store.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"
#include "core/msg_format.h"

namespace {

// Writes the current drawing under a checked name, or only gives it one, and deletes its file on
// request. A save first settles whether to write at all, then loops until a name is accepted,
// writes in the kind found for that name, and last brings name, title and slots into line.
// drw_file_name is what the drawing is called; file_name_buf is the file it belongs to, and a
// candidate equal to that is overwritten without a question. Cancelling shows only in sys_go_on
// and inp_break, which callers must test.
enum { NAME_SIZE = 256, KIND_DWB = 0, KIND_DWA = 1, KIND_DXF = 3, KIND_IGES = 4 };

bool exists(const char* name) { return _access(name, 0) == 0; }
bool read_write(const char* name) { return _access(name, 6) == 0; }
bool unnamed(const char* s) { return std::strstr(s, "NONAME") != nullptr; }

void say(int n) { dlg_message(msg_text(n), 0); }

// Asks message n (formatted with name when given): 1 yes.
int ask(int n, const char* name, int default_answer)
{
    char text[600];
    msg_format(text, sizeof text, n, "s*", name ? name : "");
    uint8_t answer = 0;
    dlg_ask_yes_no(default_answer, &answer, text);
    // Esc counts as no here; a caller that must tell the two apart tests sys_go_on afterwards.
    return answer && sys_go_on;
}

// Another open drawing than the current one bears name.
bool other_slot_named(const char* name, int* slot)
{
    for (int i = 0; i <= drw_slot_last; ++i)
        if (i != drw_slot_current && drw_slots[i] && std::strcmp(drw_slots[i]->file_name, name) == 0) {
            *slot = i;
            return true;
        }
    return false;
}

void drop_backup_entry(const char* name)
{
    if (cmd_host.recover_backups)
        cmd_host.recover_backups(1, name);
}

// The save failed: the drawing stays as it was, and whatever asked for the
// save (Open, close, quit) stops as after Esc.
void save_failed()
{
    sys_go_on = 0;
    inp_break = 1;
}

} // namespace

// Mode 0 offers to save a modified drawing, mode 1 goes through the file dialog, and other values
// write under the present name unless it is unnamed or refused. After a plain No sys_go_on is
// still set, so the command that asked goes on; after a cancelled dialog or a failed write it is
// 0.
void file_save_as(int mode)
{
    char old_name[NAME_SIZE];
    std::snprintf(old_name, sizeof old_name, "%s", drw_file_name);
    uint8_t old_modified = drw_modified;
    PromptSave prompt;
    prompt_save_restore(&prompt, 0);
    file_warn_duplicate_names();

    bool save;
    if (mode == 0 && sys_go_on) {
        save = false;
        if (drw_modified) {
            save = ask(MSG(5728), drw_file_name, mac_playing ? 0 : 1) != 0;
            // Only a real No gives up the backup entry; after Esc sys_go_on is 0 and the entry
            // stays.
            if (!save && sys_go_on)
                drop_backup_entry(drw_file_name);
        } else {
            drop_backup_entry(drw_file_name);
        }
    } else {
        save = drw_modified || mode != 0;
    }
    bool asking = mode == 1 || unnamed(file_name_buf) || unnamed(drw_file_name);

    char candidate[NAME_SIZE] = "";
    bool accepted = false;
    int kind = KIND_DWB;
    for (int round = 0; save && sys_go_on; ++round) {
        // Each round starts from the drawing's present name, so a refused candidate is not carried
        // over. From the second round on the dialog is needed, or the same name would be refused
        // for ever.
        std::snprintf(candidate, sizeof candidate, "%s", drw_file_name);
        accepted = true;
        sys_go_on = 1;
        if (asking || round > 0) {
            if (dlg_file_select(10, candidate, msg_text(MSG(2856))) != 1 || !sys_go_on) {
                accepted = false;
                // A dialog closed without Esc is turned into a cancel, so that Open or quit does
                // not go on with the drawing unsaved.
                if (sys_go_on)
                    sys_go_on = 0, inp_break = 1;
                break;
            }
        }
        if (!fio_check_drawing_name(candidate, 1)) {
            say(MSG(1131));
            accepted = false;
        } else {
            kind = fio_drawing_kind;
            if (exists(candidate)) {
                if (!read_write(candidate)) {
                    say(MSG(1133));
                    accepted = false;
                } else if (std::strcmp(candidate, file_name_buf) != 0) {
                    // A file the drawing was not read from (it came from a
                    // text or a foreign file of that name): No keeps it.
                    accepted = ask(MSG(1132), candidate, 0) != 0;
                }
            }
        }
        int slot;
        if (accepted && drw_slot_last > 0 && std::strcmp(candidate, file_name_buf) != 0 &&
            other_slot_named(candidate, &slot))
            accepted = ask(MSG(4667), nullptr, 0) != 0;
        if (accepted)
            break;
    }
    scr_prompt_cursor_off();
    if (!save || !accepted || inp_break || inp_back) {
        prompt_save_restore(&prompt, 1);
        return;
    }

    asoc_purge_orphans();
    // Set before the switch because dxf_export is given no name and writes under drw_file_name.
    std::snprintf(drw_file_name, sizeof drw_file_name, "%s", candidate);
    int written = 1;
    switch (kind) {
    case KIND_DWB:
        written = dwb_write(DWB_WRITE_WHOLE, drw_file_name, 0, 0);
        if (written) {
            // Only this kind becomes the drawing's own file. After a DWA or DXF write drw_modified
            // is not cleared here.
            std::snprintf(file_name_buf, sizeof file_name_buf, "%s", drw_file_name);
            drw_modified = 0;
            if (mode == 0)
                drop_backup_entry(old_name);
        }
        break;
    case KIND_DWA:
        written = dwa_write(0, drw_file_name, 0, 0);
        break;
    case KIND_DXF:
        written = dxf_export(0, 0, 0);
        break;
    case KIND_IGES:
        // No result is taken from the export, so written stays 1 and the steps after the switch
        // run with the old name.
        iges_export_cmd(drw_file_name);
        std::snprintf(drw_file_name, sizeof drw_file_name, "%s", old_name);
        drw_modified = old_modified;
        break;
    }
    if (!written) {
        // The writer has told the user; the drawing keeps its name.
        std::snprintf(drw_file_name, sizeof drw_file_name, "%s", old_name);
        drw_modified = old_modified;
        win_set_title(drw_file_name);
        save_failed();
        prompt_save_restore(&prompt, 1);
        return;
    }
    char own[FIO_NAME_SIZE + 8];
    // The drawing goes on under the name made from the written one; title, slot check and autosave
    // below need this final form.
    fio_dwb_name(own, drw_file_name);
    std::snprintf(drw_file_name, sizeof drw_file_name, "%s", own);
    win_set_title(drw_file_name);
    int slot;
    if (drw_slot_last > 0 && std::strcmp(old_name, drw_file_name) != 0 && other_slot_named(drw_file_name, &slot))
        drw_slot_op(4, slot, 0);
    if (cmd_host.autosave)
        cmd_host.autosave(drw_file_name);
    prompt_save_restore(&prompt, 1);
}

// Writes no file: it only settles a name for an unnamed drawing. The result is 0 on every path, so
// success shows in the two names alone.
int file_ask_save_name()
{
    PromptSave prompt;
    prompt_save_restore(&prompt, 0);
    if (!unnamed(file_name_buf) && !unnamed(drw_file_name)) {
        prompt_save_restore(&prompt, 1);
        return 0;
    }
    char name[NAME_SIZE] = "";
    bool accepted = false;
    while (sys_go_on) {
        std::snprintf(name, sizeof name, "%s", drw_file_name);
        if (dlg_file_select(10, name, msg_text(MSG(6611))) != 1 || !sys_go_on)
            break;
        accepted = true;
        if (!fio_check_drawing_name(name, 1) || fio_drawing_kind == KIND_IGES) {
            // The name check left the refused kind in this global, so it is set back to binary.
            fio_drawing_kind = KIND_DWB;
            say(MSG(1131));
            accepted = false;
        } else if (exists(name)) {
            if (!read_write(name)) {
                say(MSG(1133));
                accepted = false;
            } else if (std::strcmp(name, file_name_buf) != 0) {
                accepted = ask(MSG(1132), name, 0) != 0;
            }
        }
        int slot;
        if (accepted && drw_slot_last > 0 && std::strcmp(name, file_name_buf) != 0 && other_slot_named(name, &slot)) {
            // Stricter than file_save_as, which lets the user confirm a name that another open
            // drawing bears.
            say(MSG(6612));
            accepted = false;
        }
        if (accepted)
            break;
    }
    if (accepted && sys_go_on) {
        // With both names equal, a following file_save_as in mode 0 finds the drawing named and
        // does not ask about overwriting again.
        std::snprintf(file_name_buf, sizeof file_name_buf, "%s", name);
        std::snprintf(drw_file_name, sizeof drw_file_name, "%s", name);
        win_set_title(drw_file_name);
    }
    prompt_save_restore(&prompt, 1);
    return 0;
}

void file_delete_current()
{
    char text[600];
    msg_format(text, sizeof text, MSG(4935), "s", file_name_buf);
    if (std::strstr(file_name_buf, "NONAME") || std::strstr(file_name_buf, "noname")) {
        say(MSG(4934));
        return;
    }
    // This also catches a file that does not exist, since _access fails for it too.
    if (!read_write(file_name_buf)) {
        dlg_message(text, 0);
        return;
    }
    if (ask(MSG(4933), nullptr, 0))
        std::remove(file_name_buf);
}
