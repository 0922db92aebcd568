// The macro record buffer and the macro file: writing recorded records as
// text lines and reading the lines back into playback records.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "command/mac.h"
#include "core/msg_catalog.h"

// Turns recorded inputs into the text of a macro file, and such text back into records for the
// player. A record is built in the shared buffer in a fixed order: mac_buf_add_head, the data,
// then mac_buf_end_record. For reading, mac_parse_text empties that buffer, draws lines from Lines
// and has read_line scan each with Fields and append a playback record. For writing,
// mac_format_records walks recorded records by their lengths and write_record prints each one. The
// two layouts differ, so parsed records cannot be passed to mac_format_records, and a recording
// still in the buffer must be formatted before anything is parsed.
uint8_t* mac_buf;
int mac_buf_cap, mac_buf_pos;

// ------------------------------------------------------------ the buffer

void mac_buf_reserve(int bytes)
{
    // The 32 spare bytes leave room for the next head or the padding of a record. With mac_buf_pos
    // at 4000 and 100 bytes asked, need is 4132 and the capacity goes from 4096 to 8192.
    int need = mac_buf_pos + bytes + 32;
    if (mac_buf && need <= mac_buf_cap) return;
    int cap = mac_buf_cap > 0 ? mac_buf_cap : MAC_BUF_STEP;
    while (cap < need) cap += MAC_BUF_STEP;
    // realloc may move the block, so a pointer into the buffer is stale after any append; records
    // under construction are therefore named by offset.
    uint8_t* grown = (uint8_t*)realloc(mac_buf, cap);
    if (!grown) abort();
    // Just the newly gained bytes are cleared; what was already written stays as realloc kept it.
    memset(grown + (mac_buf ? mac_buf_cap : 0), 0, cap - (mac_buf ? mac_buf_cap : 0));
    mac_buf = grown;
    mac_buf_cap = cap;
}

// Appends n raw bytes and moves mac_buf_pos past them; a count of zero or less adds nothing. The
// data must not lie in mac_buf itself, since growing may free the block it points into before the
// copy.
void mac_buf_put_bytes(const void* data, int n)
{
    if (n <= 0) return;
    mac_buf_reserve(n);
    memcpy(mac_buf + mac_buf_pos, data, n);
    mac_buf_pos += n;
}

void mac_buf_put_int(int32_t v) { mac_buf_put_bytes(&v, 4); }
void mac_buf_put_real(double v) { mac_buf_put_bytes(&v, 8); }
// The terminating NUL is stored too, and a null text becomes the empty one, so at least one byte
// is added.
void mac_buf_put_text(const char* text) { mac_buf_put_bytes(text ? text : "", (int)strlen(text ? text : "") + 1); }

// A head is 8 bytes without a flag and 12 with one, so the flag argument decides which of the two
// layouts the record has.
int mac_buf_add_head(int kind, const char* flag)
{
    mac_buf_reserve(12);
    int at = mac_buf_pos;
    // The length stays 0 until mac_buf_end_record fills it in, as the size of the data is not
    // known yet.
    mac_buf_put_int(0);
    mac_buf_put_int(kind);
    if (flag) mac_buf_put_int(strcmp(flag, "+") == 0 ? 1 : 0);
    return at;
}

void mac_buf_end_record(int offset)
{
    static const uint8_t zeros[4] = {};
    // The outer remainder turns a padding of 4 into 0. A playback text record for "ab" has 12 + 3
    // = 15 bytes and gets one zero; for "abc" it has 16 and gets none.
    mac_buf_put_bytes(zeros, (4 - (mac_buf_pos - offset) % 4) % 4);
    int32_t length = mac_buf_pos - offset;
    memcpy(mac_buf + offset, &length, 4);
}

void mac_buf_free()
{
    free(mac_buf);
    mac_buf = nullptr;
    // Capacity and position go back to 0 with the pointer, so the next append allocates afresh and
    // starts at byte 0.
    mac_buf_cap = mac_buf_pos = 0;
}

