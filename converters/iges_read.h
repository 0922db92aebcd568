// The fixed-form sections of an IGES file: the global values, the directory
// entries and each entity's parameters split into values (numbers, or the
// texts of Hollerith strings).  It knows nothing of drawings; the converter
// maps the entities.
//
// Promises: every pointer read from the file is checked before it is
// followed; a file whose lines do not carry the section letters, whose
// directory is cut, or whose parameters name no entry ends the read with an
// error text.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

struct IgesValue {
    std::string text;    // as written (a Hollerith string without its count)
    bool string = false;
    double number() const;
    // The number as a whole one (a pointer, a count, a flag), cut toward
    // zero and kept within eight digits, so that a huge value in a damaged
    // file points nowhere instead of overflowing.
    long integer() const;
};

struct IgesEntry {
    int type = 0;
    int line_font = 0;   // a pattern number, or minus a pointer
    int level = 0;
    int matrix = 0;      // DE number of its transformation matrix (124), 0 none
    int status = 0;      // the eight digits of the status number
    int colour = 0;      // a colour number, or minus a pointer
    int form = 0;
    std::vector<IgesValue> params;   // after the entity type
    int blank() const { return status / 1000000 % 100; }
    int subordinate() const { return status / 10000 % 100; }
};

struct IgesFile {
    std::vector<IgesValue> global;
    std::vector<IgesEntry> entries;   // entry k has DE number 2k + 1
    // The entry of a DE number; null when it names none.
    const IgesEntry* at(long de) const
    {
        return de > 0 && de % 2 == 1 && (size_t)(de / 2) < entries.size() ? &entries[(size_t)(de / 2)] : nullptr;
    }
};

// 1 read; 0 with *error set.
int iges_read(const char* data, size_t size, IgesFile* out, std::string* error);
