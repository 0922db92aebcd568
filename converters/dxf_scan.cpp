#include "dxf_scan.h"

#include <emmintrin.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool parse_code(std::string_view s, int* code)
{
    s = trim(s);
    if (s.empty() || s.size() > 6) return false;
    bool neg = s.front() == '-';
    if (neg) s.remove_prefix(1);
    if (s.empty()) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    *code = neg ? -v : v;
    return true;
}

}  // namespace

namespace {

// The common form of a DXF number, [sign] digits [. digits] [e [sign]
// digits], of at most 15 significant digits and a power of ten within 22:
// one exact product or quotient of two exact doubles, so rounded as the C
// library rounds it, at a fraction of its cost.  False for any other form.
bool fast_number(std::string_view s, double* out)
{
    static const double POW10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    size_t i = 0, n = s.size();
    bool neg = false;
    if (i < n && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
    uint64_t m = 0;
    int digits = 0, scale = 0;
    bool any = false;
    for (; i < n && s[i] >= '0' && s[i] <= '9'; i++, any = true) {
        if (m == 0 && s[i] == '0') continue;   // leading zeros
        if (++digits > 15) return false;
        m = m * 10 + (uint64_t)(s[i] - '0');
    }
    if (i < n && s[i] == '.') {
        for (i++; i < n && s[i] >= '0' && s[i] <= '9'; i++, any = true) {
            scale--;
            if (m == 0 && s[i] == '0') continue;
            if (++digits > 15) return false;
            m = m * 10 + (uint64_t)(s[i] - '0');
        }
    }
    if (!any) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        i++;
        bool eneg = false;
        if (i < n && (s[i] == '-' || s[i] == '+')) eneg = s[i++] == '-';
        int e = 0;
        size_t from = i;
        for (; i < n && s[i] >= '0' && s[i] <= '9'; i++)
            if ((e = e * 10 + (s[i] - '0')) > 400) return false;
        if (i == from) return false;
        scale += eneg ? -e : e;
    }
    if (i != n) return false;
    double v = (double)m;
    if (m != 0) {
        if (scale < -22 || scale > 22) return false;
        v = scale < 0 ? v / POW10[-scale] : v * POW10[scale];
    }
    *out = neg ? -v : v;
    return true;
}

// The first line end in [p, end), or null: sixteen bytes at a time, as
// the lines are short and the library's search is no faster for them.
const char* find_newline(const char* p, const char* end)
{
    const __m128i nl = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128((const __m128i*)p), nl));
        if (mask) return p + __builtin_ctz((unsigned)mask);
        p += 16;
    }
    for (; p < end; p++)
        if (*p == '\n') return p;
    return nullptr;
}

}  // namespace

double dxf_number(std::string_view text, double fallback)
{
    text = trim(text);
    double fast;
    if (fast_number(text, &fast)) return fast;
    if (text.empty() || text.size() > 63) return fallback;
    char tmp[64];
    std::memcpy(tmp, text.data(), text.size());
    tmp[text.size()] = 0;
    char* end = nullptr;
    double v = std::strtod(tmp, &end);
    if (end == tmp) return fallback;
    if (!(v == v) || v > 1e300 || v < -1e300) return fallback;
    return v;
}

namespace {

const char BINARY_SENTINEL[] = "AutoCAD Binary DXF\r\n\x1a";   // and its NUL: 22 bytes
const size_t SENTINEL_SIZE = sizeof BINARY_SENTINEL;

// The binary type of a group code's value.
enum Kind { K_TEXT, K_REAL, K_INT16, K_INT32, K_INT64, K_BOOL, K_CHUNK };

Kind kind_of(int c)
{
    if (c >= 10 && c <= 59) return K_REAL;
    if (c >= 60 && c <= 79) return K_INT16;
    if (c >= 90 && c <= 99) return K_INT32;
    if (c >= 110 && c <= 149) return K_REAL;
    if (c >= 160 && c <= 169) return K_INT64;
    if (c >= 170 && c <= 179) return K_INT16;
    if (c >= 210 && c <= 239) return K_REAL;
    if (c >= 270 && c <= 289) return K_INT16;
    if (c >= 290 && c <= 299) return K_BOOL;
    if (c >= 310 && c <= 319) return K_CHUNK;
    if (c >= 370 && c <= 389) return K_INT16;
    if (c >= 400 && c <= 409) return K_INT16;
    if (c >= 420 && c <= 429) return K_INT32;
    if (c >= 440 && c <= 459) return K_INT32;
    if (c >= 460 && c <= 469) return K_REAL;
    if (c == 1004) return K_CHUNK;
    if (c >= 1010 && c <= 1059) return K_REAL;
    if (c >= 1060 && c <= 1070) return K_INT16;
    if (c == 1071) return K_INT32;
    return K_TEXT;
}

uint64_t little(const char* p, size_t n)
{
    uint64_t v = 0;
    for (size_t i = 0; i < n; i++) v |= (uint64_t)(unsigned char)p[i] << (8 * i);
    return v;
}

}  // namespace

