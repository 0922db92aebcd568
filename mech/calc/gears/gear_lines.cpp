// Result lines, exchange files and results files of the gear calculations.
#include "mech/calc/gears/gear_lines.h"

#include "core/msg_catalog.h"
#include "ui/dlg.h"

namespace {

// Degrees per radian (180 / pi), used for the one angle that gear_rows converts on its way out.
const double RAD = 57.29577951308232;

// How a row is printed: one decimal value, two decimal values, or two whole numbers. SINGLE is
// zero, so a zeroed Row would count as a single value.
enum { SINGLE, PAIR, TEETH };

// One result line before it is formatted. Whole numbers travel as doubles too, and b is 0 and not
// printed when kind is SINGLE.
struct Row {
    int kind;
    double a, b;
};

// Fixes the order of the result lines. A row's position is also its offset from the first label
// number, so moving or inserting a row means moving the messages of every span used with it, 5024,
// 5051 and 5100. rows must have room for GEAR_PAIR_LINES entries.
void gear_rows(const GearPairResult& r, Row* rows)
{
    Row all[GEAR_PAIR_LINES] = {
        {SINGLE, r.m, 0},         {SINGLE, r.alpha, 0},   {SINGLE, r.beta, 0},     {TEETH, (double)r.z1, (double)r.z2},
        {PAIR, r.d1, r.d2},       {PAIR, r.db1, r.db2},   {PAIR, r.da1, r.da2},    {PAIR, r.df1, r.df2},
        {PAIR, r.ha1, r.ha2},     {PAIR, r.hf1, r.hf2},   {PAIR, r.s1, r.s2},      {PAIR, r.sa1, r.sa2},
        {SINGLE, r.ratio, 0},     {SINGLE, r.pt, 0},      {SINGLE, r.pbt, 0},      {SINGLE, r.a0, 0},
        {PAIR, r.x1, r.x2},       {PAIR, r.xm1, r.xm2},   {SINGLE, r.av, 0},       {SINGLE, r.a, 0},
        {SINGLE, r.mw, 0},        {SINGLE, r.pw, 0},      {PAIR, r.dw1, r.dw2},    {PAIR, r.sw1, r.sw2},
        {SINGLE, r.alpha_w * RAD, 0}, {SINGLE, r.k, 0},
    };
    for (int k = 0; k < GEAR_PAIR_LINES; k++)
        rows[k] = all[k];
}

// Same contract as gear_rows, with labels from 5188 in the list and 5256 in the results file. The
// exchange file does not use this order; calc_gear2_write keeps its own.
void bevel_rows(const BevelPairResult& r, Row* rows)
{
    Row all[BEVEL_PAIR_LINES] = {
        {SINGLE, r.m, 0},
        {SINGLE, r.alpha, 0},
        {TEETH, (double)r.z1, (double)r.z2},
        {PAIR, r.d1, r.d2},
        {PAIR, r.delta1, r.delta2},
        {PAIR, r.da1, r.da2},
        {PAIR, r.ha1, r.ha2},
        {PAIR, r.hf1, r.hf2},
        {PAIR, r.h1, r.h2},
        {SINGLE, r.ratio, 0},
        {SINGLE, r.p, 0},
        {SINGLE, r.re, 0},
        {PAIR, r.theta_a1, r.theta_a2},
        {PAIR, r.theta_f1, r.theta_f2},
        {PAIR, r.theta_s1, r.theta_s2},
        {PAIR, r.delta_a1, r.delta_a2},
        {PAIR, r.delta_f1, r.delta_f2},
        {PAIR, r.delta_c1, r.delta_c2},
        {SINGLE, r.b, 0},
        {PAIR, r.x1, r.x2},
        {PAIR, r.xm1, r.xm2},
    };
    for (int k = 0; k < BEVEL_PAIR_LINES; k++)
        rows[k] = all[k];
}

// out must hold 160 bytes, since that size is fixed here and longer text is cut. Values are padded
// to a minimum width, so a larger number widens its line instead of losing digits.
void format_row(const Row& row, int label, char* out)
{
    const char* text = msg_text(label);
    switch (row.kind) {
    case SINGLE:
        snprintf(out, 160, "%s              %10.3f", text, row.a);
        break;
    case PAIR:
        snprintf(out, 160, "%s   %10.3f             %10.3f", text, row.a, row.b);
        break;
    default:
        snprintf(out, 160, "%s   %6d                 %6d", text, (int)row.a, (int)row.b);
        break;
    }
}

// Row k takes message base + k: with base 5024 the fourth row, the tooth numbers, gets 5027.
// Returns the number of lines added.
int list_rows(const Row* rows, int n, int base, char** list)
{
    char line[160];
    for (int k = 0; k < n; k++) {
        format_row(rows[k], base + k, line);
        dlg_strlist_add(list, k, line);
    }
    return n;
}

// One exchange entry: its label as a comment, then the value.
void entry(FILE* out, int label, double v, int whole)
{
    // The label is passed as an argument, not as the format, so a percent sign in a message prints
    // as it is.
    fprintf(out, "#%s\n", msg_text(label));
    if (whole)
        fprintf(out, "%d\n", (int)v);
    else
        fprintf(out, "%.3f\n", v);
}

// Uses four consecutive messages from first_msg on, three for the caller's texts and the last for
// the date.
void header(FILE* out, int first_msg, const char* first, const char* second, const char* third, const char* date)
{
    fprintf(out, "%s  %s\n", msg_text(first_msg), first);
    fprintf(out, "%s  %s\n", msg_text(first_msg + 1), second);
    fprintf(out, "%s  %s\n", msg_text(first_msg + 2), third);
    fprintf(out, "%s  %s", msg_text(first_msg + 3), date);
    fprintf(out, "\n");
}

void write_rows(FILE* out, const Row* rows, int n, int base)
{
    char line[160];
    for (int k = 0; k < n; k++) {
        format_row(rows[k], base + k, line);
        fprintf(out, "%s\n", line);
    }
}

} // namespace

