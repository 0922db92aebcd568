// The texts of the beam; see beam_lines.h.
#include "mech/calc/beam/beam_lines.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/msg_catalog.h"
#include "core/util_text.h"
#include "ui/dlg.h"

using namespace beam;

// Turns the beam tables and the solved nodes into fixed-width text lines and writes them, with
// headings, as a results file. Values pass through this function, which appends one column, and a
// mode decides whether a column shows its value or blanks. The builders collect lines in a string
// list and return their number, which is needed to read the list again. The entry builders free a
// list they are handed, the result listings do not, so the caller must free and null it between
// those.
void calc_fmt_value(double value, char* text, int mode)
{
    char column[64];
    double m = fabs(value);
    if (mode > 0 || (mode == 0 && m >= 0.001)) {
        // Fixed notation fills the column exactly at -999999.999, which has 11 characters; larger
        // magnitudes switch to the form -1.2346e+06, 11 characters as well.
        if (m > 999999.999)
            snprintf(column, sizeof column, "%11.4e", value);
        else
            snprintf(column, sizeof column, "%11.3f", m < 0.001 ? 0.0 : value);
    } else {
        snprintf(column, sizeof column, "%11s", "");
    }
    // The column is appended, so text must already end in a NUL and have room left.
    strcat(text, column);
}

void calc_fill_chars(char* text, char character, int n)
{
    // A negative count gives an empty string; otherwise text needs n + 1 characters.
    if (n < 0) n = 0;
    memset(text, character, n);
    text[n] = 0;
}

namespace {

int add_line(char** list, int count, const char* text)
{
    // count is the number of lines added so far; loops that add one line a pass use their index
    // for it.
    dlg_strlist_add(list, count, text);
    return count + 1;
}

void drop(char** list)
{
    free(*list);
    *list = nullptr;
}

const char* section_word(int kind)
{
    // The message number is computed from the kind, so the words must follow the order of the
    // section kinds. A kind outside the range gets an empty word.
    return kind >= SECTION_SQUARE && kind <= SECTION_USER ? msg_text(MSG_SPAN(4769, 6) + kind) : "";
}

const char* support_word(int kind)
{
    switch (kind) {
    case SUPPORT_ROLLER: return msg_text(MSG(4816));
    case SUPPORT_PIN: return msg_text(MSG(4817));
    case SUPPORT_CLAMP: return msg_text(MSG(4818));
    case SUPPORT_TORSION: return msg_text(MSG(4808));
    }
    return "";
}

// The modes of the result columns.
struct Modes {
    int axial, bending, torsion, equivalent;
};
Modes modes_of(const BeamParams& p)
{
    Modes m;
    m.axial = p.has_axial;
    m.bending = p.has_transverse + p.has_moment;
    // The difference gives 1 for a torque on standard sections, -1 for a user section without
    // torque, which blanks the column, and 0 otherwise, which shows values from 0.001 up. The user
    // section has no torsion solution, so even with a torque its zeros stay blank.
    m.torsion = p.has_torque - p.has_user_section;
    // abs keeps a torsion mode of -1 from cancelling a bending mode of 1, which would make 0 and
    // hide small equivalent stresses.
    m.equivalent = abs(m.torsion) + m.bending;
    return m;
}

// "  x   a   b   c   d": the position and four columns of the given modes.
void row(char* text, double x, const double v[4], const int mode[4])
{
    // The row replaces what text held and takes 2 + 11 + 4 * (3 + 11) = 69 characters as long as
    // the values fit their columns.
    text[0] = 0;
    strcat(text, "  ");
    calc_fmt_value(x, text, 1);
    for (int i = 0; i < 4; ++i) {
        strcat(text, "   ");
        calc_fmt_value(v[i], text, mode[i]);
    }
}

// The left and right rows of the force and stress listings, with a dash
// line behind every right row.
template <class Left, class Right>
int two_sided(const BeamNode* nodes, const BeamParams& p, char** list, const int mode[4], Left left,
              Right right)
{
    int n = p.node_count, count = 0;
    if (!nodes || n <= 0) return 0;
    char text[256], dashes[80];
    calc_fill_chars(dashes, '-', 71);
    for (int k = 0; k < n; ++k) {
        double v[4];
        // The first node has no element on its left and the last none on its right, so those rows
        // are left out. Three nodes give right 0, dashes, left 1, right 1, dashes, left 2: 3 * (n
        // - 1) = 6 lines, with both rows of an inner node kept together.
        if (k > 0) {
            left(nodes[k], v);
            row(text, nodes[k].x, v, mode);
            count = add_line(list, count, text);
        }
        if (k < n - 1) {
            right(nodes[k], v);
            row(text, nodes[k].x, v, mode);
            count = add_line(list, count, text);
            count = add_line(list, count, dashes);
        }
    }
    return count;
}

}  // namespace

