#include "dxf_scan.h"

#include <cstdlib>
#include <cstring>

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

double dxf_number(std::string_view text, double fallback)
{
    text = trim(text);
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

DxfScanner::DxfScanner(std::FILE* f) : file_(f), own_(DXF_BUFFER_SIZE)
{
    buf_ = own_.data();
    refill();
    for (size_t i = 0; i < end_ && i < 32; i++)
        if (buf_[i] == 0) binary_ = true;
}

DxfScanner::DxfScanner(const char* data, size_t size) : buf_(data), end_(size), eof_(true)
{
    for (size_t i = 0; i < end_ && i < 32; i++)
        if (buf_[i] == 0) binary_ = true;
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
        const char* nl = (const char*)std::memchr(start, '\n', end_ - pos_);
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
    item->pairs.clear();
    item->children.clear();
    in.advance();
    while (in.ok() && in.peek().code != 0) {
        item->pairs.push_back(in.peek());
        in.advance();
    }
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
    if (scanner->binary()) return fail("the file is a binary DXF file, which is not read");
    if (!in.at("SECTION")) return fail("the file is no DXF file: it does not begin with a SECTION");
    DxfItem item;
    while (in.ok()) {
        if (in.at("EOF")) return 1;
        if (!in.at("SECTION")) return fail("line " + std::to_string(scanner->line()) + ": a SECTION was expected");
        in.advance();
        if (!in.ok() || in.peek().code != 2) return fail("line " + std::to_string(scanner->line()) + ": a section without a name");
        std::string section(trim(in.peek().value));
        in.advance();
        if (section == "HEADER") {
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
