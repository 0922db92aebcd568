// The inputs the drawing commands share: typed values after a catalogue
// prompt, fresh point inputs, and how a refused value or a step back is
// taken back before the command asks again.
#pragma once

namespace ed_input {

void ask(int msg);
void read_reals(int msg, int n, double* v);
void read_ints(int msg, int n, int* v);
void get_point(int msg, int kind, double* x, double* y);
int took_switch();
int refuse(int msg);
int stepped_back();
// A record with the current attributes and the given reals stored as the
// new head; 0 stored, -1 refused.
int store(int type, const double* reals, int n);

}  // namespace ed_input
