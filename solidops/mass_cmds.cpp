/*
 * Runs the volume, area and moment of inertia commands on picked solids and the dialogs around
 * them. A command has the user pick parts through bool_pick_host, sums the kernel's figures over
 * the solids in drawing units, and hands the total to a result dialog that converts it to metric
 * and inch units. Volume and inertia first ask for an accuracy, and their result dialogs can open
 * a density dialog fed by the material table in ro.dat. Control travels in shared globals: Back
 * and Cancel both clear sys_go_on and set inp_back or inp_break. A caller that handles Back has to
 * clear inp_back and set sys_go_on again before it goes on.
 */
#include "solidops/mass_cmds.h"

#include <fcntl.h>
#include <io.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_output.h"
#include "solid3d/input/sol_point.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/view/v3d_view.h"
#include "solidops/bool_cmd.h"
#include "solidops/kernel/bool_kernel.h"
#include "solidops/mass_props.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "core/msg_format.h"
#include "core/util_text.h"

// Kept apart so that the volume and the inertia command each remember their own last choice
// between runs.
int mass_accuracy = 200;
int mass_accuracy_inertia = 200;

namespace {

// Pounds per kilogram.
const double kLb = 2.2046224760379585;
// More material lines than any table needs is bad data.
const int kMaxMaterials = 10000;

// Density text shared by the volume and inertia dialogs. It outlives the dialog, so the next one
// opens with the last material clicked or value accepted, even if that dialog was left by Back.
char density_text[64] = "";

// Item ids from dlg_add_button, compared with the item that dlg_run reports.
struct Buttons {
    int ok, back, cancel;
};

// ok_default is 0 in the dialogs whose material button takes the focus at the start.
Buttons add_buttons(DialogForm** f, int ok_default)
{
    dlg_add_row_break(f);
    Buttons b;
    b.ok = dlg_add_button(f, 3, msg_text(MSG(2853)), "", 0, 0, 3, 1, ok_default ? DLG_F_FOCUS : 0, -1);
    b.back = dlg_add_button(f, 3, msg_text(MSG(2839)), "", 0, 0, 3, 2, 0, -1);
    b.cancel = dlg_add_button(f, 3, msg_text(MSG(2837)), "", 0, 0, 3, 3, 0, -1);
    return b;
}

void close_form(DialogForm* f, int* run)
{
    // A form already closed has run at 0, so a second call does nothing.
    if (!*run) return;
    *run = 0;
    int i, v;
    char t[DLG_TEXT_SIZE];
    // One more dlg_run with run at 0 lets the dialog code see the close. Callers break out right
    // after, otherwise their loop condition would run the closed form again.
    dlg_run(run, f, &i, &v, t);
}

// Back and Cancel as every dialog here takes them; true when it closed.
bool left(DialogForm* f, const Buttons& b, int item, int* run)
{
    if (item != b.back && item != b.cancel) return false;
    // sys_go_on alone can't tell Back from Cancel, so one of the two flags is set with it. Callers
    // test inp_back to step back one stage and let inp_break end the command.
    sys_go_on = 0;
    (item == b.cancel ? inp_break : inp_back) = 1;
    close_form(f, run);
    return true;
}

void redraw(DialogForm* f)
{
    // A mode variable of its own keeps the caller's run at 1, and whatever this pass reports is
    // dropped.
    int m = 4, i, v;
    char t[DLG_TEXT_SIZE];
    dlg_run(&m, f, &i, &v, t);
}

void drain_selection()
{
    // The flags and the counter are cleared together so that they keep agreeing.
    for (SolidRecord* s = sol_list_head; s; s = s->next) s->selected = 0;
    sol_selected_count = 0;
}

int select_solids(int msg)
{
    // Parts left selected by an earlier pick would otherwise be added into the new total.
    drain_selection();
    // With no pick function installed, clearing sys_go_on ends the calling command as a Cancel
    // would, but with neither inp flag set.
    if (!bool_pick_host.select) {
        sys_go_on = 0;
        return -1;
    }
    return bool_pick_host.select(msg_text(msg), 18);
}

// The selected root parts, in selection order (newest first).
std::vector<SolidRecord*> selected_roots()
{
    std::vector<SolidRecord*> out;
    // A selected part that isn't its solid's root is skipped, so one solid can't enter the list
    // twice. mass_area_cmd instead maps parts to their root.
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (s->selected && (!s->root || s->root == s)) out.push_back(s);
    return out;
}

}  // namespace

