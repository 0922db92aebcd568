// The single-row angular contact ball bearings: a normal row of
// partprog/shared/brg_row.h (outer ring shouldered at x = 0, inner ring at
// x = B), drawn with its point marks; the programs differ only in their
// class-8 envelope.
#pragma once

#include <cstdint>

struct AngularContactEnvelope {
    int32_t split;     // corner radius from value 16 and faces divided at the
                       // mark diameters (else the ring radius, faces whole)
};

// The whole body of such a program; returns 0.
int angular_contact_generate(const AngularContactEnvelope* env);
