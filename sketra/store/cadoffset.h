// cadoffset: outlines at a distance around one entity: two concentric
// copies of an arc or circle, and around a line or polyline one closed
// outline with rounded ends and outer corners and mitred inner corners.
// The entity itself is not changed; an inner copy that would have no
// radius left is not made.
#pragma once
#include <cstdint>

#include "sketra/store/cadfile.h"

void OffsetEntity(int32_t start_index, int32_t distance);
// vertices: a list in the appenders' form (count = vertices + 1).
void OffsetPolyline(const VertexList& vertices, int32_t distance);
