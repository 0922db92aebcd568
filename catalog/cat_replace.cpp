#include "catalog/cat_replace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catalog/attributes/attr_defs.h"
#include "catalog/attributes/cat_files.h"
#include "catalog/cat_buffer.h"
#include "catalog/cat_sort.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_start.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

namespace {

void put_word(std::vector<char>& out, int32_t v)
{
    const char* p = (const char*)&v;
    out.insert(out.end(), p, p + 4);
}

// The value bytes of a record by its own type.
size_t value_bytes(const char* v)
{
    switch (cat_value_type(v)) {
    case 1: return std::strlen(cat_value_data(v)) + 1;
    case 2: return 4;
    case 3: return 8;
    default: return 0;
    }
}

// A value record: the head of v (its length set anew), name, value bytes.
void put_value(std::vector<char>& out, const char* v, const char* name, const void* data, size_t n)
{
    size_t at = out.size();
    out.insert(out.end(), v, v + CAT_VALUE_HEAD);
    out.insert(out.end(), name, name + std::strlen(name) + 1);
    out.insert(out.end(), (const char*)data, (const char*)data + n);
    cat_set_word(out.data() + at, (int32_t)(out.size() - at));
}

bool equal_old(const char* v, const ReplaceRequest& r)
{
    const char* d = cat_value_data(v);
    switch (r.type) {
    case 1: return r.old_text == d;
    case 2: return cat_word(d) == r.old_int;
    case 3: return cat_real(d) == r.old_real;
    default: return false;
    }
}

}   // namespace

int32_t cat_replace_in_item(const char* item, const ReplaceRequest& r, std::vector<char>* out, int delete_mode)
{
    out->clear();
    const char* values = cat_item_values(item);
    out->insert(out->end(), item, values);
    const char* end = item + cat_item_len(item) - 4;
    bool changed = false;
    for (const char* v = values; v < end && cat_value_len(v) > 0; v += cat_value_len(v)) {
        const char* name = cat_value_name(v);
        if (r.type == -1) {
            if (r.old_text == name) {
                put_value(*out, v, r.new_text.c_str(), cat_value_data(v), value_bytes(v));
                changed = true;
                continue;
            }
        } else if (cat_value_type(v) == r.type && r.name == name) {
            if (delete_mode) {
                changed = true;
                continue;
            }
            if (equal_old(v, r)) {
                if (r.type == 1) put_value(*out, v, name, r.new_text.c_str(), r.new_text.size() + 1);
                else if (r.type == 2) put_value(*out, v, name, &r.new_int, 4);
                else put_value(*out, v, name, &r.new_real, 8);
                changed = true;
                continue;
            }
        }
        out->insert(out->end(), v, v + cat_value_len(v));
    }
    put_word(*out, 0);
    cat_set_word(out->data(), (int32_t)out->size());
    return changed ? (int32_t)out->size() : 0;
}

int cat_replace_all(CatalogueBuffer* b, const ReplaceRequest& r, int delete_mode)
{
    std::vector<char> block;
    block.reserve((size_t)b->used + 4096);
    std::vector<char> one;
    bool any = false;
    int32_t p = 0;
    for (int32_t i = 0; i < b->count; i++) {
        const char* it = b->items + p;
        int32_t len = cat_item_len(it);
        p += len;
        if ((cat_item_flags(it) & CAT_HIDDEN) && !r.include_hidden && r.type != -1) {
            block.insert(block.end(), it, it + len);
            continue;
        }
        if (cat_replace_in_item(it, r, &one, delete_mode)) {
            block.insert(block.end(), one.begin(), one.end());
            any = true;
        } else {
            block.insert(block.end(), it, it + len);
        }
    }
    int64_t cap = (int64_t)block.size() + CAT_GROW_STEP;
    char* fresh = cap < INT32_MAX ? (char*)malloc((size_t)cap) : nullptr;
    if (!fresh) sys_fatal_exit(msg_text(MSG(3429)), 1);
    if (!block.empty()) std::memcpy(fresh, block.data(), block.size());
    free(b->items);
    b->items = fresh;
    b->capacity = (int32_t)cap;
    b->used = (int32_t)block.size();
    return any ? 1 : 0;
}

