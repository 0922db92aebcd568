/*
 * Packs template values into one byte block of variable-length records, each reached by adding up
 * the lengths before it. A record of kind 0 opens a section, and the records up to the next kind 0
 * are its values, so the order in the block carries the meaning. A file's records are swapped if
 * needed and checked before they become an InfBlock, because the section walks follow stored
 * lengths untested. The table editor uses a second list format, made by cat_inf_section_values and
 * turned back into records by cat_inf_rebuild_section.
 */
#include "catalog/attributes/cat_inf.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "catalog/attributes/cat_files.h"
#include "catalog/attributes/cat_template.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "core/util_fname.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"

// Copied bytewise because records follow each other without padding: a record of 31 bytes leaves
// the next one at an odd address.
int32_t cat_inf_word(const char* p)
{
    int32_t v;
    memcpy(&v, p, 4);
    return v;
}

namespace {

double real_at(const char* p)
{
    double v;
    memcpy(&v, p, 8);
    return v;
}

void put_word(char* p, int32_t v)
{
    memcpy(p, &v, 4);
}

const char* rec_name(const char* r)
{
    return r + CAT_INF_HEAD;
}

// The word at 12 counts the name with its NUL, so adding it to the head lands on the first byte of
// the text.
const char* rec_text(const char* r)
{
    return r + CAT_INF_HEAD + cat_inf_word(r + 12);
}

int32_t rec_len(const char* r)
{
    return cat_inf_word(r + 4);
}

void swap4(char* p)
{
    std::swap(p[0], p[3]);
    std::swap(p[1], p[2]);
}

void swap8(char* p)
{
    for (int i = 0; i < 4; i++) std::swap(p[i], p[7 - i]);
}

// The end of the section starting at offset: the next template record after
// the section's own, or the block's end.
int32_t section_end(const InfBlock& b, int32_t offset)
{
    int32_t at = offset;
    const char* d = b.data.data();
    // The section's own kind 0 record is stepped over first, or the loop below would stop on it at
    // once. With offset at the block's end neither step runs and the result is offset itself, an
    // empty section.
    if (at < b.used() && cat_inf_word(d + at) == 0) at += rec_len(d + at);
    while (at < b.used() && cat_inf_word(d + at) != 0) at += rec_len(d + at);
    return at;
}

// Capacity is a limit kept beside the vector, not its allocation. With 65500 bytes used of 65535,
// 100 more raise it to 65535 + 100 + 32767 = 98402. A refusal changes nothing, so callers must ask
// before they erase or insert.
bool grow(InfBlock* b, int32_t extra)
{
    if (b->used() + extra <= b->capacity) return true;
    int64_t cap = (int64_t)b->capacity + extra + CAT_INF_SPARE;
    if (cap > CAT_INF_LIMIT) return false;
    b->capacity = (int32_t)cap;
    return true;
}

}   // namespace

std::vector<char> cat_inf_record(int32_t kind, int32_t number, double real, const char* name, const char* text,
                                 bool* cut)
{
    // The name takes precedence over the text: up to 254 characters of it are kept, which still
    // leaves room for both NULs.
    size_t nl = strnlen(name, CAT_INF_STRINGS_MAX - 2);
    size_t tl = strlen(text);
    if (nl + 1 + tl + 1 > CAT_INF_STRINGS_MAX) {
        // A name of 10 characters with a text of 300 leaves 256 - 2 - 10 = 244 characters of text.
        // The record is then 28 + 11 + 244 + 1 = 284 bytes, the largest length this function
        // makes.
        tl = CAT_INF_STRINGS_MAX - 2 - nl;
        if (cut) *cut = true;
    }
    int32_t len = (int32_t)(CAT_INF_HEAD + nl + 1 + tl + 1);
    // The zero fill supplies both NULs and the word at 8, none of which is written below.
    std::vector<char> r(len, 0);
    put_word(r.data(), kind);
    put_word(r.data() + 4, len);
    put_word(r.data() + 12, (int32_t)nl + 1);
    put_word(r.data() + 16, number);
    memcpy(r.data() + 20, &real, 8);
    memcpy(r.data() + CAT_INF_HEAD, name, nl);
    memcpy(r.data() + CAT_INF_HEAD + nl + 1, text, tl);
    return r;
}

