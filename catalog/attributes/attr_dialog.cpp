/*
 * Lets the user see and edit the attributes of a solid. attr_dialog copies the solid's list into
 * an AttributeForm, attr_dialog_form changes that form row by row through attr_edit_row, and
 * attr_write_back stores it in the solid or in the members of its copy group. The global sys_go_on
 * carries the outcome: it is tested after the inner dialogs, and the form reaches the solids only
 * while it is set. Removed fields stay in the form with flag bit 1, so a row number keeps naming
 * the same attribute.
 */
#include "catalog/attributes/attr_dialog.h"

#include <cstdio>
#include <cstring>

#include "catalog/attributes/attr_list.h"
#include "catalog/attributes/cat_files.h"
#include "core/expr_eval.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_output.h"
#include "solid3d/input/sol_hover.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/view/v3d_view.h"
#include "solidops/mass_cmds.h"
#include "solidops/mass_props.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

// Read as the proposal and overwritten with the answer of mass_accuracy_dlg, so the last accuracy
// is offered next time.
int attr_mass_accuracy = 200;

namespace {

enum { VALUE_MAX = 50, MAX_LABEL_GROWTH = 64 };

const AttrDef* def_named(const AttrDef* defs, int count, const char* name)
{
    for (int i = 0; i < count; i++)
        if (strcmp(defs[i].name, name) == 0) return &defs[i];
    return nullptr;
}

// Bit 1 of flags marks a removed field; with_removed finds such a field as well, so that it can be
// revived.
AttributeFormField* field_named(AttributeForm* form, const char* name, bool with_removed)
{
    for (AttributeFormField& f : form->fields)
        if (strcmp(f.name, name) == 0 && (with_removed || !(f.flags & 1))) return &f;
    return nullptr;
}

std::string form_name_text(const AttributeForm& form)
{
    return form.name[0] && !(form.flags & 1) ? form.name : "--";
}

void copy_form_text(char* out, const char* in)
{
    snprintf(out, ATTR_FORM_TEXT_SIZE, "%s", in);
}

SolidRecord* root_of(SolidRecord* s)
{
    return s && s->root ? s->root : s;
}

void mark_chain(SolidRecord* solid, bool on)
{
    for (SolidRecord* p = solid; p; p = p->next_part) {
        if (on) p->state_flags |= SOL_ST_SELECTED;
        else p->state_flags &= ~SOL_ST_SELECTED;
    }
}

// The unit choice of a computed value.
int choose_value(const double* values, const char* const* units, int n, double* out)
{
    std::vector<std::string> shown;
    size_t widest = 0;
    for (int i = 0; i < n; i++) {
        char t[64];
        snprintf(t, sizeof t, "%g", values[i]);
        shown.push_back(t);
        widest = std::max(widest, shown.back().size());
    }
    // Blanks fill up to the widest number plus two, so the units line up: beside 1200, the number
    // 12 gets four blanks and 1200 gets two.
    for (int i = 0; i < n; i++) shown[i] += std::string(widest + 2 - shown[i].size(), ' ') + units[i];
    std::vector<char> rows = attr_strlist(shown);
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_label(&f, msg_text(MSG(6529)), -1, -1);
    dlg_add_row_break(&f);
    int i_list = dlg_add_choice_list(&f, rows.data(), "", 20, 5, 0, n, 0, 1, 1, -1);
    dlg_add_row_break(&f);
    // OK becomes the default once a value is chosen.
    CatDialogEnd end = cat_dialog_end(&f, MSG(2853), 0);
    // chosen stays -1 until a row is picked; OK before that only shows a message, and *out is
    // written by an accepted OK alone.
    int chosen = -1, written = 0;
    cat_dialog_loop(f, end, [&](int item, int value, const char*, int* mode) {
        if (item == i_list && value >= 0 && value < n) {
            chosen = value;
            dlg_set_button(f, DLG_F_FOCUS, end.ok);
        } else if (item == end.ok) {
            if (chosen < 0) {
                cat_show(MSG(6530));
            } else {
                *out = values[chosen];
                written = 1;
                *mode = 0;
            }
        }
    });
    return written;
}

}   // namespace

// ------------------------------------------------------------ rows

