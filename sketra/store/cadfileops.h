// cadfileops: moving whole drawings between ".cad" files and the WorkFile.
//
// Promises: a drawing file that fails its checks, or a copy that fails, is
// refused with a message and leaves the current drawing (WorkFile and
// header) as it was; a save replaces the old file only once the new one
// is completely written.
#pragma once
#include <cstdint>
#include <string>

bool WriteHeaderToWorkFile();
bool ReadHeaderFromWorkFile();
bool DrawingFileExists(const char* name);
bool CopyDrawingFile(const char* source, const char* target);
// The checks a drawing file must pass before its header and records are
// used: its length, and every field used as a table index, a loop bound or
// a divisor (the header's only when check_header: an included drawing
// brings its records alone).  On failure *reason says what is wrong.
bool CheckDrawingFile(const char* name, bool check_header, std::string* reason);
bool NewWorkFile();
// False while the WorkFile is missing or still the empty file the start-up
// reserved its name with.
bool WorkFileHoldsDrawing();
// Reads the header of a WorkFile that holds a drawing, else makes a new one.
bool PrepareWorkFile();
bool OpenDrawing(const char* name);
bool SaveDrawing(const char* name);
// For the end of the run only: these give the reserved names back.
void EraseWorkFile();
void EraseCopyBuffer();
bool KeepWorkFileForUndo();
bool UndoLastExit();
bool IncludeDrawing(const char* name, int32_t x, int32_t y, double angle);
