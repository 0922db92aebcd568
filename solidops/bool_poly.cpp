// The neighbour face across an edge and the rotation that turns a direction
// onto the z axis, shared by the Boolean kernel and its neighbours.
#include <cmath>

#include "model2d/geo_kernel.h"
#include "solid3d/input/sol_move_xf.h"
#include "solidops/kernel/bool_kernel.h"

int bool_face_of_edge(int mode, MeshFace* face, int32_t first, int32_t second, MeshFace** out,
                      SolidRecord* solid)
{
    *out = nullptr;
    BoolWork* idx = solid->bool_work;
    if (!idx || first < 0 || second < 0 || first >= solid->vertex_count ||
        second >= solid->vertex_count)
        return -1;
    if (mode == 0 && bool_map_count(solid) > 0 && solid->bool_pairs) {
        int32_t* ends[2] = {&first, &second};
        for (int32_t* e : ends) {
            if (!(solid->vertex_marks[*e] & BV_MERGED_INTO)) continue;
            for (int i = 0; i < bool_map_count(solid); i++)
                if (solid->bool_pairs[2 * i + 1] == *e) {
                    *e = solid->bool_pairs[2 * i];
                    break;
                }
        }
    }
    // Both asked for before either list is read: making the index whole
    // moves the lists.
    if (!bool_faces_round(solid, first) || !bool_faces_round(solid, second)) return -1;
    const BoolWork& a = solid->bool_work[first];
    const BoolWork& b = solid->bool_work[second];
    for (int i = 0; i < a.count; i++) {
        MeshFace* f = a.faces[i];
        if (f == face) continue;
        for (int j = 0; j < b.count; j++)
            if (b.faces[j] == f) {
                *out = f;
                return 0;
            }
    }
    return -1;
}

// 1 and the axis and angle of the rotation taking direction onto +z; 0 when
// there is nothing to turn (already parallel, or a null vector).
static int align_rotation(const Point3D* direction, Point3D* axis, double* angle)
{
    const Point3D z = {0.0, 0.0, 100.0};
    int r = sol_rotation_between(direction, &z, axis, angle);
    if (r == 1 || r == -1) return 0;
    if (r == 2) *angle = 3.14159265358979323846;
    return 1;
}

void bool_align_points(const Point3D* direction, Point3D* points, int count)
{
    Point3D axis;
    double angle = 0.0;
    if (!align_rotation(direction, &axis, &angle)) return;
    Transform3D xf;
    sol_xf_axis_angle(&xf, &axis, angle);
    sol_xf_apply(points, &xf, count);
}

static double clamp_unit(double v)
{
    // Components beyond one by rounding only.
    if (v > 1.0) return 1.0;
    if (v < -1.0) return -1.0;
    return v;
}

int bool_align_rotation_row(const Point3D* direction, double* out)
{
    Point3D axis;
    double angle = 0.0;
    if (!align_rotation(direction, &axis, &angle)) return 0;
    double len = sol_vec_length(axis.x, axis.y, axis.z);
    if (len <= 0.0) return 0;
    double kx = clamp_unit(axis.x / len), ky = clamp_unit(axis.y / len), kz = clamp_unit(axis.z / len);
    double c = cos(angle), s = sin(angle);
    out[0] = kz * kx * (1.0 - c) - s * ky;
    out[1] = kz * ky * (1.0 - c) + s * kx;
    out[2] = c + kz * kz * (1.0 - c);
    return 1;
}

