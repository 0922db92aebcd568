/*
 * Draws text as pen strokes taken from glyph records in font files. A font number picks a name
 * from scr_font_names. switch_font makes that font current by taking its kept buffer or reading
 * the file, and text_on then walks the characters, finds each record with glyph_in and sends its
 * strokes through draw_glyph to glyph_output. The main thread draws from the shared current font,
 * while a job borrows a buffer that is already in memory and loads nothing. A font buffer has one
 * owner at a time, either scr_font_buf or a slot of kept_fonts, and moving it means clearing the
 * old pointer.
 */
#include "model2d/scr_font.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_start.h"
#include "core/util_entity.h"
#include "model2d/dim_style.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"

// Owned here and null while no font is loaded. scr_font_size leaves out the zero padding that
// follows the data.
uint8_t* scr_font_buf;
int32_t scr_font_size;
int32_t scr_font_current;
char scr_font_names[SCR_FONT_COUNT][SCR_FONT_NAME_SIZE];

// Receives the strokes of text drawn in SCR_TEXT_STORE mode; while it is null those strokes are
// dropped.
void (*scr_store_stroke_hook)(int n, const double* pts, int colour, int level);
int (*scr_font_menu_hook)(int count, const char (*names)[SCR_FONT_NAME_SIZE]);

// A glyph record starts with six bytes: character code, record length (two bytes, low first),
// advance in hundredths of the full width, and stroke data length (two bytes). The strokes follow.
enum { FONT_PAD = 8, GLYPH_HEAD = 6 };

static const double PI = 3.14159265358979323846;

static FILE* open_font(const char* name)
{
    char path[SYS_DIR_SIZE] = {};
    con_locate_file(name, path, 0);
    return path[0] ? std::fopen(path, "rb") : nullptr;
}

[[noreturn]] static void font_fatal(int msg, const char* name, int kind)
{
    const char* text = msg_text(msg);
    char line[256];
    // Without a loaded catalogue the box still names the file.
    std::snprintf(line, sizeof line, "%s", text && text[0] ? text : name);
    sys_fatal_exit(line, kind);
}

// A font file read into a new buffer, FONT_PAD zeros after it, and the
// bytes read.
struct FontFile {
    uint8_t* buf;
    int32_t size;
    int got;
};

// The file of a font name: ".fon" added where the name has no extension.
static void file_of(const char* name, char (&full)[SCR_FONT_NAME_SIZE + 8])
{
    // A dot anywhere in the name counts as an extension: "simplex" becomes "simplex.fon", while
    // "simplex.fon" stays as it is.
    std::snprintf(full, sizeof full, "%s%s", name, std::strchr(name, '.') ? "" : ".fon");
}

// 1 read, 0 when the file cannot be opened.
static int read_font(const char* name, FontFile* out)
{
    char full[SCR_FONT_NAME_SIZE + 8];
    file_of(name, full);
    FILE* f = open_font(full);
    if (!f) return 0;
    std::fseek(f, 0, SEEK_END);
    long file_len = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    int32_t len = (int32_t)((uint32_t)file_len & 0xFFFF);
    // The 16 spare bytes leave room for the FONT_PAD zeros, which end at len + 8, and keep the
    // request above zero bytes for an empty file.
    uint8_t* b = (uint8_t*)std::calloc((size_t)len + 16, 1);
    if (!b) font_fatal(MSG(3429), "out of memory", 1);
    size_t n = std::fread(b, 1, (size_t)len, f);
    std::fclose(f);
    // A short read leaves zeros, which end the glyph walk.
    std::memset(b + n, 0, (size_t)(len - (int32_t)n) + FONT_PAD);
    *out = {b, len, (int)n};
    return 1;
}

// Either returns a loaded buffer or ends the program, so callers need no check.
static FontFile simplex_instead()
{
    FontFile f;
    if (!read_font("simplex.fon", &f)) font_fatal(MSG(61), "simplex.fon", 1);
    return f;
}

// Frees the buffer it replaces. To save that one, call keep_current first: it clears scr_font_buf,
// and the free here then does nothing.
static void take_buffer(const FontFile& f)
{
    std::free(scr_font_buf);
    scr_font_buf = f.buf;
    scr_font_size = f.size;
}

