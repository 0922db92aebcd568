// The Boolean commands and the programmatic entry points that combine two
// solids.  In every Boolean the first solid picked is the tool and the
// second the target, whose root becomes the root of the result.
#pragma once
#include "solid3d/model/sol_record.h"

struct BoolRequest {
    SolidRecord* target;
    SolidRecord* tool;
    int32_t kind;   // 0 difference, 1 union, 2 difference keeping a copy of the tool, 4 join
};

// What edge rounding hands over: flag bit 0x2 no feature point.
struct BoolToolWork {
    int32_t flags;
    int32_t kind;
    Point3D point;
    SolidRecord* tool;
    SolidRecord* target;
};

// The 3D input the commands use, filled by the 3D input when it starts.
// pick: 1 with the solid under the pointer, 0 when Esc (go-on cleared) or
// the step-back key (inp_back set) ended the pick.  select: the number of
// solids selected (marked selected), -1 on Esc; its options are those of
// sol_select (which keys the selection takes).  snap_feature: 1 with the
// point under the cursor on the given solid, 0 when there is none.  marker: a point marker of a type
// (returns its number), or with number non-zero and type -1 its removal.
struct BoolPickHost {
    int (*pick)(const char* prompt, SolidRecord** out);
    int (*select)(const char* prompt, int options);
    int (*snap_feature)(SolidRecord* solid, Point3D* point);
    int (*marker)(int number, int type, const Point3D* point);
};
extern BoolPickHost bool_pick_host;

void bool_command(int kind, int feature);
int bool_combine_pair(BoolRequest request);   // 0, -1 after message 3953
// The same for solids that are not shown, the parts of a stored
// representation as it is built: their display is not made.
int bool_combine_unshown(BoolRequest request);
int bool_apply_tool(const BoolToolWork* work);  // 0, -1
void bool_remove_operand_cmd();
SolidRecord* bool_copy_tool_tree(int kind, SolidRecord* tool);
void bool_free_part_chain(SolidRecord* chain);
void bool_highlight_combination(int on, SolidRecord* solid);
// The highlight taken off and the solid's rectangle drawn again, where no
// redraw of the whole view follows (a pick broken off, a question answered
// no).
void bool_highlight_clear(SolidRecord* solid);
// Fills the empty members with the 3D input's pick, selection, feature
// snap and markers.
void bool_pick_install();
