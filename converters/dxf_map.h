// The DXF reader's sink that turns what the reader hands it into entities of
// the current drawing: layers into levels (their names kept apart where
// they are cut to the level name's length), colours into pens, line types
// by the file's LTYPE pattern (by name where it has none), LINE, ARC,
// CIRCLE, POINT, LWPOLYLINE and POLYLINE (bulges as arcs), wide segments of
// polylines as their outlines, HATCH as its hatch lines (its own pattern's,
// else the program's pattern it names), ELLIPSE, SPLINE and HELIX as fine
// polylines, the outlines of SOLID, TRACE, 3DFACE and WIPEOUT, LEADER and
// MLINE lines, XLINE and RAY within the drawing's extents, TEXT (by its
// alignment) and MTEXT as texts in the fonts their styles name,
// MULTILEADER as its leader lines (a spline leader as its curve),
// arrowheads and MTEXT or block, INSERT of a named block as a block of
// the drawing (nested ones nested, its ATTRIBs as attributes at every copy
// of an array, placed as the copy is), linear, radius and diameter DIMENSIONs as the program's
// dimensions, INSERT of an anonymous block, ACAD_TABLE and the other
// DIMENSIONs through the entities of their blocks, placed, scaled, turned,
// mirrored and arrayed.  What has no form here, and what the drawing
// refuses (a line shorter than its point tolerance), is counted by kind
// for the report.
#pragma once
#include <cstdlib>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <string>
#include <vector>

#include "converters/convert_out.h"
#include "converters/dxf_scan.h"

enum { DXF_UNITS_FILE = 0, DXF_UNITS_INCH_TO_MM = 1, DXF_UNITS_MM_TO_INCH = 2, DXF_UNITS_INCH = 3 };

struct DxfMapOptions {
    int units = DXF_UNITS_FILE;
    int no_colours = 0;
};

using DxfXf = ConvXf;

// Where a text stands: its base point, angle (degrees), height, width factor.
struct DxfTextPlace {
    double x, y, angle, height, width;
};

class DxfMapper : public DxfSink {
public:
    explicit DxfMapper(const DxfMapOptions& o) : opt_(o) {}
    void header(const std::string& name, const std::vector<DxfPair>& pairs) override;
    void table_entry(const std::string& table, const DxfItem& entry) override;
    void block_begin(const DxfItem& block) override;
    void block_end() override;
    void entity(const DxfItem& e) override;
    // Sets the drawing's units and level count after the last entity.
    void finish();
    // The kinds that were not taken, one line each ("" when all were).
    std::string report() const;
    long stored() const { return stored_; }

private:
    struct Context {
        DxfXf xf;
        int level = -1;      // the INSERT's level for entities on layer "0"; -1 none
        int colour = 1;      // the INSERT's pen for BYBLOCK
        int line_type = 1;
        int depth = 0;
        int bits = 0;        // inside a block's run: its members' type bits
    };
    // A block's entities as copies, one after another in the entries of
    // all blocks, each entity's records (VERTEX, ATTRIB) right after it.
    struct Block {
        double base_x = 0, base_y = 0;
        size_t first = 0, end = 0;   // in block_entries_
    };
    // A pair of a block's entity with the number its item's index held
    // for it (NaN none), so that the index is not read again at each
    // INSERT.
    struct KeptPair {
        int code;
        uint32_t size;
        const char* data;
        double number;
    };
    struct BlockEntry {
        const std::string* type = nullptr;   // in types_
        const KeptPair* pairs = nullptr;     // in pair_chunks_
        size_t count = 0, records = 0;
    };
    void keep(const DxfItem& e, size_t records);
    // The entity at block_entries_[i] with its records into *out; the index
    // of the next entity.
    size_t take(size_t i, DxfItem* out);
    std::vector<double> numbers_;
    std::string_view keep_text(std::string_view text);
    void settle_units();
    int level_of(std::string_view name);
    ConvHead head(const DxfItem& e, const Context& c);
    void convert(const DxfItem& e, const Context& c);
    void insert(const DxfItem& e, const Context& c);
    bool dimension(const DxfItem& e, const Context& c);
    // shift: the copy's step from the INSERT's point, in its plane.
    void attributes(const DxfItem& e, const Context& c, const Context& inner, long* attrs, const double* shift);
    void ellipse(const DxfItem& e, const Context& c);
    void hatch(const DxfItem& e, const Context& c);
    void spline(const DxfItem& e, const Context& c);
    // widths: the start and end width of each segment (empty: none).
    void polyline(const DxfItem& e, const Context& c, const std::vector<double>& pts,
                  const std::vector<double>& bulges, bool closed, const std::vector<double>& widths = {});
    void wide_segment(const DxfItem& e, const Context& c, const double* p1, const double* p2, double bulge,
                      double w0, double w1);
    void arc(const DxfItem& e, const Context& c, double cx, double cy, double r, double a0, double a1);
    void lines(const DxfItem& e, const Context& c, const std::vector<double>& pts);
    void lines(const DxfItem& e, const Context& c, const double* pts, size_t n);
    void text(const DxfItem& e, const Context& c, double x, double y, double h, double angle, double width,
              double slant, const std::string* lines, size_t n, int attach);
    void skip(const std::string& kind) { unmapped_[kind]++; }
    // Where a TEXT or ATTRIB value stands by its alignment, in file units.
    DxfTextPlace text_place(const DxfItem& e, const std::string& value);
    // The height of a TEXT, ATTRIB or MTEXT, in file units.
    double text_height(const DxfItem& e);
    // The kinds that draw through others: their lines, texts and blocks.
    void multileader(const DxfItem& e, const Context& c);
    void mline(const DxfItem& e, const Context& c);
    void wipeout(const DxfItem& e, const Context& c);
    void endless(const DxfItem& e, const Context& c);
    // The piece of the line through (x, y) along (dx, dy) (a ray: from
    // (x, y) on) inside the drawing's extents, all in drawing units.
    void store_endless(const ConvHead& h, double x, double y, double dx, double dy, bool ray, const std::string& kind);
    // An INSERT of the block named at (x, y), scaled and turned (degrees),
    // on the layer of e, as the entity's picture.
    void insert_named(const DxfItem& e, const Context& c, const std::string& name, double x, double y, double sx,
                      double sy, double degrees);
    // The line type of a name: the file's LTYPE of that name by its
    // pattern, else the name's own; 0 for BYLAYER and BYBLOCK.
    int line_type_named(std::string_view name);
    // A level name for the layer, unlike every level name so far.
    std::string level_name(const std::string& layer);

