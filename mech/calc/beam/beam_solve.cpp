// The beam solution; see beam_solve.h.
#include "mech/calc/beam/beam_solve.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/msg_catalog.h"

using namespace beam;

// Prepares and checks the beam data and solves the beam with finite elements for bending, axial
// force and torsion. calc_beam_accept_data derives the shear modulus and calc_beam_check the load
// flags and piece counts; calc_beam_solve reads these, so both come first, as do the line ends and
// force components of the loads. The solver merges supports, section ends and loads into an even
// mesh, assembles a band system for each kind of load present, and turns the displacements into
// forces and stresses. Results live in t->nodes, and failures during solving free them again.
void calc_beam_init_params(BeamParams* p, int char_height)
{
    memset(p, 0, sizeof *p);
    p->canvas_width = char_height >= 18 ? 630 : 510;
    p->canvas_height = char_height >= 18 ? 220 : 200;
    p->e_modulus = 210000;
    p->poisson = 0.3;
    p->element_count = 100;
    p->piece_threshold = 10;
    p->piece_length = 1.0;
}

// ------------------------------------------------------------ loads and checks

int calc_beam_line_pieces(double extent, int threshold, double piece_length)
{
    double l = fabs(extent);
    if (threshold < 1) threshold = 1;
    // A short load gets threshold + 1 pieces, a longer one pieces of at most piece_length. With
    // threshold 10 and piece length 1, an extent of 8 gives 11 pieces and an extent of 500 gives
    // 500. The negated comparisons also catch NaN.
    if (!(piece_length > 0) || !(l / threshold > piece_length)) return threshold + 1;
    double n = ceil(l / piece_length);
    // The limit is tested before the cast, since a double too large for int has no defined
    // conversion. One above the maximum is enough to make the capacity check refuse the load.
    if (!(n <= (double)BEAM_MAX_NODES)) return BEAM_MAX_NODES + 1;
    return (int)n;
}

void calc_beam_line_ends(BeamLoad* load)
{
    double far = load->position + load->extent;
    // from ends up as the left end whatever the sign of the extent: position 100 with extent -30
    // gives from 70 and to 100.
    if (far > load->position) {
        load->from = load->position;
        load->to = far;
    } else {
        load->from = far;
        load->to = load->position;
    }
}

void calc_beam_force_components(BeamLoad* load)
{
    double a = load->angle, f = load->force;
    // The right angles are set exactly because the cosine of a rounded 90 degrees is not 0. The
    // tiny fy left over would make calc_beam_check report a transverse load and demand supports
    // for it.
    if (a == 0) {
        load->fx = 0;
        load->fy = f;
    } else if (a == 90) {
        load->fx = f;
        load->fy = 0;
    } else if (a == -90) {
        load->fx = -f;
        load->fy = 0;
    } else {
        load->fx = sin(a * 0.017453292519444445) * f;
        load->fy = cos(a * 0.017453292519444445) * f;
    }
}

void calc_beam_force_polar(BeamLoad* load)
{
    double fx = load->fx, fy = load->fy;
    load->force = sqrt(fy * fy + fx * fx);
    load->angle = atan2(fx, fy) * 57.29577951308232;
    // A force with negative fy is given as a negative amount instead of an angle beyond 90
    // degrees. For fx = 3, fy = -4 the angle 143.13 becomes -36.87 and the force -5; the two
    // changes cancel, so the components stay the same.
    if (fx == 0 && fy < 0) {
        load->angle = 0;
        load->force = fy;
    } else if (fx != 0 && fy < 0) {
        load->angle -= 180;
        load->force = -load->force;
    }
}

