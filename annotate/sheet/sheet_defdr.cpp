/*
 * Supplies the text of the default drawing from two built-in tables and hands the one matching the
 * current units to a writer installed in sheet_defdr_write_hook. The tables are static, so callers
 * of sheet_defdr_lines must neither free nor change what they get. While the hook is null,
 * sheet_defdr_default does nothing.
 */
#include "annotate/sheet/sheet_defdr.h"

#include "core/sys_paths.h"
#include "model2d/geo_kernel.h"

int (*sheet_defdr_write_hook)(const char* path, const char* const* lines, int count);

namespace {

// The header words (lines 1-7), the drawing values (8-14), the one level
// (15-16), the zoom request and the eight view memories (17-25), the spare
// values (26) and the zeros of the remaining view settings.
const char* const millimetre_lines[] = {
    "1 0 1 1 1", "1 1 2 0 0", "1 0 1 0 2", "2 5 1 0 0", "0 3 0 0 3", "1 0 0 0 0", "0 0 0 0 0",
    "1 1 430 307 3", "0 5 5 5 5", "50 50 3 3 -0.166", "0.666 0 0 30 -30", "0 1.7 7 1 3", "1.5 0 1 0 1",
    "0.5 0 0 0 0", "0", "1 1 0",
    "0 0 430 307", "0 0 430 307", "0 0 430 307", "0 0 430 307", "0 0 430 307", "0 0 430 307",
    "0 0 430 307", "0 0 430 307", "0 0 430 307",
    ".35 .35 .35 .35 .35 .35 .7 .35",
    "0 0 0 0", "0 0 0 0", "0 0 0 0", "0 0 0 0", "0 0 0 0", "0 0 0 0", "0 0 0 0", "0 0 0 0",
    "0 0 0 0 0 0 0 0"};

// Line for line the counterpart of millimetre_lines: the sheet is 16 x 10 instead of 430 x 307,
// and the fifth word of the first line, the unit flag, is 0 instead of 1.
const char* const inch_lines[] = {
    "1 0 1 1 0", "1 1 2 0 0", "1 0 0 0 0", "2 5 1 0 0", "0 1 0 0 1", "1 0 0 0 0", "0 0 0 0 0",
    "1 1 16 10 0.15", "0 0.2 0.2 0.2 0.2", "2 2 0.2 0.2 1", "45 0 0 30 -30", "0 1.7 0.35 0.05 0.05",
    "0.05 0 0 0 0", "0 0 0 0 0", "0", "1 1 0",
    "0 0 16 10", "0 0 16 10", "0 0 16 10", "0 0 16 10", "0 0 16 10", "0 0 16 10", "0 0 16 10",
    "0 0 16 10", "0 0 16 10",
    ".01335 .01335 .01335 .012335 .01335 .01335 .027 .01335",
    "0 0 0 0", "0 0 0 0", "0 0 0 0", "0 0 0 0", "0 0 0 0", "0 0 0 0", "0 0 0 0", "0 0 0 0",
    "0 0 0 0 0 0 0 0"};

// sheet_defdr_lines returns 35 as a literal for either table, so a line added to or lost from one
// of them must stop the build.
static_assert(sizeof millimetre_lines / sizeof *millimetre_lines == 35, "35 lines");
static_assert(sizeof inch_lines / sizeof *inch_lines == 35, "35 lines");

} // namespace

int sheet_defdr_lines(int millimetres, const char* const** lines)
{
    *lines = millimetres ? millimetre_lines : inch_lines;
    return 35;
}

void sheet_defdr_default()
{
    const char* const* lines;
    int n = sheet_defdr_lines(drw_header[DRW_HDR_UNITS], &lines);
    if (sheet_defdr_write_hook)
        sheet_defdr_write_hook(con_user_path("defdr.con"), lines, n);
}