// Returns the bytes read, or 0 when the file is missing and font 1 stays loaded. Without fallback
// a missing file is fatal. scr_font_current is not changed here, though the buffer is.
int scr_load_font(int fallback, const char* name)
{
    FontFile f;
    if (!read_font(name, &f)) {
        if (!fallback) {
            char full[SCR_FONT_NAME_SIZE + 8];
            file_of(name, full);
            font_fatal(MSG(60), full, 3);
        }
        if (scr_font_current == 1 && scr_font_buf) return 0;   // font 1 kept
        f = simplex_instead();
    }
    take_buffer(f);
    return f.got;
}

// The fonts of the table read before, by number, with the name they were
// read under: texts that switch between fonts (a drawing's texts and its
// dimensions) read each file once, and a font whose file is missing is
// looked for once, not at every text.
namespace {
// The name guards the slot: once the table entry is renamed it no longer matches, and the file is
// read again. A slot marked missing has no buffer.
struct KeptFont {
    uint8_t* buf;
    int32_t size;
    char name[SCR_FONT_NAME_SIZE];
    bool missing;
};
// Indexed by font number. Slot 0 is shared by all numbers outside the table and never receives a
// buffer, only a missing mark.
KeptFont kept_fonts[SCR_FONT_COUNT + 1];

const char* table_name(int font) { return font >= 1 && font <= SCR_FONT_COUNT ? scr_font_names[font - 1] : ""; }
KeptFont& kept_slot(int font) { return kept_fonts[font >= 1 && font <= SCR_FONT_COUNT ? font : 0]; }

// The buffer of the current font goes to its place among the kept ones.
void keep_current()
{
    int c = scr_font_current;
    // A current number outside the table has no slot, so its buffer stays where it is and
    // take_buffer frees it.
    if (!scr_font_buf || c < 1 || c > SCR_FONT_COUNT) return;
    KeptFont& k = kept_fonts[c];
    // The slot may still hold a file read under an earlier name of this table entry.
    std::free(k.buf);
    k.buf = scr_font_buf;
    k.size = scr_font_size;
    k.missing = false;
    std::snprintf(k.name, sizeof k.name, "%s", table_name(c));
    // Ownership has moved to the slot; a pointer left here would be freed by take_buffer while the
    // slot still uses it.
    scr_font_buf = nullptr;
    scr_font_size = 0;
}
}  // namespace

int scr_font_is_cyrillic(int font) { return std::strcmp(table_name(font), "azbuka") == 0; }

// Turns a Unicode letter into its glyph code, the reverse of scr_cyrillic_letter: 0x0416 gives 128
// + 6 = 134. The range is split because the codes jump from 175 to 224. Returns 0 for any other
// letter or font.
int scr_font_letter_code(int font, unsigned letter)
{
    if (!scr_font_is_cyrillic(font)) return 0;
    if (letter >= 0x0410 && letter <= 0x043F) return 128 + (int)(letter - 0x0410);   // A..YA, a..pe
    if (letter >= 0x0440 && letter <= 0x044F) return 224 + (int)(letter - 0x0440);   // er..ya
    if (letter == 0x0401) return 240;                                                // Yo
    if (letter == 0x0451) return 241;                                                // yo
    return 0;
}

// Leaves the current font loaded. Missing marks go too, so absent files are looked for again.
void scr_font_forget()
{
    for (KeptFont& k : kept_fonts) {
        std::free(k.buf);
        k = {};
    }
}

// When the file is missing and font 1 is loaded, font 1 stays and so does the number 1. Otherwise
// simplex.fon is loaded under the number asked for, and keep_current later files it under that
// number.
static void switch_font(int font)
{
    if (font == scr_font_current) return;
    const char* name = table_name(font);
    KeptFont& k = kept_slot(font);
    bool known = std::strncmp(k.name, name, SCR_FONT_NAME_SIZE) == 0;
    // The number says what the buffer holds: after a font that stood in for
    // one it could not read (font 0 of a dimension, say) a text in font 1
    // must not read its file again.
    if (known && k.missing && scr_font_current == 1 && scr_font_buf) return;
    FontFile f;
    if (known && k.buf) {
        f = {k.buf, k.size, k.size};
        // The buffer is about to become scr_font_buf; left in the slot as well, it would be freed
        // twice.
        k.buf = nullptr;
    } else if (!read_font(name, &f)) {
        std::free(k.buf);
        k = {};
        k.missing = true;
        std::snprintf(k.name, sizeof k.name, "%s", name);
        if (scr_font_current == 1 && scr_font_buf) return;   // font 1 stands in
        f = simplex_instead();
    }
    // keep_current files the old buffer under the old number, so it must run before both the
    // buffer and scr_font_current change.
    keep_current();
    take_buffer(f);
    scr_font_current = font;
}

