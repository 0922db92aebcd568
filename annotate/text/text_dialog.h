// The text parameters dialog: height (shown as on paper), angle, slant,
// width factor, line spacing, justification and font of one text record,
// of the drawing's text defaults or of the dimension texts.
//
// Promises: Back and Cancel leave the record and every setting as they
// were; a refused value keeps the dialog open and the value held for its
// field unchanged; OK also makes the values the defaults of the next text
// (of the next dimension text for a dimension dialog).
#pragma once

struct EntityRecord;

// variant: 1 texts entered line by line (mode 1 always), 2 texts typed in
// the drawing or read from a file, 3 dimension texts (mode 2 always; 13 is
// taken as 3), 12 the parameters of selected texts with three toggles.
// mode: 0 the record given, 1 the text defaults, 2 the dimension text
// settings (the record is used only in mode 0).  Returns the toggle mask
// (bits 1, 2, 4) for variant 12, else 1; how the user left is seen in
// sys_go_on, inp_back and inp_break.
int text_params_dialog(int variant, EntityRecord* record, int mode);

// The nine justifications as a 3 x 3 choice; OK stores the one chosen into
// *code, Back and Cancel leave it.
void text_justify_dialog(int* code);

// Seam: called with mode 0 after OK, to keep the millimetre copy of the
// text and dimension settings (filled by the drawing files; null: nothing).
extern void (*text_settings_units_hook)(int mode);
