/*
 * Carries values both ways between catalogue items and their description files, following the
 * template links. Reading finds the linked field in the template's section, turns it into text and
 * builds a new value record in the attribute's type. Writing takes the value of the item or its
 * parent, converts it to the template field's type and stores it in the section. Both walk the
 * packed items by byte offset and work through an item's links on a copy in memory, so an item or
 * file is put back at most once, and not at all when no link changed it.
 */
#include "catalog/cat_exchange.h"

#include <io.h>

#include <cstdio>
#include <cstring>

#include "catalog/attributes/attr_defs.h"
#include "catalog/attributes/cat_files.h"
#include "catalog/attributes/cat_inf.h"
#include "catalog/attributes/cat_template.h"
#include "catalog/attributes/cat_tlist.h"
#include "catalog/cat_buffer.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"

namespace {

bool no_description(const char* name) { return name[0] == '*' || name[0] == '_'; }

// The template's name: after its last '\', without extension.
std::string bare_template(const char* name)
{
    std::string t = cat_after_backslash(name);
    size_t dot = t.rfind('.');
    if (dot != std::string::npos) t.erase(dot);
    return t;
}

// The text and kind of the first value record named field in the section
// of the template, or false.
bool section_value(const InfBlock& b, const std::string& tmpl, const char* field, std::string* out, int32_t* kind)
{
    const char* d = b.data.data();
    bool in = false;
    // Records lie end to end, with the kind in the first word and the byte length in the second,
    // so the length leads to the next record.
    for (int32_t at = 0; at < b.used(); at += cat_inf_word(d + at + 4)) {
        const char* r = d + at;
        if (cat_inf_word(r) == 0) {
            // A record of kind 0 heads a section. The next head after the matching one ends the
            // search, so a field of the same name in another template's section is not taken.
            if (in) return false;
            in = tmpl == cat_after_backslash(r + CAT_INF_HEAD);
            continue;
        }
        if (!in || std::strcmp(r + CAT_INF_HEAD, field)) continue;
        *kind = cat_inf_word(r);
        char buf[64];
        // The low byte of the kind selects the type. An integer lies at byte 16 and a real at byte
        // 20; the real is copied out because that address need not be aligned for a double. Text
        // begins behind the head, at the distance held in the word at byte 12.
        switch (cat_inf_word(r) & 0xFF) {
        case 2: std::snprintf(buf, sizeof buf, "%d", (int)cat_inf_word(r + 16)); *out = buf; break;
        case 3: {
            double v;
            std::memcpy(&v, r + 20, 8);
            std::snprintf(buf, sizeof buf, "%g", v);
            *out = buf;
            break;
        }
        default: *out = r + CAT_INF_HEAD + cat_inf_word(r + 12); break;
        }
        return true;
    }
    return false;
}

// A description read for the exchange: 0 read (or missing: empty), 1 skip
// the item, -1 a fault with the message set.
int read_description(const std::string& path, InfBlock* b, bool missing_ok, std::string* message)
{
    // An existing file must be both readable and writable, even when the caller will only read it.
    // A file that does not exist passes this test and is dealt with by the read below.
    if (_access(path.c_str(), 0) == 0 && _access(path.c_str(), 6) != 0) {
        *message = cat_msg(MSG(2484), path.c_str());
        return -1;
    }
    bool large;
    int r = cat_inf_read_file(path.c_str(), b, &large);
    if (r == -2) {
        *message = cat_msg(MSG(2486), path.c_str());
        return -1;
    }
    if (r == 1) return missing_ok ? 0 : 1;
    return r == 0 ? 0 : 1;
}

// Appends x as four raw bytes at whatever length the vector has, so a word may follow a text of
// odd length without padding.
void put_word(std::vector<char>& v, int32_t x)
{
    const char* p = (const char*)&x;
    v.insert(v.end(), p, p + 4);
}

// Takes a leading integer and ignores the rest: "12 mm" gives 12 and "2.5" gives 2. Text that does
// not start with a number gives 0, not an error.
int32_t int_of(const std::string& t)
{
    int v;
    return std::sscanf(t.c_str(), "%d", &v) == 1 ? v : 0;
}

double real_of(const std::string& t)
{
    double v;
    return std::sscanf(t.c_str(), "%lf", &v) == 1 ? v : 0.0;
}

}   // namespace

