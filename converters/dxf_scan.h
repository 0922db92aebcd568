// The group codes of an ASCII DXF file, read as a stream: a scanner that
// yields one (code, value) pair at a time from a file or from memory, and a
// reader that assembles the pairs into header variables, table entries,
// block definitions and entities for a sink.  It knows nothing of drawings;
// the converter maps what it is handed.
//
// Both forms are read: the text form and the binary one (its sentinel,
// then codes of one or two bytes and values in their binary types).
//
// The input is one buffer in memory (a mapped file, or a file read whole):
// the values handed out are views into it, so that nothing is copied per
// pair.  Only the values the binary form gives as numbers are written out
// as text, into room of the scanner's own that release() takes back.
//
// Promises: no line longer than DXF_LINE_MAX bytes is taken; a file that
// does not begin like a DXF file, a group code that is no number, a line
// over the limit and a file cut before the end of its last section each end
// the read with an error text and the line it arose at.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

enum { DXF_LINE_MAX = 65536, DXF_BUFFER_SIZE = 1 << 20, DXF_NESTING_MAX = 100000 };

// A group: its code and its value, a view into the scanner's input (or its
// own room, until release()).
struct DxfPair {
    int code = 0;
    std::string_view value;
};

class DxfScanner {
public:
    // The file is read whole, from where it stands.
    explicit DxfScanner(std::FILE* f);
    // The input stays the caller's and must outlive every value handed out.
    DxfScanner(const char* data, size_t size);
    DxfScanner(const DxfScanner&) = delete;
    DxfScanner& operator=(const DxfScanner&) = delete;
    // The next pair; false at the end of the input or on an error (error()
    // then holds its text).
    bool next(DxfPair* p);
    // The values handed out so far are no longer looked at: the room of
    // those the scanner wrote itself serves again.
    void release();
    const std::string& error() const { return error_; }
    long line() const { return line_; }
    // The input is in the binary form (its sentinel first).
    bool binary() const { return binary_; }

private:
    bool read_line(std::string_view* out);
    bool next_slow(DxfPair* p);
    void detect_binary();
    bool need(size_t n) const { return end_ - pos_ >= n; }
    bool next_binary(DxfPair* p);
    std::string_view written(const char* text, size_t n);
    std::vector<char> own_;
    const char* buf_ = nullptr;
    size_t pos_ = 0, end_ = 0;
    bool binary_ = false;
    // The room of the values written out: chunks kept for reuse.
    std::vector<std::vector<char>> room_;
    size_t room_at_ = 0, room_fill_ = 0;
    int code_bytes_ = 2;   // binary: 1 for the older form (255 escapes a 2-byte code)
    long line_ = 0;
    std::string error_;
};

// One entity, table entry or block head: its type (the value of group 0),
// its pairs in file order, and the VERTEX or ATTRIB records that followed it
// up to their SEQEND.  Its values are valid while the sink is called with
// it: a sink that keeps an item keeps copies of its texts.
struct DxfItem {
    std::string type;
    std::vector<DxfPair> pairs;
    std::vector<DxfItem> children;

    // The first pair of each of the codes the converter asks for most,
    // found in one pass over the pairs, and the numbers they hold; find(),
    // real() and integer() then look no further.  Called again whenever the
    // pairs change (an item never indexed is searched).
    void index() { index(nullptr); }
    // The same with the number of each pair given (numbers[i] as
    // indexed_number(i) of an item of the same pairs): nothing read again.
    void index(const double* numbers);
    // The number the index holds for pair i: NaN where the pair is not the
    // first of its code among the indexed ones from 10 on, or holds none.
    double indexed_number(size_t i) const;
    const DxfPair* find(int code) const;
    double real(int code, double fallback = 0) const;
    long integer(int code, long fallback = 0) const;
    std::string text(int code, const char* fallback = "") const;
    std::string_view view(int code, std::string_view fallback = {}) const;

private:
    enum { SLOTS = 28 };
    bool number(int code, double* v) const;
    uint32_t first_[SLOTS] = {};   // index + 1 of the pair, 0: none
    double number_[SLOTS] = {};    // its value read as a number, where numbers_ has its bit
    uint32_t numbers_ = 0;
    bool indexed_ = false;
};

class DxfSink {
public:
    virtual ~DxfSink() = default;
    // Set by the reader: the values handed out stay valid as long as the
    // scanner's input does (else only during the call).
    bool values_last = false;
    // A variable of the HEADER section ("$INSUNITS") with the pairs after it.
    virtual void header(const std::string& name, const std::vector<DxfPair>& pairs) { (void)name, (void)pairs; }
    // An entry of a table of the TABLES section ("LAYER", "LTYPE", ...).
    virtual void table_entry(const std::string& table, const DxfItem& entry) { (void)table, (void)entry; }
    virtual void block_begin(const DxfItem& block) { (void)block; }
    virtual void block_end() {}
    // An entity of the BLOCKS section (between block_begin and block_end) or
    // of the ENTITIES section.
    virtual void entity(const DxfItem& e) = 0;
    // Room of the sink's own that the reader reads the next entity into
    // before it calls entity() with it, so that the sink need not copy it
    // (null: the reader reads into room of its own).
    virtual DxfItem* entity_room() { return nullptr; }
};

double dxf_number(std::string_view text, double fallback = 0);

// Reads the whole input into the sink: 1 when the file was a DXF file read
// to its end, 0 with *error set (the sink may have had part of it).
int dxf_read(DxfScanner* scanner, DxfSink* sink, std::string* error);

// The same read with the scanning and the assembly of items on a thread of
// their own, running ahead of the sink, which is called on the calling
// thread with the same calls in the same order.  The input in the binary
// form is read as dxf_read reads it.
int dxf_read_ahead(DxfScanner* scanner, DxfSink* sink, std::string* error);
