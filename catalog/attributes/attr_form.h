// The name and attributes of an inserted part as one form: the part dialog
// fills it, the insertion turns it into the attributes of the placed block
// (or the attribute list of a solid).
#pragma once
#include <cstdint>
#include <vector>

enum { ATTR_FORM_TEXT_SIZE = 180 };

struct AttributeFormField {
    char name[ATTR_FORM_TEXT_SIZE];
    char text[ATTR_FORM_TEXT_SIZE];
    int32_t int_value;
    double real_value;
    uint8_t type;   // 0 a text field
    uint8_t flags;  // 1 left out of a solid's list
};

struct AttributeForm {
    char name[ATTR_FORM_TEXT_SIZE];
    uint8_t flags;
    std::vector<AttributeFormField> fields;
};
