// The description commands: the values of a drawing's description filled
// in by a template, in the drawing box by box (mode 1 with a placed
// template) or all at once in the table of values (modes 0 and 2).
#include <io.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "catalog/attributes/cat_files.h"
#include "catalog/attributes/cat_inf.h"
#include "catalog/attributes/cat_template.h"
#include "command/inp_point.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_fname.h"
#include "files/commands/file_cmds.h"
#include "model2d/drw_slots.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"

void cat_inf_show_fields(const TemplateField* fields, int count, const char* title)
{
    // Each field gives three lines: the title, its name and the word for its type. Types other
    // than 2 and 3 count as text.
    std::vector<std::string> lines;
    for (int i = 0; i < count; i++) {
        int type = fields[i].flags & 0xff;
        lines.push_back(title);
        lines.push_back(fields[i].name);
        lines.push_back(msg_text(type == 2 ? MSG(1357) : type == 3 ? MSG(1358) : MSG(1356)));
    }
    std::vector<const char*> p;
    for (const std::string& l : lines) p.push_back(l.c_str());
    dlg_show_text_list(p.data(), (int)p.size(), msg_text(MSG(2964)), 40, 15);
    if (!sys_go_on) cat_take_back();
}

void cat_inf_read_value(int type, int32_t* number, double* real, char* text, const InfBlock& block)
{
    // Kept apart because the prompts write into the caller's variables. After a look at the
    // description each round starts again from these, not from a half-entered value.
    const int32_t old_number = *number;
    const double old_real = *real;
    char old_text[DLG_TEXT_SIZE];
    snprintf(old_text, sizeof old_text, "%s", text);
    for (;;) {
        *number = old_number;
        *real = old_real;
        snprintf(text, DLG_TEXT_SIZE, "%s", old_text);
        inp_switch2_allowed = 1;
        inp_switch2_hit = 0;
        if (type == 2) {
            int v = *number;
            prompt_read_int(1, 1, &v);
            *number = v;
        } else if (type == 3) {
            prompt_read_real(1, 1, real);
        } else {
            prompt_read_text(1, text);
        }
        inp_switch2_allowed = 0;
        // Also reached when the input was broken off, so the caller has to test sys_go_on before
        // it uses the value.
        if (!inp_switch2_hit) return;
        inp_switch2_hit = 0;
        // The switch action ended the prompt; sys_go_on is set again so that the listing and the
        // next prompt can run.
        sys_go_on = 1;
        cat_inf_show_buffer(block);
        if (!sys_go_on) return;
    }
}

int cat_inf_hit_field(double x, double y, const TemplateField* fields, int count)
{
    for (int i = 0; i < count; i++) {
        const TemplateField& f = fields[i];
        // The borders belong to the box, and where boxes overlap the lower index wins. The corners
        // must be stored in ascending order, or the box holds no point.
        if (f.box_x1 <= x && x <= f.box_x2 && f.box_y1 <= y && y <= f.box_y2) return i;
    }
    return -1;
}

namespace {

enum End { END_NORMAL, END_BREAK };

// State of one run of the command: the description stays in memory while templates are chosen and
// worked on, and cat_inf_edit_cmd decides by state whether it reaches the file.
struct InfCommand {
    int mode;
    std::string path;
    InfBlock block;
    int state = 0;   // 0 unchanged, 1 ask before saving, 2 save without asking

    // Asks for a template until one is read; false when the dialog was left.
    bool choose(char* tpath, Template* t)
    {
        for (;;) {
            dlg_file_select(6, tpath, msg_text(MSG(2119)));
            if (!sys_go_on) return false;
            char name[FIO_NAME_SIZE];
            // The name check works on a copy, which goes back to tpath only when a template was
            // read; the caller derives the section name from tpath.
            snprintf(name, sizeof name, "%s", tpath);
            if (!fio_check_ims_name(name, 0)) continue;
            if (_access(name, 4) != 0) cat_show(MSG(1363));
            else if (!cat_ims_read(name, t)) cat_show(MSG(1343));
            else {
                snprintf(tpath, FIO_NAME_SIZE, "%s", name);
                if (t->placed) t->frame = cat_template_frame(name);
                return true;
            }
            if (!sys_go_on) return false;
        }
    }

    bool get_point(int message, double* x, double* y)
    {
        uint8_t show = 1;
        inp_get_point(msg_text(message), 0, &show, x, y);
        return sys_go_on != 0;
    }

