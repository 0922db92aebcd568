// The DXF export's output and entity writers, shared by the sections of
// one export (dxf_export.cpp, dxf_blocks.cpp, dxf_entities.cpp) and their
// tests.
//
// Output: a group is its code right-aligned in three characters, a line
// end, the value and a line end (CR LF).  The writers collect groups in
// DxfOut's buffer, which goes into the text writer of the core
// (fio_text_puts) whole, so no value is ever cut; numbers are formatted
// exactly as printf's "%.6f" (and "%.4f", "%.2f", "%6d") would.
#pragma once
#include <cstdint>
#include <cstring>

#include "core/util_entity.h"
#include "files/exchange/dxf_export.h"

struct EntityNode;
struct FileSafe;

// The fixed-point form of v with dec (0..6) decimals, exactly as
// snprintf("%.*f", dec, v) writes it; NUL-ended; returns its length.  out
// holds at least 400 bytes for any value (a huge or non-finite value takes
// the C library's own path).
int dxf_format_fixed(char* out, double v, int dec);
// "%6d" of v (wider when the number needs it).
int dxf_format_int6(char* out, int v);

// The buffer is larger than the text writer's, so that each flush goes to
// the file in one write.
enum { DXF_OUT_SIZE = 262144, DXF_OUT_FLUSH = 260000 };

// The group buffer of one export.
struct DxfOut {
    char buf[DXF_OUT_SIZE + 512];
    int len = 0;
    double dx = 0, dy = 0;   // every coordinate of an entity is written moved by this
    FileSafe* file = nullptr;   // the temporary being written, flushed to the disk behind the writer

    // Hands what is collected to the text writer.
    void flush();
    void room(int n)
    {
        if (len + n > DXF_OUT_FLUSH) flush();
    }
    void raw(const char* s, int n)
    {
        room(n);
        if (n > DXF_OUT_FLUSH) {   // a value longer than the buffer goes whole through the text path
            flush();
            put_long(s, n);
            return;
        }
        std::memcpy(buf + len, s, (size_t)n);
        len += n;
    }
    // Values are short: counted here rather than in a call to the C library.
    void raw(const char* s)
    {
        int n = 0;
        while (s[n]) n++;
        raw(s, n);
    }
    void crlf()
    {
        room(2);
        buf[len++] = '\r';
        buf[len++] = '\n';
    }
    // A group: the code as written ("  0", " 10") and the value.
    void str(const char* code, const char* value)
    {
        group_code(code);
        line(value);
    }
    // The code's line; most codes are three characters, which are copied
    // without measuring them.
    void group_code(const char* code)
    {
        if (!(code[0] && code[1] && code[2] && !code[3])) {
            line(code);
            return;
        }
        room(5);
        std::memcpy(buf + len, code, 3);
        buf[len + 3] = '\r';
        buf[len + 4] = '\n';
        len += 5;
    }
    void line(const char* text)
    {
        raw(text);
        crlf();
    }
    void fixed(const char* code, double v, int dec);
    void real(const char* code, double v) { fixed(code, v, 6); }
    void int6(const char* code, int v);
    // The point groups " 10" / " 20" (or " 11" / " 21") of (x, y) moved by
    // the export's offset.
    void point(const char* cx, const char* cy, double x, double y)
    {
        real(cx, x + dx);
        real(cy, y + dy);
    }
    // The same without the offset.
    void fixed_point(const char* cx, const char* cy, double x, double y)
    {
        real(cx, x);
        real(cy, y);
    }

private:
    void put_long(const char* s, int n);
};

