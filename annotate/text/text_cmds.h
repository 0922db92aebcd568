// The commands that put new texts into the drawing, each repeated until
// Esc: lines typed on the prompt line and placed with a preview (command
// 20), characters typed straight into the drawing, one text a line
// (command 21), and the lines of a plain text file placed one by one
// (command 200).  Every stored text is one undo step; a text of blanks only
// is never stored.
#pragma once
#include <string>
#include <vector>

void text_lines_cmd();         // 20
void text_type_in_cmd();       // 21
void text_insert_file_cmd();   // 200

enum { TEXT_FILE_LIMIT = 16001, TEXT_FILE_LINE_MAX = 500 };

// The lines of a text file's bytes as command 200 places them: CR dropped,
// tabs as blanks, each cut at 500 characters, one blank at a line's end
// dropped, a line without a character above 32 (127 and 255 counting as
// blanks) one blank; a last line without a line end is kept.
std::vector<std::string> text_file_lines(const std::string& bytes);
