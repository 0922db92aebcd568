// The results files of the calculations: the three header texts a user
// types before a file is written, and the saving sequence the calculations
// share around them (file choice, overwrite question, header, open).
#pragma once
#include <cstdio>
#include <cstring>

// Asks for the three header texts in one dialog.  Each buffer holds 256
// bytes; a text the user did not confirm keeps what the caller put there.
// On return sys_go_on set means the texts are complete and the file is to
// be written; cleared means Back (inp_back) or Cancel (inp_break).
void calc_result_header_dialog(char* first, char* second, char* third);

// The messages of one calculation's results file.
struct CalcSaveTexts {
    int title;       // file selection
    int overwrite;   // question for an existing file
    int open_first;  // "%s %s %s" of this, the path and open_second
    int open_second;
};

// The saving sequence: a path chosen (asking before an existing file is
// overwritten), the header texts asked, the file opened for writing in text
// mode.  Returns the open file (the caller writes it and ends it with
// calc_results_file_close) with the texts in the three 256-byte buffers, or
// null when nothing is to be written; a file that cannot be opened has been
// reported.  path holds 260 bytes.
FILE* calc_results_file_open(const CalcSaveTexts& texts, char* path, char* first, char* second, char* third);
// Closes the file calc_results_file_open gave and puts it in the place of
// the file of its name: 1, or 0 when a write failed (the old file is kept).
int calc_results_file_close(FILE* f);
// Tells that the results file path could not be written (the old file kept).
void calc_results_not_written(const char* path);

// The local date and time as the 24-character standard text, without the
// newline, into out (25 bytes).
void calc_date_text(char* out);

// The whole saving sequence: the file opened as above, then
// write(file, first, second, third, date) with the date line's text (its
// newline included), and the file closed.
template <class Write>
void calc_save_results(const CalcSaveTexts& texts, Write write)
{
    char path[260] = "", first[256] = "", second[256] = "", third[256] = "";
    FILE* f = calc_results_file_open(texts, path, first, second, third);
    if (!f)
        return;
    char date[32];
    calc_date_text(date);
    std::strcat(date, "\n");
    write(f, first, second, third, date);
    if (!calc_results_file_close(f))
        calc_results_not_written(path);
}
