// The hatch pattern editor: a pattern chosen in the preview (or a new one)
// is answered value by value on the prompt line, checked in the preview and
// saved with the whole table.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "annotate/hatch/hatch_cmd.h"
#include "annotate/hatch/hatch_con.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "core/msg_format.h"

namespace {

// Lets the user edit hatch patterns in a loop: read the table, choose in the preview, answer the
// questions, check the result in a second preview, save, and read the table again. ask_pattern
// changes a working copy, and the pattern list takes it over only after the check is accepted.
// table_of turns patterns back into the byte table that both the preview and the writer take.
// Leaving and stepping back arrive through the shared flags sys_go_on, inp_back and inp_break,
// which have to be reset before the next prompt.
enum { EDIT_FAMILIES = 8 };

void read_values(int* v) { prompt_read_int(1, 1, v); }
void read_values(double* v) { prompt_read_real(1, 1, v); }

// One question, asked again while the answer is out of range: false when
// the user stepped back or left.
template <class T, class V> bool ask(const char* prompt, V lo, V hi, T* value)
{
    // The old value is offered through v and overwritten only by an answer in range, so stepping
    // back leaves it untouched. sys_go_on is set before each read because a 0 afterwards is the
    // sign that the user left.
    for (;;) {
        scr_prompt_clear();
        prompt_append(prompt);
        V v = (V)*value;
        sys_go_on = 1;
        read_values(&v);
        if (!sys_go_on) return false;
        if (v >= lo && v <= hi) {
            *value = (T)v;
            return true;
        }
        dlg_message(msg_text(MSG(2319)), 1);
    }
}

bool ask_int(const char* prompt, int lo, int hi, int32_t* value) { return ask<int32_t, int>(prompt, lo, hi, value); }
bool ask_real(const char* prompt, double lo, double hi, double* value) { return ask<double, double>(prompt, lo, hi, value); }

// The questions of the table in their order; false on a step back or Esc.
bool ask_pattern(std::vector<HatchFamily>* fams)
{
    char t[200];
    int32_t count = (int32_t)fams->size();
    if (!ask_int(msg_text(MSG(2318)), 1, EDIT_FAMILIES, &count)) return false;
    fams->resize(count);
    for (int i = 0; i < count; ++i) {
        HatchFamily& f = (*fams)[i];
        msg_format(t, sizeof t, MSG(2320), "d", i + 1);
        if (!ask_real(t, -180.1, 180.1, &f.angle)) return false;
        msg_format(t, sizeof t, MSG(2322), "f", f.angle);
        // The upper limits on lines and values bound the loops below, which index the family's
        // arrays with these counts.
        if (!ask_int(t, 1, HATCH_MAX_LINES, &f.count)) return false;
        for (int k = 0; k < f.count; ++k) {
            HatchLineDef& d = f.lines[k];
            msg_format(t, sizeof t, MSG(2323), "fd", f.angle, k + 1);
            if (!ask_int(t, 0, 1, &d.drawn)) return false;
            // A line that is not drawn, or below one with a single value, skips its remaining
            // questions and keeps what it held before.
            if (!d.drawn) continue;
            msg_format(t, sizeof t, MSG(2324), "fd", f.angle, k + 1);
            if (!ask_int(t, 1, HATCH_MAX_VALUES, &d.n)) return false;
            if (d.n == 1) continue;
            msg_format(t, sizeof t, MSG(2325), "fd", f.angle, k + 1);
            if (!ask_int(t, 0, 1, &d.m)) return false;
            for (int v = 0; v < d.n; ++v) {
                msg_format(t, sizeof t, MSG(2326), "fdd", f.angle, k + 1, v + 1);
                if (!ask_real(t, 0.005, 500, &d.values[v])) return false;
            }
        }
    }
    return true;
}

// A table of the given patterns (sized for what they hold).
std::vector<uint8_t> table_of(const std::vector<std::vector<HatchFamily>>& patterns)
{
    std::vector<uint8_t> t;
    hatch_tbl_put_int(&t, (int32_t)patterns.size());
    // Layout: the count, then one four-byte offset per pattern measured from the start of the
    // table, then the patterns. With two patterns the first starts at 12.
    t.resize(4 + 4 * patterns.size(), 0);
    for (size_t i = 0; i < patterns.size(); ++i) {
        int32_t off = (int32_t)t.size();
        // The offset is stored before the append, and t.data() is fetched anew each round, since
        // growing the vector may move its bytes.
        std::memcpy(t.data() + 4 + 4 * i, &off, 4);
        hatch_pattern_append(&t, patterns[i]);
    }
    return t;
}

bool stepped_back() { return inp_back && !inp_break; }

}  // namespace

