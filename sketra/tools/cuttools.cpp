/*
 * Cuts and extends lines, arcs and circles, either at their crossings with a picked boundary or
 * between two clicked points. Both tools take a snapshot of the picked entity, compute the
 * remaining pieces from it, append those as new entities and delete the selected original. The
 * intersect tool keeps its boundary after a cut, so further clicks go on cutting against it, while
 * the gap tool starts over after its second click. A cut line's piece passes through SetResult and
 * is stored by IntersectTool::Click; arcs and circles are stored and deleted inside their own
 * Modify methods.
 */
#include "sketra/tools/cuttools.h"

#include <cmath>

#include "sketra/display/CirData.h"
#include "sketra/display/LineData.h"
#include "sketra/display/WinMath.h"
#include "sketra/store/cadedit.h"
#include "sketra/store/cadmain.h"
#include "sketra/tools/selecttools.h"

namespace {

struct P2 {
  double x, y;
};
double Dir(P2 a, P2 b) { return DirectionAngle(a.x, a.y, b.x, b.y); }
// How far angle a lies past r, going round in the direction of growing angles. It relies on
// AddAngles to bring the difference into one turn, so that 10 lies 20 past 350.
double Off(double a, double r) { return AddAngles(a - r, 0); }
// True when a lies on the arc from f to t; AngleInArc takes the angle last.
bool Span(double a, double f, double t) { return AngleInArc(f, t, a); }
double Dist(P2 a, P2 b) { return Distance(a.x, a.y, b.x, b.y); }

// The values of a snapshot depend on its kind: a segment (7) has its two end points in v[0] to
// v[3], while an arc or circle (6) has its centre in v[0] and v[1], then start angle, end angle
// and radius.
P2 SegA(const EntitySnapshot& s) { return {(double)s.ent.picked.v[0], (double)s.ent.picked.v[1]}; }
P2 SegB(const EntitySnapshot& s) { return {(double)s.ent.picked.v[2], (double)s.ent.picked.v[3]}; }
P2 Centre(const EntitySnapshot& s) { return SegA(s); }
double Start(const EntitySnapshot& s) { return s.ent.picked.v[2]; }
double End(const EntitySnapshot& s) { return s.ent.picked.v[3]; }
double Radius(const EntitySnapshot& s) { return s.ent.picked.v[4]; }
uint8_t PickKind(const EntitySnapshot& s) { return s.ent.picked.kind; }
// The cut entity's line type: the closing record of the entity the last
// selection took.
uint8_t TypeOf(const EntitySnapshot&) { return LastChangedClosing.bytes[4]; }

bool SelectAt(uint32_t kinds, double x, double y) {
  return SelectEntities(kinds, RoundEvenI32(x), RoundEvenI32(y), true, 1, PickTolerance,
                        PickTolerance);
}

void ArcPiece(P2 c, double r, uint8_t type, double from, double to) {
  AppendArc(RoundEvenI32(c.x), RoundEvenI32(c.y), type, r, AddAngles(from, 0), AddAngles(to, 0));
}

}  // namespace

// ---- intersect -----------------------------------------------------------------

IntersectTool::IntersectTool(const char* prompt0, const char* prompt1, uint8_t cut_mode) {
  Init2(prompt0, prompt1);
  CursorId = PickSize;
  EntryMode = 3;
  CutMode = cut_mode;
}

void IntersectTool::Dismiss(TCanvas* canvas) {
  ToolObject::Dismiss(canvas);
  // A boundary is still in force, so its highlight is drawn again.
  if (PointCount == 1) DrawShape(canvas);
}

void IntersectTool::DrawShape(TCanvas* canvas) {
  if (PointCount != 1) return;
  SetPenMode(canvas, DrawPenMode);
  if (canvas) canvas->pen_colour = HighlightColour;
  if (PickKind(Boundary) == 7) {
    P2 a = SegA(Boundary), b = SegB(Boundary);
    DrawLineWithType(canvas, (int32_t)a.x, (int32_t)a.y, (int32_t)b.x, (int32_t)b.y, 4, 0);
  } else if (PickKind(Boundary) == 6) {
    // An arc is highlighted as its full circle because the cuts below use the boundary's centre
    // and radius and never its start and end angles.
    DrawArcWithType(canvas, Centre(Boundary).x, Centre(Boundary).y, Radius(Boundary), 0, 360, 4);
  }
  SetPenMode(canvas, RubberPenMode);
  if (canvas) canvas->pen_colour = PenColour;
}

