// Plot files: the plot output primitives under the 2D output routing, the
// plot file writer and its walk, the plotter's settings and files, software
// line types and plot masks.
//
// Owns the plot state below.  Promises:
//  - while the plot file is open every stroke of the 2D output reaches it as
//    HP-GL or DM/PL text through the text writer; with no file open the
//    primitives write nothing;
//  - PlotOutputScope switches the screen output off and, on every way out,
//    restores the view rectangles, scr_to_screen, the pen state and
//    drw_modified;
//  - temporary entities (dash pieces, masks) exist only inside one plot and
//    the marks they leave on stored entities are cleared with them; the plot
//    command keeps its dash pieces out of the store (PlotPieces), so that a
//    plot leaves the drawing, its modified flag and its undo and redo steps
//    as they were;
//  - a spool command's file name is put in literally (never a printf format)
//    and handed to the command interpreter as one quoted argument.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/sys_paths.h"
#include "core/util_entity.h"
#include "model2d/view_map.h"

struct EntityNode;

// ---- primitives and their state (plot_out.cpp) -------------------------------

extern int32_t plot_to_paper;        // 1 while the writer maps the window onto paper
extern double plot_paper_size[2];    // drawing unit
extern double plot_paper_origin[2];  // drawing unit, of the window's lower-left corner
extern double plot_range[2];         // plotter units (1/40 mm)
extern double plot_offset[2];        // mm (drawing unit during a plot command)
extern int32_t plot_origin_code;     // 5 paper centre, 3 lower-left corner
extern int32_t prn_device_w, prn_device_h;
extern uint8_t plot_hpgl2_pens;
extern double plot_lt_percent;
extern int32_t plot_dash_active;
extern int32_t plot_at_scale;
extern uint8_t plot_file_active;     // the primitives write into the plot file

enum { PLOT_DIALECT_DMPL = 1 };
enum { PLOT_MASK_PASS = 0x1 };       // bit of plot_dim_flags: the mask pass runs

int plot_map_x(double x);
int plot_map_y(double y);
void plot_move(double x, double y);
void plot_draw(double x, double y);
void plot_pen(int colour);
void plot_line_type(int type);
// Fills scr_plot_out with the primitives.
void plot_out_install();

// The screen output switched off for one plot or print, and restored on
// every way out: view_zoom_rect, view_canvas, view_zoom_req, ent_true_colour,
// the temporary-drawing flag, scr_to_screen, drw_modified and the pen state
// (scr_colour and scr_linetype -1 before and after).
class PlotOutputScope {
public:
    PlotOutputScope();
    ~PlotOutputScope();
    PlotOutputScope(const PlotOutputScope&) = delete;
    PlotOutputScope& operator=(const PlotOutputScope&) = delete;

private:
    ViewWindow zoom_rect_, canvas_, zoom_req_;
    uint8_t true_colour_, temp_draw_, to_screen_, modified_;
};

// Where the writer's messages go: null members show them on the prompt
// line (message, waiting for a key) and in the prompt area (notice).
struct PlotHost {
    void (*message)(const char* text);
    void (*notice)(const char* text);
};
extern PlotHost plot_host;
void plot_say(int message, const char* name = nullptr);
void plot_notice(int message);

// ---- plotter settings and files (plot_config.cpp) ----------------------------

struct PlotterEntry {
    char name[80];
    int32_t width, height, origin_corner;
    double offset_x, offset_y;
    int32_t dialect, ip_flag;
    double lt_length;
};

// The working copies of the plotter settings from sys_settings.
void plot_settings_refresh();
// Reads "plotters.con": the entries, or an empty list with *bad_line the
// line that is incomplete (0 when the file is missing or fine).
int plot_read_plotters(const char* path, PlotterEntry** out, int* bad_line);
// A list file read whole line by line: open with the reader reset (the
// descriptor, -1 when it does not open), and closed again with the reader
// reset (the line reached, at least 1).
int con_list_open(const char* path, int32_t limit);
int con_list_close(int fd);
// Copies an entry into the settings and the working copies.
void plot_take_entry(const PlotterEntry& e, int index);
// The command line of "plt.con", whole ("" and 0 when the file is missing).
int plot_read_spool(std::string* out);
// The command line of a spool command file (its first line that is neither
// blank nor a comment, whole): 1, or 0 and "" when the file is missing.
int spool_read_command(const char* file, std::string* out);
// Writes a spool command file through the safe replacement: the comment
// lines of the messages given, an empty line, the command, an empty line.
int spool_write_command(const char* file, const int* comments, int n, const char* command);
// Writes "plt.con", "vplt.con", "cplt.con" through the safe replacement:
// 0, or -1 (logged, the previous file kept).
int plot_write_spool(const char* command);
// A settings file of the user's configuration folder, written whole through
// the safe replacement: 0, or -1 (logged, the previous file kept).
int plot_write_config(const char* name, const std::string& body);
int plot_write_speeds(const int16_t* speeds);
int plot_write_pen_map(const int16_t* pens);

