/*
 * Marks, picks, deletes and redraws entities by running over the WorkFile from its first drawing
 * record. Most passes feed each record to GatherRecord, which builds the entity up in the shared
 * buffer Ent and returns true at its closing record; the entity is then tested, drawn or
 * rewritten, and Ent must be reset before the next one. Passes that rewrite earlier records put
 * the file position back behind the closing record, so that reading goes on in order. Write
 * failures are reported and end the pass, leaving the changes made so far in the file.
 */
#include "sketra/store/cadselect.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "sketra/display/CirData.h"
#include "sketra/display/LdimData.h"
#include "sketra/display/LineData.h"
#include "sketra/display/TextData.h"
#include "sketra/display/WinMath.h"
#include "sketra/store/cadmain.h"
#include "sketra/store/cadpass.h"

// RedrawAll counts this afresh from the marks. SelectVerticesInWindow and ToggleNearestVertex
// change marks without touching it, so a redraw has to follow before the count is used.
int32_t SelectedCount = 0;
char FoundText[256];
CadRecord LastChangedClosing;
TConfirm ConfirmShower = nullptr;

// Every pass: the WorkFile opened, positioned on its first drawing record.
// A file too short to hold record 179 gives no pass at all.
static bool OpenPass(TRecordFile* rf) {
  if (!OpenWorkFile(rf, RF_UPDATE)) return false;
  if (!ScanFromStart(rf)) {
    CloseRecordFile(rf);
    return false;
  }
  // From here on the open file is the caller's to close.
  return true;
}

// Modes 0 and 1 set the mark outright; any other mode toggles it, turning 1 into 0 and everything
// else into 1.
static uint8_t NewMark(uint8_t old, int mode) {
  if (mode == 0 || mode == 1) return (uint8_t)mode;
  return old == 1 ? 0 : 1;
}

void SetAllSelection(int mode) {
  bool ok = EachRecord(WorkFileName, true, [mode](CadRecord& r) {
    if (RecType(r) != REC_VERTEX) return false;
    uint8_t mark = NewMark(r.bytes[2], mode);
    // Reporting an unchanged record as untouched lets EachRecord skip writing a block in which
    // nothing changed.
    if (mark == r.bytes[2]) return false;
    r.bytes[2] = mark;
    return true;
  });
  if (!ok) ReportFailure(kAddRecordFailed);
  if (mode == 0) SelectedCount = 0;
}

void SelectVerticesInWindow(TCanvas* canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                            int mode) {
  SortBoxCorners(&x1, &y1, &x2, &y2);
  TRecordFile rf = {};
  if (!OpenPass(&rf)) return;
  CadRecord r = {};
  while (ReadNextRecord(&rf, &r)) {
    if (RecType(r) != REC_VERTEX) continue;
    int32_t x = RecInt(r, 3), y = RecInt(r, 7);
    // Both comparisons are strict, so a vertex exactly on the edge of the window is left out.
    // After sorting, y1 is the upper edge and y2 the lower.
    if (!(x1 < x && x < x2 && y2 < y && y < y1)) continue;
    if (mode == 0 && r.bytes[2] == 1 && canvas) {
      // Drawing the marker again in the inverting pen takes it off the screen.
      canvas->pen_mode = RubberPenMode;
      canvas->pen_colour = HighlightColour;
      DrawVertexMarker(canvas, x, y);
      canvas->pen_mode = DrawPenMode;
    }
    // The mode is stored as it stands, without the toggling of NewMark, so callers should pass 0
    // or 1.
    r.bytes[2] = (uint8_t)mode;
    // Reading has already moved on, so the record just read is at pos - 1.
    if (!WriteRecordAt(&rf, rf.pos - 1, r)) {
      ReportFailure(kAddRecordFailed);
      break;
    }
  }
  CloseRecordFile(&rf);
}

