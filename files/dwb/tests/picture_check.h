// The check of a dialog picture the build generates, read back with the
// program's own drawing-file reader: a drawing in millimetres of lines, arcs
// and texts whose saved view holds all of it, ended by the end chunk.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/util_pack.h"
#include "files/dwb/dwb_layout.h"
#include "model2d/ent_model.h"

inline void expect_picture_drawing(const std::string& path)
{
    SCOPED_TRACE(path);
    static unsigned char scratch[FIO_COORDS_SCRATCH];
    static EntityRecord rec;
    DwbReader r;
    ASSERT_EQ(dwb_open_read(&r, path.c_str()), 1);
    int32_t stored = 0, header[DWB_HEADER_WORDS];
    double values[DWB_VALUE_COUNT];
    ASSERT_EQ(dwb_read_magic(&r, &stored), 1);
    EXPECT_EQ(r.swap, 0);
    ASSERT_TRUE(dwb_read_header(&r, header) && dwb_read_values(&r, values) && dwb_skip_conslines(&r, header) &&
                dwb_skip_levels(&r, header));
    EXPECT_EQ(header[4], 1) << "millimetres";
    float view[76];
    ASSERT_EQ(dwb_take(&r, view, sizeof view), 1);
    double x0 = view[0], y0 = view[1], x1 = view[2], y1 = view[3];
    ASSERT_LT(x0, x1);
    ASSERT_LT(y0, y1);
    int lines = 0, texts = 0, got;
    while ((got = dwb_read_chunk(&r, scratch, &rec)) > 0) {
        int type = rec.type & ENT_TYPE_MASK;
        double x = rec.reals[0], y = rec.reals[1];
        if (type == ENT_LINE) ++lines;
        else if (type == ENT_TEXT) {
            ++texts;
            EXPECT_EQ(rec.n_text, rec.ints[2]);
            EXPECT_EQ(rec.text[rec.n_text - 1], 0);
        } else if (type != ENT_ARC)
            ADD_FAILURE() << "entity type " << type;
        EXPECT_TRUE(x >= x0 && x <= x1 && y >= y0 && y <= y1) << x << ", " << y;
    }
    EXPECT_EQ(got, 0) << "the chunks end with the end chunk";
    EXPECT_EQ(r.remaining, 0) << "nothing after the end chunk";
    EXPECT_GT(lines, 0);
    EXPECT_GT(texts, 0);
    dwb_close_read(&r);
}
