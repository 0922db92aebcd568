// Editing a solid's definition (command 285): a primitive through its
// parameter dialog, a solid made from contours (or a primitive whose user
// asked for it) through its profile drawn as ordinary 2D entities in a
// temporary drawing, edited with every 2D command and taken back; and the
// shift of a solid along one of its own axes, by which a primitive that
// sits on another solid follows a change of the offset that ties it there.
//
// Promises: the user's 2D drawing, its undo list and its zoom come back
// unchanged from a profile edit; a broken-off edit leaves the solid as it
// was; automatic backups wait while the profile is edited; one edit is one
// 3D undo step; an edit of a part of a combination that cannot then be
// evaluated puts the old definition back and leaves no undo step.
#pragma once
#include <cstdint>

#include "solid3d/profile/prof_elems.h"

struct SolidRecord;

// What a part of a combination was before its edit.
struct SolEditKept {
    bool kept;
    ProfileSolidParams profile;
    int32_t* contours;
    int32_t contour_len;
    ProfileElement* elements;
    double* params;
    int32_t param_count, primitive, param_flag;
};
void sol_edit_keep(SolEditKept* kept, const SolidRecord* part);
void sol_edit_kept_free(SolEditKept* kept);
// The combination of an edited part evaluated again; when that fails,
// message 4906, the part moved back by the reported attachment, its kept
// definition put back and the combination evaluated with it (drw_modified
// back to modified when that succeeds): 1 then, else 0.
int sol_edit_reevaluate(SolidRecord* part, SolEditKept* kept, int attach_kind, double attach_value,
                        uint8_t modified);

// Moves the solid by distance along its own axis (1 x, 2 y, 3 z): the
// placement's translation goes back by the distance along the placed axis
// and the offset of that axis in the solid's profile values grows by it.
void sol_edit_shift(SolidRecord* solid, int axis, double distance);

void sol_cmd_edit();   // 285
// The profile edit of a solid; *failed set when the nested drawing did not
// end normally; an offset change of a sweep reported as attachment kind 1.
void sol_edit_profile(SolidRecord* solid, int* failed, double* attach_value, int* attach_kind);
