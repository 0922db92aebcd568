/*
 * Turns the drawing's attributes into parts-list rows and packs them as binary items with a length
 * in front. blk_export_rows opens a row per block name or link id and hands attributes to
 * blk_attr_to_item, which appends value records to the row's buffer or sets its key, name or mark.
 * blk_export_items then rebuilds each row under its final key and adds the name and quantity
 * records, and blk_write_archive puts magic and count before the result. Rows and items need the
 * same definitions, because values skipped in the first step are written in the second.
 */
#include "model2d/blk_export.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "core/file_safe.h"
#include "core/util_entity.h"
#include "core/util_text.h"
#include "model2d/blk_store.h"
#include "model2d/ent_store.h"

int (*blk_attr_defs_load)(BlkAttrDef* defs);

namespace {

// Least significant byte first, whatever the machine's own order: 258 goes out as 02 01 00 00.
void put32(std::vector<uint8_t>& b, int32_t v)
{
    for (int i = 0; i < 4; i++) b.push_back((uint8_t)((uint32_t)v >> (8 * i)));
}

// Overwrites four bytes that must already exist; the buffer does not grow. It fills in a length
// whose place put32 reserved earlier.
void set32(std::vector<uint8_t>& b, size_t at, int32_t v)
{
    for (int i = 0; i < 4; i++) b[at + i] = (uint8_t)((uint32_t)v >> (8 * i));
}

void put_bytes(std::vector<uint8_t>& b, const void* p, size_t n)
{
    const uint8_t* s = (const uint8_t*)p;
    b.insert(b.end(), s, s + n);
}

// Takes the terminating zero along; blk_export_items relies on it to find the end of a key.
void put_text(std::vector<uint8_t>& b, const std::string& s) { put_bytes(b, s.c_str(), s.size() + 1); }

// A value record: size, flags, the five fields, the name, the value.
void put_record(std::vector<uint8_t>& b, const char* name, const int32_t* fields, int type, const std::string& text,
                int32_t ival, double dval)
{
    size_t at = b.size();
    put32(b, 0);
    for (int i = 0; i < 6; i++) put32(b, fields[i]);
    put_text(b, name);
    if (type == 1) put_text(b, text);
    else if (type == 2) put32(b, ival);
    else if (type == 3) {
        uint64_t u;
        std::memcpy(&u, &dval, 8);
        for (int i = 0; i < 8; i++) b.push_back((uint8_t)(u >> (8 * i)));
    }
    // The size counts its own four bytes: an integer value named QTY takes 4 + 24 + 4 + 4 = 36.
    set32(b, at, (int32_t)(b.size() - at));
}

// Needs row->key already set. With the key _M8 the buffer starts at 12 + 4 = 16 bytes, and that is
// its first length.
void row_start(BlkExportRow* row)
{
    row->buf.clear();
    row->buf.reserve(BLK_ROW_START);
    put32(row->buf, 0);
    put32(row->buf, 0);
    put32(row->buf, 0);
    put_text(row->buf, row->key);
    set32(row->buf, 0, (int32_t)row->buf.size());
}

// The key of a block row: the name in the screen's code page (where the
// screen font spells a national letter with a plain one, the key keeps it),
// every character but a digit or a plain letter an underscore.
std::string block_key(const std::string& name)
{
    std::string k = "_" + name;
    // Converted before the loop, which has to judge the characters of the screen's code page. M1.6
    // ends as _M1_6; the loop starts at 1 because the leading underscore is in place.
    util_to_display_cp(k.data());
    for (size_t i = 1; i < k.size(); i++)
        if (!std::isalnum((unsigned char)k[i])) k[i] = '_';
    return k;
}

bool is_attr(const EntityNode* n) { return (n->type & 0x3F) == ENT_ATTRIBUTE; }

}  // namespace

