// The plot output primitives: world points onto paper or plotter units, and
// the HP-GL or DM/PL instructions of moves, draws, pens and line types.
#include <cstdio>

#include "core/fio_writer.h"
#include "core/msg_catalog.h"
#include "core/sys_defaults.h"
#include "core/sys_settings.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_output.h"
#include "output/plot/plot.h"
#include "output/plot/prn_print.h"
#include "output/print/prn.h"
#include "ui/pal_colours.h"
#include "ui/dlg.h"
#include "ui/prompt.h"
#include "core/msg_format.h"

// Maps world points from the window view_zoom_rect to device positions and sends moves, draws,
// pens and line types to one of three outputs. plot_output_mode chooses: 0 writes plotter
// instructions to the plot file, 1 calls the Windows printer and other values call the prn
// functions. plot_out_install hangs the primitives on scr_plot_out, through which the drawing code
// reaches them, and a PlotOutputScope does this while saving the screen's state for its lifetime.
// The window must have a width and a height, as both mapping functions divide by them.
int32_t plot_to_paper;
double plot_paper_size[2];
double plot_paper_origin[2];
double plot_range[2] = {32000, 22846};
double plot_offset[2];
int32_t plot_origin_code = 5;
int32_t prn_device_w, prn_device_h;
uint8_t plot_hpgl2_pens;
double plot_lt_percent;
int32_t plot_dash_active;
int32_t plot_at_scale;
uint8_t plot_file_active;

static int dmpl() { return plot_dialect == PLOT_DIALECT_DMPL; }

// Without an active plot file the instruction is dropped, so the primitives may be called with no
// output open.
static void put(const char* text)
{
    if (plot_file_active) fio_text_puts(fio_out_fd, text);
}

int plot_map_x(double x)
{
    const ViewWindow& z = view_zoom_rect;
    // The fraction is 0 at the left edge of the window and 1 at the right. Nothing is clipped
    // here: a point outside the window maps outside the page.
    double f = (x - z.x0) / (z.x1 - z.x0);
    if (plot_output_mode) return (int)(f * prn_device_w);
    // Plotter units are 40 to the millimetre, which is 1016 to the inch. Half way across a paper
    // 100 mm wide with an origin of 10 gives 40 * (50 + 10) = 2400.
    if (plot_to_paper) return (int)((drw_is_inch() ? 1016 : 40) * (f * plot_paper_size[0] + plot_paper_origin[0]));
    return (int)(f * plot_range[0]);
}

int plot_map_y(double y)
{
    const ViewWindow& z = view_zoom_rect;
    double f = (y - z.y0) / (z.y1 - z.y0);
    // Printer rows count downwards from the top, so y is turned over: on 1000 rows the bottom of
    // the window falls on row 999 and its middle on row 499.
    if (plot_output_mode) return (int)((prn_device_h - 1) - f * prn_device_h);
    if (plot_to_paper) return (int)((drw_is_inch() ? 1016 : 40) * (f * plot_paper_size[1] + plot_paper_origin[1]));
    return (int)(f * plot_range[1]);
}

static void point(double x, double y, int draw)
{
    int px = plot_map_x(x), py = plot_map_y(y);
    if (plot_output_mode == 1) {
        if (draw) win_print_line_to(px, py);
        else win_print_move_to(px, py);
        return;
    }
    if (plot_output_mode) {
        if (draw) prn_line(px, py);
        else prn_move(px, py);
        return;
    }
    if (draw) snprintf(fio_msg_buf, FIO_MSG_SIZE, dmpl() ? "%d %d " : "PD%d,%d;", px, py);
    else snprintf(fio_msg_buf, FIO_MSG_SIZE, dmpl() ? "U%d %d D" : "PU;PA%d,%d;", px, py);
    put(fio_msg_buf);
}

void plot_move(double x, double y) { point(x, y, 0); }
void plot_draw(double x, double y) { point(x, y, 1); }

// The printer pen of a colour: its device width and colour, a near-white
// colour drawn black so that it shows on paper.
static void printer_pen(int c)
{
    int index = plot_pen_widths[c].pen;
    int slot = index >= 1 && index <= 9 ? index : 1;
    const PaletteEntry& e = pal_colours[slot];
    // Palette parts run from 0 to 63 and are stretched to 0 to 255: 32 becomes 129. The near-white
    // test below therefore holds when all three parts are 60 (242) or more.
    int r = e.red * 255 / 63, g = e.green * 255 / 63, b = e.blue * 255 / 63;
    if (r > 240 && g > 240 && b > 240) r = g = b = 0;
    int width = prn_pen_device[c];
    if (plot_output_mode == 1) win_print_set_pen(width, r, g, b);
    else prn_set_pen(width, r, g, b, plot_output_mode == 3 ? plot_colour_pens[slot - 1] : 0);
}