void ToggleNearestVertex(int32_t x, int32_t y) {
  TRecordFile rf = {};
  if (!OpenPass(&rf)) return;
  CadRecord r = {}, best = {};
  int32_t best_at = -1;
  double best_d = 0;
  while (ReadNextRecord(&rf, &r)) {
    if (RecType(r) != REC_VERTEX) continue;
    double d = ManhattanDistance(x, y, RecInt(r, 3), RecInt(r, 7));
    // There is no limit on the distance: the nearest vertex of the whole drawing is taken however
    // far away it is. The strict comparison lets the first of several equally near ones win.
    if (best_at < 0 || d < best_d) {
      best_at = rf.pos - 1;
      best_d = d;
      best = r;
    }
  }
  if (best_at >= 0) {
    best.bytes[2] = best.bytes[2] == 1 ? 0 : 1;
    if (!WriteRecordAt(&rf, best_at, best)) ReportFailure(kAddRecordFailed);
  }
  CloseRecordFile(&rf);
}

// Rewrites the vertex marks of records first..last; the file is then
// positioned after last.
static bool RemarkVertices(TRecordFile* rf, int32_t first, int32_t last, int mode) {
  for (int32_t i = first; i <= last; i++) {
    CadRecord r = {};
    if (!ReadRecordAt(rf, i, &r)) return false;
    if (RecType(r) != REC_VERTEX) continue;
    r.bytes[2] = NewMark(r.bytes[2], mode);
    if (!WriteRecordAt(rf, i, r)) return false;
  }
  return SeekRecord(rf, last + 1);
}

bool SelectEntities(uint32_t kind_mask, int32_t x, int32_t y, bool first_only, int mode,
                    int32_t half_height, int32_t half_width) {
  TRecordFile rf = {};
  bool changed = false;
  if (!OpenPass(&rf)) return false;
  ResetEntityBuffer();
  int32_t start = kFirstRecord;
  // Sums up the marks of the entity being read: 0 or 1 while all agree, 2 once they differ. Marks
  // 1, 1, 0 take it from 3 through 1 and 1 to 2.
  int combined = 3;  // no vertex yet
  CadRecord r = {};
  while (ReadNextRecord(&rf, &r)) {
    int32_t at = rf.pos - 1;
    uint8_t t = RecType(r);
    if (t == REC_VERTEX) {
      uint8_t m = r.bytes[2];
      if (combined == 3) combined = m;
      else if (combined != m) combined = 2;
    }
    if (!GatherRecord(r, kMaxVertices - 1)) {
      // Copied as the text records pass, so FoundText follows the last text read, whether or not
      // it is picked.
      if (t == REC_TEXT) std::memcpy(FoundText, Ent.text, sizeof FoundText);
      continue;
    }
    int32_t px = x, py = y;
    // The test against 32 keeps the shift within the mask. Entities whose marks all equal the mode
    // already are passed over, so with first_only a second pick at the same point reaches the next
    // entity lying there.
    if (t < 32 && (kind_mask >> t & 1) && combined != mode &&
        PickEntity(&px, &py, half_width, t, half_height)) {
      LastChangedClosing = r;
      SelectedCount++;
      changed = true;
      if (!RemarkVertices(&rf, start, at, mode)) {
        ReportFailure(kAddRecordFailed);
        break;
      }
      // Leaving before the reset keeps the picked entity in Ent.
      if (first_only) break;
    }
    ResetEntityBuffer();
    start = at + 1;
    combined = 3;
  }
  CloseRecordFile(&rf);
  return changed;
}

