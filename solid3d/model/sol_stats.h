// What the 3D model of the current drawing holds, counted and shown.
#pragma once
#include <cstdint>

struct SolidModelCounts {
    int32_t solids;    // solids a user sees: single ones and combinations
    int32_t records;   // every record of the solid list
    int32_t part_links;
    int32_t groups[5];   // named, identical copies, merged, links, part definitions
};

void sol_model_counts(SolidModelCounts* out);
// Command 431.
void sol_cmd_statistics();
