// Offsets: parallel copies of a line (polyline), an arc, a contour stored
// as a group, or a contour the user builds for the purpose with the
// boundary builder.  Command 62 asks in a dialog how many copies, at which
// distance and from which source, then for the source and a point on the
// copy's side (or a point the copy passes through); each copy lies at the
// distance from the previous one, and each pass is one undo step.
//
// The geometry: a polyline's copy moves every segment along its normal and
// meets neighbouring segments where their moved lines cross; a contour's
// copy offsets member by member and trims or extends consecutive copies to
// meet each other.
#pragma once
#include <cstdint>

struct EntityNode;
struct EntityRecord;

// The boundary builder of the hatching and its clean-up, which the layer
// above fills.  build_contour: the user picks the pieces of a contour; 1
// when it was finished with Enter (the pieces selected, the first taken
// with the lowest selection tag, its start point in start[0..1]).
// cleanup: deletes the temporary pieces, shows the hidden sources again
// and clears the marks.  While build_contour is null the new-contour
// source is not offered.
struct EdOffsetHost {
    int (*build_contour)(double* start);
    void (*cleanup)();
};
extern EdOffsetHost ed_offset_host;

enum { ED_OFFSET_COUNT_MAX = 8192 };

// The settings of command 62, kept while the program runs.
struct OffsetSettings {
    int32_t count;
    double distance;
    int32_t through;          // 0 by distance, 1 through a point
    int32_t existing;         // source: an existing contour (a group)
    int32_t fresh;            // source: a new contour from the boundary builder
    int32_t segment_only;     // single entity: only the picked segment of a polyline
    int32_t ready;            // the first values were set
};
extern OffsetSettings ed_offset_settings;

void ed_offset_contour();   // 62

// The settings dialog; sys_go_on cleared (inp_break or inp_back set) when
// it was left by Cancel or Back.
void ed_offset_dialog(double* distance, int32_t* segment_only, int32_t* existing, int32_t* fresh, int32_t* through,
                      int32_t* count);

// The copy of a polyline at distance d, to the left of its direction of
// travel (q 0) or to the right (q 1), in place.  A closed line stays
// closed.
void ed_offset_polyline(EntityRecord* e, double d, int q);

// A group whose head carries the outline of a chain: one point more than
// members plus one, and fewer members than a head keeps points for.
int ed_is_contour(const EntityNode* head);

// The copy of the contour under head_node, started at its member start:
// the copies are stored (not drawn) as the newest entities, in chain order
// (a closed contour's from the start member), and head (the contour's head
// record) gets their outline, which also tells the next copy whether the
// contour is closed.  fresh: the copies get the current colour, line type
// and level.
// 1; -1 when the copy cannot be made, with nothing of it left.
int ed_offset_group(int fresh, EntityRecord* head, EntityRecord* work, EntityNode* head_node, double d, int q,
                    EntityNode* start);