namespace {

// The record at r is whole within left bytes.
bool record_ok(const char* r, int32_t left)
{
    if (left < CAT_INF_HEAD + 2) return false;
    int32_t len = rec_len(r), nl = cat_inf_word(r + 12);
    if (len < CAT_INF_HEAD + 2 || len > left) return false;
    // The name must leave at least one byte for the text's NUL, otherwise rec_text would point
    // past the record.
    if (nl < 1 || nl >= len - CAT_INF_HEAD) return false;   // len - CAT_INF_HEAD cannot overflow
    // The first NUL has to be the name's last counted byte. A NUL further forward would make the
    // name compared by strcmp differ from the length that locates the text.
    if (memchr(r + CAT_INF_HEAD, 0, nl) != r + CAT_INF_HEAD + nl - 1) return false;
    return r[len - 1] == 0;
}

}   // namespace

bool cat_inf_check(const char* block, int32_t length)
{
    // The step uses a length that record_ok has just found to be at least 30 and within the block,
    // so the walk advances and ends exactly at length. An empty block passes.
    for (int32_t at = 0; at < length; at += rec_len(block + at))
        if (!record_ok(block + at, length - at)) return false;
    return true;
}

void cat_inf_swap(char* block, int32_t length)
{
    for (int32_t at = 0; at + CAT_INF_HEAD <= length;) {
        char* r = block + at;
        // Five words and one 8-byte real fill the 28 bytes of the head; the strings have no byte
        // order and stay. The length is read after this, once it is in local order.
        for (int k = 0; k < 5; k++) swap4(r + 4 * k);
        swap8(r + 20);
        // A length past the block ends the swap: summed into the offset it
        // could overflow, and the check refuses the record anyway.
        int32_t len = rec_len(r);
        if (len < CAT_INF_HEAD || len > length - at) break;
        at += len;
    }
}

int cat_inf_find_section(const char* name, const InfBlock& b, int32_t* offset)
{
    const char* d = b.data.data();
    for (int32_t at = 0; at < b.used(); at += rec_len(d + at)) {
        // The stored name is compared without what precedes its backslash, so name has to be given
        // in that bare form too. The first matching section wins.
        if (cat_inf_word(d + at) == 0 && !strcmp(cat_after_backslash(rec_name(d + at)), name)) {
            *offset = at;
            return cat_inf_word(d + at + 16);
        }
    }
    *offset = b.used();
    return 0;
}

std::vector<char> cat_inf_make_value(const TemplateField& f, const InfBlock& b, int32_t offset)
{
    int32_t number = 0;
    double real = 0;
    // A field without a stored value gives 0, 0.0 and a single blank as text.
    std::string text = " ";
    const char* d = b.data.data();
    int32_t end = section_end(b, offset);
    int32_t at = offset;
    if (at < b.used() && cat_inf_word(d + at) == 0) at += rec_len(d + at);
    for (; at < end; at += rec_len(d + at)) {
        // Values are matched by field name, but the type is taken from the template field below,
        // so the new record follows the template even where the stored kind differs.
        if (strcmp(rec_name(d + at), f.name)) continue;
        int type = f.flags & 0xff;
        if (type == 2) number = cat_inf_word(d + at + 16), text = std::to_string(number);
        else if (type == 3) {
            real = real_at(d + at + 20);
            char t[32];
            snprintf(t, sizeof t, "%g", real);
            text = t;
        } else text = rec_text(d + at);
        break;
    }
    return cat_inf_record(f.flags, number, real, f.name, text.c_str());
}

