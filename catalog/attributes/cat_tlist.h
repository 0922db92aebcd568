// The template list ("stand.xms"): which field of which drawing template
// gives the value of which attribute definition when drawing descriptions
// go into a catalogue; its reader, writer and the editor of command 209.
#pragma once
#include <cstdint>
#include <string_view>

struct TemplateLink {
    char template_name[80];
    char field[80];
    char attribute[80];
    uint8_t option;    // 1: the value belongs to the parent item
};

// The editor of command 209 opens lists of at most CAT_TLIST_OPENED
// entries and stores a new or changed entry only in a list shorter than
// CAT_TLIST_STORED.
enum { CAT_TLIST_ROOM = 256, CAT_TLIST_MAX = 254, CAT_TLIST_OPENED = 249, CAT_TLIST_STORED = 120 };

// Into room for CAT_TLIST_ROOM entries: the count read (at most
// CAT_TLIST_MAX), -2 when the file is missing or not readable, 0 when it
// cannot be opened.
int cat_template_list_read(TemplateLink* links);
// 0, or -1 with message 2531 shown and the previous file kept.  With
// delete_empty a list without entries deletes the file; otherwise its
// header is written alone.
int cat_template_list_write(const TemplateLink* links, int count, bool delete_empty);
// The visible list line of an entry (58 characters).
std::string_view cat_template_list_line(const TemplateLink& l, char* out);
