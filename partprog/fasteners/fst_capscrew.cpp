// Socket head cap screws: a cylindrical head with a hexagon socket, notched
// at its corners or plain, on a shank with a partial thread.
#include "partprog/fasteners/fst_recipes.h"
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

#include <cmath>

struct CapSizes {
    double d, l, b, dk, k, t, d3, dv, dh;
    double c3;  // the 45° chamfer at the screw end
    // The socket: e the diameter through its corners (notched) or s its
    // width across flats (plain); dn and wn the notches' reach and width.
    double e, s, dn, wn;
    double e3;  // across the corners of the 3D socket
};

// The catalogue's thread lengths for long screws, each rule working on the
// result of the one before; a thread that would leave too short a plain
// shank, or would be longer than the screw, runs to three pitches from the
// head.
static double thread_length(double d, double l, double b, double P)
{
    if (d == 16 && l > 125) b = b + 6;
    if (d == 20 && l > 125) b = b + 6;
    if (d >= 24 && l >= 125 && l < 200) b = b + 6;
    if (d >= 24 && l >= 200) b = b + 19;
    if (2.5 * P + 1 >= l - b) b = l - 3 * P;
    if (b > l) b = l - 3 * P;
    return b;
}

// The notched socket in radians: half the angle of a notch (G), of the
// flat between two notches (E), and the pitch of the corners (S).
struct Notches {
    double G, E, S;
};

static Notches notches(const CapSizes& z)
{
    double gamma = atan2(z.wn, z.e) * FST_DEG;
    double eps = (360 - 12 * gamma) / 12;
    double sigma = 2 * gamma + 2 * eps;
    return {gamma * FST_RAD, eps * FST_RAD, sigma * FST_RAD};
}

// The five points of corner i of the notched socket: along the flat to the
// notch, out to dn, across the notch, back to the corner circle and along
// the next flat.  The last point is the first of the next corner.
static void notch_points(const CapSizes& z, const Notches& n, int i, double p[10])
{
    double a = i * n.S + n.E, m = 2 * n.G + n.E + i * n.S, c = 3 * n.E + 2 * n.G + i * n.S;
    double r = z.e / 2, rn = z.dn / 2;
    const double v[10] = {r * cos(a), r * sin(a), rn * cos(a), rn * sin(a), rn * cos(m),
                          rn * sin(m), r * cos(m),  r * sin(m),  r * cos(c),  r * sin(c)};
    for (int j = 0; j < 10; j++) p[j] = v[j];
}

static void socket_contour(FstCapSocket socket, const CapSizes& z)
{
    if (socket == FST_SOCKET_PLAIN) {
        fst_cpoly_hexagon_points(z.s);
        return;
    }
    Notches n = notches(z);
    for (int i = 0; i < 6; i++) {
        double p[10];
        notch_points(z, n, i, p);
        contour_polyline(5, p);
    }
}

// The body with the head's top edge rounded d/20 and the fillet d/10 under
// the head, chamfered at the end.
static void rounded_profile(const CapSizes& z)
{
    double d = z.d, l = z.l, k = z.k, dk = z.dk, r1 = d / 20, r2 = d / 10;
    fst_cpoly({-k, 0, -k, dk / 2 - r1});
    fst_carc(-k + r1, dk / 2 - r1, r1, 90, 180);
    fst_cpoly({-k + r1, dk / 2, 0, dk / 2, 0, d / 2 + r2});
    fst_carc(r2, d / 2 + r2, r2, 180, 270);
    fst_cpoly({r2, d / 2, l - z.b, d / 2, l - z.c3, d / 2, l, d / 2 - z.c3, l, 0});
}

static void solids(FstCapSocket socket, const CapSizes& z)
{
    FstSocketSolids k;
    k.x0 = -z.k;
    k.t = z.t;
    k.e3 = z.e3;
    k.body = [&](int cls) {
        if (cls == 1)
            fst_cpoly({-z.k, 0, -z.k, z.dk / 2, 0, z.dk / 2, 0, z.d / 2, z.l - z.b, z.d / 2, z.l, z.d / 2, z.l, 0});
        else
            rounded_profile(z);
    };
    k.socket = [&] { socket_contour(socket, z); };
    k.socket_last = 0;
    fst_socket_classes(k);

    set_solid_class(8);
    double k3 = 3 * z.k;
    fst_revolve(fst_contour_poly({-k3, 0, -k3, z.dh / 2, 0, z.dh / 2, 0, z.dv / 2, z.l, z.dv / 2, z.l, 0}));
}

