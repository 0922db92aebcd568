// The development commands and their dialogs.  A command asks its dialog,
// then the base point, draws the pattern (every element its own undo step),
// writes the station listing to the file named in the dialog and, when the
// position numbers are on, lets the user place the station numbers.
#pragma once
#include <cstdint>

enum { CALC_FILE_NAME_SIZE = 256 };   // the listing file's name and its NUL

void calc_develop_rro();   // pipe cut at both ends
void calc_develop_rkk();   // cone frustum cut at both ends
void calc_develop_rrr();   // branch on a pipe
void calc_develop_rkr();   // branch on a cone
void calc_develop_rrh();   // rectangle-to-circle transition

// The dialogs: the values by address in the order of their fields, the
// listing file's name (CALC_FILE_NAME_SIZE bytes), the cone angle it
// computes (branch on a cone) and the switch of the position numbers
// (1 on).  An empty file name opens the dialog with empty fields and the
// numbers on.  Afterwards sys_go_on, inp_break and inp_back tell how it
// closed: OK leaves sys_go_on 1 with neither flag set.
void calc_develop_rro_dialog(double* a1, double* a2, double* f, double* D, double* L, int32_t* n, char* file,
                             int32_t* numbers);
void calc_develop_rkk_dialog(double* a1, double* a2, double* f, double* b, double* H, double* A, int32_t* n1,
                             int32_t* n2, char* file, int32_t* numbers);
void calc_develop_rrr_dialog(double* a, double* d, double* D, int32_t* n, char* file, int32_t* numbers);
void calc_develop_rkr_dialog(double* d1, double* d2, double* dp, double* h, double* e, int32_t* n, char* file,
                             double* w, int32_t* numbers);
void calc_develop_rrh_dialog(double* A, double* B, double* cx, double* cy, double* H, double* D, int32_t* n,
                             char* file, int32_t* numbers);

// A question with the buttons yes and no (the default): 1 for yes; 0 for no
// or a dialog closed without either.
int calc_confirm_dialog(const char* title, const char* question);
