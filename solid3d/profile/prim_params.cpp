/*
 * Keeps a table of default parameters for the primitive types and runs the dialogs in which the
 * user edits them. kTypes describes the types; prim_defaults_start turns it into one flat record
 * array, from which prim_params_init copies a type's records and to which prim_params_store writes
 * them back. The dialogs work on such a copy: PrimForm holds the proposals while run_form handles
 * the items, and store_values writes them to the copy once OK has passed the checks. PRIM_SHAFT
 * and PRIM_HOLE add option boxes through OptionForm, whose bits are kept as a number in the type's
 * last parameter.
 */
#include "solid3d/profile/prim_params.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "command/lev_dialogs.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "draft2d/draw/ed_input.h"
#include "model2d/geo_kernel.h"
#include "solid3d/mesh/sol_xform.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/profile/prim_take.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "core/msg_format.h"

// Shared by all types and built on the first prim_params_init. Callers get copies of its records,
// so editing a copy changes nothing here until prim_params_store.
PrimitiveParam* prim_defaults;

namespace {

// prim_defaults_start spreads these over the records: U becomes unsigned_ok, H edit_hidden, and E1
// or E3 an edit_action of 1 or 3.
enum { U = 1, H = 2, E1 = 4, E3 = 8 };   // flags of a parameter in the table

// One parameter of a type. A null label marks the end of a type's list, which is how count_of
// finds its length.
struct ParamDef {
    const char* label;
    int flags;
};

// One row of kTypes, found by type number, so the order of the rows is part of the data. The
// indices in checks count within the type's own params; inserting a parameter means adjusting
// them, and also the fixed indices in the two option dialogs.
struct TypeDef {
    int kind;
    const char* picture;
    int n_checks;
    PrimitiveCheck checks[2];
    ParamDef params[9];
};

// The records of a type follow each other in prim_defaults in type order.
const TypeDef kTypes[PRIM_TYPE_COUNT] = {
    {2, "v3_0.dwb", 0, {}, {{"z", 0}, {"x", 0}, {"y", 0}}},
    {2, "v3_1.dwb", 0, {}, {{"h", 0}, {"d", 0}}},
    {3, "v3_2.dwb", 2, {{2, 1}, {1, 3}}, {{"a", 0}, {"d1", 0}, {"d2", 0}, {"d", 0}}},
    {4, "v3_3.dwb", 0, {}, {{"h", 0}, {"a", 0}, {"b", 0}, {"c", 0}, {"d", 0}, {"e", U}, {"f", U}}},
    {1, "v3_4.dwb", 0, {}, {{"l", E1}, {"l1", 0}, {"d", 0}}},
    {1, "v3_5.dwb", 1, {{2, 1}}, {{"l", 0}, {"d1", 0}, {"d2", 0}}},
    {1, "v3_6.dwb", 1, {{2, 1}}, {{"l", 0}, {"d1", 0}, {"d2", 0}, {"d3", 0}}},
    {1, "v3_7.dwb", 1, {{2, 0}}, {{"l", 0}, {"d", 0}, {"x1", U}, {"x2", U}}},
    {1, "v3_8.dwb", 1, {{2, 0}}, {{"l", 0}, {"d", 0}, {"r", 0}, {"x", U}}},
    {2, "v3_9.dwb", 0, {}, {{"c", 0}, {"a", 0}, {"b", 0}}},
    {1, "v3_10.dwb", 0, {}, {{"h", 0}, {"d1", 0}, {"d2", 0}}},
    {1, "v3_11.dwb", 0, {}, {{"l", E1}, {"l1", 0}, {"d", 0}, {"x", U}}},
    {2, "v3_12.dwb", 0, {}, {{"h", E3}, {"h1", 0}, {"l", 0}, {"b", 0}}},
    {2, "v3_13.dwb", 0, {}, {{"r", 0}, {"ang", H}, {"l", H}}},
    {1, "v3_13.dwb", 0, {}, {{"r", 0}, {"r1", H}, {"a1", H}, {"a2", H}, {"a", H}}},
    {2, "v3_15.dwb", 0, {}, {{"x", 0}, {"ang", H}, {"l", H}}},
    {1, "v3_15.dwb", 0, {}, {{"x", 0}, {"r1", H}, {"a1", H}, {"a2", H}, {"a", H}}},
    {1, "v3_17.dwb", 0, {}, {{"d", 0}, {"l", 0}, {"x1", 0}, {"x2", 0}, {"x3", 0}, {"x4", 0}, {"r1", 0}, {"r2", 0},
                            {"typ", 0}}},
    {1, "v3_18.dwb", 0, {}, {{"d", 0}, {"l", 0}, {"l1", E1}, {"a", 0}, {"l2", 0}, {"d2", 0}, {"typ", 0}}},
};

// Needs a valid type. The limit of 9 matters for a row that fills the whole array, such as the one
// with d to typ, because it has no null label to stop at.
int count_of(int type)
{
    int n = 0;
    while (n < 9 && kTypes[type].params[n].label) n++;
    return n;
}

bool valid_type(int type) { return type >= 0 && type < PRIM_TYPE_COUNT; }

}  // namespace