static int16_t get_i16(const uint8_t* p) { return (int16_t)(p[0] | (p[1] << 8)); }

// The record of a character's glyph in a font file of size bytes.
static const uint8_t* glyph_in(const uint8_t* buf, int32_t size, int ch)
{
    if (!buf) return nullptr;
    int32_t off = 0;
    // Needs a whole header inside the file, though the stroke data may still be cut short;
    // glyph_data_len deals with that. If a code occurs twice, the first record wins.
    while (off + GLYPH_HEAD <= size) {
        const uint8_t* rec = buf + off;
        if (rec[0] == (uint8_t)ch) return rec;
        int16_t len = get_i16(rec + 1);
        if (len <= 0) return nullptr;   // 0 ends the walk; a negative one would never end
        off += len;
    }
    return nullptr;
}

const uint8_t* scr_font_glyph(int ch) { return glyph_in(scr_font_buf, scr_font_size, ch); }

// Bytes of a glyph's stroke data that lie inside the font file.
static int glyph_data_len(const uint8_t* buf, int32_t size, const uint8_t* rec)
{
    // With 100 bytes in the file and a record at 90, 4 bytes remain after the header, so a stated
    // length of 10 is cut to 4.
    int32_t avail = size - (int32_t)(rec - buf) - GLYPH_HEAD;
    int len = get_i16(rec + 4);
    if (len > avail) len = avail;
    return len < 0 ? 0 : len;
}

// Returns 0 when font 1 stood in for a missing file, since the number then stays 1.
int scr_font_ready(int font)
{
    switch_font(font);
    return font == scr_font_current && scr_font_buf;
}

// Tells whether the font draws a to z exactly as A to Z, with equal advance and stroke bytes. A
// missing letter gives 0.
int scr_font_capitals(int font)
{
    int kept = scr_font_current;
    int capitals = scr_font_ready(font);
    for (int c = 'a'; c <= 'z' && capitals; c++) {
        const uint8_t* small = glyph_in(scr_font_buf, scr_font_size, c);
        const uint8_t* big = glyph_in(scr_font_buf, scr_font_size, c - 'a' + 'A');
        if (!small || !big) {
            capitals = 0;
            break;
        }
        int n = glyph_data_len(scr_font_buf, scr_font_size, small);
        capitals = small[3] == big[3] && n == glyph_data_len(scr_font_buf, scr_font_size, big) &&
                   std::memcmp(small + GLYPH_HEAD, big + GLYPH_HEAD, (size_t)n) == 0;
    }
    // The check may have switched fonts, so the earlier one is put back, unless its number was
    // outside the table.
    if (kept >= 1 && kept <= SCR_FONT_COUNT) switch_font(kept);
    return capitals;
}

// The buffer of a font that the table holds now, read or kept, without
// switching to it.
static int font_lookup(int font, const uint8_t** buf, int32_t* size)
{
    // The pointer is lent. Switching fonts moves buffers between current and kept without copying,
    // but scr_font_forget or scr_load_font can free one that a job is still using.
    if (font == scr_font_current && scr_font_buf) {
        *buf = scr_font_buf;
        *size = scr_font_size;
        return 1;
    }
    if (font < 1 || font > SCR_FONT_COUNT) return 0;
    const KeptFont& k = kept_fonts[font];
    if (!k.buf || k.missing || std::strncmp(k.name, table_name(font), SCR_FONT_NAME_SIZE) != 0) return 0;
    *buf = k.buf;
    *size = k.size;
    return 1;
}

