// Hexagon sockets: how the views show them, the solid classes that cut
// them, and the set screws built round one.
#include "partprog/fasteners/fst_recipes.h"
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

#include <cmath>

// Draws hexagon sockets in end and side view, cuts them into revolved bodies for solid classes 1,
// 2 and 4, and builds socket set screws from both. A set screw's caller supplies the size row and
// a description of the point; part_mode then selects solids or one view. For solids, callbacks add
// the body and socket pieces, and each class calls them again to build fresh contours. The
// socket's mouth lies at x0 and its depth runs towards +x.
void fst_socket_end_hexagon(double s, double rc)
{
    fst_poly({-s / 2, -rc / 2, -s / 2, rc / 2, 0, rc, s / 2, rc / 2, s / 2, -rc / 2, 0, -rc, -s / 2,
              -rc / 2});
}

void fst_hidden_socket(double x0, double t, double rc, int entry)
{
    // The edges stop t/6 short of the bottom so that the face arcs can bulge out to it: with x0 =
    // 0 and t = 6 they end at 5 and the arcs touch 6.
    double xb = x0 + t, xe = xb - t / 6;
    for (double y : {rc, rc / 2, -rc / 2, -rc}) fst_poly({x0, y, xe, y});
    if (entry) {
        double xi = x0 + t / 6;
        fst_arc3p(x0, rc, xi, 3 * rc / 4, x0, rc / 2);
        fst_arc3p(x0, rc / 2, xi, 0, x0, -rc / 2);
        fst_arc3p(x0, -rc / 2, xi, -3 * rc / 4, x0, -rc);
    }
    fst_arc3p(xe, rc, xb, 3 * rc / 4, xe, rc / 2);
    fst_arc3p(xe, rc / 2, xb, 0, xe, -rc / 2);
    fst_arc3p(xe, -rc / 2, xb, -3 * rc / 4, xe, -rc);
    fst_poly({xb, 3 * rc / 4, xb + rc / 2, 0, xb, -3 * rc / 4});
}

static int contour_of(const std::function<void()>& pieces)
{
    int c = contour_begin();
    pieces();
    contour_end();
    return c;
}

void fst_socket_classes(const FstSocketSolids& k)
{
    double x0 = k.x0, t = k.t, a = k.e3;
    // Axial depth of a 120° cone of diameter e3.
    double g = a / (tan(FST_RAD60) * 2);
    auto socket = [&] { return contour_of(k.socket); };
    // The cone's apex is at 0 and it widens towards -x, followed by a cylinder 1 long. Placed at
    // x0 + g, the cone is widest at the mouth and the cylinder clears the material in front.
    auto countersink = [&] { return fst_contour_poly({0, 0, -g, a / 2, -g - 1, a / 2, -g - 1, 0}); };

    set_solid_class(1);
    int c1 = contour_of([&] { k.body(1); });
    int c2 = socket();
    int body = fst_revolve(c1);
    int prism = fst_extrude(c2, 1.1 * t);
    solid_place(prism, 0, -FST_HALF_PI, 0, x0 + t, 0, 0);
    solid_combine(0, body, prism);

    set_solid_class(2);
    c1 = contour_of([&] { k.body(2); });
    c2 = socket();
    int c3 = countersink();
    body = fst_revolve(c1);
    prism = fst_extrude(c2, 1.1 * t);
    int sink = fst_revolve(c3);
    // socket_last changes only when the prism is placed relative to the other tools; positions and
    // the order of the cuts stay the same.
    if (!k.socket_last) solid_place(prism, 0, -FST_HALF_PI, 0, x0 + t, 0, 0);
    solid_place(sink, 0, 0, 0, x0 + g, 0, 0);
    if (k.socket_last) solid_place(prism, 0, -FST_HALF_PI, 0, x0 + t, 0, 0);
    solid_combine(0, body, prism);
    solid_combine(0, body, sink);

    // The prism reaches g deeper and its inner end is turned into a cone
    // with its apex on the axis at x0 + t + g.
    set_solid_class(4);
    c1 = contour_of([&] { k.body(4); });
    c2 = socket();
    // This is the material outside the cone, to be taken off the prism. The factor 1.1 carries it
    // beyond the prism's corners at radius a/2, so no part of the flat end survives there.
    c3 = fst_contour_poly({0, 0, -g, 1.1 * a / 2, 1, 1.1 * a / 2, 1, 0});
    int c4 = countersink();
    body = fst_revolve(c1);
    prism = fst_extrude(c2, 1.1 * t + g);
    int tip = fst_revolve(c3);
    sink = fst_revolve(c4);
    double xt = x0 + t + g;
    if (!k.socket_last) solid_place(prism, 0, -FST_HALF_PI, 0, xt, 0, 0);
    solid_place(tip, 0, 0, 0, xt, 0, 0);
    solid_place(sink, 0, 0, 0, x0 + g, 0, 0);
    if (k.socket_last) solid_place(prism, 0, -FST_HALF_PI, 0, xt, 0, 0);
    // The prism must be shaped before it cuts the body; afterwards the body would already have a
    // flat-bottomed socket.
    solid_combine(0, prism, tip);
    solid_combine(0, body, prism);
    solid_combine(0, body, sink);
}