// Sums the parameter counts of the types before this one: the first three types have 3, 2 and 4
// parameters, so type 3 starts at record 9. A type past the end gives the total, a negative one 0.
int prim_first_record(int type)
{
    int first = 0;
    for (int t = 0; t < type && t < PRIM_TYPE_COUNT; t++) first += count_of(t);
    return first;
}

// Sets the whole table to its starting state: labels and flags from kTypes, all values zero and
// marked as not given. Anything stored by prim_params_store is lost.
void prim_defaults_start()
{
    // A later call clears the array in place, so the pointer to it stays the same.
    if (!prim_defaults) prim_defaults = (PrimitiveParam*)calloc(PRIM_RECORD_COUNT, sizeof(PrimitiveParam));
    else memset(prim_defaults, 0, PRIM_RECORD_COUNT * sizeof(PrimitiveParam));
    if (!prim_defaults) return;
    // r runs on across the types without a gap, the same layout prim_first_record computes.
    // PRIM_RECORD_COUNT has to cover the sum of all counts, so a new parameter in kTypes must be
    // matched there.
    int r = 0;
    for (int t = 0; t < PRIM_TYPE_COUNT; t++)
        for (int k = 0; k < count_of(t); k++, r++) {
            const ParamDef& d = kTypes[t].params[k];
            PrimitiveParam& p = prim_defaults[r];
            snprintf(p.label, sizeof p.label, "%s", d.label);
            p.unsigned_ok = (d.flags & U) ? 1 : 0;
            p.edit_hidden = (d.flags & H) ? 1 : 0;
            p.edit_action = (d.flags & E1) ? 1 : (d.flags & E3) ? 3 : 0;
        }
}

// Fills params with the type's data and its own copies of the records and checks, to be released
// with prim_params_free. Returns -1 for an unknown type or when the records can't be allocated.
int prim_params_init(PrimitiveParams* params, int type)
{
    // The old pointers are overwritten, not freed, so a structure already in use must go through
    // prim_params_free first. After the -1 for a bad type everything is zero and freeing it does
    // no harm.
    memset(params, 0, sizeof *params);
    if (!valid_type(type)) return -1;
    if (!prim_defaults) prim_defaults_start();
    const TypeDef& t = kTypes[type];
    params->type = type;
    params->n_params = count_of(type);
    params->n_checks = t.n_checks;
    params->solid_kind = t.kind;
    snprintf(params->picture, sizeof params->picture, "%s", t.picture);
    params->params = (PrimitiveParam*)calloc((size_t)params->n_params, sizeof(PrimitiveParam));
    if (!params->params) return -1;
    if (prim_defaults)
        memcpy(params->params, prim_defaults + prim_first_record(type), params->n_params * sizeof(PrimitiveParam));
    if (t.n_checks) {
        params->checks = (PrimitiveCheck*)calloc((size_t)t.n_checks, sizeof(PrimitiveCheck));
        // Without the array the count drops to 0, which keeps prim_failed_check from reading
        // through a null pointer.
        if (params->checks) memcpy(params->checks, t.checks, t.n_checks * sizeof(PrimitiveCheck));
        else params->n_checks = 0;
    }
    return 0;
}

// Makes the values of params the defaults that the next prim_params_init of this type starts from.
// Whole records are copied, labels and flags included.
void prim_params_store(const PrimitiveParams* params, int type)
{
    // The count must match exactly: a longer list would run over the records of the next type.
    // Only the count is compared, not params->type, so passing the right type is up to the caller.
    if (!valid_type(type) || !params->params || !prim_defaults || params->n_params != count_of(type)) return;
    memcpy(prim_defaults + prim_first_record(type), params->params, params->n_params * sizeof(PrimitiveParam));
}

// The pointers are cleared, so a second call is harmless. The counts stay as they were; the
// structure needs prim_params_init before it is used again.
void prim_params_free(PrimitiveParams* params)
{
    free(params->params);
    free(params->checks);
    params->params = nullptr;
    params->checks = nullptr;
}

