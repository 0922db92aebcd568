// 3D output: the solid-description nodes, collected during the body's run and
// written newest first when it returns.
#include "partprog/runtime/part_internal.h"

#include <cstdlib>

// Keeps the solid nodes of a 3D run in one linked list and turns it into the output file. The
// contour, solid, placement, axis-swap and combine calls all go through node_new, which stamps the
// current solid_class and pushes the node at the head. Nodes refer to each other by number, not by
// pointer: contour pieces carry contour_count, and later calls name a solid by the id that
// solid_from_contour returned. nodes_write then walks the list from the head and frees each node
// once it is written.
SolidNode* node_list = nullptr;
int32_t solid_class = 1;
int32_t solid_class_flags = 1;
int32_t contour_open = 0;
int32_t contour_count = 0;
int32_t solid_count = 0;

void nodes_reset()
{
    nodes_free();
    solid_class = 1;
    solid_class_flags = 1;
    contour_open = 0;
    contour_count = 0;
    solid_count = 0;
}

// Also takes a half-built node: part_alloc zeroes the node, so an array that was not needed or not
// obtained is null, and free accepts null.
static void node_free(SolidNode* n)
{
    free(n->doubles);
    free(n->ints);
    free(n);
}

void nodes_free()
{
    while (node_list) {
        SolidNode* next = node_list->next;
        node_free(node_list);
        node_list = next;
    }
}

void set_solid_class(int c)
{
    solid_class = c;
    // Classes only accumulate: setting 2 and then 4 leaves 1 | 2 | 4 = 7, even if no node was made
    // while 2 was current.
    solid_class_flags |= c;
}

SolidNode* node_new(int n_ints, int n_doubles, int type)
{
    // Nodes of a 2D run would never be written: none is made.
    if (part_mode == 0 || part_out_of_memory || n_ints < 0 || n_doubles < 0) return nullptr;
    SolidNode* n = (SolidNode*)part_alloc(sizeof(SolidNode));
    if (!n) return nullptr;
    n->type = type;
    n->cls = solid_class;
    n->n_doubles = n_doubles;
    n->n_ints = n_ints;
    if (n_doubles > 0) n->doubles = (double*)part_alloc(sizeof(double) * (size_t)n_doubles);
    if (n_ints > 0) n->ints = (int32_t*)part_alloc(sizeof(int32_t) * (size_t)n_ints);
    // One test covers both arrays, since part_out_of_memory stays set once an allocation has
    // failed. The node is linked in only after this point, so the list holds complete nodes only.
    if (part_out_of_memory) {
        node_free(n);
        return nullptr;
    }
    n->next = node_list;
    node_list = n;
    return n;
}

// A node whose values are not all finite is refused before it is made.
static bool values_ok(const double* v, int n, const char* what)
{
    if (part_all_finite(v, n)) return true;
    // In 2D mode no node would be made anyway, so nothing is counted or logged as refused.
    if (part_mode != 0) part_refuse(what);
    return false;
}

int contour_begin()
{
    contour_open = 1;
    // The id advances in 2D mode too, so a body gets the same numbers in both modes.
    return ++contour_count;
}

void contour_end()
{
    contour_open = 0;
}

void contour_polyline(int n, const double* xy)
{
    if (!contour_open || n < 0 || !values_ok(xy, 2 * n, "contour polyline with a non-finite point"))
        return;
    SolidNode* node = node_new(2, 2 * n, NODE_CONTOUR_POLYLINE);
    if (!node) return;
    node->ints[0] = contour_count;
    node->ints[1] = n;
    if (n > 0) memcpy(node->doubles, xy, sizeof(double) * 2 * (size_t)n);
}

void contour_arc(const double* arc)
{
    if (!contour_open || !values_ok(arc, 5, "contour arc with a non-finite value")) return;
    SolidNode* node = node_new(1, 5, NODE_CONTOUR_ARC);
    if (!node) return;
    node->ints[0] = contour_count;
    memcpy(node->doubles, arc, sizeof(double) * 5);
}

int solid_from_contour(int kind, int contour_id, double value, int colour)
{
    // The id is used up before any check. If the first solid is refused, it still returns 1 and
    // the next one gets 2, so the ids a body holds keep their meaning.
    solid_count++;
    // Must precede the finite check: a full revolution ignores its value, so a NaN passed with
    // kind 1 does not refuse the solid.
    if (kind == 1) value = 0.0;
    if (colour < 1 || colour > 9) colour = 1;
    if (!values_ok(&value, 1, "solid with a non-finite value")) return solid_count;
    SolidNode* node = node_new(4, 1, NODE_SOLID);
    if (node) {
        node->ints[0] = solid_count;
        node->ints[1] = kind;
        node->ints[2] = contour_id;
        node->ints[3] = colour;
        node->doubles[0] = value;
    }
    return solid_count;
}

void solid_place(int solid_id, double a1, double a2, double a3, double tx, double ty, double tz)
{
    const double v[6] = {a1, a2, a3, tx, ty, tz};
    if (!values_ok(v, 6, "placement with a non-finite value")) return;
    SolidNode* node = node_new(1, 6, NODE_PLACE);
    if (!node) return;
    node->ints[0] = solid_id;
    memcpy(node->doubles, v, sizeof v);
}

static int axis_number(char a)
{
    switch (a) {
    case 'x': case 'X': return 1;
    case 'y': case 'Y': return 2;
    case 'z': case 'Z': return 3;
    default: return 0;
    }
}

void solid_swap_axes(int solid_id, char axis1, char axis2)
{
    int a = axis_number(axis1), b = axis_number(axis2);
    if (!a || !b) return;
    SolidNode* node = node_new(3, 0, NODE_SWAP_AXES);
    if (!node) return;
    node->ints[0] = solid_id;
    node->ints[1] = a;
    node->ints[2] = b;
}

void solid_combine(int op, int target_id, int tool_id)
{
    SolidNode* node = node_new(3, 0, NODE_COMBINE);
    if (!node) return;
    node->ints[0] = op;
    node->ints[1] = target_id;
    node->ints[2] = tool_id;
}

void nodes_write()
{
    FILE* f = part_output_begin();
    // The list is dropped even when no file can be opened.
    if (!f) {
        nodes_free();
        return;
    }
    uint8_t head[16];
    le_put_i32(head, solid_class_flags);
    fwrite(head, 1, 4, f);
    while (node_list) {
        // A polyline of 4 points has 8 doubles and 2 ints, so it takes 16 + 64 + 8 = 88 bytes.
        SolidNode* n = node_list;
        uint8_t* p = head;
        p = le_put_i32(p, n->type);
        p = le_put_i32(p, n->cls);
        p = le_put_i32(p, n->n_doubles);
        le_put_i32(p, n->n_ints);
        fwrite(head, 1, 16, f);
        uint8_t v[8];
        for (int i = 0; i < n->n_doubles; i++) {
            le_put_f64(v, n->doubles[i]);
            fwrite(v, 1, 8, f);
        }
        for (int i = 0; i < n->n_ints; i++) {
            le_put_i32(v, n->ints[i]);
            fwrite(v, 1, 4, f);
        }
        // The head moves on before the node is freed, so node_list never points at released
        // memory.
        node_list = n->next;
        node_free(n);
    }
    // The end marker has the size of a node head, and its type 0 is not a SolidNodeType value.
    memset(head, 0, sizeof head);
    fwrite(head, 1, 16, f);
    part_output_commit(f);
}