// Fills the flags and piece counts first, so they are set even when a message is returned. The
// tests then run in order and the first failure ends the check; a notice alone does not stop the
// calculation.
BeamCheck calc_beam_check(BeamParams* p, const BeamSection* sections, const BeamSupport* supports,
                          BeamLoad* loads)
{
    BeamCheck out = {0, 0, 0};
    p->has_axial = p->has_transverse = p->has_moment = p->has_torque = p->has_user_section = 0;
    long long pieces = 0;
    for (int i = 0; i < p->load_count; ++i) {
        BeamLoad& l = loads[i];
        l.pieces = 1;
        switch (l.kind) {
        case LOAD_FORCE_POLAR:
        case LOAD_FORCE_XY:
            if (l.fx != 0) p->has_axial = 1;
            if (l.fy != 0) p->has_transverse = 1;
            break;
        case LOAD_MOMENT: p->has_moment = 1; break;
        case LOAD_TORQUE: p->has_torque = 1; break;
        case LOAD_LINE:
            p->has_transverse = 1;
            l.pieces = calc_beam_line_pieces(l.extent, p->piece_threshold, p->piece_length);
            break;
        }
        pieces += l.pieces;
    }
    // The sum is kept in 64 bits and capped at a value that still exceeds the node limit, so
    // calc_beam_solve refuses it too.
    p->pieces_total = (int)std::min<long long>(pieces, 2LL * BEAM_MAX_NODES);
    int bits = 0, pins = 0;
    for (int i = 0; i < p->support_count; ++i) {
        bits |= supports[i].kind;
        if (supports[i].kind == SUPPORT_PIN) ++pins;
    }
    for (int i = 0; i < p->section_count; ++i)
        if (sections[i].kind == SECTION_USER) p->has_user_section = 1;

    if (p->section_count <= 0) {
        out.message = MSG(4728);
        return out;
    }
    out.end = sections[p->section_count - 1].end;
    // The comparison is exact: the last section has to end at the very value entered as the beam
    // length.
    if (out.end != p->length) {
        out.message = MSG(4729);
        return out;
    }
    if (p->support_count <= 0) {
        out.message = MSG(4732);
        return out;
    }
    // Bending is held by a clamp, by a roller with a pin, or by two pins;
    // a pin with a torsion support holds the deflection at one point only.
    int b = bits & 7;
    // The kinds are bits, with roller 1, pin 2 and clamp 4, and the mask drops torsion 8. Roller
    // and pin give 3 and a clamp at least 4, both held; a pin with a torsion support gives 2 and
    // needs a second pin.
    bool held = b > 2 || (b == 2 && pins >= 2);
    if (!held && (p->has_axial || p->has_transverse || p->has_moment)) {
        out.message = p->support_count == 1 ? MSG(4733) : MSG(4734);
        return out;
    }
    if (p->load_count <= 0) {
        out.message = MSG(4735);
        return out;
    }
    // Below 4 there is neither a clamp nor a torsion support, so nothing would stop the beam from
    // turning.
    if (p->has_torque && bits < 4) {
        out.message = MSG(4736);
        return out;
    }
    // An even mesh has element_count + 1 nodes, and each section end, support and load piece can
    // add one more. calc_beam_solve allocates by the same sum, so the two must change together.
    long long capacity = (long long)p->element_count + p->section_count + p->support_count + pieces + 1;
    if (p->element_count < 1 || p->element_count > BEAM_MAX_ELEMENTS) {
        out.message = MSG(4753);
        return out;
    }
    if (capacity > BEAM_MAX_NODES) {
        out.message = MSG(4738);
        return out;
    }
    if (p->has_torque && p->has_user_section) out.notice = MSG(4737);
    return out;
}

// ------------------------------------------------------------ mesh and sections

void calc_beam_section_values(const BeamSection& s, BeamNode* n)
{
    double a = s.dim1;
    switch (s.kind) {
    case SECTION_SQUARE:
        n->area = a * a;
        n->inertia = a * a * a * a * 0.08333333333333333;
        n->modulus = a * a * a * 0.16666666666666666;
        n->torsion_const = a * a * a * a * 0.1406;
        n->torsion_modulus = a * a * a * 0.208;
        break;
    case SECTION_RECTANGLE: {
        double b = s.dim1, h = s.dim2;
        n->area = b * h;
        n->inertia = h * h * h * b * 0.08333333333333333;
        n->modulus = h * h * b * 0.16666666666666666;
        // The torsion formulas need the longer side p and the shorter q, while bending depends on
        // which side is the height. A 10 x 10 section gives a torsion constant near 1408 and a
        // modulus near 208, in line with the square's factors above.
        double p = b > h ? b : h, q = b > h ? h : b;
        n->torsion_const = (0.3333333333333333 - 0.21 * (q / p) * (1 - q * q * q * q / (12 * p * p * p * p))) *
                           q * q * q * p;
        n->torsion_modulus = p * p * q * q / (1.8 * q + 3 * p);
        break;
    }
    case SECTION_CIRCLE:
        n->area = a * a * 0.7853981633974483;
        n->inertia = a * a * a * a * 0.04908738521234052;
        n->modulus = a * a * a * 0.09817477042468103;
        n->torsion_const = a * a * a * a * 0.09817477042468103;
        n->torsion_modulus = a * a * a * 0.19634954084936207;
        break;
    case SECTION_TUBE: {
        // dim1 is the outer diameter and dim2 the wall: 60 and 5 give a bore of 50.
        double D = s.dim1, d = s.dim1 - 2 * s.dim2;
        double d4 = D * D * D * D - d * d * d * d;
        n->area = (D * D - d * d) * 0.7853981633974483;
        n->inertia = d4 * 0.04908738521234052;
        n->modulus = d4 * 3.141592653589793 / (32 * D);
        n->torsion_const = d4 * 0.09817477042468103;
        n->torsion_modulus = d4 * 3.141592653589793 / (16 * D);
        break;
    }
    case SECTION_HEXAGON:
        n->area = a * a * sqrt(3.0) * 0.5;
        n->inertia = a * a * a * a * 0.0601;
        n->modulus = a * a * a * 0.1201;
        n->torsion_const = a * a * a * a * 0.115;
        // The torsion section modulus of a hexagon s across flats is
        // 0.188 s^3 (the torsion check of the calculations uses the same);
        // 0.118 s^3 would put the stress 60 % too high.
        n->torsion_modulus = a * a * a * 0.188;
        break;
    // The zero torsion values are not divided by, because calc_beam_solve skips torsion when a
    // user section is present.
    default:  // user: I, W, A
        n->area = s.dim3;
        n->inertia = s.dim1;
        n->modulus = s.dim2;
        n->torsion_const = 0;
        n->torsion_modulus = 0;
        break;
    }
}