DxfScanner::DxfScanner(std::FILE* f) : file_(f), own_(DXF_BUFFER_SIZE)
{
    buf_ = own_.data();
    refill();
    detect_binary();
}

DxfScanner::DxfScanner(const char* data, size_t size) : buf_(data), end_(size), eof_(true) { detect_binary(); }

void DxfScanner::detect_binary()
{
    if (end_ < SENTINEL_SIZE + 2 || std::memcmp(buf_, BINARY_SENTINEL, SENTINEL_SIZE) != 0) return;
    binary_ = true;
    pos_ = SENTINEL_SIZE;
    // The first group is 0 SECTION: its code takes one byte or two.
    code_bytes_ = buf_[pos_ + 1] == 0 ? 2 : 1;
}

bool DxfScanner::need(size_t n)
{
    while (end_ - pos_ < n)
        if (!refill()) return false;
    return true;
}

bool DxfScanner::next_binary(DxfPair* p)
{
    if (pos_ >= end_ && !refill()) return false;
    long at = (long)pos_;
    auto cut = [&]() {
        error_ = "byte " + std::to_string(at) + ": the binary file ends inside a group";
        return false;
    };
    if (!need((size_t)code_bytes_)) return cut();
    int code;
    if (code_bytes_ == 2) {
        code = (int16_t)little(buf_ + pos_, 2);
        pos_ += 2;
    } else {
        code = (unsigned char)buf_[pos_++];
        if (code == 255) {
            if (!need(2)) return cut();
            code = (int16_t)little(buf_ + pos_, 2);
            pos_ += 2;
        }
    }
    p->code = code;
    char num[40];
    auto fixed = [&](size_t n) -> bool {
        if (!need(n)) return false;
        uint64_t v = little(buf_ + pos_, n);
        pos_ += n;
        long long s = n == 2 ? (int16_t)v : n == 4 ? (int32_t)v : (long long)v;
        std::snprintf(num, sizeof num, "%lld", s);
        p->value = num;
        return true;
    };
    switch (kind_of(code)) {
    case K_REAL: {
        if (!need(8)) return cut();
        uint64_t bits = little(buf_ + pos_, 8);
        double v;
        std::memcpy(&v, &bits, 8);
        pos_ += 8;
        std::snprintf(num, sizeof num, "%.17g", v);
        p->value = num;
        return true;
    }
    case K_INT16: return fixed(2) || cut();
    case K_INT32: return fixed(4) || cut();
    case K_INT64: return fixed(8) || cut();
    case K_BOOL: return fixed(1) || cut();
    case K_CHUNK: {
        if (!need(1)) return cut();
        size_t n = (unsigned char)buf_[pos_];
        if (!need(1 + n)) return cut();
        static const char HEX[] = "0123456789ABCDEF";
        p->value.clear();
        for (size_t i = 0; i < n; i++) {
            unsigned char b = (unsigned char)buf_[pos_ + 1 + i];
            p->value += HEX[b >> 4];
            p->value += HEX[b & 15];
        }
        pos_ += 1 + n;
        return true;
    }
    case K_TEXT: break;
    }
    for (;;) {
        const char* start = buf_ + pos_;
        const char* nul = (const char*)std::memchr(start, 0, end_ - pos_);
        if (nul) {
            p->value.assign(start, (size_t)(nul - start));
            pos_ += (size_t)(nul - start) + 1;
            return true;
        }
        if (end_ - pos_ > DXF_LINE_MAX) {
            error_ = "byte " + std::to_string(at) + ": a text is longer than " + std::to_string((int)DXF_LINE_MAX) +
                     " bytes";
            return false;
        }
        if (!refill()) return cut();
    }
}

