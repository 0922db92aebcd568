// Solids born from contours: the record made from a profile, a new profile
// for an existing solid, the local profile path, and the solid frame.
//
// Promises: the path of a solid is built only from its own elements and
// contour array, and reads no word beyond the array's length; contour
// arrays whose counts disagree with their length make no solid (message
// 3679 in the error log).
#pragma once
#include <cstdint>

#include "solid3d/mesh/sol_math.h"
#include "solid3d/profile/prof_types.h"

struct SolidRecord;

// 1 when the counts of a contour array agree with its length of n_words.
int prof_contours_valid(const int32_t* contours, int32_t n_words);

// A new solid (not in the list) owning elements; null, with the elements
// still the caller's, when the contour array is inconsistent.
SolidRecord* sol_new_from_profile(ProfileElement* elements, int kind, int kind6_bits,
                                  const int32_t* contours, int32_t n_words,
                                  const ProfileSolidParams* params, int generate);
// New contours for an existing solid; 0, or -1 (the solid unchanged) when
// the contour array is inconsistent.
int sol_reprofile(SolidRecord* solid, const int32_t* contours, int32_t n_words,
                  const ProfileSolidParams* params, int generate);
// Builds path_codes and path_points; the words consumed (n_words), 0 when
// an element id is missing (nothing built), -1 when the counts disagree
// with n_words.
int32_t sol_profile_to_local(SolidRecord* solid, const int32_t* contours, int32_t n_words);
void sol_frame_default(Point3D* points, const SolidRecord* solid);
// Eight frame points for a solid read without its mesh, placed.
void sol_frame_init(SolidRecord* solid);
// Appends n doubles to a growable array; -1 (nothing appended) when memory
// runs out.
int mesh_append_doubles(double** array, int* count, int n, int* capacity, const double* source);