int cat_inf_store_record(const std::vector<char>& rec, InfBlock* b, int32_t offset)
{
    std::vector<char>& d = b->data;
    int32_t len = (int32_t)rec.size();
    if (cat_inf_word(rec.data()) != 0) {
        int32_t at = offset;
        // A value is stored behind the template record. When offset is the block's end there is
        // none yet, and the value is appended; the caller then stores the template record at the
        // same offset, which puts it in front.
        if (at < b->used() && cat_inf_word(d.data() + at) == 0) at += rec_len(d.data() + at);
        int32_t end = section_end(*b, offset);
        for (; at < end; at += rec_len(d.data() + at)) {
            if (strcmp(rec_name(d.data() + at), rec_name(rec.data()))) continue;
            int32_t old = rec_len(d.data() + at);
            // Only the difference in length needs room, and it is asked for before the old record
            // is erased, so a refusal leaves the old value in place. A shorter record needs no
            // check.
            if (len > old && !grow(b, len - old)) return -1;
            d.erase(d.begin() + at, d.begin() + at + old);
            d.insert(d.begin() + at, rec.begin(), rec.end());
            return 0;
        }
        if (!grow(b, len)) return -1;
        // A new value goes to the end of its section, in front of the next template record;
        // further back it would count as a value of that next section.
        d.insert(d.begin() + end, rec.begin(), rec.end());
        return 1;
    }
    // A template record replaces the one at offset and leaves the values behind it alone, which
    // lets a caller renew the value count at any time.
    if (offset < b->used() && cat_inf_word(d.data() + offset) == 0) {
        int32_t old = rec_len(d.data() + offset);
        if (len > old && !grow(b, len - old)) return -1;
        d.erase(d.begin() + offset, d.begin() + offset + old);
        d.insert(d.begin() + offset, rec.begin(), rec.end());
        return 0;
    }
    if (!grow(b, len)) return -1;
    int32_t at = offset < b->used() ? offset : b->used();
    d.insert(d.begin() + at, rec.begin(), rec.end());
    return 0;
}

std::vector<char> cat_inf_section_values(const InfBlock& b, const char* name)
{
    std::vector<char> out;
    int32_t offset;
    cat_inf_find_section(name, b, &offset);
    const char* d = b.data.data();
    int32_t end = section_end(b, offset);
    int32_t at = offset;
    if (at < b.used() && cat_inf_word(d + at) == 0) at += rec_len(d + at);
    for (; at < end; at += rec_len(d + at)) {
        const char* r = d + at;
        int32_t kind = cat_inf_word(r);
        int type = kind & 0xff;
        const char* nm = rec_name(r);
        // The list holds an integer or real in binary and a text with its NUL. An integer named
        // "QTY" takes 28 + 4 + 4 = 36 bytes. The end word is not written here; the caller appends
        // it.
        int32_t vsize = type == 2 ? 4 : type == 3 ? 8 : (int32_t)strlen(rec_text(r)) + 1;
        int32_t size = 28 + (int32_t)strlen(nm) + 1 + vsize;
        std::vector<char> v(size, 0);
        int32_t head[7] = {size, kind, 20, 1, 20, 1, 0};
        memcpy(v.data(), head, sizeof head);
        memcpy(v.data() + 28, nm, strlen(nm) + 1);
        char* vp = v.data() + 28 + strlen(nm) + 1;
        if (type == 2) memcpy(vp, r + 16, 4);
        else if (type == 3) memcpy(vp, r + 20, 8);
        else memcpy(vp, rec_text(r), vsize);
        out.insert(out.end(), v.begin(), v.end());
    }
    return out;
}

int cat_inf_fields_as_defs(const TemplateField* fields, int count, AttrDefinition* out)
{
    // Static because each definition keeps a pointer to it after the return.
    static const int32_t display[3] = {20, 1, 0};
    int n = count < CAT_INF_DEFS_MAX ? count : CAT_INF_DEFS_MAX;
    for (int i = 0; i < n; i++) {
        AttrDefinition d = {};
        snprintf(d.name, sizeof d.name, "%s", fields[i].name);
        d.type = fields[i].flags;
        d.second = 20;
        d.display = display;
        out[i] = d;
    }
    return n;
}

