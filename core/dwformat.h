// Drawing format file "dwformat.con": paper formats and borders, dimension
// prefix texts, the saved dimension and title-block settings and one weld
// option.  Read once at start-up, rewritten whole by its editors and at quit.
//
// Owns the values below.  Promises: the counts stay within 0..31 and every
// size and border read lies in its range; the writer's file reads back as
// the same values (to the six digits of "%g").
#pragma once
#include <cstdint>

enum { SHEET_FORMATS_MAX = 32, SHEET_NAME_MAX = 29 };

struct SheetFormat {
    char name[SHEET_NAME_MAX + 1];
    double width, height;
};

struct SheetFormatList {
    int32_t count;
    SheetFormat formats[SHEET_FORMATS_MAX];
};

struct DimSettingsSaved {
    int32_t ints_a[5], ints_b[3], ints_c[3], ints_d[2];
    double reals[4][4];
    double reals_last[2];
};

struct TitleBlockSaved {
    int32_t ints[6];
    double reals_a[4];
    double reals_b[5];
};

extern uint8_t sheet_list_choice;
extern SheetFormatList sheet_formats_metric;
extern double sheet_border_metric;
extern SheetFormatList sheet_formats_inch;
extern double sheet_border_inch;
extern uint8_t sheet_border_on;
extern char dim_prefix_texts[3][SHEET_NAME_MAX + 1];
extern uint8_t dim_prefix_flags[3];
extern DimSettingsSaved dim_settings_saved;
extern TitleBlockSaved sheet_title_block_saved;
extern int32_t weld_type3_option;

// Built-in values, then the file; the first faulty line ends the reading
// and everything after it keeps its built-in value.
void con_read_dwformat();
// Writes the file from the current values; -1 when it cannot be created or
// a write failed (logged with the path), else 0.
int con_write_dwformat();