void blk_attr_value_record(std::vector<uint8_t>* list, const EntityRecord& attr)
{
    // Held within 0 and ENT_MAX_TEXT before it serves as a length, since a negative count would
    // become a huge size_t.
    const int n_text = attr.n_text < 0 ? 0 : attr.n_text > ENT_MAX_TEXT ? ENT_MAX_TEXT : attr.n_text;
    const size_t a = strnlen(attr.text, (size_t)n_text);
    std::string shown(attr.text, a), name;
    // The name is the string behind the value's zero: with n_text 7, "12", zero, "QTY", zero gives
    // the value 12 and the name QTY. strnlen stops at n_text if a zero is missing.
    if (a + 1 < (size_t)n_text) name.assign(attr.text + a + 1, strnlen(attr.text + a + 1, (size_t)n_text - a - 1));
    if (name.empty()) name = "noname";
    const int kind = attr.n_ints > 5 ? attr.ints[5] & 7 : 2;
    // The low three bits of ints[5] are numbered differently from the record's type: 0 becomes 2
    // (integer), 1 becomes 3 (real), the rest 1 (text). Without ints[5] the value counts as text.
    const int type = kind == 0 ? 2 : kind == 1 ? 3 : 1;
    const int32_t fields[6] = {type, 0, attr.n_ints > 4 && attr.ints[4] ? 1 : 0, 0, 0, 0};
    put_record(*list, name.c_str(), fields, type, shown, attr.n_ints > 6 ? attr.ints[6] : 0,
               attr.n_reals > 9 ? attr.reals[9] : 0.0);
}

// The definition found by name decides whether the attribute becomes a record at all; without one
// a default layout is used. An attribute can also change the row itself: its key, its name or its
// mark.
void blk_attr_to_item(const EntityNode* attr, const BlkAttrDef* defs, int n_defs, BlkExportRow* row, int first)
{
    char value[ENT_MAX_TEXT + 1], name[80];
    ent_text_first(value, attr);
    ent_text_last(name, attr);
    // A one-string text has no name of its own.
    if (!name[0] || (attr->n_text > 0 && std::strlen(ent_text(attr)) + 1 >= (size_t)attr->n_text))
        std::snprintf(name, sizeof name, "noname");
    int kind = ent_int(attr, 5);
    // The value as text, numbers included; the key, the row's name, the mark and the parsed
    // numbers below are all taken from it.
    char shown[ENT_MAX_TEXT + 1];
    if ((kind & 7) == 0) std::snprintf(shown, sizeof shown, "%d", ent_int(attr, 6));
    else if ((kind & 7) == 1) std::snprintf(shown, sizeof shown, "%g", ent_real(attr, 9));
    else std::snprintf(shown, sizeof shown, "%s", value);

    const BlkAttrDef* d = nullptr;
    for (int i = 0; i < n_defs && !d; i++)
        if (!std::strcmp(defs[i].name, name)) d = &defs[i];
    int32_t fields[6];
    int type;
    if (d) {
        // The quantity is already in row->quantity, and blk_export_items writes its record.
        if (d->flags & 0x200) return;
        if (d->flags & 0x400) {
            // An empty value leaves the key as it was.
            if (shown[0]) row->key = shown;
            return;
        }
        if (d->flags & 0x100) {
            // A linked row takes its name from this attribute and still gets the record. A block
            // row is named by its block, so its record is left to blk_export_items.
            if (first && row->link_id >= 0) row->name = shown;
            if (row->link_id < 0) return;
        }
        const int32_t f[6] = {d->flags, d->width, d->third, d->width2, d->fifth, d->separator};
        std::memcpy(fields, f, sizeof fields);
        type = d->flags & 0xFF;
    } else {
        type = kind == 0 ? 2 : kind == 1 ? 3 : 1;
        const int32_t f[6] = {type, 20, 1, 20, 1, 124};
        std::memcpy(fields, f, sizeof fields);
    }
    int32_t ival = 0;
    double dval = 0;
    if (type == 2 && kind != 1 && std::sscanf(shown, "%d", &ival) != 1) ival = 0;
    if (type == 3 && kind != 2 && std::sscanf(shown, "%lf", &dval) != 1) dval = 0;
    if (type == 2 && kind == 1) ival = 0;
    if (type == 3 && kind == 2) dval = 0;
    // A mark of 2 stays: a later "*N" does not lower it, while a later "*NB" raises a 1.
    if (type == 1 && shown[0] == '*' && (shown[1] == 'N' || shown[1] == 'n'))
        row->mark = (shown[2] == 'B' || shown[2] == 'b') ? 2 : (row->mark ? row->mark : 1);
    if (type < 1 || type > 3) return;
    put_record(row->buf, name, fields, type, shown, ival, dval);
    // Brought up to date after each record, so the length is right whichever attribute comes last.
    set32(row->buf, 0, (int32_t)row->buf.size());
}

