// Readers of the gear tables.
#include "mech/calc/gears/gear_tables.h"

#include "core/con_reader.h"
#include "mech/calc/calc_table.h"

namespace {

// Both variables are set to their unread marks anew for each row, so a value of the row before
// cannot pass for one that was not read. A read error ends the loop before the next row.
void read_value_series(int fd, GearTableRow* rows, int n)
{
    for (int i = 0; i < n && !con_error; ++i) {
        double v = calc_unread_real();
        int32_t s = CALC_UNREAD_INT;
        getcval(fd, "fd", &v, &s);
        calc_check_value(v);
        calc_check_value((int)s);
        rows[i].value = v;
        rows[i].series = s;
    }
}

void read_value(int fd, GearTableRow* rows, int n)
{
    for (int i = 0; i < n && !con_error; ++i) {
        double v = calc_unread_real();
        getcval(fd, "f", &v);
        calc_check_value(v);
        rows[i].value = v;
        // Single-column tables have no series; 0 keeps the field defined.
        rows[i].series = 0;
    }
}

} // namespace

const char* calc_gear_table_name(int kind)
{
    switch (kind) {
    case GEAR_TABLE_MODULES:
        return "014608.dat";
    case GEAR_TABLE_RATIOS:
        return "014622.dat";
    default:
        return "014610.dat";
    }
}

int calc_gear_table_load(const char* path, int kind, GearTableRow** rows, int* count)
{
    // The path is not compared with kind, so the caller must pair them, as calc_gear_table_name
    // does.
    return calc_table_load(path, kind == GEAR_TABLE_HELIX ? read_value : read_value_series, rows, count);
}
