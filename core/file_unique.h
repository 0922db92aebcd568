// Names of this run's own.  A name is made, never found: it is taken by an
// exclusive create (an empty file, or an empty folder), so whatever lies
// under it afterwards was put there by this run, and nothing the user or
// another program had there is ever written over, read as ours or removed.
//
// Use:
//     char name[FILE_UNIQUE_PATH];
//     if (!file_unique_make(folder_and_head, ".tmp", FILE_UNIQUE_FILE, name, sizeof name, nullptr))
//         ... no name could be made (too long, folder not writable)
//     ... write name, hand it to another program, read it back ...
//     DeleteFileA(name);
//
// A fixed name that another program reads by that name is taken with
// file_unique_claim: made by this call or left alone.
#pragma once

enum { FILE_UNIQUE_PATH = 600 };
enum { FILE_UNIQUE_FILE = 0, FILE_UNIQUE_FOLDER = 1 };

// Makes "<head><process>_<serial><tail>", a file (kind FILE_UNIQUE_FILE,
// created empty) or a folder (FILE_UNIQUE_FOLDER), passing over every name
// that exists already.  1 with the name in out (size bytes); with fd
// non-null the file is left open for writing (binary, permission
// sys_file_mode) in *fd, else it is closed.  0 with out empty (and *fd -1)
// when no name could be made.
int file_unique_make(const char* head, const char* tail, int kind, char* out, unsigned size, int* fd);

// The system's folder for temporary files with its separator at the end;
// ".\" when the system names none that fits.
void file_unique_temp_folder(char* out, unsigned size);

// Takes the fixed name by exclusive create: 1 when this call made the file
// (with fd non-null left open for writing, binary, permission sys_file_mode,
// in *fd); 0 when something of that name is there already, which is left
// exactly as it is, or the file cannot be made (*fd -1).
int file_unique_claim(const char* name, int* fd);
