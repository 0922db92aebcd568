// Keyboard learning ("kbdcodes.con"), the window layout ("windows.con")
// and the screen fonts ("wfontdef.con").
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/con_reader.h"
#include "core/fio_writer.h"
#include "core/layout_files.h"
#include "core/msg_catalog.h"
#include "core/sys_defaults.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "ui/cfgdlg.h"
#include "ui/cfgdlg_common.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"
#include "core/msg_format.h"

// Asks for key symbols, window placement and screen fonts, and writes each set to a con file of
// the user. The learner fills an array slot by slot; the two forms work on local copies that field
// checks and radio turns change, and these go to a writer after OK. The writers know a value by
// its position alone, so the names and comment tables here, the arrays built by the dialogs and
// the lines of the files must keep one common order. Both forms write the file first and touch the
// running settings after that has succeeded.
const char* const cfgdlg_key_names[CFG_KEY_SLOTS] = {
    "1.Shift (left)", "2.Shift (right)", "1.Ctrl (left)", "2.Ctrl (right)", "1.Alt (left)", "2.Alt (right)",
    "1.Enter", "2.Enter (num pad)", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F11",
    "Shift F1", "Shift F2", "Shift F3", "Shift F4", "Shift F5", "Shift F6", "Shift F7", "Shift F8",
    "Shift F9", "Shift F11", "Ins", "Home", "Del", "End", "<-", "->", "ESC", "Tab", "Bs", "StepBack (F12)",
    "+ (num pad)", "- (num pad)", "* (num pad)", "/ (num pad)", "  (up arrow)", "  (down arrow)",
    "0 (num pad)", ". (num pad)", "1 (num pad)", "2 (num pad)", "3 (num pad)", "4 (num pad)", "5 (num pad)",
    "6 (num pad)", "7 (num pad)", "8 (num pad)", "9 (num pad)", "PageUp", "PageDown", "Shift Tab",
};

// ------------------------------------------------------------ the writers

int cfgdlg_write_kbdcodes(const int32_t* slots)
{
    // One local copy of the path serves both the opening and the closing of the file.
    char path[SYS_DIR_SIZE];
    snprintf(path, sizeof path, "%s", con_user_path("kbdcodes.con"));
    if (cfg_begin_file(path) != 0) return -1;
    con_write_msg_line(MSG(3229));
    con_write_line("");
    // Each slot takes two lines, its name after # and its number. A slot that was skipped or not
    // asked is written as -1, so the count and order of the lines stay the same.
    for (int i = 0; i < CFG_KEY_SLOTS; i++) {
        con_write_fmt("# %s", cfgdlg_key_names[i]);
        con_write_fmt("%d", (int)slots[i]);
    }
    return cfg_end_file(path);
}

int cfgdlg_write_windows(const int32_t* values)
{
    // The comment lines before each of the thirteen values.
    static const int comments[13][5] = {
        {MSG(3937), 0, MSG(3938), MSG(3939), MSG(3940)}, {MSG(3941)}, {MSG(3942)}, {MSG(3943)}, {MSG(3944)},
        {MSG(3945)}, {MSG(3946)}, {MSG(3947)}, {MSG(3948), MSG(3949)}, {MSG(3950)}, {MSG(3951)},
        {MSG(3952)}, {MSG(5324)},
    };
    char path[SYS_DIR_SIZE];
    snprintf(path, sizeof path, "%s", con_user_path("windows.con"));
    if (cfg_begin_file(path) != 0) return -1;
    for (int k = 0; k < 13; k++) {
        // A zero in the table prints nothing, except the one in the second place of the first row,
        // which gives an empty line. The first value so gets a message, an empty line and three
        // more messages; the ninth value gets two messages.
        for (int c = 0; c < 5; c++) {
            if (comments[k][c]) con_write_msg_line(comments[k][c]);
            else if (k == 0 && c == 1) con_write_line("");
        }
        con_write_fmt("%d", (int)values[k]);
    }
    return cfg_end_file(path);
}

int cfgdlg_write_wfontdef(const int* values)
{
    // Both sets use these labels, in the order height, width, weight, spare.
    static const int labels[4] = {MSG(5292), MSG(5293), MSG(5294), MSG(5303)};
    char path[SYS_DIR_SIZE];
    snprintf(path, sizeof path, "%s", con_user_path("wfontdef.con"));
    if (cfg_begin_file(path) != 0) return -1;
    con_write_msg_line(MSG(5291));
    con_write_line("");
    // values holds eight numbers, the large font in 0 to 3 and the small one in 4 to 7: set 1 with
    // k 2 is values[6].
    for (int set = 0; set < 2; set++) {
        if (set == 1) {
            con_write_msg_line(MSG(5304));
            con_write_line("");
        }
        for (int k = 0; k < 4; k++) {
            con_write_msg_line(labels[k]);
            con_write_fmt("%d", values[set * 4 + k]);
        }
        con_write_line("");
    }
    return cfg_end_file(path);
}

