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
// 3D undo step.
#pragma once

struct SolidRecord;

// Moves the solid by distance along its own axis (1 x, 2 y, 3 z): the
// placement's translation goes back by the distance along the placed axis
// and the offset of that axis in the solid's profile values grows by it.
void sol_edit_shift(SolidRecord* solid, int axis, double distance);

void sol_cmd_edit();   // 285
// The profile edit of a solid; *failed set when the nested drawing did not
// end normally; an offset change of a sweep reported as attachment kind 1.
void sol_edit_profile(SolidRecord* solid, int* failed, double* attach_value, int* attach_kind);
