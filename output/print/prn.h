// Printers: the printer table "prns.def" and its chooser, the eleven driver
// slots of the chosen printer and their wrappers, the Windows printer
// through GDI, and printers described by printer definition files (their
// options, geometry and control strings, and the vector printer driver).
//
// Owns the table and the driver state below.  Promises:
//  - page, move, line and pen calls outside an open document do nothing;
//  - the chooser leaves no printer document behind: a Windows document it
//    started is aborted (and its device context deleted) when the chooser
//    is cancelled, another printer is picked or the print is given up;
//  - "prns.def" is written through the safe replacement; a file that cannot
//    be written is reported and the table stays in memory;
//  - control strings are expanded without a length limit, and a string with
//    a faulty escape sends nothing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// ---- records ---------------------------------------------------------------

enum {
    PRN_DRIVER_WINDOWS = -1,
    PRN_DRIVER_VECTOR = 1,
    PRN_DRIVER_ROWS = 2,
    PRN_DRIVER_COL8 = 3,
    PRN_DRIVER_COL24 = 4,
    PRN_DRIVER_COL8X2 = 5,
    PRN_DRIVER_COL24X2 = 6,
};
enum { PRN_TEXT_SIZE = 256, PRN_LINE_MAX = 255 };

struct PrinterDef;
struct DialogForm;

struct PrintDriverContext {
    void* driver_data;        // owned by the driver family
    int32_t option_length;
    uint8_t* option_bytes;    // owned by the record (malloc)
    int32_t output_fd;        // while a document is open
    int32_t definition_fd;    // only while the open slot runs
    PrinterDef* printer;      // the record holding this context
};

struct PrinterDef {
    char name[PRN_TEXT_SIZE];
    int32_t driver_type;
    char command[PRN_TEXT_SIZE];
    char definition_file[PRN_TEXT_SIZE];
    int32_t opened;
    int32_t to_file;
    PrintDriverContext context;
    char document_name[PRN_TEXT_SIZE];
};

struct PrintDriver {
    int (*open)(PrintDriverContext*);
    int (*setup)(PrintDriverContext*);
    int (*start_doc)(PrintDriverContext*, double width_in, double height_in);
    int (*end_doc)(PrintDriverContext*);
    int (*abort_doc)(PrintDriverContext*);
    void (*start_page)(PrintDriverContext*);
    void (*end_page)(PrintDriverContext*);
    void (*move)(PrintDriverContext*, int32_t x, int32_t y);
    void (*line)(PrintDriverContext*, int32_t x, int32_t y);
    void (*pen)(PrintDriverContext*, int32_t width, int red, int green, int blue, int pen);
    void (*extents)(PrintDriverContext*, int32_t* dpi_x, int32_t* dpi_y, int32_t* width, int32_t* height,
                    int32_t* pen_flag);
};

// ---- the table and the wrappers (prn_table.cpp) ---------------------------

extern PrinterDef* prn_printers;
extern int32_t prn_printer_count;
extern PrinterDef* prn_current;
extern int32_t prn_ready;
extern int32_t prn_job_open;
extern char prn_out_name[PRN_TEXT_SIZE];
extern int32_t prn_printers_changed;
extern PrintDriver prn_driver;
extern int32_t prn_loaded;   // "prns.def" read in this run

void prn_load_printers();
// Mode 1 marks the table changed, 0 writes it when marked, 2 writes it now.
// Writing clears the mark; 0, or -1 when the file could not be written
// (reported with message 2617 and the path).
int prn_save_printers(int mode);
// Reads a table from text (the file's contents): the records complete
// before a fault.  The file reader and the tests share it.
void prn_parse_printers(const char* text, size_t length, std::vector<PrinterDef>* out);
std::string prn_format_printers(const PrinterDef* list, int count);
void prn_free_printers();
// The slots of a driver type: 1, or 0 (slots cleared) for a type that
// cannot be used here.
int prn_fill_slots(int type);
int prn_select_printer(const char* document, int reuse);
// Opens a chosen printer's driver (the definition file lookup for the file
// drivers): 1 usable.  The chooser's step, also used by the tests.
int prn_open_printer(PrinterDef* p);
// Undoes a choice: a started Windows document is aborted, the slots cleared.
void prn_undo_choice();
// The definition file path of a name: the first readable of the name, the
// "cfg\printers" folder of the current directory, of the installation.
std::string prn_definition_path(const char* name);