// ----------------------------------------------------------- materials

int mass_load_materials(const char* path, std::vector<std::string>* names, std::vector<double>* densities,
                        int* bad_line)
{
    // Returns 0 when the whole table was read, 1 when it is malformed and -1 when the file can't
    // be opened. Both vectors are empty on the last two, and bad_line is written only once the
    // file is open.
    names->clear();
    densities->clear();
    int fd = _open(path, _O_RDONLY | _O_BINARY);
    if (fd < 0) return -1;
    con_load_text(1, fd, 4096);
    // The reader reports through these globals, so they start from a known state. A leftover
    // con_error would make the load fail at once.
    sys_go_on = 1;
    con_line_no = 0;
    con_error = 0;
    char line[CON_LINE_SIZE];
    con_read_line(1, fd, line);
    int pos = 0;
    int32_t count = 0;
    if (!sys_go_on) con_error = 1;
    if (!con_error) con_field_int(line, &pos, ';', &count);
    // The count steers the loop below, so zero, negative and oversized values are refused before
    // any entry is read.
    if (!con_error && (count <= 0 || count > kMaxMaterials)) con_error = 1;
    for (int i = 0; i < count && !con_error; i++) {
        con_read_line(1, fd, line);
        // A read that clears sys_go_on before count entries are in means the table is shorter than
        // it claims. With a count of 3 and two entries, the whole load fails rather than returning
        // two materials.
        if (!sys_go_on) {
            con_error = 1;
            break;
        }
        pos = 0;
        char name[CON_LINE_SIZE] = "";
        // Starts outside the accepted range, so a density that was never filled in can't pass the
        // check below.
        double rho = -1;
        con_field_text(line, &pos, ';', name);
        if (!con_error) con_field_real(line, &pos, ';', &rho);
        if (!con_error && !con_real_within(rho, 0, DBL_MAX)) con_error = 1;
        if (con_error) break;
        names->push_back(name);
        densities->push_back(rho);
    }
    // The outcome and line number are taken before the cleanup, which uses the same reader and
    // resets con_error.
    int failed = con_error != 0;
    *bad_line = con_line_no;
    con_load_text(0, fd, 0);
    _close(fd);
    // A bad table must not look like a user's Cancel to the dialogs that run next, so both globals
    // go back to normal even on failure.
    con_error = 0;
    sys_go_on = 1;
    if (failed) {
        // Entries read before the bad line are dropped too: the caller gets the full table or
        // nothing.
        names->clear();
        densities->clear();
        return 1;
    }
    return 0;
}

