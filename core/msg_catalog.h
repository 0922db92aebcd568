// Message catalogue: the texts of the language file "estr.*"; message N is
// the N-th stored line, counted from 0.
#pragma once

// Text of message n; an empty text for a number outside the catalogue.
const char* msg_text(int n);
