// The gear tables of the data directory: standard modules ("014608.dat"),
// standard ratios ("014622.dat"), both a value and a series a row, and helix
// angles in common use ("014610.dat"), one value a row.
#pragma once

struct GearTableRow {
    double value;
    int series;
};

enum GearTableKind { GEAR_TABLE_MODULES = 0, GEAR_TABLE_RATIOS = 1, GEAR_TABLE_HELIX = 2 };

// File name of a table kind.
const char* calc_gear_table_name(int kind);
// Loads a table from path (a calc_table_load status); free with calc_table_free.
int calc_gear_table_load(const char* path, int kind, GearTableRow** rows, int* count);