// Shared by all glyphs of a text. Only the origin moves from glyph to glyph, which is why the box
// is stored relative to it.
struct TextPlacement {
    double ox, oy;     // glyph origin
    double u, w, t;    // glyph unit, width factor, tan slant
    double theta;
    int rotated;
    double box[4];     // glyph box relative to the origin: xmin, ymin, xmax, ymax
};

static int box_in_canvas(const TextPlacement* tp)
{
    return tp->ox + tp->box[0] >= view_canvas.x0 && tp->ox + tp->box[2] <= view_canvas.x1 &&
           tp->oy + tp->box[1] >= view_canvas.y0 && tp->oy + tp->box[3] <= view_canvas.y1;
}

// The main thread's pen, switches and loaded font as the text code reads
// them, and a job's with the font it was given.
namespace {
struct MainText {
    const uint8_t* buf() { return scr_font_buf; }
    int32_t size() { return scr_font_size; }
    static int32_t colour() { return scr_colour; }
    static int32_t linetype() { return scr_linetype; }
    static void set_pen(int c, int t) { scr_set_pen(c, t); }
    static int raster_mode() { return scr_raster_mode; }
    static int to_screen() { return scr_to_screen; }
    static int draw_real() { return scr_draw_real; }
    static uint8_t& track_ext() { return scr_track_ext; }
    static uint8_t& output_on() { return scr_output_on; }
    static void polyline(int n, const double* pts) { scr_polyline(n, pts); }
    static void move(double x, double y) { scr_move(x, y); }
    static void draw(double x, double y) { scr_draw(x, y); }
};

// Offers the same members as MainText, so the templates below serve both. The fixed switches mean
// that a job's glyph_output goes straight to the choice between tracking extents and testing the
// box.
struct JobText {
    ScrJob* j;
    const uint8_t* font;
    int32_t font_size;
    const uint8_t* buf() { return font; }
    int32_t size() { return font_size; }
    int32_t colour() { return j->colour; }
    int32_t linetype() { return j->linetype; }
    void set_pen(int c, int t) { scr_job_set_pen(j, c, t); }
    static int raster_mode() { return 0; }
    static int to_screen() { return 1; }
    static int draw_real() { return 1; }
    uint8_t& track_ext() { return j->track_ext; }
    uint8_t& output_on() { return j->output_on; }
    void polyline(int n, const double* pts) { scr_job_polyline(j, n, pts); }
    void move(double x, double y) { scr_job_move(j, x, y); }
    void draw(double x, double y) { scr_job_draw(j, x, y); }
};
}  // namespace

// Needs at least one point; draw_glyph skips empty strokes before they get here.
template <class O> static void draw_direct(O& o, int n, const double* pts)
{
    o.move(pts[0], pts[1]);
    for (int i = 1; i < n; i++) o.draw(pts[2 * i], pts[2 * i + 1]);
}

template <class O>
static void glyph_output(O& o, const TextPlacement* tp, int n, const double* pts, int storing, int colour, int level)
{
    if (storing) {
        if (scr_store_stroke_hook) scr_store_stroke_hook(n, pts, colour, level);
    } else if (o.raster_mode() || (!o.to_screen() && !o.track_ext())) {
        o.polyline(n, pts);
    } else if (o.track_ext() || !o.draw_real()) {
        if (tp->rotated && o.track_ext() && o.output_on() && o.draw_real()) {
            if (box_in_canvas(tp)) draw_direct(o, n, pts);
            // The stroke has had its chance to be drawn, so polyline runs with output off. Setting
            // the flag back to 1 is right because this branch is entered only while it is on.
            o.output_on() = 0;
            o.polyline(n, pts);
            o.output_on() = 1;
        } else {
            o.polyline(n, pts);
        }
    } else if (box_in_canvas(tp)) {
        // A glyph whose box is even partly outside the canvas is left out whole on this path.
        draw_direct(o, n, pts);
    }
}