// ---------------------------------------------------------------- set screws

FstSocketSetScrew fst_socket_setscrew_row()
{
    FstSocketSetScrew z = {};
    z.d = part_dim(0);
    z.L = part_dim(1);
    z.z = part_dim(2);
    z.s = part_dim(3);
    z.t = part_dim(4);
    z.d3 = part_dim(5);
    z.x8 = part_dim(8);
    z.x9 = part_dim(9);
    return z;
}

static void setscrew_side(const FstSocketSetScrew& z, const FstSetScrewPoint& p, double es)
{
    double d = z.d, c = z.z, d3 = z.d3;
    set_pen(7, 1, 1);
    fst_poly({c, -d / 2, c, d / 2, p.x_end, d / 2, p.x_end, -d / 2, c, -d / 2});
    // The socket end is chamfered at 60° to the axis in this view.
    fst_poly({c, -d / 2, 0, -d / 2 + c * 1.7320508, 0, d / 2 - c * 1.7320508, c, d / 2});
    out_polyline(p.n_side, p.side);
    set_pen(1, 1, 1);
    // The root line starts on the chamfer, where its radius is d3/2. The chamfer drops 1.732 per
    // unit of length, so d = 10 and d3 = 8.4 put the start 0.46 before c.
    fst_poly_m({c - (d - d3) / 3.4641016, d3 / 2, p.x_root, d3 / 2});
    if (p.mark) {
        double w = p.mark_w;
        // The line covers half of mark_w, centred on the axis: w = 8 gives -2 to 2.
        fst_poly({p.mark_x, -w / 2 + w / 4, p.mark_x, w / 2 - w / 4});
    }
    set_pen(1, 1, 2);
    fst_hidden_socket(0, z.t, es, 0);
    set_pen(7, 1, 1);
    out_point(z.L, 0);
}

int fst_socket_setscrew(const FstSocketSetScrew& z, const FstSetScrewPoint& p)
{
    double d = z.d;
    if (part_mode == 1) {
        // The solids have a 45° chamfer of the thread depth at the socket end
        // in the detailed classes.
        double ch = (d - z.d3) / 2;
        FstSocketSolids k;
        k.x0 = 0;
        k.t = z.t;
        k.e3 = 1.154 * z.s;
        k.body = [&](int cls) {
            // The socket end, then the point's own tail, as one polyline.
            double xy[2 * 3 + 10];
            int n = 0;
            const double plain[4] = {0, 0, 0, d / 2};
            const double chamfered[6] = {0, 0, 0, d / 2 - ch, ch, d / 2};
            // Classes 2 and 4 share the chamfered start and the second tail; only class 1 uses the
            // plain pair.
            const double* head = cls == 1 ? plain : chamfered;
            int n_head = cls == 1 ? 2 : 3;
            int n_tail = cls == 1 ? p.n_tail1 : p.n_tail2;
            const double* tail = cls == 1 ? p.tail1 : p.tail2;
            for (int i = 0; i < 2 * n_head; i++) xy[n++] = head[i];
            // xy holds 6 values of the socket end plus 10 of the tail, so tail points after the
            // fifth are ignored.
            for (int i = 0; i < 2 * n_tail && i < 10; i++) xy[n++] = tail[i];
            contour_polyline(n / 2, xy);
        };
        k.socket = [&] { fst_cpoly_hexagon_points(z.s); };
        k.socket_last = 1;
        fst_socket_classes(k);
        return 0;
    }
    double es = z.s / 2 / 0.86602;
    set_pen(7, 1, 1);
    char code = part_sel_char(0);
    if (code == '0') {
        setscrew_side(z, p, es);
    } else if (code == '1') {
        fst_socket_end_hexagon(z.s, es);
        fst_circle(d / 2);
        set_pen(1, 1, 1);
        fst_arc(0, 0, z.d3 / 2, 265, 545);
    }
    return 0;
}
