/*
 * Builds a catalogue from the solids of the 3D model in two passes. The first walks the solid list
 * and gathers one entry per distinct solid name, taking the values from the first solid met and
 * only counting the later ones. The second turns each entry into an item, because the quantity is
 * not final until the whole list has been walked. The name and count records are therefore skipped
 * while the values are gathered and appended afterwards. The command checks the definitions and
 * asks for the file name before any of this work starts.
 */
#include "catalog/attributes/attr_export.h"

#include <cstdio>
#include <cstring>

#include "catalog/attributes/attr_list.h"
#include "catalog/attributes/cat_files.h"
#include "catalog/cat_buffer.h"
#include "catalog/cat_records.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_fname.h"
#include "core/util_text.h"
#include "draft2d/edit/blk_export_cmd.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_record.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

namespace {

// A solid with a nonzero link_count passes only when it is its own root, so a linked set adds one
// to the quantity and not one per record.
bool exported(const SolidRecord* s)
{
    if ((s->state_flags & SOL_ST_HIDDEN) || (s->solid_flags & SOL_AUXILIARY) || !s->attributes) return false;
    return s->link_count == 0 || s->root == s;
}

// Through the display code page; with plain every character outside 0-9,
// A-Z and a-z becomes '_'.
std::string shown(const std::string& text, bool plain)
{
    // The conversion works in place on a C string, so it gets a writable copy with its own
    // terminating zero.
    std::vector<char> t(text.begin(), text.end());
    t.push_back(0);
    util_to_display_cp(t.data());
    std::string out = t.data();
    if (plain)
        for (char& c : out)
            if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) c = '_';
    return out;
}

// A definition, when there is one, decides the type and the layout numbers, and field_type is then
// ignored. Without one, the record type is the field type plus one, because the low byte of the
// flags counts from 1 (text 1, integer 2, real 3) while fields count from 0: a real field, type 2,
// gives 3.
CatValueHead head_of(const AttrDef* d, int field_type, const char* name)
{
    CatValueHead h;
    if (d) {
        h.flags = d->flags;
        int32_t nums[5] = {d->list_width, d->show_flags, d->text_width, d->align_left, d->separator};
        memcpy(h.nums, nums, sizeof nums);
    } else {
        h.flags = field_type + 1;
        int32_t nums[5] = {20, 1, 20, 1, 124};
        memcpy(h.nums, nums, sizeof nums);
    }
    h.name = name;
    return h;
}

// A field's value in the type of its record: each converted from the
// field's own type, a text read as a number as the value index reads it.
void put_field(std::string* out, const CatValueHead& h, const AttributeFormField& f)
{
    int type = h.flags & 0xFF;
    if (type == 2) {
        // A real is truncated toward zero, so 2.9 is stored as 2. A text counts as far as it
        // starts with a number: "12mm" gives 12, and "abc" gives 0.
        int32_t v = f.type == SOL_ATTR_INTEGER ? f.int_value : f.type == SOL_ATTR_REAL ? (int32_t)f.real_value : 0;
        if (f.type == SOL_ATTR_TEXT && sscanf(f.text, "%d", &v) != 1) v = 0;
        cat_put_value(*out, h, &v, 4);
    } else if (type == 3) {
        double v = f.type == SOL_ATTR_INTEGER ? f.int_value : f.type == SOL_ATTR_REAL ? f.real_value : 0;
        if (f.type == SOL_ATTR_TEXT && sscanf(f.text, "%lf", &v) != 1) v = 0;
        cat_put_value(*out, h, &v, 8);
    } else if (type == 1) {
        // The stored length includes the terminating zero.
        std::string t = attr_field_text(f);
        cat_put_value(*out, h, t.c_str(), t.size() + 1);
    } else {
        // A record type other than 1 to 3 gets its head but no data.
        cat_put_value(*out, h, nullptr, 0);
    }
}

const AttrDef* first_with(const AttrDef* defs, int count, int bit)
{
    for (int i = 0; i < count; i++)
        if (defs[i].flags & bit) return &defs[i];
    return nullptr;
}

}   // namespace

// May be called once per entry, with the form of the first solid of that name. Fields without a
// definition of the same name are exported too, with the head that head_of makes from their own
// type.
void attr_export_values(int linked, const std::string& key, const AttributeForm& form, const AttrDef* defs,
                        int count, AttrExportEntry* e)
{
    if (linked) e->item_name = key;
    for (const AttributeFormField& f : form.fields) {
        std::string text = f.type == SOL_ATTR_TEXT ? f.text : "--";
        const AttrDef* d = nullptr;
        for (int i = 0; i < count && !d; i++)
            if (strcmp(defs[i].name, f.name) == 0) d = &defs[i];
        CatValueHead h = head_of(d, f.type, f.name);
        // These two are written by attr_export_items, the count only once all solids are counted.
        if (h.flags & (ATTR_ROLE_NAME | ATTR_ROLE_COUNT)) continue;
        // An item-role field names the item and is not written as a value. The linked part's file
        // name wins over it.
        if (h.flags & ATTR_ROLE_ITEM) {
            if (!text.empty() && !linked) e->item_name = text;
            continue;
        }
        put_field(&e->values, h, f);
        if ((h.flags & 0xFF) == 1) {
            std::string written = attr_field_text(f);
            if (attr_is_star_n(written.c_str())) {
                // The mark only rises: a plain "*N" after a "*NB" leaves it at 2, whatever the
                // order of the fields.
                if (e->mark < 1) e->mark = 1;
                if (written[2] == 'B' || written[2] == 'b') e->mark = 2;
            }
        }
    }
}

