// Catalogue texts used as printf formats.  A text of the catalogue names
// its conversions (the signature of the catalogue source: d integer, s
// text, f real, c character); the caller says which values it passes in the
// same letters.  The formatter checks the one against the other before any
// value is read, so a catalogue (a translated one above all) whose text
// asks for other values than the caller passes can never make printf read
// the wrong arguments: such a text is shown without its conversions and
// the values follow it plainly.
//
// Promises: out is always NUL-terminated and never overrun (size > 0);
// nothing but the values named by sig is read from the arguments.  No other
// code hands a catalogue text to printf as its format: the build refuses a
// format that is not a literal.
#pragma once
#include <cstdarg>
#include <cstddef>

// A sig ending in '*' lets the text take only the first of its values (a
// helper that shows several messages passes what the longest one takes).
// Message n of the catalogue formatted with the values of sig.  1 when the
// text's own conversions matched sig, 0 when it was rendered plainly (and
// the refusal written to the error log).
int msg_format(char* out, size_t size, int n, const char* sig, ...);
// Message n formatted as msg_format does, as a line of the error log.
void msg_log(int n, const char* sig, ...);
// The same for a text given directly.
int msg_format_text(char* out, size_t size, const char* text, const char* sig, ...);
int msg_vformat_text(char* out, size_t size, const char* text, const char* sig, va_list args);