int mass_read_materials(double* density)
{
    // First use in this session; later calls keep what the user last had.
    if (!density_text[0]) snprintf(density_text, sizeof density_text, "%s", "7.87");
    char path[SYS_DIR_SIZE + 16];
    // No separator is added here, so sys_data_dir has to end with one.
    snprintf(path, sizeof path, "%sro.dat", sys_data_dir);
    char text[SYS_DIR_SIZE + 200];
    // Mode 4 asks for read permission. The message doesn't end the function; the load below then
    // fails to open the file and returns -1 before any dialog is built.
    if (_access(path, 4) != 0) {
        msg_format(text, sizeof text, MSG(4681), "s", path);
        dlg_message(text, 0);
    }
    std::vector<std::string> names;
    std::vector<double> rho;
    int bad = 0;
    int got = mass_load_materials(path, &names, &rho, &bad);
    if (got < 0) return -1;
    // A malformed table is reported with its line, yet the dialog still opens. names is empty
    // then, so the list is left out and the density has to be typed.
    if (got > 0) {
        msg_format(text, sizeof text, MSG(4683), "sd", path, bad);
        dlg_message(text, 0);
    }
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    int list = -1;
    char* entries = nullptr;
    if (!names.empty()) {
        dlg_add_text(&f, msg_text(MSG(4680)), 50, -1);
        for (size_t i = 0; i < names.size(); i++) dlg_strlist_add(&entries, (int)i, names[i].c_str());
        // A choice list: the material clicked stays marked.
        list = dlg_add_choice_list(&f, entries, "", 40, 10, 0, (int)names.size(), 0, 1, 1, -1);
        dlg_add_row_break(&f);
    }
    int field = dlg_add_field(&f, msg_text(MSG(4684)), density_text, 16, 0, 0, 0, 0, -1);
    Buttons b = add_buttons(&f, 1);
    int result = -1, run = 2, item, value;
    char fired[DLG_TEXT_SIZE];
    // run starts at 2, and passes that leave it at anything but 1 carry no event to handle. A
    // value of -1 means that no item fired in this pass, so item is not to be acted on.
    while (dlg_run(&run, f, &item, &value, fired)) {
        if (run != 1) continue;
        bool is_fired = value != -1;
        if (is_fired && left(f, b, item, &run)) break;
        // value is the row clicked, used as an index into rho; the list and rho were filled in the
        // same order.
        if (is_fired && item == list && value >= 0 && value < (int)rho.size()) {
            snprintf(density_text, sizeof density_text, "%g", rho[(size_t)value]);
            // Passing the id of the existing field as the last argument replaces its text instead
            // of adding a second field. The new text appears after redraw.
            dlg_add_field(&f, msg_text(MSG(4684)), density_text, 20, 0, 0, 0, 0, field);
            redraw(f);
        } else if (is_fired && (item == b.ok || item == field)) {
            char t[DLG_TEXT_SIZE] = "";
            // Enter in the field delivers the typed text in fired, which is passed on to the
            // check. For OK, t stays empty.
            if (item == field) snprintf(t, sizeof t, "%s", fired);
            double v = 0;
            if (dlg_check_real_field(f, item, field, msg_text(MSG(4684)), &v, msg_text(MSG(4685)), t, geo_tol_coarse,
                                     10000, 3, 0, 0) &&
                sys_go_on) {
                // Stored before OK is known, so a value confirmed by Enter is offered again next
                // time even if the dialog is then left by Back.
                dlg_get_value(f, nullptr, density_text, DLG_WHAT_TEXT, field);
                // Enter only checks the value: the caller gets it by OK,
                // and a Back or Cancel after it leaves the density as it was.
                if (item == b.ok) {
                    *density = v;
                    result = 0;
                    close_form(f, &run);
                    break;
                }
                // After Enter the focus moves to OK, so that the next key press can confirm.
                dlg_set_button(f, DLG_F_FOCUS, b.ok);
            }
            // A refused value may leave sys_go_on at 0, which would read as a Cancel while the
            // dialog is still open.
            sys_go_on = 1;
        }
        if (run) {
            // Handles cancelling by other means than the buttons; if that closes the form, the
            // caller must see -1 and not use density.
            dlg_check_cancel(&run, item, b.back, 1);
            if (!run) result = -1;
        }
    }
    // The list text is freed after the loop, once the form that was built from it is finished
    // with. It is null when there was no table, which free accepts.
    free(entries);
    return result;
}

// ----------------------------------------------------------- dialogs