int calc_beam_section_lines(const BeamSection* s, int count, char** list)
{
    if (*list) drop(list);
    char text[256];
    for (int i = 0; i < count; ++i) {
        char pos[64] = "";
        calc_fmt_value(s[i].end, pos, 1);
        const char* w = section_word(s[i].kind);
        switch (s[i].kind) {
        case SECTION_RECTANGLE:
        case SECTION_TUBE: snprintf(text, sizeof text, " %s   %3s   %.2f x %.2f", pos, w, s[i].dim1, s[i].dim2); break;
        // A user section lists inertia, section modulus and area, the order in which
        // calc_beam_section_values reads the three dimensions.
        case SECTION_USER:
            snprintf(text, sizeof text, " %s   %3s   %.2f %.2f %.2f", pos, w, s[i].dim1, s[i].dim2, s[i].dim3);
            break;
        default: snprintf(text, sizeof text, " %s   %3s   %.2f", pos, w, s[i].dim1); break;
        }
        add_line(list, i, text);
    }
    return count;
}

int calc_beam_support_lines(const BeamSupport* s, int count, char** list)
{
    if (*list) drop(list);
    char text[256];
    for (int i = 0; i < count; ++i) {
        char pos[64] = "";
        calc_fmt_value(s[i].position, pos, 1);
        snprintf(text, sizeof text, "  %s   %s", pos, support_word(s[i].kind));
        add_line(list, i, text);
    }
    return count;
}

int calc_beam_load_lines(const BeamLoad* l, int count, char** list)
{
    if (*list) drop(list);
    char text[256];
    for (int i = 0; i < count; ++i) {
        char pos[64] = "";
        calc_fmt_value(l[i].position, pos, 1);
        // An unknown kind is listed as a polar force, which keeps the message number within its
        // span and leaves LOAD_LINE as the one kind for the default branch.
        int kind = l[i].kind >= LOAD_FORCE_POLAR && l[i].kind <= LOAD_LINE ? l[i].kind : LOAD_FORCE_POLAR;
        const char* w = msg_text(MSG_SPAN(4825, 5) + kind);
        switch (kind) {
        case LOAD_FORCE_POLAR: snprintf(text, sizeof text, " %s   %5s   %.2f , %.2f", pos, w, l[i].force, l[i].angle); break;
        case LOAD_FORCE_XY: snprintf(text, sizeof text, " %s   %5s   %.2f , %.2f", pos, w, l[i].fx, l[i].fy); break;
        case LOAD_MOMENT: snprintf(text, sizeof text, " %s   %5s   %.2f", pos, w, l[i].moment); break;
        case LOAD_TORQUE: snprintf(text, sizeof text, " %s   %5s   %.2f", pos, w, l[i].torque); break;
        default:
            snprintf(text, sizeof text, " %s   %5s   %.2f , %.2f , %.2f", pos, w, l[i].q_uniform, l[i].q_linear,
                     l[i].extent);
            break;
        }
        add_line(list, i, text);
    }
    return count;
}

int calc_beam_reaction_lines(const BeamNode* nodes, BeamParams p, char** list)
{
    if (!nodes || p.node_count <= 0) return 0;
    // Mode 0 blanks the reactions below 0.001, so a roller's row does not show zeros for
    // directions it does not hold.
    const int mode[4] = {0, 0, 0, 0};
    int count = 0;
    char text[256];
    for (int k = 0; k < p.node_count; ++k) {
        const BeamNode& n = nodes[k];
        if (!n.support) continue;
        double v[4] = {n.react_axial, n.react_transverse, n.react_moment, n.react_torque};
        row(text, n.x, v, mode);
        count = add_line(list, count, text);
    }
    return count;
}

int calc_beam_displacement_lines(const BeamNode* nodes, BeamParams p, char** list)
{
    if (!nodes || p.node_count <= 0) return 0;
    Modes m = modes_of(p);
    // Deflection and slope come from the same bending system and share its mode. The order here
    // must match the values in v below.
    const int mode[4] = {m.axial, m.bending, m.bending, m.torsion};
    char text[256];
    for (int k = 0; k < p.node_count; ++k) {
        const BeamNode& n = nodes[k];
        double v[4] = {n.displ_axial, n.deflection, n.slope, n.twist};
        row(text, n.x, v, mode);
        add_line(list, k, text);
    }
    return p.node_count;
}

int calc_beam_force_lines(const BeamNode* nodes, BeamParams p, char** list)
{
    Modes m = modes_of(p);
    const int mode[4] = {m.axial, m.bending, m.bending, m.torsion};
    return two_sided(
        nodes, p, list, mode,
        [](const BeamNode& n, double* v) {
            v[0] = n.axial_left, v[1] = n.shear_left, v[2] = n.moment_left, v[3] = n.torque_left;
        },
        [](const BeamNode& n, double* v) {
            v[0] = n.axial_right, v[1] = n.shear_right, v[2] = n.moment_right, v[3] = n.torque_right;
        });
}