// Reads the option bits out of the last parameter, which has that role only in the types whose
// list ends in "typ".
int prim_option_bits(const PrimitiveParams* params)
{
    if (params->n_params < 1 || !params->params) return 0;
    double v = params->params[params->n_params - 1].value;
    // The dialog stores the bits plus 0.1, so cutting off the fraction gives them back: 5.1
    // becomes 5. The upper limit keeps the conversion within int; not-a-number, zero and negative
    // values mean no options.
    return std::isfinite(v) && v > 0 && v < 1e6 ? (int)v : 0;
}

// Returns the index of the first check that fails, or -1 when all hold. values is indexed like
// params->params and must be filled for hidden parameters too.
int prim_failed_check(const PrimitiveParams* params, const double* values)
{
    for (int k = 0; k < params->n_checks; k++) {
        const PrimitiveCheck& c = params->checks[k];
        // The smaller value must stay at least 0.01 below the larger: 9.98 against 10 passes,
        // 9.995 against 10 fails, and so do equal values.
        if (values[c.smaller] + 0.01 > values[c.larger]) return k;
    }
    return -1;
}

// The rule for a single value, independent of the others. Zero and negative numbers pass only for
// parameters with unsigned_ok.
int prim_value_valid(int type, int index, const PrimitiveParam* p, double v)
{
    if (!std::isfinite(v)) return 0;
    // Comes before the unsigned_ok test, so this range applies whatever the flag says. Both ends
    // stay clear of zero and of a full turn.
    if (type == PRIM_RING_SWEEP && index == 0) return v >= 0.02 && v <= 359.99;
    if (p->unsigned_ok) return 1;
    return v >= 0.02;
}

// Nothing is put between the data directory and vol3, so sys_data_dir has to bring its own
// trailing separator.
void prim_picture_path(const PrimitiveParams* params, char* out, int size)
{
    snprintf(out, (size_t)size, "%svol3\\%s", sys_data_dir, params->picture);
}

// ------------------------------------------------------------ the dialogs

namespace {

using namespace ed_input;

// One run of a parameter dialog: the form, the field of each parameter (-1
// where not shown), the pick buttons and the closing buttons.
struct PrimForm {
    // The caller's structure, not owned here. Its values stay untouched until store_values, so
    // leaving the dialog needs no undoing.
    PrimitiveParams* params;
    // 0 when creating. Any other value hides the edit_hidden parameters and offers the profile
    // button in place of the colour; 2 also gives that button the focus.
    int edit;
    DialogForm* f = nullptr;
    int field[9];
    int pick_distance = -1, take_one = -1, take_all = -1, colour = -1, sample = -1, profile = -1;
    int colour_value = 1;
    // Updated whenever a field passes its check or values come from a solid. OptionForm::show uses
    // it to refill a field that is enabled again.
    double cur[9];      // what the fields propose, before OK takes it
    bool cur_has[9];
    DialogButtons b{};
    char fired_text[DLG_TEXT_SIZE] = "";