namespace {

// A node waiting for its place: what it adds where it lands.
struct Extra {
    double x;
    int what;  // 0 section end, 1 support, 2 load
    int support;
    double fx, fy, moment, torque;
};

// Builds the mesh into nodes (zeroed, capacity entries); returns the count.
int build_mesh(const BeamParams& p, const BeamTables& t, BeamNode* nodes)
{
    int count = 0;
    for (int k = 0; k <= p.element_count; ++k) {
        BeamNode& n = nodes[count++];
        // Computing x from k keeps rounding errors from adding up along the beam.
        n.x = k * p.length / p.element_count;
        n.mesh_point = 1;
    }
    std::vector<Extra> extra;
    extra.reserve(p.section_count + p.support_count + p.pieces_total);
    for (int i = 0; i < p.section_count; ++i) extra.push_back({t.sections[i].end, 0, 0, 0, 0, 0, 0});
    for (int i = 0; i < p.support_count; ++i)
        extra.push_back({t.supports[i].position, 1, t.supports[i].kind, 0, 0, 0, 0});
    for (int i = 0; i < p.load_count; ++i) {
        const BeamLoad& l = t.loads[i];
        if (l.kind == LOAD_LINE) {
            double len = fabs(l.extent);
            int pn = l.pieces;
            for (int j = 0; j < pn; ++j) {
                // A piece acts as a single force at its middle: a length of 10 in 5 pieces puts
                // them at 1, 3, 5, 7 and 9 from the left end.
                double x = l.from + len / (2 * pn) + len * j / pn;
                double r = (x - l.from) / len;
                // r is 0 at the load's position and 1 at its far end, so with a negative extent it
                // has to run from right to left.
                if (!(l.extent > 0)) r = 1 - r;
                double fy = len / pn * (0.001 * l.q_uniform + 0.001 * l.q_linear * r);
                extra.push_back({x, 2, 0, 0, fy, 0, 0});
            }
        } else {
            double fx = 0, fy = 0, m = 0, tq = 0;
            if (l.kind == LOAD_FORCE_POLAR || l.kind == LOAD_FORCE_XY) {
                fx = l.fx;
                fy = l.fy;
            } else if (l.kind == LOAD_MOMENT) {
                // Moments and torques are entered in units 1000 times those of the mesh; the
                // results are multiplied by 0.001 to return to them.
                m = l.moment * 1000;
            } else if (l.kind == LOAD_TORQUE) {
                tq = l.torque * 1000;
            }
            extra.push_back({l.position, 2, 0, fx, fy, m, tq});
        }
    }
    // Each extra node lands in order of x; one at the x of a node already
    // there gives that node its support kind or adds its loads.
    std::stable_sort(extra.begin(), extra.end(), [](const Extra& a, const Extra& b) { return a.x < b.x; });
    // The merged mesh is written over nodes from the start and soon runs ahead of k, so the even
    // mesh is read from a copy.
    std::vector<BeamNode> basic(nodes, nodes + count);
    int out = 0;
    size_t e = 0;
    auto merge = [](BeamNode& n, const Extra& x) {
        if (x.what == 1) n.support = x.support;
        if (x.what == 2) {
            n.fx += x.fx;
            n.fy += x.fy;
            n.moment += x.moment;
            n.torque += x.torque;
        }
    };
    // The pass with k == count has no mesh node of its own; it places the extras that lie beyond
    // the last one.
    for (int k = 0; k <= count; ++k) {
        // extras before basic node k (or after the last one)
        while (e < extra.size() && (k == count || extra[e].x < basic[k].x)) {
            // Extras at one position share a node, as two nodes there would make an element of
            // length 0 and a division by zero. Loads add up, while of several supports the last in
            // the table stays, which the stable sort guarantees.
            if (out > 0 && nodes[out - 1].x == extra[e].x) {
                merge(nodes[out - 1], extra[e]);
            } else {
                BeamNode n;
                memset(&n, 0, sizeof n);
                n.x = extra[e].x;
                merge(n, extra[e]);
                nodes[out++] = n;
            }
            ++e;
        }
        if (k == count) break;
        nodes[out++] = basic[k];
        while (e < extra.size() && extra[e].x == basic[k].x) merge(nodes[out - 1], extra[e++]);
    }
    return out;
}

// An element is stored on the node at its right end, so node 0 carries no section or length.
// Section ends are mesh nodes, and a node exactly on an end still takes the section before it. The
// sections must be sorted by end.
void assign_sections(const BeamParams& p, const BeamTables& t, BeamNode* nodes, int count)
{
    int s = 0;
    for (int i = 1; i < count; ++i) {
        while (s < p.section_count - 1 && t.sections[s].end < nodes[i].x) ++s;
        calc_beam_section_values(t.sections[s], &nodes[i]);
        nodes[i].shear_factor = 0;
        nodes[i].length = nodes[i].x - nodes[i - 1].x;
    }
}

// The systems are assembled, eliminated and turned back into forces in
// quadruple precision.  The bending system of n elements is ill-conditioned
// like n^4 (its stiffest entries go with 1/L^3, its softest mode with the
// beam length): at 100,000 elements that is about 1e20, beyond what double
// precision can carry, while the 113-bit mantissa leaves the deflection
// exact to better than 1e-12.  The element matrices are made in the same
// precision, so that each one keeps the rigid-body motions free of force.
typedef __float128 wide;

wide wabs(wide v) { return v < 0 ? -v : v; }

// The 4 x 4 bending stiffness of the element ending at node n.
void bending_matrix(const BeamNode& n, double e_modulus, wide k[4][4])
{
    wide phi = n.shear_factor, L = n.length;
    // With phi = 0 the terms are the familiar 12, 6, 4 and 2 times EI over powers of L. The
    // unknowns are the upward displacement and the slope at the left node, then the same at the
    // right; the slope counts positive where the downward deflection grows with x.
    wide c = (wide)e_modulus * n.inertia / (1 + phi);
    wide a = 12 * c / (L * L * L), b = 6 * c / (L * L);
    wide d = (4 + phi) * c / L, o = (2 - phi) * c / L;
    wide m[4][4] = {{a, -b, -a, -b}, {-b, d, b, o}, {-a, b, a, b}, {-b, o, b, d}};
    for (int r = 0; r < 4; ++r)
        for (int c2 = 0; c2 < 4; ++c2) k[r][c2] = m[r][c2];
}

// One assembled system in band form: row r holds the columns r - hb .. r + hb.
struct System {
    int n = 0, hb = 0;
    std::vector<wide> k, rhs;
    std::vector<int> held;
    // at does not test the band, so callers must stay within hb of the diagonal; get returns 0
    // outside it. With hb = 3 a row has 7 places, and (5, 4) is at 5 * 7 + 2 = 37.
    wide& at(int r, int c) { return k[(size_t)r * (2 * hb + 1) + (c - r + hb)]; }
    wide get(int r, int c) const
    {
        if (c < r - hb || c > r + hb || c < 0 || c >= n) return 0;
        return k[(size_t)r * (2 * hb + 1) + (c - r + hb)];
    }
};

bool alloc_system(System& s, int n, int hb)
{
    try {
        s.n = n;
        s.hb = hb;
        s.k.assign((size_t)n * (2 * hb + 1), (wide)0);
        s.rhs.assign(n, (wide)0);
        s.held.assign(n, 0);
    } catch (...) {
        // The exception ends here so that the caller can free the nodes and report the lack of
        // memory as a code.
        return false;
    }
    return true;
}

// Band elimination of the free unknowns with the pivot rule of the full
// elimination: the last of the rows with the largest coefficient wins.  A
// pivot that round-off alone left (the column of a mechanism) ends it as
// singular.  Returns 1 solved, 0 stopped, -1 out of memory, -2 singular.
int solve_band(const System& s, const std::vector<int>& free_dofs, std::vector<wide>& value,
               const BeamProgress* pr)
{
    int m = (int)free_dofs.size();
    // Row swaps can push entries up to kl places further right, so a column needs 2 * kl + ku + 1
    // places, 10 for bending. Leaving out the held unknowns, which are 0, moves the others closer
    // together and never widens the band.
    int kl = s.hb, ku = s.hb, w = 2 * kl + ku + 1;
    std::vector<wide> ab, rhs, scale;
    std::vector<int> index;
    try {
        ab.assign((size_t)m * w, (wide)0);
        rhs.resize(m);
        scale.assign(m, (wide)0);
        index.assign(s.n, -1);
    } catch (...) {
        return -1;
    }
    for (int i = 0; i < m; ++i) index[free_dofs[i]] = i;
    // column-fixed storage: A(r, c) lives at column c, rows c - ku - kl .. c + kl
    auto A = [&](int r, int c) -> wide& { return ab[(size_t)c * w + (r - c + kl + ku)]; };
    for (int i = 0; i < m; ++i) {
        int g = free_dofs[i];
        rhs[i] = s.rhs[g];
        for (int c = std::max(0, g - s.hb); c <= std::min(s.n - 1, g + s.hb); ++c)
            if (index[c] >= 0) {
                A(i, index[c]) = s.get(g, c);
                // scale keeps the largest original coefficient of a column, the measure for its
                // pivot later, since displacements and slopes have coefficients of very different
                // size.
                if (wabs(A(i, index[c])) > scale[index[c]]) scale[index[c]] = wabs(A(i, index[c]));
            }
    }
    if (pr && pr->open) pr->open(msg_text(MSG(4843)), m);
    bool stopped = false, singular = false;
    for (int i = 0; i < m && !stopped && !singular; ++i) {
        int last = std::min(m - 1, i + kl), right = std::min(m - 1, i + ku + kl);
        if (i + 1 < m) {
            if (pr && pr->stop_key && pr->stop_key()) {
                stopped = true;
                break;
            }
            for (int r = i + 1; r <= last; ++r)
                if (wabs(A(r, i)) >= wabs(A(i, i))) {
                    for (int c = i; c <= right; ++c) std::swap(A(i, c), A(r, c));
                    std::swap(rhs[i], rhs[r]);
                }
        }
        wide piv = A(i, i);
        // Written as a negation, the test also stops on a NaN pivot and on a column that was zero
        // from the start.
        if (!(wabs(piv) > (wide)1e-14 * scale[i])) {
            singular = true;
            break;
        }
        if (i + 1 == m) break;
        for (int r = i + 1; r <= last; ++r) {
            wide f = A(r, i) / piv;
            if (f == 0) continue;
            for (int c = i + 1; c <= right; ++c) A(r, c) -= A(i, c) * f;
            rhs[r] -= rhs[i] * f;
            A(r, i) = 0;
        }
        if (pr && pr->step && pr->step(i + 1)) stopped = true;
    }
    // Stopped and singular runs pass here too, so an opened progress display is closed in each
    // case.
    if (pr && pr->close) pr->close();
    if (stopped) return 0;
    if (singular) return -2;
    std::vector<wide> x(m, (wide)0);
    for (int i = m - 1; i >= 0; --i) {
        wide sum = rhs[i];
        for (int c = i + 1; c <= std::min(m - 1, i + ku + kl); ++c) sum -= A(i, c) * x[c];
        x[i] = sum / A(i, i);
    }
    for (int i = 0; i < m; ++i) value[free_dofs[i]] = x[i];
    return 1;
}

// The full elimination over rows of every unknown, in double precision: the
// constrained unknowns moved to the end, the free ones solved, the values
// back in the order of the degrees of freedom.
int solve_full(const System& s, std::vector<wide>& value, const BeamProgress* pr)
{
    int n = s.n;
    EquationRow* rows = (EquationRow*)calloc(n, sizeof(EquationRow));
    BeamUnknown* unk = (BeamUnknown*)calloc(n, sizeof(BeamUnknown));
    int result = -1;
    int moved = 0, pos = 0;
    // result is still -1 here, so any jump to done reports a lack of memory. calloc leaves the
    // unfilled coef pointers null, which free accepts.
    if (!rows || !unk) goto done;
    for (int r = 0; r < n; ++r) {
        rows[r].coef = (double*)calloc(n, sizeof(double));
        if (!rows[r].coef) goto done;
        for (int c = 0; c < n; ++c) rows[r].coef[c] = (double)s.get(r, c);
        rows[r].rhs = (double)s.rhs[r];
        unk[r].constrained = s.held[r];
        unk[r].dof = r;
    }
    // pos stays put after a move because the next row has slid into its place. Four unknowns with
    // 0 and 3 held go from 0 1 2 3 to 1 2 3 0 and then 1 2 0 3, with pos ending at 2. Columns move
    // along with the rows, so coefficients keep matching their unknowns.
    while (pos < n - moved) {
        if (!unk[pos].constrained) {
            ++pos;
            continue;
        }
        EquationRow row = rows[pos];
        BeamUnknown u = unk[pos];
        memmove(rows + pos, rows + pos + 1, (n - pos - 1) * sizeof *rows);
        memmove(unk + pos, unk + pos + 1, (n - pos - 1) * sizeof *unk);
        rows[n - 1] = row;
        unk[n - 1] = u;
        for (int r = 0; r < n; ++r) {
            double c = rows[r].coef[pos];
            memmove(rows[r].coef + pos, rows[r].coef + pos + 1, (n - pos - 1) * sizeof(double));
            rows[r].coef[n - 1] = c;
        }
        ++moved;
    }
    for (int i = 0; i < n; ++i) unk[i].value = 0;
    result = calc_beam_solve_system(rows, unk, n - moved, pr);
    // Pivoting swaps rows but leaves unk in place, so dof still names the unknown of each value.
    if (result == 1)
        for (int i = 0; i < n; ++i) value[unk[i].dof] = unk[i].value;
done:
    if (rows)
        for (int r = 0; r < n; ++r) free(rows[r].coef);
    free(rows);
    free(unk);
    return result;
}

// Solves one system and stores the reactions of its held unknowns into
// react[dof]; 1 solved, 0 stopped, -1 out of memory.
int solve(const System& s, int solver, std::vector<wide>& value, std::vector<wide>& react,
          const BeamProgress* pr)
{
    std::vector<int> free_dofs;
    try {
        value.assign(s.n, (wide)0);
        react.assign(s.n, (wide)0);
        for (int i = 0; i < s.n; ++i)
            if (!s.held[i]) free_dofs.push_back(i);
    } catch (...) {
        return -1;
    }
    int r = solver == BEAM_SOLVER_FULL ? solve_full(s, value, pr) : solve_band(s, free_dofs, value, pr);
    if (r != 1) return r;
    for (int g = 0; g < s.n; ++g) {
        if (!s.held[g]) continue;
        wide sum = 0;
        for (int c = std::max(0, g - s.hb); c <= std::min(s.n - 1, g + s.hb); ++c) sum += s.get(g, c) * value[c];
        // The reaction is what the displaced beam demands at the held unknown less the load
        // applied there. A downward force of 100 right on a roller has rhs -100 and adds 100 to
        // its reaction.
        react[g] = sum - s.rhs[g];
    }
    return 1;
}

// 0 stays 0 when negated.
double neg(double v) { return v == 0 ? 0 : -v; }

bool all_finite(const BeamNode* nodes, int count)
{
    for (int i = 0; i < count; ++i) {
        // The walk treats the members from fx to x as one run of doubles. A member of another type
        // placed between them, or a changed order, would break it.
        const double* d = &nodes[i].fx;
        const double* end = &nodes[i].x + 1;
        for (; d < end; ++d)
            if (!std::isfinite(*d)) return false;
        if (!std::isfinite(nodes[i].area) || !std::isfinite(nodes[i].inertia) ||
            !std::isfinite(nodes[i].length))
            return false;
    }
    return true;
}

// What a system's solver result means for the whole solution.
int outcome(int r) { return r == 0 ? BEAM_STOPPED : r == -2 ? BEAM_NOT_FINITE : BEAM_NO_MEMORY; }

// Lets calc_beam_solve leave in one statement without partly filled nodes staying behind.
int fail(BeamParams* p, BeamTables* t, int code)
{
    calc_beam_free_nodes(p, t);
    return code;
}

}  // namespace

