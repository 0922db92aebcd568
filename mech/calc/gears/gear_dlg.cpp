// The choosers of the gear tables and the results list; see gear_dlg.h.
#include "mech/calc/gears/gear_dlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "mech/calc/calc_dlg.h"
#include "mech/calc/calc_table.h"
#include "mech/calc/gears/gear_pair.h"
#include "mech/calc/gears/gear_tables.h"

namespace {

// Reads one gear table; a failure is said with the path ("%s%s").  A bad
// row leaves sys_go_on set, so that the calculation goes on; a table
// without its count line is passed over without a word, and one of no rows
// gives an empty list.
bool read_table(int kind, GearTableRow** rows, int* count)
{
    char path[SYS_DIR_SIZE];
    calc_data_path(path, calc_gear_table_name(kind));
    int status = calc_gear_table_load(path, kind, rows, count);
    con_error = 0;
    if (status == CALC_TABLE_OK)
        return true;
    if (status == CALC_TABLE_BAD && calc_table_last_count == 0)
        return true;
    if (status == CALC_TABLE_BAD && calc_table_last_count == CALC_UNREAD_INT)
        return false;
    char text[SYS_DIR_SIZE + 200];
    std::snprintf(text, sizeof text, "%s%s", msg_text(status == CALC_TABLE_NO_FILE ? MSG(5135) : MSG(5134)), path);
    dlg_message(text, 0);
    if (status != CALC_TABLE_NO_FILE)
        sys_go_on = 1;
    return false;
}

// The list lines of a table's rows: format takes the value, or the value,
// the word of message 5131 and the series.
// The formats passed in here are literals of this file.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
char* row_lines(const GearTableRow* rows, int count, const char* format)
{
    char* list = nullptr;
    for (int i = 0; i < count; ++i) {
        char line[80];
        std::snprintf(line, sizeof line, format, rows[i].value, msg_text(MSG(5131)), rows[i].series);
        dlg_strlist_add(&list, i, line);
    }
    return list;
}
#pragma GCC diagnostic pop

// A table of values in a list: the picked row's value, -1 after Back;
// unchanged after Cancel.
void choose_value(int kind, double* value, int title, int label, int width, int rows_shown)
{
    GearTableRow* rows = nullptr;
    int count = 0;
    if (!read_table(kind, &rows, &count))
        return;
    char* list = row_lines(rows, count, kind == GEAR_TABLE_HELIX ? "    %4.1f" : " %7.3f  -  %s %1d");
    int picked = 0;
    int r = calc_choose(msg_text(title), msg_text(label), list ? list : "", count, width, rows_shown, &picked, nullptr);
    if (r == CALC_LIST_PICKED)
        *value = rows[picked].value;
    else if (r == CALC_LIST_BACK)
        *value = -1.0;
    std::free(list);
    calc_table_free(&rows, &count);
}

enum { MAX_PAIRS = 1000 };

// The tooth pairs of a ratio as list lines.
int pair_lines(double ratio, int limit, int* z1, int* z2, char** list)
{
    int n = calc_gear_ratio_pairs(ratio, limit, z1, z2, MAX_PAIRS);
    if (n > MAX_PAIRS)
        n = MAX_PAIRS;
    std::free(*list);
    *list = nullptr;
    for (int i = 0; i < n; ++i) {
        char line[80];
        std::snprintf(line, sizeof line, limit == 100 ? "  z1 = %2d    z2 = %4d" : " z1 = %3d   z2 = %5d", z1[i], z2[i]);
        dlg_strlist_add(list, i, line);
    }
    return n;
}

} // namespace

void calc_gear_module_choose(double* module)
{
    choose_value(GEAR_TABLE_MODULES, module, MSG(5132), MSG(5133), 25, 10);
}

void calc_gear_helix_choose(double* beta)
{
    choose_value(GEAR_TABLE_HELIX, beta, MSG(5963), MSG(5964), 12, 8);
}

void calc_gear_ratio_choose(double* ratio, int* z1, int* z2)
{
    GearTableRow* rows = nullptr;
    int count = 0;
    if (!read_table(GEAR_TABLE_RATIOS, &rows, &count))
        return;
    char* list = row_lines(rows, count, "  %7.3f  -  %s %1d");
    static int pz1[MAX_PAIRS], pz2[MAX_PAIRS];
    char* pairs = nullptr;
    int pair_count = 0, limit = 100;
    double chosen = 0;
    CalcForm c(msg_text(MSG(5958)));
    int ratios = dlg_add_choice_list(&c.form, list ? list : "", msg_text(MSG(5959)), 25, 10, 0, count, 0, 1, 1, -1);
    dlg_add_row_break(&c.form);
    int back = dlg_add_button(&c.form, 3, msg_text(MSG(2839)), "", 0, 0, 2, 1, DLG_F_FOCUS, -1);
    int cancel = dlg_add_button(&c.form, 3, msg_text(MSG(2837)), "", 0, 0, 2, 2, 0, -1);
    int pair_list = dlg_add_choice_list(&c.form, "", msg_text(MSG(5960)), 25, 10, 0, 0, 0, 1, 1, -1);
    c.right(pair_list, ratios);
    int small = dlg_add_button(&c.form, 1, "", msg_text(MSG(5961)), 0, 0, 1, 1, DLG_F_CHECKED, -1);
    c.right(small);
    int large = dlg_add_button(&c.form, 1, "", msg_text(MSG(5962)), 0, 0, 1, 1, 0, -1);
    c.right(large);
    calc_dialog_loop(c, cancel, back, [&] {
        if (c.item == small || c.item == large) {
            limit = c.item == small ? 100 : 1000;
            c.tick(small, limit == 100);
            c.tick(large, limit == 1000);
        } else if (c.item == ratios && c.value >= 0 && c.value < count) {
            chosen = rows[c.value].value;
            pair_count = pair_lines(chosen, limit, pz1, pz2, &pairs);
            dlg_add_choice_list(&c.form, pairs ? pairs : "", msg_text(MSG(5960)), 0, 0, 0, pair_count, 0, 1, 1, pair_list);
            dlg_show_modeless(c.form);
        } else if (c.item == pair_list && c.value >= 0 && c.value < pair_count) {
            *ratio = chosen;
            *z1 = pz1[c.value];
            *z2 = pz2[c.value];
            c.close();
            return false;
        }
        return true;
    });
    if (c.item == back)
        *ratio = 0.0;
    std::free(pairs);
    std::free(list);
    calc_table_free(&rows, &count);
}

void calc_gear_results_view(const char* lines, int count, int indent)
{
    CalcForm c(msg_text(MSG(5965)));
    char heading[200];
    std::snprintf(heading, sizeof heading, "%*s%s", indent + 1, "", msg_text(MSG(5966)));
    dlg_add_label(&c.form, heading, -1, -1);
    dlg_add_text_list(&c.form, lines ? lines : "", 70, 16, 0, count, 0, nullptr, -1);
    dlg_add_row_break(&c.form);
    int back = dlg_add_button(&c.form, 3, msg_text(MSG(2839)), "", 0, 0, 2, 1, DLG_F_FOCUS, -1);
    int cancel = dlg_add_button(&c.form, 3, msg_text(MSG(2837)), "", 0, 0, 2, 2, 0, -1);
    calc_dialog_loop(c, cancel, back, [] { return true; });
}