// Tests the segments in order and stops at the first that crosses the box round the point.
// Ent.picked then records that segment, with its index counted from 1, and the point may be moved
// onto it.
bool PickPolyline(int32_t* x, int32_t* y, int32_t half_width, int32_t half_height) {
  const VertexList& v = Ent.verts;
  for (int i = 0; i + 1 < v.count; i++) {
    if (!PickBoxCrossesSegment(v.x[i], v.y[i], v.x[i + 1], v.y[i + 1], *x - half_width,
                               *y + half_height, *x + half_width, *y - half_height))
      continue;
    Ent.picked = PickedEntity{};
    Ent.picked.kind = 7;
    Ent.picked.index = i + 1;
    Ent.picked.v[0] = v.x[i];
    Ent.picked.v[1] = v.y[i];
    Ent.picked.v[2] = v.x[i + 1];
    Ent.picked.v[3] = v.y[i + 1];
    // Mode 2 moves the point to the nearer end, the first one on a tie, and mode 4 to the middle;
    // other modes leave it. The middle is summed in doubles because two large coordinates could
    // overflow an int32_t.
    if (Header.SnapMode == 2) {
      double d1 = Distance(*x, *y, v.x[i], v.y[i]);
      double d2 = Distance(*x, *y, v.x[i + 1], v.y[i + 1]);
      int k = d2 < d1 ? i + 1 : i;
      *x = v.x[k];
      *y = v.y[k];
    } else if (Header.SnapMode == 4) {
      *x = RoundEvenI32(((double)v.x[i] + v.x[i + 1]) / 2);
      *y = RoundEvenI32(((double)v.y[i] + v.y[i + 1]) / 2);
    }
    return true;
  }
  return false;
}

bool PickEntity(int32_t* x, int32_t* y, int32_t half_width, uint8_t kind, int32_t half_height) {
  switch (kind) {
    case REC_ARROW:
    case REC_LINE: return PickPolyline(x, y, half_width, half_height);
    case REC_ARC: return PickArc(x, y);
    case REC_CIRCLE:
      // A circle is picked as an arc of a full turn, so the angles are filled in first.
      Ent.angle1 = 0;
      Ent.angle2 = 360;
      Ent.angle_count = 2;
      return PickArc(x, y);
    case REC_DIMENSION: return PickDimension(x, y, half_width, half_height);
    case REC_TEXTEND: return PickText(x, y, half_width, half_height);
    default: return false;
  }
}

// Finds the first entity under the point and leaves it in Ent. A skip_index of -1 skips nothing,
// as no entity starts there; a real start index lets the search go on past that entity.
bool FindEntity(int32_t* x, int32_t* y, int32_t* start_index, uint8_t* kind, int32_t skip_index) {
  *kind = 0;
  bool found = false;
  int32_t start = kFirstRecord;
  TRecordFile rf = {};
  ResetEntityBuffer();
  if (OpenPass(&rf)) {
    CadRecord r = {};
    while (ReadNextRecord(&rf, &r)) {
      *kind = RecType(r);
      if (!GatherRecord(r, kMaxVertices - 1)) continue;
      Ent.aux = r.bytes[9];
      // The pick may snap its point, so it works on copies; a hit on the skipped entity must not
      // shift the point for those after it.
      int32_t px = *x, py = *y;
      if (PickEntity(&px, &py, PickTolerance, *kind, PickTolerance)) {
        std::memcpy(FoundText, Ent.text, sizeof FoundText);
        found = true;
        if (start != skip_index) {
          *x = px;
          *y = py;
          break;
        }
      }
      start = rf.pos;
      ResetEntityBuffer();
    }
    CloseRecordFile(&rf);
  }
  *start_index = found ? start : -1;
  return found;
}

bool FindEntitySnapshot(EntitySnapshot* snap, int32_t* x, int32_t* y, uint8_t* kind,
                        int32_t skip_index, int32_t* start_index) {
  bool found = FindEntity(x, y, start_index, kind, skip_index);
  snap->kind = *kind;
  // Ent is copied whole because the next pass resets it.
  snap->ent = Ent;
  return found;
}

void DrawBufferedArrow(TCanvas* canvas) {
  const VertexList& v = Ent.verts;
  // The head needs two vertices: its tip is at vertex 0 and it points away from vertex 1.
  if (v.count < 2) return;
  uint8_t type = LastClosing.bytes[4];
  int16_t width = RecWord(LastClosing, 9);
  DrawArrowHead(canvas, v.x[1], v.y[1], v.x[0], v.y[0], type);
  for (int i = 0; i + 1 < v.count; i++)
    DrawLineWithType(canvas, v.x[i], v.y[i], v.x[i + 1], v.y[i + 1], type, width);
}