bool DxfScanner::refill()
{
    if (eof_ || !file_) return false;
    if (pos_ > 0) {
        std::memmove(own_.data(), own_.data() + pos_, end_ - pos_);
        end_ -= pos_;
        pos_ = 0;
    }
    size_t got = std::fread(own_.data() + end_, 1, own_.size() - end_, file_);
    end_ += got;
    if (got == 0) eof_ = true;
    return got > 0;
}

bool DxfScanner::read_line(std::string_view* out)
{
    for (;;) {
        const char* start = buf_ + pos_;
        const char* nl = find_newline(start, buf_ + end_);
        if (nl) {
            size_t n = (size_t)(nl - start);
            if (n > DXF_LINE_MAX) break;
            *out = std::string_view(start, n);
            if (!out->empty() && out->back() == '\r') out->remove_suffix(1);
            pos_ += n + 1;
            line_++;
            return true;
        }
        if (end_ - pos_ > DXF_LINE_MAX) break;
        if (!refill()) {
            if (pos_ >= end_) return false;
            // The last line without its line end.
            *out = std::string_view(start, end_ - pos_);
            if (!out->empty() && out->back() == '\r') out->remove_suffix(1);
            pos_ = end_;
            line_++;
            return true;
        }
    }
    error_ = "a line is longer than " + std::to_string((int)DXF_LINE_MAX) + " characters";
    return false;
}

bool DxfScanner::next(DxfPair* p)
{
    if (!error_.empty()) return false;
    if (binary_) return next_binary(p);
    std::string_view code, value;
    if (!read_line(&code)) return false;
    if (trim(code).empty() && pos_ >= end_ && eof_) return false;   // blank lines after the end
    if (!parse_code(code, &p->code)) {
        std::string shown(trim(code).substr(0, 40));
        for (char& c : shown)
            if ((unsigned char)c < 32 || (unsigned char)c > 126) c = '?';
        error_ = "line " + std::to_string(line_) + ": \"" + shown + "\" is not a group code";
        return false;
    }
    if (!read_line(&value)) {
        if (error_.empty()) error_ = "line " + std::to_string(line_) + ": the file ends after a group code";
        return false;
    }
    p->value.assign(value.data(), value.size());
    return true;
}

const DxfPair* DxfItem::find(int code) const
{
    for (const DxfPair& p : pairs)
        if (p.code == code) return &p;
    return nullptr;
}

double DxfItem::real(int code, double fallback) const
{
    const DxfPair* p = find(code);
    return p ? dxf_number(p->value, fallback) : fallback;
}

long DxfItem::integer(int code, long fallback) const
{
    const DxfPair* p = find(code);
    if (!p) return fallback;
    double v = dxf_number(p->value, (double)fallback);
    return v > 2e9 ? 2000000000L : v < -2e9 ? -2000000000L : (long)v;
}

std::string DxfItem::text(int code, const char* fallback) const
{
    const DxfPair* p = find(code);
    return p ? p->value : std::string(fallback);
}

