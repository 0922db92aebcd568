/*
 * Draws the offset outline of one stored entity by appending new lines, arcs and circles to the
 * WorkFile. OffsetEntity gathers the entity into Ent and then either appends two concentric copies
 * or hands the vertex chain to OffsetPolyline. That walks the chain once with an Outline, whose L
 * and R hold where the left and right sides have got to; each corner or cap draws up to its own
 * point and moves them on. L and R must therefore be set by a start cap or an undrawn corner
 * before the first drawn piece.
 */
#include "sketra/store/cadoffset.h"

#include <cmath>

#include "sketra/display/CirData.h"
#include "sketra/display/LineData.h"
#include "sketra/display/WinMath.h"

namespace {

struct Pt {
  double x, y;
};

Pt Along(Pt p, double r, double angle) {
  MoveAlongAngle(&p.x, &p.y, r, AddAngles(angle, 0));
  return p;
}

double Dir(Pt a, Pt b) { return DirectionAngle(a.x, a.y, b.x, b.y); }

// Rounding happens only here and in Arc. L and R stay in doubles, so errors do not build up along
// the chain and neighbouring pieces round a shared point alike.
void Line(Pt a, Pt b) {
  AppendLine(RoundEvenI32(a.x), RoundEvenI32(a.y), RoundEvenI32(b.x), RoundEvenI32(b.y),
             Header.line_type);
}

void Arc(Pt c, double r, double start, double end) {
  AppendArc(RoundEvenI32(c.x), RoundEvenI32(c.y), Header.line_type, r, AddAngles(start, 0),
            AddAngles(end, 0));
}

// The running ends of the outline's left and right sides.
struct Outline {
  double d;
  Pt L = {}, R = {};

  void StartCap(Pt p0, Pt p1) {
    double t = Dir(p0, p1);
    L = Along(p0, d, t + 90);
    R = Along(p0, d, t + 270);
    // The arc runs from the left end round behind p0 to the right end, joining both sides.
    Arc(p0, d, t + 90, t + 270);
  }

  void EndCap(Pt pp, Pt pe) {
    // The angle looks back along the last leg, so t + 90 is the right side here and t + 270 the
    // left, the reverse of StartCap.
    double t = Dir(pe, pp);
    Pt e1 = Along(pe, d, t + 90), e2 = Along(pe, d, t + 270);
    Arc(pe, d, t + 90, t + 270);
    Line(R, e1);
    Line(L, e2);
  }

  void Corner(bool draw, Pt v, Pt pp, Pt pn) {
    // Both angles look away from v. Coming from (-10, 0) to (0, 0) and on to (0, -10), a = 180, b
    // = 270, delta = 90 and sigma = 225: a right turn whose inner corner lies down and to the
    // left.
    double a = Dir(v, pp), b = Dir(v, pn);
    double delta = AddAngles(b - a, 0);
    double u = SlantLength(delta / 2, d);
    double sigma = AddAngles(a + delta / 2, 0);
    auto line = [draw](Pt p, Pt q) {
      if (draw) Line(p, q);
    };
    auto arc = [draw, this](Pt c, double s, double e) {
      if (draw) Arc(c, d, s, e);
    };
    // The mitre point would lie further out than a neighbouring leg is long, so both sides run to
    // their square ends at v instead of meeting.
    if (u > Distance(pp.x, pp.y, v.x, v.y) || u > Distance(v.x, v.y, pn.x, pn.y)) {
      Pt q = Along(v, d, a + 90), s = Along(v, d, a + 270);
      line(R, q);
      line(L, s);
      L = Along(v, d, b + 90);
      R = Along(v, d, b + 270);
      arc(v, b + 90, a + 270);
    } else if (delta == 0) {
      Pt q = Along(v, d, a + 90), s = Along(v, d, a + 270);
      line(R, q);
      line(L, s);
      arc(v, a + 270, a + 90);  // the far side of the turning point
      L = q;
      R = s;
    } else if (delta > 180) {
      Pt m = Along(v, u, sigma + 180);
      line(L, m);
      Pt q = Along(v, d, a + 90);
      line(R, q);
      arc(v, a + 90, b + 270);
      R = Along(v, d, b + 270);
      L = m;
    } else if (delta < 180) {
      Pt m = Along(v, u, sigma);
      line(R, m);
      arc(v, b + 90, a + 270);
      Pt s = Along(v, d, a + 270);
      line(L, s);
      L = Along(v, d, b + 90);
      R = m;
    } else {
      Pt s = Along(v, d, b + 90), q = Along(v, d, b + 270);
      line(L, s);
      line(R, q);
      L = s;
      R = q;
    }
  }
};

}  // namespace

void OffsetPolyline(const VertexList& vertices, int32_t distance) {
  int n = vertices.count - 1;
  if (n < 2) return;
  auto P = [&](int i) { return Pt{(double)vertices.x[i], (double)vertices.y[i]}; };
  Outline o;
  o.d = distance;
  // count is one more than the number of vertices, so n - 1 is the last vertex. A closed chain
  // repeats its first vertex there, which makes n - 2 the true neighbour of vertex 0.
  bool closed = n >= 3 && vertices.x[n - 1] == vertices.x[0] && vertices.y[n - 1] == vertices.y[0];
  // A closed chain has no cap, so this undrawn pass over corner 0 only sets L and R; the same
  // corner is drawn last and closes the outline.
  if (closed) o.Corner(false, P(0), P(n - 2), P(1));
  else o.StartCap(P(0), P(1));
  for (int i = 1; i <= n - 2; i++) o.Corner(true, P(i), P(i - 1), P(i + 1));
  if (closed) o.Corner(true, P(0), P(n - 2), P(1));
  else o.EndCap(P(n - 2), P(n - 1));
}

void OffsetEntity(int32_t start_index, int32_t distance) {
  TRecordFile rf = {};
  if (!OpenWorkFile(&rf, RF_READ)) return;
  CadRecord r = {};
  bool closed = false;
  ResetEntityBuffer();
  // Reading the record before the start leaves the file positioned on the start itself. The range
  // test also turns away the -1 that FindEntity gives for no hit.
  if (start_index >= kFirstRecord && ReadRecordAt(&rf, start_index - 1, &r))
    while (ReadNextRecord(&rf, &r))
      if (GatherRecord(r, kMaxVertices - 1)) {
        closed = true;
        break;
      }
  CloseRecordFile(&rf);
  if (!closed) return;
  const VertexList& v = Ent.verts;
  double d = distance;
  switch (RecType(r)) {
    case REC_ARC:
      if (v.count != 1) break;
      // The inner copy comes even at a distance of the radius or more: the
      // user sees both copies made, one of them through the centre.
      AppendArc(v.x[0], v.y[0], r.bytes[4], Ent.value + d, Ent.angle1, Ent.angle2);
      AppendArc(v.x[0], v.y[0], r.bytes[4], Ent.value - d, Ent.angle1, Ent.angle2);
      break;
    case REC_CIRCLE:
      if (v.count != 1) break;
      AppendCircle(v.x[0], v.y[0], Header.line_type, Ent.value + d);
      AppendCircle(v.x[0], v.y[0], Header.line_type, Ent.value - d);
      break;
    case REC_LINE: {
      VertexList chain = v;
      // Ent counts the vertices themselves, while OffsetPolyline expects one more; the copy leaves
      // Ent unchanged.
      chain.count = (int16_t)(v.count + 1);
      OffsetPolyline(chain, distance);
      break;
    }
    default: break;  // arrows, dimensions and texts have no offset
  }
}
