// The DXF export run: the work tables, the character map, the templates,
// the HEADER variables and the LAYER table, and the file's replacement.
#include "files/exchange/dxf_export.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "command/mac.h"
#include "core/con_reader.h"
#include "core/fio_writer.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/util_text.h"
#include "files/exchange/dxf_writer.h"
#include "files/formats/dwb_file.h"
#include "core/file_safe.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/lev_table.h"
#include "model2d/scr_font.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"

DxfRun* dxf_run = nullptr;

enum { TEMPLATE_READ = 4095, MSG_CANNOT_CREATE = MSG(2617), MSG_TEMPLATE = MSG(4349), MSG_WRITE = MSG(1450) };

// The unit words of the HEADER: $INSUNITS 1 is the inch, $MEASUREMENT 0
// the imperial system.
enum { DXF_INSUNITS_INCH = 1, DXF_MEASUREMENT_IMPERIAL = 0 };

// ------------------------------------------------------------ mappings

int dxf_colour(int colour)
{
    if (colour >= 1 && colour <= 9) return dxf_run ? dxf_run->colour_map[colour] : 7;
    if (colour == 32) return 0;
    if (colour == 64) return 256;
    return 7;
}

const char* dxf_ltype_name(int line_type)
{
    if (line_type >= 1 && line_type <= 7 && dxf_run) return dxf_run->ltype_names[line_type];
    if (line_type == 32) return "BYBLOCK";
    if (line_type == 64) return "BYLAYER";
    return "CONTINUOUS";
}

