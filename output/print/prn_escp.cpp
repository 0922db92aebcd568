// The dot-matrix and laser outputs: the area is drawn band by band into the
// band buffer through the screen output routines, and the bands go out as
// ESC/P bit-image print lines or PCL raster rows (or, for a laser, the
// drawing goes out as HP-GL/2 through the plot file writer).
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "model2d/ent_store.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "output/plot/plot.h"
#include "output/print/prn_raster.h"
#include "ui/inp_state.h"

// Prints an area of the drawing on a matrix or laser printer. Settings come from globals and are
// brought into range, a plan function sizes the raster and splits it into bands, and a band is
// then drawn by setting the view, clearing the buffer and rendering, in that order. RasterRun
// holds the changed drawing state and undoes it on leaving. Output goes to the named target or,
// for the name _PRN, to a temporary file that is handed to a command file once it is closed. Laser
// mode 2 uses no bands and goes through plot_file_write.
MatrixSettings prn_matrix_stored()
{
    MatrixSettings s;
    s.dots = prn_matrix_int;
    s.paper = prn_matrix_real_a;
    s.density = prn_matrix_real_b;
    // The low byte is the bit-image mode and bit 15 is the 24-pin flag: 0x8027 gives mode 0x27
    // with pins24 set.
    s.mode = prn_matrix_mode & 0xff;
    s.pins24 = (prn_matrix_mode & 0x8000) != 0;
    // The high byte is the line-feed command and the low byte its parameter: 0x3318 gives the
    // command 0x33 with parameter 24.
    s.lf_command = (prn_matrix_codes >> 8) & 0xff;
    s.lf_param = prn_matrix_codes & 0xff;
    s.endless = prn_matrix_flag;
    return s;
}

MatrixSettings prn_matrix_settings()
{
    MatrixSettings s = prn_matrix_stored();
    // Values the settings dialog would refuse are replaced by usable ones.
    if (s.dots < 100 || s.dots > 10000) s.dots = 1440;
    // Written as a negated range test so that a NaN, for which both comparisons are false, is
    // replaced as well.
    if (!(s.paper >= 0.001 && s.paper <= 10000)) s.paper = 203;
    if (!(s.density >= 0.001 && s.density <= 10000)) s.density = 1;
    return s;
}

LaserSettings prn_laser_settings()
{
    LaserSettings s;
    s.dpi = prn_laser_dpi;
    s.width = prn_laser_width;
    s.height = prn_laser_height;
    s.third = prn_laser_factor;
    s.mode = prn_laser_option;
    if (!(s.third >= 0.001 && s.third <= 100)) s.third = 1;
    if (!(s.width >= 10 && s.width <= 10000)) s.width = 190;
    if (!(s.height >= 10 && s.height <= 10000)) s.height = 270;
    if (s.dpi < 40 || s.dpi > 2000) s.dpi = 300;
    return s;
}

// Two steps at most are enough for the values of m used here, 1 and 3: 10 with m 3 goes to 12.
static int32_t multiple_of(int32_t v, int m)
{
    for (int k = 0; k < 2 && v % m; k++) v++;
    return v;
}

// Works out dots along the height (o), dots across the width (v) and the split into bands. For w
// 100, h 203, paper 203, 1440 dots, m 1 and density 1, without window or inch, o is 1440, v is
// 709, w_bytes 89, bands 3 and d_bytes 30.
EscpPlan prn_escp_plan(double w, double h, double paper, int32_t dots, int m, double density, int window, int inch)
{
    EscpPlan p;
    double hp = h / paper;
    // An area taller than the paper, or a window, is fitted to the full dot count; a smaller one
    // gets its share of it.
    p.o = hp > 1 || window ? dots : (int32_t)(hp * dots + 0.5);
    if (p.o < 1) p.o = 1;
    p.v = h > 0 ? (int32_t)(w / h * m * density * p.o) : 1;
    if (inch) p.v = (int32_t)(p.v * 25.4);
    if (p.v < 1) p.v = 1;
    p.w_bytes = multiple_of(p.v / 8 + 1, m);
    p.bands = ((p.o * p.w_bytes) / 16 + 1) / 3968 + 1;
    // Adding 1 before rounding makes the bands together at least as wide as the image: 3 times 30
    // bytes cover 89. A multiple of m keeps the bytes of one print column within one band.
    p.d_bytes = multiple_of(p.w_bytes / p.bands + 1, m);
    return p;
}

