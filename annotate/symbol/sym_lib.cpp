/*
 * Keeps one symbol library in memory as a doubly linked list and converts it to and from its file
 * image. Choosing a library closes the previous one and sets the path and open flag; it loads no
 * entries, so sym_lib_read has to follow. Reading runs the bytes through Reader and make_entry
 * into the list, and writing goes back through sym_lib_image. Adding or freeing an entry sets
 * sym_lib_changed, and sym_lib_flush uses that flag to decide whether to write before it frees the
 * list. All functions share the globals below, with no locking.
 */
#include "annotate/symbol/sym_lib.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "command/panel_menu.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_start.h"
#include "core/util_entity.h"
#include "core/util_fname.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/prompt.h"
#include "core/msg_format.h"

char sym_lib_file[SYM_PATH_SIZE];
char sym_lib_short_name[SYM_PATH_SIZE];
SymbolEntry* sym_lib_list;
// Upper bound of the numbers sym_lib_image looks for; an entry numbered above it stays in the list
// but is not written.
int sym_max_number;
uint8_t sym_lib_open;
uint8_t sym_lib_changed;

namespace {

// A cursor over a file image that never reads past its end.
struct Reader {
    const uint8_t* p;
    long left;
    bool swap;
    bool ok = true;
    bool take(void* out, long n)
    {
        // Comparing n with left, rather than moving p first, keeps the pointer inside the buffer
        // even for a huge count.
        if (n < 0 || n > left) {
            ok = false;
            return false;
        }
        std::memcpy(out, p, (size_t)n);
        p += n, left -= n;
        return true;
    }
    // Joins the bytes low first, whatever the host's order: 34 12 gives 0x1234 and FF FF gives -1.
    // With swap set, 12 34 gives 0x1234. A failed read gives 0.
    int16_t i16()
    {
        uint8_t b[2] = {};
        if (!take(b, 2)) return 0;
        if (swap) std::swap(b[0], b[1]);
        return (int16_t)(b[0] | b[1] << 8);
    }
    double f32()
    {
        uint8_t b[4] = {};
        if (!take(b, 4)) return 0;
        if (swap) std::swap(b[0], b[3]), std::swap(b[1], b[2]);
        uint32_t w = (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
        float f;
        std::memcpy(&f, &w, 4);
        return f;
    }
};

// Stores the low 16 bits only; negative values survive, as -2 becomes FE FF and i16 reads it back
// as -2.
void put16(std::vector<uint8_t>& out, int v)
{
    out.push_back((uint8_t)(v & 0xff));
    out.push_back((uint8_t)((v >> 8) & 0xff));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; i++) out.push_back((uint8_t)(v >> (8 * i)));
}

void say(int msg, const char* path = nullptr)
{
    char line[400];
    if (path) msg_format(line, sizeof line, msg, "s*", path);
    else std::snprintf(line, sizeof line, "%s", msg_text(msg));
    scr_prompt_clear();
    prompt_print(line);
}

// Frees a list of entries not linked into sym_lib_list.
void free_chain(SymbolEntry* e)
{
    while (e) {
        SymbolEntry* next = e->next;
        delete[] e->ints;
        delete[] e->text;
        delete[] e->reals;
        delete e;
        e = next;
    }
}

// Deep-copies the record, so the entry owns its arrays and does not depend on e afterwards. The
// entry is not linked yet; the caller does that.
SymbolEntry* make_entry(const EntityRecord* e, int number)
{
    // The parentheses zero every field, so an array that is not allocated below stays null and can
    // be passed to delete[].
    SymbolEntry* s = new SymbolEntry();
    s->head[0] = e->type, s->head[1] = e->colour, s->head[2] = e->line_type, s->head[3] = e->level;
    s->head[4] = e->flags, s->head[5] = e->n_ints, s->head[6] = e->n_text, s->head[7] = e->n_reals;
    s->number = (int16_t)number;
    int ni = e->n_ints > ENT_MAX_INTS ? ENT_MAX_INTS : e->n_ints;
    int nt = e->n_text > ENT_MAX_TEXT ? ENT_MAX_TEXT : e->n_text;
    int nr = e->n_reals > ENT_MAX_REALS ? ENT_MAX_REALS : e->n_reals;
    // The stored counts must match the arrays allocated below, because sym_lib_image and
    // sym_entry_to_record use them as lengths. A count above the record's limit is therefore
    // replaced by that limit.
    s->head[5] = (int16_t)(ni > 0 ? ni : e->n_ints);
    s->head[6] = (int16_t)(nt > 0 ? nt : e->n_text);
    s->head[7] = (int16_t)(nr > 0 ? nr : e->n_reals);
    if (ni > 0) {
        s->ints = new int16_t[ni];
        std::memcpy(s->ints, e->ints, sizeof(int16_t) * ni);
    }
    if (nt > 0) {
        s->text = new char[nt];
        std::memcpy(s->text, e->text, (size_t)nt);
    }
    if (nr > 0) {
        s->reals = new double[nr];
        std::memcpy(s->reals, e->reals, sizeof(double) * nr);
    }
    return s;
}

void link_at_head(SymbolEntry* s)
{
    s->prev = nullptr;
    s->next = sym_lib_list;
    if (sym_lib_list) sym_lib_list->prev = s;
    sym_lib_list = s;
}

// Used with file_readable to tell a path where nothing exists, which may become a new library,
// from one that exists but cannot be opened.
bool file_exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

bool file_readable(const char* path)
{
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

bool read_file(const char* path, std::vector<uint8_t>* out)
{
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    uint8_t buf[8192];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

void accept_path(const char* path)
{
    // Must come first: closing may still write the old library, and that write takes its target
    // from sym_lib_file, which the next line overwrites.
    sym_lib_close();
    std::snprintf(sym_lib_file, sizeof sym_lib_file, "%s", path);
    std::snprintf(sym_lib_short_name, sizeof sym_lib_short_name, "%s", path);
    if (char* dot = std::strchr(sym_lib_short_name, '.')) *dot = 0;
    sym_lib_open = 1;
    sym_lib_changed = 0;
}

}  // namespace

// An image holding one symbol with 2 ints, 4 text bytes and 3 reals takes 4 + 2 + 16 + 4 + 4 + 12
// + 2 = 44 bytes. Bytes after the end mark are ignored.
int sym_lib_parse(const uint8_t* data, long size)
{
    Reader r{data, size, false};
    uint8_t m[4] = {};
    uint32_t magic = 0;
    if (r.take(m, 4)) magic = (uint32_t)m[0] | (uint32_t)m[1] << 8 | (uint32_t)m[2] << 16 | (uint32_t)m[3] << 24;
    if (magic != SYM_LIB_MAGIC) {
        // 100145 is 0x00018731. A file in the other byte order reads as 0x31870100, which this
        // reversal turns back into the magic. Data shorter than four bytes leaves magic at 0 and
        // is refused as a wrong magic, not as damage.
        uint32_t swapped = (magic >> 24) | ((magic >> 8) & 0xff00) | ((magic << 8) & 0xff0000) | (magic << 24);
        if (swapped != SYM_LIB_MAGIC || !r.ok) {
            con_error = 1;
            return 0;
        }
        r.swap = true;
    }
    // Everything goes into a chain of its own first: a damaged file loads
    // nothing.
    SymbolEntry* chain = nullptr;
    int max_number = 0;
    static EntityRecord rec;
    for (;;) {
        // A read past the end also returns 0, so the number alone does not prove that the end mark
        // was there; r.ok, tested again after the loop, does.
        int number = r.i16();
        if (!r.ok) break;
        if (number == 0) break;
        int16_t head[8];
        for (int16_t& h : head) h = r.i16();
        int ni = head[5], nt = head[6], nr = head[7];
        // The counts come straight from the file and have to be checked before the loops below use
        // them to fill rec's fixed arrays.
        if (!r.ok || ni < 0 || ni > ENT_MAX_INTS || nt < 0 || nt > ENT_MAX_TEXT || nr < 0 || nr > ENT_MAX_REALS) {
            r.ok = false;
            break;
        }
        std::memset(&rec, 0, sizeof rec);
        rec.type = head[0], rec.colour = head[1], rec.line_type = head[2], rec.level = head[3];
        // Keeps bits 0 to 7 and bit 11, so 0x0A01 becomes 0x0801. The dropped bits are also absent
        // from the next write.
        rec.flags = head[4] ? (int16_t)(head[4] & 0x8FF) : 0;
        rec.n_ints = (int16_t)ni, rec.n_text = (int16_t)nt, rec.n_reals = (int16_t)nr;
        for (int i = 0; i < ni; i++) rec.ints[i] = r.i16();
        r.take(rec.text, nt);
        for (int i = 0; i < nr; i++) rec.reals[i] = r.f32();
        if (!r.ok) break;
        if (number > max_number) max_number = number;
        SymbolEntry* s = make_entry(&rec, number);
        // Each entry goes in front of the one before: numbers 1, 2, 3 in the file give the chain
        // 3, 2, 1. For a repeated number the later entry is thus the one sym_find meets first.
        s->next = chain;
        if (chain) chain->prev = s;
        chain = s;
    }
    if (!r.ok) {
        free_chain(chain);
        return -1;
    }
    // Put the chain in front of what is loaded, its newest entry first.
    if (chain) {
        SymbolEntry* last = chain;
        while (last->next) last = last->next;
        last->next = sym_lib_list;
        if (sym_lib_list) sym_lib_list->prev = last;
        sym_lib_list = chain;
    }
    // Only ever raised here, since the new entries join those already loaded; sym_lib_read sets it
    // to 0 beforehand.
    if (max_number > sym_max_number) sym_max_number = max_number;
    return 1;
}

int sym_lib_read()
{
    con_error = 0;
    std::vector<uint8_t> data;
    // Starts as success, so a library whose file does not exist yet counts as loaded and empty.
    int rc = 1;
    if (file_readable(sym_lib_file)) {
        sym_max_number = 0;
        if (!read_file(sym_lib_file, &data)) rc = -1;
        else rc = sym_lib_parse(data.data(), (long)data.size());
        if (rc == 0) sys_go_on = 0;
        if (rc < 0) {
            // A damaged library is refused whole and not taken, so that no
            // later write replaces what the file still holds.
            sys_go_on = 0;
            say(MSG(1338));
        }
        if (rc <= 0) {
            sym_lib_open = 0;
            sym_lib_file[0] = 0;
            sym_lib_short_name[0] = 0;
        }
    }
    sym_lib_changed = 0;
    return rc > 0;
}

// The bytes live in a static buffer: the caller must not free them, and the next call overwrites
// them.
void sym_lib_image(uint8_t** data, long* size)
{
    static std::vector<uint8_t> out;
    out.clear();
    put32(out, SYM_LIB_MAGIC);
    // Walking the numbers instead of the list gives ascending order in the file and skips gaps.
    // Each number costs a search through the list.
    for (int n = 1; n <= sym_max_number; n++) {
        SymbolEntry* s = nullptr;
        if (!sym_find(n, &s)) continue;
        put16(out, n);
        for (int16_t h : s->head) put16(out, h);
        for (int i = 0; i < s->head[5]; i++) put16(out, s->ints[i]);
        if (s->head[6] > 0) out.insert(out.end(), s->text, s->text + s->head[6]);
        for (int i = 0; i < s->head[7]; i++) {
            // Reals are doubles in memory but float32 in the file, so 0.1 comes back as about
            // 0.100000001.
            float f = (float)s->reals[i];
            uint32_t w;
            std::memcpy(&w, &f, 4);
            put32(out, w);
        }
    }
    put16(out, 0);
    *data = out.data();
    *size = (long)out.size();
}

int sym_lib_write()
{
    uint8_t* data;
    long size;
    sym_lib_image(&data, &size);
    // A read-only library is not replaced.
    DWORD attributes = GetFileAttributesA(sym_lib_file);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        say(MSG(2617), sym_lib_file);
        return -1;
    }
    // The extra 8 bytes leave room for the ".new" suffix even when the path fills its buffer.
    char temp[SYM_PATH_SIZE + 8];
    std::snprintf(temp, sizeof temp, "%s.new", sym_lib_file);
    int fd = _open(temp, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, sys_file_mode ? sys_file_mode : _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        say(MSG(2617), sym_lib_file);
        return -1;
    }
    bool ok = true;
    // _write may take less than it was offered, so done advances by what it reports. 150000 bytes
    // go out as 65536, 65536 and 18928 when each call takes its whole chunk.
    for (long done = 0; ok && done < size;) {
        long chunk = size - done > 65536 ? 65536 : size - done;
        int n = _write(fd, data + done, (unsigned)chunk);
        if (n <= 0) ok = false;
        else done += n;
    }
    // The file has to be closed before it is moved, and a failing close counts as a failed write,
    // so the old library is not replaced.
    if (_close(fd) != 0) ok = false;
    if (ok && !MoveFileExA(temp, sym_lib_file, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) ok = false;
    if (!ok) {
        DeleteFileA(temp);
        say(MSG(1450), sym_lib_file);
        return -1;
    }
    sym_lib_changed = 0;
    return 0;
}

// Leaves sym_max_number alone; the caller has to raise it when number is higher, or the entry is
// left out of the file.
void sym_lib_add_entry(const EntityRecord* e, int number)
{
    link_at_head(make_entry(e, number));
    sym_lib_changed = 1;
}

// Moves the caller's pointer on to the next entry, or null at the end, so a loop must not advance
// it again. The entry must be linked into sym_lib_list.
void sym_lib_free_entry(SymbolEntry** entry)
{
    if (!entry || !*entry) return;
    SymbolEntry* s = *entry;
    if (s->prev) s->prev->next = s->next;
    else sym_lib_list = s->next;
    if (s->next) s->next->prev = s->prev;
    *entry = s->next;
    delete[] s->ints;
    delete[] s->text;
    delete[] s->reals;
    delete s;
    sym_lib_changed = 1;
}

static void free_all()
{
    SymbolEntry* e = sym_lib_list;
    while (e) sym_lib_free_entry(&e);
    sym_lib_list = nullptr;
}

void sym_lib_flush()
{
    if (sym_lib_open && sym_lib_changed) sym_lib_write();
    free_all();
    // Needed after free_all, because freeing each entry has set the flag again; left set, it would
    // let a later flush write the emptied list over the file.
    sym_lib_changed = 0;
}

void sym_lib_close()
{
    sym_lib_flush();
    sym_lib_open = 0;
    sym_max_number = 0;
}

int sym_find(int number, SymbolEntry** out)
{
    for (SymbolEntry* e = sym_lib_list; e; e = e->next)
        if (e->number == number) {
            *out = e;
            return 1;
        }
    *out = nullptr;
    return 0;
}

// Names are compared exactly, including case. An entry without text matches only the empty name.
int sym_find_name(const char* name, SymbolEntry** out)
{
    for (SymbolEntry* e = sym_lib_list; e; e = e->next) {
        int n = e->head[6];
        if (n <= 0 || !e->text) {
            if (!name[0]) {
                *out = e;
                return 1;
            }
            continue;
        }
        // The text need not end in a zero byte, so the search for one is bounded by its count.
        // Eight bytes holding BOLT and four zeros have length 4 and match "BOLT".
        int len = (int)strnlen(e->text, (size_t)n);
        if ((int)std::strlen(name) == len && std::memcmp(name, e->text, (size_t)len) == 0) {
            *out = e;
            return 1;
        }
    }
    *out = nullptr;
    return 0;
}

// The symbol's number is not carried over. The copies fit the record because make_entry limited
// the counts, and a negative count becomes 0.
void sym_entry_to_record(const SymbolEntry* s, EntityRecord* e)
{
    std::memset(e, 0, sizeof *e);
    e->type = s->head[0], e->colour = s->head[1], e->line_type = s->head[2], e->level = s->head[3];
    e->flags = s->head[4];
    e->n_ints = s->head[5] > 0 ? s->head[5] : 0;
    e->n_text = s->head[6] > 0 ? s->head[6] : 0;
    e->n_reals = s->head[7] > 0 ? s->head[7] : 0;
    if (s->ints) std::memcpy(e->ints, s->ints, sizeof(int16_t) * e->n_ints);
    if (s->text) std::memcpy(e->text, s->text, (size_t)e->n_text);
    if (s->reals) std::memcpy(e->reals, s->reals, sizeof(double) * e->n_reals);
}

void sym_lib_delete(SymbolEntry* entry)
{
    if (!entry) return;
    // Saved now because the entry is freed on the next line. That call moves only the local
    // pointer, so the caller's own copy must not be used afterwards. Deleting 2 from 1, 2, 3, 5
    // leaves 1, 2, 4 and lowers a maximum of 5 to 4.
    int removed = entry->number;
    sym_lib_free_entry(&entry);
    if (sym_max_number > 0) --sym_max_number;
    // Only the numbers above the deleted one move down: with gaps or a
    // number twice in the library no other symbol takes a wrong number.
    for (SymbolEntry* e = sym_lib_list; e; e = e->next)
        if (e->number > removed) --e->number;
}

// Can differ from sym_max_number: entries 1, 2 and 5 count as 3 while the highest number is 5.
int sym_lib_count()
{
    int n = 0;
    for (SymbolEntry* e = sym_lib_list; e; e = e->next) ++n;
    return n;
}

void sym_choose_library()
{
    char path[SYM_PATH_SIZE];
    // Remembered before the loop, because a refusal clears file_preset_active and the test at the
    // end must still know that the path was preset.
    const bool preset = file_preset_active != 0;
    for (;;) {
        if (file_preset_active) {
            std::snprintf(path, sizeof path, "%s", file_preset_name);
        } else {
            path[0] = 0;
            sys_go_on = 1;
            dlg_file_select(2, path, msg_text(MSG(2112)));
        }
        // Cancelling returns before accept_path, so the current library stays open and loaded.
        if (!sys_go_on) return;
        bool accepted = false;
        if (!fio_check_symbol_name(path, 1)) {
            dlg_message(msg_text(MSG(1187)), 0);
            file_preset_active = 0;
        } else if (file_readable(path)) {
            accepted = true;
        } else {
            file_preset_active = 0;
            if (!file_exists(path)) {
                char question[400];
                msg_format(question, sizeof question, MSG(1189), "s", path);
                uint8_t yes = 1;
                dlg_ask_yes_no(1, &yes, question);
                if (!sys_go_on) return;
                accepted = yes != 0;
            } else {
                dlg_message(msg_text(MSG(4904)), 0);
            }
        }
        if (accepted) {
            accept_path(path);
            return;
        }
        // A caller's preset path that is refused ends the choice: the caller
        // sees file_preset_active cleared.
        if (preset || !sys_go_on) return;
    }
}