// Formats one line without building a list. n is not checked and must lie in 0 to GEAR_PAIR_LINES
// - 1; out needs the 160 bytes of format_row.
void calc_gear_pair_line(const GearPairResult& r, int n, int base, char* out)
{
    Row rows[GEAR_PAIR_LINES];
    gear_rows(r, rows);
    format_row(rows[n], base + n, out);
}

int calc_gear_pair_lines(const GearPairResult& r, char** list)
{
    Row rows[GEAR_PAIR_LINES];
    gear_rows(r, rows);
    return list_rows(rows, GEAR_PAIR_LINES, MSG_SPAN(5024, 26), list);
}

int calc_bevel_pair_lines(const BevelPairResult& r, char** list)
{
    Row rows[BEVEL_PAIR_LINES];
    bevel_rows(r, rows);
    return list_rows(rows, BEVEL_PAIR_LINES, MSG_SPAN(5188, 21), list);
}

void calc_gear1_write(FILE* out, const GearPairResult& r)
{
    fprintf(out, "#%s\n\n", msg_text(MSG(5050)));
    Row rows[GEAR_PAIR_LINES];
    gear_rows(r, rows);
    // Labels here count values, not rows: 13 single rows and 13 double ones make 39. The first
    // three rows take 5051 to 5053, the tooth numbers 5054 and 5055, and the next pair starts at
    // 5056.
    int label = MSG_SPAN(5051, 39);
    for (const Row& row : rows) {
        entry(out, label++, row.a, row.kind == TEETH);
        if (row.kind != SINGLE)
            entry(out, label++, row.b, row.kind == TEETH);
    }
}

void calc_gear2_write(FILE* out, const BevelPairResult& r)
{
    fprintf(out, "#%s\n\n", msg_text(MSG(5209)));
    // Written out flat because the order differs from bevel_rows: re comes before ratio and p
    // here, after them there. Position k belongs to message 5210 + k, so values and messages must
    // move together.
    const double values[36] = {r.m,        r.alpha,    (double)r.z1, (double)r.z2, r.d1,       r.d2,
                               r.delta1,   r.delta2,   r.da1,        r.da2,        r.ha1,      r.ha2,
                               r.hf1,      r.hf2,      r.h1,         r.h2,         r.re,       r.ratio,
                               r.p,        r.theta_a1, r.theta_a2,   r.theta_f1,   r.theta_f2, r.theta_s1,
                               r.theta_s2, r.delta_a1, r.delta_a2,   r.delta_f1,   r.delta_f2, r.delta_c1,
                               r.delta_c2, r.b,        r.x1,         r.x2,         r.xm1,      r.xm2};
    int label = MSG_SPAN(5210, 36);
    // Positions 2 and 3 are z1 and z2, the only entries written without decimals; they must follow
    // if the array is reordered.
    for (int k = 0; k < 36; k++)
        entry(out, label + k, values[k], k == 2 || k == 3);
}

void calc_gear_pair_write_results(FILE* out, const GearPairResult& r, const char* first, const char* second,
                                  const char* third, const char* date)
{
    fprintf(out, "%s\n%s\n\n", msg_text(MSG(5092)), msg_text(MSG(5093)));
    header(out, MSG_SPAN(5094, 4), first, second, third, date);
    fprintf(out, "%s\n%s\n", msg_text(MSG(5098)), msg_text(MSG(5099)));
    Row rows[GEAR_PAIR_LINES];
    gear_rows(r, rows);
    write_rows(out, rows, GEAR_PAIR_LINES, MSG_SPAN(5100, 26));
    // The text of message 5099 that precedes the rows is printed again to close them.
    fprintf(out, "%s\n", msg_text(MSG(5099)));
}

void calc_bevel_pair_write_results(FILE* out, const BevelPairResult& r, const char* first, const char* second,
                                   const char* third, const char* date)
{
    fprintf(out, "%s\n%s\n\n", msg_text(MSG(5248)), msg_text(MSG(5249)));
    header(out, MSG_SPAN(5250, 4), first, second, third, date);
    fprintf(out, "%s\n%s\n", msg_text(MSG(5254)), msg_text(MSG(5255)));
    Row rows[BEVEL_PAIR_LINES];
    bevel_rows(r, rows);
    write_rows(out, rows, BEVEL_PAIR_LINES, MSG_SPAN(5256, 21));
}
