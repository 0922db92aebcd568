// The vector printer driver: moves, lines and pens sent as the control
// strings of a printer definition file.
#include <cstdlib>

#include "output/print/prn.h"

// Turns driver calls into control strings written to the output descriptor. The calls share one
// PrnDefinition, kept in driver_data: a call stores its point, pen or document size there, then
// send builds the string for its code from those values and the option bytes. v_open has to
// succeed first, because it loads that definition.
static PrnDefinition* def_of(PrintDriverContext* c) { return (PrnDefinition*)c->driver_data; }

static void send(PrintDriverContext* c, int code)
{
    std::string s;
    prn_def_control_string(&s, code, c->option_bytes, c->option_length, def_of(c));
    prn_send_control(c->output_fd, s);
}

static int v_open(PrintDriverContext* c)
{
    if (c->driver_data) {
        prn_def_free(def_of(c));
        free(c->driver_data);
        // Cleared before the new read, so a failed open leaves no pointer to the freed definition.
        c->driver_data = nullptr;
    }
    PrnDefinition* d = (PrnDefinition*)calloc(1, sizeof(PrnDefinition));
    if (!d) return 0;
    if (!prn_def_read(c->definition_fd, d)) {
        free(d);
        return 0;
    }
    c->driver_data = d;
    return 1;
}

static int v_setup(PrintDriverContext* c)
{
    return prn_def_options_dialog(&c->option_bytes, &c->option_length, def_of(c));
}

static int v_start_doc(PrintDriverContext* c, double w, double h)
{
    def_of(c)->doc_w = w;
    def_of(c)->doc_h = h;
    send(c, 1);
    return 1;
}

static int v_end_doc(PrintDriverContext* c)
{
    send(c, 6);
    return 1;
}

static int v_abort_doc(PrintDriverContext*) { return 0; }

static void v_start_page(PrintDriverContext* c)
{
    PrnDefinition* d = def_of(c);
    // Zeroed before code 2 goes out, so the page's opening string carries nothing from the page
    // before.
    d->cur_x = d->cur_y = d->pen_width = d->pen_number = 0;
    send(c, 2);
}

static void v_end_page(PrintDriverContext* c) { send(c, 5); }

static void v_move(PrintDriverContext* c, int32_t x, int32_t y)
{
    // Stored first because send reads the point from the definition. With the template "M?4,?5;",
    // point 10,20 on a document 10 inches high at 150 dpi goes out as "M10,1480;".
    def_of(c)->cur_x = x, def_of(c)->cur_y = y;
    send(c, 3);
}

static void v_line(PrintDriverContext* c, int32_t x, int32_t y)
{
    def_of(c)->cur_x = x, def_of(c)->cur_y = y;
    send(c, 4);
}

// The three colour values are ignored; a pen is given by width and number.
static void v_pen(PrintDriverContext* c, int32_t width, int, int, int, int pen)
{
    def_of(c)->pen_width = width, def_of(c)->pen_number = pen;
    send(c, 7);
}

static void v_extents(PrintDriverContext* c, int32_t* dpi_x, int32_t* dpi_y, int32_t* w, int32_t* h,
                      int32_t* pen_flag)
{
    int32_t dw, dh;
    prn_def_geometry(c->option_bytes, c->option_length, def_of(c), w, h, &dw, &dh, dpi_x, dpi_y);
    *pen_flag = def_of(c)->pen_flag;
}

const PrintDriver prn_vector_driver = {v_open,       v_setup,    v_start_doc, v_end_doc, v_abort_doc, v_start_page,
                                       v_end_page,   v_move,     v_line,      v_pen,     v_extents};