    // Mode 1 with a placed template; false when the command ends.
    bool place_series(const Template& t, const std::string& tname)
    {
        double origin[2];
        if (!get_point(MSG(1349), &origin[0], &origin[1])) {
            // When the break can be taken back, true returns to the choice of a template with
            // nothing placed or stored; otherwise the command ends.
            if (cat_take_back()) {
                return true;
            }
            return false;
        }
        int32_t offset;
        int count = cat_inf_find_section(tname.c_str(), block, &offset);
        // The frame comes with the template's first values: a section that
        // holds values has its frame in the drawing already.
        if (count == 0) cat_place_frame(t.frame, origin);
        int stored = 0;
        bool go_on = true;
        // Count is captured by reference, so each call writes its present value. The template
        // record goes to offset, replacing the one there or, for a new section, being inserted
        // before the first value.
        auto store_head = [&]() {
            std::vector<char> head = cat_inf_record(0, count, 0, tname.c_str(), t.title.c_str());
            cat_inf_store_record(head, &block, offset);
        };
        for (;;) {
            inp_enter_ends = 1;
            inp_switch_allowed = inp_switch2_allowed = 1;
            inp_switch_hit = inp_switch2_hit = 0;
            double px, py;
            bool got = get_point(MSG(1365), &px, &py);
            inp_switch_allowed = inp_switch2_allowed = 0;
            // The point input turns inp_enter_ends from 1 to 2 when Enter ended it. It is read
            // before the reset, since this is what separates a regular end of the series from a
            // break.
            int ended_by_enter = inp_enter_ends == 2;
            inp_enter_ends = 0;
            if (inp_switch2_hit || inp_switch_hit) {
                // The second switch action lists the template's fields, the first the description.
                // Both also ended the point input, so sys_go_on is set again before the list
                // opens.
                bool fields = inp_switch2_hit;
                inp_switch_hit = inp_switch2_hit = 0;
                sys_go_on = 1;
                if (fields) cat_inf_show_fields(t.fields.data(), (int)t.fields.size(), t.title.c_str());
                else cat_inf_show_buffer(block);
                if (!sys_go_on) {
                    go_on = false;
                    break;
                }
                continue;
            }
            if (!got) {
                // Enter closes this series but not the command: go_on stays true and the next
                // template is asked for.
                if (ended_by_enter) sys_go_on = 1;
                else if (!cat_take_back()) go_on = false;
                break;
            }
            // The boxes are in sheet units from the origin, so the distance is multiplied by the
            // scale: at scale 2 a point 5 drawing units to the right is tested at x 10.
            int i = cat_inf_hit_field((px - origin[0]) * cat_sheet_scale(), (py - origin[1]) * cat_sheet_scale(), t.fields.data(),
                                      (int)t.fields.size());
            if (i < 0) {
                cat_show(MSG(1366));
                if (!sys_go_on) {
                    if (cat_take_back()) {
                        continue;
                    }
                    go_on = false;
                    break;
                }
                continue;
            }
            const TemplateField& f = t.fields[i];
            // Gives the stored value, or a blank default, as a complete record from which the
            // prompt's old number, real and text are taken.
            std::vector<char> rec = cat_inf_make_value(f, block, offset);
            int type = f.flags & 0xff;
            scr_prompt_clear();
            prompt_print((std::string(f.name) + msg_text(MSG(1367))).c_str());
            prompt_print((std::string(msg_text(type == 2 ? MSG(1371) : type == 3 ? MSG(1372) : MSG(1370))) +
                          msg_text(MSG(1369))).c_str());
            int32_t number = cat_inf_word(rec.data() + 16);
            double real;
            memcpy(&real, rec.data() + 20, 8);
            char text[DLG_TEXT_SIZE];
            snprintf(text, sizeof text, "%s", rec.data() + CAT_INF_HEAD + cat_inf_word(rec.data() + 12));
            cat_inf_read_value(type, &number, &real, text, block);
            // A number's text is made anew so that listing and drawing show what was entered. With
            // %g it has six significant digits, 1234567.0 giving "1.23457e+06", while the record
            // keeps the full real.
            if (type == 2) snprintf(text, sizeof text, "%d", number);
            else if (type == 3) snprintf(text, sizeof text, "%g", real);
            if (!sys_go_on) {
                if (cat_take_back()) {
                    continue;
                }
                go_on = false;
                break;
            }
            bool cut = false;
            rec = cat_inf_record(f.flags, number, real, f.name, text, &cut);
            if (cut) cat_show(MSG(2588));
            // A value the block cannot take (it would pass 1 MB) is not
            // stored, but its text is placed all the same.
            int r = cat_inf_store_record(rec, &block, offset);
            if (r >= 0) {
                // The store gives 1 for an added value and 0 for a replaced one, so count follows
                // the number of values in the section.
                count += r;
                // The template record is needed right after the first value: without it the value
                // would be read as part of the section before, and the next search by name would
                // miss it.
                if (stored++ == 0) store_head();
                state = state == 2 ? 2 : 1;
            }
            // Taken from the finished record, not from the input, so the drawing shows the text as
            // cut.
            const char* placed = rec.data() + CAT_INF_HEAD + cat_inf_word(rec.data() + 12);
            cat_inf_place_value(f, placed, origin);
            if (!sys_go_on) {
                go_on = false;
                break;
            }
        }
        // The loop is left by break alone, so every end passes here and the record gets the final
        // count, which was 1 after the first value of a new section however many followed.
        if (stored) store_head();
        return go_on;
    }

