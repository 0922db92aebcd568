// Message catalogue: the texts of the language file "estr.*"; message N is
// the N-th stored line, counted from 0, and the names of the language files.
//
// Owns the catalogue (msg_text_buf, msg_offsets, msg_count).  Promises: it
// is loaded once at start-up and never changes or moves afterwards, so a
// pointer from msg_text stays valid to the end of the run; msg_text never
// fails: a number outside the catalogue gives an empty text.
#pragma once
#include <cstdint>

enum {
    MSG_TEXT_MAX = 78,          // characters of one message
    MSG_OFFSETS_STEP = 4096,    // msg_offsets grows by this many entries
    MSG_SPARE_BYTES = 1024,     // text buffer = file length + this
    MSG_NAME_SIZE = 180,        // a language file name or path
};

// How code names a message: MSG(2832) for one number, MSG_SPAN(3421, 4) for
// the first of a run of numbers the code counts through (3421..3424).  The
// catalogue build (tools/gen_messages.py) finds every use in the sources and
// stops when a number named there has no text, so a message number is
// written in no other way.
#define MSG(n) (n)
#define MSG_SPAN(first, count) (first)

extern char* msg_text_buf;      // the texts one after another, each with its NUL
extern int32_t* msg_offsets;    // offset of message n in msg_text_buf
extern int32_t msg_count;       // messages loaded

// Pattern with its first '*' replaced by the language code: "cz" for
// sys_lang 2, "en" otherwise; flag 0 forces "en".  A pattern without '*' is
// copied as it is.  out holds MSG_NAME_SIZE bytes.
void msg_lang_file(char* out, const char* pattern, int flag);

// Loads "estr.*" of the current language (the English one when that cannot
// be read) from the library directory; ends the program when neither opens.
void msg_load();

// Loads the catalogue from path, replacing any loaded one.  0, or -1 when
// the file cannot be opened (nothing changed).  Texts that overrun the
// buffer end the program ("Quorlin error 121").
int msg_load_file(const char* path);

// Text of message n; an empty text for a number outside the catalogue.
const char* msg_text(int n);

// First / last occurrence of c in text, or null; c 0 is never found.
const char* util_strchr(const char* text, int c);
const char* util_strrchr(const char* text, int c);
