// The 3D input behind the combined-solid commands: the pick of one solid,
// the selection of several, the feature snap on a picked solid and the
// point markers of the 3D view.
#include "core/con_reader.h"
#include "solid3d/input/sol_hover.h"
#include "solid3d/input/sol_point.h"
#include "solid3d/input/sol_select.h"
#include "solid3d/model/sol_record.h"
#include "solidops/bool_cmd.h"

namespace {

int pick(const char* prompt, SolidRecord** out)
{
    sol_pick(prompt, out, 0, 0);
    return *out && sys_go_on ? 1 : 0;
}

int select(const char* prompt, int options)
{
    sol_select(prompt, options, 0, 0);
    return sys_go_on ? sol_selected_count : -1;
}

// The nearest point of the edge under the pointer, on the picked solid.
int snap_feature(SolidRecord* solid, Point3D* point)
{
    int px = v3d_pointer_px[0], py = v3d_pointer_px[1];
    sol_hover_edge(px, py, 1);
    SolidRecord* hovered = sol_hover.solid;
    if (!hovered || sol_root_of(hovered) != sol_root_of(solid)) return 0;
    double x, y, z;
    if (!sol_snap_feature('o', &x, &y, &z, px, py)) return 0;
    *point = Point3D{x, y, z};
    return 1;
}

int marker(int number, int type, const Point3D* point)
{
    if (type < 0) return v3d_marker(number, 0, 0, nullptr);
    return v3d_marker(0, 1, type, point);
}

}  // namespace

void bool_pick_install()
{
    if (!bool_pick_host.pick) bool_pick_host.pick = pick;
    if (!bool_pick_host.select) bool_pick_host.select = select;
    if (!bool_pick_host.snap_feature) bool_pick_host.snap_feature = snap_feature;
    if (!bool_pick_host.marker) bool_pick_host.marker = marker;
}