// Pointer, counts and valid flag are reset together, so the drawings and listings find no nodes
// instead of reading freed ones. Calling it with no nodes held does nothing harmful, as free
// accepts null.
void calc_beam_free_nodes(BeamParams* p, BeamTables* t)
{
    free(t->nodes);
    t->nodes = nullptr;
    p->nodes_allocated = 0;
    p->node_count = 0;
    p->results_valid = 0;
}

// Gaussian elimination on the leading m rows and columns; whatever lies beyond is ignored, which
// suits held unknowns of value 0. Rows change places by swapping their pointers, and of equally
// large pivots the last wins. There is no singular result: a zero pivot leads to infinite or NaN
// values, which calc_beam_solve rejects through all_finite.
int calc_beam_solve_system(EquationRow* rows, BeamUnknown* unknowns, int m, const BeamProgress* pr)
{
    if (pr && pr->open) pr->open(msg_text(MSG(4843)), m);
    bool stopped = false;
    for (int i = 0; i + 1 < m && !stopped; ++i) {
        if (pr && pr->stop_key && pr->stop_key()) {
            stopped = true;
            break;
        }
        for (int r = i + 1; r < m; ++r)
            if (fabs(rows[r].coef[i]) >= fabs(rows[i].coef[i])) std::swap(rows[i], rows[r]);
        const EquationRow& piv = rows[i];
        for (int r = i + 1; r < m; ++r) {
            double* row = rows[r].coef;
            double f = row[i];
            for (int k = i + 1; k < m; ++k) row[k] = row[k] - piv.coef[k] / piv.coef[i] * f;
            rows[r].rhs = rows[r].rhs - piv.rhs / piv.coef[i] * f;
            row[i] = 0;
        }
        if (pr && pr->step && pr->step(i + 1)) stopped = true;
    }
    if (pr && pr->close) pr->close();
    if (stopped) return 0;
    for (int i = m - 1; i >= 0; --i) {
        double sum = rows[i].rhs;
        for (int k = i + 1; k < m; ++k) sum = sum - rows[i].coef[k] * unknowns[k].value;
        unknowns[i].value = sum / rows[i].coef[i];
    }
    return 1;
}

