// The single-row deep-groove ball bearing generator shared by the part
// programs of partprog/ballbearings1/ and partprog/ballbearings2/.  Each
// program fixes its switches and its input layout and calls bb_generate from
// its body; everything else is common.
//
// Axial section of the whole bearing: x along the axis from the face x = 0
// to the face x = B, y radial with the axis at y = 0.  In 2D the upper half
// is built and every element is written again mirrored below the axis; in
// 3D three representations are made, in the classes 8 (simple envelope),
// 1 (both rings as one body) and 4 (rings, balls and snap ring).
#pragma once

#include <cstdint>

// Build-time switches of one part program.
struct BallBearingSwitches {
    int32_t has_seal_recesses;     // outer ring recessed in both faces (seal seats)
    int32_t has_seal_left;         // a contact seal in the recess at x = 0 (2D)
    int32_t has_seal_right;        // a contact seal in the recess at x = B (2D)
    int32_t has_snap_ring_groove;  // snap-ring groove in the outside diameter
    int32_t has_inner_recess;      // inner ring recessed at both faces
    int32_t has_snap_ring;         // the snap ring seated in the groove
    int32_t has_filling_slot;      // a filling slot cut into both rings from the face x = B
    int32_t plain_envelope;        // class-8 envelope with the ring corner radius and
                                   // undivided faces (else radius re, faces divided at da, Da)
    int32_t right_area_as_outline; // the right seal's hatched area takes its two halves in
                                   // the order of its outline (lower first after a left seal)
};

// Index into the part's values of each input, -1 where the program has none
// (the value is then 0).  Without d1 or D2 they are derived from the ball
// size: d1 = Dpw - 0.6 Dw, D2 = Dpw + 0.6 Dw.
struct BallBearingInputs {
    int32_t d, D, B, r;    // bore, outside diameter, width, corner radius
    int32_t da, Da;        // shaft- and housing-side reference diameters
    int32_t d1, D2;        // inner ring shoulder, outer ring recess / shoulder
    int32_t re;            // edge radius of the simple envelope
    int32_t D3, D4;        // snap-ring groove bottom, snap ring outside diameter
    int32_t b3, b4, a3;    // groove width, snap ring thickness, groove from x = 0
    int32_t d2, d2min, d2max;  // inner ring recess diameter and its limits
};

// The body of every program of the family; returns 0.
int bb_generate(const BallBearingSwitches* sw, const BallBearingInputs* in);
