// The names and texts of a drawing to and from a text file, one a line, for
// editing in a text editor: level names, the texts of text entities, block
// names and block attributes, the names of named and merged 3D groups, and
// the names and texts of the solids' attributes.  Reading puts each line
// back in the place it came from, in the order of the current drawing.
//
// A line that would read back as something else gets the prefix "<>": a
// text beginning with "#" (a comment), with a blank or a tab (it may be
// blank as a whole), or with "<" (so that a text "<NULL>" stays a text).
// The reader strips the prefix.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/con_reader.h"
#include "core/fio_writer.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "core/util_text.h"
#include "files/commands/file_cmds.h"
#include "files/formats/dwb_file.h"
#include "core/file_safe.h"
#include "model2d/blk_store.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "model2d/lev_table.h"
#include "model2d/view_cmds.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_record.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"

namespace {

enum { NAME_SIZE = 256, LINE_MAX_BYTES = 511, LEVEL_NAME_MAX = 19 };
const int GROUP_NAME_MAX = (int)sizeof(SolidGroup::name) - 1;
const int ATTR_NAME_MAX = (int)sizeof(SolidAttribute::name) - 1;
const char EMPTY_MARK[] = "<NULL>";
const char PREFIX[] = "<>";

bool names_kind(const EntityNode* n)
{
    int t = n->type & 0xff;
    return t == ENT_TEXT || t == ENT_BLOCK || t == ENT_ATTRIBUTE;
}

// The 3D groups whose name the user gives: named and merged ones.
bool named_group(const SolidGroup* g) { return (g->kind & (GRP_NAMED | GRP_MERGED)) != 0; }

bool has_text(const SolidAttribute* a) { return a->type == SOL_ATTR_TEXT && a->text; }

// A name cut to max bytes into a buffer of max + 1.
void put_name(char* to, int max, const std::string& line)
{
    std::snprintf(to, (size_t)max + 1, "%.*s", max, line.c_str());
}

// The texts a names file holds for the record: its NUL-terminated strings.
std::vector<std::string> record_texts(const EntityRecord* rec)
{
    std::vector<std::string> out;
    std::string part;
    for (int i = 0; i < rec->n_text; ++i) {
        if (rec->text[i] == 0) {
            out.push_back(part);
            part.clear();
        } else {
            part += rec->text[i];
        }
    }
    return out;
}

// The lines of a names file that carry data: neither empty nor blank nor
// comments, each taken whole (at most 511 bytes), translated back to the
// display code page and with the prefix stripped.
struct NamesReader {
    std::vector<std::string> lines;
    size_t next = 0;

    bool load(const char* name)
    {
        std::vector<std::string> all;
        if (!file_read_lines(name, &all))
            return false;
        for (std::string& line : all) {
            if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#')
                continue;
            if (line.size() > LINE_MAX_BYTES)
                line.resize(LINE_MAX_BYTES);
            for (char& c : line)
                c = (char)cp_input_table[(uint8_t)c];
            lines.push_back(line);
        }
        return true;
    }
    // The next line: false at the end of the file.  empty: it was "<NULL>".
    bool take(std::string* line, bool* empty)
    {
        if (next >= lines.size())
            return false;
        *line = lines[next++];
        *empty = *line == EMPTY_MARK;
        if (!*empty && line->compare(0, 2, PREFIX) == 0)
            line->erase(0, 2);
        return true;
    }
};

} // namespace

void file_names_write(const char* name)
{
    FileSafe out;
    if (!file_safe_open(&out, name)) {
        file_msg(MSG(6654), name);
        return;
    }
    fio_text_buffer(1);
    fio_out_fd = out.fd;
    fio_write_err = FIO_ERR_SOFT;
    con_write_line("# 2D layers");
    for (int i = 0; i < drw_header[DRW_HDR_LEV_COUNT] && i < lev_count(); ++i) {
        char level[LEV_NAME_SIZE + 1] = {};
        std::memcpy(level, lev_table[i].name, LEV_NAME_SIZE);
        file_write_text_line(level);
    }
    con_write_line("");
    con_write_line("# 2D objects");
    EntityRecord* rec = new (std::nothrow) EntityRecord;
    if (!rec)
        ent_out_of_memory();
    for (EntityNode* n = ent_list_head; n; n = n->older) {
        if (!names_kind(n))
            continue;
        ent_get(rec, n);
        for (const std::string& t : record_texts(rec))
            file_write_text_line(t.c_str());
    }
    delete rec;
    con_write_line("");
    con_write_line("# 3D groups");
    for (SolidGroup* g = grp_head; g; g = g->next)
        if (named_group(g)) {
            char group[sizeof g->name + 1] = {};
            std::memcpy(group, g->name, sizeof g->name);
            file_write_text_line(group);
        }
    con_write_line("");
    con_write_line("# 3D objects");
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        for (SolidAttribute* a = s->attributes; a; a = a->next) {
            char attr[sizeof a->name + 1] = {};
            std::memcpy(attr, a->name, sizeof a->name);
            file_write_text_line(attr);
            if (has_text(a))
                file_write_text_line(a->text);
        }
    con_write_line("");
    con_write_line("");
    fio_flush_text();
    int ok = fio_write_err != FIO_ERR_FAILED;
    fio_text_buffer(0);
    fio_out_fd = -1;
    fio_write_err = FIO_ERR_FATAL;
    if (!file_safe_finish(&out, ok))
        file_msg(MSG(6654), name);
}