namespace {

// The pairs of a file with one pair of look-ahead.
class Stream {
public:
    explicit Stream(DxfScanner* s) : s_(s) { advance(); }
    bool ok() const { return have_; }
    const DxfPair& peek() const { return cur_; }
    // The current pair into *slot (its old content is dropped), then the next.
    void take(DxfPair* slot)
    {
        std::swap(*slot, cur_);
        advance();
    }
    void advance()
    {
        have_ = s_->next(&cur_);
        while (have_ && cur_.code == 999) have_ = s_->next(&cur_);
    }
    bool at(const char* type) const { return have_ && cur_.code == 0 && trim(cur_.value) == type; }

private:
    DxfScanner* s_;
    DxfPair cur_;
    bool have_ = false;
};

// The item whose group 0 is the current pair: its pairs up to the next group 0.
void read_item(Stream& in, DxfItem* item)
{
    item->type = std::string(trim(in.peek().value));
    item->children.clear();
    in.advance();
    // The pairs are swapped into the item's slots, so that the slots and
    // their texts' room serve again for the next item.
    size_t n = 0;
    while (in.ok() && in.peek().code != 0) {
        if (n == item->pairs.size()) item->pairs.emplace_back();
        in.take(&item->pairs[n++]);
    }
    item->pairs.resize(n);
}

// An entity with the records that belong to it (VERTEX of a POLYLINE,
// ATTRIB of an INSERT that says it has them) up to their SEQEND.
void read_entity(Stream& in, DxfItem* e)
{
    read_item(in, e);
    bool follows = e->type == "POLYLINE" || (e->type == "INSERT" && e->integer(66) == 1);
    if (!follows) return;
    while (in.ok() && in.peek().code == 0 && (in.at("VERTEX") || in.at("ATTRIB"))) {
        if (e->children.size() >= DXF_NESTING_MAX) break;
        e->children.emplace_back();
        read_item(in, &e->children.back());
    }
    if (in.at("SEQEND")) {
        DxfItem end;
        read_item(in, &end);
    }
}

void skip_item(Stream& in)
{
    in.advance();
    while (in.ok() && in.peek().code != 0) in.advance();
}

}  // namespace

int dxf_read(DxfScanner* scanner, DxfSink* sink, std::string* error)
{
    Stream in(scanner);
    auto fail = [&](const std::string& why) {
        *error = scanner->error().empty() ? why : scanner->error();
        return 0;
    };
    if (!in.at("SECTION")) return fail("the file is no DXF file: it does not begin with a SECTION");
    DxfItem item;
    while (in.ok()) {
        if (in.at("EOF")) return 1;
        if (!in.at("SECTION")) return fail("line " + std::to_string(scanner->line()) + ": a SECTION was expected");
        in.advance();
        if (!in.ok() || in.peek().code != 2) return fail("line " + std::to_string(scanner->line()) + ": a section without a name");
        std::string section(trim(in.peek().value));
        in.advance();
        auto header = [&]() {
            while (in.ok() && !in.at("ENDSEC")) {
                if (in.peek().code != 9) {
                    in.advance();
                    continue;
                }
                std::string name(trim(in.peek().value));
                std::vector<DxfPair> pairs;
                in.advance();
                while (in.ok() && in.peek().code != 9 && in.peek().code != 0) {
                    pairs.push_back(in.peek());
                    in.advance();
                }
                sink->header(name, pairs);
            }
        };
        if (section == "HEADER") {
            // One older writer closes the section after its first variables
            // and writes the rest after the ENDSEC: they are read on.
            do {
                header();
                if (!in.at("ENDSEC")) return fail("the file ends inside the HEADER section: it is cut or damaged");
                in.advance();
            } while (in.ok() && in.peek().code == 9);
            continue;
        } else if (section == "TABLES") {
            std::string table;
            while (in.ok() && !in.at("ENDSEC")) {
                if (in.at("TABLE")) {
                    read_item(in, &item);
                    table = item.text(2);
                } else if (in.at("ENDTAB")) {
                    skip_item(in);
                    table.clear();
                } else {
                    read_item(in, &item);
                    if (!table.empty()) sink->table_entry(table, item);
                }
            }
        } else if (section == "BLOCKS" || section == "ENTITIES") {
            bool in_block = false;
            while (in.ok() && !in.at("ENDSEC")) {
                if (in.peek().code != 0) {
                    in.advance();
                    continue;
                }
                if (in.at("BLOCK")) {
                    read_item(in, &item);
                    if (in_block) sink->block_end();
                    sink->block_begin(item);
                    in_block = true;
                } else if (in.at("ENDBLK")) {
                    skip_item(in);
                    if (in_block) sink->block_end();
                    in_block = false;
                } else {
                    read_entity(in, &item);
                    sink->entity(item);
                }
            }
            if (in_block) sink->block_end();
        } else {
            while (in.ok() && !in.at("ENDSEC")) in.advance();
        }
        if (!in.at("ENDSEC")) return fail("the file ends inside the " + section + " section: it is cut or damaged");
        in.advance();
    }
    if (!scanner->error().empty()) return fail("");
    // Writers that leave out the closing EOF are common; every section closed.
    return 1;
}