namespace {

std::string type_line(const ReplaceRequest& r)
{
    return std::string(msg_text(MSG(4015))) + " " + (r.chosen ? cat_type_name(r.type) : "?");
}

// The attribute row of the dialogs: the chooser button, the name, the type.
struct Chooser {
    int button, name, type;
};

Chooser add_chooser(DialogForm** f, int button_msg, const char* name, const std::string& type, bool with_type)
{
    Chooser c;
    c.name = cat_add_chooser(f, button_msg, name, 40, &c.button);
    dlg_add_row_break(f);
    c.type = with_type ? dlg_add_label(f, type.c_str(), 40, -1) : -1;
    if (with_type) dlg_add_row_break(f);
    return c;
}

bool choose(const AttrDef* defs, int n_defs, std::string* name, int32_t* type);

// The chooser button fired: the attribute picked into the request and shown
// (true), or none picked (a break ends the dialog).
bool pick_attribute(DialogForm** f, const Chooser& c, const AttrDef* defs, int n_defs, ReplaceRequest* r, int* mode)
{
    if (!choose(defs, n_defs, &r->name, &r->type)) {
        if (inp_break) *mode = 0;
        return false;
    }
    r->chosen = 1;
    dlg_add_label(f, r->name.c_str(), 40, c.name);
    dlg_add_label(f, type_line(*r).c_str(), 40, c.type);
    return true;
}

// A pick of an attribute into name and type: true when one was picked.
bool choose(const AttrDef* defs, int n_defs, std::string* name, int32_t* type)
{
    char buf[180];
    int32_t t = 0;
    if (!cat_choose_attribute(defs, n_defs, buf, sizeof buf, &t)) {
        cat_take_back();
        return false;
    }
    *name = buf;
    *type = t;
    return true;
}

std::string value_of(const ReplaceRequest& r, bool old)
{
    char buf[64];
    if (!r.chosen) return "";
    if (r.type == 1) return old ? r.old_text : r.new_text;
    if (r.type == 2) std::snprintf(buf, sizeof buf, "%d", (int)(old ? r.old_int : r.new_int));
    else std::snprintf(buf, sizeof buf, "%g", old ? r.old_real : r.new_real);
    return buf;
}

// One value field read into the request: 0 when accepted (the reason shown
// otherwise).
int take_value(ReplaceRequest* r, const char* text, bool old)
{
    if (r->type == 1) {
        if (!text[0]) {
            cat_show(old ? MSG(4069) : MSG(4070));
            return 1;
        }
        (old ? r->old_text : r->new_text) = text;
        return 0;
    }
    const char* label = msg_text(old ? MSG(4071) : MSG(4072));
    if (r->type == 2) return dlg_parse_int(text, old ? &r->old_int : &r->new_int, label);
    return dlg_parse_real(text, old ? &r->old_real : &r->new_real, label);
}

// The head of the replace and delete dialogs: the title text, the attribute
// row and the check box of hidden items (a renaming request starts anew).
DialogForm* attribute_dialog(int title_msg, int hidden_msg, ReplaceRequest* r, Chooser* c, int* i_hidden)
{
    if (r->type == -1) *r = ReplaceRequest{};
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(title_msg), 40, -1);
    dlg_add_row_break(&f);
    *c = add_chooser(&f, MSG(4007), r->chosen ? r->name.c_str() : msg_text(MSG(4006)), type_line(*r), true);
    *i_hidden = dlg_add_button(&f, 1, "", msg_text(hidden_msg), 0, 0, 1, 1, r->include_hidden ? DLG_F_CHECKED : 0, -1);
    dlg_add_row_break(&f);
    return f;
}

void toggle_hidden(DialogForm* f, int i_hidden, ReplaceRequest* r)
{
    r->include_hidden = !r->include_hidden;
    dlg_set_button(f, r->include_hidden ? DLG_F_CHECKED : 0, i_hidden);
}

}   // namespace