std::string cat_item_inf_path(const char* item_name)
{
    std::string p = item_name;
    size_t dot = p.rfind('.');
    size_t slash = p.find_last_of("\\/");
    // The dot starts an extension only after the last slash and with no other dot just before it:
    // "lib.v2\bolt.dwg" becomes "lib.v2\bolt.inf", and "lib.v2\bolt" keeps its folder name and
    // just gains ".inf".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash) && !(dot > 0 && p[dot - 1] == '.'))
        p.erase(dot);
    return p + ".inf";
}

int cat_read_descriptions(const AttrDef* defs, int n_defs, std::string* message, const TemplateLink* links,
                          int n_links, CatalogueBuffer* b)
{
    int32_t p = 0;
    // The step reads the length from b->items again, so it stays right when the item at p has been
    // replaced by one of another length.
    for (int32_t i = 0; i < b->count; i++, p += cat_item_len(b->items + p)) {
        const char* it = b->items + p;
        if (no_description(cat_item_name(it))) continue;
        std::string path = cat_item_inf_path(cat_item_name(it));
        InfBlock desc;
        int r = read_description(path, &desc, false, message);
        if (r < 0) return -1;
        if (r > 0) continue;
        // The value list without its zero word, and the head with the name.
        const char* values = cat_item_values(it);
        std::vector<char> head(it, values);
        std::vector<char> list(values, it + cat_item_len(it) - 4);
        bool changed = false;
        for (int k = 0; k < n_links; k++) {
            const TemplateLink& l = links[k];
            if (l.option == 1) continue;
            std::string text;
            int32_t kind = 1;
            if (!section_value(desc, bare_template(l.template_name), l.field, &text, &kind)) continue;
            // The old value goes out before the new one is appended, so the attribute is not
            // doubled; its place in the item's list may change.
            for (size_t at = 0; at < list.size(); at += (size_t)cat_word(list.data() + at))
                if (!std::strcmp(list.data() + at + CAT_VALUE_HEAD, l.attribute)) {
                    list.erase(list.begin() + (long)at, list.begin() + (long)at + cat_word(list.data() + at));
                    break;
                }
            const AttrDef* def = nullptr;
            for (int d = 0; d < n_defs && !def; d++)
                if (!std::strcmp(defs[d].name, l.attribute)) def = &defs[d];
            // Six words follow the length, in the order of from_def: flags, list width, show
            // flags, text width, alignment, separator. These defaults serve an attribute without a
            // definition, which keeps the kind found in the file.
            int32_t numbers[6] = {kind, 20, 0, 20, 1, 59};
            if (def) {
                const int32_t from_def[6] = {def->flags, def->list_width, def->show_flags, def->text_width,
                                             def->align_left, def->separator};
                std::memcpy(numbers, from_def, sizeof numbers);
            }
            size_t at = list.size();
            // The length is not known yet, so a zero holds its place. An integer attribute "QTY"
            // takes 4 bytes of length, 24 of numbers, 4 of name and 4 of value, and 36 is filled
            // in below.
            put_word(list, 0);
            for (int32_t n : numbers) put_word(list, n);
            list.insert(list.end(), l.attribute, l.attribute + std::strlen(l.attribute) + 1);
            // The attribute's type decides here, not the field's: a real field of 2.5 reaches an
            // integer attribute as the text "2.5" and is stored as 2.
            switch (numbers[0] & 0xFF) {
            case 1: list.insert(list.end(), text.c_str(), text.c_str() + text.size() + 1); break;
            case 2: put_word(list, int_of(text)); break;
            case 3: {
                double v = real_of(text);
                const char* q = (const char*)&v;
                list.insert(list.end(), q, q + 8);
                break;
            }
            default: break;
            }
            cat_set_word(list.data() + at, (int32_t)(list.size() - at));
            changed = true;
        }
        if (!changed) continue;
        std::vector<char> item = head;
        item.insert(item.end(), list.begin(), list.end());
        // The zero word cut off above goes back as the end of the values, and then the first word
        // gets the new total length, which every walk over the items relies on.
        put_word(item, 0);
        cat_set_word(item.data(), (int32_t)item.size());
        cat_item_merge(item.data(), nullptr, defs, n_defs);
        // A failure ends the whole run, and items replaced before it stay changed.
        if (cat_replace_item(item.data(), i, b) != 0) {
            *message = msg_text(MSG(1409));
            return -1;
        }
    }
    return 0;
}