// ------------------------------------------------------------ keywords

namespace {

// The order carries meaning: each code is the index of its word in keywords, K_ESC to K_F3 are
// turned into key codes by subtraction, and K_STR to K_DLEVEL index a table of kinds in read_line.
// A new code has to keep these runs whole.
enum Code {
    K_SET, K_ICMD, K_ICMDN, K_CMD, K_CMDN, K_ESC, K_BS, K_RET, K_F4, K_F3, K_COORDP, K_COORDR, K_ANG, K_SEGR,
    K_SEGN, K_SEG1R, K_SEG1N, K_CHAR, K_SHORT, K_INT, K_DOUBLE, K_STR, K_FILE, K_IFILE, K_LEVEL, K_DLEVEL,
    K_ZOOM, K_REGION, K_WT0, K_WT, K_YN, K_PYN, K_MENU, K_GLIB, K_PANEL, K_TRANSF,
};

// Must stay in step with Code, entry for entry.
const char* const keywords[] = {
    "Set",   "ICmd",  "ICmdN", "Cmd",   "CmdN",  "ESC",   "BS",     "RET",    "F4",  "F3",  "CoordP", "CoordR",
    "Ang",   "SegR",  "SegN",  "Seg1R", "Seg1N", "Char",  "Short",  "Int",    "Double", "Str", "File", "IFile",
    "Level", "DLevel", "Zoom", "Region", "Wt0",  "Wt",    "Y-N",    "PY-N",   "Menu", "Glib", "Panel", "Transf",
};

// The keyword a key line appends for the kind of the input it ended.
const char* kind_keyword(int kind)
{
    // Indexed by MacKind from 0 to 23; the null entries are 0, 19 and 20, for which, as for kinds
    // past the table, the key line ends after its semicolon.
    static const char* const names[] = {nullptr, "Char", "Str", "Short", "Int", "Double", "File", "Level",
                                        "Y-N", "Cmd", "Panel", "Menu", "Wt0", "Wt", "IFile", "CoordP", "Ang",
                                        "SegR", "Seg1R", nullptr, nullptr, "Zoom", "Region", "Glib"};
    return kind > 0 && kind < (int)(sizeof names / sizeof names[0]) && names[kind] ? names[kind] : "";
}

}   // namespace

// The match is exact, including case. The returned K_SET sends an unknown word down the Set branch
// of read_line, where its fields must pass the tests for start values.
int mac_keyword_code(const char* keyword)
{
    for (int i = 0; i < (int)(sizeof keywords / sizeof keywords[0]); i++)
        if (!strcmp(keywords[i], keyword)) return i;
    return K_SET;
}

// ------------------------------------------------------------ reals

void mac_format_real(double v, char* out, int size)
{
    // Infinity and NaN are written as 0.
    if (!std::isfinite(v)) v = 0;
    int digits = 1;
    // Tries ever more digits until the text reads back equal. The loop stops at 17 without a test,
    // because 17 significant digits identify every double.
    for (; digits < 17; digits++) {
        snprintf(out, size, "%.*g", digits, v);
        if (strtod(out, nullptr) == v) break;
    }
    // Whole places are written out rather than as an exponent.
    int exponent = v == 0 ? 0 : (int)std::floor(std::log10(std::fabs(v)));
    // "%g" switches to an exponent once the exponent reaches the digit count. For 1500 two digits
    // suffice and would print 1.5e+03; the exponent 3 raises digits to 4, giving 1500. 1e+20 keeps
    // its exponent form.
    if (exponent >= digits && exponent < 17) digits = exponent + 1;
    snprintf(out, size, "%.*g", digits, v);
}

// ------------------------------------------------------------ reading

namespace {

// The fields of one line after its keyword.
struct Fields {
    // Points into the caller's line, which must stay unchanged while fields are still being taken.
    const char* rest;   // after the last ';' taken; null when the line has no more fields
    // Once false it stays false, so a caller can take several fields in a row and test once at the
    // end.
    bool ok = true;

