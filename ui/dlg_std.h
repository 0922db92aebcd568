// The standard dialogs every command uses: the file selection dialog, the
// list, value and attribute-table dialogs, the text file loader and viewer,
// the drawing file preview with its copy-name dialog, and the distance pick.
//
// Owns the remembered directories and list positions of the file dialog,
// the chooser's remembered selection, the picture table of the text loader
// and the hook record dlg_std_host.  Promises: the process's current
// directory changes only inside dlg_file_abs_dir and dlg_file_choose_drive
// and is always changed back; no dialog writes past a buffer it was given
// (paths hold at most 179 characters, texts are cut); an attribute value
// list is never walked past its stated length.
#pragma once
#include <cstdint>

#include "ui/dlg.h"

struct XDrawableRec;

// ------------------------------------------------------------ the layers above

// What these dialogs reach of the command loop, the interactive input, the
// 3D view and the drawing catalogue.  The program fills it; a null member
// does nothing (an input that has no filler ends as broken off).
struct DlgStdHost {
    // Point input of the drawing: the world point; sys_go_on 0 when broken
    // off, inp_back set for a step back.
    void (*get_point)(const char* prompt, int mode, int* flags, double* x, double* y);
    void (*rubber_line)(int on);                 // from the reference point
    void (*set_ref_point)(double x, double y);   // the rubber line's start
    void (*set_rubber_origin)(int x, int y);     // pixels, y from the bottom
    // Tracks the pointer until a key or button: pixels (y from the bottom)
    // and the key code (blank for the left button).  mode 1 crosshair, 2
    // with a rubber-band rectangle from the rubber origin.
    int (*track_pointer)(int mode, int* x, int* y, int* key, int options);
    void (*open_request)(int request, const char* name);   // cmd_open_request, cmd_open_name
    void (*catalogue)(const char* drawing);      // the catalogue on a drawing (mode 2)
    void (*pick_distance_3d)(char* text);        // the 3D view's distance pick
    int (*in_3d)();                              // 1 while the 3D view is active
    int (*drawing_is_open)(const char* name);    // one of the open drawings
    const char* (*current_drawing)();            // the current drawing's name, or null
    // The pictures kept as pixmaps: the 2D drawing GCs made on a pixmap and
    // a drawing file drawn into the current drawable (dlg_read_preview).
    void (*pixmap_gcs)(XDrawableRec* pixmap);
    int (*read_preview)(const char* name, int fit);
    double* last_distance;                       // inp_last_distance
};
extern DlgStdHost dlg_std_host;

// ------------------------------------------------------------ file selection

enum {
    DLG_FILE_ALL = 0x400,        // all-files mode: a count and a list of paths
    DLG_FILE_PATH_MAX = 179,
    DLG_FILE_NAME_MAX = 160,     // names this long or longer are not listed
};

// The remembered state: last directory of the drawing and of the block
// dialogs, first rows of both lists for each.
extern char dlg_file_last_dirs[2][260];
extern int32_t dlg_file_last_tops[2][2];

// kind (with DLG_FILE_ALL), the path in buffer (at least 180 bytes; 12 in
// all-files mode: an int32 count and a pointer to a list the caller frees).
int dlg_file_select(int kind, char* buffer, const char* prompt);
int dlg_file_list_dir(const char* dir, const char* pattern, char** dirs, char** files, int* dir_count,
                      int* file_count, int want_dirs);
int dlg_file_name_matches(const char* name, const char* pattern);
int dlg_file_abs_dir(char* dir, const char* return_to);
void dlg_file_drive_of(const char* path, char* drive);
void dlg_file_drives(char** list, int* count);
int dlg_file_choose_drive(const char* list, int count, char* drive, char* dir, const char* return_to);

// ------------------------------------------------------------ list, table and value dialogs

struct PickListRequest {
    int* run_mode;
    DialogForm** form;
    const char* const* texts;
    const char* header;
    int count;
    int list_mode;
    int keep_value;
    int keep_mode;
    const char* help_file;
};
int dlg_pick_from_list(PickListRequest request);
int dlg_enter_value(int type, int show_current, const char* prompt, char* text, int32_t* int_value,
                    double* real_value, int variant, int32_t* choice);
void dlg_show_text_list(const char* const* lines, int count, const char* header, int width, int rows);
int dlg_choose_string(char* out, const char* header, int n, const char* const* texts, int* index);

enum { ATTR_RECORD_MAX = 511, ATTR_HEAD = 28, ATTR_ROWS_MAX = 49 };
// The longest value list the table can make: its rows at their largest and
// the end mark.  The default size of the caller's value buffer.
enum { ATTR_LIST_MAX = ATTR_ROWS_MAX * ATTR_RECORD_MAX + 4 };
struct AttrDefinition {
    char name[80];
    int32_t type;           // low byte 1 text, 2 integer, 3 real; 0x400 a drawing reference
    int32_t second;
    const int32_t* display; // three values copied into new records
};
// values holds capacity bytes; an edit that would make the list longer is
// refused like a record that is too long (-1).
int dlg_edit_table(const AttrDefinition* defs, int count, char* values, char* work, int32_t* length, int flags,
                   int32_t capacity = ATTR_LIST_MAX);

// ------------------------------------------------------------ text loader and viewer

struct TextPicture {
    int32_t rendered;
    XDrawableRec* pixmap;
    char file_name[180];
    int32_t width, height;
    int32_t rows;
};
extern TextPicture* dlg_text_pictures;
extern int32_t dlg_text_picture_count;

char* dlg_load_text_lines(const char* name, int* line_count, int* width, int* flags, long size_limit,
                          int tab_width, int keep_control, int* length);
void dlg_view_text_file(const char* name, int kind);
void dlg_render_picture(TextPicture* picture);

// ------------------------------------------------------------ preview and distance

void dlg_drawing_preview(const char* name, int kind);
void dlg_copy_name(char* result, char* name, const char* dir);
void dlg_pick_distance(char* text);
