// Throughput of the edits on the selection: a drawing of N selected lines
// moved, rotated by 30 degrees and copied, then a polar array of C copies of
// a drawing of L selected lines.  Prints the seconds of each.
// Usage: sketra_edit_bench [lines copies polar_lines]   (default 100000 1000 100)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "sketra/store/cadedit.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadfileops.h"
#include "sketra/store/cadmain.h"
#include "sketra/store/cadselect.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A fresh WorkFile of n selected lines, written in one append.
bool SelectedLines(long n) {
  if (!NewWorkFile()) return false;
  std::srand(11);
  auto rnd = [](int32_t m) { return (int32_t)(std::rand() % m); };
  std::vector<CadRecord> recs;
  recs.reserve((size_t)n * 3);
  for (long i = 0; i < n; i++) {
    int32_t x = rnd(100000), y = rnd(80000);
    recs.push_back(MakeVertex(x, y, 1));
    recs.push_back(MakeVertex(x + rnd(5000), y + rnd(5000), 1));
    recs.push_back(MakeClosing(REC_LINE, 3, 1, 0));
  }
  SelectedCount = (int32_t)n;
  return AppendRecords(WorkFileName, recs.data(), (int)recs.size());
}

long DrawingRecords() {
  TRecordFile rf = {};
  if (!OpenRecordFile(&rf, WorkFileName, RF_READ)) return -1;
  long n = RecordCount(&rf) - kFirstRecord;
  CloseRecordFile(&rf);
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  long lines = argc > 1 ? std::atol(argv[1]) : 100000;
  long copies = argc > 2 ? std::atol(argv[2]) : 1000;
  long polar_lines = argc > 3 ? std::atol(argv[3]) : 100;
  if (lines <= 0 || copies <= 0 || polar_lines <= 0 || !StartDrawingModel()) return 1;
  if (!SelectedLines(lines)) return 1;

  auto t0 = std::chrono::steady_clock::now();
  MoveSelection(1000, -2000);
  double move_s = Seconds(t0);
  t0 = std::chrono::steady_clock::now();
  bool rotated = RotateSelection(50000, 40000, 30);
  double rotate_s = Seconds(t0);
  t0 = std::chrono::steady_clock::now();
  CopySelection(200000, 0);
  double copy_s = Seconds(t0);
  bool copied = DrawingRecords() == 6 * lines;

  if (!SelectedLines(polar_lines)) return 1;
  t0 = std::chrono::steady_clock::now();
  PolarArraySelection(0, 0, (int32_t)copies, 360.0 / (copies + 1));
  double polar_s = Seconds(t0);
  long appended = DrawingRecords() - 3 * polar_lines;
  bool arrayed = appended == 3 * polar_lines * copies;

  std::printf("%ld selected lines; polar array of %ld copies of %ld lines\n", lines, copies,
              polar_lines);
  std::printf("Move         %.3f s\n", move_s);
  std::printf("Rotate 30    %.3f s%s\n", rotate_s, rotated ? "" : " (failed)");
  std::printf("Copy         %.3f s%s\n", copy_s, copied ? "" : " (failed)");
  std::printf("Polar array  %.3f s, %ld records appended%s\n", polar_s, appended,
              arrayed ? "" : " (failed)");
  EraseWorkFile();
  EraseCopyBuffer();
  return rotated && copied && arrayed ? 0 : 1;
}