void plot_pen(int colour)
{
    scr_colour = colour;
    int c = colour >= 1 && colour <= 9 ? colour : 1;
    if (plot_output_mode) {
        printer_pen(c);
        return;
    }
    if (plot_hpgl2_pens) {
        // With HP-GL/2 pens a colour outside 1 to 9 writes nothing and leaves the last width in
        // force; with the others it is drawn as colour 1.
        if (colour < 1 || colour > 9) return;
        const PenValue& v = prn_laser_pen_table[colour - 1];
        if (v.value == 0) put("PW.1;");
        else {
            snprintf(fio_msg_buf, FIO_MSG_SIZE, "PW%2.2f;", 2.0 * v.value * v.real);
            put(fio_msg_buf);
        }
        return;
    }
    int p = plot_colour_pens[c - 1];
    snprintf(fio_msg_buf, FIO_MSG_SIZE, dmpl() ? "U P%d " : "PU;SP%d;", p);
    put(fio_msg_buf);
    // Speeds exist for pens 1 to 8; another pen, or a speed of 0, leaves the plotter's speed as it
    // is.
    int speed = p >= 1 && p <= 8 ? plot_pen_speeds[p - 1] : 0;
    if (speed) {
        snprintf(fio_msg_buf, FIO_MSG_SIZE, dmpl() ? "V%d " : "VS%d;", speed);
        put(fio_msg_buf);
    }
}

void plot_line_type(int type)
{
    // While dashes are drawn in software, and on printers, the device must keep solid lines, or
    // the dashes would be broken up a second time.
    if (plot_dash_active || plot_output_mode) return;
    static const struct { int pattern; double factor; const char* dmpl; } table[8] = {
        {0, 0, "L0 "}, {0, 0, "L0 "}, {2, 0.5, "L2 "}, {5, 2.5, "L9 "},
        {3, 1.5, "L5 "}, {3, 2.5, "L6 "}, {6, 2.5, "L8 "}, {4, 2.5, "L7 "},
    };
    int t = type >= 1 && type <= 7 ? type : 1;
    if (dmpl()) put(table[t].dmpl);
    else if (!table[t].pattern) put("LT;");
    else {
        // The pattern length is the factor times plot_lt_percent: type 3 at 4 percent gives
        // "LT5,10;".
        snprintf(fio_msg_buf, FIO_MSG_SIZE, "LT%d,%g;", table[t].pattern, table[t].factor * plot_lt_percent);
        put(fio_msg_buf);
    }
}

static void arrow_seam(int n, const double* pts)
{
    // plot_arrow_polygon reads three points, so shorter outlines are left out.
    if (n >= 3) plot_arrow_polygon(pts);
}

void plot_out_install()
{
    scr_plot_out.pen = plot_pen;
    scr_plot_out.line_type = plot_line_type;
    scr_plot_out.move = plot_move;
    scr_plot_out.draw = plot_draw;
    scr_plot_out.arrow_polygon = arrow_seam;
}

// The members are saved before the body changes any of these globals, which lets the destructor
// put the screen's values back on every way out of the block.
PlotOutputScope::PlotOutputScope()
    : zoom_rect_(view_zoom_rect), canvas_(view_canvas), zoom_req_(view_zoom_req),
      true_colour_(ent_true_colour), temp_draw_(scr_temp_draw_on), to_screen_(scr_to_screen),
      modified_(drw_modified)
{
    plot_out_install();
    scr_colour = -1;
    scr_linetype = -1;
    ent_true_colour = 1;
    scr_temp_draw_on = 0;
    scr_to_screen = 0;
}

PlotOutputScope::~PlotOutputScope()
{
    view_zoom_rect = zoom_rect_;
    view_canvas = canvas_;
    view_zoom_req = zoom_req_;
    ent_true_colour = true_colour_;
    scr_temp_draw_on = temp_draw_;
    // Screen output is on again after the scope even if it was off before; a saved value other
    // than 0 is restored as it was.
    scr_to_screen = to_screen_ ? to_screen_ : 1;
    drw_modified = modified_;
    scr_colour = -1;
    scr_linetype = -1;
}

PlotHost plot_host;

void plot_say(int message, const char* name)
{
    char text[700];
    if (name) msg_format(text, sizeof text, message, "s*", name);
    else snprintf(text, sizeof text, "%s", msg_text(message));
    if (plot_host.message) plot_host.message(text);
    else dlg_message(text, 1);
}

void plot_notice(int message)
{
    if (plot_host.notice) {
        plot_host.notice(msg_text(message));
        return;
    }
    scr_prompt_clear();
    prompt_print(msg_text(message));
}