template <class O>
static void draw_glyph(O& o, const TextPlacement* tp, const uint8_t* rec, int storing, int colour, int level)
{
    const uint8_t* p = rec + GLYPH_HEAD;
    const uint8_t* end = p + glyph_data_len(o.buf(), o.size(), rec);
    // A stroke is a count byte followed by that many coordinate pairs, so 255 points is the most
    // one can hold.
    double pts[2 * 255];
    while (p < end) {
        int n = *p++;
        if (n == 0) continue;
        // A stroke that runs past the data ends the glyph; strokes already sent remain.
        if (p + 2 * n > end) break;
        for (int i = 0; i < n; i++, p += 2) {
            double gx = p[0], gr = p[1];
            // With height 5 a unit is 0.05, so gx 30 and gr 50 give x = 1.5 upright at width 1,
            // and 4 at a slant of 45 degrees.
            double x = (gx + gr * tp->t) * tp->u * tp->w;
            double y = (gr - (double)SCR_FONT_BASELINE) * tp->u;
            if (!tp->rotated) {
                pts[2 * i] = tp->ox + x;
                pts[2 * i + 1] = tp->oy + y;
            } else {
                // Rotates through polar form: the point (3, 4) has length 5, and turning it by 90
                // degrees gives (-4, 3).
                double r = std::sqrt(x * x + y * y);
                double a = (x == 0 && y == 0) ? 0.0 : std::atan2(y, x);
                pts[2 * i] = tp->ox + r * std::cos(tp->theta + a);
                pts[2 * i + 1] = tp->oy + r * std::sin(tp->theta + a);
            }
        }
        glyph_output(o, tp, n, pts, storing, colour, level);
    }
}

// The text once its font is in o.
template <class O>
static void text_on(O& o, int mode, const int16_t* head, const char* text, const double* params, int colour,
                    int level)
{
    int storing = mode == SCR_TEXT_STORE;
    // The type word of a block member carries membership bits above the type.
    int dimension = !storing && (mode & ENT_TYPE_MASK) == SCR_TEXT_DIMENSION;

    // params holds height at 2, rotation and slant in degrees at 3 and 4, width factor at 5, and
    // an x, y origin for each line from 7 on.
    double h = params[2], W = params[5];
    TextPlacement tp = {};
    tp.theta = params[3] * PI / 180.0;
    double sigma = params[4] * PI / 180.0;
    tp.u = 0.01 * h;
    tp.w = W;
    tp.t = std::tan(sigma);
    tp.rotated = std::fabs(params[3]) >= 0.01;
    // The step along the baseline for a glyph of advance 100; narrower glyphs take a fraction of
    // it.
    double ax = h * W * std::cos(tp.theta), ay = h * W * std::sin(tp.theta);

    // phi is the direction of the slanted upright. The box runs from 0.4 heights below the
    // baseline to 1.8 above it, and one full step along it. Height 10, width 1, no rotation or
    // slant gives (0, -4) to (10, 18).
    double phi = tp.theta + PI / 2 - sigma;
    double c = std::cos(phi), s = std::sin(phi);
    const double bx[5] = {0, -0.4 * h * c, 1.8 * h * c, ax - 0.4 * h * c, ax + 1.8 * h * c};
    const double by[5] = {0, -0.4 * h * s, 1.8 * h * s, ay - 0.4 * h * s, ay + 1.8 * h * s};
    tp.box[0] = tp.box[2] = 0;
    tp.box[1] = tp.box[3] = 0;
    for (int i = 1; i < 5; i++) {
        tp.box[0] = std::fmin(tp.box[0], bx[i]);
        tp.box[2] = std::fmax(tp.box[2], bx[i]);
        tp.box[1] = std::fmin(tp.box[1], by[i]);
        tp.box[3] = std::fmax(tp.box[3], by[i]);
    }

    // Strokes are drawn with line type 1, so the caller's type is saved here and set again at the
    // end.
    int kept_linetype = o.linetype();
    int pen_colour = ent_true_colour == 1 ? o.colour() : ent_highlight_colour;
    if (!storing) o.set_pen(pen_colour, 1);

    const char* p = text;
    const char* text_end = text + ENT_MAX_TEXT;
    int lines = head[1];
    // Keeps the origin of the last line inside params: with room for 27 values, 10 lines are
    // allowed and the last index read is 26.
    if (lines > (ENT_MAX_REALS - 7) / 2) lines = (ENT_MAX_REALS - 7) / 2;
    for (int i = 1; i <= lines && p < text_end; i++) {
        tp.ox = params[7 + 2 * (i - 1)];
        tp.oy = params[8 + 2 * (i - 1)];
        if (dimension && i == 2) {
            // Unit and step shrink or grow together, so letters and spacing stay in proportion.
            // They are not set back, so later lines keep the size too.
            tp.u *= dim_tol_size;
            ax *= dim_tol_size;
            ay *= dim_tol_size;
        }
        for (; p < text_end && *p; p++) {
            const uint8_t* rec = glyph_in(o.buf(), o.size(), (uint8_t)*p);
            // A character without a glyph leaves a gap of one full step.
            double adv = 1.0;
            if (rec) {
                draw_glyph(o, &tp, rec, storing, colour, level);
                adv = rec[3] * 0.01;
            }
            tp.ox += ax * adv;
            tp.oy += ay * adv;
        }
        // Lines lie one after another in text, each ended by a NUL, as in "AB", NUL, "C", NUL.
        p++;   // past the line's NUL
    }

    if (!storing) o.set_pen(ent_true_colour == 1 ? o.colour() : ent_highlight_colour, kept_linetype);
}