    bool shown(int k) const { return field[k] >= 0; }
    int focused_param() const
    {
        // Finds the parameter that the distance and single value buttons should fill. A disabled
        // field doesn't count, even if it holds the focus; -1 means there is no target.
        for (int k = 0; k < params->n_params; k++)
            if (shown(k)) {
                DialogItem* it = dlg_item_at(f, field[k]);
                if (it && (it->flags & DLG_F_FOCUS) && !(it->flags & DLG_F_DISABLED)) return k;
            }
        return -1;
    }
    // Passing the field's own index as the last argument rewrites that item; add_fields passes -1
    // there to get a new one.
    void set_text(int k, const char* text) { dlg_add_field(&f, nullptr, text, 0, 0, 0, 0, 0, field[k]); }
    void show_value(int k, double v)
    {
        char t[64];
        snprintf(t, sizeof t, "%g", v);
        set_text(k, t);
    }
};

// The picture of the type, or the note that it is missing.
void add_picture(DialogForm** f, const PrimitiveParams* params)
{
    char path[400];
    prim_picture_path(params, path, sizeof path);
    FILE* test = fopen(path, "rb");
    if (test) {
        fclose(test);
        dlg_add_picture(f, path, 300, 220, 0, 0, 0, -1);
    } else {
        char text[600];
        msg_format(text, sizeof text, MSG(4920), "s", path);
        dlg_add_text(f, text, 50, -1);
    }
}

// The fields, from first to last parameter; hidden ones keep -1.
void add_fields(PrimForm& pf, int shown_count)
{
    PrimitiveParams* p = pf.params;
    bool first = true;
    for (int k = 0; k < 9; k++) pf.field[k] = -1;
    for (int k = 0; k < p->n_params && k < 9; k++) {
        pf.cur[k] = p->params[k].value;
        pf.cur_has[k] = p->params[k].has_value != 0;
    }
    // The fields are one group, so that their boxes line up whatever the
    // lengths of their labels.
    auto shown = [&](int k) { return !(pf.edit && (p->params[k].edit_hidden & 1)); };
    // The group size must be known before the first field is added, hence the separate counting
    // pass. In an edit of the type with r, ang and l only r is shown, so the group is 1; when
    // creating it is 3.
    int group = 0, position = 0;
    for (int k = 0; k < shown_count; k++) group += shown(k);
    for (int k = 0; k < shown_count; k++) {
        const PrimitiveParam& q = p->params[k];
        if (!shown(k)) continue;
        char t[64] = "";
        // A parameter that never got a value starts as an empty field instead of showing 0.
        if (q.has_value) snprintf(t, sizeof t, "%g", q.value);
        pf.field[k] = dlg_add_field(&pf.f, q.label, t, 15, 0, group, ++position, first ? DLG_F_FOCUS : 0, -1);
        first = false;
    }
}

void add_pick_buttons(PrimForm& pf)
{
    dlg_add_row_break(&pf.f);
    pf.pick_distance = dlg_add_button(&pf.f, 3, msg_text(MSG(4921)), "", 0, 0, 3, 1, 0, -1);
    pf.take_one = dlg_add_button(&pf.f, 3, msg_text(MSG(4927)), "", 0, 0, 3, 2, 0, -1);
    pf.take_all = dlg_add_button(&pf.f, 3, msg_text(MSG(4928)), "", 0, 0, 3, 3, 0, -1);
}

void add_closing_buttons(PrimForm& pf)
{
    dlg_add_row_break(&pf.f);
    if (pf.edit) {
        pf.profile = dlg_add_button(&pf.f, 3, msg_text(MSG(4925)), "", 0, 0, 1, 1,
                                    pf.edit == 2 ? DLG_F_FOCUS : 0, -1);
    } else {
        // A colour below 1 in the drawing header is replaced by 1. The choice goes back to the
        // header only in store_values.
        pf.colour_value = drw_header[DRW_HDR_COLOUR] >= 1 ? drw_header[DRW_HDR_COLOUR] : 1;
        pf.colour = dlg_add_button(&pf.f, 3, msg_text(MSG(4949)), "", 0, 0, 1, 1, 0, -1);
        pf.sample = dlg_add_sample(&pf.f, 1, pf.colour_value, -1);
        dlg_attach_label(&pf.f, pf.sample, pf.colour);
    }
    pf.b = add_ok_back_cancel(&pf.f, 0);
}

// Reads and checks field k; 1 with *out set.
int take_field(PrimForm& pf, int k, int fired, int advance, double* out)
{
    const PrimitiveParams* p = pf.params;
    const PrimitiveParam& q = p->params[k];
    char text[DLG_TEXT_SIZE];
    if (fired == pf.field[k]) snprintf(text, sizeof text, "%s", pf.fired_text);
    double v = q.value;
    // bounds selects the limits in force: 1 the lower one, 3 both, 0 none. They repeat the ranges
    // of prim_value_valid and must be changed together with it.
    double lo = 0.02, hi = 0;
    int bounds = 1;
    if (p->type == PRIM_RING_SWEEP && k == 0) hi = 359.99, bounds = 3;
    else if (q.unsigned_ok) bounds = 0;
    int ok = dlg_check_real_field(pf.f, fired, pf.field[k], q.label, &v, msg_text(MSG(4923)), text, lo, hi,
                                  bounds, 0, 0);
    // Asks the common rule once more on the number read, which also turns away infinities and
    // not-a-number for parameters without bounds.
    if (ok && !prim_value_valid(p->type, k, &q, v)) {
        dlg_message(msg_text(MSG(4923)), 0);
        ok = 0;
    }
    if (!ok) return 0;
    *out = v;
    // Only the proposal changes here. *out and cur are left alone when the check fails.
    pf.cur[k] = v;
    pf.cur_has[k] = true;
    // Moves the focus on after an entry in this very field: to the next field that is shown and
    // enabled, or to OK after the last. The check made by OK passes advance 0 and leaves the focus
    // where it is.
    if (advance && fired == pf.field[k]) {
        int next = -1;
        for (int j = k + 1; j < p->n_params && next < 0; j++)
            if (pf.shown(j) && !(dlg_item_at(pf.f, pf.field[j])->flags & DLG_F_DISABLED)) next = j;
        dlg_set_item_flags(pf.f, next >= 0 ? pf.field[next] : pf.b.ok, DLG_F_FOCUS);
    }
    return 1;
}

// The buttons every parameter dialog shares: the distance pick, values from
// a solid and the colour.  true when the item was one of them.
bool shared_buttons(PrimForm& pf, int item, int* option_bits)
{
    PrimitiveParams* p = pf.params;
    if (item == pf.pick_distance || item == pf.take_one) {
        // Both buttons need a target field, so the user has to be in one before pressing them.
        int k = pf.focused_param();
        if (k < 0) {
            dlg_message(msg_text(MSG(4922)), 0);
            return true;
        }
        char text[DLG_TEXT_SIZE] = "";
        if (item == pf.pick_distance) {
            dlg_pick_distance(text);
        } else if (prim_take_value(text, p, k) == -1) {
            dlg_message(msg_text(MSG(4929)), 0);
            return true;
        }
        // An empty text means nothing was picked, and the field keeps what it has.
        if (text[0]) pf.set_text(k, text);
        // A pick broken off in the drawing must not end the dialog as well, so the input state is
        // reset before the loop goes on. The colour choice below does the same.
        sys_go_on = 1;
        inp_break = inp_back = 0;
        return true;
    }
    if (item == pf.take_all) {
        double values[9];
        // Starts from the stored values, so an entry that prim_take_values doesn't fill is still
        // defined.
        for (int k = 0; k < p->n_params; k++) values[k] = p->params[k].value;
        int got = prim_take_values(p, values);
        sys_go_on = 1;
        inp_break = inp_back = 0;
        if (got == -1) {
            dlg_message(msg_text(MSG(4929)), 0);
            return true;
        }
        if (got == 1) {
            // Hidden parameters get the proposal too, but have no field to show it in.
            // store_values writes only the parameters marked in take, so theirs stay as they were.
            for (int k = 0; k < p->n_params; k++) {
                pf.cur[k] = values[k];
                pf.cur_has[k] = true;
                if (pf.shown(k)) pf.show_value(k, values[k]);
            }
            // Null in the plain dialog. In the option dialogs the last value carries the bits,
            // which the caller then masks and shows.
            if (option_bits) {
                double typ = values[p->n_params - 1];
                *option_bits = std::isfinite(typ) && typ > 0 ? (int)typ : 0;
            }
            dlg_set_item_flags(pf.f, pf.b.ok, DLG_F_FOCUS);
        }
        return true;
    }
    if (item == pf.colour) {
        int c = lev_choose_colour();
        if (sys_go_on && c > 0) {
            pf.colour_value = c;
            dlg_add_sample(&pf.f, 1, c, pf.sample);
        }
        sys_go_on = 1;
        inp_break = inp_back = 0;
        return true;
    }
    return false;
}

// Stores the values of OK: the change of the edit-action parameter first.
void store_values(PrimForm& pf, const double* values, const bool* take, int report, double* out_change,
                  int* out_action)
{
    PrimitiveParams* p = pf.params;
    // Has to run before the loop that overwrites the values, since the change is new minus old: 50
    // edited to 62.5 reports 12.5. Differences under 0.001 count as no change. Both outputs must
    // be given, otherwise nothing is reported.
    if (report && out_change && out_action) {
        *out_change = 0;
        *out_action = 0;
        for (int k = 0; k < p->n_params; k++) {
            if (!take[k] || !p->params[k].edit_action) continue;
            double change = values[k] - p->params[k].value;
            if (std::fabs(change) >= 0.001) {
                *out_change = change;
                *out_action = p->params[k].edit_action;
            }
        }
    }
    // Parameters not taken, hidden or disabled, keep their old value and has_value.
    for (int k = 0; k < p->n_params; k++)
        if (take[k]) {
            p->params[k].value = values[k];
            p->params[k].has_value = 1;
        }
    // The chosen colour becomes the drawing's current one only when a primitive is created, and
    // only through OK.
    if (!pf.edit) drw_header[DRW_HDR_COLOUR] = pf.colour_value;
}

// The checks of OK common to all types: every shown, enabled field valid.
bool take_all_fields(PrimForm& pf, int item, double* values, bool* take)
{
    PrimitiveParams* p = pf.params;
    // All entries are filled before any field is checked, so that later checks can also read
    // hidden and disabled parameters. take marks the ones OK may change.
    for (int k = 0; k < p->n_params; k++) {
        values[k] = p->params[k].value;
        take[k] = pf.shown(k) && !(dlg_item_at(pf.f, pf.field[k])->flags & DLG_F_DISABLED);
    }
    // Stops at the first bad field; take_field deals with the message, so the caller only has to
    // keep the dialog open.
    for (int k = 0; k < p->n_params; k++)
        if (take[k] && !take_field(pf, k, item, 0, &values[k])) return false;
    return true;
}

// The dialog loop shared by the three dialogs: on_item takes the items of
// its own dialog (true when taken), after_take_all shows what the values
// from a solid changed, on_ok checks and stores (true closes).
template <class OnItem, class AfterTake, class OnOk>
int run_form(PrimForm& pf, int* option_bits, OnItem on_item, AfterTake after_take_all, OnOk on_ok)
{
    // result becomes 1 only through the profile button, which stores nothing. It is 0 after OK and
    // also after the user left, so the return value alone doesn't tell those two apart.
    int run = 2, item, value, result = 0;
    while (dlg_run(&run, pf.f, &item, &value, pf.fired_text)) {
        if (run != 1) continue;
        // A value of -1 means the item was not actually triggered, and the branches below that act
        // on an item ask for fired.
        bool fired = value != -1;
        if (left_dialog(pf.b, item, fired, &run)) continue;
        if (fired && pf.profile >= 0 && item == pf.profile) {
            result = 1;
            run = 0;
            continue;
        }
        // The callback runs after every press of the take-all button, whether or not values came.
        if (fired && shared_buttons(pf, item, option_bits)) {
            if (item == pf.take_all) after_take_all();
            continue;
        }
        if (fired && on_item(item)) continue;
        bool taken = false;
        // Finishing a field checks it at once and moves the focus, but a bad value doesn't block
        // the others: OK checks every field again.
        for (int k = 0; k < pf.params->n_params && !taken; k++)
            if (fired && pf.shown(k) && item == pf.field[k]) {
                double v;
                take_field(pf, k, item, 1, &v);
                taken = true;
            }
        if (taken) continue;
        if (fired && item == pf.b.ok && sys_go_on) {
            if (on_ok(item)) {
                run = 0;
                continue;
            }
            // OK was refused, so the go-on state is restored and the loop continues with the
            // entries as they are.
            sys_go_on = 1;
        }
        if (run) dlg_check_cancel(&run, item, pf.b.back, 1);
    }
    return result;
}

// A dialog with option boxes (types 17 and 18): the boxes, the bit each
// sets, the bit it excludes, and which bits enable each field.
struct OptionForm {
    int n_boxes;
    int box[4];
    int bit[4];
    int excludes[4];
    int enable[9];   // bits of which one enables the field; 0 always enabled
    int bits;