int cat_write_descriptions(std::string* message, const TemplateLink* links, int n_links, const CatalogueBuffer& b,
                           std::vector<std::string>* failed, int* longest)
{
    failed->clear();
    *longest = 0;
    std::string loaded;   // the template read for the entries before
    Template tmpl;
    int32_t p = 0;
    for (int32_t i = 0; i < b.count; i++, p += cat_item_len(b.items + p)) {
        const char* it = b.items + p;
        if (no_description(cat_item_name(it)) || (cat_item_flags(it) & CAT_HIDDEN)) continue;
        std::string path = cat_item_inf_path(cat_item_name(it));
        InfBlock desc;
        if (read_description(path, &desc, true, message) < 0) return -1;
        bool changed = false;
        for (int k = 0; k < n_links; k++) {
            const TemplateLink& l = links[k];
            std::string file = l.template_name;
            size_t dot = file.rfind('.');
            size_t slash = file.rfind('\\');
            if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) file.erase(dot);
            file += ".ims";
            con_locate_file(file.c_str(), con_path_buf, 1);
            std::string located = con_path_buf;
            // The template is read again only when the path differs from the last one, so
            // successive links to one template share a single read, also across items.
            if (located != loaded) {
                if (_access(located.c_str(), 4) != 0) {
                    *message = cat_msg(MSG(2487), located.c_str());
                    return -1;
                }
                tmpl = Template{};
                if (!cat_ims_read(located.c_str(), &tmpl)) return -1;
                loaded = located;
            }
            const char* source = it;
            if (l.option == 1) {
                int32_t parent;
                if (cat_find_parent(&parent, p, b.items) < 0) continue;
                source = b.items + parent;
            }
            const char* v = cat_find_value(source, l.attribute);
            // Without a value the link is passed over, and the field already in the description
            // stays as it was.
            if (!v) continue;
            char buf[64];
            std::string text = cat_value_type(v) == 1 ? std::string(cat_value_data(v))
                                                      : (cat_value_text(v, buf, sizeof buf), std::string(buf));
            std::string name = bare_template(l.template_name);
            int32_t offset;
            int32_t count = cat_inf_find_section(name.c_str(), desc, &offset);
            const TemplateField* field = nullptr;
            // The loop has no break, so among fields of the same name the last one counts.
            for (const TemplateField& f : tmpl.fields)
                if (!std::strcmp(f.name, l.field)) field = &f;
            if (!field) continue;
            int type = field->flags & 0xFF;
            int32_t number = 0;
            double real = 0;
            // A number is taken directly when the types agree and parsed from the text otherwise.
            // The text is then made from it again, so both parts of the record say the same.
            if (type == 2) {
                number = cat_value_type(v) == 2 ? cat_word(cat_value_data(v)) : int_of(text);
                std::snprintf(buf, sizeof buf, "%d", (int)number);
                text = buf;
            } else if (type == 3) {
                real = cat_value_type(v) == 3 ? cat_real(cat_value_data(v)) : real_of(text);
                std::snprintf(buf, sizeof buf, "%g", real);
                text = buf;
            }
            std::vector<char> rec = cat_inf_record(field->flags, number, real, field->name, text.c_str());
            int added = cat_inf_store_record(rec, &desc, offset);
            if (added < 0) continue;
            count += added;
            // The block has changed since the first search, so the section's offset is looked up
            // afresh.
            cat_inf_find_section(name.c_str(), desc, &offset);
            std::vector<char> head_rec = cat_inf_record(0, count, 0.0, name.c_str(), tmpl.title.c_str());
            // When the search gives no place inside the block, the head goes in front of the
            // record just stored: with 300 bytes used and a 60-byte record, at 240.
            cat_inf_store_record(head_rec, &desc, offset < desc.used() ? offset : desc.used() - (int32_t)rec.size());
            changed = true;
        }
        // A file that cannot be written does not stop the run or change the result of 0; the
        // caller learns of it only from the failed list.
        if (changed && cat_inf_write_file(path.c_str(), desc) != 0) {
            failed->push_back(path);
            int n = (int)path.size();
            if (n > 80) n = 80;
            if (n > *longest) *longest = n;
        }
    }
    return 0;
}