int attr_name_label(const AttrDef* defs, int count, std::string* label)
{
    // The first definition with the name role lends its name, and 0 says that no extra row is
    // needed for it.
    for (int i = 0; i < count; i++)
        if (defs[i].flags & ATTR_ROLE_NAME) {
            *label = defs[i].name;
            return 0;
        }
    *label = msg_text(MSG(6515));
    // The name row is recognised by comparing names with the label, so a made-up label must not
    // equal a definition's name; underscores are added until it is free, at most 64 of them.
    for (int k = 0; k < MAX_LABEL_GROWTH && def_named(defs, count, label->c_str()); k++) *label += "_";
    return 1;
}

std::string attr_row_text(const char* name, const char* value, int def_flags, int name_width)
{
    std::string v = value ? value : "";
    if (def_flags & ATTR_ROLE_ITEM) {
        // A long item value keeps its end: one of 30 characters shows as three dots and its last
        // 23.
        if (v.size() > 24) v = "..." + v.substr(v.size() - 23);
    } else if (def_flags & ATTR_ROLE_MARK) {
        v = msg_text(attr_is_star_n(value) ? MSG(6551) : MSG(6550));
    }
    if (v.size() > VALUE_MAX) v.resize(VALUE_MAX);
    // With width 25 the colon stands at index 27 and the value begins at 29; a longer name is cut
    // to keep this.
    std::string row(name_width + 4, ' ');
    size_t n = std::min(strlen(name), (size_t)name_width);
    row.replace(0, n, name, n);
    row[name_width + 2] = ':';
    return row + v;
}

void attr_dialog_rows(std::vector<std::string>* rows, const AttrDef* defs, int count, const AttributeForm& form,
                      const std::string& label, std::vector<std::string>* names, int with_name_row)
{
    // names is filled in the first call only and must follow the order of the rows, since
    // attr_edit_row finds the attribute by row number. The order is the extra name row if there is
    // one, the definitions, then the fields without a definition.
    bool first = names->empty();
    if (first) {
        if (with_name_row) names->push_back(label);
        for (int i = 0; i < count; i++) names->push_back(defs[i].name);
    }
    rows->clear();
    if (with_name_row) rows->push_back(attr_row_text(label.c_str(), form_name_text(form).c_str(), 0, 25));
    for (int i = 0; i < count; i++) {
        if (label == defs[i].name) {
            rows->push_back(attr_row_text(defs[i].name, form_name_text(form).c_str(), 0, 25));
            continue;
        }
        std::string v = "--";
        for (const AttributeFormField& f : form.fields)
            if (strcmp(f.name, defs[i].name) == 0 && !(f.flags & 1)) {
                v = attr_field_text(f);
                break;
            }
        rows->push_back(attr_row_text(defs[i].name, v.c_str(), defs[i].flags, 25));
    }
    for (const AttributeFormField& f : form.fields) {
        if (def_named(defs, count, f.name)) continue;
        // A removed field without a definition keeps its row, so rows and names stay in step.
        std::string v = f.flags & 1 ? "--" : attr_field_text(f);
        rows->push_back(attr_row_text(f.name, v.c_str(), 0, 25));
        if (first) names->push_back(f.name);
    }
}

// ------------------------------------------------------------ one value

int attr_check_value(const char* text, int type, int32_t* integer, double* real)
{
    // The result is a message number for a refused text, -1 for the text --, which the rows use
    // for no value, and 0 for an accepted one.
    if (type == SOL_ATTR_TEXT) {
        if (!text[0]) return MSG(6516);
        return strcmp(text, "--") == 0 ? -1 : 0;
    }
    char result[EXPR_RESULT_SIZE];
    // The input is evaluated, not just read: the integer comes back from the result text, the real
    // from expr_last_value.
    if (!expr_eval_input(type == SOL_ATTR_INTEGER ? 1 : 0, text, result, -3, 0, 0)) return MSG(6516);
    if (type == SOL_ATTR_INTEGER) {
        int v = 0;
        if (sscanf(result, "%d", &v) != 1) return MSG(6516);
        if (integer) *integer = v;
    } else if (real) {
        *real = expr_last_value;
    }
    return 0;
}

