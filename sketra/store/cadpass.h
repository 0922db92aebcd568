// cadpass: one pass over a record file in blocks, for the passes that touch
// every record (the selection marks, the transformations): the records are
// read and written back many at a time, never one file call a record.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

#include "sketra/store/cadfile.h"

constexpr int kPassBlock = 4096;  // records read or written by one file call

// Reads every record of `name` from index `first` on (the drawing records
// of a WorkFile by default) in blocks and hands each to `visit`, which may
// change it and returns whether it did; changed blocks are written back in
// place.  False when the file could not be opened or a write failed.
template <typename Visit>
bool EachRecord(const char* name, bool writes, Visit visit, int32_t first = kFirstRecord) {
  FILE* f = std::fopen(name, writes ? "r+b" : "rb");
  if (!f) return false;
  std::vector<CadRecord> block(kPassBlock);
  long at = (long)first * kRecordSize;
  bool ok = true;
  for (;;) {
    if (std::fseek(f, at, SEEK_SET) != 0) break;
    size_t n = std::fread(block.data(), kRecordSize, kPassBlock, f);
    if (n == 0) break;
    bool changed = false;
    for (size_t i = 0; i < n; i++)
      if (visit(block[i])) changed = true;
    if (changed && writes) {
      if (std::fseek(f, at, SEEK_SET) != 0 ||
          WriteBytes(f, block.data(), n * kRecordSize) != n * kRecordSize) {
        ok = false;
        break;
      }
    }
    at += (long)n * kRecordSize;
    if (n < (size_t)kPassBlock) break;
  }
  if (std::fclose(f) != 0) ok = false;
  return ok;
}
