// Collecting the contours of a profile: the user selects the entities (or
// re-selects those of an edited solid), or a primitive has drawn them as
// tagged temporary entities; the contour builder runs on the selection and
// the selection is asked again after its errors.  Profiles of the kinds
// that join two (4, 5, 7) are collected both, matched and interleaved.
//
// Promises: the chains returned belong to the caller (prof_chains_free);
// when a call returns the selection is cleared and the temporary entities
// are gone; the builder's points of the first profile stay in force for a
// second one.
#pragma once

#include "solid3d/profile/prof_chain.h"

// 1 with the chains and their count; 0 when the user left (sys_go_on
// cleared) or tagged contours were refused.
int prof_pick_contours(int interactive, int kind, ProfileSolidParams* params, ContourChain** out_chains,
                       int* out_count, int second, int tag, int quiet);
// Both profiles, contour by contour in turn; the count is twice that of one
// profile.
int prof_pick_two_profiles(int interactive, int kind, ProfileSolidParams* params, ContourChain** out_chains,
                           int* out_count, int tagged, int quiet);
// The two options of the selection: the reference point picked, and the
// direction point too.
void prof_options_dialog();
// The prompt of the first profile's selection (message number).
int prof_pick_prompt(int kind, int interactive, int after_dialog);

// The second profile's contours after each of the first's in turn; second
// is freed.
ContourChain* prof_chains_interleave(ContourChain* first, ContourChain* second);
// The point input of the builder: a point in the drawing under the prompt,
// with a rubber-band line from (rx, ry) when rubber is set.
int prof_point_input(const char* prompt, int rubber, double rx, double ry, double* x, double* y);
