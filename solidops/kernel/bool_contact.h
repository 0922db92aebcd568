// The interference contact test on two solids sharing one vertex pool, with
// the kernel's tolerances set as for a Boolean.
#pragma once
#include "solidops/kernel/bool_kernel.h"

// One pair of analytic surfaces found lying on each other.
struct ContactPair {
    int32_t group[2];   // face groups of the two mesh faces
    int32_t owner[2];   // own ids of their owner solids
    ContactPair* next;
};

// The pool root's own vertices (those before the partner's); 0: all.
extern int32_t bool_contact_own_vertices;

// 0 no segment, 1 segments recorded, 2 every in-use vertex of the pool
// root's own solid lies on a discarded contact.
int bool_contact_test(BoolFaceSet* a, BoolFaceSet* b, SolidRecord* root);
int bool_pair_recorded(const ContactPair* list, const MeshFace* f, const MeshFace* g);   // 0 recorded
int bool_segment_on_contact(const ContactPair* list, const IsectSegment* s, SolidRecord* root, int list_flag);
void bool_contact_pairs_free(ContactPair* list);
ContactPair* bool_contact_pair_new(ContactPair* list, const MeshFace* f, const MeshFace* g);
// 1 inside, 0 outside, -1 on the boundary; plane 0 (x, y), 1 (z, x), 2 (y, z).
int bool_point_in_face(const MeshFace* face, const Point3D* vertices, const Point3D* p, int plane);
int bool_point_in_loop_3d(const int32_t* loop, int n, const Point3D* p, const Point3D* vertices, int plane);

// Of the interference check: appends to a result list (0 segment, 1 inside
// point, 2 identical point, 3 locator point); the new count.
int bool_interf_record(const Point3D* a, const Point3D* b, int list, int32_t id);
// 1 or 2 when the faces lie on one surface of revolution (2: normals the
// same way), else 0.
int bool_interf_coaxial(const MeshFace* fa, const MeshFace* fb, const Point3D* points_a, const Point3D* points_b);