namespace {

// A text entity of the value of a field, placed from origin.
void place_text(const TemplateField& f, const char* text, const double* origin)
{
    EntityRecord e = {};
    e.type = ENT_TEXT;
    e.colour = (int16_t)f.colour;
    e.line_type = (int16_t)drw_header[DRW_HDR_LINETYPE];
    e.level = (int16_t)(drw_header[DRW_HDR_LEVEL] & 0xffff);
    int n = (int)strnlen(text, ENT_MAX_TEXT - 1);
    e.n_ints = 5;
    e.n_text = (int16_t)(n + 1);
    e.n_reals = 9;
    int16_t ints[5] = {3, 1, (int16_t)(n + 1), (int16_t)f.font, -1};
    memcpy(e.ints, ints, sizeof ints);
    memcpy(e.text, text, n);
    // Template positions and heights are in sheet units and are divided by the sheet scale: at
    // scale 2 a field at x 10 lands 5 drawing units right of origin. cat_inf_hit_field's caller
    // multiplies by the same scale to get back.
    double x = origin[0] + f.x / cat_sheet_scale(), y = origin[1] + f.y / cat_sheet_scale();
    double reals[9] = {x, y, f.height / cat_sheet_scale(), f.angle, f.slant, f.width_factor, 1.7, x, y};
    memcpy(e.reals, reals, sizeof reals);
    ent_add(1, 1, &e);
    ent_undo_step++;
}

}   // namespace

void cat_inf_place_value(const TemplateField& f, const char* text, const double* origin)
{
    place_text(f, text, origin);
}

int cat_inf_rebuild_section(const TemplateField* fields, int count, InfBlock* b, const char* values, int32_t length,
                            const char* name, const char* title, bool place, const double* origin)
{
    int cut = 0;
    std::vector<char>& d = b->data;
    int32_t offset;
    // The old section goes first and the new one is appended at the block's end, so a rebuilt
    // section may change its place among the others. An empty list therefore removes the section.
    cat_inf_find_section(name, *b, &offset);
    if (offset < b->used()) {
        int32_t end = section_end(*b, offset);
        d.erase(d.begin() + offset, d.begin() + end);
    }
    std::vector<std::vector<char>> recs;
    std::vector<std::pair<const TemplateField*, std::string>> placed;
    for (int32_t at = 0; at + 28 < length;) {
        int32_t size = cat_inf_word(values + at);
        // The list's end word reads as size 0 and stops the loop here, as does an entry that is
        // too short or reaches past length. Entries read before that are kept.
        if (size < 29 || at + size > length) break;
        int32_t kind = cat_inf_word(values + at + 4);
        const char* nm = values + at + 28;
        size_t nl = strnlen(nm, size - 28);
        // No NUL within the entry means the name has no end, and the value behind it cannot be
        // found.
        if (nl >= (size_t)(size - 28)) break;
        const char* vp = nm + nl + 1;
        int32_t left = size - 28 - (int32_t)nl - 1;
        int type = kind & 0xff;
        int32_t number = 0;
        double real = 0;
        // One byte more than both strings may take: a longer text is shortened to 256 characters,
        // which is still too many for a record, so cat_inf_record reports the cut.
        char text[CAT_INF_STRINGS_MAX + 1] = "";
        if (type == 2 && left >= 4) number = cat_inf_word(vp), snprintf(text, sizeof text, "%d", number);
        else if (type == 3 && left >= 8) real = real_at(vp), snprintf(text, sizeof text, "%g", real);
        else snprintf(text, sizeof text, "%.*s", (int)strnlen(vp, left), vp);
        std::string nmc(nm, nl);
        bool was_cut = false;
        recs.push_back(cat_inf_record(kind, number, real, nmc.c_str(), text, &was_cut));
        cut += was_cut;
        // Each field with this name gets the text, so a template that repeats a field name has the
        // value placed at every such field.
        for (int i = 0; i < count; i++)
            if (nmc == fields[i].name) placed.push_back({&fields[i], text});
        at += size;
    }
    if (!recs.empty()) {
        std::vector<char> t = cat_inf_record(0, (int32_t)recs.size(), 0, name, title);
        d.insert(d.end(), t.begin(), t.end());
        for (auto& r : recs) d.insert(d.end(), r.begin(), r.end());
        // The capacity is raised after the fact here, without grow and its refusal, so that used
        // stays within capacity for later stores.
        if (b->used() > b->capacity) b->capacity = b->used() + CAT_INF_SPARE;
    }
    if (place)
        for (auto& p : placed) place_text(*p.first, p.second.c_str(), origin);
    return cut;
}

