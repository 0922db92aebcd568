// The work copy of one 2D entity.  The drawing model stores and draws it; the
// file code below the model reads and writes it, so the record lives here at
// the bottom of the program where both can reach it.
#pragma once
#include <cstdint>

enum {
    ENT_MAX_INTS = 256,
    ENT_MAX_TEXT = 512,
    ENT_MAX_REALS = 512,
    ENT_MAX_LINKS = 64,
    ENT_TYPE_MASK = 0x7F,    // low 7 bits of the type word: the entity type
};

enum EntityType {
    ENT_POINT = 1,
    ENT_LINE = 2,
    ENT_ARC = 3,
    ENT_SYMBOL = 4,
    ENT_ARROW = 5,
    ENT_HATCH = 6,
    ENT_TEXT = 7,
    ENT_DIMENSION = 8,
    ENT_HATCH_BOUNDARY = 10,
    ENT_BLOCK = 11,
    ENT_GROUP = 12,
    ENT_ATTRIBUTE = 13,
    ENT_ATTRIBUTE_OPEN = 14,   // an attribute of the block open for editing; set in place only
};

// 5304 bytes.  The first eight fields are the head that entity chunks carry;
// drawing files add the link count.
struct EntityRecord {
    int16_t type;       // EntityType in the low 7 bits, membership bits above
    int16_t colour;
    int16_t line_type;
    int16_t level;
    int16_t flags;
    int16_t n_ints;
    int16_t n_text;
    int16_t n_reals;
    int16_t n_links;    // int16 link values, 4 per link tuple
    double box[4];      // xmin, ymin, xmax, ymax
    int16_t ints[ENT_MAX_INTS];
    char text[ENT_MAX_TEXT];
    double reals[ENT_MAX_REALS];
    int16_t links[ENT_MAX_LINKS];
};