// With mark 0, a given item name loses its extension: "plate.dwg" becomes "plate". A last dot at
// index 1 or directly after '*' is kept. Otherwise the solid name is used up to its first ';'.
// "Bolt M8;2" gives "_Bolt_M8" with mark 0 and "*Bolt M8" with mark 1, where the characters are
// not replaced.
std::string attr_export_item_name(const AttrExportEntry& e)
{
    if (e.mark == 0 && !e.item_name.empty()) {
        std::string n = e.item_name;
        size_t dot = n.rfind('.');
        if (dot != std::string::npos && dot != 1 && !(dot > 0 && n[dot - 1] == '*')) n.resize(dot);
        return n;
    }
    std::string solid = e.solid_name.substr(0, e.solid_name.find(';'));
    if (solid.empty()) solid = "NONAME";
    bool star = e.mark == 1;
    return (star ? "*" : "_") + shown(solid, !star);
}

int attr_export_items(const AttrDef* defs, int count, std::string* body)
{
    std::vector<AttrExportEntry> entries;
    int unnamed = 0;
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (!exported(s)) continue;
        AttributeForm form;
        attr_list_to_form(&form, s);
        std::string name = form.name;
        // Each unnamed solid gets a number of its own, so unnamed solids are not merged with each
        // other into one item.
        if (name.empty()) name = "NONAME_" + std::to_string(++unnamed);
        AttrExportEntry* found = nullptr;
        // The full name is compared, including what follows a ';'. "Bolt;1" and "Bolt;2" stay two
        // items, though both write "Bolt" as their name value.
        for (AttrExportEntry& e : entries)
            if (e.solid_name == name) found = &e;
        if (found) {
            found->quantity++;
            continue;
        }
        entries.emplace_back();
        // The reference is taken after the entry is added, since growing the vector may move its
        // elements.
        AttrExportEntry& e = entries.back();
        e.quantity = 1;
        e.solid_name = name;
        char part[ATTR_FORM_TEXT_SIZE];
        int linked = attr_link_part_name(s, part, sizeof part);
        std::string key = linked ? std::string(part) : "_" + shown(name, true);
        attr_export_values(linked, key, form, defs, count, &e);
    }
    body->clear();
    int n = 0;
    const AttrDef* name_def = first_with(defs, count, ATTR_ROLE_NAME);
    const AttrDef* count_def = first_with(defs, count, ATTR_ROLE_COUNT);
    for (AttrExportEntry& e : entries) {
        // Such an entry gives no item and is not counted in the returned number, which must match
        // the items in body.
        if (e.mark == 2) continue;
        std::string solid = e.solid_name.substr(0, e.solid_name.find(';'));
        std::string values = e.values;
        if (name_def) {
            CatValueHead h = head_of(name_def, 0, name_def->name);
            // The name is written as text whatever type its definition has; the role bits above
            // the low byte stay.
            h.flags = (h.flags & ~0xFF) | 1;
            cat_put_value(values, h, solid.c_str(), solid.size() + 1);
        }
        if (count_def) {
            CatValueHead h = head_of(count_def, 0, count_def->name);
            int type = h.flags & 0xFF;
            if (type == 1) {
                std::string t = std::to_string(e.quantity);
                cat_put_value(values, h, t.c_str(), t.size() + 1);
            } else if (type == 2) {
                cat_put_value(values, h, &e.quantity, 4);
            } else if (type == 3) {
                double q = e.quantity;
                cat_put_value(values, h, &q, 8);
            } else {
                cat_put_value(values, h, nullptr, 0);
            }
        }
        std::string item = cat_make_item(0, 0, attr_export_item_name(e).c_str(), values);
        cat_item_merge(&item[0], nullptr, defs, count);
        // The length is asked from the item itself after the merge, not taken from the size of the
        // string.
        body->append(item.data(), cat_item_len(item.data()));
        n++;
    }
    return n;
}

void attr_export_catalogue_cmd()
{
    // Hidden solids are left out of the export, so the first one that carries attributes triggers
    // a message. One is enough, hence the break.
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if ((s->state_flags & SOL_ST_HIDDEN) && !(s->solid_flags & SOL_AUXILIARY) && s->attributes) {
            cat_show(MSG(6581));
            if (!sys_go_on) return;
            break;
        }
    AttrDef defs[ATTR_DEFS_MAX];
    int count = attr_defs_load(defs);
    if (count <= 0) {
        cat_show(MSG(6514));
        return;
    }
    char name[FIO_NAME_SIZE];
    if (!blk_export_ask_name(name, true)) return;
    std::string body;
    int n = attr_export_items(defs, count, &body);
    // A file that cannot be made is said so (2617) and the command ends.
    cat_write(name, n, body.data(), (int32_t)body.size());
}