// The spool command of a template with its first "%s" replaced literally by
// the file name (quoted for the command interpreter when it needs it); the
// rest of the template stays as it is.
std::string spool_command_line(const std::string& templ, const char* file_name);
// Runs the command line through the command interpreter (COMSPEC) and waits
// for it; the exit code, or -1 when it cannot be started.
int spool_run(const std::string& command_line);

// The output file of a spooled plot or print.  The fixed name the command
// files know ("tmp.plt", "tmp.prn", "prn1.tmp", "las.tmp", in the current
// folder) is taken when this run can make it new.  A file of that name that
// is there already is left exactly as it is: the output then goes to a name
// of this run's own in the temporary folder, which only a command that takes
// the name through "%s" is given.  What this run made is removed once the
// command has run (an output kept for no command stays under the fixed name).
struct SpoolOutput {
    char name[SYS_DIR_SIZE];   // the file written; empty while none
    char fixed[16];
    uint8_t own_name;          // name is of this run's own: the fixed one was taken
};
// Makes the file (empty): 1, or 0 with the name empty when none can be made.
int spool_output_begin(SpoolOutput* s, const char* fixed);
// Hands the written output to the command template templ, read from the
// configuration file source (the line is run only as sys_command_allowed
// says), and removes the file afterwards.  An empty template runs nothing
// and keeps an output of the fixed name.  A template without "%s" for an
// output of this run's own name runs nothing (message 8001).
void spool_output_send(SpoolOutput* s, const char* source, const std::string& templ);
// Removes the file when this run made it; the record is emptied.
void spool_output_drop(SpoolOutput* s);
// The command of a spool command file (located as spool_read_command does)
// handed the output, with message missing (and the output removed) when the
// file cannot be read.
void spool_output_to(SpoolOutput* s, const char* command_file, int missing);

// ---- software line types (plot_dash.cpp) ---------------------------------------

struct DashPattern {
    int32_t count;
    double lengths[63];
};
extern DashPattern* plot_dash_table;   // 8 entries, 1..7 used; null when not loaded

void plot_dash_load();
// Reads the patterns of a "dash.con" file into table (8 entries): 1 read, 0
// when the file does not open.
int plot_dash_read(const char* path, DashPattern* table);
void plot_dash_release();
void plot_dash_split(int mode, EntityNode** head, double multiplier);
void plot_dash_parts(const EntityRecord* e);
void plot_dash_preview();
// Draws the drawing as split into dashes: every entity drawn alone (a copy,
// first given to adjust when it is not null), and the arrowheads of the
// split symbols, arrows and dimensions; block and group heads are skipped.
void plot_draw_split(void (*adjust)(EntityRecord* e, void* context), void* context);
// The drawing drawn as plot_dash_split and plot_draw_split would draw it,
// each entity turned into its dash pieces only while it is drawn: nothing is
// added to the store.
void plot_draw_dashed(double multiplier, void (*adjust)(EntityRecord* e, void* context), void* context);
// Dash pieces held apart from the store: each record packed as its counts
// need (head, integers, text, reals), in the order plot_dash_split adds them
// (the newest entity's first).  The records lie in chunks of a fixed size
// that never move, so that the list grows without copying what it holds.
enum { PLOT_PIECE_CHUNK_BITS = 18 };
struct PlotPieces {
    std::vector<std::vector<uint8_t>> chunks;
    std::vector<size_t> starts;   // chunk << PLOT_PIECE_CHUNK_BITS | offset in it
};
inline const uint8_t* plot_piece_bytes(const PlotPieces& p, size_t k)
{
    size_t at = p.starts[k];
    return p.chunks[at >> PLOT_PIECE_CHUNK_BITS].data() + (at & (((size_t)1 << PLOT_PIECE_CHUNK_BITS) - 1));
}
// Empties the list; its first chunk stays for the next pieces.
void plot_pieces_clear(PlotPieces* p);
// The drawing's dash pieces as plot_dash_split would store them: the records
// ent_add would refuse are left out and an inverted box is measured as
// ent_add measures it; nothing when no patterns are loaded.
void plot_dash_collect(double multiplier, PlotPieces* pieces);
// Piece k back into a record, as ent_get gives a stored one.
void plot_piece_get(const PlotPieces& pieces, size_t k, EntityRecord* e);
// The dash pieces of a polyline for pattern (world lengths): each piece a
// callback of its points.
template <class Emit> void plot_dash_pieces(int n, const double* pts, int count, const double* lengths, Emit emit);