    // Takes the text up to the next semicolon. "a;" yields "a" and then one empty field, whereas
    // "a" alone leaves rest null, and a further take fails.
    bool take(std::string& out)
    {
        if (!rest) return ok = false;
        const char* end = strchr(rest, ';');
        out.assign(rest, end ? (size_t)(end - rest) : strlen(rest));
        rest = end ? end + 1 : nullptr;
        return true;
    }
    // The rest of the line (a lone ";" is the empty text).
    std::string to_end()
    {
        // A missing field is an error but an empty one is not: "Str;+" fails while "Str;+;" gives
        // the empty text.
        if (!rest) {
            ok = false;
            return "";
        }
        // Semicolons inside the text are kept, which is why free text comes last on its line.
        std::string t = strcmp(rest, ";") ? rest : "";
        rest = nullptr;
        return t;
    }
    int32_t integer()
    {
        std::string f;
        if (!take(f)) return 0;
        char* end = nullptr;
        long v = strtol(f.c_str(), &end, 10);
        // A field with no number at its start fails; characters after the number are ignored, so
        // "12x" gives 12.
        if (end == f.c_str()) ok = false;
        return (int32_t)v;
    }
    double real()
    {
        std::string f;
        if (!take(f)) return 0;
        char* end = nullptr;
        double v = strtod(f.c_str(), &end);
        if (end == f.c_str()) ok = false;
        return v;
    }
    int key()
    {
        std::string f;
        if (!take(f) || f.empty()) return ok = false, 0;
        // Only the first byte counts, taken as unsigned so that codes above 127 do not turn
        // negative.
        return (uint8_t)f[0];
    }
};

// Lines of the file text, blank and comment lines skipped.
struct Lines {
    // The text needs no terminating NUL, as stop bounds the scan.
    Lines(const char* text, const char* stop) : p(text), end(stop) {}
    const char* p;
    const char* end;
    int number = 0;
    bool too_long = false;
    std::string line;

    bool next()
    {
        while (p < end) {
            const char* eol = (const char*)memchr(p, '\n', end - p);
            const char* stop = eol ? eol : end;
            // Skipped lines are counted too, so number is the line's place in the file and can be
            // reported as it is.
            number++;
            line.assign(p, stop - p);
            p = eol ? eol + 1 : end;
            // The CR goes before the length test, so a line of exactly MAC_LINE_MAX characters
            // passes with either line end.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if ((int)line.size() > MAC_LINE_MAX) {
                // Returns true so that the caller sees the line and fails on it; false would look
                // like the end of the file.
                too_long = true;
                return true;
            }
            // A comment needs its "#" in the first column; after leading blanks it is read as a
            // keyword.
            if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
            return true;
        }
        return false;
    }
};

int glib_kind(const std::string& letter)
{
    static const char letters[] = "PSBL";
    if (letter.size() == 1)
        for (int i = 0; i < 4; i++)
            if (letter[0] == letters[i]) return i;
    // Also the result for the "0" that the writer puts where a record has no kind.
    return -1;
}