int mass_accuracy_dlg(int current, int inertia)
{
    // values and labels run in parallel: button k stands for values[k].
    static const int values[4] = {100, 200, 400, 1000};
    static const int labels[4] = {MSG(6125), MSG(6126), MSG(6127), MSG(6129)};
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(inertia ? MSG(6130) : MSG(6123)), 50, -1);
    dlg_add_text(&f, msg_text(MSG(6124)), 50, -1);
    dlg_add_row_break(&f);
    // on holds the id of the lit button for dlg_switch_radio. It stays 0 when current is none of
    // the four values, for instance 300, and no button is then checked.
    int radio[4], on = 0;
    for (int k = 0; k < 4; k++) {
        radio[k] = dlg_add_button(&f, 2, msg_text(labels[k]), "", 4, k + 1, 0, 0,
                                  values[k] == current ? DLG_F_CHECKED : 0, -1);
        if (values[k] == current) on = radio[k];
    }
    Buttons b = add_buttons(&f, 1);
    int chosen = current, run = 2, item, value;
    char t[DLG_TEXT_SIZE];
    while (dlg_run(&run, f, &item, &value, t)) {
        if (run != 1) continue;
        bool is_fired = value != -1;
        if (is_fired && left(f, b, item, &run)) break;
        for (int k = 0; k < 4; k++)
            if (is_fired && item == radio[k]) {
                dlg_switch_radio(f, radio[k], &on);
                // Takes effect on the click, not on OK. The function returns this value after Back
                // or Cancel as well, so callers look at sys_go_on to learn how the dialog ended.
                chosen = values[k];
            }
        if (is_fired && item == b.ok) {
            close_form(f, &run);
            break;
        }
        if (run) dlg_check_cancel(&run, item, b.back, 1);
    }
    return chosen;
}