    // The boxes and the fields after the bits changed from before (all
    // fields with a bit when before is -1); a disabled field shows nothing.
    void show(PrimForm& pf, int before)
    {
        // The boxes are redrawn each time because switching one on may have cleared another.
        for (int i = 0; i < n_boxes; i++) dlg_set_button(pf.f, (bits & bit[i]) ? DLG_F_CHECKED : 0, box[i]);
        // The last parameter holds the bits themselves and has no field, so it is left out.
        for (int k = 0; k < pf.params->n_params - 1; k++) {
            if (!enable[k] || !pf.shown(k)) continue;
            bool on = (bits & enable[k]) != 0;
            // A field whose state didn't change is skipped, which keeps the text in it. With
            // before at -1 every dependent field is rewritten.
            if (before != -1 && on == ((before & enable[k]) != 0)) continue;
            char t[64] = "";
            if (on && pf.cur_has[k]) snprintf(t, sizeof t, "%g", pf.cur[k]);
            pf.set_text(k, t);
            dlg_set_item_flags(pf.f, pf.field[k], on ? 0 : DLG_F_DISABLED);
        }
    }
    // Takes a press on one of the boxes; false lets run_form try the item elsewhere.
    bool toggle(PrimForm& pf, int item)
    {
        for (int i = 0; i < n_boxes; i++)
            if (item == box[i]) {
                int before = bits;
                bits ^= bit[i];
                // Only switching on clears the excluded bit, so both boxes of a pair may be off.
                // On the shaft, choosing the start fillet drops the start chamfer and leaves the
                // end options alone.
                if (bits & bit[i]) bits &= ~excludes[i];
                show(pf, before);
                return true;
            }
        return false;
    }
};

// Builds the form of a dialog with option boxes.
void open_option_form(PrimForm& pf, OptionForm& of, int first_box_message)
{
    PrimitiveParams* p = pf.params;
    pf.f = dlg_new(msg_text(MSG(2852)));
    add_picture(&pf.f, p);
    dlg_add_row_break(&pf.f);
    // The captions are consecutive messages, so box i, bit i and message first_box_message + i
    // must keep the same order.
    for (int i = 0; i < of.n_boxes; i++)
        of.box[i] = dlg_add_button(&pf.f, 1, "", msg_text(first_box_message + i), 0, 0, 1, 1,
                                   (of.bits & of.bit[i]) ? DLG_F_CHECKED : 0, -1);
    // One field fewer than parameters: the bits are shown as boxes, not as a number.
    add_fields(pf, p->n_params - 1);
    for (int k = 0; k < p->n_params - 1; k++)
        if (pf.shown(k)) dlg_set_item_column(pf.f, pf.field[k], 1);
    add_pick_buttons(pf);
    dlg_set_item_column(pf.f, pf.pick_distance, 1);
    dlg_set_item_column(pf.f, pf.take_one, 1);
    dlg_set_item_column(pf.f, pf.take_all, 1);
    add_closing_buttons(pf);
    // add_fields made all fields enabled and filled; this first pass blanks and disables those
    // whose option is off. It needs both the boxes and the fields to exist.
    of.show(pf, -1);
}

// Runs a dialog with option boxes; fits checks the taken values (0 or the
// message of the failure).
template <class Fits>
int run_option_form(PrimForm& pf, OptionForm& of, int report, double* out_change, int* out_action, Fits fits)
{
    PrimitiveParams* p = pf.params;
    int taken_bits = of.bits;
    int result = run_form(
        pf, &taken_bits, [&](int item) { return of.toggle(pf, item); },
        [&] {
            // The values from a solid came with its option bits.
            of.bits = taken_bits & (p->type == PRIM_SHAFT ? 15 : 7);
            of.show(pf, -1);
        },
        [&](int item) {
            double values[9];
            bool take[9];
            // Disabled fields are not checked, so an old value under an option that is off can't
            // hold up OK.
            if (!take_all_fields(pf, item, values, take)) return false;
            int message = fits(values, of.bits);
            if (message) {
                dlg_message(msg_text(message), 0);
                return false;
            }
            // The 0.1 keeps the stored number just above the whole bits, so the conversion in
            // prim_option_bits can't land one too low: 6 is stored as 6.1 and read as 6. take is
            // set by hand because this parameter has no field.
            values[p->n_params - 1] = of.bits + 0.1;
            take[p->n_params - 1] = true;
            store_values(pf, values, take, report, out_change, out_action);
            return true;
        });
    return result;
}

}  // namespace