// One round of a dialog with an entry field; gives 1 only when OK was pressed on a good value.
// When the field itself fires, the value is merely checked and the focus moves to OK. On OK the
// text is read from the field, since fired_text goes with the item that fired.
int attr_entry_round(DialogForm* f, int item, int field, int ok, const char* fired_text, int type, char* entered,
                     int32_t* integer, double* real)
{
    if (item != field && item != ok) return 0;
    if (item == ok) dlg_get_value(f, nullptr, entered, DLG_WHAT_TEXT, field);
    else snprintf(entered, DLG_TEXT_SIZE, "%s", fired_text);
    int bad = attr_check_value(entered, type, integer, real);
    if (bad > 0) cat_show(bad);
    else if (bad < 0) scr_beep();
    else if (item == field) dlg_set_button(f, DLG_F_FOCUS, ok);
    return bad == 0 && item == ok;
}

// type decides which of text, integer and real holds the value; it is changed only by an accepted
// OK, and the other two are not touched, so a caller may pass dummies for them.
void attr_value_dialog(const char* name, char* text, int32_t* integer, double* real, int type)
{
    char start[ATTR_FORM_TEXT_SIZE];
    if (type == SOL_ATTR_INTEGER) snprintf(start, sizeof start, "%d", *integer);
    else if (type == SOL_ATTR_REAL) snprintf(start, sizeof start, "%g", *real);
    else copy_form_text(start, text);
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_label(&f, name, -1, -1);
    dlg_add_row_break(&f);
    int i_field = dlg_add_field(&f, "", start, 30, 0, 0, 0, DLG_F_FOCUS, -1);
    dlg_add_row_break(&f);
    CatDialogEnd end = cat_dialog_end(&f);
    cat_dialog_loop(f, end, [&](int item, int, const char* t, int* mode) {
        char entered[DLG_TEXT_SIZE];
        int32_t iv = 0;
        double rv = 0;
        if (!attr_entry_round(f, item, i_field, end.ok, t, type, entered, &iv, &rv)) return;
        if (type == SOL_ATTR_INTEGER) *integer = iv;
        else if (type == SOL_ATTR_REAL) *real = rv;
        else copy_form_text(text, entered);
        *mode = 0;
    });
}

void attr_flag_dialog(const char* name, const AttributeForm& form, char* text)
{
    // A text that attr_is_star_n does not accept starts as off. OK stores one of two texts, *N for
    // on or m for off; without OK the text stays as it was.
    bool set = attr_is_star_n(text);
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_label(&f, msg_text(MSG(6552)), -1, -1);
    dlg_add_label(&f, form.name[0] ? form.name : "--", -1, -1);
    dlg_add_row_break(&f);
    dlg_add_label(&f, name, -1, -1);
    int i_off = dlg_add_button(&f, 2, "", msg_text(MSG(6550)), 0, 0, 2, 1, set ? 0 : DLG_F_CHECKED, -1);
    int i_on = dlg_add_button(&f, 2, "", msg_text(MSG(6551)), 0, 0, 2, 2, set ? DLG_F_CHECKED : 0, -1);
    int cur = set ? i_on : i_off;
    dlg_add_row_break(&f);
    CatDialogEnd end = cat_dialog_end(&f);
    cat_dialog_loop(f, end, [&](int item, int, const char*, int* mode) {
        if (item == i_off || item == i_on) {
            dlg_switch_radio(f, item, &cur);
            set = item == i_on;
        } else if (item == end.ok) {
            copy_form_text(text, set ? "*N" : "m");
            *mode = 0;
        }
    });
}