PclPlan prn_pcl_plan(double used_w, double used_h, int32_t dpi)
{
    PclPlan p;
    p.row_bytes = (int32_t)(used_w * dpi / 25.4) / 8;
    p.rows = (int32_t)(used_h * dpi / 25.4);
    if (p.row_bytes < 1) p.row_bytes = 1;
    if (p.rows < 1) p.rows = 1;
    // The product needs 64 bits, since large pages at high resolution exceed 32. A page of 190 by
    // 270 at 300 dpi has 280 bytes by 3188 rows, which gives 15 bands of 212 rows.
    p.bands = (int32_t)(((int64_t)p.row_bytes * p.rows / 16 + 1) / 3968 + 1);
    p.band_rows = p.rows / p.bands;
    if (p.band_rows < 1) p.band_rows = 1;
    return p;
}

namespace {

// The view state of the bands and the pen-width scale, back on every way out.
struct RasterRun {
    PlotOutputScope scope;
    // Copied before the constructor body runs prn_raster_install, so it holds the routines that
    // were in place until then.
    ScrRasterOutput kept = scr_raster_out;
    RasterRun() { prn_raster_install(); }
    ~RasterRun()
    {
        // The pen scale and raster mode go back to fixed resting values, not to saved ones.
        scr_pen_scale = 1;
        scr_raster_mode = 0;
        scr_raster_out = kept;
    }
};

void put(std::string* out, const char* s) { *out += s; }

void put_bytes(int fd, const std::string& s)
{
    if (fd >= 0 && !s.empty()) _write(fd, s.data(), (unsigned)s.size());
}

void set_band(double x0, double y0, double x1, double y1)
{
    // The render call takes no rectangle, so the band reaches it through these globals, and they
    // must be set before each render.
    view_zoom_rect = {x0, y0, x1, y1};
    view_canvas = view_zoom_rect;
}

// Turns the area by 90 degrees about its centre: the same centre, width and
// height exchanged.
void turn_area(double* a, double* w, double* h)
{
    *w += geo_tol_point;
    *h += geo_tol_point;
    // The centre has to be taken before the corners are overwritten. Leaving the tolerances aside,
    // an area from 0,0 to 40,100 becomes -30,30 to 70,70.
    double cx = (a[0] + a[2]) / 2, cy = (a[1] + a[3]) / 2;
    a[0] = cx - *h / 2, a[2] = cx + *h / 2;
    a[1] = cy - *w / 2, a[3] = cy + *w / 2;
    std::swap(*w, *h);
}

// Hands a temporary output to the spool command of its command file.
void done_spooling(SpoolOutput* out, const char* command_file, int missing)
{
    spool_output_to(out, command_file, missing);
    sys_go_on = 0;
    inp_back = 1;
}

}   // namespace