// Returns 1 when the user asked for the profile, else 0. params must come from prim_params_init,
// as its type picks the dialog and its arrays are used directly. Both outputs may be null and are
// zeroed first, so they also hold 0 when the user leaves.
int prim_dialog(PrimitiveParams* params, int edit, int report, double* out_change, int* out_action)
{
    if (out_change) *out_change = 0;
    if (out_action) *out_action = 0;
    if (params->type == PRIM_SHAFT) return prim_dialog_shaft(params, edit, report, out_change, out_action);
    if (params->type == PRIM_HOLE) return prim_dialog_hole(params, edit, report, out_change, out_action);
    PrimForm pf;
    pf.params = params;
    pf.edit = edit;
    pf.f = dlg_new(msg_text(MSG(2852)));
    add_picture(&pf.f, params);
    dlg_add_row_break(&pf.f);
    add_fields(pf, params->n_params);
    add_pick_buttons(pf);
    add_closing_buttons(pf);
    return run_form(
        pf, nullptr, [](int) { return false; }, [] {},
        [&](int item) {
            double values[9];
            bool take[9];
            if (!take_all_fields(pf, item, values, take)) return false;
            // The comparison runs over all values, with the stored ones standing in for hidden
            // parameters. The message names the two labels of the first pair that fails.
            int failed = prim_failed_check(params, values);
            if (failed >= 0) {
                const PrimitiveCheck& c = params->checks[failed];
                char text[200];
                msg_format(text, sizeof text, MSG(4924), "ss", params->params[c.smaller].label,
                           params->params[c.larger].label);
                dlg_message(text, 0);
                return false;
            }
            store_values(pf, values, take, report, out_change, out_action);
            return true;
        });
}