int calc_beam_stress_lines(const BeamNode* nodes, BeamParams p, char** list)
{
    Modes m = modes_of(p);
    // The equivalent stress leads here, unlike in the force listing, and both lambdas must fill v
    // in this order.
    const int mode[4] = {m.equivalent, m.axial, m.bending, m.torsion};
    return two_sided(
        nodes, p, list, mode,
        [](const BeamNode& n, double* v) {
            v[0] = n.stress_eq_left, v[1] = n.stress_axial_left, v[2] = n.stress_bend_left,
            v[3] = n.stress_tors_left;
        },
        [](const BeamNode& n, double* v) {
            v[0] = n.stress_eq_right, v[1] = n.stress_axial_right, v[2] = n.stress_bend_right,
            v[3] = n.stress_tors_right;
        });
}

namespace {

// " title", a line of stars two longer, an empty line.
void heading(FILE* out, int message)
{
    char line[256];
    const char* t = msg_text(message);
    fprintf(out, " %s\n", t);
    calc_fill_chars(line, '*', (int)strlen(t) + 2);
    fprintf(out, "%s\n", line);
    fprintf(out, "\n");
}

// A block of list lines: its heading, the column heads with their dash
// line (extra characters longer) and the lines, each for the display.
void block(FILE* out, int title, int heads, int extra, const char* list, int count)
{
    char line[512];
    fprintf(out, "\n\n");
    heading(out, title);
    const char* h = msg_text(heads);
    fprintf(out, "%s\n", h);
    calc_fill_chars(line, '-', (int)strlen(h) + extra);
    fprintf(out, "%s\n", line);
    for (int i = 0; i < count; ++i) {
        const char* e = dlg_strlist_entry(list, count, i);
        // The entry is copied because the conversion works in place, and the list itself should
        // keep its text. A missing entry prints as an empty line.
        snprintf(line, sizeof line, "%s", e ? e : "");
        util_to_display_cp(line);
        fprintf(out, "%s\n", line);
    }
}

}  // namespace

void calc_beam_write_results(FILE* out, const BeamNode* nodes, BeamParams p, const BeamSection* sections,
                             const BeamSupport* supports, const BeamLoad* loads, const char* first,
                             const char* second, const char* third, const char* date)
{
    fprintf(out, "%s  %s\n", msg_text(MSG(4850)), first);
    fprintf(out, "%s  %s\n", msg_text(MSG(4851)), second);
    fprintf(out, "%s  %s\n", msg_text(MSG(4852)), third);
    fprintf(out, "%s  %s\n", msg_text(MSG(4853)), date);
    fprintf(out, "\n\n");
    fprintf(out, "%s\n", msg_text(MSG(4854)));
    fprintf(out, "\n\n");
    heading(out, MSG(4855));
    fprintf(out, "%s : %.3f\n", msg_text(MSG(4856)), p.length);
    fprintf(out, "%s : %.3f\n", msg_text(MSG(4857)), p.e_modulus);
    fprintf(out, "%s : %.3f\n", msg_text(MSG(4858)), p.poisson);
    fprintf(out, "%s : %.3f\n", msg_text(MSG(4859)), p.stress_limit);

    // The list must start as null, since the section builder frees whatever it finds. The support
    // and load builders free the preceding list in the same way, so one free after the third block
    // is enough.
    char* list = nullptr;
    int n = calc_beam_section_lines(sections, p.section_count, &list);
    block(out, MSG(4860), MSG(4861), 2, list, n);
    n = calc_beam_support_lines(supports, p.support_count, &list);
    block(out, MSG(4862), MSG(4863), 3, list, n);
    n = calc_beam_load_lines(loads, p.load_count, &list);
    block(out, MSG(4864), MSG(4865), 2, list, n);
    free(list);
    list = nullptr;

    fprintf(out, "\n\n");
    fprintf(out, "%s\n", msg_text(MSG(4854)));
    struct Listing {
        int title, heads, extra;
        int (*build)(const BeamNode*, BeamParams, char**);
    } listings[] = {
        {MSG(4866), MSG(4867), 3, calc_beam_reaction_lines},
        {MSG(4868), MSG(4869), 2, calc_beam_displacement_lines},
        {MSG(4870), MSG(4871), 2, calc_beam_force_lines},
        {MSG(4872), MSG(4873), 2, calc_beam_stress_lines},
    };
    for (const Listing& l : listings) {
        // These builders append to the list they get, so it is freed and nulled after each block;
        // otherwise lines of one listing would run into the next. Without nodes the count is 0 and
        // just the headings are written.
        n = l.build(nodes, p, &list);
        block(out, l.title, l.heads, l.extra, list, n);
        free(list);
        list = nullptr;
    }
    fprintf(out, "\n");
}