// The work tables of the running export.
struct DxfRun {
    DxfOut out;
    int16_t colour_map[12];
    char ltype_names[10][16];
    uint8_t char_map[256];
    // The layer of level number i (0 <= i < levels) and the level's colour
    // and line type; other numbers take entry 0's.
    int levels = 0;
    struct Layer {
        char name[DXF_LAYER_NAME];
        int16_t colour, line_type;
    } * layer = nullptr;
    Layer fallback;
    // The text style of each font of the font list (1..8; an empty name is
    // STANDARD), whether it draws small letters as capitals and whether its
    // codes above 127 are the Cyrillic letters of code page 866.
    enum { FONTS = 9 };
    struct Font {
        char style[DXF_LAYER_NAME];
        uint8_t capitals, cyrillic;
    } font[FONTS] = {};
    const Font* font_of(int number) const { return number >= 1 && number < FONTS ? &font[number] : nullptr; }
    const Layer& layer_of(int level) const
    {
        return level >= 0 && level < levels ? layer[level] : fallback;
    }
};
extern DxfRun* dxf_run;

// dxf_export_file without the drawing slots: reads source into the current
// (emptied) drawing and exports it to target; 1 when the source was read.
int dxf_convert_file(const char* source, const char* target);

// The six counters of the names of the blocks the ENTITIES section refers
// to, in the order both sections meet them.
struct DxfCounters {
    int x = 0;      // hatches and anonymous blocks, "*X%d"
    int arrow = 0;  // "arr_%d"
    int symbol = 0; // "%s_sym%d"
    int dim = 0;    // "*D%d"
    int block = 0;  // "%s_%d"
    int group = 0;  // "%s_lin%d"
};

// Bounded reads of a record: 0 beyond the counts it holds.
int dxf_int(const EntityRecord* e, int k);
double dxf_real(const EntityRecord* e, int k);
int dxf_reals_count(const EntityRecord* e);
// The i-th NUL-ended string of the text area into out (ENT_MAX_TEXT + 1
// bytes); 0 when the area has no such string (out empty).
int dxf_text_string(const EntityRecord* e, int i, char* out);
// The last string of the text area (the first when there is one).
void dxf_text_last(const EntityRecord* e, char* out);
// A copy of the node's entity for the writers: the head, the counts and the
// data, without clearing the rest of the record (the writers read within
// the counts only); the open-for-editing colour mark is dropped.
void dxf_read_node(EntityRecord* e, const EntityNode* node);

// The cleaned block name of a symbol, block or group record formatted with
// format ("%s_sym%d", ...) and n into out (at least 64 bytes).
void dxf_block_name(const EntityRecord* e, const char* format, int n, char* out);
// A name longer than room characters made to fit in place, keeping what
// tells parts apart: "Hexagon nut ISO 4032 - M10" becomes
// "Hexagon nut ISO 4032-M10"; longer ones keep their size and standard
// whole and shorten their describing words.
void dxf_block_name_shorten(char* name, int room);

// The kind code of a dimension record with the hidden and running variants
// folded onto their kinds; whether the record is a symbol kept as a
// dimension (the roughness symbol), which goes out as what it is drawn of
// and has no "*D" block.
enum { DIM_KIND_ROUGHNESS = -8 };
int dxf_dim_kind(const EntityRecord* e);
int dxf_dim_is_symbol(const EntityRecord* e);

// Entity writers: each starts with "  0" and the type, "  8" and the layer,
// then " 62" and "  6" where colour and line type differ from the level's.
void dxf_entity_head(const char* type, const EntityRecord* e, int with_ltype);
void dxf_write_point(const EntityRecord* e);
void dxf_write_line(const EntityRecord* e);
void dxf_write_arc(const EntityRecord* e);
void dxf_write_text(const EntityRecord* e);
void dxf_write_insert(const EntityRecord* e, EntityNode* node, const char* name);
void dxf_write_dimension(const EntityRecord* e, const char* name);
void dxf_write_entity(EntityRecord* e, DxfCounters* counters, EntityNode* node);

// Block contents (dxf_blocks.cpp).
void dxf_block_begin(int level);
void dxf_block_end(int level);
void dxf_write_segments(const EntityRecord* e);
void dxf_write_arrow(const EntityRecord* e);
void dxf_write_symbol_elems(const EntityRecord* e);
void dxf_write_dim_elems(const EntityRecord* e);

// An empty work record of type for a decomposition, with the level, colour
// and line type of from.
void dxf_work_record(EntityRecord* w, const EntityRecord* from, int type);