std::vector<std::string> cat_inf_listing(const char* block, int32_t length, bool* damaged)
{
    std::vector<std::string> lines;
    *damaged = false;
    for (int32_t at = 0; at < length;) {
        if (!record_ok(block + at, length - at)) {
            *damaged = true;
            break;
        }
        const char* r = block + at;
        if (cat_inf_word(r) == 0) {
            lines.push_back(rec_name(r));
            lines.push_back(std::string(rec_text(r)) + " :");
            lines.push_back(" ");
        } else {
            lines.push_back(rec_name(r));
            lines.push_back(std::string(" - ") + rec_text(r));
        }
        at += rec_len(r);
    }
    return lines;
}

namespace {

void show_lines(const std::vector<std::string>& lines)
{
    std::vector<const char*> p;
    // The pointers refer to the strings in lines, which must stay unchanged until the list dialog
    // returns.
    for (const std::string& l : lines) p.push_back(l.c_str());
    dlg_show_text_list(p.data(), (int)p.size(), msg_text(MSG(2964)), 40, 15);
    if (!sys_go_on) cat_take_back();
}

}   // namespace

void cat_inf_show_buffer(const InfBlock& b)
{
    bool damaged;
    show_lines(cat_inf_listing(b.data.data(), b.used(), &damaged));
}

std::string cat_inf_path(const char* drawing)
{
    std::string p = drawing;
    size_t dot = p.rfind('.'), slash = p.find_last_of("\\/");
    // Only a dot behind the last separator starts an extension: "a.b\plan" becomes "a.b\plan.inf",
    // not "a.inf".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) p.erase(dot);
    return p + ".inf";
}

int cat_inf_read_file(const char* path, InfBlock* b, bool* large)
{
    *large = false;
    if (_access(path, 0) != 0) return 1;
    int fd = _open(path, _O_RDONLY | _O_BINARY);
    if (fd < 0) return -1;
    long size = _filelength(fd);
    if (size > CAT_INF_LIMIT) *large = true;
    std::vector<char> all(size > 0 ? size : 0);
    long have = 0;
    // _read may give fewer bytes than asked, so it is repeated until the size is reached or it
    // gives nothing more. What was read is judged below.
    while (have < size) {
        int n = _read(fd, all.data() + have, (unsigned)(size - have));
        if (n <= 0) break;
        have += n;
    }
    _close(fd);
    if (have < 4) return -2;
    int32_t magic = cat_inf_word(all.data());
    bool swapped = false;
    if (magic != CAT_INF_MAGIC) {
        // The magic tells the byte order: if it matches only when reversed, the file was written
        // in the other order and its records are swapped before the check.
        swap4(all.data());
        if (cat_inf_word(all.data()) != CAT_INF_MAGIC) return -2;
        swapped = true;
    }
    std::vector<char> recs(all.begin() + 4, all.begin() + have);
    if (swapped) cat_inf_swap(recs.data(), (int32_t)recs.size());
    if (!cat_inf_check(recs.data(), (int32_t)recs.size())) return -2;
    // The caller's block is touched only after the check, so every failing return leaves it as it
    // was.
    b->data = std::move(recs);
    b->capacity = (int32_t)std::min<long>(have + CAT_INF_SPARE, 0x7fffffff);
    return 0;
}

