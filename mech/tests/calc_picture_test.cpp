// The scheme pictures of the calculation dialogs the build generates, each
// read back with the program's own drawing-file reader.
#include <string>

#include "files/dwb/tests/picture_check.h"
#include "mech/tests/calc_fixture.h"

namespace {

TEST(CalcPictures, EachDialogPictureIsADrawing)
{
    const char* names[] = {"key", "splineway", "pin", "screw", "circle", "h_circle", "ellipse",
                           "square", "rectangle", "hexagon", "ten_spring", "ext_spring", "beam",
                           "rro", "rkk", "rrr", "rkr", "rrh"};
    for (const char* name : names) expect_picture_drawing(build_path(std::string("calc/") + name + ".dwb"));
}

} // namespace