// volume and centre are in drawing units, cubic inches or cubic millimetres by drw_is_inch. state,
// unit_texts and masses may be null. A caller that needs the mass passes *state above 0 and finds
// it set to 2 once a material was applied. unit_texts then needs at least 43 bytes and masses two
// doubles.
void mass_show_volume(double volume, Point3D centre, int* state, char* unit_texts, double* masses)
{
    // Marks the centre of gravity in the view while the dialog is up. All ways out of the loop
    // lead to the last line, which removes it.
    int marker = v3d_marker(0, 1, 1, &centre);
    bool inch = drw_is_inch() != 0;
    // One cubic inch is 25.4 cubed, or 16387.064 cubic millimetres. In a metric drawing 2000000
    // shows as 2 dm^3.
    double mm3 = inch ? volume * 16387.064 : volume;
    double dm3 = inch ? volume * 0.016387064 : volume * 1e-6;
    double in3 = inch ? volume : volume * 6.102374409473229e-05;
    double ft3 = inch ? volume * 0.0005787037037037037 : volume * 3.53146667214886e-08;
    std::vector<std::string> lines;
    if (inch)
        lines = {util_format("inch^3  : %g", in3), util_format("ft^3    : %g", ft3),
                 util_format("mm^3    : %g", mm3), util_format("dm^3    : %g", dm3)};
    else
        lines = {util_format("mm^3    : %g", mm3), util_format("dm^3    : %g", dm3),
                 util_format("inch^3  : %g", in3), util_format("ft^3    : %g", ft3)};
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(MSG(4673)), 50, -1);
    for (const std::string& l : lines) dlg_add_text(&f, l.c_str(), 50, -1);
    dlg_add_row_break(&f);
    dlg_add_text(&f, msg_text(MSG(4674)), 50, -1);
    dlg_add_text(&f, util_format("x= %g", centre.x).c_str(), 50, -1);
    dlg_add_text(&f, util_format("y= %g", centre.y).c_str(), 50, -1);
    dlg_add_text(&f, util_format("z= %g", centre.z).c_str(), 50, -1);
    dlg_add_text(&f, msg_text(MSG(4675)), 50, -1);
    dlg_add_row_break(&f);
    dlg_add_text(&f, msg_text(MSG(4677)), 50, -1);
    int material = dlg_add_button(&f, 3, msg_text(MSG(4676)), "", 0, 0, 0, 0, DLG_F_FOCUS, -1);
    // The ids of these two lines are kept so that the mass can overwrite the placeholders in
    // place.
    int kg_line = dlg_add_text(&f, msg_text(MSG(4679)), 50, -1);
    int lb_line = dlg_add_text(&f, msg_text(MSG(6464)), 50, -1);
    Buttons b = add_buttons(&f, 0);
    bool applied = false;
    int run = 2, item, value;
    char t[DLG_TEXT_SIZE];
    while (dlg_run(&run, f, &item, &value, t)) {
        if (run != 1) continue;
        bool is_fired = value != -1;
        if (is_fired && left(f, b, item, &run)) break;
        if (is_fired && item == material) {
            double rho = 0;
            // Back in the density dialog clears sys_go_on, and the value from before has to return
            // for this dialog to carry on.
            int kept_go_on = sys_go_on;
            if (mass_read_materials(&rho) == 0) {
                // Density is in kg per dm^3, so the volume is brought to dm^3 first. 1000000 mm^3
                // at 7.87 gives 7.87 kg, shown as about 17.35 lb.
                double kg = inch ? volume * rho * 0.016387064 : volume * rho * 1e-6;
                char line[128];
                msg_format(line, sizeof line, MSG(4678), "f", kg);
                dlg_add_text(&f, line, 50, kg_line);
                msg_format(line, sizeof line, MSG(6463), "f", kg * kLb);
                dlg_add_text(&f, line, 50, lb_line);
                dlg_set_button(f, DLG_F_FOCUS, b.ok);
                redraw(f);
                applied = true;
                // Tested as above 0 rather than equal to 1, so choosing a second material
                // overwrites the first result.
                if (state && *state > 0) {
                    *state = 2;
                    // The second unit text starts at offset 40, so the buffer is two fields of
                    // which the first is 40 characters wide.
                    if (unit_texts) strcpy(unit_texts, "kg"), strcpy(unit_texts + 40, "lb");
                    if (masses) masses[0] = kg, masses[1] = kg * kLb;
                }
            } else if (inp_back) {
                // Back in the density dialog returns here.
                inp_back = 0;
                sys_go_on = (uint8_t)kept_go_on;
            } else if (inp_break) {
                // Cancel in the density dialog closes this one too. sys_go_on stays 0, which ends
                // the calling command. A return of -1 with neither flag set, as when the table
                // can't be opened, leaves this dialog up.
                close_form(f, &run);
                break;
            }
        } else if (is_fired && item == b.ok) {
            // A caller that asked for a mass can't leave by OK until a material has been applied.
            if (state && *state > 0 && !applied) {
                dlg_message(msg_text(MSG(6528)), 0);
            } else {
                close_form(f, &run);
                break;
            }
        }
        if (run) dlg_check_cancel(&run, item, b.back, 1);
    }
    if (marker > 0) v3d_marker(marker, 0, 1, nullptr);
}

void mass_show_area(double area)
{
    bool inch = drw_is_inch() != 0;
    // One square inch is 645.16 mm^2, and 10000 mm^2 make 1 dm^2.
    double mm2 = inch ? area * 645.16 : area, dm2 = inch ? area * 0.064516 : area * 0.0001;
    double in2 = inch ? area : area * 0.0015500031000062;
    double ft2 = inch ? area * 0.006944444444444444 : area * 1.0763910416709723e-05;
    std::vector<std::string> lines;
    if (inch)
        lines = {util_format("inch^2 : %g", in2), util_format("ft^2   : %g", ft2), util_format("mm^2   : %g", mm2), util_format("dm^2   : %g", dm2)};
    else
        lines = {util_format("mm^2   : %g", mm2), util_format("dm^2   : %g", dm2), util_format("inch^2 : %g", in2), util_format("ft^2   : %g", ft2)};
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(MSG(6134)), 50, -1);
    dlg_add_row_break(&f);
    for (const std::string& l : lines) dlg_add_text(&f, l.c_str(), 50, -1);
    Buttons b = add_buttons(&f, 1);
    int run = 2, item, value;
    char t[DLG_TEXT_SIZE];
    while (dlg_run(&run, f, &item, &value, t)) {
        if (run != 1) continue;
        bool is_fired = value != -1;
        if (is_fired && left(f, b, item, &run)) break;
        if (is_fired && item == b.ok) {
            close_form(f, &run);
            break;
        }
        if (run) dlg_check_cancel(&run, item, b.back, 1);
    }
}

