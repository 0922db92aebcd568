// Raster printing: the driver slots of the raster printers of definition
// files and their band rasteriser, the one-bit band buffer that the screen
// output draws into while printing, the ESC/P and PCL output of dot-matrix
// and laser printers, their print commands and their setups.
//
// Promises:
//  - a page is held as a list of segments; only one band of cells (or one
//    band buffer) exists at a time, sized from the band it holds;
//  - every band of a page is sent, also one reaching past the last row (its
//    rows are blank);
//  - the raster outputs restore the view rectangles, the pen state and the
//    pen-width scale on every way out;
//  - spool commands run through the spool helper, command and pen files are
//    written through the safe replacement.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model2d/geo_kernel.h"
#include "output/print/prn.h"

// ---- raster printers of definition files (prn_raster.cpp) -------------------

struct RasterSegment {
    int32_t x1, y1, x2, y2, width, red, green, blue, pen;
};
struct RasterCell {
    int32_t red, green, blue, pen;
};
struct RasterBandState {
    int32_t segment_count;
    int32_t segment_capacity;
    int32_t width;        // dots a row
    int32_t rows;         // rows of the page
    int32_t band_height;
    int32_t band_top;     // first row of the next band (of the current one inside prn_band_next)
    int32_t band_end;
    int32_t last_x, last_y;
    int32_t pen_width;
    int32_t red, green, blue;
    int32_t pen;
    std::vector<RasterCell> cells;   // band height x width
    // The segments in blocks of 2000: the list grows without moving them.
    std::vector<std::vector<RasterSegment>> segments;
    RasterSegment& segment(int32_t k) { return segments[(size_t)k / 2000][(size_t)k % 2000]; }
};
struct RasterDriverData {
    RasterBandState* band;   // none until the first document
    PrnDefinition* definition;
};

int prn_raster_band_height(int type);
// The slots of a raster driver type (2 to 6).
PrintDriver prn_raster_driver(int type);
// Frees a raster printer's driver data.
void prn_raster_release(PrintDriverContext* c);

int prn_band_next(RasterBandState* s);
int prn_band_touches(const RasterSegment* g, const RasterBandState* s);
void prn_band_segment(const RasterSegment* g, RasterBandState* s);
void prn_band_stamp(int x, int y, int width, const RasterCell& colour, RasterBandState* s);
void prn_band_dot(int x, int y, int kind, const RasterCell& colour, RasterBandState* s);
void prn_band_plot(int x, int y, const RasterCell& colour, RasterBandState* s);
// The bytes of the current band in the layout of a driver type (one pass:
// 0 all, 1 the even rows, 2 the odd rows of the two-pass types).
void prn_band_bytes(const RasterBandState* s, int type, int row, int pass, std::string* out);
// Appends a segment with the current pen (the list grows by 2000).
void prn_band_record(RasterBandState* s, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// ---- the band buffer of the screen output (prn_band.cpp) --------------------

struct RasterBuffer {
    std::vector<uint8_t> bytes;   // rows x stride
    int32_t stride, rows, cols;
    int32_t x, y;                 // current point
    uint32_t mask;
    int32_t pen_down;
};
extern RasterBuffer prn_band_buffer;
// 1: entities whose box lies wholly outside a band are passed over (0 draws
// every entity into every band; the bytes are the same).
extern int prn_raster_cull;
extern const uint32_t prn_raster_patterns[8][2];   // pattern, start bit by line type

// Sizes the buffer to rows of stride bytes and clears it.
void prn_raster_size(int32_t stride, int32_t rows);
void prn_raster_clear();
int prn_raster_dot(int32_t x, int32_t y);   // 1 when the dot is set (tests)
// Fills scr_raster_out with the routines below.
void prn_raster_install();
void prn_raster_render(int mode, int turn, double cx, double cy, int scale);
void prn_raster_move(int32_t x, int32_t y);
int prn_raster_draw(int32_t x, int32_t y);
void prn_raster_arc(const ArcGeom* arc);
int prn_raster_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int prn_raster_outcode(int32_t x, int32_t y);
int prn_raster_clip(int32_t* seg);
// The chords of an arc from start to end degrees.
int prn_raster_chords(double start, double end);

// ---- ESC/P and PCL output (prn_escp.cpp) -----------------------------------

// Run-time copies of the dot-matrix and laser settings.
struct MatrixSettings {
    int32_t dots;          // dots across, 100-10000
    double paper;          // paper width in drawing units
    double density;
    int32_t mode;          // bit-image mode, 0-80
    int32_t pins24;
    int32_t lf_command, lf_param;
    int32_t endless;
};
struct LaserSettings {
    int32_t dpi;
    double width, height, third;
    int32_t mode;          // 1 raster, 2 HP-GL/2
};
// As stored, and as printed (values out of range replaced).
MatrixSettings prn_matrix_stored();
MatrixSettings prn_matrix_settings();
LaserSettings prn_laser_settings();

// The band plan of a dot-matrix area: bytes along the paper, bands and
// bytes a band.
struct EscpPlan {
    int32_t o, v, w_bytes, bands, d_bytes;
};
EscpPlan prn_escp_plan(double w, double h, double paper, int32_t dots, int m, double density, int window, int inch);
struct PclPlan {
    int32_t row_bytes, rows, bands, band_rows;
};
PclPlan prn_pcl_plan(double used_w, double used_h, int32_t dpi);

int prn_escp_print(double x0, double y0, double x1, double y1, int window, int strips, const char* name);
int prn_pcl_print(double x0, double y0, double x1, double y1, int rotate, int copies, const char* name, int window);

// ---- the print commands and the setups (prn_raster_cmd.cpp) -----------------

struct RasterJob {
    int area, rotate, to_file, copies, strips;
};
extern RasterJob prn_raster_jobs[2];   // 0 dot-matrix, 1 laser
int prn_raster_print_cmd(int driver);
int prn_raster_job_dialog(char* name, int* area, int* rotate, int* to_file, int* copies, int* strips, int driver);
// The proposed output name of the drawing ("" for an unnamed drawing).
void prn_raster_propose(char* out, int laser);

struct MatrixPrinterModel {
    char name[80];
    int32_t dots;
    double paper, density;
    int32_t mode, lf_command, lf_param, pins24, endless;
};
struct LaserPrinterModel {
    char name[80];
    int32_t dpi;
    double width, height, third;
    int32_t mode;
};
// The model lists: the models, or none with *bad_line the faulty line.
std::vector<MatrixPrinterModel> prn_read_matrix_models(const char* path, int* bad_line);
std::vector<LaserPrinterModel> prn_read_laser_models(const char* path, int* bad_line);
void prn_take_matrix_model(const MatrixPrinterModel& m, int index);
void prn_take_laser_model(const LaserPrinterModel& m, int index);
// The spool command as the setup shows it ("*" for the file) and back.
std::string prn_command_shown(const std::string& stored);
std::string prn_command_stored(const std::string& shown);
int prn_write_command(int laser, const std::string& shown);
int prn_write_pen_file(int laser);

int prn_matrix_setup(int from_job);
int prn_laser_setup(int from_job);
int prn_matrix_settings_dialog();
int prn_laser_settings_dialog();
int prn_pen_table_dialog(int laser);
int prn_pen_entry_dialog(int* dots, double* value, int pen);
// The pen table in use from the dot-matrix or laser table.
void prn_use_pen_table(int laser);
