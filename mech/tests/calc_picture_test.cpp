// The scheme pictures the build generates, read back with the program's own
// drawing-file reader: each is a drawing of lines, arcs and texts whose saved
// view holds all of it.
#include <cstring>
#include <string>

#include "core/util_pack.h"
#include "files/dwb/dwb_layout.h"
#include "mech/tests/calc_fixture.h"

namespace {

TEST(CalcPictures, EachDialogPictureIsADrawing)
{
    const char* names[] = {"key", "splineway", "pin", "screw", "circle", "h_circle", "ellipse",
                           "square", "rectangle", "hexagon", "ten_spring", "ext_spring", "beam",
                           "rro", "rkk", "rrr", "rkr", "rrh"};
    static unsigned char scratch[FIO_COORDS_SCRATCH];
    static EntityRecord rec;
    for (const char* name : names) {
        std::string path = build_path(std::string("calc/") + name + ".dwb");
        DwbReader r;
        ASSERT_EQ(dwb_open_read(&r, path.c_str()), 1) << path;
        int32_t stored = 0, header[DWB_HEADER_WORDS];
        double values[DWB_VALUE_COUNT];
        ASSERT_EQ(dwb_read_magic(&r, &stored), 1) << name;
        EXPECT_EQ(r.swap, 0);
        ASSERT_TRUE(dwb_read_header(&r, header) && dwb_read_values(&r, values) && dwb_skip_conslines(&r, header) &&
                    dwb_skip_levels(&r, header))
            << name;
        EXPECT_EQ(header[4], 1) << name << ": millimetres";
        float view[76];
        ASSERT_EQ(dwb_take(&r, view, sizeof view), 1) << name;
        double x0 = view[0], y0 = view[1], x1 = view[2], y1 = view[3];
        ASSERT_LT(x0, x1);
        ASSERT_LT(y0, y1);
        int lines = 0, arcs = 0, texts = 0, got;
        while ((got = dwb_read_chunk(&r, scratch, &rec)) > 0) {
            int type = rec.type & ENT_TYPE_MASK;
            double x = rec.reals[0], y = rec.reals[1];
            if (type == ENT_LINE) ++lines;
            else if (type == ENT_ARC) ++arcs;
            else if (type == ENT_TEXT) {
                ++texts;
                EXPECT_EQ(rec.n_text, rec.ints[2]);
                EXPECT_EQ(rec.text[rec.n_text - 1], 0);
            } else
                ADD_FAILURE() << name << ": entity type " << type;
            EXPECT_TRUE(x >= x0 && x <= x1 && y >= y0 && y <= y1) << name << ": " << x << ", " << y;
        }
        EXPECT_EQ(got, 0) << name << ": the chunks end with the end chunk";
        EXPECT_EQ(r.remaining, 0) << name << ": nothing after the end chunk";
        EXPECT_GT(lines, 0) << name;
        EXPECT_GT(texts, 0) << name;
        dwb_close_read(&r);
    }
}

} // namespace