void IntersectTool::SetResult(double x1, double y1, double x2, double y2, uint8_t kind) {
  ResultLine[0] = RoundEvenI32(x1), ResultLine[1] = RoundEvenI32(y1);
  ResultLine[2] = RoundEvenI32(x2), ResultLine[3] = RoundEvenI32(y2);
  ResultKind = kind;
  // A piece that rounds to zero length is not ready, so Click drops the selection and leaves the
  // original line in place.
  ResultReady = (ResultLine[0] != ResultLine[2] || ResultLine[1] != ResultLine[3]) ? 1 : 0;
}

int IntersectTool::Click(TCanvas* canvas, int32_t x, int32_t y) {
  ResultReady = 0;
  UndoEnabled = 1;
  EraseShape(this, canvas);
  PointX[PointCount < 2 ? PointCount : 1] = x;
  PointY[PointCount < 2 ? PointCount : 1] = y;
  FoundIndex = -1;
  int32_t fx = x, fy = y;
  // The first usable click fills Boundary. PointCount then stays at 1 between cuts, so each later
  // click fills Modified.
  EntitySnapshot& snap = PointCount == 0 ? Boundary : Modified;
  // Every cut starts from an empty selection.
  SetAllSelection(0);
  bool found = FindEntitySnapshot(&snap, &fx, &fy, &FoundKind, 0, &FoundIndex);
  bool usable = found && (FoundKind == 5 || FoundKind == 6 || FoundKind == 7 || FoundKind == 19);
  if (usable) {
    PointCount++;
    if (PointCount >= 2) {
      uint8_t b = PickKind(Boundary), m = PickKind(Modified);
      int n = Modified.ent.verts.count;
      if (b == 6 && m == 6) {
        P2 c1 = Centre(Boundary), c2 = Centre(Modified);
        double r1 = Radius(Boundary), r2 = Radius(Modified), d = Dist(c1, c2);
        // Two crossings exist only if the circles neither lie apart nor one inside the other.
        // Touching circles are left out too, and so are concentric ones, which would make the
        // division below one by zero.
        if (d < r1 + r2 && std::fabs(r1 - r2) < d) {
          // Law of cosines, with the boundary's centre as origin and the other centre on the x
          // axis. For radii 5 and 5 and a distance of 6, cs is 0.6, so u = 3 and v = 4, and the
          // crossings are (3, 4) and (3, -4) before they are turned by t and moved to c1. The max
          // guards the root against a tiny negative from rounding.
          double cs = (r1 * r1 + d * d - r2 * r2) / (2 * r1 * d);
          double u = r1 * cs, v = std::sqrt(std::max(0.0, r1 * r1 - u * u));
          double ax = u, ay = v, bx = u, by = -v, t = Dir(c1, c2);
          RotatePoint(&ax, &ay, t, 0, 0);
          RotatePoint(&bx, &by, t, 0, 0);
          Cut1X = RoundEvenI32(ax) + (int32_t)c1.x, Cut1Y = RoundEvenI32(ay) + (int32_t)c1.y;
          Cut2X = RoundEvenI32(bx) + (int32_t)c1.x, Cut2Y = RoundEvenI32(by) + (int32_t)c1.y;
          if (FoundKind == REC_CIRCLE) ModifyCircleByCircle(x, y);
          else ModifyArc(x, y);
          DrawVertexMarker(canvas, Cut1X, Cut1Y);
          DrawVertexMarker(canvas, Cut2X, Cut2Y);
        }
      } else if ((b == 7 || b == 6) && m == 7 && n > 2) {
        ShowMessage("Please simplify first", "Warning");
      } else if (b == 7 && m == 7) {
        LineAgainstLine(x, y);
      } else if (b == 7 && m == 6) {
        P2 a = SegA(Boundary), e = SegB(Boundary), c = Centre(Modified);
        if (LineCircleIntersections(&Cut1X, &Cut1Y, &Cut2X, &Cut2Y, c.x, c.y, Radius(Modified), a.x,
                                    a.y, e.x, e.y)) {
          if (FoundKind == REC_CIRCLE) ModifyCircleByLine(x, y);
          else ModifyArc(x, y);
        }
      } else if (b == 6 && m == 7) {
        LineAgainstCircle(x, y);
      }
      if (ResultReady) {
        const int32_t* l = ResultLine;
        // The piece is appended first, then the selected original is deleted; without a result the
        // original is only deselected.
        if (ResultKind == REC_ARROW) AppendArrow(l[0], l[1], l[2], l[3]);
        else AppendLine(l[0], l[1], l[2], l[3], TypeOf(Modified));
        DeleteSelected(canvas);
      } else {
        SetAllSelection(0);
      }
      UndoEnabled = 0;
      PointCount = 1;
      EntryMode = 3;
    }
  }
  SetPrompt(PointCount);
  return 1;
}