// ------------------------------------------------------------ keyboard learning

// A fresh prompt area with one or two lines, the input cursor off, and the
// next key symbol pressed.
static int ask_key(const char* line1, const char* line2 = nullptr)
{
    scr_prompt_clear();
    if (line2) {
        prompt_print(line1);
        prompt_append(line2);
    } else {
        prompt_append(line1);
    }
    scr_prompt_cursor_off();
    return evt_wait_keysym();
}

// Asks for three control keys and then for the slots in turn; i moves on when a slot has been
// given a value and goes down on the back key. The result is 0 on all paths. Leaving early returns
// before the writer and the copy, so both the file and the table in use stay as they were.
int cfgdlg_learn_keys()
{
    dlg_message(cfg_msg(MSG(3230)), 0);
    if (!sys_go_on) return 0;
    // These three come first because each later key is compared with them. If one symbol was given
    // for two of them, the order of the tests below decides: skip before back before abort.
    int abort_key = ask_key(cfg_msg(MSG(1923)));
    int skip_key = ask_key(cfg_msg(MSG(1924)));
    int back_key = ask_key(cfg_msg(MSG(1925)));
    int32_t slots[CFG_KEY_SLOTS];
    for (int i = 0; i < CFG_KEY_SLOTS;) {
        // Slots 4 and 5 are filled without a question. Going back from slot 6 lands on 5, which is
        // filled again and leads to 6 once more.
        if (i == 4 || i == 5) {   // the Alt keys
            slots[i++] = -1;
            continue;
        }
        // The abort key ends the learning when pressed, so it could not be learned as an answer;
        // the ESC slot takes it directly. The index 34 must follow the entry in cfgdlg_key_names
        // if that table changes.
        if (i == 34) {            // ESC
            slots[i++] = abort_key;
            continue;
        }
        // Asks for one slot, with its name and its number counted from 1.
        char line[160];
        msg_format(line, sizeof line, MSG(1926), "sdd", cfgdlg_key_names[i], i + 1, 57);
        int key = ask_key(line, cfg_msg(MSG(2291)));
        if (key == skip_key) {
            slots[i++] = -1;
        } else if (key == back_key) {
            // One slot back: from the slot after one that is not asked, the
            // same slot again.
            if (--i < 0) return 0;
        } else if (key == abort_key) {
            return 0;
        } else {
            slots[i++] = key;
        }
    }
    cfgdlg_write_kbdcodes(slots);
    // The size is that of the target table, so slots must be at least as long.
    memcpy(inp_keysym_table, slots, sizeof inp_keysym_table);
    return 0;
}

// ------------------------------------------------------------ window layout

