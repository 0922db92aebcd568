// The user's settings of the IGES export, kept in "igesout.con": the Start
// section text, the Global section parameters, the kinds exported and how,
// the colour, line-font and weight maps, the IGES type table and the report
// switch; and command 444, which edits them.
//
// Owns the layout of "igesout.con".  Promises: the reader zeroes all four
// records first, takes the values strictly by position and never writes past
// a field (a longer line is cut to the field less one); the writer replaces
// the file only when the whole new text was written, so a failed save leaves
// the old file as it was.
#pragma once
#include <cstdint>

struct IgesGlobalParams {
    char param_delim[5];        // G1
    char record_delim[5];       // G2
    char sender_id[20];         // G3
    char file_name[50];         // G4
    char native_system[20];     // G5
    char preproc_version[52];   // G6
    int32_t int_bits, single_power, single_digits, double_power, double_digits;   // G7 to G11
    char receiver_id[52];       // G12
    double model_scale;         // G13
    int32_t units_flag;         // G14, set by every export
    char units_name[52];        // G15, set by every export
    int32_t weight_grads;       // G16
    double max_weight;          // G17
    char gen_date[32];          // G18
    double min_resolution;      // G19
    double max_coord;           // G20
    char author[50];            // G21
    char organization[50];      // G22
    int32_t version_flag;       // G23
    int32_t drafting_std;       // G24
    char model_date[52];        // G25
};

// enable[k] = entry k, mode[k] = entry 50 + k, for the drawing entity kinds.
struct IgesKindOptions {
    int32_t entry[100];
};
enum { IGES_MODE_BASE = 50 };

enum { IGES_TYPE_FIRST = 100, IGES_TYPE_LAST = 599, IGES_TYPE_COUNT = 500, IGES_TYPE_NAME = 100 };
struct IgesTypeEntry {
    int32_t listed;
    char name[IGES_TYPE_NAME];
    int32_t offered;
    int32_t enabled;
};
struct IgesTypeTable {
    IgesTypeEntry type[IGES_TYPE_COUNT];   // type[t - 100]
};

struct IgesMapTables {
    int32_t colour_rows[9][2];     // per colour 1..9: kept number, IGES colour 0..8
    int32_t linefont_rows[7][2];   // per line type 1..7: kept number, pattern 0..5
    struct {
        int32_t kept;
        double width;              // drawing units
    } weight_rows[9];
    int32_t first_value;
    int32_t report;                // 1: the export writes a report file
    char start_text[504];
};

struct IgesOutSettings {
    IgesGlobalParams global;
    IgesKindOptions kinds;
    IgesTypeTable types;
    IgesMapTables maps;
};

// The text that asks the export to generate a Global value.
extern const char iges_by_system[];

// 0 when the records were filled, 1 when the file cannot be opened or its
// first line is not the settings heading of the current language.
int iges_settings_read(const char* path, IgesGlobalParams* g, IgesKindOptions* k, IgesTypeTable* t,
                       IgesMapTables* m);
int iges_settings_read(const char* path, IgesOutSettings* s);
// Writes the file through a unique file beside it, which then replaces it.
// 0, or -1 when it could not be written (message 2617 naming it shown; the
// old file untouched).
int iges_settings_write(const char* path, const IgesGlobalParams* g, const IgesKindOptions* k,
                        const IgesTypeTable* t, const IgesMapTables* m);
int iges_settings_write(const char* path, const IgesOutSettings* s);

// The located "igesout.con" (the shipped default copied to the user's
// configuration directory when missing) into out (180 bytes).
void iges_settings_locate(char* out);

// Command 444: the settings dialog.
void iges_settings_cmd();

// Sub-dialogs of command 444; each edits its part of s and stores it only on
// its OK button.
void iges_start_text_dialog(IgesMapTables* m);
void iges_global_dialog(IgesGlobalParams* g);
void iges_kinds_dialog(IgesKindOptions* k);
void iges_kind_option_dialog(int32_t* enable, int32_t* mode, int kind);
void iges_types_dialog(IgesTypeTable* t);
void iges_colour_dialog(IgesMapTables* m);
void iges_linefont_dialog(IgesMapTables* m);
void iges_weight_dialog(IgesMapTables* m);
// 1 when text holds no letter and no digit.
int iges_text_has_no_alnum(const char* text);
