// ExportFile: the text file an export writes, keeping whether anything
// failed, so that the export can say so at its end.
//
// Every write goes through the store's WriteBytes, so a test can make the
// N-th write fail; after the first failure nothing more is written.
#pragma once
#include <cstddef>
#include <cstdio>
#include <cstring>

struct ExportFile {
  FILE* f = nullptr;
  bool failed = false;

  bool Create(const char* name);  // truncates; false (and failed) when it cannot
  void Write(const char* s, size_t n);
  void Write(const char* s) { Write(s, std::strlen(s)); }
  void Flush();
  // Closes the file; true when it was created and every write, flush and
  // the close itself succeeded.
  bool Close();
};