int hatch_pattern_editor()
{
    // Each round reads the table afresh, so the next choice shows what was just saved. The result
    // is 0 when there is no table and 1 when the user leaves.
    for (;;) {
        uint8_t* table = nullptr;
        int32_t length = hatch_con_read(&table);
        if (!length) return 0;
        int count = hatch_pattern_count(table);
        std::vector<std::vector<HatchFamily>> patterns(count);
        for (int i = 0; i < count; ++i) {
            const uint8_t* p = hatch_pattern_at(table, length, i);
            // A pattern that cannot be parsed stays as an empty entry, so the numbers of the
            // others still match the table.
            if (!p || hatch_pattern_parse(p, table + length, &patterns[i]) < 0) patterns[i].clear();
        }
        // First preview scale: sheet width 400 at drawing scale 2 gives 2. A drawing scale of zero
        // or less counts as 1, and the next line catches a result that is not positive.
        double scale = (drw_values[DRW_VAL_SHEET_W] / (drw_values[DRW_VAL_SCALE] > 0 ? drw_values[DRW_VAL_SCALE] : 1)) / 100;
        if (!(scale > 0)) scale = 1;
        int32_t index = 0;
        bool saved = false;
        while (!saved) {
            sys_go_on = 1;
            hatch_preview(table, length, &index, &scale, -1);
            if (!sys_go_on) {
                std::free(table);
                sys_go_on = 1, inp_back = 0;
                return 1;
            }
            std::vector<HatchFamily> work;
            int edited = index;
            // An index outside the list means a new pattern, which starts empty.
            if (edited >= 0 && edited < count) work = patterns[edited];
            // The count offered as the default must lie in the range that ask_pattern accepts.
            if (work.size() > EDIT_FAMILIES) work.resize(EDIT_FAMILIES);
            for (;;) {
                if (!ask_pattern(&work)) {
                    scr_prompt_clear();
                    // A step back returns to the choice and drops the working copy; any other way
                    // out ends the editor and leaves the flags as they are.
                    if (stepped_back()) {
                        sys_go_on = 1, inp_back = 0;
                        break;   // to the choice
                    }
                    std::free(table);
                    return 1;
                }
                scr_prompt_clear();
                // The check runs on a table holding just this pattern, hence index 0; nothing has
                // been written yet.
                std::vector<uint8_t> check = table_of({work});
                int32_t choice = 0;
                sys_go_on = 1;
                hatch_preview(check.data(), (int32_t)check.size(), &choice, &scale, -2);
                if (!sys_go_on) {
                    if (stepped_back()) {
                        sys_go_on = 1, inp_back = 0;
                        // work keeps its answers, so they come up again as defaults.
                        continue;   // the questions again, with these values
                    }
                    std::free(table);
                    return 1;
                }
                if (edited >= 0 && edited < count) patterns[edited] = work;
                else patterns.push_back(work);
                // The whole table is rebuilt, because a pattern that changes size shifts the
                // offsets of those after it.
                std::vector<uint8_t> all = table_of(patterns);
                hatch_con_write(all.data());
                saved = true;
                break;
            }
        }
        std::free(table);
    }
}
