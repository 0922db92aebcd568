// File-name checks of the program's own file kinds, and the case folding of
// names.  Each check completes a typed name in place (extension, directory,
// the '@' and '#' prefixes of the two alternate directories), refuses names
// that cannot be files of its kind, records for the writers the permission
// of the directory chosen, and brings the name into the user's case.
//
// Owns the kind and permission values below, set by the checks for the
// reader or writer that follows, and name_case_mode (line of "system.con").
// Promises: a name buffer holds FIO_NAME_SIZE bytes; a check whose result
// would be longer than FIO_NAME_MAX characters refuses the name (result 0)
// instead of cutting it.
#pragma once
#include <cstdint>

enum {
    FIO_NAME_MAX = 179,
    FIO_NAME_SIZE = FIO_NAME_MAX + 1,
};

extern uint8_t fio_drawing_kind;       // 0 ".dwb", 1 ".dwa", 3 ".dxf", 4 ".igs"
extern uint8_t fio_block_kind;         // 0 ".bkb", 1 ".bka", 3 ".dxf"
extern int32_t fio_drawing_file_mode;  // permission for the drawing about to be written
extern int32_t fio_block_file_mode;
extern int32_t fio_symbol_file_mode;
extern int32_t fio_archive_file_mode;
extern int name_case_mode;             // 0 as typed, 1 lower, 2 upper, 3 lower for writing

// 1 when the last part of a path names a Windows device ("con", "aux.dwb",
// "COM1.bkb", "nul" ...), which is opened as the device, never as a file.
// Every check below refuses such names.
int fio_is_device_name(const char* path);

// 1 acceptable, 0 not; the name keeps every change made.
int fio_check_drawing_name(char* name, int flag);   // flag 1: records the permission
int fio_check_block_name(char* name, int flag);     // flag 1: records the permission
int fio_check_symbol_name(char* name, int flag);    // flag not 0: records the permission
int fio_check_part_name(char* name, int kind);      // kind 0 ".psa", other ".pdt"
int fio_check_ims_name(char* name, int flag);       // flag 0: found in the configuration
int fio_check_archive_name(char* name);
int fio_check_macro_name(char* name, int flag);     // flag 0: second macro directory too
int fio_check_glm_name(char* name);
int fio_check_panel_name(char* name);
int fio_check_plot_name(char* name);
int fio_check_prn_name(char* name);
int fio_check_las_name(char* name);

// 1 when the bare name (after the last '\') holds c.
int fio_name_has_char(const char* name, char c);

// out (FIO_NAME_SIZE bytes): the binary drawing name of a drawing name.  A
// name without extension gets ".dwb" in name as well.
void fio_dwb_name(char* out, char* name);

// Brings name into the case of name_case_mode; flag 1 for names about to be
// written (mode 3 lower-cases those, upper-cases the others).
void fio_fold_name_case(int flag, char* name);

// Over the first 80 characters: mode 1 lower case, 2 upper case; the
// national letters too when the language is 2.
void util_lower_name(int mode, char* text);
