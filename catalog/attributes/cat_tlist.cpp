/*
 * Reads a text list that links a field of a drawing template to an attribute definition, lets the
 * user edit it in a list dialog and writes it back. An entry takes four text lines: template name,
 * field, attribute and option. The command loads the entries and the attribute definitions into a
 * ListClient and hands that to a ListEditor, which reaches the list through the client's
 * overridden methods. New and changed entries come from a chain of dialogs in link_sequence. After
 * a dialog call, a zero sys_go_on means that the dialog was left.
 */
#include "catalog/attributes/cat_tlist.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catalog/attributes/attr_defs.h"
#include "catalog/attributes/cat_files.h"
#include "catalog/attributes/cat_list_editor.h"
#include "catalog/attributes/cat_template.h"
#include "core/con_reader.h"
#include "core/fio_writer.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "core/util_fname.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "ui/menus.h"

int cat_template_list_read(TemplateLink* links)
{
    con_locate_file(cat_tlist_file, con_path_buf, 1);
    if (!con_path_buf[0] || _access(con_path_buf, 4) != 0) return -2;
    CatReaderSave saved;
    int fd = cat_read_path(con_path_buf, 8192, &saved);
    if (fd < 0) return 0;
    int count = 0;
    char line[CON_LINE_SIZE], text[4][CON_LINE_SIZE];
    while (count < CAT_TLIST_MAX) {
        for (int k = 0; k < 4; k++) {
            // Each entry is its whole line (as con_text_line wrote it).
            con_read_line(1, fd, line);
            snprintf(text[k], CON_LINE_SIZE, "%s", con_error ? "" : con_line_text(line));
        }
        // The error is tested after the fourth line and before anything is stored, so an entry
        // whose last line fails is not added to the count.
        if (con_error) break;
        TemplateLink l = {};
        char name[CON_LINE_SIZE];
        snprintf(name, sizeof name, "%s", cat_after_backslash(text[0]));
        cat_trim_right(name);
        cat_copy_name(l.template_name, name);
        cat_trim_right(text[1]);
        cat_copy_name(l.field, text[1]);
        cat_trim_right(text[2]);
        cat_copy_name(l.attribute, text[2]);
        int opt = 0;
        // Only a number equal to 1 sets the option: "1" gives 1, while "0", "2", an empty line or
        // a word give 0.
        l.option = sscanf(text[3], "%d", &opt) == 1 && opt == 1 ? 1 : 0;
        links[count++] = l;
    }
    cat_read_end(fd, saved);
    return count;
}

int cat_template_list_write(const TemplateLink* links, int count, bool delete_empty)
{
    char path[SYS_DIR_SIZE];
    snprintf(path, sizeof path, "%s", con_user_path(cat_tlist_file));
    // Without delete_empty an empty list falls through to the writer, where the entry loop does
    // nothing.
    if (count <= 0 && delete_empty) return cat_remove_file(path);
    if (cat_text_begin(path) == 0) {
        for (int n = MSG_SPAN(4354, 5); n <= 4358; n++) con_write_msg_line(n);
        fio_text_newline(fio_out_fd, 0);
        // The four lines must keep the order in which cat_template_list_read takes them; a line
        // more or less here would shift all entries that follow.
        for (int i = 0; i < count; i++) {
            con_write_text_line(links[i].template_name);
            con_write_text_line(links[i].field);
            con_write_text_line(links[i].attribute);
            con_write_fmt("%d", links[i].option);
            fio_text_newline(fio_out_fd, 0);
        }
        if (cat_text_end(path) == 0) return 0;
    }
    // Reached both when the file could not be begun and when it could not be completed.
    cat_show_path(MSG(2531), path);
    return -1;
}

std::string_view cat_template_list_line(const TemplateLink& l, char* out)
{
    // Texts are padded and cut to fixed widths so that the columns line up: 17 + 19 + 18
    // characters, three blanks and a one-digit option make 58. The caller's buffer must hold 64
    // bytes.
    snprintf(out, 64, "%-17.17s %-19.19s %-18.18s %d", l.template_name, l.field, l.attribute, l.option);
    return out;
}

// ------------------------------------------------------------ command 209

namespace {

// Asks for a template until one is read: false when the file dialog was left.
bool choose_template(int title, char* path, Template* t)
{
    // A bad name, an unreadable file or a failed template read shows the file dialog again. The
    // checks work on a copy, and path receives that copy once the template has been read.
    for (;;) {
        dlg_file_select(6, path, msg_text(title));
        if (!sys_go_on) return false;
        char name[FIO_NAME_SIZE];
        snprintf(name, sizeof name, "%s", path);
        if (!fio_check_ims_name(name, 0)) continue;
        if (_access(name, 4) != 0) {
            cat_show(MSG(1363));
        } else if (!cat_ims_read(name, t)) {
            cat_show(MSG(1343));
        } else {
            snprintf(path, FIO_NAME_SIZE, "%s", name);
            return true;
        }
        if (!sys_go_on) return false;
    }
}

// Holds the list while the editor runs. The entries in links change in memory at once and reach
// the file through save; defs must be filled before the editor starts, because link_sequence
// offers its names.
class ListClient : public ListEditorClient {
public:
    std::vector<TemplateLink> links;
    std::vector<AttrDef> defs;