// The rows of the raster run along the height of the area, and a print line takes m bytes from
// each of them. The print head therefore travels along the area's height while the paper feed
// follows its width. Returns 0 if the target cannot be opened.
int prn_escp_print(double x0, double y0, double x1, double y1, int window, int strips, const char* name)
{
    MatrixSettings ms = prn_matrix_settings();
    int spooled = strcmp(name, "_PRN") == 0;
    // Zeroed because the failure path hands it to spool_output_drop even when nothing was spooled.
    SpoolOutput out = {};
    // The comma keeps the order: spool_output_begin has to run before out.name is read.
    const char* target = spooled ? (spool_output_begin(&out, "prn1.tmp"), out.name) : name;
    // A port is opened as it stands, whereas a file is created or truncated.
    int port = !spooled && prn_is_port_name(target);
    int fd = !target[0] ? -1
             : port     ? _open(target, _O_WRONLY | _O_BINARY)
                        : _open(target, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        plot_say(MSG(1454), spooled ? "prn1.tmp" : target);
        spool_output_drop(&out);
        return 0;
    }
    {
        // Lives in a block of its own, so the drawing state is restored before the file is closed
        // and the spool command runs.
        RasterRun run;
        double scale = drw_values[DRW_VAL_SCALE];
        int scaled = !window && std::fabs(scale - 1) > 0.1;
        double a[4] = {x0, y0, x1, y1};
        double w = a[2] - a[0], h = a[3] - a[1];
        if (window) strips = 0;
        int n_strips = 1;
        double sheet_top = a[3];
        if (strips && h > ms.paper) {
            h = 0.95 * ms.paper;
            a[3] = a[1] + h;
            // The strip count comes from the sheet height, not from the area: a sheet of 500 on
            // paper of 203 gives 500 / 192.85 + 1, cut to 3.
            n_strips = (int)(drw_values[DRW_VAL_SHEET_H] / (0.95 * ms.paper) + 1);
        } else {
            strips = 0;
        }
        int turn = 0;
        // Strips divide the height, so a stripped area is not turned. Otherwise a tall area is
        // turned if it exceeds the paper or is a window.
        if (!strips && h > w && (h / ms.paper > 1 + sol_tol_dist || window)) {
            turn_area(a, &w, &h);
            turn = 1;
        }
        int m = ms.pins24 ? 3 : 1;
        if (!(w > 0 && h > 0)) n_strips = 0;   // an empty area: the reset bytes alone
        double hp = h / ms.paper;
        // An area taller than the paper is shrunk by this factor, so pen widths are scaled with
        // it.
        if (hp > 1) scr_pen_scale = hp;
        EscpPlan plan = prn_escp_plan(w, h, ms.paper, ms.dots, m, ms.density, window, drw_is_inch());
        // The drawing width that one band covers, its dots as a share of v: width 100 with 30
        // bytes and v 709 gives about 33.85.
        double band_w = w * 8 * plan.d_bytes / plan.v;
        double cx = (a[0] + a[2]) / 2, cy = (a[1] + a[3]) / 2;

        std::string head;
        put(&head, "\x1b@");
        put_bytes(fd, head);
        if (port) Sleep(1000);
        head.clear();
        // The literal is split because C is a hex digit and would otherwise be read as part of the
        // escape before it. The same holds for the 0 below.
        if (ms.endless) head += "\x1b" "C" "\xff";
        if (ms.lf_command == 0) {
            put(&head, "\x1b" "0");
        } else {
            head += '\x1b';
            head += (char)ms.lf_command;
            // A parameter of 0 means the command is sent without one.
            if (ms.lf_param) head += (char)ms.lf_param;
        }
        put_bytes(fd, head);
        if (port) Sleep(1000);

        std::string lines;
        double sy0 = a[1], sy1 = a[3];
        for (int s = 0; s < n_strips; s++) {
            int32_t o = plan.o;
            // The last strip may be cut short at the top of the sheet, so its dot count is worked
            // out from its own height to keep the scale.
            if (s > 0) {
                double sh = sy1 - sy0;
                double shp = sh / ms.paper;
                o = shp > 1 ? ms.dots : (int32_t)(shp * ms.dots + 0.5);
                if (o < 1) o = 1;
            }
            prn_raster_size(plan.d_bytes, o);
            for (int b = 0; b < plan.bands; b++) {
                double bx = a[0] + b * band_w;
                set_band(bx, sy0, bx + band_w, sy1);
                prn_raster_clear();
                // The centre is that of the whole area, not of the band, so that a turned drawing
                // fits together across the bands.
                prn_raster_render(1, turn, cx, cy, scaled);
                lines.clear();
                const uint8_t* buf = prn_band_buffer.bytes.data();
                for (int32_t k = 0; k < plan.d_bytes; k += m) {
                    lines += '\x1b';
                    lines += '*';
                    lines += (char)ms.mode;
                    // The column count goes out low byte first: 1440 is sent as 160 and 5.
                    lines += (char)(o & 0xff);
                    lines += (char)((o >> 8) & 0xff);
                    // Collects one print line across the rows of the buffer: with m 3 and k 3 it
                    // takes bytes 3 to 5 of each row.
                    for (int32_t i = 0; i < o; i++)
                        lines.append((const char*)buf + (size_t)i * (size_t)plan.d_bytes + (size_t)k, (size_t)m);
                    lines += "\r\n";
                }
                put_bytes(fd, lines);
            }
            if (strips) {
                // Ends the page of this strip; the next one starts where it stopped and is capped
                // at the top of the sheet.
                put_bytes(fd, "\x0c");
                sy0 += h;
                sy1 = std::fmin(sy0 + h, sheet_top);
            }
        }
        put_bytes(fd, "\x1b@");
    }
    // Closed before spooling, so that the command file finds the complete output.
    _close(fd);
    if (spooled) done_spooling(&out, "print.con", MSG(1938));
    return 1;
}

