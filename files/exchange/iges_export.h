// IGES export of the current 2D drawing: an IGES 5.3 file in the fixed
// 80-column form with its Start, Global, Directory Entry, Parameter Data
// and Terminate sections, and with the report on, a listing beside it.
//
// Owns the export run and the hook record iges_host.  Promises: the output
// file is replaced only when every section was written whole (the sections
// are built in unique work files beside it, deleted on every path); the
// drawing, its name and its modified state stay as they are; the settings
// file is read, never written.
#pragma once

// Calls up into the symbol layer, filled by the program; a null member
// writes the text into the error log instead.
struct IgesHost {
    void (*msg_box)(const char* text);   // modal message box with one OK button
};
extern IgesHost iges_host;

// Shows text through iges_host.msg_box.
void iges_msg_box(const char* text);

// The IGES file kind of Save as: the 2D drawing through iges_export; in the
// 3D view iges_export_3d.  Returns 0.
int iges_export_cmd(const char* path);
// 1 when the file was written; 0 when the settings cannot be read or a file
// of the export could not be opened or written (a message said which).
int iges_export(const char* path);
// The 3D model has no IGES form here: says so and writes nothing.
void iges_export_3d(const char* path);

// Sections.  Each returns its line count (the Terminate writer 1), or -1
// when the section file could not be written.
int iges_write_start(const char* text, const char* section_file);
int iges_write_global(struct IgesGlobalParams* g, const char* section_file, const char* output_name);
int iges_write_terminate(const char* section_file, int start_lines, int global_lines, int de_lines, int p_lines,
                         int one);

// Maps of the settings read for the current export.
int iges_colour(int colour);
int iges_line_font(int line_type);
int iges_line_weight(int colour);
