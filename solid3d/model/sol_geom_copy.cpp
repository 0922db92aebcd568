/*
 * Makes deep copies of a solid's geometry and of profile element lists, and frees those lists and
 * a solid's edge list. The vertex, surface and frame point counts of a copied solid drop to 0 when
 * their array could not be copied. Profile elements come from prof_elem_new with their points in
 * the record's own allocation, which prof_elems_free must tell apart from points allocated
 * separately.
 */
#include <cstdlib>
#include <cstring>

#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/view/edge_list.h"

template <typename T> static T* copy_array(const T* src, int n)
{
    if (!src || n <= 0) return nullptr;
    T* d = (T*)malloc((size_t)n * sizeof(T));
    if (d) memcpy(d, src, (size_t)n * sizeof(T));
    return d;
}

// Overwrites the pointers in dst without freeing them, so dst must not own such arrays yet. Flag 1
// leaves out the vertices, flag 2 the faces; what is left out keeps the value dst had. A reduced
// source gives only frame points.
void sol_copy_geometry(SolidRecord* dst, const SolidRecord* src, int flags)
{
    bool reduced = (src->edit_flags & SOL_ED_REDUCED) != 0;
    if (!(flags & 1) && !reduced) {
        dst->vertices = copy_array(src->vertices, src->vertex_count);
        dst->vertex_marks = copy_array(src->vertex_marks, src->vertex_count);
        dst->vertex_count = dst->vertices ? src->vertex_count : 0;
    }
    if (!reduced) {
        dst->surfaces = copy_array(src->surfaces, src->surface_count);
        dst->surface_count = dst->surfaces ? src->surface_count : 0;
    }
    int nf = src->frame_point_count;
    // Of 20 frame points a reduced source hands on the first 8, of 5 all 5.
    if (reduced && nf > 8) nf = 8;
    dst->frame_points = copy_array(src->frame_points, nf);
    dst->frame_point_count = dst->frame_points ? nf : 0;
    if (!(flags & 2) && !reduced) mesh_faces_copy(0, dst, src, nullptr, nullptr);
}

// The room for the points of an element of prof_elem_new, right after its
// record: a model holds thousands of elements of two points, and reading or
// copying one costs one allocation instead of two.  No allocation of its
// own can begin there, where the record's allocation has not yet ended.
static Pt2* own_room(ProfileElement* e) { return (Pt2*)(e + 1); }

ProfileElement* prof_elem_new(int n_points)
{
    size_t n = n_points > 0 ? (size_t)n_points : 0;
    ProfileElement* e = (ProfileElement*)calloc(1, sizeof(ProfileElement) + n * sizeof(Pt2));
    if (e && n) e->points = own_room(e);
    return e;
}

// Each copy goes in front of the one before, so elements 1, 2, 3 come out as 3, 2, 1.
void prof_elems_copy(ProfileElement** out, const ProfileElement* list)
{
    ProfileElement* head = nullptr;
    for (const ProfileElement* e = list; e; e = e->next) {
        int n = e->kind == PROF_POLYLINE && e->points ? e->n_points : 0;
        ProfileElement* c = prof_elem_new(n);
        if (!c) break;
        c->id = e->id;
        c->kind = e->kind;
        if (e->kind == PROF_POLYLINE) {
            c->n_points = e->n_points;
            if (n > 0) memcpy(c->points, e->points, (size_t)n * sizeof(Pt2));
        } else if (e->kind == PROF_ARC) {
            c->arc = copy_array(e->arc, e->arc ? 1 : 0);
        } else if (e->kind == PROF_CURVE) {
            c->curve_info1 = e->curve_info1;
            c->curve_info2 = e->curve_info2;
            c->n_ctrl = e->n_ctrl;
            c->n_poly = e->n_poly;
            c->ctrl = copy_array(e->ctrl, e->n_ctrl);
            c->poly = copy_array(e->poly, e->n_poly);
        }
        c->next = head;
        head = c;
    }
    *out = head;
}

void prof_elems_free(ProfileElement* list)
{
    while (list) {
        ProfileElement* next = list->next;
        // Points in the record's own room go with the record; handing them to free would corrupt
        // the heap.
        if (list->points != own_room(list)) free(list->points);
        free(list->arc);
        free(list->ctrl);
        free(list->poly);
        free(list);
        list = next;
    }
}

void sol_free_edge_list(SolidRecord* solid)
{
    EdgeList* e = solid->edges;
    if (e) {
        free(e->surfaces);
        free(e->edges);
        free(e->pixels);
        free(e->flags);
        for (int i = 0; i < e->n_faces && e->faces; i++) {
            free(e->faces[i].pixels);
            free(e->faces[i].states);
        }
        free(e->faces);
        free(e);
    }
    solid->edges = nullptr;
    // Cleared even when there was no list to free.
    solid->display_flags &= ~SOL_DSP_LOW_BITS;
}