int attr_computed_value(int mode, SolidRecord* solid, double* value)
{
    SolidRecord* root = root_of(solid);
    double values[4];
    const char* units[4];
    char unit_texts[80] = "";
    int n = 0;
    if (mode == 0) {
        XDrawableRec *saved_drawable = nullptr, *saved_window = nullptr;
        // The open dialogs are hidden for the mass dialogs and have to come back on every path, so
        // failures below leave n at 0 instead of returning.
        dlg_hide_all(0, &saved_drawable, &saved_window);
        attr_mass_accuracy = mass_accuracy_dlg(attr_mass_accuracy, 0);
        double volume = 0;
        Point3D centre = {0, 0, 0};
        if (sys_go_on && mass_integrate(attr_mass_accuracy, root, &volume, &centre, 0, 1, 1) == 1) {
            int state = 12;
            double masses[2] = {0, 0};
            mass_show_volume(volume, centre, &state, unit_texts, masses);
            if (sys_go_on && state == 2) {
                // unit_texts holds two unit names, the second from byte 40; it is declared outside
                // the block because choose_value reads it later.
                values[0] = masses[0], values[1] = masses[1];
                units[0] = unit_texts, units[1] = unit_texts + 40;
                n = 2;
            }
        }
        dlg_hide_all(1, &saved_drawable, &saved_window);
    } else {
        double area = mass_solid_area(root);
        if (drw_is_inch()) {
            // The factors convert square inches: 288 give 2 ft^2, since 288 / 144 = 2.
            double v[4] = {area, area * 0.006944444444444444, area * 645.16, area * 0.064516};
            const char* u[4] = {"inch^2", "ft^2", "mm^2", "dm^2"};
            for (int i = 0; i < 4; i++) values[i] = v[i], units[i] = u[i];
        } else {
            double v[4] = {area, area * 0.0001, area * 0.0015500031000062, area * 1.0763910416709723e-05};
            const char* u[4] = {"mm^2", "dm^2", "inch^2", "ft^2"};
            for (int i = 0; i < 4; i++) values[i] = v[i], units[i] = u[i];
        }
        n = 4;
    }
    // A stopped integration leaves nothing to choose: the value stays.
    if (!sys_go_on || n == 0) return 0;
    return choose_value(values, units, n, value);
}

// An integer field drops the fraction, 7.9 becoming 7; a text field gets six significant digits,
// 1234.5678 becoming 1234.57.
void attr_store_computed(AttributeFormField* f, double value)
{
    if (f->type == SOL_ATTR_INTEGER) f->int_value = (int32_t)value;
    else if (f->type == SOL_ATTR_REAL) f->real_value = value;
    else snprintf(f->text, sizeof f->text, "%g", value);
}

// Changes the form for one row: mode 1 removes, otherwise a new value is obtained. The role in the
// definition decides whether that value is fixed, looked up, computed or typed. For a field the
// work is done on the copy w, stored only at the end, so a cancelled dialog or question leaves the
// field as it was.
void attr_edit_row(SolidRecord* solid, AttributeForm* form, const std::vector<std::string>& names, int row, int mode,
                   const std::string& label, const AttrDef* defs, int count, int* computed)
{
    if (row < 0 || row >= (int)names.size()) return;
    const char* name = names[row].c_str();
    if (mode == 1) {
        // Removal only sets the flag, so the row stays and a later change can bring the field back
        // with its type.
        if (AttributeFormField* f = field_named(form, name, false)) f->flags |= 1;
        else if (label == name) form->flags |= 1;
        else scr_beep();
        return;
    }
    if (label == name) {
        char t[ATTR_FORM_TEXT_SIZE];
        copy_form_text(t, form->name);
        int32_t iv = 0;
        double rv = 0;
        uint8_t go_on = sys_go_on;
        attr_value_dialog(name, t, &iv, &rv, SOL_ATTR_TEXT);
        if (sys_go_on && go_on) {
            copy_form_text(form->name, t);
            form->flags &= ~1;
        }
        return;
    }
    const AttrDef* d = def_named(defs, count, name);
    // A removed field is found too and reused, so no second field of that name is added.
    AttributeFormField* existing = field_named(form, name, true);
    AttributeFormField w = {};
    if (existing) {
        w = *existing;
    } else {
        copy_form_text(w.name, name);
        // Only a new field takes its type from the definition; an existing one keeps its own, even
        // if the definition differs.
        int t = d ? (d->flags & 0xff) : ATTR_TEXT;
        w.type = t == ATTR_INT ? SOL_ATTR_INTEGER : t == ATTR_REAL ? SOL_ATTR_REAL : SOL_ATTR_TEXT;
    }
    int flags = d ? d->flags : 0;
    bool got = false, typed = true;
    if (flags & ATTR_ROLE_COUNT) {
        cat_show(MSG(6522));
        // A count is 1 whatever type the field has, so the integer, the real and the text are all
        // set.
        w.int_value = 1, w.real_value = 1.0;
        copy_form_text(w.text, "1");
        got = true, typed = false;
    } else if (flags & ATTR_ROLE_ITEM) {
        char part[ATTR_FORM_TEXT_SIZE];
        // A solid linked to a part takes that part's name and nothing is typed; without a link the
        // value is asked for as usual.
        if (attr_link_part_name(solid, part, sizeof part)) {
            cat_show(MSG(6523));
            if (w.type == SOL_ATTR_TEXT) copy_form_text(w.text, part);
            got = true, typed = false;
        }
    } else if (flags & ATTR_ROLE_MARK) {
        char t[ATTR_FORM_TEXT_SIZE];
        copy_form_text(t, w.type == SOL_ATTR_TEXT ? w.text : "");
        uint8_t before = sys_go_on;
        attr_flag_dialog(name, *form, t);
        // The mark is kept as text, so a field of another type turns into a text field here.
        if (sys_go_on && before) copy_form_text(w.text, t), w.type = SOL_ATTR_TEXT;
        got = true, typed = false;
    } else if (flags & (ATTR_ROLE_MASS | ATTR_ROLE_AREA)) {
        bool mass = (flags & ATTR_ROLE_MASS) != 0;
        uint8_t yes = 0;
        dlg_ask_yes_no(1, &yes, msg_text(mass ? MSG(6526) : MSG(6527)));
        if (!sys_go_on) return;
        // Answering no leads on to typing the value; after yes, a computation that ends without a
        // choice returns and nothing is stored.
        if (yes) {
            double v = 0;
            if (!attr_computed_value(mass ? 0 : 1, solid, &v) || !sys_go_on) return;
            attr_store_computed(&w, v);
            if (mass) *computed = 1;
            got = true, typed = false;
        }
    }
    if (!sys_go_on) return;
    if (typed && !got) attr_value_dialog(name, w.text, &w.int_value, &w.real_value, w.type);
    if (!sys_go_on) return;
    w.flags &= ~1;
    if (existing) *existing = w;
    else form->fields.push_back(w);
}