void cfgdlg_windows_layout()
{
    // A value out of range is replaced by the default, not moved to the nearest limit: in(700, 0,
    // 600, 0) gives 0.
    auto in = [](int v, int lo, int hi, int dflt) { return v >= lo && v <= hi ? v : dflt; };
    // A negative margin is shown as 40 across and 30 down.
    int32_t margin_x = win_margin_x >= 0 ? win_margin_x : 40, margin_y = win_margin_y >= 0 ? win_margin_y : 30;
    int32_t offset_x = in(dlg_offset_x, -2600, 2600, 0), offset_y = in(dlg_offset_y, -2600, 2600, 0);
    // The range matters beyond the display: place is used below as an index into the three radio
    // buttons.
    int place = in(dlg_place_mode, 0, 2, 0);
    int close_protocol = in(win_close_protocol, 0, 1, 1), restore = in(icon_windows_restore, 0, 1, 1);
    // This is the place of the marked mode button: 1 for win_mode 0 and -2, 0 for other values
    // such as -1. The button at place 0 is written as -1 and the one at place 1 as -2.
    int framed = win_mode != 0 && win_mode != -2 ? 0 : 1;

    DialogForm* f = dlg_new(cfg_msg(MSG(2852)));
    // One buffer serves the four numbers in turn, each printed just before its field is added.
    char number[16];
    dlg_add_text(&f, cfg_msg(MSG(3897)), 50, -1);
    dlg_add_row_break(&f);
    snprintf(number, sizeof number, "%d", (int)margin_x);
    int fx = dlg_add_field(&f, cfg_msg(MSG(3898)), number, 20, 0, 2, 1, DLG_F_FOCUS, -1);
    snprintf(number, sizeof number, "%d", (int)margin_y);
    int fy = dlg_add_field(&f, cfg_msg(MSG(3899)), number, 20, 0, 2, 2, 0, -1);
    dlg_add_row_break(&f);
    dlg_add_text(&f, cfg_msg(MSG(3905)), 50, -1);
    dlg_add_row_break(&f);
    snprintf(number, sizeof number, "%d", (int)offset_x);
    int ox = dlg_add_field(&f, cfg_msg(MSG(3906)), number, 20, 0, 2, 1, 0, -1);
    snprintf(number, sizeof number, "%d", (int)offset_y);
    int oy = dlg_add_field(&f, cfg_msg(MSG(3907)), number, 20, 0, 2, 2, 0, -1);
    dlg_add_row_break(&f);
    dlg_add_text(&f, cfg_msg(MSG(3908)), 50, -1);
    dlg_add_row_break(&f);
    const char* places[] = {cfg_msg(MSG(3909)), cfg_msg(MSG(3910)), cfg_msg(MSG(3911))};
    CfgRadios places_b = cfg_add_radios(&f, places, 3, 3, place);
    int restore_b = cfg_add_switch(&f, cfg_msg(MSG(5323)), restore == 1);
    dlg_add_row_break(&f);
    int close_b = cfg_add_switch(&f, cfg_msg(MSG(3920)), close_protocol == 1);
    dlg_add_row_break(&f);
    dlg_add_text(&f, cfg_msg(MSG(3921)), 50, -1);
    dlg_add_row_break(&f);
    const char* modes[] = {cfg_msg(MSG(5151)), cfg_msg(MSG(5152))};
    CfgRadios modes_b = cfg_add_radios(&f, modes, 2, 1, framed);
    dlg_add_row_break(&f);
    CfgButtons b = cfg_add_buttons(&f);

    // The four fields in their order, with their values, ranges and
    // messages.
    struct Field {
        int item, label;
        int32_t* value;
        int32_t lo, hi;
        int bounds, message;
    };
    // The value pointers lead to the locals above, so an accepted answer lands there and not in
    // the settings in use. The margin rows go with bounds 1 and an unused-looking hi of 0, the
    // offset rows with bounds 3 and a limit at both ends.
    const Field fields[4] = {
        {fx, MSG(3898), &margin_x, 0, 0, 1, MSG(3931)},
        {fy, MSG(3899), &margin_y, 0, 0, 1, MSG(3932)},
        {ox, MSG(3906), &offset_x, -2600, 2600, 3, MSG(3935)},
        {oy, MSG(3907), &offset_y, -2600, 2600, 3, MSG(3936)},
    };
    // Each call works on a fresh copy of the answer, so the four checks made on OK start from the
    // same text. A false result means that the dialog has to stay open.
    auto check = [&](const Field& fl, int fired, const char* answer) {
        char text[DLG_TEXT_SIZE];
        snprintf(text, sizeof text, "%s", answer);
        return dlg_check_int_field(f, fired, fl.item, cfg_msg(fl.label), fl.value, cfg_msg(fl.message), text,
                                   fl.lo, fl.hi, fl.bounds, 1, 0);
    };
    // These hold item indexes, not places. They must start at the buttons that were added as
    // checked, since dlg_switch_radio works from them; place() turns them back at the end.
    int place_now = places_b.item[place], mode_now = modes_b.item[framed];
    bool ok = false;
    cfg_run(f, b.back, [&](int item, int value, const char* answer, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        if (places_b.place(item) >= 0) dlg_switch_radio(f, item, &place_now);
        else if (modes_b.place(item) >= 0) dlg_switch_radio(f, item, &mode_now);
        else if (item == restore_b) restore = value ? 1 : 0;
        else if (item == close_b) close_protocol = value ? 1 : 0;
        else if (item == b.ok) {
            // The fields are checked in their order, and the first one refused returns before ok
            // and *mode are set.
            for (const Field& fl : fields)
                if (!check(fl, item, answer)) return;
            ok = true;
            *mode = 0;
        } else {
            for (const Field& fl : fields)
                if (item == fl.item) check(fl, item, answer);
        }
    });
    if (!ok || !sys_go_on) return;
    // The order is that of the comment table in cfgdlg_write_windows. The five values from
    // win_pos_x to win_palette_mode have no item in this dialog; they are taken from the settings,
    // or their defaults, so that the file stays complete.
    const int32_t values[13] = {
        modes_b.place(mode_now) == 0 ? -1 : -2, margin_x, margin_y, in(win_pos_x, 0, 600, 0), in(win_pos_y, 0, 600, 0),
        in(pal_base_pixel_mode, 0, 2, 0), in(win_keep_position, 0, 1, 0), in(win_palette_mode, 0, 2, 1),
        places_b.place(place_now), offset_x, offset_y, close_protocol, restore,
    };
    if (cfgdlg_write_windows(values) != 0) return;
    // Of the answers, this one alone is put in its setting here; the others go to the file.
    icon_windows_restore = (uint8_t)restore;
    dlg_message(cfg_msg(MSG(3926)), 0);
}