std::vector<BlkExportRow> blk_export_rows(const BlkAttrDef* defs, int n_defs)
{
    std::vector<BlkExportRow> rows;
    rows.reserve(256);
    std::unordered_map<std::string, size_t> by_name;   // block rows
    std::unordered_map<int, size_t> by_id;             // linked rows
    // Quantities of the linked sets in one walk: the first quantity
    // attribute of each id, newest first.
    std::unordered_map<int, int> set_quantity;
    for (EntityNode* n = ent_list_head; n; n = n->older) {
        if ((n->type & 0xFF) != ENT_ATTRIBUTE || n->n_links < 4 || ent_links(n)[0] != 0) continue;
        int id = ent_links(n)[1];
        // blk_quantity searches the list itself, so it is called once for an id and only when a
        // quantity attribute exists.
        if (!set_quantity.count(id) && (ent_int(n, 5) & 0x200)) set_quantity[id] = blk_quantity(1, id, nullptr);
    }
    for (EntityNode* n = ent_list_head; n; n = n->older) {
        int t = n->type & 0xFF;
        if (t == ENT_BLOCK) {
            char name[ENT_MAX_TEXT + 1];
            ent_text_first(name, n);
            // Only the head is passed over: the walk goes on into its members, so a block nested
            // in it can still get a row.
            if (name[0] == '#') continue;
            std::string nm = name[0] ? name : "NONAME";
            int q = blk_quantity(0, 0, n);
            auto it = by_name.find(nm);
            if (it != by_name.end()) {
                // Further uses of a block add to the quantity only, so 3 and 2 give 5; the
                // attribute values stay those of the newest one.
                rows[it->second].quantity += q;
                continue;
            }
            BlkExportRow r{nm, block_key(name), -1, q, 0, {}};
            row_start(&r);
            by_name[nm] = rows.size();
            rows.push_back(std::move(r));
            BlkExportRow& row = rows.back();
            // The block's own attributes, not those of blocks nested in it.
            EntityNode* m = n->older;
            // The head's count includes nested heads and their members, so skipping must advance i
            // together with m. A nested head with 3 members moves both by 4: the inner loop adds 4
            // to i, and i-- makes up for the outer i++.
            for (int i = 0, count = ent_int(n, 1); i < count && m; i++) {
                int mt = m->type & ENT_TYPE_MASK;
                if ((mt == ENT_BLOCK || mt == ENT_GROUP) && (m->type & ENT_NESTED_HEAD)) {
                    int skip = ent_int(m, 1);
                    for (int k = 0; k <= skip && m; k++, i++) m = m->older;
                    i--;
                    continue;
                }
                if (is_attr(m)) blk_attr_to_item(m, defs, n_defs, &row, 1);
                m = m->older;
            }
        } else if (t == ENT_ATTRIBUTE && n->n_links >= 4 && ent_links(n)[0] == 0) {
            int id = ent_links(n)[1];
            auto it = by_id.find(id);
            // An index and not a pointer, because a later push_back may move the rows.
            size_t at;
            int first = 0;
            if (it == by_id.end()) {
                auto q = set_quantity.find(id);
                // A set without a quantity attribute counts as 1.
                BlkExportRow r{"NONAME", "", id, q == set_quantity.end() ? 1 : q->second, 0, {}};
                row_start(&r);
                at = rows.size();
                by_id[id] = at;
                rows.push_back(std::move(r));
                first = 1;
            } else {
                at = it->second;
            }
            // While the row is still called NONAME, an older attribute of the set may supply the
            // name.
            blk_attr_to_item(n, defs, n_defs, &rows[at], first || rows[at].name == "NONAME");
        }
    }
    return rows;
}

