// The group codes of an ASCII DXF file, read as a stream: a scanner that
// yields one (code, value) pair at a time from a file or from memory, and a
// reader that assembles the pairs into header variables, table entries,
// block definitions and entities for a sink.  It knows nothing of drawings;
// the converter maps what it is handed.
//
// Both forms are read: the text form and the binary one (its sentinel,
// then codes of one or two bytes and values in their binary types).
//
// Promises: memory stays bounded by the largest line (at most
// DXF_LINE_MAX bytes) and the largest single entity, never by the file; a
// file that does not begin like a DXF file, a group code that is no number,
// a line over the limit and a file cut before the end of its last section
// each end the read with an error text and the line it arose at.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

enum { DXF_LINE_MAX = 65536, DXF_BUFFER_SIZE = 1 << 20, DXF_NESTING_MAX = 100000 };

struct DxfPair {
    int code = 0;
    std::string value;
};

class DxfScanner {
public:
    explicit DxfScanner(std::FILE* f);
    DxfScanner(const char* data, size_t size);
    // The next pair; false at the end of the input or on an error (error()
    // then holds its text).
    bool next(DxfPair* p);
    const std::string& error() const { return error_; }
    long line() const { return line_; }
    // The input is in the binary form (its sentinel first).
    bool binary() const { return binary_; }

private:
    bool read_line(std::string_view* out);
    bool refill();
    void detect_binary();
    bool need(size_t n);
    bool next_binary(DxfPair* p);
    std::FILE* file_ = nullptr;
    std::vector<char> own_;
    const char* buf_ = nullptr;
    size_t pos_ = 0, end_ = 0;
    bool eof_ = false, binary_ = false;
    int code_bytes_ = 2;   // binary: 1 for the older form (255 escapes a 2-byte code)
    long line_ = 0;
    std::string error_;
};

// One entity, table entry or block head: its type (the value of group 0),
// its pairs in file order, and the VERTEX or ATTRIB records that followed it
// up to their SEQEND.
struct DxfItem {
    std::string type;
    std::vector<DxfPair> pairs;
    std::vector<DxfItem> children;

    const DxfPair* find(int code) const;
    double real(int code, double fallback = 0) const;
    long integer(int code, long fallback = 0) const;
    std::string text(int code, const char* fallback = "") const;
};

class DxfSink {
public:
    virtual ~DxfSink() = default;
    // A variable of the HEADER section ("$INSUNITS") with the pairs after it.
    virtual void header(const std::string& name, const std::vector<DxfPair>& pairs) { (void)name, (void)pairs; }
    // An entry of a table of the TABLES section ("LAYER", "LTYPE", ...).
    virtual void table_entry(const std::string& table, const DxfItem& entry) { (void)table, (void)entry; }
    virtual void block_begin(const DxfItem& block) { (void)block; }
    virtual void block_end() {}
    // An entity of the BLOCKS section (between block_begin and block_end) or
    // of the ENTITIES section.
    virtual void entity(const DxfItem& e) = 0;
};

double dxf_number(std::string_view text, double fallback = 0);

// Reads the whole input into the sink: 1 when the file was a DXF file read
// to its end, 0 with *error set (the sink may have had part of it).
int dxf_read(DxfScanner* scanner, DxfSink* sink, std::string* error);
