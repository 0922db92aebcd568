/*
 * Once a call fails, later writes and flushes do nothing until Create clears the flag; Close still
 * releases the file, and returns false if none is open.
 */
#include "sketra/exchange/ExportFile.h"

#include "sketra/store/cadfile.h"

bool ExportFile::Create(const char* name) {
  failed = false;
  f = std::fopen(name, "wb");
  if (!f) failed = true;
  else std::setvbuf(f, nullptr, _IOFBF, 1 << 16);
  return f != nullptr;
}

void ExportFile::Write(const char* s, size_t n) {
  if (!f || failed || n == 0) return;
  if (WriteBytes(f, s, n) != n) failed = true;
}

void ExportFile::Flush() {
  if (f && !failed && std::fflush(f) != 0) failed = true;
}

bool ExportFile::Close() {
  if (!f) return false;
  if (std::fclose(f) != 0) failed = true;
  f = nullptr;
  return !failed;
}