    // The table modes; false when the command ends.
    bool table(const Template& t, const std::string& tname, bool* done)
    {
        bool place = false;
        if (mode == 0 && t.placed) {
            uint8_t yes = 1;
            dlg_ask_yes_no(1, &yes, msg_text(MSG(2610)));
            if (!sys_go_on) return false;
            place = yes != 0;
        }
        scr_prompt_clear();
        scr_prompt_cursor_off();
        std::vector<char> values = cat_inf_section_values(block, tname.c_str());
        // A single entry already takes more than 28 bytes, so under 8 means the section has no
        // values and mode 2 has no rows to show.
        if (values.size() < 8 && mode == 2) {
            cat_show(MSG(2435));
            return sys_go_on || cat_take_back();
        }
        std::vector<AttrDefinition> defs(CAT_INF_DEFS_MAX);
        int n;
        if (mode == 2) {
            // Only the values present: the rows are theirs.
            n = 0;
            for (int32_t at = 0; at + 28 < (int32_t)values.size() && n < CAT_INF_DEFS_MAX;) {
                int32_t size = cat_inf_word(values.data() + at);
                AttrDefinition d = {};
                snprintf(d.name, sizeof d.name, "%s", values.data() + at + 28);
                d.type = cat_inf_word(values.data() + at + 4);
                // The same fixed settings as in cat_inf_fields_as_defs, since these rows come from
                // stored values and not from template fields.
                d.second = 20;
                static const int32_t display[3] = {20, 1, 0};
                d.display = display;
                defs[n++] = d;
                at += size;
            }
        } else {
            n = cat_inf_fields_as_defs(t.fields.data(), (int)t.fields.size(), defs.data());
        }
        if (n > ATTR_ROWS_MAX || n == 0) {
            cat_show(MSG(2587));
            return sys_go_on || cat_take_back();
        }
        // Four zero bytes form the end word of the list, which cat_inf_section_values leaves out;
        // the rebuild later stops at a size of 0.
        values.insert(values.end(), 4, 0);
        std::vector<char> list(65535, 0), work(65535, 0);
        memcpy(list.data(), values.data(), values.size());
        int32_t length = (int32_t)values.size();
        // The table edits list in place and gets length by address; both go on to the rebuild.
        int r = dlg_edit_table(defs.data(), n, list.data(), work.data(), &length, 0x20);
        if (!sys_go_on) {
            if (!cat_take_back()) return false;
        }
        if (r <= 0) {
            cat_show(r < 0 ? MSG(2589) : MSG(2587));
            return sys_go_on != 0;
        }
        double origin[2] = {0, 0};
        if (place) {
            if (!get_point(MSG(1349), &origin[0], &origin[1])) {
                // Leaving the point input drops the edited table: the block is still unchanged and
                // done stays false, so the template is asked for again.
                if (cat_take_back()) {
                    return true;
                }
                return false;
            }
            int32_t offset;
            // Asked before the rebuild, which would create the section and hide that the frame is
            // not in the drawing yet.
            if (cat_inf_find_section(tname.c_str(), block, &offset) == 0) cat_place_frame(t.frame, origin);
        }
        // The whole section is replaced by the list, so a stored value without a row in the table
        // is gone afterwards.
        if (cat_inf_rebuild_section(t.fields.data(), (int)t.fields.size(), &block, list.data(), length, tname.c_str(),
                                    t.title.c_str(), place, origin))
            cat_show(MSG(2588));
        // Accepting the table counts as consent to save, so the file is written without the
        // question that follows a series of single values.
        state = 2;
        *done = true;
        return true;
    }