int calc_beam_solve(BeamParams* p, BeamTables* t, const BeamProgress* pr, int solver)
{
    // Old results go first, so they are gone even when the input is refused just below.
    calc_beam_free_nodes(p, t);
    long long capacity = (long long)p->element_count + p->section_count + p->support_count + p->pieces_total + 1;
    if (p->element_count < 1 || capacity > BEAM_MAX_NODES || p->section_count < 1 || !(p->length > 0))
        return BEAM_NO_MEMORY;
    // Zeroed memory matters: the mesh adds loads onto it, and the results of a system that is not
    // solved stay 0.
    t->nodes = (BeamNode*)calloc((size_t)capacity, sizeof(BeamNode));
    if (!t->nodes) return BEAM_NO_MEMORY;
    p->nodes_allocated = (int)capacity;
    BeamNode* nodes = t->nodes;
    int count;
    try {
        count = build_mesh(*p, *t, nodes);
    } catch (...) {
        return fail(p, t, BEAM_NO_MEMORY);
    }
    p->node_count = count;
    assign_sections(*p, *t, nodes, count);

    bool bending = p->has_transverse || p->has_moment;
    bool axial = p->has_axial != 0;
    bool torsion = p->has_torque && !p->has_user_section;
    std::vector<wide> value, react;

    if (bending) {
        System s;
        if (!alloc_system(s, 2 * count, 3)) return fail(p, t, BEAM_NO_MEMORY);
        for (int i = 1; i < count; ++i) {
            wide k[4][4];
            bending_matrix(nodes[i], p->e_modulus, k);
            // Element i couples the two unknowns of node i - 1 with those of node i: element 3
            // fills 4 to 7. Neighbours overlap at the shared node, hence the += below.
            int base = 2 * (i - 1);
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) s.at(base + r, base + c) += k[r][c];
        }
        for (int i = 0; i < count; ++i) {
            // fy counts downward and the unknown upward, so the load enters negated, and the
            // deflection is turned back when it is stored.
            s.rhs[2 * i] = -nodes[i].fy;
            s.rhs[2 * i + 1] = nodes[i].moment;
            int sk = nodes[i].support;
            if (sk == SUPPORT_ROLLER || sk == SUPPORT_PIN || sk == SUPPORT_CLAMP) s.held[2 * i] = 1;
            if (sk == SUPPORT_CLAMP) s.held[2 * i + 1] = 1;
        }
        int r = solve(s, solver, value, react, pr);
        if (r != 1) return fail(p, t, outcome(r));
        for (int i = 0; i < count; ++i) {
            nodes[i].deflection = neg((double)value[2 * i]);
            nodes[i].slope = (double)value[2 * i + 1];
            nodes[i].react_transverse = (double)react[2 * i];
            nodes[i].react_moment = (double)react[2 * i + 1] * 0.001;
        }
        // The element forces from the displacements before they were
        // rounded: over a short element they are differences of nearly
        // equal values.
        for (int i = 1; i < count; ++i) {
            wide k[4][4];
            bending_matrix(nodes[i], p->e_modulus, k);
            const wide* u0 = &value[2 * (i - 1)];
            wide f[4] = {0, 0, 0, 0};
            for (int a = 0; a < 4; ++a)
                for (int b = 0; b < 4; ++b) f[a] += k[a][b] * u0[b];
            double f0 = (double)f[0], f1 = (double)f[1], f2 = (double)f[2], f3 = (double)f[3];
            // End forces of an element without load in between are opposite, so the right end is
            // negated to give a section force the same sign at both ends.
            nodes[i - 1].shear_right = f0;
            nodes[i - 1].moment_right = 0.001 * f1;
            // The modulus comes from node i because that is where this element keeps its section,
            // even for the stress at node i - 1.
            nodes[i - 1].stress_bend_right = f1 / nodes[i].modulus;
            nodes[i].shear_left = neg(f2);
            nodes[i].moment_left = neg(0.001 * f3);
            nodes[i].stress_bend_left = neg(f3 / nodes[i].modulus);
        }
    }
    // The axial and torsion systems: one unknown a node, k = modulus x
    // section value / length.
    auto line_system = [&](double modulus, double BeamNode::*prop, double BeamNode::*load, int holds) {
        System s;
        if (!alloc_system(s, count, 1)) return -1;
        for (int i = 1; i < count; ++i) {
            wide k = (wide)modulus * (nodes[i].*prop) / nodes[i].length;
            s.at(i - 1, i - 1) += k;
            s.at(i - 1, i) += -k;
            s.at(i, i - 1) += -k;
            s.at(i, i) += k;
        }
        for (int i = 0; i < count; ++i) {
            s.rhs[i] = nodes[i].*load;
            // holds is a mask of support kinds, so one system can be held by several of them.
            if (nodes[i].support & holds) s.held[i] = 1;
        }
        return solve(s, solver, value, react, pr);
    };
    if (axial) {
        // A roller is missing from the mask because it lets the beam slide along its axis.
        int r = line_system(p->e_modulus, &BeamNode::area, &BeamNode::fx, SUPPORT_PIN | SUPPORT_CLAMP);
        if (r != 1) return fail(p, t, outcome(r));
        for (int i = 0; i < count; ++i) {
            nodes[i].displ_axial = (double)value[i];
            nodes[i].react_axial = (double)react[i];
        }
        for (int i = 1; i < count; ++i) {
            wide k = (wide)p->e_modulus * nodes[i].area / nodes[i].length;
            double f1 = (double)(k * (value[i - 1] - value[i])), f2 = (double)(k * (value[i] - value[i - 1]));
            // A stretched element has f2 positive and f1 negative, so with this sign tension
            // counts positive at both ends.
            nodes[i - 1].axial_right = neg(f1);
            nodes[i - 1].stress_axial_right = neg(f1 / nodes[i].area);
            nodes[i].axial_left = f2;
            nodes[i].stress_axial_left = f2 / nodes[i].area;
        }
    }
    if (torsion) {
        int r = line_system(p->g_modulus, &BeamNode::torsion_const, &BeamNode::torque,
                            SUPPORT_CLAMP | SUPPORT_TORSION);
        if (r != 1) return fail(p, t, outcome(r));
        for (int i = 0; i < count; ++i) {
            nodes[i].twist = (double)value[i];
            nodes[i].react_torque = (double)react[i] * 0.001;
        }
        for (int i = 1; i < count; ++i) {
            wide k = (wide)p->g_modulus * nodes[i].torsion_const / nodes[i].length;
            double f1 = (double)(k * (value[i - 1] - value[i])), f2 = (double)(k * (value[i] - value[i - 1]));
            nodes[i - 1].torque_right = 0.001 * f1;
            nodes[i - 1].stress_tors_right = f1 / nodes[i].torsion_modulus;
            nodes[i].torque_left = neg(0.001 * f2);
            nodes[i].stress_tors_left = neg(f2 / nodes[i].torsion_modulus);
        }
    }
    // Factor 3 is the distortion energy hypothesis, 4 the maximum shear stress one. Bending 80,
    // axial 20 and torsion 50 give sqrt(10000 + 3 * 2500) = 132.3 or sqrt(10000 + 4 * 2500) =
    // 141.4.
    double factor = p->hypothesis == 1 ? 3 : 4;
    for (int i = 1; i < count; ++i) {
        BeamNode& a = nodes[i - 1];
        BeamNode& b = nodes[i];
        double s = fabs(a.stress_bend_right) + fabs(a.stress_axial_right);
        a.stress_eq_right = sqrt(s * s + factor * a.stress_tors_right * a.stress_tors_right);
        s = fabs(b.stress_bend_left) + fabs(b.stress_axial_left);
        b.stress_eq_left = sqrt(s * s + factor * b.stress_tors_left * b.stress_tors_left);
    }
    // The results become valid after this test, so a solution with an infinite or NaN value is
    // never shown.
    if (!all_finite(nodes, count)) return fail(p, t, BEAM_NOT_FINITE);
    p->results_valid = 1;
    return BEAM_SOLVED;
}

// Has to run again after a change of the modulus, Poisson's ratio, length or canvas width, since
// the values derived here would be stale. A modulus of 210000 with 0.3 gives a shear modulus of
// about 80769. Without a positive length the scale is 0 instead of a division by zero.
void calc_beam_accept_data(BeamParams* p)
{
    p->entered = 1;
    p->results_valid = 0;
    p->g_modulus = p->e_modulus / ((p->poisson + 1) * 2);
    p->scale = p->length > 0 ? (p->canvas_width - 80) / p->length : 0;
}