// ------------------------------------------------------------ screen fonts

int cfgdlg_screen_fonts()
{
    // The order is that of the file, so one index k serves the settings, v, and the values for the
    // writer.
    int* const settings[8] = {&font_large_height, &font_large_width, &font_large_weight, &font_large_spare,
                              &font_small_height, &font_small_width, &font_small_weight, &font_small_spare};
    int32_t v[8];
    for (int k = 0; k < 8; k++) v[k] = *settings[k];
    // 2 and 6 are the weights. They index the three weight buttons below, so a stored 3, for
    // example, has to become 0 first.
    for (int k : {2, 6})
        if (v[k] < 0 || v[k] > 2) v[k] = 0;

    DialogForm* f = dlg_new(cfg_msg(MSG(2852)));
    const char* weights[] = {cfg_msg(MSG(5287)), cfg_msg(MSG(5288)), cfg_msg(MSG(5289))};
    int field[4];
    CfgRadios weight_b[2];
    for (int set = 0; set < 2; set++) {
        if (set == 1) dlg_add_row_break(&f);
        dlg_add_text(&f, cfg_msg(set == 0 ? MSG(5285) : MSG(5302)), 50, -1);
        dlg_add_row_break(&f);
        char number[16];
        snprintf(number, sizeof number, "%d", (int)v[set * 4]);
        // field keeps two items a set, v four numbers a set: the small font's height is field[2]
        // but v[4].
        field[set * 2] = dlg_add_field(&f, cfg_msg(MSG(5283)), number, 20, 0, 2, 1, set == 0 ? DLG_F_FOCUS : 0, -1);
        snprintf(number, sizeof number, "%d", (int)v[set * 4 + 1]);
        field[set * 2 + 1] = dlg_add_field(&f, cfg_msg(MSG(5284)), number, 20, 0, 2, 2, 0, -1);
        dlg_add_row_break(&f);
        dlg_add_text(&f, cfg_msg(MSG(5286)), 50, -1);
        dlg_add_row_break(&f);
        weight_b[set] = cfg_add_radios(&f, weights, 3, 3, v[set * 4 + 2]);
    }
    CfgButtons b = cfg_add_buttons(&f);
    // Leads from the field number to its number in v, which skips the weights and spares: field 3
    // goes to v[5].
    int32_t* const targets[4] = {&v[0], &v[1], &v[4], &v[5]};
    auto check = [&](int k, int fired, const char* answer) {
        char text[DLG_TEXT_SIZE];
        snprintf(text, sizeof text, "%s", answer);
        // Even k is a height and odd k a width; all four share the range 4 to 40 and its message.
        return dlg_check_int_field(f, fired, field[k], cfg_msg(k % 2 ? MSG(5284) : MSG(5283)), targets[k],
                                   cfg_msg(MSG(5290)), text, 4, 40, 3, 1, 0);
    };
    int weight_now[2] = {weight_b[0].item[v[2]], weight_b[1].item[v[6]]};
    bool ok = false;
    cfg_run(f, b.back, [&](int item, int, const char* answer, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        for (int set = 0; set < 2; set++)
            if (weight_b[set].place(item) >= 0) {
                dlg_switch_radio(f, item, &weight_now[set]);
                // The weight goes to v at once, which is harmless to a later Cancel because v is a
                // local copy.
                v[set * 4 + 2] = weight_b[set].place(item);
                return;
            }
        if (item == b.ok) {
            for (int k = 0; k < 4; k++)
                if (!check(k, item, answer)) return;
            ok = true;
            *mode = 0;
            return;
        }
        for (int k = 0; k < 4; k++)
            if (item == field[k]) check(k, item, answer);
    });
    // The result is 1 whether the fonts were changed, left or not written.
    if (!ok || !sys_go_on) return 1;
    int values[8];
    for (int k = 0; k < 8; k++) values[k] = v[k];
    // The spares pass from the settings to the file unchanged. When the write fails, the settings
    // in use are left as they are.
    if (cfgdlg_write_wfontdef(values) != 0) return 1;
    for (int k = 0; k < 8; k++) *settings[k] = values[k];
    // Comes last, when all eight settings have their new values.
    win_ui_rebuild(3);
    return 1;
}
