// Pull-down menu sets of "menu.*" (2D) and "menu3.*" (3D), packed into one
// memory area each, and the icon menu of "imenu.*": picture sheets, icon
// commands and icon panels with their groups.
//
// Owns the menu areas and the icon menu records.  Promises: a menu area is
// a sequence of MenuBlocks (packed, little-endian int32 fields at any byte
// position) whose type-1 items hold the offset of their sub-menu's block; a
// set that failed to load is empty (size 0) and the program goes on; the
// areas are never freed during the run.  win_status_icons is 1 exactly while
// a complete, checked icon menu is loaded.
#pragma once
#include <cstdint>

struct XDrawableRec;

extern char* menu_area;            // the set in use
extern int32_t menu_area_size;
extern char* menu_area_2d;
extern int32_t menu_area_2d_size;
extern char* menu_area_3d;
extern int32_t menu_area_3d_size;

// Offsets inside a packed MenuBlock and MenuItem.
enum {
    MENU_BLOCK_SIZE = 0, MENU_BLOCK_FIRST = 4, MENU_BLOCK_COUNT = 8, MENU_BLOCK_NAME = 12,
    MENU_ITEM_SIZE = 0, MENU_ITEM_TYPE = 4, MENU_ITEM_ENABLED = 8, MENU_ITEM_HOT = 12,
    MENU_ITEM_LINK = 16, MENU_ITEM_LABEL = 20,
    MENU_ITEMS_MAX = 64,
};

// The int32 at byte offset off of a menu area.
int32_t menu_get_int(const char* area, int32_t off);

// Results of con_read_menu_file.
enum { CON_MENU_OK = 0, CON_MENU_NO_FILE = -1, CON_MENU_BAD = 1, CON_MENU_NO_LINK = 2 };

// Reads and links one menu file into a new area; for CON_MENU_BAD *line is
// the line number, for CON_MENU_NO_LINK target the missing menu's name
// (180 bytes).
int con_read_menu_file(const char* path, char** area, int32_t* size, int32_t* line, char* target);

// Loads both sets and makes the 2D set current; a file that cannot be
// opened ends the program, a faulty one leaves its set (and the later ones)
// empty with a start-up notice.
void con_load_menus();
// Told after the menus are read: with in_error 0 the 2D menus are in use and
// their option items wait for an input; with 1 a faulty set left the input
// flags to be cleared.
extern void (*con_menus_loaded_hook)(int in_error);

// Icon menu records.
struct IconSheet {
    char path[240];
    XDrawableRec* pixmap;     // the rendered sheet, once made
    int32_t columns, rows;
    int32_t present, render_mark, pixmap_made;
};
struct IconCommand {
    char label[40];
    char command[12];
    int32_t sheet, row, column, number, flag;
    int32_t pixel_x, pixel_y;  // set by the icon panels
};
struct IconGroup {
    int32_t* numbers;         // the current one first after reading
    int32_t current;
    int32_t count;
};
struct IconPanelDef {
    IconGroup* groups;
    int32_t group_count;
    int32_t columns;
    char name[100];
};

extern IconSheet* icon_sheets;
// Frees the pixmap of a rendered sheet; set by the icon panels, which make
// the pixmaps (null while none is made).
extern void (*con_free_sheet_pixmap)(XDrawableRec* pixmap);
extern int32_t icon_sheet_count;
extern IconCommand* icon_commands;
extern int32_t icon_command_count;
extern IconPanelDef* icon_panels;
extern int32_t icon_panel_count;
extern int32_t icon_sizes[3];
extern int32_t pal_coloured_icons;
extern int win_status_group;
extern int win_status_icons;
extern int32_t imenu_no_save;
extern char imenu_bad_path[240];

enum { CON_NOTICE_IMENU = 1, CON_NOTICE_MENU_2D = 4, CON_NOTICE_MENU_3D = 5 };

// Reads "imenu.*": a missing or faulty file (also one naming a picture sheet
// that cannot be read) leaves no icon menu, with lines in the error log and
// a start-up notice.
void con_read_imenu();
// Reads the icon menu file at path; 0 when it was loaded.
int con_read_imenu_file(const char* path);
// Bit 1 writes "imenu.*" (unless imenu_no_save), bit 2 frees the sheets'
// pixmaps, bit 4 frees every icon menu record.  Returns -1 when a write
// failed, else 0.
int con_write_imenu(int flags);
