// The one text layout of the symbol commands' settings files ("weld.con",
// "tol.con" and their memory slots): three header lines, then value lines
// and comment blocks in the order of the record type, one value a line,
// CR LF line ends.  A record type walks its values once through a
// SymSettingsWriter and once through a SymSettingsReader, in the same order.
//
// Promises: a text of no letter or digit is written as "0" and reads back
// empty; a text whose first non-blank character is '#' is written with one
// blank in front, which the reader takes away, so it is not taken for a
// comment; a text read is cut to its field; the file is replaced only by a
// complete new one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The text as it goes into a file: itself, or "0" when it holds no letter
// and no digit.  out holds at least strlen(text) + 2 bytes.
void weld_text_for_file(const char* text, char* out);

class SymSettingsWriter {
public:
    // The three header lines with the title message.
    explicit SymSettingsWriter(int title_msg);
    void comment(int msg);   // an empty line and "#" + the message
    void integer(int32_t v);
    void real(double v);
    void text(const char* t);
    // Replaces path with what was written: 1, or 0 after message 1450.
    int write(const char* path) const;
    const std::string& contents() const { return out_; }

private:
    void line(const char* s);
    std::string out_;
};

class SymSettingsReader {
public:
    // Opens the file and loads it; ok() says whether it opened.
    explicit SymSettingsReader(const char* path);
    ~SymSettingsReader();
    bool ok() const { return fd_ >= 0; }
    void comment(int) {}
    void integer(int32_t& v);
    void real(double& v);
    void text(char* out, size_t size);

private:
    void next(char* line);
    int fd_ = -1;
};

// A writer's visitor: the walk of a record type calls comment, integer,
// real and text in its order.
struct SymSettingsOut {
    SymSettingsWriter& w;
    void comment(int msg) { w.comment(msg); }
    void integer(int32_t& v) { w.integer(v); }
    void real(double& v) { w.real(v); }
    void text(char* t, size_t) { w.text(t); }
};