// ------------------------------------------------------------ the dialog

int attr_dialog_form(SolidRecord* solid, AttributeForm* form, const char* header, int header_count)
{
    AttrDef defs[ATTR_DEFS_MAX];
    int count = attr_defs_load(defs);
    if (count <= 0) {
        cat_show(MSG(6514));
        return 0;
    }
    std::string label;
    int with_name_row = attr_name_label(defs, count, &label);
    form->flags &= ~1;
    for (AttributeFormField& f : form->fields) f.flags &= ~1;
    std::vector<std::string> names, rows;
    attr_dialog_rows(&rows, defs, count, *form, label, &names, with_name_row);
    std::vector<char> list = attr_strlist(rows);

    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    if (header_count > 0) {
        dlg_add_label(&f, msg_text(MSG(6586)), -1, -1);
        dlg_add_row_break(&f);
        if (header_count == 1) dlg_add_label(&f, header, -1, -1);
        else dlg_add_text_list(&f, header, 58, 4, 0, header_count, 0, nullptr, -1);
        dlg_add_row_break(&f);
    }
    int i_change = dlg_add_button(&f, 2, "", msg_text(MSG(6519)), 0, 0, 2, 1, DLG_F_CHECKED, -1);
    int i_remove = dlg_add_button(&f, 2, "", msg_text(MSG(6520)), 0, 0, 2, 2, 0, -1);
    int cur = i_change, edit_mode = 0;
    dlg_add_row_break(&f);
    dlg_add_label(&f, msg_text(MSG(6517)), -1, -1);
    dlg_add_row_break(&f);
    int i_list = dlg_add_choice_list(&f, list.data(), "", 58, 10, 0, (int)rows.size(), 0, 1, 1, -1);
    dlg_add_row_break(&f);
    // Back holds the focus at first; once a row has been handled the focus passes to OK.
    CatDialogEnd end;
    end.ok = dlg_add_button(&f, 3, msg_text(MSG(2853)), "", 0, 0, 3, 1, 0, -1);
    end.back = dlg_add_button(&f, 3, msg_text(MSG(2839)), "", 0, 0, 3, 2, DLG_F_FOCUS, -1);
    end.cancel = dlg_add_button(&f, 3, msg_text(MSG(2837)), "", 0, 0, 3, 3, 0, -1);
    int computed = 0;
    cat_dialog_loop(f, end, [&](int item, int value, const char*, int* mode) {
        if (item == i_change || item == i_remove) {
            dlg_switch_radio(f, item, &cur);
            edit_mode = item == i_remove ? 1 : 0;
        } else if (item == i_list && value >= 0 && value < (int)names.size()) {
            attr_edit_row(solid, form, names, value, edit_mode, label, defs, count, &computed);
            // Cancel in the value's own dialog (or its question) drops that
            // value alone: the changes made before stay in the form and the
            // dialog stays open.  A key or command that interrupted it still
            // ends the dialog.
            if (!sys_go_on && inp_break && !inp_back && !inp_pending_key && !cmd_pending_text[0]) {
                sys_go_on = 1;
                inp_break = 0;
            }
            if (sys_go_on) {
                attr_dialog_rows(&rows, defs, count, *form, label, &names, with_name_row);
                // list is the storage handed to the choice list, so after the refill the item is
                // replaced at its old index. The top row is read from the old item first, which
                // keeps the scroll position.
                list = attr_strlist(rows);
                DlgList* l = reinterpret_cast<DlgList*>(dlg_item_at(f, i_list));
                dlg_add_choice_list(&f, list.data(), "", 58, 10, l ? l->top : 0, (int)rows.size(), 0, 1, 1, i_list);
                dlg_set_button(f, 0, end.back);
                dlg_set_button(f, DLG_F_FOCUS, end.ok);
            }
        } else if (item == end.ok) {
            *mode = 0;
        }
    });
    return computed;
}