// j is the integral over the volume without density, in drawing units to the fifth power. The
// figures shown at first are those for a density of 1 kg per dm^3; applying a material multiplies
// them.
void mass_show_inertia(double j)
{
    bool inch = drw_is_inch() != 0;
    // One 1e-6 turns mm^3 into dm^3 and so into kg at density 1, the other turns mm^2 into m^2. j
    // itself is changed, so the material branch below must not scale it again.
    if (!inch) j = j * 1e-6 * 1e-6;
    // The inch factor is 0.016387064 dm^3 per cubic inch times 0.00064516 m^2 per square inch. The
    // next two lines carry the same value to lb*m^2 and lb*inch^2.
    double l1 = inch ? j * 1.0572278210239998e-05 : j;
    double l2 = inch ? j * 2.330788216522146e-05 : j * kLb;
    double l3 = inch ? j * 0.03612728961067249 : j * 3417.17167220218;
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(MSG(5810)), 50, -1);
    dlg_add_row_break(&f);
    char line[128];
    msg_format(line, sizeof line, MSG(5811), "f", l1);
    int t1 = dlg_add_text(&f, line, 50, -1);
    msg_format(line, sizeof line, MSG(6465), "f", l2);
    int t2 = dlg_add_text(&f, line, 50, -1);
    msg_format(line, sizeof line, MSG(6466), "f", l3);
    int t3 = dlg_add_text(&f, line, 50, -1);
    dlg_add_row_break(&f);
    int material = dlg_add_button(&f, 3, msg_text(MSG(4676)), "", 0, 0, 0, 0, DLG_F_FOCUS, -1);
    Buttons b = add_buttons(&f, 0);
    int run = 2, item, value;
    char t[DLG_TEXT_SIZE];
    while (dlg_run(&run, f, &item, &value, t)) {
        if (run != 1) continue;
        bool is_fired = value != -1;
        if (is_fired && left(f, b, item, &run)) break;
        if (is_fired && item == material) {
            double rho = 0;
            int kept_go_on = sys_go_on;
            if (mass_read_materials(&rho) == 0) {
                // In an inch drawing u is in kg*inch^2, because j is still unscaled there; in a
                // metric one it is already in kg*m^2. That is why the factors below differ between
                // the two cases.
                double u = inch ? j * rho * 0.016387064 : j * rho;
                double v1 = inch ? u * 0.00064516 : u, v2 = inch ? u * 0.001422334236640649 : u * kLb;
                double v3 = inch ? u * kLb : u * 3417.17167220218;
                // Overwrites the three lines for density 1 through their ids. j is left alone, so
                // another material starts again from the same integral.
                dlg_add_text(&f, util_format("kg*m^2    : %g", v1).c_str(), 50, t1);
                dlg_add_text(&f, util_format("lb*m^2    : %g", v2).c_str(), 50, t2);
                dlg_add_text(&f, util_format("lb*inch^2 : %g", v3).c_str(), 50, t3);
                dlg_set_button(f, DLG_F_FOCUS, b.ok);
                redraw(f);
            } else if (inp_back) {
                inp_back = 0;
                sys_go_on = (uint8_t)kept_go_on;
            } else if (inp_break) {
                close_form(f, &run);
                break;
            }
        } else if (is_fired && item == b.ok) {
            close_form(f, &run);
            break;
        }
        if (run) dlg_check_cancel(&run, item, b.back, 1);
    }
}