// One Panel record: its title, then exactly n field lines.
bool read_panel(Fields& f, const char* flag, Lines& lines)
{
    int32_t n = f.integer(), ordinal = f.integer(), value = f.integer();
    // The title is copied out here, before the first lines.next() below replaces the line that f
    // points into.
    std::string title = f.to_end();
    if (!f.ok || n < 0) return false;
    std::string stream;
    auto word = [&stream](int32_t v) { stream.append((const char*)&v, 4); };
    // The first part is its length word, the title and a NUL: a title of 4 characters gives 4 + 4
    // + 1 = 9. Parts are packed without padding, so later words may lie unaligned and have to be
    // copied out.
    word((int32_t)title.size() + 5);
    stream.append(title.c_str(), title.size() + 1);
    for (int i = 0; i < n; i++) {
        // Reaching the end of the file before n field lines is an error. Field lines come from the
        // same Lines, so a bad one is reported under its own number, not that of the Panel line.
        if (!lines.next() || lines.too_long) return false;
        const std::string& l = lines.line;
        size_t semi = l.find(';');
        std::string key = l.substr(0, semi);
        Fields g{semi == std::string::npos ? nullptr : l.c_str() + semi + 1};
        if (key == ">Text") {
            int32_t target = g.integer();
            std::string text = g.to_end();
            if (!g.ok) return false;
            // Three words, the text and its NUL: 12 + size + 1.
            word((int32_t)text.size() + 13);
            word(1);
            word(target);
            stream.append(text.c_str(), text.size() + 1);
        } else if (key == ">RText") {
            int32_t target = g.integer(), v = g.integer();
            if (!g.ok) return false;
            word(16), word(2), word(target), word(v);
        } else {
            return false;
        }
        if ((int)stream.size() > MAC_STREAM_MAX) return false;
    }
    // The record is begun after the last field line has scanned, because its head is followed by
    // the byte count of the whole stream.
    int at = mac_buf_add_head(MAC_PANEL, flag);
    mac_buf_put_int(ordinal);
    mac_buf_put_int(value);
    mac_buf_put_int((int32_t)stream.size());
    mac_buf_put_int(n);
    mac_buf_put_bytes(stream.data(), (int)stream.size());
    mac_buf_end_record(at);
    return true;
}