void attr_write_back(SolidRecord* solid, const AttributeForm& form)
{
    // An excluded member edited keeps its change to itself.
    std::vector<SolidRecord*> targets;
    // In a copy group the form goes to every member that has a solid and is not excluded; if that
    // yields none, the solid itself is the target.
    SolidGroup* g = grp_copy_group_of(solid);
    GroupMember* own = g ? grp_member_of(solid, g) : nullptr;
    if (g && !(own && (own->state & GRP_MEMBER_EXCLUDED))) {
        for (GroupMember* m = g->members; m; m = m->next)
            if (m->solid && !(m->state & GRP_MEMBER_EXCLUDED)) targets.push_back(m->solid);
    }
    if (targets.empty()) targets.push_back(solid);
    for (SolidRecord* t : targets) {
        // Read before the old list is freed: a list that existed and is gone after the rebuild
        // also counts as a change of the drawing.
        bool had = t->attributes != nullptr;
        attr_free_list(t);
        attr_form_to_list(&form, t, 1);
        if ((t->solid_flags & SOL_FL_ATTR_MARK) || (had && !t->attributes)) drw_modified = 1;
        t->solid_flags &= ~SOL_FL_ATTR_MARK;
        SolidRecord* r = root_of(t);
        if (r->group_flags & SOL_GRP_MEMBER) r->group_flags |= SOL_GRP_CHANGED;
    }
}

void attr_dialog(SolidRecord* solid, const char* header, int header_count)
{
    if (!solid) return;
    // The selection marks and the redraw show which solid is being edited; they are taken off
    // again whether the form was stored or not.
    mark_chain(solid, true);
    v3d_redraw(1, 0);
    AttributeForm form;
    attr_list_to_form(&form, solid);
    int computed = attr_dialog_form(solid, &form, header, header_count);
    if (sys_go_on) {
        attr_write_back(solid, form);
    } else {
        cat_take_back();
    }
    mark_chain(solid, false);
    if (computed) v3d_redraw(2, 1);
    else v3d_redraw(1, 0);
}

void attr_edit_cmd()
{
    // Picks and edits one solid after another until a pick is stopped or yields nothing. The root
    // is passed on, so picking a part edits the solid it belongs to.
    while (sys_go_on) {
        SolidRecord* s = nullptr;
        sol_pick(msg_text(MSG(6521)), &s, 2, 0);
        if (!sys_go_on || !s) return;
        attr_dialog(root_of(s), nullptr, 0);
    }
}