void DrawBufferedLine(TCanvas* canvas) {
  const VertexList& v = Ent.verts;
  uint8_t type = LastClosing.bytes[4];
  int16_t width = RecWord(LastClosing, 9);
  for (int i = 0; i + 1 < v.count; i++)
    DrawLineWithType(canvas, v.x[i], v.y[i], v.x[i + 1], v.y[i + 1], type, width);
}

// Deleting an entity writes its records over with the closing record, typed
// as deleted.
static bool DeleteEntityRecords(TRecordFile* rf, int32_t first, int32_t last, CadRecord closing) {
  // The records are overwritten in place and the file keeps its length, so the indexes of later
  // entities stay valid. The closing record comes by value, which leaves the caller's copy as it
  // was.
  closing.bytes[1] = REC_DELETED;
  for (int32_t i = first; i <= last; i++)
    if (!WriteRecordAt(rf, i, closing)) return false;
  return SeekRecord(rf, last + 1);
}

// Marked vertices are written over as deleted and never gathered, so at the closing record Ent
// holds only the survivors. Lines and arrows live on with those: a line of five vertices with the
// third marked keeps four and runs straight from the second to the fourth. Other kinds cannot lose
// a point and go as a whole.
void DeleteSelected(TCanvas* canvas) {
  SelectedCount = 0;
  TRecordFile rf = {};
  if (!OpenPass(&rf)) return;
  ResetEntityBuffer();
  int32_t start = kFirstRecord;
  bool any_selected = false;
  CadRecord r = {};
  while (ReadNextRecord(&rf, &r)) {
    int32_t at = rf.pos - 1;
    uint8_t t = RecType(r);
    if (t == REC_VERTEX && r.bytes[2] == 1) {
      any_selected = true;
      CadRecord gone = r;
      gone.bytes[1] = REC_DELETED;
      if (!WriteRecordAt(&rf, at, gone)) {
        ReportFailure(kAddRecordFailed);
        break;
      }
      continue;
    }
    if (!GatherRecord(r, kMaxVertices)) continue;
    int n = Ent.verts.count;
    bool keep;
    switch (t) {
      case REC_ARROW:
      case REC_LINE:
        // Fewer than two vertices leave no segment, so the rest of the entity is deleted too.
        keep = n >= 2;
        if (keep && any_selected) {
          if (t == REC_ARROW) DrawBufferedArrow(canvas);
          else DrawBufferedLine(canvas);
        }
        break;
      case REC_DIMENSION: keep = !any_selected && n == 3; break;
      default: keep = !any_selected && n == 1; break;  // arcs, circles, texts
    }
    if (!keep && !DeleteEntityRecords(&rf, start, at, r)) {
      ReportFailure(kAddRecordFailed);
      break;
    }
    ResetEntityBuffer();
    start = at + 1;
    any_selected = false;
  }
  CloseRecordFile(&rf);
}

void ConfirmAndDeleteSelected(TCanvas* canvas) {
  // The count decides here, not the marks, so marks made since the last redraw may not be seen
  // yet.
  if (SelectedCount <= 0) return;
  std::string text = "Delete all or part of " + std::to_string(SelectedCount) +
                     (SelectedCount == 1 ? " entity?" : " entities?");
  if (ConfirmShower && ConfirmShower(text.c_str(), "Delete")) DeleteSelected(canvas);
}

static void SetPenColour(TCanvas* c, uint32_t colour) {
  if (c) c->pen_colour = colour;
}

static void DrawBufferedText(TCanvas* canvas) {
  // A text is drawn only with exactly one origin and one angle.
  if (Ent.verts.count != 1 || Ent.angle_count != 1) return;
  DrawText(canvas, Ent.text, Ent.verts.x[0], Ent.verts.y[0], Ent.aux, LastClosing.bytes[4],
           Ent.angle1);
}