void IntersectTool::LineAgainstLine(int32_t px, int32_t py) {
  P2 a1 = SegA(Boundary), b1 = SegB(Boundary), a2 = SegA(Modified), b2 = SegB(Modified);
  int32_t ix = 0, iy = 0;
  if (!LineIntersection(&ix, &iy, (int32_t)a1.x, (int32_t)a1.y, (int32_t)b1.x, (int32_t)b1.y,
                        (int32_t)a2.x, (int32_t)a2.y, (int32_t)b2.x, (int32_t)b2.y))
    return;
  P2 i = {(double)ix, (double)iy};
  // A line that already ends on the crossing has nothing to trim or extend.
  if ((i.x == a2.x && i.y == a2.y) || (i.x == b2.x && i.y == b2.y)) return;
  SelectAt((1u << REC_ARROW) | (1u << REC_LINE), px, py);
  double L = Dist(a2, b2);
  double t = Dir(a2, b2);
  // Turning by -t lays the line along the x axis, so the sign of the result tells on which side of
  // the crossing a point lies.
  auto along = [&](P2 q) {  // position along A2 -> B2, I the origin
    double qx = q.x - i.x, qy = q.y - i.y;
    RotatePoint(&qx, &qy, -t, 0, 0);
    return qx;
  };
  double a = along(a2), b = along(b2), p = along({(double)px, (double)py});
  bool same_side = (a <= 0 && b <= 0) || (a >= 0 && b >= 0);
  // With the crossing inside the line, the clicked side goes: for A2 = 0, B2 = 10, a crossing at 4
  // and a click at 1, a = -4, b = 6 and p = -3, so trimming leaves 10 to 4. With the crossing
  // beyond an end, the far end is kept: for a crossing at 15 and a click at 3, extending gives 15
  // to 0.
  bool test = same_side ? p >= 0 : p < 0;
  uint8_t kind = RecType(LastChangedClosing) == REC_ARROW ? REC_ARROW : REC_LINE;
  bool trim = CutMode == 1;
  if (test) {
    // Trimming must shorten the line and extending must lengthen it; otherwise no result is set
    // and the line stays as it was.
    double d = Dist(i, b2);
    if ((trim && d < L) || (!trim && d > L)) SetResult(b2.x, b2.y, i.x, i.y, kind);
  } else {
    double d = Dist(i, a2);
    if ((trim && d < L) || (!trim && d > L)) SetResult(i.x, i.y, a2.x, a2.y, kind);
  }
}