std::vector<std::string> cat_inf_damaged_listing(const char* path)
{
    std::vector<std::string> lines;
    int fd = _open(path, _O_RDONLY | _O_BINARY);
    std::vector<char> all;
    if (fd >= 0) {
        long size = _filelength(fd);
        all.resize(size > 0 ? size : 0);
        long got = size > 0 ? _read(fd, all.data(), (unsigned)size) : 0;
        all.resize(got > 0 ? got : 0);
        _close(fd);
    }
    bool swapped = false;
    if (all.size() >= 4 && cat_inf_word(all.data()) != CAT_INF_MAGIC) {
        char s[4];
        memcpy(s, all.data(), 4);
        // Tried on a copy, so that the test below can still compare the magic as it stands in the
        // file.
        swap4(s);
        swapped = cat_inf_word(s) == CAT_INF_MAGIC;
    }
    if (all.size() >= 4 && (swapped || cat_inf_word(all.data()) == CAT_INF_MAGIC)) {
        std::vector<char> recs(all.begin() + 4, all.end());
        if (swapped) cat_inf_swap(recs.data(), (int32_t)recs.size());
        bool damaged;
        // The records go to the listing unchecked, because it tests each one itself and stops at
        // the first that is not whole.
        lines = cat_inf_listing(recs.data(), (int32_t)recs.size(), &damaged);
    }
    return lines;
}

int cat_inf_write_file(const char* path, const InfBlock& b)
{
    if (b.used() == 0) return cat_remove_file(path);
    int32_t magic = CAT_INF_MAGIC;
    // The magic is written in local order, so a file read in the other byte order is converted
    // once it is saved.
    return cat_binary_replace(path, &magic, 4, b.data.data(), b.used());
}

// ------------------------------------------------------------ command 149

void cat_inf_edit_file(char* given, int from_manager)
{
    // Checking a name below goes along with fio_drawing_kind, which has to be put back for the
    // open drawing when the command ends.
    uint8_t kept_kind = fio_drawing_kind;
    for (;;) {
        char name[FIO_NAME_SIZE] = "";
        if (from_manager) {
            snprintf(name, sizeof name, "%s", given);
        } else {
            bool unnamed = strstr(drw_file_name, "NONAME") != nullptr;
            if (!unnamed) snprintf(name, sizeof name, "%s", drw_file_name);
            inp_switch_hit = 0;
            inp_switch_allowed = 1;
            dlg_file_select(unnamed ? 1 : 10, name, msg_text(MSG(2122)));
            inp_switch_allowed = 0;
            // The switch action leaves the file dialog too, so sys_go_on is set again and the open
            // drawing's own name is taken instead of a chosen one.
            if (inp_switch_hit) {
                inp_switch_hit = 0;
                sys_go_on = 1;
                snprintf(name, sizeof name, "%s", drw_file_name);
            } else if (!sys_go_on || !name[0]) {
                break;
            }
        }
        int fail = 0;
        if (!fio_check_drawing_name(name, 0) || fio_drawing_kind != 0) {
            fail = MSG(170);
        } else if (_access(name, 6) == 0) {
            int fd = _open(name, _O_RDONLY | _O_BINARY);
            int32_t w = 0;
            bool ok = fd >= 0 && _read(fd, &w, 4) == 4;
            if (fd >= 0) _close(fd);
            char s[4];
            memcpy(s, &w, 4);
            swap4(s);
            if (!ok || (w != CAT_INF_MAGIC && cat_inf_word(s) != CAT_INF_MAGIC)) fail = MSG(172);
        }
        std::string inf = cat_inf_path(name);
        InfBlock b;
        bool large;
        int r = fail ? 0 : cat_inf_read_file(inf.c_str(), &b, &large);
        if (fail) {
            cat_show(fail);
        } else if (r == 1 || r == -1) {
            cat_show_path(MSG(173), inf.c_str());
        } else {
            bool damaged;
            // A damaged file is listed as far as its records are whole.
            std::vector<std::string> lines;
            if (r == -2) {
                lines = cat_inf_damaged_listing(inf.c_str());
                if (!lines.empty()) show_lines(lines);
                // Leaving the list skips the damage message; a file of neither byte order gives no
                // lines and shows the message alone.
                if (sys_go_on) cat_show(MSG(2444));
            } else {
                show_lines(cat_inf_listing(b.data.data(), b.used(), &damaged));
            }
        }
        // The manager hands over one path and gets one pass, while the command keeps asking for
        // drawings until the user leaves.
        if (from_manager || !sys_go_on) break;
    }
    fio_drawing_kind = kept_kind;
}
