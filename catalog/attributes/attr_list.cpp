/*
 * Turns a solid's linked attribute list into a flat form and back, and copies, frees and searches
 * such lists. attr_form_to_list adds its entries through one helper that also marks the drawing
 * changed, while attr_copy_list appends directly and leaves that mark alone. The last function
 * puts four operations into sol_host.
 */
#include "catalog/attributes/attr_list.h"

#include <cstdio>
#include <cstring>

#include "catalog/attributes/attr_index.h"
#include "model2d/ent_store.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"

namespace {

void copy_text(char* out, const char* in)
{
    snprintf(out, ATTR_FORM_TEXT_SIZE, "%s", in ? in : "");
}

int append(SolidRecord* solid, uint8_t type, uint8_t is_name, const char* name, const char* text, int32_t ivalue,
           double rvalue)
{
    SolidAttribute a = {};
    a.type = type;
    a.is_name = is_name;
    copy_text(a.name, name);
    a.text = const_cast<char*>(text);
    a.ivalue = ivalue;
    a.rvalue = rvalue;
    // A nonzero result counts as a failed append: it adds 0 to the caller's count and leaves
    // drw_modified as it was.
    if (sol_attr_append(solid, &a) != 0) return 0;
    drw_modified = 1;
    return 1;
}

}   // namespace

bool attr_is_star_n(const char* text)
{
    // text[1] is read only after a '*', so an empty string is not read past its end. "*New" passes
    // here, though attr_has_star_n, which compares whole texts, rejects it.
    return text && text[0] == '*' && (text[1] == 'N' || text[1] == 'n');
}

std::string attr_field_text(const AttributeFormField& f)
{
    char t[64];
    // "%g" keeps six significant digits: 1234567.0 becomes 1.23457e+06.
    if (f.type == SOL_ATTR_INTEGER) snprintf(t, sizeof t, "%d", f.int_value);
    else if (f.type == SOL_ATTR_REAL) snprintf(t, sizeof t, "%g", f.real_value);
    else return f.text;
    return t;
}

void attr_list_to_form(AttributeForm* form, const SolidRecord* solid)
{
    form->name[0] = 0;
    form->flags = 0;
    form->fields.clear();
    bool named = false;
    for (const SolidAttribute* a = solid ? solid->attributes : nullptr; a; a = a->next) {
        // Once named is set, a further name entry falls through and is kept as a field.
        if ((a->is_name & 1) && !named) {
            copy_text(form->name, a->text);
            named = true;
            continue;
        }
        AttributeFormField f = {};
        copy_text(f.name, a->name);
        f.type = a->type <= SOL_ATTR_REAL ? a->type : (uint8_t)SOL_ATTR_TEXT;
        if (a->type == SOL_ATTR_TEXT) copy_text(f.text, a->text);
        f.int_value = a->ivalue;
        f.real_value = a->rvalue;
        form->fields.push_back(f);
    }
}

int attr_form_to_list(const AttributeForm* form, SolidRecord* solid, int typed)
{
    if (!form || !solid) return 0;
    int n = 0;
    if (form->name[0] && !(typed && (form->flags & 1))) n += append(solid, SOL_ATTR_TEXT, 1, "", form->name, 0, 0);
    for (const AttributeFormField& f : form->fields) {
        if (typed && (f.flags & 1)) continue;
        // Reads f.text even for a number, and attr_list_to_form leaves that empty for numbers, so
        // the caller must fill it first.
        if (!typed) n += append(solid, SOL_ATTR_TEXT, 0, f.name, f.text, 0, 0);
        else if (f.type == SOL_ATTR_INTEGER || f.type == SOL_ATTR_REAL) n += append(solid, f.type, 0, f.name, nullptr, f.int_value, f.real_value);
        else n += append(solid, SOL_ATTR_TEXT, 0, f.name, f.text, 0, 0);
    }
    return n;
}

void attr_copy_list(SolidRecord* target, SolidRecord* source)
{
    // Target and source must differ, because the target's list is freed before the source's is
    // read.
    if (!target || !source || target == source) return;
    attr_free_list(target);
    for (const SolidAttribute* a = source->attributes; a; a = a->next)
        if (sol_attr_append(target, a) != 0) break;
}

void attr_free_list(SolidRecord* solid)
{
    if (solid) sol_attr_free(solid);
}

int attr_has_star_n(SolidRecord* solid)
{
    for (const SolidAttribute* a = solid ? solid->attributes : nullptr; a; a = a->next)
        if (a->text && (strcmp(a->text, "*N") == 0 || strcmp(a->text, "*n") == 0)) return 1;
    return 0;
}

int attr_link_part_name(const SolidRecord* solid, char* name, int size)
{
    // Memberships are read from the root, so every part of a solid gives its root's answer.
    const SolidRecord* root = solid && solid->root ? solid->root : solid;
    if (!root || !(root->group_flags & SOL_GRP_MEMBER)) return 0;
    const LinkRecord* found = nullptr;
    for (const GroupMembership* m = root->groups; m; m = m->next)
        if (m->group && (m->group->kind & GRP_LINK) && m->group->link) found = m->group->link;
    if (!found) return 0;
    snprintf(name, size, "%s", found->file_name);
    return 1;
}

std::vector<char> attr_strlist(const std::vector<std::string>& rows)
{
    std::vector<char> out;
    // size() + 1 takes the NUL along: "ab" and "c" give five bytes. No rows give a single NUL, so
    // data() still points at a readable empty list.
    for (const std::string& r : rows) out.insert(out.end(), r.c_str(), r.c_str() + r.size() + 1);
    if (out.empty()) out.push_back(0);
    return out;
}

void attr_hooks_install()
{
    sol_host.attr_free_list = attr_free_list;
    sol_host.attr_copy_list = attr_copy_list;
    sol_host.attr_has_star_n = attr_has_star_n;
    sol_host.attr_select = attr_select_cmd;
}
