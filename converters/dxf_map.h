// The DXF reader's sink that turns what the reader hands it into entities of
// the current drawing: layers into levels, colours into pens, line types by
// name, LINE, ARC, CIRCLE, POINT, LWPOLYLINE and POLYLINE (bulges as arcs),
// wide segments of polylines as their outlines, HATCH as its hatch lines (by the program's pattern it names), ELLIPSE and SPLINE as fine polylines, the outlines of SOLID, TRACE and
// 3DFACE, LEADER lines, TEXT, MTEXT as texts, INSERT of a named block as a
// block of the drawing (nested ones nested, its ATTRIBs as attributes),
// linear, radius and diameter DIMENSIONs as the program's dimensions, INSERT
// of an anonymous block and the other DIMENSIONs through the entities of
// their blocks, placed, scaled, turned, mirrored and arrayed.
// What has no form here is counted by kind for the report.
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
    void attributes(const DxfItem& e, const Context& c, const Context& inner, long* attrs);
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
// The plain text of an MTEXT value: formatting codes dropped, \P a new line.
std::vector<std::string> dxf_mtext_plain(const std::string& value);
// A TEXT value in the program's characters (the %% codes decoded).
std::string dxf_text_plain(const std::string& value);
