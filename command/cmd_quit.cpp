// Quitting the program and closing the current drawing.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "command/cmd_loop.h"
#include "command/mac.h"
#include "core/con_reader.h"
#include "core/dwformat.h"
#include "core/msg_catalog.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/win_screen.h"
#include "core/msg_format.h"

enum { SAVE_ASKING = 0, SAVE_AT_ONCE = 2, QUESTION_SIZE = 400 };

static void save_as(int mode)
{
    if (cmd_host.save_as) cmd_host.save_as(mode);
    else sys_go_on = 0;
}

// The yes/no question of message number with one name in it; true for yes.
static bool ask(int number, const char* name, int default_answer)
{
    char question[QUESTION_SIZE];
    msg_format(question, sizeof question, number, "s*", name);
    uint8_t yes = (uint8_t)default_answer;
    dlg_ask_yes_no(default_answer, &yes, question);
    return sys_go_on && yes;
}

// While a macro is recorded: asks whether to end it; yes writes it.
static void ask_end_recording()
{
    if (!mac_recording) return;
    int kept = mac_recording;
    mac_recording = 0;
    bool yes = ask(MSG(3553), mac_file_name, 1);
    mac_recording = kept;
    if (yes) mac_record_ctl(0, nullptr);
}

static void set_file_name_buf(const char* name)
{
    if (cmd_host.file_name_buf) snprintf(cmd_host.file_name_buf, DRW_NAME_SIZE, "%s", name);
}

// Several drawings are open: asks for each modified one whether to save it.
// Each drawing is known by its slot: the current one's flag is drw_modified,
// every other slot keeps its own (two drawings may bear one name).  A drawing
// to be saved is made current for the save and the kept one current again.
static void save_open_drawings()
{
    int kept_slot = drw_slot_current;
    int kept_modified = drw_modified;
    char kept_name[DRW_NAME_SIZE], kept_buf[DRW_NAME_SIZE] = "";
    snprintf(kept_name, sizeof kept_name, "%s", drw_file_name);
    if (cmd_host.file_name_buf) snprintf(kept_buf, sizeof kept_buf, "%s", cmd_host.file_name_buf);
    for (int i = 0; i <= drw_slot_last && sys_go_on; i++) {
        bool current = i == kept_slot;
        if (!current && !drw_slots[i]) continue;
        int modified = current ? kept_modified : drw_slots[i]->modified;
        char name[DRW_NAME_SIZE];
        snprintf(name, sizeof name, "%s", current ? kept_name : drw_slots[i]->file_name);
        if (!modified || !ask(MSG(5728), name, 1)) continue;
        if (!current) drw_slot_op(1, i, 0);
        snprintf(drw_file_name, sizeof drw_file_name, "%s", name);
        set_file_name_buf(name);
        drw_modified = 1;
        save_as(SAVE_AT_ONCE);
        // A failed save keeps the drawing's mark (and ends the quitting).
        drw_modified = sys_go_on ? 0 : 1;
        if (current && sys_go_on) {
            kept_modified = 0;
            win_update_title();
        }
        if (!current) drw_slot_op(1, kept_slot, 0);
    }
    drw_modified = (uint8_t)kept_modified;
    snprintf(drw_file_name, sizeof drw_file_name, "%s", kept_name);
    set_file_name_buf(kept_buf);
}

// The end of the program: backups deleted, panels and settings written,
// everything released, exit code 0.
[[noreturn]] static void end_program()
{
    if (cmd_host.recover_backups) cmd_host.recover_backups(2, nullptr);
    con_write_flicons();
    drw_release_all(0);
    exit(0);
}

static void quit()
{
    con_write_dwformat();
    ask_end_recording();
    if (!sys_go_on) return;
    if (drw_slot_last != 0) {
        save_open_drawings();
    } else if (drw_modified && ask(MSG(5728), drw_file_name, 1)) {
        save_as(SAVE_AT_ONCE);
    }
    // A drawing that was to be saved and was not keeps the program running.
    if (!sys_go_on) return;
    end_program();
}

static void close_drawing()
{
    if (drw_slot_last != 0) {
        if (cmd_host.warn_duplicate_names) cmd_host.warn_duplicate_names();
        int slot = sys_go_on ? drw_choose_slot() : 0;
        if (sys_go_on) save_as(SAVE_ASKING);
        if (sys_go_on) drw_slot_op(2, slot, 0);
        return;
    }
    ask_end_recording();
    if (sys_go_on) save_as(SAVE_ASKING);
    if (sys_go_on && ask(MSG(2970), "", 1)) end_program();
}

void cmd_quit_or_close(uint8_t close)
{
    if (close) close_drawing();
    else quit();
}

void cmd_session_end()
{
    cmd_quit_or_close(0);
    inp_break = inp_back = 0;
}
