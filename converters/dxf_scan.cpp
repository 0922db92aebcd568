#include "dxf_scan.h"

#include <emmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <chrono>
#include <thread>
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

DxfScanner::DxfScanner(std::FILE* f)
{
    size_t got = 0;
    for (;;) {
        own_.resize(got + DXF_BUFFER_SIZE);
        size_t n = std::fread(own_.data() + got, 1, DXF_BUFFER_SIZE, f);
        got += n;
        if (n == 0) break;
    }
    own_.resize(got);
    buf_ = own_.data();
    end_ = got;
    detect_binary();
}

DxfScanner::DxfScanner(const char* data, size_t size) : buf_(data), end_(size) { detect_binary(); }

std::string_view DxfScanner::written(const char* text, size_t n)
{
    enum { CHUNK = 65536 };
    if (room_at_ < room_.size() && room_fill_ + n > room_[room_at_].size()) room_at_++, room_fill_ = 0;
    if (room_at_ == room_.size()) room_.emplace_back(n > CHUNK ? n : (size_t)CHUNK), room_fill_ = 0;
    if (room_[room_at_].size() < n) room_[room_at_].resize(n);
    char* at = room_[room_at_].data() + room_fill_;
    std::memcpy(at, text, n);
    room_fill_ += n;
    return std::string_view(at, n);
}

void DxfScanner::release() { room_at_ = room_fill_ = 0; }

void DxfScanner::detect_binary()
{
    if (end_ < SENTINEL_SIZE + 2 || std::memcmp(buf_, BINARY_SENTINEL, SENTINEL_SIZE) != 0) return;
    binary_ = true;
    pos_ = SENTINEL_SIZE;
    // The first group is 0 SECTION: its code takes one byte or two.
    code_bytes_ = buf_[pos_ + 1] == 0 ? 2 : 1;
}

bool DxfScanner::next_binary(DxfPair* p)
{
    if (pos_ >= end_) return false;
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
        int k = std::snprintf(num, sizeof num, "%lld", s);
        p->value = written(num, (size_t)k);
        return true;
    };
    switch (kind_of(code)) {
    case K_REAL: {
        if (!need(8)) return cut();
        uint64_t bits = little(buf_ + pos_, 8);
        double v;
        std::memcpy(&v, &bits, 8);
        pos_ += 8;
        int k = std::snprintf(num, sizeof num, "%.17g", v);
        p->value = written(num, (size_t)k);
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
        char hex[512];
        for (size_t i = 0; i < n; i++) {
            unsigned char b = (unsigned char)buf_[pos_ + 1 + i];
            hex[2 * i] = HEX[b >> 4];
            hex[2 * i + 1] = HEX[b & 15];
        }
        p->value = written(hex, 2 * n);
        pos_ += 1 + n;
        return true;
    }
    case K_TEXT: break;
    }
    const char* start = buf_ + pos_;
    const char* nul = (const char*)std::memchr(start, 0, end_ - pos_);
    if (nul) {
        p->value = std::string_view(start, (size_t)(nul - start));
        pos_ += (size_t)(nul - start) + 1;
        return true;
    }
    if (end_ - pos_ <= DXF_LINE_MAX) return cut();
    error_ = "byte " + std::to_string(at) + ": a text is longer than " + std::to_string((int)DXF_LINE_MAX) + " bytes";
    return false;
}

bool DxfScanner::read_line(std::string_view* out)
{
    if (pos_ >= end_) return false;
    const char* start = buf_ + pos_;
    const char* nl = find_newline(start, buf_ + end_);
    size_t n = nl ? (size_t)(nl - start) : end_ - pos_;   // the last line may have no line end
    if (n > DXF_LINE_MAX) {
        error_ = "a line is longer than " + std::to_string((int)DXF_LINE_MAX) + " characters";
        return false;
    }
    *out = std::string_view(start, n);
    if (!out->empty() && out->back() == '\r') out->remove_suffix(1);
    pos_ += nl ? n + 1 : n;
    line_++;
    return true;
}