void IntersectTool::LineAgainstCircle(int32_t px, int32_t py) {
  P2 c1 = Centre(Boundary), A = SegA(Modified), B = SegB(Modified), P = {(double)px, (double)py};
  double r1 = Radius(Boundary);
  if (!LineCircleIntersections(&Cut1X, &Cut1Y, &Cut2X, &Cut2Y, c1.x, c1.y, r1, A.x, A.y, B.x, B.y))
    return;
  P2 I1 = {(double)Cut1X, (double)Cut1Y}, I2 = {(double)Cut2X, (double)Cut2Y};
  SelectAt(kAllKinds, px, py);
  double dA = Dist(A, c1), dB = Dist(B, c1), dP = Dist(P, c1);
  bool trim = CutMode == 1;
  auto set = [&](P2 p, P2 q) { SetResult(p.x, p.y, q.x, q.y, REC_LINE); };
  // A is inside the boundary circle or on it, B is outside and the click is inside. Trimming keeps
  // the part from the crossing nearer B out to B.
  if (!(dA > r1 || dB <= r1 || dP >= r1)) {
    if (Dist(I2, B) <= Dist(I1, B)) set(I2, B);
    else set(trim ? I1 : I2, B);
  } else if (!(dB > r1 || dA <= r1 || dP >= r1)) {
    if (Dist(I2, A) > Dist(I1, A)) set(trim ? I1 : I2, A);
    else set(trim ? I2 : I1, A);
  } else if (dB <= r1 && dA > r1 && dP > r1) {
    if (trim) set(Dist(I2, A) > Dist(I1, A) ? I1 : I2, B);
  } else if (dA <= r1 && dB > r1 && dP > r1) {
    if (trim) set(Dist(I2, B) > Dist(I1, B) ? I1 : I2, A);
  } else {
    double L = Dist(A, B), t = Dir(A, B);
    auto along = [&](P2 q) {
      double qx = q.x - A.x, qy = q.y - A.y;
      RotatePoint(&qx, &qy, -t, 0, 0);
      return qx;
    };
    double s1 = along(I1), s2 = along(I2), sp = along(P);
    // W means that both crossings lie on the segment, V that the click falls between them.
    bool W = s1 >= 0 && s1 <= L && s2 >= 0 && s2 <= L;
    bool V = (sp - s1) * (sp - s2) <= 0;
    if (W && V) {
      if (Dist(I2, A) > Dist(I1, A)) {
        AppendLine(Cut1X, Cut1Y, (int32_t)A.x, (int32_t)A.y, TypeOf(Modified));
        set(I2, B);
      } else {
        AppendLine(Cut2X, Cut2Y, (int32_t)A.x, (int32_t)A.y, TypeOf(Modified));
        set(I1, B);
      }
    } else if (W) {
      if (Dist(I2, P) > Dist(I1, P)) set(I1, Dist(A, P) < Dist(A, I1) ? B : A);
      else set(I2, Dist(A, I2) > Dist(A, P) ? B : A);
    } else if (dA > r1 && dB > r1) {
      // The segment stops outside the circle, so it is drawn on to the crossing nearer A from
      // whichever end is farther from that crossing.
      if (Dist(I2, A) > Dist(I1, A)) set(I1, Dist(I1, B) > Dist(I1, A) ? B : A);
      else set(I2, Dist(I2, B) > Dist(I2, A) ? B : A);
    } else if (dA <= r1 && dB <= r1 && !trim) {
      // Both ends are inside, so the end nearer the click is carried out to the circle. This flag
      // tells which crossing lies beyond A.
      bool before = s1 <= 0;  // I1 at or before A along A -> B
      if (Dist(P, B) > Dist(P, A)) set(before ? I1 : I2, B);
      else set(before ? I2 : I1, A);
    }
  }
}