int prn_start_doc(double width_in, double height_in);
void prn_start_page();
void prn_end_page();
void prn_move(int32_t x, int32_t y);
void prn_line(int32_t x, int32_t y);
int prn_set_pen(int32_t width, int red, int green, int blue, int pen);
int prn_end_doc();
int prn_abort_doc();
void prn_get_extents(int32_t* dpi_x, int32_t* dpi_y, int32_t* width, int32_t* height, int32_t* pen_flag);

// ---- Windows printer (win_print.cpp) ----------------------------------------

struct HDC__;
extern HDC__* win_print_dc;
extern int32_t win_print_docs_started;   // StartDocA calls that succeeded (tests)

struct XDrawableRec;
int win_print_begin_doc(XDrawableRec* owner, const char* document, int use_default);
int win_print_start_page();
int win_print_end_page();
int win_print_move_to(int32_t x, int32_t y);
int win_print_line_to(int32_t x, int32_t y);
int win_print_end_doc();
int win_print_abort_doc();
int win_print_set_pen(int32_t width, int red, int green, int blue);
int win_print_device_caps(int32_t* dpi_x, int32_t* dpi_y, int32_t* width, int32_t* height);
extern const PrintDriver win_print_driver;
// Test hook: answers the system print dialog in place of a person (null:
// the dialog is shown).  Returns what PrintDlgA would.
extern int (*win_print_dialog_hook)(void* print_dlg);

// ---- printer definition files (prn_def.cpp) ---------------------------------

enum { PRN_ITEM_SWITCH = 10, PRN_ITEM_CHOICE = 20, PRN_ITEM_TEXT = 30, PRN_ITEM_FIXED = 40 };
enum { PRN_ITEM_RESOLUTION = 100 };

struct PrnDefItem {
    int32_t code;
    int32_t type;
    char group_title[PRN_TEXT_SIZE];
    int32_t kind;
    double x_value, y_value;
    char label[PRN_TEXT_SIZE];
    char templ[PRN_TEXT_SIZE];
    int32_t group;
};

struct PrnDefinition {
    PrnDefItem* items;
    int32_t item_count;
    double paper_w, paper_h;
    double doc_w, doc_h;
    int32_t dpi_x, dpi_y;
    double margin_h1, margin_h2, margin_v1, margin_v2;
    int32_t pen_flag;
    int32_t cur_x, cur_y;
    int32_t pen_width, pen_number;
};

struct PrnOption {
    int32_t item;
    int32_t state;    // switch: 1 on, 0 off, -1 not set
    int32_t chosen;   // choice: chosen item index, -1 not set
    std::string text;
};

int prn_def_read(int fd, PrnDefinition* def);
int prn_def_parse(const char* text, size_t length, PrnDefinition* def);
void prn_def_free(PrnDefinition* def);
std::vector<PrnOption> prn_options_decode(const uint8_t* bytes, int32_t length, const PrnDefinition* def);
std::vector<uint8_t> prn_options_encode(const std::vector<PrnOption>& list, const PrnDefinition* def);
void prn_def_geometry(const uint8_t* bytes, int32_t length, const PrnDefinition* def, int32_t* print_w,
                      int32_t* print_h, int32_t* doc_w, int32_t* doc_h, int32_t* dpi_x, int32_t* dpi_y);
void prn_def_control_string(std::string* out, int code, const uint8_t* bytes, int32_t length,
                            const PrnDefinition* def);
// The bytes of a control string: false when an escape is faulty.
bool prn_escape_decode(const std::string& text, std::string* bytes);
int prn_send_control(int fd, const std::string& text);
int prn_def_options_dialog(uint8_t** bytes, int32_t* length, const PrnDefinition* def);

// The closing row of the printing dialogs: a row break, the button of
// message go (its flags), Back and Cancel; the go button comes back as ok.
struct CfgButtons;
CfgButtons prn_add_closing_row(DialogForm** form, int go, int go_flags);
extern const PrintDriver prn_vector_driver;