bool DxfScanner::next(DxfPair* p)
{
    if (binary_) return error_.empty() && next_binary(p);
    // The common form, a code of digits after spaces alone on its line and
    // a value line of its own, in one step; anything else the careful way.
    const char* s = buf_ + pos_;
    const char* e = buf_ + end_;
    const char* q = s;
    while (q < e && *q == ' ') q++;
    bool neg = q < e && *q == '-';
    q += neg;
    const char* digits = q;
    int code = 0;
    while (q < e && (unsigned)(*q - '0') < 10 && q - digits < 6) code = code * 10 + (*q++ - '0');
    if (q == digits || (q - digits) + neg > 6 || !error_.empty()) return next_slow(p);
    if (q < e && *q == '\r') q++;
    if (q >= e || *q != '\n') return next_slow(p);
    const char* v = q + 1;
    const char* nl = find_newline(v, e);
    if (!nl || nl - v > DXF_LINE_MAX) return next_slow(p);
    size_t n = (size_t)(nl - v);
    if (n && v[n - 1] == '\r') n--;
    p->code = neg ? -code : code;
    p->value = std::string_view(v, n);
    pos_ = (size_t)(nl + 1 - buf_);
    line_ += 2;
    return true;
}

bool DxfScanner::next_slow(DxfPair* p)
{
    if (!error_.empty()) return false;
    std::string_view code, value;
    if (!read_line(&code)) return false;
    if (trim(code).empty() && pos_ >= end_) return false;   // blank lines after the end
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
    p->value = value;
    return true;
}

namespace {

// The slot of a code in DxfItem's index, -1 for the codes it does not hold.
struct SlotTable {
    int8_t slot[440];
    SlotTable()
    {
        static const int codes[] = {1,  2,  6,  8,  10, 11, 12, 13, 15, 20, 21, 22, 23,  25,
                                    40, 41, 42, 43, 44, 45, 50, 51, 62, 66, 67, 70, 230, 420};
        static_assert(sizeof codes / sizeof codes[0] <= 28, "the index holds 28 codes");
        std::memset(slot, -1, sizeof slot);
        for (size_t k = 0; k < sizeof codes / sizeof codes[0]; k++) slot[codes[k]] = (int8_t)k;
    }
};
const SlotTable SLOT_TABLE;

inline int slot_of(int code) { return code >= 0 && code < 440 ? SLOT_TABLE.slot[code] : -1; }

}  // namespace

void DxfItem::index(const double* numbers)
{
    std::memset(first_, 0, sizeof first_);
    numbers_ = 0;
    for (size_t i = 0; i < pairs.size(); i++) {
        int code = pairs[i].code, s = slot_of(code);
        if (s < 0 || first_[s]) continue;
        first_[s] = (uint32_t)(i + 1);
        // Every indexed code from 10 on holds a number.
        if (code >= 10) {
            double v = numbers ? numbers[i] : dxf_number(pairs[i].value, NAN);
            if (v == v) number_[s] = v, numbers_ |= 1u << s;
        }
    }
    indexed_ = true;
}

double DxfItem::indexed_number(size_t i) const
{
    int code = pairs[i].code, s = slot_of(code);
    if (s < 0 || code < 10) return NAN;
    if (indexed_) return first_[s] == i + 1 && (numbers_ >> s & 1) ? number_[s] : NAN;
    for (size_t k = 0; k < i; k++)
        if (pairs[k].code == code) return NAN;
    return dxf_number(pairs[i].value, NAN);
}

// The number of the first pair of the code as dxf_number reads it: false
// when there is none or it holds no number.
bool DxfItem::number(int code, double* v) const
{
    int s = indexed_ ? slot_of(code) : -1;
    if (s < 0 || code < 10) {
        const DxfPair* p = find(code);
        if (!p) return false;
        double r = dxf_number(p->value, NAN);
        if (r != r) return false;
        *v = r;
        return true;
    }
    if (!(numbers_ >> s & 1)) return false;
    *v = number_[s];
    return true;
}

const DxfPair* DxfItem::find(int code) const
{
    int s = indexed_ ? slot_of(code) : -1;
    if (s >= 0) return first_[s] ? &pairs[first_[s] - 1] : nullptr;
    for (const DxfPair& p : pairs)
        if (p.code == code) return &p;
    return nullptr;
}

double DxfItem::real(int code, double fallback) const
{
    double v;
    return number(code, &v) ? v : fallback;
}

long DxfItem::integer(int code, long fallback) const
{
    double v;
    if (!number(code, &v)) return fallback;
    return v > 2e9 ? 2000000000L : v < -2e9 ? -2000000000L : (long)v;
}

std::string DxfItem::text(int code, const char* fallback) const
{
    const DxfPair* p = find(code);
    return p ? std::string(p->value) : std::string(fallback);
}

std::string_view DxfItem::view(int code, std::string_view fallback) const
{
    const DxfPair* p = find(code);
    return p ? p->value : fallback;
}