void IntersectTool::ModifyArc(int32_t px, int32_t py) {
  SetAllSelection(0);
  SelectAt(1u << REC_ARC, px, py);
  P2 c2 = Centre(Modified), P = {(double)px, (double)py};
  double s2 = Start(Modified), e2 = End(Modified), r2 = Radius(Modified);
  double a1 = Dir(c2, {(double)Cut1X, (double)Cut1Y}), a2 = Dir(c2, {(double)Cut2X, (double)Cut2Y});
  double ap = Dir(c2, P);
  double g, h;
  // From here h is the crossing met first when going round from the arc's start, and g the second.
  if (Off(a2, s2) > Off(a1, s2)) g = a2, h = a1;
  else g = a1, h = a2;
  uint8_t type = TypeOf(Modified);
  bool trim = CutMode == 1;
  double from = s2, to = e2;
  // A click between two crossings on the arc splits it. For an arc 0 to 180 with crossings at 60
  // and 120 and a click at 90, 0 to 60 is stored here and 120 to 180 at the end.
  if (trim && Span(ap, h, g) && Span(h, s2, e2) && Span(g, s2, e2) && g != h) {
    ArcPiece(c2, r2, type, s2, h);
    from = g;
  } else if (Off(e2, ap) > Off(ap, s2)) {
    double gg = Off(a1, s2) < Off(a2, s2) ? a1 : a2;
    double e = gg == a1 ? a2 : a1;
    if (trim) {
      if (!Span(gg, s2, e2)) gg = e;
      if (!Span(gg, s2, e2)) gg = s2;
    } else {
      if (Span(e, s2, e2)) e = gg;
      if (Span(e, s2, e2)) e = s2;
      gg = e;
    }
    from = gg;
  } else {
    // The click is nearer the end, so the end moves by the same rules mirrored: 0 to 90 with
    // crossings at 200 and 300 extends to 0 to 200.
    double u = Off(a1, e2) > Off(a2, e2) ? a1 : a2;
    double e = u == a1 ? a2 : a1;
    if (trim) {
      if (!Span(u, s2, e2)) u = e;
      if (!Span(u, s2, e2)) u = e2;
    } else {
      if (Span(e, s2, e2)) e = u;
      u = Span(e, s2, e2) ? e2 : e;
    }
    to = u;
  }
  ArcPiece(c2, r2, type, from, to);
  DeleteSelected(nullptr);
}

void IntersectTool::ModifyCircleByLine(int32_t px, int32_t py) {
  SetAllSelection(0);
  SelectAt(1u << REC_CIRCLE, px, py);
  // Read while the circle is still the last entity selected, before it is deleted.
  uint8_t type = TypeOf(Modified);
  DeleteSelected(nullptr);
  P2 c2 = Centre(Modified);
  double a1 = Dir(c2, {(double)Cut1X, (double)Cut1Y}), a2 = Dir(c2, {(double)Cut2X, (double)Cut2Y});
  // The clicked side goes: with crossings at 30 and 150, a click at 90 keeps 150 to 30. CutMode
  // plays no part for circles.
  if (Span(Dir(c2, {(double)px, (double)py}), a1, a2)) ArcPiece(c2, Radius(Modified), type, a2, a1);
  else ArcPiece(c2, Radius(Modified), type, a1, a2);
}

void IntersectTool::ModifyCircleByCircle(int32_t px, int32_t py) {
  SetAllSelection(0);
  SelectAt(1u << REC_CIRCLE, px, py);
  uint8_t type = TypeOf(Modified);
  DeleteSelected(nullptr);
  P2 c2 = Centre(Modified);
  double a1 = Dir(c2, {(double)Cut1X, (double)Cut1Y}), a2 = Dir(c2, {(double)Cut2X, (double)Cut2Y});
  // This depends on the order in which Click sets the two crossings. With radii 5 and centres 6
  // apart they lie at about 127 and 233 degrees seen from the cut circle, so a1 to a2 passes 180
  // and is the part inside the boundary. A click outside the boundary keeps that part, a click
  // inside it keeps the other.
  if (Dist(Centre(Boundary), {(double)px, (double)py}) >= Radius(Boundary))
    ArcPiece(c2, Radius(Modified), type, a1, a2);
  else
    ArcPiece(c2, Radius(Modified), type, a2, a1);
}

// ---- gap ------------------------------------------------------------------------------

GapTool::GapTool(const char* prompt0, const char* prompt1) {
  Init2(prompt0, prompt1);
  CursorId = PickSize;
  EntryMode = 3;
}

void GapTool::Dismiss(TCanvas* canvas) {
  if (PointCount > 0) EraseShape(this, canvas);
  UndoEnabled = 0;
}