// The shaft's dialog, with a chamfer or a fillet at each end, or neither. It can be called
// directly or through prim_dialog, with the same outputs and result.
int prim_dialog_shaft(PrimitiveParams* params, int edit, int report, double* out_change, int* out_action)
{
    if (out_change) *out_change = 0;
    if (out_action) *out_action = 0;
    PrimForm pf;
    pf.params = params;
    pf.edit = edit;
    // bit and excludes run in step with the four boxes, and enable with the parameters d to r2. A
    // zero in enable keeps d and l open whatever the options.
    OptionForm of{4,
                  {},
                  {PRIM_SHAFT_CHAMFER_START, PRIM_SHAFT_FILLET_START, PRIM_SHAFT_CHAMFER_END, PRIM_SHAFT_FILLET_END},
                  {PRIM_SHAFT_FILLET_START, PRIM_SHAFT_CHAMFER_START, PRIM_SHAFT_FILLET_END, PRIM_SHAFT_CHAMFER_END},
                  // d, l, x1, x2, x3, x4, r1, r2
                  {0, 0, PRIM_SHAFT_CHAMFER_START, PRIM_SHAFT_CHAMFER_START, PRIM_SHAFT_CHAMFER_END,
                   PRIM_SHAFT_CHAMFER_END, PRIM_SHAFT_FILLET_START, PRIM_SHAFT_FILLET_END},
                  prim_option_bits(params) & 15};
    open_option_form(pf, of, MSG_SPAN(5911, 4));
    return run_option_form(pf, of, report, out_change, out_action, [](const double* v, int bits) {
        // a and c are the lengths the two ends take up along the shaft, b and e their depths from
        // the outside. A fillet uses its radius for both, an end without an option counts as 0.
        double d = v[0], l = v[1];
        double a = (bits & PRIM_SHAFT_CHAMFER_START) ? v[2] : (bits & PRIM_SHAFT_FILLET_START) ? v[6] : 0;
        double b = (bits & PRIM_SHAFT_CHAMFER_START) ? v[3] : (bits & PRIM_SHAFT_FILLET_START) ? v[6] : 0;
        double c = (bits & PRIM_SHAFT_CHAMFER_END) ? v[4] : (bits & PRIM_SHAFT_FILLET_END) ? v[7] : 0;
        double e = (bits & PRIM_SHAFT_CHAMFER_END) ? v[5] : (bits & PRIM_SHAFT_FILLET_END) ? v[7] : 0;
        // With d 20, l 50, a start chamfer of 2 by 3 and an end fillet of 5, the ends take 7 of at
        // most 49.99, and depths 3 and 5 stay under 9.99. An end fillet of 10 would be refused,
        // since the depth must stay 0.01 short of half the diameter.
        bool ok = l - 0.01 >= a + c && b <= d / 2 - 0.01 && e <= d / 2 - 0.01;
        return ok ? 0 : MSG(5915);
    });
}