// Changes the rows: each name that is exported is cut at its first semicolon, perhaps loses its
// extension, and is stored back.
std::vector<uint8_t> blk_export_items(std::vector<BlkExportRow>& rows, const BlkAttrDef* defs, int n_defs,
                                      int* count, bool header)
{
    std::vector<uint8_t> items;
    items.reserve(81914);
    const BlkAttrDef *qd = nullptr, *nd = nullptr;
    for (int i = 0; i < n_defs; i++) {
        // The first definition with the flag wins; later ones are ignored.
        if (!qd && (defs[i].flags & 0x200)) qd = &defs[i];
        if (!nd && (defs[i].flags & 0x100)) nd = &defs[i];
    }
    *count = 0;
    if (header) {
        // The column names, each a text value under its own name.
        std::vector<uint8_t> img;
        put32(img, 0);
        put32(img, 0);
        put32(img, 0);
        put_text(img, "");
        for (int i = 0; i < n_defs; i++) {
            const int32_t f[6] = {1, defs[i].width, defs[i].third, defs[i].width2, defs[i].fifth, defs[i].separator};
            put_record(img, defs[i].name, f, 1, defs[i].name, 0, 0);
        }
        put32(img, 0);
        set32(img, 0, (int32_t)img.size());
        items.insert(items.end(), img.begin(), img.end());
        (*count)++;
    }
    for (BlkExportRow& r : rows) {
        if (r.mark == 2) continue;
        std::string name = r.name.substr(0, r.name.find(';'));
        if (r.mark == 0) {
            // A file's extension goes; the point of a size such as M1.6
            // stays.
            size_t dot = name.rfind('.');
            bool number = dot != std::string::npos && dot > 0 && dot + 1 < name.size() &&
                          std::isdigit((unsigned char)name[dot - 1]) && std::isdigit((unsigned char)name[dot + 1]);
            // bolt.blk becomes bolt; M1.6 stays because digits stand on both sides of the point;
            // A.blk stays because its point is at index 1.
            if (dot != std::string::npos && dot != 1 && !number && !(dot > 0 && name[dot - 1] == '*'))
                name.resize(dot);
        }
        r.name = name;
        // The key as the item's name: the row's buffer was started with it;
        // a key set by a value replaces it.
        std::vector<uint8_t> img;
        put32(img, 0);
        put32(img, 0);
        put32(img, 0);
        put_text(img, r.key);
        // The value records begin behind the three int32 (12 bytes) and the zero of the old key:
        // for _M8 the zero is at 15 and the records start at 16. They are copied unchanged.
        size_t values_at = 12;
        while (values_at < r.buf.size() && r.buf[values_at]) values_at++;
        values_at++;
        if (values_at < r.buf.size()) img.insert(img.end(), r.buf.begin() + (long)values_at, r.buf.end());
        // A block row leaves the block's name attribute out: the row's
        // name, the block's, stands in its place, so that each part of
        // the list is named.
        if (nd && r.link_id < 0) {
            const int32_t f[6] = {nd->flags, nd->width, nd->third, nd->width2, nd->fifth, nd->separator};
            put_record(img, nd->name, f, 1, r.name, 0, 0);
        }
        if (qd) {
            const int32_t f[6] = {qd->flags, qd->width, qd->third, qd->width2, qd->fifth, qd->separator};
            char q[16];
            std::snprintf(q, sizeof q, "%d", r.quantity);
            put_record(img, qd->name, f, qd->flags & 0xFF, q, r.quantity, (double)r.quantity);
        }
        // A zero size ends the records; no record can have it, as its size counts at least its own
        // four bytes.
        put32(img, 0);
        set32(img, 0, (int32_t)img.size());
        items.insert(items.end(), img.begin(), img.end());
        (*count)++;
    }
    return items;
}

int blk_write_archive(const char* path, const std::vector<uint8_t>& items, int count)
{
    std::vector<uint8_t> bytes;
    put32(bytes, BLK_ARCHIVE_MAGIC);
    put32(bytes, count);
    bytes.insert(bytes.end(), items.begin(), items.end());
    // Written beside the old file, which a failed write leaves as it was.
    return file_safe_write_all(path, bytes.data(), (unsigned)bytes.size()) ? 0 : -1;
}