// One line into the buffer; false for a scan error.
bool read_line(const std::string& line, Lines& lines, MacStartValues* start)
{
    size_t semi = line.find(';');
    std::string keyword = line.substr(0, semi);
    Fields f{semi == std::string::npos ? nullptr : line.c_str() + semi + 1};
    int code = mac_keyword_code(keyword.c_str());
    // A Set line has no play flag and adds no record; its values go to start alone, and a later
    // Set line replaces an earlier one.
    if (code == K_SET) {
        int seven = f.integer();
        MacStartValues s = {};
        s.cursor_mode = f.integer(), s.step_on = f.integer(), s.aperture = f.integer();
        s.step[0] = f.real(), s.step[1] = f.real();
        s.width = f.integer(), s.height = f.integer();
        (void)seven;
        if (!f.ok) return false;
        // Only values the cursor settings can hold: a constraint mode (its
        // sign the suspended mode), a step flag, a pick aperture and an area
        // of at least one pixel, and finite steps.
        if (s.cursor_mode < -3 || s.cursor_mode > 3 || s.step_on < 0 || s.step_on > 1 || s.aperture < 1 ||
            s.width < 1 || s.height < 1 || !std::isfinite(s.step[0]) || !std::isfinite(s.step[1]) ||
            s.step[0] < 0 || s.step[1] < 0)
            return false;
        s.present = 1;
        if (start) *start = s;
        return true;
    }
    if (code >= K_ESC && code <= K_F3) {
        int at = mac_buf_add_head(MAC_KEY, "+");
        // ESC, BS, RET, F4 and F3 become 4 to 8. The keyword the writer puts after the semicolon
        // is not read.
        mac_buf_put_int(4 + (code - K_ESC));
        mac_buf_end_record(at);
        return true;
    }
    std::string flag;
    if (!f.take(flag)) return false;
    // fl points into the local copy flag, not into the line, so it stays valid while read_panel
    // fetches further lines.
    const char* fl = flag.c_str();
    int at = -1;
    // Each case checks its fields before calling head, so a line that does not scan leaves no
    // half-built record.
    auto head = [&at, fl](int kind) { at = mac_buf_add_head(kind, fl); };
    switch (code) {
    case K_ICMD: case K_CMD: {
        std::string text = f.to_end();
        if (!f.ok) return false;
        head(code == K_ICMD ? MAC_ICMD : MAC_CMD);
        mac_buf_put_int(code == K_ICMD ? 1 : 3);
        mac_buf_put_text(text.c_str());
        break;
    }
    case K_ICMDN: case K_CMDN: {
        int32_t index = f.integer();
        if (!f.ok) return false;
        head(code == K_ICMDN ? MAC_ICMD : MAC_CMD);
        mac_buf_put_int(code == K_ICMDN ? 0 : 2);
        mac_buf_put_int(index);
        break;
    }
    case K_COORDP: case K_ANG: case K_SEGR: case K_SEG1R: {
        int key = f.key();
        double x = f.real(), y = f.real();
        if (!f.ok) return false;
        int kind = code == K_COORDP ? MAC_POINT : code == K_ANG ? MAC_SEGMENT : code == K_SEGR ? MAC_SELECT : MAC_PICK;
        head(kind);
        // The leading 0 marks the form with a key, as against the 1 of CoordR, SegN and Seg1N. Ang
        // has a single form and so no such word.
        if (kind != MAC_SEGMENT) mac_buf_put_int(0);
        mac_buf_put_int(key);
        mac_buf_put_real(x);
        mac_buf_put_real(y);
        break;
    }
    case K_COORDR: {
        double x = f.real(), y = f.real();
        if (!f.ok) return false;
        head(MAC_POINT);
        mac_buf_put_int(1);
        mac_buf_put_real(x);
        mac_buf_put_real(y);
        break;
    }
    case K_SEGN: {
        int32_t n = f.integer();
        if (!f.ok) return false;
        head(MAC_SELECT);
        mac_buf_put_int(1);
        mac_buf_put_int(n);
        break;
    }
    case K_SEG1N: {
        int32_t n = f.integer();
        double x = f.real(), y = f.real();
        if (!f.ok) return false;
        head(MAC_PICK);
        mac_buf_put_int(1);
        mac_buf_put_int(n);
        mac_buf_put_real(x);
        mac_buf_put_real(y);
        break;
    }
    case K_CHAR: case K_YN: case K_PYN: case K_MENU: {
        int32_t v = f.integer();
        if (!f.ok) return false;
        head(code == K_CHAR ? MAC_CHAR : code == K_YN ? MAC_YES_NO : code == K_PYN ? MAC_PYES_NO : MAC_MENU);
        mac_buf_put_int(v);
        break;
    }
    case K_SHORT: case K_INT: case K_DOUBLE: {
        int32_t n = f.integer();
        // Set before the return, because mac_parse_text fills in the general message only where
        // none is set yet.
        if (f.ok && n > MAC_VALUES_READ_MAX) mac_parse_failure = 3556;
        // The count is tested before the loop, as the arrays below hold just MAC_VALUES_READ_MAX
        // values.
        if (!f.ok || n < 0 || n > MAC_VALUES_READ_MAX) return false;
        int32_t ints[MAC_VALUES_READ_MAX];
        double reals[MAC_VALUES_READ_MAX];
        for (int i = 0; i < n; i++) {
            if (code == K_DOUBLE) reals[i] = f.real();
            else ints[i] = f.integer();
        }
        if (!f.ok) return false;
        head(code == K_SHORT ? MAC_SHORT : code == K_INT ? MAC_INT : MAC_DOUBLE);
        mac_buf_put_int(n);
        for (int i = 0; i < n; i++) {
            if (code == K_DOUBLE) mac_buf_put_real(reals[i]);
            else mac_buf_put_int(ints[i]);
        }
        break;
    }
    case K_STR: case K_FILE: case K_IFILE: case K_LEVEL: case K_DLEVEL: {
        std::string text = f.to_end();
        if (!f.ok) return false;
        // In the order of K_STR to K_DLEVEL.
        static const int kinds[] = {MAC_STR, MAC_FILE, MAC_IFILE, MAC_LEVEL, MAC_DLEVEL};
        head(kinds[code - K_STR]);
        mac_buf_put_text(text.c_str());
        break;
    }
    case K_ZOOM: case K_REGION: {
        int32_t v = code == K_ZOOM ? f.integer() : 0;
        double r[4];
        for (double& d : r) d = f.real();
        if (!f.ok) return false;
        head(code == K_ZOOM ? MAC_ZOOM : MAC_REGION);
        if (code == K_ZOOM) mac_buf_put_int(v);
        for (double d : r) mac_buf_put_real(d);
        break;
    }
    case K_WT0: case K_WT: head(code == K_WT0 ? MAC_WAIT_KEY : MAC_WAIT_BOX); break;
    case K_GLIB: {
        std::string letter, name;
        // The results of take can be dropped, since a failure stays in f.ok. The file has letter,
        // name, value; the record has kind, value, name, with the text of varying length last.
        f.take(letter);
        f.take(name);
        int32_t value = f.integer();
        if (!f.ok) return false;
        head(MAC_GLIB);
        mac_buf_put_int(glib_kind(letter));
        mac_buf_put_int(value);
        mac_buf_put_text(name.c_str());
        break;
    }
    // read_panel ends its record itself, so this case must not reach the common end below, where
    // at would still be -1.
    case K_PANEL: return read_panel(f, fl, lines);
    case K_TRANSF: {
        int32_t v = f.integer();
        double m[12];
        for (double& d : m) d = f.real();
        if (!f.ok) return false;
        head(MAC_TRANSF);
        mac_buf_put_int(v);
        for (double d : m) mac_buf_put_real(d);
        break;
    }
    default: return false;
    }
    mac_buf_end_record(at);
    return true;
}

}   // namespace

