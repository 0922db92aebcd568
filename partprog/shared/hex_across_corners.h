// A chamfered hexagon seen across its corners, as the side views of hexagon
// heads and nuts draw it: the corner edges at y = +-E and +-E/2 (E half the
// width across corners), and the three-point curves in which a chamfer cone
// meets the three visible flats at a face, through 3E/4 and 0 on the face.
// Also the round flange or collar that some of them stand on.
//
// Every element marked "with its mirror" is written, then written again
// with y negated, so the -y copy follows the +y record.
#pragma once

// Half the width across corners (tan 30 s) and the axial depth of the
// corner chamfer curves (sin 30 (s/2/cos 30 - s/2)) of a hexagon of width
// across flats s, with the 30-degree literal the heads and nuts write.
void fst_hex_corner_sizes(double s, double* E, double* depth);

// The corner edges between xa and xb: at E with its mirror, then at E/2
// with its mirror.
void fst_hex_corner_edges(double xa, double xb, double E);
// The curve of the two outer flats at a face: from (xe, E) through
// (xf, 3E/4) to (xe, E/2), with its mirror.
void fst_hex_face_outer_curve(double xe, double xf, double E);
// The curve of the middle flat: from (xe, E/2) through (xf, 0) to (xe, -E/2).
void fst_hex_face_middle_curve(double xe, double xf, double E);

// The whole hexagon: the face line at xt from 3E/4 to -3E/4, the edges from
// xa (next to xt) to xb, the curves of the face xt (outer, then middle) and
// the curves of the far end through xm (middle, then outer).
void fst_hex_across_corners(double xt, double xa, double xb, double xm, double E);

// A round flange of thickness c and diameter dc with its bearing face at
// x = 0 and the hexagon on the side dir (-1 towards -x, +1 towards +x): the
// rim, two arcs of radius c/2 from the bearing face round to the point at
// 30 degrees above the flange's top face; the lines from that point to the
// hexagon's corner edge end (xb, E), with its mirror; then the bearing face
// and the flange's top face between the rim circles' centres.
void fst_hex_flange(int dir, double c, double dc, double xb, double E);
