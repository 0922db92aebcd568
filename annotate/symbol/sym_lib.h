// Symbol libraries: files of numbered, named drawing symbols (".sym"), one
// library current at a time, loaded into a list of SymbolEntry records.
//
// File: int32 magic 100145, then per symbol in ascending number an int16
// number (0 ends the file), the eight int16 head values (type, colour, line
// type, level, flags, n_ints, n_text, n_reals), n_ints int16, n_text bytes
// and n_reals float32; little-endian (a file whose magic reads byte-reversed
// is read with every int16 and float32 swapped).
//
// Owns the library state below.  Promises:
//  - a damaged file (counts beyond an entity record's arrays, a file that
//    ends before its end mark) is refused whole: nothing is loaded, message
//    1338 is shown and the library is not taken, so nothing overwrites it;
//  - the library file is replaced only by a complete new file: the write
//    goes to a temporary file first, and on any failure the old file stays,
//    message 1450 is shown and sym_lib_changed stays set;
//  - sym_find gives the entry of a number nearest the list head, which is
//    the one stored later in the file; a write keeps only that one.
#pragma once
#include <cstdint>

struct EntityRecord;

enum { SYM_LIB_MAGIC = 100145, SYM_PATH_SIZE = 260 };

struct SymbolEntry {
    int16_t head[8];     // type, colour, line type, level, flags, n_ints, n_text, n_reals
    SymbolEntry* next;   // older entry (towards the end of the list)
    SymbolEntry* prev;   // null at the head
    int16_t* ints;       // owned, null when empty
    char* text;          // owned, null when empty
    double* reals;       // owned, null when empty
    int16_t number;
};

extern char sym_lib_file[SYM_PATH_SIZE];
extern char sym_lib_short_name[SYM_PATH_SIZE];
extern SymbolEntry* sym_lib_list;   // newest first
extern int sym_max_number;
extern uint8_t sym_lib_open;
extern uint8_t sym_lib_changed;

// Command 135: the file dialog (or the preset path while file_preset_active
// is set); the previous library is written when changed and freed.
void sym_choose_library();
// Adds the entries of the current library file to the list; a missing
// file leaves the library empty.  1 loaded (or empty), 0 refused.
int sym_lib_read();
// Writes the list to the current library file: 0 written, -1 failed.
int sym_lib_write();
void sym_lib_add_entry(const EntityRecord* e, int number);
void sym_lib_free_entry(SymbolEntry** entry);
void sym_lib_close();
void sym_lib_flush();
int sym_find(int number, SymbolEntry** out);
int sym_find_name(const char* name, SymbolEntry** out);
// The entry's head and arrays into a record (no links).
void sym_entry_to_record(const SymbolEntry* entry, EntityRecord* e);
// Deletes the entry; sym_max_number and the numbers above its own go down
// by one.
void sym_lib_delete(SymbolEntry* entry);
// The number of entries in the list.
int sym_lib_count();

// Reads a library image (the file's bytes) into the list: 1 loaded, 0 a
// wrong magic number (con_error 1), -1 damaged; nothing is loaded unless 1.
int sym_lib_parse(const uint8_t* data, long size);
// The file image of the list (what sym_lib_write writes).
void sym_lib_image(uint8_t** data, long* size);
