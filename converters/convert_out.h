// What the converter programs share: their report file "err", the empty
// drawing they fill (the installation's settings of a new drawing) and the
// drawing or block file they leave.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// The bytes of an input file in memory, mapped where the system can (read
// whole where it cannot), held until the object goes.
class ConvInput {
public:
    ConvInput() = default;
    ConvInput(const ConvInput&) = delete;
    ConvInput& operator=(const ConvInput&) = delete;
    ~ConvInput();
    // False when the file cannot be read.
    bool open(const std::string& path);
    const char* data() const { return data_; }
    size_t size() const { return size_; }

private:
    const char* data_ = "";
    size_t size_ = 0;
    void* file_ = nullptr;
    void* mapping_ = nullptr;
    std::vector<char> read_;
};

// The text into the report file (replaced) and onto the standard error; the
// report is "err" of the current directory unless conv_report_to named
// another (the converters' "-e" option).
void conv_report(const std::string& text);
void conv_report_to(const std::string& path);
// An empty drawing with the settings of a new drawing and the one level "0".
void conv_begin();
// On: the store's slabs of nodes are taken ahead, their pages touched, by a
// thread of their own while the converter reads; off: that thread stops.
void conv_store_ahead(int on);
// A block of conv_room_bytes() bytes whose pages that thread has touched
// already, for the converter's own use (null when the thread is off or has
// none ready); it is freed with std::free.
void* conv_room_ahead();
size_t conv_room_bytes();
// The drawing's unit: millimetres 1, inches 0.  Settings that came in the
// other unit (the new drawing's, a prototype's) are converted to it.
void conv_set_units(int millimetres);
// The drawing (block_file 0) or every entity as a block file: 1 written.
int conv_write(const std::string& output, int block_file);
// 1 when name ends in ext (any case) after its last separator.
int conv_has_extension(const std::string& name, const char* ext);
std::string conv_strip_extension(const std::string& name);

// The head every stored entity takes.
struct ConvHead {
    int colour = 1, line_type = 1, level = 0;
    int bits = 0;   // type bits of a block's members, 0 outside a block
    int font = 1;   // of a text or attribute
};
// Stores the entities of the drawing; each returns the count stored.
// A polyline of n points (in runs of at most 255 points sharing their ends).
long conv_store_lines(const ConvHead& h, const double* pts, size_t n);
// An arc counter-clockwise from a0 to a1 degrees (a full turn: a circle).
long conv_store_arc(const ConvHead& h, double cx, double cy, double r, double a0, double a1);
long conv_store_point(const ConvHead& h, double x, double y);
// Hatch lines: n separate segments, their ends in pts (x0 y0 x1 y1 each),
// in records of as many as one holds.
long conv_store_hatch(const ConvHead& h, const double* pts, size_t n);
// A text of lines, each with its base point (x, y pairs); the reference
// point is the start of the last base line.
long conv_store_text(const ConvHead& h, const std::string* lines, const double* bases, size_t n, double height,
                     double angle, double slant, double width, double pitch);
double conv_norm_deg(double a);
// An attribute of the block being stored: its value shown as a one-line
// text at (x, y) when visible, its name kept beside the value.
long conv_store_attribute(const ConvHead& h, const std::string& value, const std::string& tag, double x, double y,
                          double height, double angle, double slant, double width, int visible);
// The head of a block whose members (attrs of them attributes) were the
// last entities stored, its base point at (x, y).  Inside another block's
// run (h.bits set) it is a nested head.
long conv_store_block_head(const ConvHead& h, const std::string& name, double x, double y, long members, long attrs);
// A record built elsewhere (a dimension), under the head h.
struct EntityRecord;
long conv_store_record(const ConvHead& h, EntityRecord* r);
// The members a block head can claim.
enum { CONV_BLOCK_MEMBERS_MAX = 32767 };

// An affine map of the plane: (x, y) -> (a x + b y + tx, c x + d y + ty).
struct ConvXf {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    void apply(double x, double y, double* ox, double* oy) const
    {
        *ox = a * x + b * y + tx;
        *oy = c * x + d * y + ty;
    }
    // This map after m (m applied first).
    ConvXf after(const ConvXf& m) const
    {
        ConvXf r;
        r.a = a * m.a + b * m.c, r.b = a * m.b + b * m.d;
        r.c = c * m.a + d * m.c, r.d = c * m.b + d * m.d;
        r.tx = a * m.tx + b * m.ty + tx, r.ty = c * m.tx + d * m.ty + ty;
        return r;
    }
};
// The arc counter-clockwise from a0 to a1 degrees (|a1 - a0| >= 360: the
// circle) mapped by xf: an arc again where the map keeps circles (mirrored
// ones run the other way), else a fine polyline.
long conv_store_arc_xf(const ConvHead& h, const ConvXf& xf, double cx, double cy, double r, double a0, double a1);
// Points of a rational B-spline of the degree (ctrl: n x, y pairs, n
// weights, n + degree + 1 knots) from parameter lo to hi, steps + 1 of them;
// de Boor's evaluation.
std::vector<double> conv_nurbs_points(int degree, const std::vector<double>& knots, const std::vector<double>& ctrl,
                                      const std::vector<double>& weights, double lo, double hi, int steps);
// Points of the smooth curve through the fit points (x, y pairs): the
// cubic spline of their chord lengths with straight ends, steps points a
// span; repeated points count once, and two points give their line.
std::vector<double> conv_fit_points(const std::vector<double>& fit, int steps);
// The nearest of the pens 1..7 to a 24-bit colour.
int conv_pen_of_rgb(long rgb);