// Mode 1 moves the solid's vertices into the frame of the axis, and mode 0 puts them back. The
// calls must come in pairs on the same solid with no projection in between, because the original
// vertices are parked in proj_vertices. Mode 0 on its own would copy projected points into the
// model.
void mass_axis_transform(int mode, const Point3D* axis, SolidRecord* solid)
{
    SolidRecord* root = solid->root ? solid->root : solid;
    if (!root->vertices || root->vertex_count <= 0) return;
    if (mode == 0) {
        if (root->proj_vertices) memcpy(root->vertices, root->proj_vertices, sizeof(Point3D) * (size_t)root->vertex_count);
        // The parking overwrote the projected points, so they are computed again from the restored
        // vertices.
        sol_project(root);
        return;
    }
    Point3D d = {axis[1].x - axis[0].x, axis[1].y - axis[0].y, axis[1].z - axis[0].z};
    Point3D p1 = axis[0];
    // The first axis point goes through the same alignment as the vertices, so that subtracting it
    // below puts it at the origin.
    bool_align_points(&d, &p1, 1);
    if (!root->proj_vertices) root->proj_vertices = (Point3D*)malloc(sizeof(Point3D) * (size_t)root->vertex_count);
    // Has to come before the vertices are changed. Restoring a copy also avoids the rounding that
    // an inverse rotation would leave in the model.
    memcpy(root->proj_vertices, root->vertices, sizeof(Point3D) * (size_t)root->vertex_count);
    bool_align_points(&d, root->vertices, root->vertex_count);
    for (int i = 0; i < root->vertex_count; i++) {
        root->vertices[i].x -= p1.x;
        root->vertices[i].y -= p1.y;
        root->vertices[i].z -= p1.z;
    }
}

// ----------------------------------------------------------- commands

void mass_volume_cmd()
{
    for (;;) {
        mass_accuracy = mass_accuracy_dlg(mass_accuracy, 0);
        if (!sys_go_on) return;
        bool back = false;
        while (sys_go_on && !back) {
            // The same accuracy serves one selection after another until Back in the result dialog
            // returns to the accuracy question.
            select_solids(MSG(6122));
            if (!sys_go_on) break;
            std::vector<SolidRecord*> roots = selected_roots();
            double total = 0, wx = 0, wy = 0, wz = 0;
            bool all = true;
            for (size_t i = 0; i < roots.size() && all; i++) {
                double v = 0;
                Point3D c;
                // Anything but 1 stops the loop and suppresses the result, so a partial sum is
                // never shown.
                all = mass_integrate(mass_accuracy, roots[i], &v, &c, 0, (int)i + 1, (int)roots.size()) == 1;
                // Centres are weighted by volume. Volumes 1 and 3 with centres at x = 0 and x = 4
                // give wx = 12 and a common centre at x = 3.
                total += v, wx += v * c.x, wy += v * c.y, wz += v * c.z;
            }
            if (all) {
                Point3D c = {0, 0, 0};
                // Avoids dividing by a vanishing volume; the centre is then reported as the
                // origin.
                if (total > geo_tol_zero) {
                    c = {wx / total, wy / total, wz / total};
                    // Rounding noise such as -3e-15 would otherwise be displayed for a centre that
                    // lies on a coordinate plane.
                    if (std::fabs(c.x) < 1e-7) c.x = 0;
                    if (std::fabs(c.y) < 1e-7) c.y = 0;
                    if (std::fabs(c.z) < 1e-7) c.z = 0;
                }
                mass_show_volume(total, c, nullptr, nullptr, nullptr);
            }
            drain_selection();
            v3d_redraw(1, 0);
            // Only Back is turned into another round here. After Cancel sys_go_on stays 0, the
            // inner loop ends and the command returns.
            if (inp_back) {
                inp_back = 0;
                sys_go_on = 1;
                back = true;
            }
        }
        if (!back) return;
    }
}