    int count() const override { return (int)links.size(); }
    std::string line(int i) const override
    {
        char out[64];
        return std::string(cat_template_list_line(links[i], out));
    }
    // The editor's own limit lies beyond what it opens: entries from
    // CAT_TLIST_STORED on are dropped by the link sequence.
    int capacity() const override { return CAT_TLIST_ROOM; }
    int full_message() const override { return MSG(2585); }
    bool entry_dialog(ListEditor&, int index, int after) override
    {
        TemplateLink l = {};
        if (!link_sequence(&l)) return false;
        if ((int)links.size() >= CAT_TLIST_STORED) return true;
        // A non-negative index replaces that entry. Otherwise the new one goes behind entry after,
        // so -1 puts it at the front and 2 makes it the fourth entry.
        if (index >= 0) links[index] = l;
        else links.insert(links.begin() + (after + 1), l);
        return true;
    }
    void remove(int i) override { links.erase(links.begin() + i); }
    void move(int, int) override {}
    int save(ListEditor& ed, bool on_leave) override
    {
        (void)ed;
        // Saving on leave passes delete_empty, so an emptied list removes its file then, while a
        // save at another moment keeps the header.
        return cat_template_list_write(links.data(), (int)links.size(), on_leave);
    }

private:
    char path_[FIO_NAME_SIZE] = "";

    // Runs the dialogs in order: template, field, attribute, option. It returns true after the
    // last one; on false the caller discards the partly filled entry.
    bool link_sequence(TemplateLink* l)
    {
        Template t;
        for (;;) {
            if (!choose_template(MSG(2549), path_, &t)) return false;
            if (cat_name_line_ok(cat_template_name(path_).c_str())) break;
            cat_show(MSG(3087));   // the list keeps the name on a line of its own
            if (!sys_go_on) return false;
        }
        cat_copy_name(l->template_name, cat_template_name(path_).c_str());
        std::vector<std::string> fnames;
        // The dialog shows at most 124 fields with names cut to 44 characters. The order stays
        // that of t.fields, so the chosen index also finds the uncut name below.
        for (size_t i = 0; i < t.fields.size() && i < 124; i++) fnames.push_back(std::string(t.fields[i].name).substr(0, 44));
        std::vector<const char*> fp;
        // The pointers refer to the strings in fnames, which must not grow or change from here on.
        for (const std::string& s : fnames) fp.push_back(s.c_str());
        std::vector<const char*> ap;
        for (const AttrDef& d : defs) ap.push_back(d.name);
        int step = 3;
        int fi = 0, ai = 0;
        char chosen[CON_LINE_SIZE];
        while (step <= 5) {
            if (step == 3) {
                dlg_choose_string(chosen, msg_text(MSG(2539)), (int)fp.size(), fp.data(), &fi);
                if (!sys_go_on) return false;
                cat_copy_name(l->field, t.fields[fi].name);
                step = 4;
            } else if (step == 4) {
                dlg_choose_string(chosen, msg_text(MSG(2540)), (int)ap.size(), ap.data(), &ai);
                if (!sys_go_on) {
                    // Leaving can mean one step back: from the attribute to the field, from the
                    // option to the attribute. If cat_take_back denies that, the whole sequence
                    // ends.
                    if (cat_take_back()) {
                        step = 3;
                        continue;
                    }
                    return false;
                }
                cat_copy_name(l->attribute, defs[ai].name);
                step = 5;
            } else {
                const int items[2] = {MSG(3519), MSG(3520)};
                int key = ngmenu1(2, 0, items);
                if (!sys_go_on) {
                    if (cat_take_back()) {
                        step = 4;
                        continue;
                    }
                    return false;
                }
                l->option = key == '2' ? 1 : 0;
                step = 6;
            }
        }
        return true;
    }
};

}   // namespace

void cat_template_list_cmd()
{
    ListClient c;
    std::vector<TemplateLink> room(CAT_TLIST_ROOM);
    int n = cat_template_list_read(room.data());
    // A missing file counts as an empty list, so the command can start a new one.
    if (n < 0) n = 0;
    if (n > CAT_TLIST_OPENED) return;
    c.links.assign(room.begin(), room.begin() + n);
    // Room for the largest set is made first, then cut to the number loaded. Without definitions
    // there is no attribute to link, and the command ends before the editor opens.
    c.defs.resize(ATTR_DEFS_MAX);
    int nd = attr_defs_load(c.defs.data());
    if (nd == 0) return;
    c.defs.resize(nd);
    ListEditorLayout lay;
    lay.list_width = 61;
    lay.list_rows = 12;
    lay.status_width = 55;
    lay.insert_appends = true;
    lay.buttons = {{LIST_INSERT, MSG(2532), 1}, {LIST_EDIT, MSG(2533), 1}, {LIST_DELETE, MSG(2534), 1}};
    ListEditor ed(c, lay);
    ed.run();
}
