// The catalogue column file ("stand.ems"): which attributes become the
// columns of a catalogue's text export and in which order, how a line is
// split, the export file's extension, the code page and the letter case;
// its reader, writer and the editor of command 374.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ColumnSet {
    std::vector<std::string> names;   // attribute names, "<i>" or "<o>"
    std::vector<int32_t> kinds;       // 0..3
    int32_t split_mode = 1;           // 1 separator, 0 fixed width
    char separator = '|';
    int32_t line_width = 0;
    std::string extension;            // at most 40 characters, empty for none
    int32_t code_page = 1;
    int32_t letter_case = 0;
    int count() const { return (int)names.size(); }
};

enum { CAT_COLUMNS_MAX = 256 };

// 1 with the set read, or 0: a missing file shows message 5665 unless
// quiet; a file without columns shows 5666.
int cat_columns_read(ColumnSet* out, int quiet);
// Writes the file (no columns deletes it); second_comment 5691 (the save
// button) or 5676 (on leaving).  0, or -1 with message 5674 shown.
int cat_columns_write(const ColumnSet& set, int second_comment);
// The visible list line of a column (42 characters).
std::string cat_column_list_line(const std::string& name, int kind);
// Command 374: 1, or 0 when there are no attribute definitions.
int cat_columns_edit_cmd();
