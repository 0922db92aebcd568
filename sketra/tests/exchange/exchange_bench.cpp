// Throughput of the exchanges: a drawing of N lines, M arcs and K texts
// exported as DXF and as HP-GL (with its echo on a screen-sized bitmap),
// then that plot imported.  Prints the seconds of each.
// Usage: sketra_exchange_bench [lines arcs texts]   (default 100000 10000 1000)
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "sketra/display/TextData.h"
#include "sketra/exchange/DxfOut.h"
#include "sketra/exchange/HpglOut.h"
#include "sketra/exchange/read_hp.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadfileops.h"
#include "sketra/store/cadmain.h"

static double Seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

int main(int argc, char** argv) {
  long lines = argc > 1 ? std::atol(argv[1]) : 100000;
  long arcs = argc > 2 ? std::atol(argv[2]) : 10000;
  long texts = argc > 3 ? std::atol(argv[3]) : 1000;
  if (!StartDrawingModel() || !NewWorkFile()) return 1;
  ApplyDrawingSettings();
  // The records in large appends, so that making the drawing costs little.
  std::srand(7);
  auto rnd = [](int32_t n) { return (int32_t)(std::rand() % n); };
  std::vector<CadRecord> recs;
  for (long i = 0; i < lines; i++) {
    int32_t x = rnd(100000), y = rnd(80000);
    recs.push_back(MakeVertex(x, y, 0));
    recs.push_back(MakeVertex(x + rnd(5000), y + rnd(5000), 0));
    recs.push_back(MakeClosing(REC_LINE, 3, (uint8_t)(1 + i % 2), 0));
  }
  for (long i = 0; i < arcs; i++) {
    recs.push_back(MakeVertex(rnd(100000), rnd(80000), 0));
    recs.push_back(MakeReal(REC_ANGLE, rnd(180)));
    recs.push_back(MakeReal(REC_ANGLE, 180 + rnd(180)));
    recs.push_back(MakeReal(REC_VALUE, 500 + rnd(5000)));
    recs.push_back(MakeClosing(REC_ARC, 3, 1, 0));
  }
  if (!AppendRecords(WorkFileName, recs.data(), (int)recs.size())) return 1;
  for (long i = 0; i < texts; i++)
    AppendText("Sketra 2.03", rnd(100000), rnd(80000), rnd(360), (uint8_t)(1 + i % 5), false);

  // The echo of the plot goes to a bitmap of a screen's size.
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 1200, 800);
  SelectObject(dc, bmp);
  ReleaseDC(nullptr, screen);
  TCanvas canvas = MakeCanvas(dc, 1200, 800);
  TScreenWindow& s = ScreenWindow;
  s.Left = 0, s.Right = 120000, s.Top = -90000, s.Bottom = 0, s.Width = 120000, s.Height = 90000;
  s.PaintWidth = 1200, s.PaintHeight = 800, s.AspectRatio = 1;
  UnitsPerPixel = 100;

  auto t0 = std::chrono::steady_clock::now();
  bool dxf = ExportDxf(&canvas, "bench.dxf");
  double dxf_s = Seconds(t0);
  t0 = std::chrono::steady_clock::now();
  bool plot = ExportHpgl(&canvas, "bench.hpg");
  double plot_s = Seconds(t0);
  NewWorkFile();
  t0 = std::chrono::steady_clock::now();
  bool import = ImportHpgl("bench.hpg");
  double import_s = Seconds(t0);
  std::printf("%ld lines, %ld arcs, %ld texts\n", lines, arcs, texts);
  std::printf("DXF export   %.3f s%s\n", dxf_s, dxf ? "" : " (failed)");
  std::printf("HP-GL export %.3f s%s\n", plot_s, plot ? "" : " (failed)");
  std::printf("HP-GL import %.3f s%s\n", import_s, import ? "" : " (failed)");
  ReleaseCanvas(&canvas);
  DeleteDC(dc);
  DeleteObject(bmp);
  EraseWorkFile();
  EraseCopyBuffer();
  return dxf && plot && import ? 0 : 1;
}