    void write()
    {
        if (cat_inf_write_file(path.c_str(), block) != 0) {
            scr_prompt_clear();
            cat_show_path(MSG(2617), path.c_str());
            scr_prompt_cursor_off();
        }
    }
};

}   // namespace

int cat_inf_edit_cmd(int mode)
{
    if (strstr(drw_file_name, "NONAME")) {
        char name[DLG_TEXT_SIZE] = "";
        int32_t iv = 0;
        double rv = 0;
        dlg_enter_value(1, 0, msg_text(MSG(2962)), name, &iv, &rv, 0, &iv);
        // Without a name there is no path for the description. This is the only return of 0; every
        // later end gives 1.
        if (!sys_go_on || !name[0]) return 0;
        char out[FIO_NAME_SIZE], in[FIO_NAME_SIZE];
        snprintf(in, sizeof in, "%s", name);
        fio_dwb_name(out, in);
        snprintf(drw_file_name, sizeof drw_file_name, "%s", out);
        // The name is the drawing's from now on: saving takes it without
        // asking, as after any name the user gave.
        snprintf(file_name_buf, sizeof file_name_buf, "%s", out);
        win_set_title(drw_file_name);
    }
    InfCommand c;
    c.mode = mode;
    c.path = cat_inf_path(drw_file_name);
    // An existing file must allow both reading and writing before any value is asked for, so that
    // the work is not lost at the end. A file not there yet is no obstacle.
    if (_access(c.path.c_str(), 0) == 0 && _access(c.path.c_str(), 6) != 0) {
        cat_show_path(MSG(1361), c.path.c_str());
        return 1;
    }
    bool large = false;
    int r = cat_inf_read_file(c.path.c_str(), &c.block, &large);
    // Size alone gives a message, and the user may go on; the result of the read is judged
    // separately below.
    if (large) {
        cat_show(MSG(1362));
        if (!sys_go_on) return 1;
    }
    if (r == -1) {
        cat_show_path(MSG(1361), c.path.c_str());
        return 1;
    }
    if (r == -2) {
        uint8_t yes = 0;
        dlg_ask_yes_no(0, &yes, msg_text(MSG(2442)));
        if (!sys_go_on || !yes) return 1;
        // A damaged file is given up only on yes, with no as the default. It is deleted at once,
        // so leaving later without storing a value leaves the drawing with no description.
        c.block = InfBlock();
        cat_remove_file(c.path.c_str());
    }
    // Kept outside the loop so that the file dialog starts from the template chosen last.
    char tpath[FIO_NAME_SIZE] = "";
    bool done = false, go_on = true;
    while (go_on && !done) {
        Template t;
        if (!c.choose(tpath, &t)) {
            go_on = false;
            break;
        }
        std::string tname = cat_template_name(tpath);
        // A series does not set done, so mode 1 goes from template to template until the choice is
        // left; an accepted table ends the loop.
        if (mode == 1 && t.placed) go_on = c.place_series(t, tname);
        else go_on = c.table(t, tname, &done);
    }
    if (done || go_on) {
        if (c.state) c.write();
    } else {
        // The break that ended the command would also stop the question and the messages, so its
        // flags are set aside, cleared and put back for the caller.
        uint8_t flags[4] = {sys_go_on, inp_break, inp_back, inp_pending_key};
        sys_go_on = 1;
        inp_break = inp_back = inp_pending_key = 0;
        // With three values entered in a series and the next template dialog left, state is 1 and
        // the user is asked; no, or leaving the question, keeps the file as it was.
        if (c.state == 1) {
            uint8_t yes = 0;
            dlg_ask_yes_no(0, &yes, msg_text(MSG(2443)));
            if (sys_go_on && yes) c.write();
        } else if (c.state == 2) {
            c.write();
        }
        sys_go_on = flags[0], inp_break = flags[1], inp_back = flags[2], inp_pending_key = flags[3];
    }
    return 1;
}
