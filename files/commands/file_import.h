// The batch conversion dialog (command 254): every matching file of a
// directory, or one picked file, converted from DXF or IGES into drawings
// (through the reader programs "dxfin" and "igesin") or from drawings into
// DXF.  The parts below the dialog are kept apart so that they can be
// driven without it: the pattern rule, the reader command lines and their
// words, and the run over the files with its questions behind hooks.
//
// Promises: a reader is started with an argument vector, never through the
// command interpreter; a run names every file that was not converted (the
// reader could not be started, failed, or wrote nothing) on the status line,
// counts the converted and failed files, and leaves the status line blank.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum { CONV_DXF_IN = 0, CONV_DXF_OUT = 1, CONV_IGES_IN = 2 };

enum { IMP_PATTERN_MAX = 87, IMP_P_FILE_MAX = 99 };

struct ImportOptions {
    int dialect;      // 0 none, 1..3
    int block_mode;   // 0 drawing, 1 "-b", 2 "-bc" (both write ".bkb")
    int units_mode;   // 0 none, 1 "-im", 2 "-mi", 3 "-ii"
    int no_colours;
    int use_p_file;
    char p_file[IMP_P_FILE_MAX + 1];
};

// The pattern the typed text makes: the text cut at its last "." followed
// by the extension of previous.  0 with out set; otherwise the message
// that refuses the text (2903 empty, 2850 a directory in it or too long).
int imp_pattern_apply(const char* typed, const char* previous, char* out);

// The reader's command line for one file (with report, "-e" naming the
// reader's report file); every blank inside a path is carried as the byte 2.
std::string imp_dxf_command(const char* program, const char* output, const char* input,
                            const ImportOptions& o, const char* report = nullptr);
std::string imp_iges_command(const char* program, const char* output, const char* input,
                             const char* report = nullptr);
// The words of a command line: the program first, then at most 16 words
// split at single blanks (two blanks meeting make an empty word), the
// byte 2 turned back into a blank.  Empty when there is no program.
std::vector<std::string> imp_command_words(const char* command_line);
// Starts the program of a command line with its words and waits for it:
// the exit code, -1 when it could not be started or the line is empty.
int imp_run_command(const char* command_line);

// Questions about an existing output file: 1 convert, 2 convert all, -1
// skip this one, 0 stop (inp_back or inp_break set); and for a read-only
// one: 1 convert all the same, 0 stop.
int imp_ask_overwrite(const char* output_path, int file_count);
int imp_ask_read_only(const char* output_path);
void imp_options_dialog(char* p_file, int* dialect, int* block_mode, int* units_mode, int* use_p_file,
                        int* no_colours);

// One conversion run: the named files (a picked one alone) from source to
// target, both directories with or without a trailing backslash.
struct ImportRun {
    int kind;
    const ImportOptions* options;
    std::string source, target;
    std::vector<std::string> files;
    // The user's side; null members take the dialogs above.
    int (*ask_overwrite)(const char* output_path, int file_count);
    int (*ask_read_only)(const char* output_path);
    void (*status)(const char* text);   // the dialog's status line
    // What the run did.
    int converted, failed;
};
// Converts the run's files; 0 when the run stopped early (stop answer,
// Esc), else 1.
int imp_convert_run(ImportRun* run);

// Command 254: 1 when the dialog ran, 0 when the user left at its first
// message.
int imp_convert_dialog();