int GapTool::Click(TCanvas* canvas, int32_t x, int32_t y) {
  UndoEnabled = 1;
  EraseShape(this, canvas);
  if (PointCount == 0) {
    PointX[0] = x, PointY[0] = y;
    int32_t fx = x, fy = y, start = 0;
    if (FindEntitySnapshot(&Target, &fx, &fy, &TargetKind, -1, &start) &&
        (TargetKind == 6 || TargetKind == 7 || TargetKind == 19))
      PointCount = 1;
  } else {
    P2 p0 = {(double)PointX[0], (double)PointY[0]}, p1 = {(double)x, (double)y};
    SetAllSelection(0);  // only the picked entity is cut
    if (PickKind(Target) == 6) {
      P2 c = Centre(Target);
      double s = Start(Target), e = End(Target), r = Radius(Target);
      double a0 = Dir(c, p0), a1 = Dir(c, p1);
      uint8_t type = Target.ent.verts.count == 1 ? TypeOf(Target) : 1;
      if (a0 != a1 && TargetKind == REC_ARC) {
        double h = s;
        // A second click just before the start would otherwise count as far past the end. For an
        // arc 10 to 100 with clicks at 20 and 350, measuring from 350 puts the second click at 0
        // and the start at 20, so 20 to 100 is kept.
        if (Span(a1, e, s) && Off(e, a0) > Off(a0, s)) h = a1;
        SelectAt(1u << REC_ARC, p0.x, p0.y);
        type = LastChangedClosing.bytes[4];
        DeleteSelected(canvas);
        double os = Off(s, h), ot = Off(e, h), o0 = Off(a0, h), o1 = Off(a1, h);
        double A0 = AddAngles(a0, 0), A1 = AddAngles(a1, 0);
        // If the clicks fall exactly on start and end, the arc is stored whole. A second click
        // beyond an end removes everything from the first click to that end; otherwise the stretch
        // between the clicks goes in either click order: 0 to 90 clicked at 30 and 50 leaves 0 to
        // 30 and 50 to 90.
        if (os == o0 && ot == o1) ArcPiece(c, r, type, s, e);
        else if (o1 > ot) ArcPiece(c, r, type, s, A0);
        else if (o1 < os) ArcPiece(c, r, type, A0, e);
        else if (o0 > o1) ArcPiece(c, r, type, s, A1), ArcPiece(c, r, type, A0, e);
        else if (o0 == o1) ArcPiece(c, r, type, s, e);
        else ArcPiece(c, r, type, s, A0), ArcPiece(c, r, type, A1, e);
      } else if (a0 != a1 && TargetKind == REC_CIRCLE) {
        SelectAt(1u << REC_CIRCLE, p0.x, p0.y);
        type = LastChangedClosing.bytes[4];
        DeleteSelected(canvas);
        // The shorter of the two arcs between the points goes.
        if (Off(a0, a1) > Off(a1, a0)) ArcPiece(c, r, type, a1, a0);
        else ArcPiece(c, r, type, a0, a1);
      }
    } else if (PickKind(Target) == 7) {
      SelectAt(1u << REC_LINE, p0.x, p0.y);
      // A line of several segments is broken up first, then the clicked segment alone is selected
      // again, so its neighbours survive the delete.
      SimplifySelection(canvas);
      SetAllSelection(0);
      SelectAt(1u << REC_LINE, p0.x, p0.y);
      uint8_t type = LastChangedClosing.bytes[4];
      DeleteSelected(canvas);
      P2 A = SegA(Target), B = SegB(Target);
      double d = Dir(A, B);
      P2 pts[4] = {A, B, p0, p1};
      for (P2& q : pts) RotatePoint(&q.x, &q.y, -d, 0, 0);
      // With the line turned level, giving both clicks A's y drops them squarely onto it, and
      // their x values can be sorted and compared with the ends.
      pts[2].y = pts[3].y = pts[0].y;
      if (pts[2].x > pts[3].x) std::swap(pts[2], pts[3]);
      bool keep_first = pts[2].x >= pts[0].x, keep_second = pts[3].x <= pts[1].x;
      for (P2& q : pts) RotatePoint(&q.x, &q.y, d, 0, 0);
      auto line = [type](P2 a, P2 b) {
        AppendLine(RoundEvenI32(a.x), RoundEvenI32(a.y), RoundEvenI32(b.x), RoundEvenI32(b.y), type);
      };
      if (keep_first) line(pts[0], pts[2]);
      if (keep_second) line(pts[3], pts[1]);
    }
    PointCount = 0;
  }
  PointX[PointCount] = x, PointY[PointCount] = y;
  SetPrompt(PointCount);
  return 1;
}