    DxfMapOptions opt_;
    int insunits_ = -1, measurement_ = -1;
    bool settled_ = false;
    double scale_ = 1;    // file units to drawing units
    int millimetres_ = 1;
    struct Layer {
        int number, colour, line_type;
    };
    std::map<std::string, Layer, std::less<>> layers_;
    Layer& layer_named(std::string_view name);
    const std::string* last_layer_name_ = nullptr;
    Layer* last_layer_ = nullptr;
    std::vector<double> scratch_, bases_;
    // The pen of each DXF colour number, once worked out (0: not yet).
    unsigned char aci_pens_[256] = {};
    int pen_of_aci(int aci);
    int next_level_ = 1;
    std::map<std::string, Block, std::less<>> blocks_;
    Block* open_ = nullptr;
    std::vector<BlockEntry> block_entries_;
    // The blocks' pairs, in chunks that stay where they are (a vector that
    // grew would copy them and touch fresh pages at each growth).
    struct Free {
        void operator()(void* p) const { std::free(p); }
    };
    std::vector<std::unique_ptr<void, Free>> pair_chunks_;
    KeptPair* pairs_at_ = nullptr;
    size_t pairs_left_ = 0;
    // The entity types met in blocks, each once.
    std::set<std::string, std::less<>> types_;
    const std::string* last_type_ = nullptr;
    // The texts of the blocks' pairs, in chunks that stay where they are.
    std::vector<std::unique_ptr<char[]>> room_;
    char* room_at_ = nullptr;
    size_t room_left_ = 0;
    std::map<std::string, long> unmapped_;
    // The line types of the file's LTYPE table by their names in capitals.
    std::map<std::string, int, std::less<>> ltypes_;
    // Block names by the handles of their block records.
    std::map<std::string, std::string, std::less<>> block_of_handle_;
    // The fixed heights of the file's text styles by their names in
    // capitals (0: none), and its $TEXTSIZE (0: none given).
    std::map<std::string, double, std::less<>> style_heights_;
    // The fonts of the file's text styles by their names in capitals.
    std::map<std::string, int, std::less<>> style_fonts_;
    static int font_of_style(const std::string& name, const std::string& file);
    // The font of a text by its style (1 where the style names none).
    int text_font(const DxfItem& e);
    double text_size_ = 0;
    // The file's $EXTMIN and $EXTMAX (x0 y0 x1 y1 in file units).
    double extents_[4] = {1, 1, -1, -1};
    // XLINEs and RAYs where the file gives no extents: stored at the end,
    // across the extents of all else.
    struct Endless {
        ConvHead h;
        double x, y, dx, dy;
        bool ray;
        std::string kind;
    };
    std::vector<Endless> endless_;
    // The program's hatch patterns ("hatch.con"), read at the first HATCH
    // that names one: 0 not yet, 1 read, -1 not to be had.
    std::vector<unsigned char> patterns_;
    int patterns_state_ = 0;
    const unsigned char* program_pattern(const std::string& name, double* unit);
    long stored_ = 0;
};

// Pen of a DXF colour number (1..255).
int dxf_pen_of_aci(int aci);
// Line type of a DXF line-type name; 0 when it is BYLAYER or unknown.
int dxf_line_type_of(const std::string& name);
// The nearest of the program's line types to an LTYPE pattern (its group 49
// elements: dashes positive, gaps negative, dots 0) of the name given.
int dxf_line_type_of_pattern(const std::vector<double>& elements, const std::string& name);
// The TEXT's base point, angle (degrees), height and width factor by its
// alignment (group 72 horizontal, 73 vertical) and second point (x1, y1),
// its written width w at height h and width factor 1.
DxfTextPlace dxf_text_place(int horizontal, int vertical, double x0, double y0, double x1, double y1, double angle,
                            double height, double width, double w);
// The plain text of an MTEXT value: formatting codes dropped, \P a new line,
// caret-encoded characters ("^J" a new line, "^I" a space) decoded; its
// letters in the codes of the program's font.
std::vector<std::string> dxf_mtext_plain(const std::string& value, int font = 1);
// A TEXT value in the program's characters (the %% codes decoded, the
// \U+ escapes and UTF-8 letters in the codes of the program's font).
std::string dxf_text_plain(const std::string& value, int font = 1);