// A full redraw clears the view and draws every entity; a partial one restores the saved image and
// draws only entities with a marked vertex. Off screen, in any OutputMode but 0, the image, the
// highlight layer and the grid are left alone. The canvas may be null.
void RedrawAll(TCanvas* canvas, bool full, bool marks, int32_t pen_mode) {
  const bool screen = OutputMode == 0;
  if (canvas) canvas->pen_mode = pen_mode;
  SelectedCount = 0;
  if (screen) {
    ClearHighlightLayer(canvas);
    if (full) EraseView(canvas);
    else RestoreViewImage(canvas);
  }
  ResetEntityBuffer();
  TCanvas* layer = HighlightLayer.dc ? &HighlightLayer.canvas : nullptr;
  TRecordFile rf = {};
  if (OpenPass(&rf)) {
    bool fully = true;
    CadRecord r = {};
    while (ReadNextRecord(&rf, &r)) {
      uint8_t t = RecType(r);
      if (t == REC_VERTEX) {
        // Taken before gathering, which raises the count: a vertex beyond the buffer's limit gets
        // no marker, though its mark still counts towards the selection.
        bool kept = Ent.verts.count < kMaxVertices - 1;
        GatherRecord(r, kMaxVertices - 1);
        if (r.bytes[2] == 1) {
          Ent.has_selected = 1;
          Ent.selected_count++;
          if (screen) {
            SetPenColour(canvas, HighlightColour);
            SetPenColour(layer, HighlightColour);
            if (marks && kept) DrawVertexMarker(layer, RecInt(r, 3), RecInt(r, 7));
          } else {
            SetPenColour(canvas, PenColour);
          }
        } else {
          fully = false;
          SetPenColour(canvas, PenColour);
        }
        continue;
      }
      if (!GatherRecord(r, kMaxVertices - 1)) continue;
      // One marked vertex is enough, so a line with three of five marked adds one.
      if (Ent.has_selected) SelectedCount++;
      // The highlight colour needs every vertex marked. Marks 1 and 0 give the ordinary pen, yet
      // the entity is counted and is drawn in a partial redraw.
      SetPenColour(canvas, marks && Ent.has_selected && fully ? HighlightColour : PenColour);
      if (full || Ent.has_selected) {
        switch (t) {
          case REC_ARROW: DrawBufferedArrow(canvas); break;
          case REC_ARC: DrawBufferedArc(canvas); break;
          case REC_LINE: DrawBufferedLine(canvas); break;
          case REC_DIMENSION: DrawBufferedDimension(canvas); break;
          case REC_TEXTEND: DrawBufferedText(canvas); break;
          case REC_CIRCLE:
            Ent.angle1 = 0;
            Ent.angle2 = 360;
            Ent.angle_count = 2;
            DrawBufferedArc(canvas);
            break;
          default: break;
        }
      }
      ResetEntityBuffer();
      fully = true;
    }
    CloseRecordFile(&rf);
  }
  // The extent of a redraw is the paper rectangle.
  Header.extent[0] = Header.paper_x;
  Header.extent[1] = Header.paper_y;
  // AddHeld stops at the int32_t limits: a sheet 110000 wide placed 1000 short of INT32_MAX ends
  // at INT32_MAX instead of wrapping.
  Header.extent[2] = AddHeld(Header.paper_x, SheetWidth);
  Header.extent[3] = AddHeld(Header.paper_y, SheetHeight);
  if (!screen) return;
  // A partial redraw gets the grid and paper back with the restored image.
  if (full) DrawGridAndPaper(canvas);
  if (canvas) {
    canvas->pen_mode = DrawPenMode;
    canvas->pen_colour = PenColour;
  }
  // Saved before the merge, so the vertex markers in the highlight layer stay out of the image
  // that the next partial redraw restores.
  SaveViewImage(canvas);
  MergeHighlightLayer(canvas);
}
