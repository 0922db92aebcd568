// Drawing templates (".ims"): the fields that describe a drawing, such as
// the items of a title block, each with its value type and role and, in a
// placed template, the position, height and box of its value text.  The
// reader and writer of the file (lengths in millimetres in the file), the
// template editor of command 147 and the template list of command 209.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TemplateField {
    char name[80];
    int32_t flags;
    int32_t colour;
    int32_t font;
    double x, y;
    double height;
    double angle;
    double slant;
    double width_factor;
    double box_x1, box_y1;
    double box_x2, box_y2;
};

enum {
    CAT_IMS_FIELDS_MAX = 371,     // fields the reader takes
    CAT_IMS_REAL_MAX = 1000000,   // the reader's bound of a field's reals (millimetres)
    CAT_TITLE_MAX = 179,
    TEMPLATE_MARK_BASE = 32000,   // preview marker of field i: this + i
};

struct Template {
    std::string title;
    int placed = 0;
    std::vector<TemplateField> fields;
    std::string frame;   // the drawing of the frame lines and captions, empty when none
};

// The drawing that holds a placed template's frame lines and captions: the
// drawing file (".dwb") of the template's name beside the template, else in
// the installation's "cfg" folder (where the shipped templates come from
// when a configuration copy is used); empty when there is none.
std::string cat_template_frame(const char* template_path);
// Adds the frame drawing to the drawing with its origin at the template's
// origin, drawn at the sheet scale as the values are, as one undo step;
// false when the drawing could not be read (said already).
bool cat_place_frame(const std::string& frame, const double* origin);

// The drawing's scale (paper length per drawing unit): positions in a
// template are (point - origin) x this, drawn at origin + value / this.
double cat_sheet_scale();
// A new field with the defaults of a drawing of the current unit.
TemplateField cat_template_field_new();
// 1 with the template read, 0 when the path cannot be read.
int cat_ims_read(const char* path, Template* out);
// 1 written, 0 when it cannot be (the previous file kept).
int cat_ims_write(const char* path, const Template& t);
// The template's name: the path after its last '\' without its extension.
std::string cat_template_name(const char* path);

// The template editor, command 147.
void cat_template_edit_cmd();
// The template list editor, command 209.
void cat_template_list_cmd();