void dxf_layer_name_clean(char* name)
{
    util_to_display_cp(name);
    for (unsigned char* p = (unsigned char*)name; *p; p++) {
        if (*p >= 'a' && *p <= 'z') *p = (unsigned char)(*p - 'a' + 'A');
        if (!((*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9'))) *p = '_';
    }
}

void dxf_block_name_clean(char* name)
{
    // ";" before a blank or '_' becomes two characters: the result is built
    // in a copy.
    char out[2 * ENT_MAX_TEXT + 2];
    int n = 0;
    for (const unsigned char* p = (const unsigned char*)name; *p && n < (int)sizeof out - 2; p++) {
        unsigned char c = *p;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-') {
            out[n++] = (char)c;
        } else if (c == '/') {
            out[n++] = '-';
        } else if (c == ';' && (p[1] == ' ' || p[1] == '_')) {
            out[n++] = '-';
            out[n++] = '-';
            p++;
        } else {
            out[n++] = '_';
        }
    }
    out[n] = 0;
    std::memcpy(name, out, (size_t)n + 1);
}

void dxf_level_attrs(int level, char* name, uint8_t* colour_differs, uint8_t* ltype_differs, int colour,
                     int line_type)
{
    static DxfRun::Layer none = {"0", 1, 1};
    const DxfRun::Layer& l = dxf_run ? dxf_run->layer_of(level) : none;
    std::snprintf(name, DXF_LAYER_NAME, "%s", l.name);
    if (colour_differs) *colour_differs = colour != l.colour;
    if (ltype_differs) *ltype_differs = line_type != l.line_type;
}

const char* dxf_level_name(int level) { return dxf_run ? dxf_run->layer_of(level).name : "0"; }

// One byte of a text as written: the escape of a sign, or the mapped byte.
static int encode_byte(unsigned char c, const DxfRun::Font* f, const uint8_t* map, char* out)
{
    if (f && f->cyrillic) {
        unsigned u = scr_cyrillic_letter(c);
        if (u) return std::snprintf(out, 8, "\\U+%04X", u);
    }
    const char* esc = c == '%' ? "%%%" : c == 237 ? "%%c" : c == 241 ? "%%p" : c == 248 ? "%%d" : nullptr;
    if (esc) {
        std::memcpy(out, esc, 4);
        return 3;
    }
    if (f && f->capitals && c >= 'a' && c <= 'z') c = (unsigned char)(c - 'a' + 'A');
    out[0] = (char)(map ? map[c] : c);
    out[1] = 0;
    return 1;
}

void dxf_text_encode(const char* src, char* out)
{
    const uint8_t* map = dxf_run ? dxf_run->char_map : nullptr;
    char* o = out;
    for (const unsigned char* p = (const unsigned char*)src; *p; p++) o += encode_byte(*p, nullptr, map, o);
    *o = 0;
}

void dxf_text_encode_font(const char* src, int font, int room, char* out)
{
    const uint8_t* map = dxf_run ? dxf_run->char_map : nullptr;
    const DxfRun::Font* f = dxf_run ? dxf_run->font_of(font) : nullptr;
    int n = 0;
    char piece[8];
    for (const unsigned char* p = (const unsigned char*)src; *p; p++) {
        int k = encode_byte(*p, f, map, piece);
        if (n + k > room) break;
        std::memcpy(out + n, piece, (size_t)k);
        n += k;
    }
    out[n] = 0;
}

const char* dxf_text_style(int font)
{
    const DxfRun::Font* f = dxf_run ? dxf_run->font_of(font) : nullptr;
    return f ? f->style : "";
}

// ------------------------------------------------------------ work tables

namespace {

void set_char_map(uint8_t* map)
{
    for (int i = 0; i < 256; i++) map[i] = (uint8_t)i;
    char path[SYS_DIR_SIZE] = "";
    con_locate_file("dxfout0.dat", path, 1);
    int fd = path[0] ? _open(path, _O_RDONLY | _O_BINARY) : -1;
    if (fd < 0) {
        static const uint8_t pairs[34][2] = {
            {128, 172}, {129, 129}, {130, 130}, {131, 212}, {132, 132}, {133, 210}, {134, 155},
            {135, 159}, {136, 216}, {137, 183}, {139, 214}, {142, 142}, {143, 181}, {144, 144},
            {145, 167}, {146, 166}, {149, 224}, {150, 133}, {151, 233}, {152, 236}, {154, 154},
            {155, 230}, {157, 237}, {158, 252}, {159, 156}, {160, 160}, {161, 161}, {162, 162},
            {163, 163}, {164, 229}, {165, 213}, {166, 222}, {168, 231}, {169, 253}};
        for (const auto& p : pairs) map[p[0]] = p[1];
        return;
    }
    con_load_text(1, fd, -1);
    sys_go_on = 1;
    for (;;) {
        int32_t from, to;
        con_read_int_cmt(fd, &from);
        if (!sys_go_on) break;
        con_read_int_cmt(fd, &to);
        if (!sys_go_on) break;   // a pair cut off by the end is dropped
        if (from < 0 || from > 255) from = 255;
        map[from] = (uint8_t)(to & 0xff);
    }
    con_load_text(0, fd, 0);
    sys_go_on = 1;
    con_error = 0;
    _close(fd);
}

void set_layers(DxfRun& run)
{
    int levels = drw_header[DRW_HDR_LEV_COUNT];
    if (!lev_table || levels < 0) levels = 0;
    if (levels > LEV_TABLE_ROOM) levels = LEV_TABLE_ROOM;
    run.levels = levels;
    run.layer = new DxfRun::Layer[levels > 0 ? levels : 1];
    // The entry of each number: the first that has it, else entry 0.
    int entry_of[LEV_TABLE_ROOM];
    for (int i = 0; i < levels; i++) entry_of[i] = -1;
    for (int j = 0; j < levels; j++) {
        int n = lev_table[j].number;
        if (n >= 0 && n < levels && entry_of[n] < 0) entry_of[n] = j;
    }
    for (int i = 0; i < levels; i++) {
        const LevelEntry& l = lev_table[entry_of[i] < 0 ? 0 : entry_of[i]];
        DxfRun::Layer& out = run.layer[i];
        char name[LEV_NAME_SIZE];
        std::memcpy(name, l.name, LEV_NAME_SIZE - 1);
        name[LEV_NAME_SIZE - 1] = 0;
        dxf_layer_name_clean(name);
        // Two levels whose names clean to the same layer name (or a name with
        // nothing left) would give one layer twice: the later one takes its
        // number.
        bool taken = name[0] == 0;
        for (int k = 0; k < i && !taken; k++) taken = std::strcmp(run.layer[k].name, name) == 0;
        if (taken) std::snprintf(out.name, sizeof out.name, "%s_%d", name, i);
        else std::snprintf(out.name, sizeof out.name, "%s", name);
        out.colour = l.colour;
        out.line_type = l.line_type;
    }
    if (levels > 0) {
        run.fallback = run.layer[0];
    } else {
        std::snprintf(run.fallback.name, sizeof run.fallback.name, "0");
        run.fallback.colour = run.fallback.line_type = 1;
    }
}

// The text style of each named font of the font list.
void set_fonts(DxfRun& run)
{
    for (int i = 1; i < DxfRun::FONTS && i <= SCR_FONT_COUNT; i++) {
        DxfRun::Font& f = run.font[i];
        const char* name = scr_font_names[i - 1];
        if (!name[0]) continue;
        std::snprintf(f.style, sizeof f.style, "%s", name);
        dxf_layer_name_clean(f.style);
        if (std::strcmp(f.style, "STANDARD") == 0) f.style[0] = 0;
        f.capitals = (uint8_t)scr_font_capitals(i);
        f.cyrillic = (uint8_t)scr_font_is_cyrillic(i);
    }
}

void run_start(DxfRun& run)
{
    static const int16_t colours[10] = {0, 7, 1, 3, 5, 4, 6, 2, 1, 5};
    std::memset(run.colour_map, 0, sizeof run.colour_map);
    for (int i = 1; i <= 9; i++) run.colour_map[i] = colours[i];
    static const char* const names[8] = {"", "CONTINUOUS", "DOT", "CENTER", "DASHED", "HIDDEN", "PHANTOM", "DASHDOT"};
    std::memset(run.ltype_names, 0, sizeof run.ltype_names);
    for (int i = 1; i <= 7; i++) std::snprintf(run.ltype_names[i], sizeof run.ltype_names[i], "%s", names[i]);
    set_char_map(run.char_map);
    set_layers(run);
    set_fonts(run);
}

// Where the drawing's text styles go into a template of n bytes: the
// offset of the group "0 ENDTAB" that ends its STYLE table (*table 1), or
// without a STYLE table that of the "0 ENDSEC" ending its TABLES section
// (*table 0, a table of its own is written there); -1 when it has neither.
int style_place(const char* buf, int n, int* table)
{
    int at = 0, in_style = 0, pending_table = 0;
    auto next_line = [&](int from, int* end) {
        int e = from;
        while (e < n && buf[e] != '\n') e++;
        *end = e < n ? e + 1 : n;
        int b = from;
        while (b < e && (buf[b] == ' ' || buf[b] == '\t')) b++;
        int t = e;
        while (t > b && (buf[t - 1] == '\r' || buf[t - 1] == ' ')) t--;
        return std::string(buf + b, (size_t)(t - b));
    };
    while (at < n) {
        int value_at, end;
        std::string code = next_line(at, &value_at);
        if (value_at >= n) break;
        std::string value = next_line(value_at, &end);
        if (code == "0" && value == "TABLE") pending_table = 1;
        else if (code == "2" && pending_table) in_style = value == "STYLE", pending_table = 0;
        else if (code == "0" && value == "ENDTAB" && in_style) return *table = 1, at;
        else if (code == "0" && value == "ENDSEC") return *table = 0, at;
        at = end;
    }
    return -1;
}

// The STYLE entries of the fonts (the template's STANDARD comes first).
void write_styles()
{
    DxfOut& o = dxf_run->out;
    for (int i = 1; i < DxfRun::FONTS; i++) {
        const DxfRun::Font& f = dxf_run->font[i];
        if (!f.style[0]) continue;
        int seen = 0;
        for (int k = 1; k < i && !seen; k++) seen = std::strcmp(dxf_run->font[k].style, f.style) == 0;
        if (seen) continue;
        char file[DXF_LAYER_NAME + 8];
        std::snprintf(file, sizeof file, "%s.shx", scr_font_names[i - 1]);
        o.str("  0", "STYLE");
        o.str("  2", f.style);
        o.str(" 70", "     0");
        o.str(" 40", "0.0");
        o.str(" 41", "1.0");
        o.str(" 50", "0.0");
        o.str(" 71", "     0");
        o.str(" 42", "2.5");
        o.str("  3", file);
        o.str("  4", "");
    }
}

void write_block(const char* buf, int n)
{
    dxf_run->out.flush();
    fio_flush_text();
    if (n > 0) fio_write_block(fio_out_fd, buf, n);
}

// Copies one template into the output less its tail: 1, or 0 (message
// 4349 with the path tried) when it cannot be read.  With styles, the
// drawing's text styles go into the template's STYLE table.
int copy_template(const char* name, bool styles = false)
{
    char path[SYS_DIR_SIZE] = "";
    con_locate_file(name, path, 0);
    int fd = path[0] ? _open(path, _O_RDONLY | _O_BINARY) : -1;
    static char buf[TEMPLATE_READ + 1];
    int n = -1;
    if (fd >= 0) {
        n = _read(fd, buf, TEMPLATE_READ);
        _close(fd);
    }
    if (fd < 0 || n < 0) {
        file_msg(MSG_TEMPLATE, path[0] ? path : name);
        return 0;
    }
    // The tail: a short file loses its last byte; a file ending in LF CR LF
    // its last four; any other (one ending in Ctrl-Z) its last byte.
    int keep = n - 1;
    if (n > 32 && buf[n - 3] == '\n' && buf[n - 2] == '\r' && buf[n - 1] == '\n') keep = n - 4;
    int table = 0, at = styles && keep > 0 ? style_place(buf, keep, &table) : -1;
    if (at < 0) {
        write_block(buf, keep);
        return 1;
    }
    write_block(buf, at);
    DxfOut& o = dxf_run->out;
    if (!table) {
        o.str("  0", "TABLE");
        o.str("  2", "STYLE");
        o.str(" 70", "     1");
    }
    write_styles();
    if (!table) o.str("  0", "ENDTAB");
    write_block(buf + at, keep - at);
    return 1;
}

void variable(const char* name) { dxf_run->out.str("  9", name); }

void variable_xy(const char* name, double x, double y)
{
    DxfOut& o = dxf_run->out;
    variable(name);
    o.fixed(" 10", x, 4);
    o.fixed(" 20", y, 4);
}

}  // namespace

// ------------------------------------------------------------ header and tables

int dxf_write_header_tables()
{
    DxfOut& o = dxf_run->out;
    if (!copy_template("dxfout0.txt")) return 0;
    double sheet_w = drw_values[DRW_VAL_SHEET_W], sheet_h = drw_values[DRW_VAL_SHEET_H];
    variable_xy("$LIMMAX", sheet_w, sheet_h);
    // The extents of every entity with a known box (the whole drawing in
    // both modes, untranslated).
    double lo[2] = {1e38, 1e38}, hi[2] = {-1e38, -1e38};
    int any = 0;
    for (const EntityNode* n = ent_list_head; n; n = n->older) {
        const double* b = n->box;
        if (!(b[0] <= b[2] && b[1] <= b[3] && b[2] < 1e37 && b[0] > -1e37)) continue;
        any = 1;
        if (b[0] < lo[0]) lo[0] = b[0];
        if (b[1] < lo[1]) lo[1] = b[1];
        if (b[2] > hi[0]) hi[0] = b[2];
        if (b[3] > hi[1]) hi[1] = b[3];
    }
    if (!any) lo[0] = lo[1] = 0, hi[0] = sheet_w, hi[1] = sheet_h;
    variable_xy("$EXTMIN", lo[0], lo[1]);
    variable_xy("$EXTMAX", hi[0], hi[1]);
    const ViewWindow& z = view_zoom_rect;
    variable_xy("$VIEWCTR", (z.x0 + z.x1) * 0.5, (z.y0 + z.y1) * 0.5);
    variable("$VIEWSIZE");
    o.fixed(" 40", z.y1 - z.y0, 4);
    variable_xy("$SNAPUNIT", drw_values[6], drw_values[7]);
    variable("$GRIDMODE");
    o.int6(" 70", drw_header[17]);
    variable_xy("$GRIDUNIT", drw_values[8], drw_values[9]);
    variable("$TEXTSIZE");
    o.fixed(" 40", drw_values[4], 4);
    variable("$DIMLFAC");
    o.fixed(" 40", drw_values[DRW_VAL_SCALE], 4);
    variable("$LUPREC");
    o.int6(" 70", drw_header[6]);
    variable("$AUNITS");
    o.int6(" 70", drw_header[10]);
    variable("$AUPREC");
    o.int6(" 70", drw_header[6]);
    const DxfRun::Layer& current = dxf_run->layer_of(drw_header[DRW_HDR_LEVEL]);
    variable("$CLAYER");
    o.str("  8", current.name);
    variable("$CELTYPE");
    int lt = drw_header[DRW_HDR_LINETYPE];
    o.str("  6", lt == current.line_type ? "BYLAYER" : dxf_ltype_name(lt));
    variable("$CECOLOR");
    int colour = drw_header[DRW_HDR_COLOUR];
    if (colour == current.colour) o.str(" 62", "  256");
    else o.int6(" 62", dxf_colour(colour));
    // Numbers without a unit are millimetres to the readers (dxfin among
    // them), so an inch drawing names its unit; a millimetre drawing's
    // header stays as it always was.
    if (drw_is_inch()) {
        variable("$INSUNITS");
        o.int6(" 70", DXF_INSUNITS_INCH);
        variable("$MEASUREMENT");
        o.int6(" 70", DXF_MEASUREMENT_IMPERIAL);
    }

    if (!copy_template("dxfout1.txt")) return 0;
    char count[16];
    dxf_format_int6(count, dxf_run->levels);
    o.line(count);
    for (int i = 0; i < dxf_run->levels; i++) {
        const DxfRun::Layer& l = dxf_run->layer[i];
        o.str("  0", "LAYER");
        o.str("  2", l.name);
        o.str(" 70", "    64");
        o.int6(" 62", dxf_colour(l.colour));
        o.str("  6", dxf_ltype_name(l.line_type));
    }
    return copy_template("dxfout2.txt", true);
}

// ------------------------------------------------------------ the export

int dxf_export(int mode, double dx, double dy)
{
    char name[DRW_NAME_SIZE];
    std::snprintf(name, sizeof name, "%s", drw_file_name);
    DxfRun* run = new DxfRun;
    run_start(*run);
    FileSafe file;
    if (!file_safe_open(&file, name)) {
        delete[] run->layer;
        delete run;
        file_msg(MSG_CANNOT_CREATE, name);
        return 0;
    }
    dxf_run = run;
    run->out.file = &file;
    fio_text_buffer(1);
    fio_out_fd = file.fd;
    fio_write_err = FIO_ERR_SOFT;
    int written = dxf_write_header_tables();
    if (written) {
        run->out.dx = dx;
        run->out.dy = dy;
        dxf_write_blocks(mode, dx, dy);
        run->out.str("  0", "ENDSEC");
        run->out.str("  0", "SECTION");
        run->out.str("  2", "ENTITIES");
        dxf_write_entities(mode, dx, dy);
        run->out.str("  0", "ENDSEC");
        run->out.str("  0", "EOF");
        run->out.flush();
        fio_text_newline(fio_out_fd, 1);
    }
    int ok = written && fio_write_err != FIO_ERR_FAILED;
    fio_text_buffer(0);
    fio_out_fd = -1;
    fio_write_err = FIO_ERR_FATAL;
    dxf_run = nullptr;
    delete[] run->layer;
    delete run;
    // A missing template was said already; a failed write or replacement
    // keeps the previous file and is said here.
    if (!file_safe_finish(&file, ok)) {
        if (written) file_msg(MSG_WRITE, name);
        return 0;
    }
    return 1;
}

int dxf_convert_file(const char* source, const char* target)
{
    if (dwb_read(source, 1, -1, 1) != 1) return 0;
    std::snprintf(drw_file_name, sizeof drw_file_name, "%s", target);
    dxf_export(0, 0, 0);
    return 1;
}

int dxf_export_file(const char* source, const char* target)
{
    if (drw_slot_last > 29) return 0;
    char kept_name[DRW_NAME_SIZE];
    std::snprintf(kept_name, sizeof kept_name, "%s", drw_file_name);
    int kept_slot = drw_slot_current, kept_last = drw_slot_last;
    drw_slot_op(8, 0, 0);
    // Without a fresh slot the read would replace the current drawing.
    if (drw_slot_current == kept_slot && drw_slot_last == kept_last) return 0;
    int read = dxf_convert_file(source, target);
    drw_slot_op(4, kept_slot, 0);
    std::snprintf(drw_file_name, sizeof drw_file_name, "%s", kept_name);
    return read;
}