int cat_replace_value_dialog(CatalogueBuffer* b, const AttrDef* defs, int n_defs, ReplaceRequest* r)
{
    Chooser c;
    int i_hidden;
    DialogForm* f = attribute_dialog(MSG(4065), MSG(4073), r, &c, &i_hidden);
    int off = r->chosen ? 0 : DLG_F_DISABLED;
    int i_old = dlg_add_field(&f, msg_text(MSG(4066)), value_of(*r, true).c_str(), 40, 0, 1, 1, off, -1);
    dlg_add_row_break(&f);
    int i_new = dlg_add_field(&f, msg_text(MSG(4067)), value_of(*r, false).c_str(), 40, 0, 1, 1, off, -1);
    dlg_add_row_break(&f);
    CatDialogEnd e = cat_dialog_end(&f, MSG(4068), off);
    int i_run = e.ok;
    int changed = 0;
    int mode = 2, item, value;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&mode, f, &item, &value, text)) {
        if (mode != 1 || cat_dialog_round(&mode, item, value, e)) continue;
        if (item == c.button) {
            if (pick_attribute(&f, c, defs, n_defs, r, &mode)) {
                dlg_add_field(&f, nullptr, "", 0, 0, 0, 0, 0, i_old);
                dlg_add_field(&f, nullptr, "", 0, 0, 0, 0, 0, i_new);
                dlg_set_item_flags(f, i_old, DLG_F_FOCUS);
                dlg_set_button(f, 0, i_run);
            }
        } else if (item == i_hidden) {
            toggle_hidden(f, i_hidden, r);
        } else if (r->chosen && item == i_old) {
            if (!take_value(r, text, true)) dlg_set_item_flags(f, i_new, DLG_F_FOCUS);
        } else if (r->chosen && item == i_new) {
            if (!take_value(r, text, false)) dlg_set_item_flags(f, i_run, DLG_F_FOCUS);
        } else if (r->chosen && item == i_run) {
            char a[DLG_TEXT_SIZE], z[DLG_TEXT_SIZE];
            dlg_get_value(f, nullptr, a, DLG_WHAT_TEXT, i_old);
            dlg_get_value(f, nullptr, z, DLG_WHAT_TEXT, i_new);
            if (!take_value(r, a, true) && !take_value(r, z, false)) {
                changed = cat_replace_all(b, *r, 0);
                mode = 0;
            }
        }
        cat_dialog_round_end(&mode, item, e);
    }
    return changed;
}

int cat_delete_values_dialog(CatalogueBuffer* b, const AttrDef* defs, int n_defs, ReplaceRequest* r)
{
    Chooser c;
    int i_hidden;
    DialogForm* f = attribute_dialog(MSG(5660), MSG(5662), r, &c, &i_hidden);
    CatDialogEnd e = cat_dialog_end(&f, MSG(5661), r->chosen ? 0 : DLG_F_DISABLED);
    int i_run = e.ok;
    int changed = 0;
    int mode = 2, item, value;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&mode, f, &item, &value, text)) {
        if (mode != 1 || cat_dialog_round(&mode, item, value, e)) continue;
        if (item == c.button) {
            if (pick_attribute(&f, c, defs, n_defs, r, &mode)) dlg_set_button(f, 0, i_run);
        } else if (item == i_hidden) {
            toggle_hidden(f, i_hidden, r);
        } else if (item == i_run && r->chosen) {
            changed = cat_replace_all(b, *r, 1);
            mode = 0;
        }
        cat_dialog_round_end(&mode, item, e);
    }
    return changed;
}

int cat_rename_values_dialog(CatalogueBuffer* b, const AttrDef* defs, int n_defs, ReplaceRequest* r)
{
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(MSG(4074)), 45, -1);
    dlg_add_row_break(&f);
    bool typed = r->type == -1 && !r->old_text.empty();
    bool picked = r->type == -1 && !r->new_text.empty();
    int i_old = dlg_add_field(&f, msg_text(MSG(4076)), typed ? r->old_text.c_str() : "", 20, 0, 1, 1, DLG_F_FOCUS, -1);
    dlg_add_row_break(&f);
    Chooser c = add_chooser(&f, MSG(4075), picked ? r->new_text.c_str() : msg_text(MSG(4006)), "", false);
    CatDialogEnd e = cat_dialog_end(&f, MSG(4068), typed && picked ? 0 : DLG_F_DISABLED);
    int i_run = e.ok;
    int changed = 0;
    int mode = 2, item, value;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&mode, f, &item, &value, text)) {
        if (mode != 1 || cat_dialog_round(&mode, item, value, e)) continue;
        if (item == i_old || item == i_run) {
            char t[DLG_TEXT_SIZE];
            dlg_get_value(f, nullptr, t, DLG_WHAT_TEXT, i_old);
            if (!t[0]) {
                cat_show(MSG(4069));
            } else {
                r->old_text = t;
                typed = true;
                if (item == i_run && picked) {
                    r->type = -1;
                    changed = cat_replace_all(b, *r, 0);
                    mode = 0;
                }
            }
        } else if (item == c.button) {
            std::string name;
            int32_t type;
            if (choose(defs, n_defs, &name, &type)) {
                r->new_text = name;
                picked = true;
                dlg_add_label(&f, name.c_str(), 40, c.name);
            } else if (inp_break) {
                mode = 0;
            }
        }
        if (mode) dlg_set_button(f, typed && picked ? 0 : DLG_F_DISABLED, i_run);
        cat_dialog_round_end(&mode, item, e);
    }
    return changed;
}