void file_names_read(const char* name)
{
    NamesReader in;
    if (!in.load(name))
        return;
    std::string line;
    bool empty;
    int levels = drw_header[DRW_HDR_LEV_COUNT] < lev_count() ? drw_header[DRW_HDR_LEV_COUNT] : lev_count();
    bool ended = false, renamed = false;
    for (int i = 0; i < levels; ++i) {
        if (!in.take(&line, &empty)) {
            ended = true;
            break;
        }
        if (empty)
            continue;
        char level[LEV_NAME_SIZE] = {};
        std::snprintf(level, sizeof level, "%.*s", LEVEL_NAME_MAX, line.c_str());
        renamed |= std::strncmp(lev_table[i].name, level, LEV_NAME_SIZE) != 0;
        std::memcpy(lev_table[i].name, level, LEV_NAME_SIZE);
    }
    // A renamed level is a change to save, and the status panel names the
    // current level.
    if (renamed) {
        drw_modified = 1;
        if (view_host.status_level)
            view_host.status_level();
    }
    if (ended)
        return;
    EntityRecord* rec = new (std::nothrow) EntityRecord;
    if (!rec)
        ent_out_of_memory();
    bool changed = false, member_changed = false;
    for (EntityNode* n = ent_list_head; n; n = n->older) {
        if (!names_kind(n))
            continue;
        ent_get(rec, n);
        int strings = file_count_texts(rec);
        // The entity's text is rebuilt from its lines, and changed only when
        // all of them are there; bytes beyond the record's room are dropped
        // while the lines are still taken.
        char built[ENT_MAX_TEXT];
        int used = 0;
        bool whole = true;
        for (int k = 0; k < strings; ++k) {
            if (!in.take(&line, &empty)) {
                whole = false;
                break;
            }
            if (used >= ENT_MAX_TEXT - 1)
                continue;
            int room = ENT_MAX_TEXT - 2 - used;
            int len = empty ? 0 : (int)line.size() < room ? (int)line.size() : room;
            std::memcpy(built + used, line.data(), (size_t)len);
            used += len;
            built[used++] = 0;
        }
        if (!whole)
            break;
        if (strings == 0)
            continue;
        std::memcpy(rec->text, built, (size_t)used);
        rec->n_text = (int16_t)used;
        int t = rec->type & 0xff;
        if ((t == ENT_TEXT || t == ENT_ATTRIBUTE) && rec->n_ints > 2)
            rec->ints[2] = (int16_t)used;
        // The new text has a box of its own and is drawn in place of the
        // old one, whose kept picture would come back with every redraw; a
        // hidden one stays undrawn.  A block's name is not drawn, and its
        // box is its members'.
        const bool head = ent_is_head(n) != 0;
        if (!head)
            ent_measure(rec);
        ent_put(rec, n);
        if (!head && !(rec->type & ENT_HIDDEN))
            ent_redraw(n);
        member_changed |= (rec->type & ENT_MEMBER) != 0;
        changed = true;
    }
    delete rec;
    // A block's box holds its attributes; a nested block comes before the
    // block that holds it, from the oldest entity on.
    if (member_changed)
        for (EntityNode* n = ent_list_tail; n; n = n->newer)
            if (ent_is_head(n))
                blk_compute_bbox(n);
    bool more = in.next < in.lines.size();
    for (SolidGroup* g = grp_head; g && more; g = g->next) {
        if (!named_group(g))
            continue;
        if (!(more = in.take(&line, &empty)))
            break;
        if (!empty) {
            put_name(g->name, GROUP_NAME_MAX, line);
            changed = true;
        }
    }
    for (SolidRecord* s = sol_list_head; s && more; s = s->next)
        for (SolidAttribute* a = s->attributes; a && more; a = a->next) {
            if (!(more = in.take(&line, &empty)))
                break;
            if (!empty) {
                put_name(a->name, ATTR_NAME_MAX, line);
                changed = true;
            }
            if (!has_text(a))
                continue;
            if (!(more = in.take(&line, &empty)))
                break;
            char* text = empty ? nullptr : (char*)std::malloc(line.size() + 1);
            if (text) {
                std::memcpy(text, line.c_str(), line.size() + 1);
                std::free(a->text);
                a->text = text;
                changed = true;
            }
        }
    if (changed) {
        drw_modified = 1;
        view_redraw();
    }
}

bool file_read_lines(const char* name, std::vector<std::string>* lines)
{
    FILE* f = std::fopen(name, "rb");
    if (!f)
        return false;
    std::string text;
    char part[4096];
    size_t got;
    while ((got = std::fread(part, 1, sizeof part, f)) > 0)
        text.append(part, got);
    std::fclose(f);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines->push_back(line);
    }
    return true;
}

int file_count_texts(const EntityRecord* rec)
{
    int n = 0;
    for (int i = 0; i < rec->n_text && i < ENT_MAX_TEXT; ++i)
        if (rec->text[i] == 0)
            ++n;
    return n;
}

void file_write_text_line(const char* text)
{
    if (!text[0]) {
        con_write_line(EMPTY_MARK);
        return;
    }
    std::string line;
    if (text[0] == '#' || text[0] == '<' || text[0] == ' ' || text[0] == '\t')
        line = PREFIX;
    for (const char* c = text; *c; ++c)
        line += (char)cp_output_table[(uint8_t)*c];
    con_write_line(line.c_str());
}

void file_names_text_io(int mode)
{
    char name[NAME_SIZE] = "";
    sys_go_on = 1;
    if (dlg_file_select(0, name, msg_text(mode == 0 ? MSG(6653) : MSG(6655))) != 1 || !sys_go_on)
        return;
    if (mode == 0)
        file_names_write(name);
    else
        file_names_read(name);
}