namespace {

// The pairs of a file with one pair of look-ahead.
class Stream {
public:
    explicit Stream(DxfScanner* s) : s_(s) { advance(); }
    bool ok() const { return have_; }
    const DxfPair& peek() const { return cur_; }
    void advance()
    {
        have_ = s_->next(&cur_);
        while (have_ && cur_.code == 999) have_ = s_->next(&cur_);
    }
    bool at(const char* type) const { return have_ && cur_.code == 0 && trim(cur_.value) == type; }
    // What the sink was handed is done with; the look-ahead stays.
    void release()
    {
        if (!s_->binary()) return;
        if (cur_.value.data() != hold_.data()) hold_.assign(cur_.value.data(), cur_.value.size());
        cur_.value = hold_;
        s_->release();
    }

private:
    DxfScanner* s_;
    DxfPair cur_;
    bool have_ = false;
    std::string hold_;
};

// The item whose group 0 is the current pair: its pairs up to the next
// group 0, in the item's slots (which serve again for the next item).
void read_item(Stream& in, DxfItem* item)
{
    item->type.assign(trim(in.peek().value));
    in.advance();
    item->pairs.clear();
    while (in.ok() && in.peek().code != 0) {
        item->pairs.push_back(in.peek());
        in.advance();
    }
    item->index();
}

void skip_item(Stream& in);

// An entity with the records that belong to it (VERTEX of a POLYLINE,
// ATTRIB of an INSERT that says it has them) up to their SEQEND; the
// records' slots serve again for the next entity.
void read_entity(Stream& in, DxfItem* e)
{
    read_item(in, e);
    bool follows = e->type == "POLYLINE" || (e->type == "INSERT" && e->integer(66) == 1);
    size_t n = 0;
    if (follows) {
        while (in.ok() && in.peek().code == 0 && (in.at("VERTEX") || in.at("ATTRIB"))) {
            if (n >= DXF_NESTING_MAX) break;
            if (n == e->children.size()) e->children.emplace_back();
            read_item(in, &e->children[n++]);
        }
        if (in.at("SEQEND")) skip_item(in);
    }
    e->children.resize(n);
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
    sink->values_last = !scanner->binary();
    auto fail = [&](const std::string& why) {
        *error = scanner->error().empty() ? why : scanner->error();
        return 0;
    };
    if (!in.at("SECTION")) return fail("the file is no DXF file: it does not begin with a SECTION");
    DxfItem item, entity;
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
                in.release();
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
                    in.release();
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
                    in.release();
                    in_block = true;
                } else if (in.at("ENDBLK")) {
                    skip_item(in);
                    if (in_block) sink->block_end();
                    in_block = false;
                } else {
                    DxfItem* room = sink->entity_room();
                    DxfItem& e = room ? *room : entity;
                    read_entity(in, &e);
                    sink->entity(e);
                    in.release();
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

namespace {

// What dxf_read gave a sink, kept to be given again: a batch of calls.
struct DxfCall {
    enum Kind { HEADER, TABLE_ENTRY, BLOCK_BEGIN, BLOCK_END, ENTITY } kind = ENTITY;
    std::string name;   // the header variable or the table
    DxfItem item;       // the header variable's pairs are the item's
};

struct DxfBatch {
    std::vector<DxfCall> calls;   // the first used of them; their room serves again
    size_t used = 0;
};

// Batches go round a ring from the reading thread to the sink's and back
// again empty.  The hand-over is two counters, not a lock: a wait on a lock
// costs a call into the system, where the counters cost a read; a side that
// finds nothing to do yields, then sleeps a little.
class DxfPipe {
public:
    // Room for some milliseconds of reading: a side that had to sleep (and
    // the system's sleeps can be much longer than asked) finds the other
    // still at work when it wakes, not waiting for it in its turn.
    enum { BATCH_CALLS = 256, BATCHES = 64 };
    // The batch to fill next, once the sink's side has given it back.
    DxfBatch* take_empty()
    {
        size_t at = filled_.load(std::memory_order_relaxed);
        for (int k = 0; at - given_.load(std::memory_order_acquire) >= BATCHES; k++) pause(k);
        return &batches_[at % BATCHES];
    }
    void give_full() { filled_.fetch_add(1, std::memory_order_release); }
    // The next batch to give the sink; null after the last.
    DxfBatch* take_full()
    {
        size_t at = given_.load(std::memory_order_relaxed);
        for (int k = 0; at == filled_.load(std::memory_order_acquire); k++) {
            if (done_.load(std::memory_order_acquire) && at == filled_.load(std::memory_order_acquire))
                return nullptr;
            pause(k);
        }
        return &batches_[at % BATCHES];
    }
    void give_empty(DxfBatch* b)
    {
        b->used = 0;
        given_.fetch_add(1, std::memory_order_release);
    }
    void finish(int result, const std::string& error)
    {
        result_ = result;
        error_ = error;
        done_.store(true, std::memory_order_release);
    }
    // After the reading thread has ended.
    int result(std::string* error) const
    {
        if (!result_) *error = error_;
        return result_;
    }

private:
    static void pause(int k)
    {
        if (k < 1024) std::this_thread::yield();
        else std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    DxfBatch batches_[BATCHES];
    std::atomic<size_t> filled_{0}, given_{0};   // batches handed over each way
    std::atomic<bool> done_{false};
    int result_ = 0;
    std::string error_;
};

// The sink of the reading thread: each call copied into the batch (the
// values stay views into the input, which the text form keeps whole).
class DxfRecorder : public DxfSink {
public:
    explicit DxfRecorder(DxfPipe* pipe) : pipe_(pipe), batch_(pipe->take_empty()) {}
    void header(const std::string& name, const std::vector<DxfPair>& pairs) override
    {
        DxfCall& c = call(DxfCall::HEADER);
        c.name = name;
        c.item.pairs = pairs;
        c.item.index();
        done();
    }
    void table_entry(const std::string& table, const DxfItem& entry) override
    {
        DxfCall& c = call(DxfCall::TABLE_ENTRY);
        c.name = table;
        c.item = entry;
        done();
    }
    void block_begin(const DxfItem& block) override
    {
        call(DxfCall::BLOCK_BEGIN).item = block;
        done();
    }
    void block_end() override
    {
        call(DxfCall::BLOCK_END);
        done();
    }
    // The entity is read into its place in the batch: not copied there.
    DxfItem* entity_room() override
    {
        room_ = &call(DxfCall::ENTITY).item;
        return room_;
    }
    void entity(const DxfItem& e) override
    {
        if (&e == room_) room_ = nullptr;
        else call(DxfCall::ENTITY).item = e;
        done();
    }
    void flush()
    {
        if (batch_->used) pipe_->give_full();
        batch_ = nullptr;
    }

private:
    DxfCall& call(DxfCall::Kind kind)
    {
        if (batch_->used == batch_->calls.size()) batch_->calls.emplace_back();
        DxfCall& c = batch_->calls[batch_->used++];
        c.kind = kind;
        return c;
    }
    void done()
    {
        if (batch_->used < DxfPipe::BATCH_CALLS) return;
        pipe_->give_full();
        batch_ = pipe_->take_empty();
    }
    DxfPipe* pipe_;
    DxfBatch* batch_;
    DxfItem* room_ = nullptr;
};

}  // namespace

int dxf_read_ahead(DxfScanner* scanner, DxfSink* sink, std::string* error)
{
    // The binary form's numbers are written out into room the scanner
    // takes back after each item: read in step.
    if (scanner->binary()) return dxf_read(scanner, sink, error);
    DxfPipe pipe;
    sink->values_last = true;
    std::thread reader([&] {
        DxfRecorder recorder(&pipe);
        std::string why;
        int result = dxf_read(scanner, &recorder, &why);
        recorder.flush();
        pipe.finish(result, why);
    });
    while (DxfBatch* b = pipe.take_full()) {
        for (size_t i = 0; i < b->used; i++) {
            const DxfCall& c = b->calls[i];
            // The items were assembled on the reader's core: the one after
            // next, its index and its pairs, is asked for while this one is
            // mapped.
            if (i + 2 < b->used) {
                auto ask = [](const void* p, size_t bytes) {
                    for (size_t k = 0; k < bytes; k += 64) __builtin_prefetch((const char*)p + k);
                };
                const DxfCall& next = b->calls[i + 2];
                ask(&next, sizeof next);
                ask(next.item.pairs.data(), next.item.pairs.size() * sizeof(DxfPair));
            }
            switch (c.kind) {
            case DxfCall::HEADER: sink->header(c.name, c.item.pairs); break;
            case DxfCall::TABLE_ENTRY: sink->table_entry(c.name, c.item); break;
            case DxfCall::BLOCK_BEGIN: sink->block_begin(c.item); break;
            case DxfCall::BLOCK_END: sink->block_end(); break;
            case DxfCall::ENTITY: sink->entity(c.item); break;
            }
        }
        pipe.give_empty(b);
    }
    reader.join();
    return pipe.result(error);
}