// ---- plot masks (plot_mask.cpp) ----------------------------------------------

void plot_mask_build(const int16_t* filter);
void plot_arrow_polygon(const double* p);
void plot_segment_mask(const double* seg);
void plot_text_mask(const EntityRecord* e);
void plot_mask_add(const double* corners);

// ---- the writer and the command (plot_file.cpp, plot_cmd.cpp) ---------------

int plot_file_write(const char* name, const double* paper, int rotate, int scale_choice, int area_choice,
                    const int16_t* filter, int to_file);
void plot_walk(EntityNode* first);
// The pieces plot_walk plots in place of the dash pieces in the store (and
// of the entities they come from); null outside the plot command's writer.
extern const PlotPieces* plot_walk_pieces;
void plot_arc_steps(EntityRecord* e);
int prn_is_port_name(const char* name);
// The plot window of an area (0 sheet, 1 current view) for the paper: at
// scale or fitted and widened to the paper's aspect.
ViewWindow plot_window(const double* paper, int scale_choice, int area_choice);
double plot_dash_scale(const double* paper, int scale_choice, int area_choice);
// Tile grid of the walk for a sheet size.
void plot_tile_grid(double sheet_w, double sheet_h, int* columns, int* rows);

void plot_cmd();
// The plot command's output once its dialog is answered: the drawing, with
// the software line types when plot_use_dash is set, through
// plot_file_write; the drawing and its undo and redo steps are left alone.
int plot_drawing_write(const char* name, const double* paper, int rotate, int scale_choice, int area_choice,
                       int to_file);
// The proposed output file of the drawing: dir, the drawing's name without
// its folder and extension, ext; "" for a drawing not yet named.
void plot_propose_name(char* out, const char* dir, const char* ext);
int plot_dialog(double* paper, int* rotate, int* area, int* scale_choice, int* to_file, char* name);

// ---- the setup dialogs (plot_dialogs.cpp) ----------------------------------

int plot_setup_dialog();
void plot_paper_dialog();
void plot_pen_speed_dialog();
void plot_pen_map_dialog(int pens);
// One pen's row of a pen dialog: a row break, the button "n.", the pen's
// colour sample and its label; the button's index (the label's in *label_item).
struct DialogForm;
int plot_pen_row(DialogForm** f, int pen, const char* label, int width, int* label_item);

// ---- templates -------------------------------------------------------------

template <class Emit> void plot_dash_pieces(int n, const double* p, int count, const double* L, Emit emit)
{
    const double tol = 0.00001;
    double piece[512];
    int np = 0;
    int j = 0, on = 0;
    double rem = 0;
    auto put = [&](double x, double y) {
        if (np >= 2 && piece[2 * np - 2] == x && piece[2 * np - 1] == y) return;
        if (np == 256) {   // a piece as long as an entity holds: go on in the next
            emit(np, piece);
            piece[0] = piece[2 * np - 2], piece[1] = piece[2 * np - 1];
            np = 1;
        }
        piece[2 * np] = x, piece[2 * np + 1] = y;
        np++;
    };
    for (int i = 0; i + 1 < n; i++) {
        double ax = p[2 * i], ay = p[2 * i + 1], bx = p[2 * i + 2], by = p[2 * i + 3];
        double dx = bx - ax, dy = by - ay, s = __builtin_sqrt(dx * dx + dy * dy);
        double pos = 0;
        for (;;) {
            if (rem < tol) {
                if (j >= count) j = 0;
                on = (j % 2) == 0;
                if (!on) {
                    if (np >= 2) emit(np, piece);
                    np = 0;
                }
                rem = L[j++];
            }
            double avail = s - pos;
            if (on && np == 0) put(ax + dx * (s > 0 ? pos / s : 0), ay + dy * (s > 0 ? pos / s : 0));
            if (rem >= avail) {
                if (on) put(bx, by);
                rem -= avail;
                break;
            }
            pos += rem;
            rem = 0;
            if (on) put(ax + dx * pos / s, ay + dy * pos / s);
        }
    }
    if (np >= 2) emit(np, piece);
}