// The hole's dialog, built like the shaft's but with three boxes. Countersink and counterbore
// exclude each other; the point combines with either and enables no field.
int prim_dialog_hole(PrimitiveParams* params, int edit, int report, double* out_change, int* out_action)
{
    if (out_change) *out_change = 0;
    if (out_action) *out_action = 0;
    PrimForm pf;
    pf.params = params;
    pf.edit = edit;
    OptionForm of{3,
                  {},
                  {PRIM_HOLE_COUNTERSINK, PRIM_HOLE_COUNTERBORE, PRIM_HOLE_POINT, 0},
                  {PRIM_HOLE_COUNTERBORE, PRIM_HOLE_COUNTERSINK, 0, 0},
                  // d, l, l1, a, l2, d2
                  {0, 0, 0, PRIM_HOLE_COUNTERSINK, PRIM_HOLE_COUNTERBORE, PRIM_HOLE_COUNTERBORE},
                  prim_option_bits(params) & 7};
    open_option_form(pf, of, MSG_SPAN(5916, 3));
    return run_option_form(pf, of, report, out_change, out_action, [](const double* v, int bits) {
        double d = v[0], l = v[1], l1 = v[2], a = v[3], l2 = v[4], d2 = v[5];
        bool ok = true;
        // Each test applies only while its option is on, so the values behind a box that is off
        // don't matter. The countersink's a must stay 0.01 below both l and l1.
        if (bits & PRIM_HOLE_COUNTERSINK) ok = a <= l - 0.01 && a <= l1 - 0.01;
        // With d 10 and l 30 a counterbore needs d2 of at least 10.01 and l2 of at most 29.99.
        if (bits & PRIM_HOLE_COUNTERBORE) ok = d2 >= d + 0.01 && l2 <= l - 0.01;
        return ok ? 0 : MSG(5919);
    });
}
