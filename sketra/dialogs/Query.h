// Query: the query window, a list of the data of every entity the user
// clicks in query mode, with the running total of their lengths.
#pragma once
#include "sketra/forms/forms.h"

struct TQueryDlg {
  TForm* form = nullptr;
  TListBox* ListBox1 = nullptr;
  TButton* Button2 = nullptr;
};
extern TQueryDlg* QueryDlg;
extern double QueryTotal;

void CreateQueryDlg();
void FreeQueryDlg();
// Appends the description of the entity the last find left in the entity
// buffer (its closing record the last one read).
void AddQueryLines();
void Button2Click();  // empties the list and the total, closes