// Fits the area to the printable size, then writes it as HP-GL/2 in mode 2 or as raster rows
// otherwise. Returns 0 when there is no target or it cannot be written.
int prn_pcl_print(double x0, double y0, double x1, double y1, int rotate, int copies, const char* name, int window)
{
    double scale = drw_values[DRW_VAL_SCALE];
    int scaled = !window && std::fabs(scale - 1) > 0.1 &&
                 drw_values[DRW_VAL_SHEET_H] > drw_values[DRW_VAL_SHEET_W];
    // Divides millimetre allowances into drawing units, which are inches when drw_is_inch holds.
    double u = drw_is_inch() ? 25.4 : 1;
    LaserSettings ls = prn_laser_settings();
    int spooled = strcmp(name, "_PRN") == 0;
    SpoolOutput out = {};
    const char* target = spooled ? (spool_output_begin(&out, "las.tmp"), out.name) : name;
    if (!target[0]) {
        plot_say(MSG(1454), "las.tmp");
        return 0;
    }
    int large = ls.width > 400 && ls.mode == 2;
    double a[4] = {x0 - 0.001 / u, y0 - 0.001 / u, x1 + 0.001 / u, y1 + 0.001 / u};
    double w = a[2] - a[0], h = a[3] - a[1];
    int automatic = w > h && ls.height < 330 && ls.width < 230;
    // rotate reverses the automatic decision: a wide area that would be turned by itself stays
    // upright when rotate is set.
    int turn = (automatic != 0) != (rotate != 0);
    if (turn) turn_area(a, &w, &h);
    double cx = (a[0] + a[2]) / 2, cy = (a[1] + a[3]) / 2;
    // Raising the top by 0.1 mm while the height grows by 0.2 leaves the same allowance at the
    // bottom. The turning centre is taken beforehand and does not shift.
    a[3] += 0.1 / u;
    double hh = h + 0.2 / u;
    double t = ls.width, used_h = hh * t / w;
    // The width is fitted first; if the height then exceeds the page, the height sets the scale.
    // An area of 200 by 300 on 190 by 270 would need 285, so it becomes 180 by 270.
    if (!large && used_h > ls.height) {
        used_h = ls.height;
        t = w * ls.height / hh;
    }

    if (ls.mode == 2) {
        // The plot settings are shared globals, so they are saved here and put back below before
        // the result is tested, which covers the failure return too.
        uint8_t dialect = plot_dialect, pens = plot_hpgl2_pens;
        int32_t origin = plot_origin_code;
        plot_dialect = 0;
        plot_hpgl2_pens = 1;
        int written;
        if (!large) {
            double paper[2] = {t, used_h};
            scr_raster_mode = 4;
            plot_origin_code = 3;
            written = plot_file_write(target, paper, turn, 1, window, nullptr, 1);
            plot_origin_code = origin;
        } else {
            double paper[2] = {drw_values[DRW_VAL_SHEET_W], drw_values[DRW_VAL_SHEET_H]};
            if (window) paper[0] = (x1 - x0) / scale, paper[1] = (y1 - y0) / scale;
            written = plot_file_write(target, paper, turn, 0, window, nullptr, 1);
        }
        scr_raster_mode = 0;
        plot_dialect = dialect;
        plot_hpgl2_pens = pens;
        if (!written) {
            spool_output_drop(&out);
            return 0;
        }
        if (spooled) done_spooling(&out, "lprn.con", MSG(1973));
        return 1;
    }

    int fd = _open(target, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        plot_say(MSG(1826), spooled ? "las.tmp" : target);
        spool_output_drop(&out);
        return 0;
    }
    {
        RasterRun run;
        if (!(w > 0 && hh > 0 && t > 0 && used_h > 0)) {
            // An empty area: an empty page.
            put_bytes(fd, "\x1b" "E\x1b*rB\x1b" "E");
            _close(fd);
            return 1;
        }
        double r1 = hh / used_h, r2 = w / t;
        // Pens are scaled only when the area is shrunk in both directions, and then by the larger
        // factor.
        if (r1 > 1 && r2 > 1) scr_pen_scale = std::fmax(r1, r2);
        PclPlan plan = prn_pcl_plan(t, used_h, ls.dpi);
        double band_h = hh / plan.bands;
        char text[64];
        std::string s = "\x1b" "E";
        snprintf(text, sizeof text, "\x1b&l%dX", copies);
        s += text;
        s += "\x1b&l1E\x1b&l0L\x1b*c0F\x1b&f6X";
        // The resolution has to be sent before the command that starts the raster.
        snprintf(text, sizeof text, "\x1b*t%dR", ls.dpi);
        s += text;
        s += "\x1b*r0A";
        put_bytes(fd, s);
        prn_raster_size(plan.row_bytes, plan.band_rows);
        double top = a[3];
        // Bands run from the top down, because the printer places raster rows in the order they
        // arrive.
        for (int b = 0; b < plan.bands; b++, top -= band_h) {
            set_band(a[0], top - band_h, a[2], top);
            prn_raster_clear();
            prn_raster_render(2, turn, cx, cy, scaled);
            s.clear();
            const uint8_t* buf = prn_band_buffer.bytes.data();
            for (int32_t r = 0; r < plan.band_rows; r++) {
                const uint8_t* row = buf + (size_t)r * (size_t)plan.row_bytes;
                // Trailing zero bytes are not sent, as the printer fills the rest of the row with
                // white. A blank row still sends its command with count 0, which moves the
                // position down one row.
                int32_t n = plan.row_bytes;
                while (n > 0 && row[n - 1] == 0) n--;
                snprintf(text, sizeof text, "\x1b*b%dW", n);
                s += text;
                s.append((const char*)row, (size_t)n);
            }
            put_bytes(fd, s);
        }
        // Ends the raster before the reset, which also ejects the page.
        put_bytes(fd, "\x1b*rB\x1b" "E");
    }
    _close(fd);
    if (spooled) done_spooling(&out, "lprn.con", MSG(1973));
    return 1;
}
