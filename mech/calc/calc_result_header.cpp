// The results-file header and the saving sequence; see calc_result_header.h.
#include "mech/calc/calc_result_header.h"

#include <cstring>
#include <ctime>
#include <io.h>

#include "core/con_reader.h"
#include "core/file_safe.h"
#include "core/msg_catalog.h"
#include "core/msg_format.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"

namespace {

// out must hold 256 bytes; a longer text is cut to 255 characters and still gets its closing zero.
void copy_text(char* out, const char* text)
{
    snprintf(out, 256, "%s", text);
}

}  // namespace

void calc_result_header_dialog(char* first, char* second, char* third)
{
    DialogForm* f = dlg_new(msg_text(MSG(4876)));
    dlg_add_label(&f, msg_text(MSG(4877)), 25, -1);
    int field[3];
    field[0] = dlg_add_field(&f, msg_text(MSG(4878)), "", 30, 0, 3, 1, DLG_F_FOCUS, -1);
    field[1] = dlg_add_field(&f, msg_text(MSG(4879)), "", 30, 0, 3, 2, 0, -1);
    field[2] = dlg_add_field(&f, msg_text(MSG(4880)), "", 30, 0, 3, 3, 0, -1);
    dlg_add_row_break(&f);
    int ok = dlg_add_button(&f, 3, msg_text(MSG(4881)), "", 0, 0, 3, 1, 0, -1);
    int back = dlg_add_button(&f, 3, msg_text(MSG(2839)), "", 0, 0, 3, 2, 0, -1);
    int cancel = dlg_add_button(&f, 3, msg_text(MSG(2837)), "", 0, 0, 3, 3, 0, -1);
    char* out[3] = {first, second, third};
    int mode = 2, item = -1, value = -1;
    char text[DLG_TEXT_SIZE];
    // Leaving sets mode to 0 instead of breaking out, so dlg_run gets one more call with that mode
    // and the loop ends when it returns 0.
    while (dlg_run(&mode, f, &item, &value, text)) {
        if (mode != 1) continue;
        if (item == cancel) {
            sys_go_on = 0;
            inp_break = 1;
            mode = 0;
        } else if (item == back) {
            sys_go_on = 0;
            inp_back = 1;
            mode = 0;
        } else if (item == ok) {
            // OK reads the three fields from the form again, so a text typed without Enter in its
            // field is taken too.
            for (int k = 0; k < 3; ++k) {
                dlg_get_value(f, nullptr, text, DLG_WHAT_TEXT, field[k]);
                copy_text(out[k], text);
            }
            dlg_set_item_flags(f, ok, DLG_F_FOCUS);
            mode = 0;
        } else {
            for (int k = 0; k < 3; ++k)
                if (item == field[k]) {
                    copy_text(out[k], text);
                    // Enter walks the focus down the form: field 0 to 1, 1 to 2, and 2 to the OK
                    // button.
                    dlg_set_item_flags(f, k < 2 ? field[k + 1] : ok, DLG_F_FOCUS);
                }
        }
        // Esc in the dialog
        if (!sys_go_on) mode = 0;
    }
}

void calc_date_text(char* out)
{
    time_t now = time(nullptr);
    const char* t = ctime(&now);
    // ctime gives 24 characters and a newline; the precision drops the newline, and 25 bytes hold
    // the rest with the closing zero. A null from ctime gives an empty text.
    snprintf(out, 25, "%.24s", t ? t : "");
}

// The one record shared by calc_results_file_open and calc_results_file_close, so a file must be
// closed before the next is opened.
static FileSafe results_out = {-1, 0, "", "", nullptr};

int calc_results_file_close(FILE* f)
{
    bool ok = fflush(f) == 0 && !ferror(f);
    // fclose stands left of the && so that it runs even after a failed flush; the combined result
    // tells file_safe_finish whether the writing succeeded.
    ok = fclose(f) == 0 && ok;
    return file_safe_finish(&results_out, ok);
}

void calc_results_not_written(const char* path)
{
    char text[500];
    msg_format(text, sizeof text, MSG(7803), "s", path);
    dlg_message(text, 0);
}

FILE* calc_results_file_open(const CalcSaveTexts& texts, char* path, char* first, char* second, char* third)
{
    uint8_t answer = 1;
    for (;;) {
        // Back in the overwrite question starts another round with sys_go_on cleared and inp_back
        // set, so the flags are reset before the file is asked for again.
        sys_go_on = 1;
        inp_break = 0;
        inp_back = 0;
        path[0] = 0;
        dlg_file_select(0, path, msg_text(texts.title));
        if (!sys_go_on || !path[0]) return nullptr;
        if (_access(path, 4) != 0) {
            answer = 1;
            break;
        }
        answer = 0;
        dlg_ask_yes_no(0, &answer, msg_text(texts.overwrite));
        if (sys_go_on) break;
        if (inp_break) {
            answer = 0;
            break;
        }
        if (!inp_back) {
            answer = 0;
            break;
        }
    }
    if (!answer) return nullptr;
    calc_result_header_dialog(first, second, third);
    if (!sys_go_on) return nullptr;
    // Written beside a file of that name, which keeps what it held until
    // calc_results_file_close puts the whole new file in its place.
    FILE* f = nullptr;
    if (file_safe_open(&results_out, path)) {
        // The stream gets a duplicate descriptor because fclose closes the one it owns;
        // results_out.fd must still be open when file_safe_finish runs.
        int copy = _dup(results_out.fd);
        f = copy >= 0 ? _fdopen(copy, "wt") : nullptr;
        if (!f) {
            // Without a stream nothing else owns the duplicate, so it is closed here before the
            // record is finished as failed.
            if (copy >= 0) _close(copy);
            file_safe_finish(&results_out, 0);
        }
    }
    if (!f) {
        char text[600];
        snprintf(text, sizeof text, "%s %s %s", msg_text(texts.open_first), path, msg_text(texts.open_second));
        dlg_message(text, 0);
    }
    return f;
}
