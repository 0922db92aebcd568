/*
 * Reads and writes a template as text, and finds and places the drawing that holds its frame.
 * Lengths are millimetres in the file and in the drawing's unit in memory, so reader and writer
 * apply inverse factors and must go through a field's values in the same order. Sheet lengths
 * become drawing lengths by division by the sheet scale.
 */
#include "catalog/attributes/cat_template.h"

#include <cstdio>
#include <cstring>
#include <io.h>

#include "catalog/attributes/cat_files.h"
#include "core/con_reader.h"
#include "core/sys_paths.h"
#include "files/formats/dwb_block.h"
#include "model2d/ent_store.h"
#include "core/fio_writer.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "model2d/geo_kernel.h"
#include "model2d/view_map.h"

double cat_sheet_scale()
{
    double s = drw_values[DRW_VAL_SCALE];
    // Callers divide by the result, so a scale of zero or below is replaced by 1.
    return s > 0 ? s : 1.0;
}

std::string cat_template_frame(const char* template_path)
{
    std::string path = template_path ? template_path : "";
    const size_t slash = path.find_last_of("\\/");
    const size_t dot = path.rfind('.');
    // A dot counts as the start of the extension only behind the last slash: "a.b\plan" keeps its
    // whole path as stem, while "a.b\plan.ims" gives the stem "a.b\plan" and the base "plan".
    const std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
    const std::string base = slash == std::string::npos ? stem : stem.substr(slash + 1);
    if (base.empty()) return "";
    const std::string beside = stem + ".dwb";
    if (_access(beside.c_str(), 4) == 0) return beside;
    if (sys_lib_dir[0]) {
        // The folder is joined without a separator, so sys_lib_dir has to end in one.
        const std::string shipped = std::string(sys_lib_dir) + "cfg\\" + base + ".dwb";
        if (_access(shipped.c_str(), 4) == 0) return shipped;
    }
    return "";
}

bool cat_place_frame(const std::string& frame, const double* origin)
{
    // No frame counts as success and uses up no undo step.
    if (frame.empty()) return true;
    FileMerge m = {};
    m.form = FILE_FORM_DWB;
    m.place = 1;
    m.convert = 1;
    m.base_x = origin[0];
    m.base_y = origin[1];
    m.sheet_scale = 1.0 / cat_sheet_scale();
    ++ent_undo_step;
    return file_merge_read(frame.c_str(), &m) != 0;
}

TemplateField cat_template_field_new()
{
    TemplateField f = {};
    f.flags = 1;
    f.colour = 1;
    f.font = 2;
    f.height = drw_is_inch() ? 3.0 / 25.4 : 3.0;
    f.width_factor = 1.0;
    return f;
}

std::string cat_template_name(const char* path)
{
    std::string n = cat_after_backslash(path);
    // The dot is searched behind the last backslash, and only the last one cuts: "plan.v2.ims"
    // gives "plan.v2".
    size_t dot = n.rfind('.');
    if (dot != std::string::npos) n.erase(dot);
    return n;
}

int cat_ims_read(const char* path, Template* out)
{
    CatReaderSave saved;
    int fd = cat_read_path(path, 32768, &saved);
    // On this path *out is left untouched; it is assigned only at the end.
    if (fd < 0) return 0;
    Template t;
    char line[CON_LINE_SIZE], text[CON_LINE_SIZE];
    int pos = 0;
    // The title and the field names are whole lines (as con_text_line
    // wrote them).
    con_read_line(1, fd, line);
    t.title = con_error ? "" : con_line_text(line);
    int32_t placed = 0;
    con_read_line(1, fd, line);
    pos = 0;
    con_field_int(line, &pos, ';', &placed);
    t.placed = placed == 0 ? 0 : 1;
    double k = drw_is_inch() ? 1.0 / 25.4 : 1.0;
    int32_t ints[3] = {0, 0, 0};
    double reals[10] = {};
    while (!con_error && (int)t.fields.size() < CAT_IMS_FIELDS_MAX) {
        con_read_line(1, fd, line);
        // Copied because the next read reuses line. A field takes three lines: name, integers,
        // reals.
        snprintf(text, sizeof text, "%s", con_error ? "" : con_line_text(line));
        con_read_line(1, fd, line);
        pos = 0;
        for (int32_t& v : ints) con_field_int(line, &pos, ';', &v);
        con_read_line(1, fd, line);
        pos = 0;
        for (double& v : reals) con_field_real(line, &pos, ';', &v);
        // Leaves before the field is stored, so a record cut short is dropped, while the fields
        // before it are kept and the result is still 1.
        if (con_error) break;
        TemplateField f = {};
        cat_copy_name(f.name, text);
        f.flags = ints[0], f.colour = ints[1], f.font = ints[2];
        // A value that is no finite number within the sheet (a million
        // millimetres either way) takes the default of a new field; so does
        // a height or width factor that is not above 0.
        static const double defaults[10] = {0, 0, 3.0, 0, 0, 1.0, 0, 0, 0, 0};
        for (int j = 0; j < 10; j++) {
            // Checked before scaling, since bounds and defaults are in millimetres. A height of 0
            // becomes 3.0, which in an inch drawing is then stored as about 0.118.
            const double lo = j == 2 || j == 5 ? 1e-9 : -CAT_IMS_REAL_MAX;
            if (!con_real_within(reals[j], lo, CAT_IMS_REAL_MAX)) reals[j] = defaults[j];
        }
        f.x = reals[0] * k, f.y = reals[1] * k, f.height = reals[2] * k;
        f.angle = reals[3], f.slant = reals[4], f.width_factor = reals[5];
        f.box_x1 = reals[6] * k, f.box_y1 = reals[7] * k, f.box_x2 = reals[8] * k, f.box_y2 = reals[9] * k;
        t.fields.push_back(f);
    }
    cat_read_end(fd, saved);
    *out = t;
    return 1;
}

int cat_ims_write(const char* path, const Template& t)
{
    if (cat_text_begin(path) != 0) return 0;
    for (int n = MSG_SPAN(4367, 3); n <= 4369; n++) con_write_msg_line(n);
    fio_text_newline(fio_out_fd, 0);
    con_write_text_line(t.title.c_str());
    con_write_fmt("%d", t.placed);
    fio_text_newline(fio_out_fd, 0);
    for (int n = MSG_SPAN(4370, 8); n <= 4377; n++) con_write_msg_line(n);
    fio_text_newline(fio_out_fd, 0);
    // The inverse of the reader's factor; angle, slant and width factor are no lengths and stay
    // unscaled.
    double k = drw_is_inch() ? 25.4 : 1.0;
    for (const TemplateField& f : t.fields) {
        con_write_text_line(f.name);
        con_write_fmt("%d;%d;%d", f.flags, f.colour, f.font);
        // The reader takes these values by position, so their order is part of the format. %g
        // keeps six significant digits: 123.4567 is written as 123.457.
        con_write_fmt("%g;%g;%g;%g;%g;%g;%g;%g;%g;%g", f.x * k, f.y * k, f.height * k, f.angle, f.slant,
                      f.width_factor, f.box_x1 * k, f.box_y1 * k, f.box_x2 * k, f.box_y2 * k);
        fio_text_newline(fio_out_fd, 0);
    }
    return cat_text_end(path) == 0 ? 1 : 0;
}