void mass_area_cmd()
{
    while (sys_go_on) {
        int got = select_solids(MSG(5803));
        double total = 0;
        if (sys_go_on && got > 0) {
            std::set<SolidRecord*> counted;
            for (SolidRecord* s = sol_list_head; s; s = s->next) {
                if (!s->selected) continue;
                SolidRecord* root = s->root ? s->root : s;
                // Several selected parts can share one root, and insert reports true just for the
                // first, so each solid's area is added once.
                if (counted.insert(root).second) total += mass_solid_area(root);
            }
        }
        // Tested after the summing as well as the pick, so a stop during either shows no result.
        if (!sys_go_on) break;
        mass_show_area(total);
        drain_selection();
        v3d_redraw(1, 0);
    }
    drain_selection();
}

void mass_inertia_cmd()
{
    // Each step knows its predecessor, so Back undoes one stage: it removes the marker of the
    // point to be entered again and returns to that step.
    enum { ACCURACY, FIRST, SECOND, SELECT } step = ACCURACY;
    Point3D axis[2];
    int markers[2] = {0, 0};
    auto drop = [&](int k) {
        if (markers[k] > 0) v3d_marker(markers[k], 0, 1, nullptr);
        // Zero means no marker, so dropping one twice is harmless.
        markers[k] = 0;
    };
    for (;;) {
        if (step == ACCURACY) {
            mass_accuracy_inertia = mass_accuracy_dlg(mass_accuracy_inertia, 1);
            if (!sys_go_on) break;
            step = FIRST;
        }
        if (step == FIRST || step == SECOND) {
            int k = step == FIRST ? 0 : 1;
            // Entering a point needs sys_go_on set, whichever step led here.
            sys_go_on = 1;
            sol_input_point(msg_text(k ? MSG(5808) : MSG(5807)), &axis[k].x, &axis[k].y, &axis[k].z);
            // Tested before sys_go_on, since Back may clear that as well and would then end the
            // command.
            if (inp_back) {
                inp_back = 0;
                sys_go_on = 1;
                if (k) drop(0);
                step = k ? FIRST : ACCURACY;
                continue;
            }
            if (!sys_go_on) break;
            // The distance in the plane and the height are compared separately. Points with equal
            // x and y but different z are accepted, which gives an axis parallel to z.
            if (k && geo_dist(axis[0].x, axis[0].y, axis[1].x, axis[1].y) < geo_tol_point &&
                std::fabs(axis[1].z - axis[0].z) < geo_tol_point) {
                // An axis needs two distinct points: ask the second again.
                scr_beep();
                continue;
            }
            markers[k] = v3d_marker(0, 1, 1, &axis[k]);
            step = k ? SELECT : SECOND;
            continue;
        }
        select_solids(MSG(6131));
        if (inp_back) {
            inp_back = 0;
            sys_go_on = 1;
            drop(1);
            step = SECOND;
            continue;
        }
        if (!sys_go_on) break;
        std::vector<SolidRecord*> roots = selected_roots();
        double total = 0;
        bool all = true;
        for (size_t i = 0; i < roots.size() && all; i++) {
            double j = 0;
            Point3D c;
            mass_axis_transform(1, axis, roots[i]);
            all = mass_integrate(mass_accuracy_inertia, roots[i], &j, &c, 1, (int)i + 1, (int)roots.size()) == 1;
            // Runs even when the integration failed, since the solid would otherwise stay in the
            // axis frame.
            mass_axis_transform(0, axis, roots[i]);
            // Moments about one common axis simply add up.
            total += j;
        }
        bool back = false;
        if (all) {
            mass_show_inertia(total);
            if (inp_back) {
                inp_back = 0;
                sys_go_on = 1;
                back = true;
            }
        }
        drain_selection();
        v3d_redraw(1, 0);
        if (back) {
            // Back from the result starts over at the accuracy, so both axis points will be asked
            // again. After OK the step stays at SELECT, and more solids can be measured about the
            // same axis.
            drop(0), drop(1);
            step = ACCURACY;
            continue;
        }
        if (!sys_go_on) break;
    }
    // All exits from the loop come through here, so no axis marker stays in the view.
    drop(0), drop(1);
}