// The head in the side view: its top edge rounded d/10, and the socket's
// hidden edges.
static void head_view(FstCapSocket socket, const CapSizes& z)
{
    double d = z.d, k = z.k, dk = z.dk, r = d / 10, t = z.t;
    fst_poly({-k, dk / 2 - r, -k, -(dk / 2 - r)});
    fst_poly({-k + r, dk / 2, 0, dk / 2, 0, -dk / 2, -k + r, -dk / 2});
    fst_arc(-k + r, dk / 2 - r, r, 90, 180);
    fst_arc(-k + r, -(dk / 2 - r), r, 180, 270);
    set_pen(1, 1, 2);
    if (socket == FST_SOCKET_PLAIN) {
        fst_hidden_socket(-k, t, z.s / 2 / 0.86602, 1);
    } else {
        // Seen from the side: the flats and notches at the heights of their
        // ends, all ending at the socket bottom x = -t.
        Notches n = notches(z);
        double r0 = z.e / 2, rn = z.dn / 2, a2 = 2 * n.G + n.E, a3 = 3 * n.E + 2 * n.G;
        for (double y : {r0 * sin(n.E), rn * sin(a2), r0 * sin(a2), r0 * sin(a3)}) fst_poly_m({-k, y, -t, y});
        fst_poly({-t, r0 * sin(a3), -t, -r0 * sin(a3)});
    }
    set_pen(7, 1, 1);
    fst_points({0, d / 2, 0, -d / 2, -k, 0});
}

static void shank_view(const CapSizes& z)
{
    double d = z.d, l = z.l, c3 = z.c3, r = d / 20;
    fst_arc(r, d / 2 + r, r, 180, 270);
    fst_arc(r, -(d / 2 + r), r, 90, 180);
    fst_poly({r, d / 2, l - c3, d / 2, l, d / 2 - c3, l, -(d / 2 - c3), l - c3, -d / 2, r, -d / 2});
    fst_poly({l - c3, d / 2, l - c3, -d / 2});
    fst_poly({l - z.b, d / 2, l - z.b, -d / 2});
    set_pen(1, 1, 1);
    fst_poly_m({l - z.b, z.d3 / 2, l, z.d3 / 2});
    set_pen(7, 1, 1);
    out_point(l, 0);
}

static void top_view(FstCapSocket socket, const CapSizes& z)
{
    if (socket == FST_SOCKET_PLAIN) {
        double rc = z.s / 2 / 0.86602;
        fst_socket_end_hexagon(z.s, rc);
        fst_circle(rc);
    } else {
        Notches n = notches(z);
        for (int i = 0; i < 6; i++) {
            double p[10];
            notch_points(z, n, i, p);
            out_polyline(5, p);
        }
    }
    fst_circle(z.dk / 2);
}

int fst_capscrew(FstCapSocket socket)
{
    CapSizes z = {};
    z.d = part_dim(0);
    z.l = part_dim(1);
    z.dk = part_dim(3);
    z.k = part_dim(4);
    z.t = part_dim(6);
    z.d3 = part_dim(7);
    z.dv = part_dim(10);
    z.dh = part_dim(11);
    z.b = thread_length(z.d, z.l, part_dim(2), part_dim(9));
    z.c3 = (z.d - z.d3) / 2;
    if (socket == FST_SOCKET_PLAIN) {
        z.s = part_dim(5);
        z.e3 = 1.154 * z.s;
    } else {
        z.e = part_dim(5);
        z.dn = part_dim(12);
        z.wn = part_dim(13);
        z.e3 = 1.154 * z.e;
    }
    if (part_mode == 1) {
        solids(socket, z);
        return 0;
    }
    set_pen(7, 1, 1);
    switch (part_sel_char(0)) {
    case '0':
        head_view(socket, z);
        shank_view(z);
        break;
    case '1':
        head_view(socket, z);
        break;
    case '2':
        top_view(socket, z);
        break;
    default:
        break;
    }
    return 0;
}
