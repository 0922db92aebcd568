// The belt drive's calculation steps after the diameters, its result lines
// and its results file.
#include <cmath>
#include <cstdio>

#include "core/msg_catalog.h"
#include "mech/calc/belts/belt_drive.h"
#include "ui/dlg.h"

namespace {

// Degrees per radian: calc_belt_wrap_angle returns radians, while the wrap factor table and the
// result lines take degrees.
const double RAD = 57.29577951308232;

// Without a callback a question counts as answered no and a notice as passed, so the calculation
// keeps the series 1 length where there is one.
int ask_or_no(BeltAsk ask, void* context, int msg) { return ask ? ask(context, msg) : 0; }

// The lines of the list and of the file: base 5578 for the list, 5612 for
// the file (the file has no blank line 29).
// The formats passed in here are literals of this file.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
int build_lines(const BeltTables* t, const BeltDriveResult& r, int base, char lines[][160])
{
    // An index outside the table gives an empty name instead of a read past t->types.
    const char* name = r.type >= 0 && r.type < t->type_count ? t->types[r.type].name : "";
    auto label = [base](int k) { return msg_text(base + k); };
    // n counts lines and k counts labels. A blank line advances n alone, so the 30 lines take 26
    // consecutive messages from base. Adding or moving a labelled line shifts the label of those
    // after it, in the list and the file alike.
    int n = 0, k = 0;
    auto text = [&]() { snprintf(lines[n++], 160, " %s", label(k++)); };
    auto single = [&](const char* gap_format, double v) {
        char format[64];
        // The doubled percent signs survive this first pass: a gap_format of "  %7.3f" gives " %s
        // %7.3f", which the next call fills with label and value.
        snprintf(format, sizeof format, " %%s%s", gap_format);
        snprintf(lines[n++], 160, format, label(k++), v);
    };
    auto two = [&](const char* format, double a, double b) { snprintf(lines[n++], 160, format, label(k++), a, b); };
    auto blank = [&]() { snprintf(lines[n++], 160, " "); };
    text();
    text();
    single("                  %7.3f", r.P);
    single("                  %7.3f", r.i);
    two(" %s     %10.3f          %10.3f", r.n1, r.n2);
    single("                %9.3f", r.a);
    blank();
    text();
    text();
    two(" %s       %8.3f            %8.3f", r.d1, r.d2);
    two(" %s     %10.3f          %10.3f", r.n1, r.n2a);
    two(" %s     %10.3f          %10.3f", r.T1, r.T2);
    single("                  %7.3f", r.i_a);
    single("                %9.3f", r.a_c);
    blank();
    text();
    text();
    snprintf(lines[n++], 160, " %s                    %s", label(k++), name);
    single("                   %2.0f", (double)r.z);
    single("                %7.1f", r.Ld);
    single("                  %7.3f", r.v);
    single("                  %7.3f", r.beta_deg);
    blank();
    text();
    text();
    single("                   %6.3f", r.c1);
    single("                   %6.3f", r.c2);
    single("                   %6.3f", r.c3);
    single("                   %6.3f", r.c_z);
    blank();
    return n;
}
#pragma GCC diagnostic pop

} // namespace

// Each step feeds the next: L selects Ld, Ld gives a_c, a_c the wrap angle, the angle c1, and c1
// enters P_r. A stop on the way leaves the fields computed so far in *r and the later ones as they
// were. r->type must be a valid index, as it is not checked here.
int calc_belt_compute(const BeltTables* t, BeltDriveResult* r, BeltAsk ask, void* context)
{
    const BeltType* type = &t->types[r->type];
    double d1 = r->d1, d2 = r->d2;
    r->n2a = r->n1 / r->i_a;
    r->T1 = calc_belt_torque(r->P, r->n1);
    r->T2 = calc_belt_torque(r->P, r->n2a);
    r->v = calc_belt_speed(d1, r->n1);
    r->L = calc_belt_length(d1, d2, r->a);
    r->L_min = calc_belt_min_length(d1, d2);

    int first, second;
    if (!calc_belt_length_candidates(type, r->L, r->L_min, &first, &second))
        return MSG(5575);
    int pick = first >= 0 ? first : second;
    // Series 1 is preferred, and series 2 needs both a smaller distance and a yes. With L = 1480,
    // a first of 1600 and a second of 1500, the distances are 120 and 20, so the question is
    // asked.
    if (first >= 0 && second >= 0 &&
        fabs(r->L - type->lengths[second].length) < fabs(r->L - type->lengths[first].length)) {
        int answer = ask_or_no(ask, context, MSG(5576));
        if (answer < 0)
            return -1;
        if (answer == 1)
            pick = second;
    }
    r->Ld = type->lengths[pick].length;
    r->c3 = type->lengths[pick].c3;

    r->a_c = calc_belt_axis_distance(d1, d2, r->Ld);
    r->beta_deg = calc_belt_wrap_angle(d1, d2, r->a_c) * RAD;
    r->c1 = calc_belt_wrap_factor(t->wrap, t->wrap_count, r->beta_deg);

    int out_of_range = 0;
    double P_r = calc_belt_power_by_diameter(type, d1, r->n1, r->i_a, &out_of_range);
    if (out_of_range && ask_or_no(ask, context, MSG(5577)) < 0)
        return -1;
    // The table power becomes the power per belt in this drive: 2.0 with c3 = 1.0, c1 = 0.95 and
    // c2 = 1.2 gives 1.583. For P = 5 the count factor is then looked up at 5 / 1.583 = 3.16.
    r->P_r = P_r * r->c3 * r->c1 / r->c2;
    r->c_z = calc_belt_count_factor(t->belts, t->belts_count, r->P / r->P_r);
    r->z = calc_belt_count(r->P, r->P_r, r->c_z);
    return 0;
}

int calc_belt_result_lines(const BeltTables* t, const BeltDriveResult& r, char** list)
{
    char lines[BELT_RESULT_LINES][160];
    int n = build_lines(t, r, MSG_SPAN(5578, 26), lines);
    for (int k = 0; k < n; k++)
        dlg_strlist_add(list, k, lines[k]);
    return n;
}

void calc_belt_write_results(FILE* out, const BeltTables* t, const BeltDriveResult& r, const char* first,
                             const char* second, const char* third, const char* date)
{
    fprintf(out, "%s\n%s\n\n", msg_text(MSG(5606)), msg_text(MSG(5607)));
    fprintf(out, "%s  %s\n", msg_text(MSG(5608)), first);
    fprintf(out, "%s  %s\n", msg_text(MSG(5609)), second);
    fprintf(out, "%s  %s\n", msg_text(MSG(5610)), third);
    // The date text brings its own newline, so the next call makes an empty line.
    fprintf(out, "%s  %s", msg_text(MSG(5611)), date);
    fprintf(out, "\n");
    char lines[BELT_RESULT_LINES][160];
    int n = build_lines(t, r, MSG_SPAN(5612, 26), lines);
    // The file's blank lines are empty and it ends after the last factor.
    for (int k = 0; k < n - 1; k++)
        fprintf(out, "%s\n", lines[k][1] ? lines[k] : "");
}