void scr_draw_text(int mode, const int16_t* head, const char* text, const double* params, int colour, int level)
{
    // This changes the shared current font, whereas scr_job_text only looks a font up.
    switch_font(head[3]);
    MainText o;
    text_on(o, mode, head, text, params, colour, level);
}

// Returns 0 with nothing drawn when the font is not in memory under its present table name, so it
// has to be loaded beforehand, for example with scr_font_ready.
int scr_job_text(ScrJob* job, int mode, const int16_t* head, const char* text, const double* params)
{
    JobText o = {job, nullptr, 0};
    if (!font_lookup(head[3], &o.font, &o.font_size)) return 0;
    text_on(o, mode, head, text, params, 0, 0);
    return 1;
}

void scr_draw_text_at(int font, const char* s, const double* place)
{
    size_t len = std::strlen(s);
    // Longer strings are cut so that the zeroed array keeps its closing NUL.
    if (len > ENT_MAX_TEXT - 1) len = ENT_MAX_TEXT - 1;
    char text[ENT_MAX_TEXT] = {};
    std::memcpy(text, s, len);
    int16_t head[4] = {3, 1, (int16_t)len, (int16_t)font};
    // place holds x, y, height, rotation, slant and width factor. The point is repeated at the end
    // because text_on takes a line's origin from there.
    double params[9] = {place[0], place[1], place[2], place[3], place[4], place[5], 1.0, place[0], place[1]};
    scr_draw_text(SCR_TEXT_PLAIN, head, text, params, scr_colour, 0);
}

// Adds up the same advances as text_on: a glyph of advance 60 at height 10 and width 1 counts 6, a
// missing one 10. The font asked for becomes current unless font 1 stands in. A zero sum, as from
// an empty string, comes back as 1.0.
double scr_text_width(const char* s, double height, double width_factor, int font)
{
    switch_font(font);
    double total = 0;
    for (const char* p = s; *p; p++) {
        const uint8_t* rec = scr_font_glyph((uint8_t)*p);
        total += rec ? rec[3] * 0.01 * height * width_factor : height * width_factor;
    }
    return total == 0 ? 1.0 : total;
}

unsigned scr_cyrillic_letter(unsigned char c)
{
    // Code page 866: A..Ya, a..p, r..ya, Yo, yo.
    return c >= 0x80 && c <= 0xaf ? 0x410 + (c - 0x80)
           : c >= 0xe0 && c <= 0xef ? 0x440 + (c - 0xe0)
           : c == 0xf0 ? 0x401 : c == 0xf1 ? 0x451 : 0;
}

void scr_choose_font(int* out)
{
    *out = 1;
    int count = 0;
    // Counts up to the last named entry, so an empty one in between still takes a number.
    for (int i = 0; i < SCR_FONT_COUNT; i++)
        if (scr_font_names[i][0]) count = i + 1;
    if (!scr_font_menu_hook || count == 0) return;
    int key = scr_font_menu_hook(count, scr_font_names);
    // The hook answers with a key character: '3' picks font 3 if count is at least 3. Other keys,
    // or sys_go_on at zero, leave font 1.
    if (sys_go_on && key >= '1' && key < '1' + count) *out = key - '0';
}