int mac_parse_failure = 0;

// start may be null, bad_line may not. When a late line fails, start can already hold the values
// of an earlier Set line, so the result has to be tested before they are used.
int mac_parse_text(const char* text, int length, MacStartValues* start, int* bad_line)
{
    if (start) *start = MacStartValues{};
    *bad_line = 0;
    mac_parse_failure = 0;
    mac_buf_free();
    mac_buf_reserve(4);
    // Holds the place of the byte count, which is known only after the last line.
    mac_buf_put_int(0);
    Lines lines(text, text + length);
    while (lines.next()) {
        if (lines.too_long || !read_line(lines.line, lines, start)) {
            *bad_line = lines.number;
            if (!mac_parse_failure) mac_parse_failure = 3554;
            mac_buf_free();
            return 0;
        }
    }
    int32_t used = mac_buf_pos;
    memcpy(mac_buf, &used, 4);
    return 1;
}

// ------------------------------------------------------------ writing

namespace {

struct Writer {
    std::string out;
    void line(const std::string& text) { out += text + "\r\n"; }
    static std::string real(double v)
    {
        char t[40];
        mac_format_real(v, t, sizeof t);
        return t;
    }
    static std::string integer(int32_t v) { return std::to_string(v); }
    static std::string key(int32_t k)
    {
        // Blanks, control codes and codes above 126 are written as "_", which keeps the key field
        // a single visible character.
        if (k <= ' ' || k > 126) k = '_';
        return std::string(1, (char)k);
    }
};

// Reads a record's data in sequence, copying because words may be unaligned. A number that would
// cross end reads as 0 while p still moves on, so a short record gives zeros for the rest.
struct Reader {
    const uint8_t* p;
    const uint8_t* end;
    int32_t i()
    {
        int32_t v = 0;
        if (p + 4 <= end) memcpy(&v, p, 4);
        p += 4;
        return v;
    }
    double d()
    {
        double v = 0;
        if (p + 8 <= end) memcpy(&v, p, 8);
        p += 8;
        return v;
    }
    std::string s()
    {
        if (p >= end) return "";
        size_t n = strnlen((const char*)p, end - p);
        std::string t((const char*)p, n);
        p += n + 1;
        return t;
    }
};

std::string text_or_semicolon(const std::string& t) { return t.empty() ? ";" : t; }

// Prints one record in the recording layout. The Reader is a copy, so however much of it a case
// consumes, the caller still steps by the record's length.
void write_record(Writer& w, int kind, Reader r)
{
    auto R = Writer::real;
    auto I = Writer::integer;
    switch (kind) {
    case MAC_CHAR: w.line("Char;+;" + I(r.i())); break;
    case MAC_STR: w.line("Str;+;" + r.s()); break;
    case MAC_FILE: w.line("File;+;" + r.s()); break;
    case MAC_LEVEL: w.line("Level;+;" + r.s()); break;
    case MAC_IFILE: w.line("IFile;+;" + r.s()); break;
    case MAC_SHORT: case MAC_INT: case MAC_DOUBLE: {
        int32_t n = r.i();
        std::string l = std::string(kind == MAC_SHORT ? "Short" : kind == MAC_INT ? "Int" : "Double") + ";+;" + I(n);
        for (int k = 0; k < n; k++) {
            if (kind == MAC_SHORT) {
                int16_t v = 0;
                if (r.p + 2 <= r.end) memcpy(&v, r.p, 2);
                // Recorded shorts take 2 bytes each, so the step differs from that of ints.
                r.p += 2;
                l.append(";").append(I(v));
            } else {
                l.append(";").append((kind == MAC_INT ? I(r.i()) : R(r.d())));
            }
        }
        w.line(l);
        break;
    }
    case MAC_YES_NO: w.line("Y-N;+;" + I(r.i())); break;
    case MAC_CMD: {
        int32_t index = r.i(), hot = r.i();
        std::string text = r.s();
        w.line("");
        // The reader passes over this heading only if the catalogue text begins with "#"; the same
        // holds for messages 3546 and 3547.
        w.line(std::string(msg_text(hot ? MSG(3548) : MSG(3549))) + " " + text);
        if (!hot) w.line("");
        std::string word = hot ? "ICmd" : "Cmd";
        // A command with a table index is written by number, and its name then appears in the
        // heading alone.
        if (index >= 0) w.line(word + "N;+;" + I(index));
        else w.line(word + ";+;" + text);
        break;
    }
    case MAC_PANEL: {
        int32_t ordinal = r.i(), value = r.i(), bytes = r.i();
        r.i();   // the number of parts: the stream says it again
        // Limited to the smaller of the stated size and the record's end, which keeps the padding
        // out of the parts.
        Reader s{r.p, r.p + bytes < r.end ? r.p + bytes : r.end};
        int32_t first = s.i();
        std::string title = s.s();
        // Goes on from the first part's stated length, not from where its title ended, and by at
        // least the length word itself.
        s.p = r.p + (first > 4 ? first : 4);
        std::vector<std::string> fields;
        while (s.p + 12 <= s.end) {
            const uint8_t* at = s.p;
            int32_t len = s.i(), type = s.i(), target = s.i();
            // A length below the 12 bytes of a part's head ends the walk; a length of 0 would
            // otherwise repeat the same part forever.
            if (len < 12) break;
            if (type == 1) fields.push_back(">Text;" + I(target) + ";" + text_or_semicolon(s.s()));
            else if (type == 2) fields.push_back(">RText;" + I(target) + ";" + I(s.i()));
            // Stepping by the part's own length passes over parts of other types, which add no
            // field line.
            s.p = at + len;
        }
        // Counts the lines really produced, because read_panel expects exactly that many after
        // this one.
        w.line("Panel;+;" + I((int32_t)fields.size()) + ";" + I(ordinal) + ";" + I(value) + ";" +
               text_or_semicolon(title));
        for (const std::string& f : fields) w.line(f);
        break;
    }
    case MAC_MENU: w.line("Menu;+;" + I(r.i())); break;
    case MAC_WAIT_KEY: w.line("Wt0;+"); break;
    case MAC_WAIT_BOX: w.line("Wt;+"); break;
    case MAC_POINT: {
        r.i(), r.i();   // the pixel position: played back from the world point
        int32_t key = r.i();
        double x = r.d(), y = r.d();
        w.line("CoordP;+;" + Writer::key(key) + ";" + R(x) + ";" + R(y));
        break;
    }
    case MAC_SEGMENT: case MAC_SELECT: case MAC_PICK: {
        int32_t key = r.i();
        double x = r.d(), y = r.d();
        const char* word = kind == MAC_SEGMENT ? "Ang" : kind == MAC_SELECT ? "SegR" : "Seg1R";
        w.line(std::string(word) + ";+;" + Writer::key(key) + ";" + R(x) + ";" + R(y));
        break;
    }
    case MAC_SET: {
        int32_t seven = r.i(), mode = r.i(), step = r.i(), aperture = r.i(), width = r.i(), height = r.i();
        // The record holds the steps last, but the line has them before width and height, the
        // order in which read_line takes them.
        double sx = r.d(), sy = r.d();
        w.line(msg_text(MSG(3547)));
        w.line("Set;" + I(seven) + ";" + I(mode) + ";" + I(step) + ";" + I(aperture) + ";" + R(sx) + ";" + R(sy) +
               ";" + I(width) + ";" + I(height));
        w.line("");
        break;
    }
    case MAC_KEY: {
        int32_t code = r.i(), of = r.i();
        // These two codes leave no line. Of the others, 2 gives BS, 3 gives RET and the rest ESC,
        // so an Enter that ended a Char input is written "RET;Char" and read back as code 6.
        if (code == 4 || code == 5) break;
        const char* word = code == 2 ? "BS;" : code == 3 ? "RET;" : "ESC;";
        w.line(std::string(word) + kind_keyword(of));
        break;
    }
    case MAC_ZOOM: {
        int32_t v = r.i();
        std::string l = "Zoom;+;" + I(v);
        for (int k = 0; k < 4; k++) l.append(";").append(R(r.d()));
        w.line(l);
        break;
    }
    case MAC_REGION: {
        std::string l = "Region;+";
        for (int k = 0; k < 4; k++) l.append(";").append(R(r.d()));
        w.line(l);
        break;
    }
    case MAC_GLIB: {
        int32_t preset = r.i(), gk = r.i(), value = r.i();
        std::string name = r.s();
        if (!preset) {
            // Reads back as kind -1, since "0" is none of the four letters.
            w.line("Glib;+;0;0;0");
            break;
        }
        static const char* const letters[] = {"P;", "S;", "B;", "L;"};
        w.line(std::string("Glib;+;") + (gk >= 0 && gk < 4 ? letters[gk] : "0;") + name + ";" +
               I(gk == 1 ? value : 0));
        break;
    }
    case MAC_TRANSF: {
        std::string l = "Transf;+;" + I(r.i());
        for (int k = 0; k < 12; k++) l.append(";").append(R(r.d()));
        w.line(l);
        break;
    }
    case MAC_NOTE: w.line("#  " + r.s()); break;
    // A kind without a case leaves no line, and the walk goes on with the next record.
    default: break;
    }
}

}   // namespace

std::string mac_format_records(const uint8_t* buf, int end, const char* file_name)
{
    Writer w;
    const char* base = file_name ? file_name : "";
    for (const char* p = base; *p; p++)
        if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
    w.line(std::string(msg_text(MSG(3546))) + " " + base);
    w.line("");
    // A null buffer gives the header and the closing blank lines alone.
    for (int at = 0; buf && at + 8 <= end;) {
        int32_t length, kind;
        memcpy(&length, buf + at, 4);
        memcpy(&kind, buf + at + 4, 4);
        // A length below 8 stops the walk, as for a record whose length is still 0 because it was
        // never ended; so does one reaching past end.
        if (length < 8 || at + length > end) break;
        write_record(w, kind, Reader{buf + at + 8, buf + at + length});
        at += length;
    }
    w.out += "\r\n\r\n";
    return w.out;
}
