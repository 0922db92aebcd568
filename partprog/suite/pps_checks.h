// What the main program demands of a part program's "tmp1.fbw", checked on
// the bytes of one run: the 2D drawing's record layout, and the 3D node list
// with contours that close, solids made from them and operations that name
// solids made before.  Every check adds a line saying what is wrong to
// *faults; none means the file would be inserted.
#pragma once

#include "partprog/harness/pph_harness.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

inline void pps_fault(std::vector<std::string>* faults, const std::string& what)
{
    faults->push_back(what);
}

inline bool pps_all_finite(const std::vector<double>& v)
{
    for (double x : v)
        if (!std::isfinite(x)) return false;
    return true;
}

// The end record (or end mark) is the file's last 16 bytes, all zero.
inline bool pps_zero_end(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() < 16) return false;
    for (size_t i = bytes.size() - 16; i < bytes.size(); i++)
        if (bytes[i] != 0) return false;
    return true;
}

// ---------------------------------------------------------------- 2D

// The boundary element list of a hatch: ints 0, 0, then 2 n for each
// polyline of n points and 3 for each arc, then 0; reals angle, spacing and
// the elements' values.
inline bool pps_hatch_consistent(const PphRecord& r, std::string* why)
{
    const std::vector<int16_t>& k = r.ints;
    if (k.size() < 3 || k[0] != 0 || k[1] != 0 || k.back() != 0) {
        *why = "hatch element list does not start with 0, 0 and end with 0";
        return false;
    }
    size_t reals = 2;
    int elements = 0;
    for (size_t i = 2; i + 1 < k.size();) {
        if (k[i] == 2 && i + 2 < k.size() && k[i + 1] > 0) {
            reals += 2 * (size_t)k[i + 1];
            i += 2;
        } else if (k[i] == 3) {
            reals += 5;
            i += 1;
        } else {
            *why = "hatch element code " + std::to_string(k[i]) + " at " + std::to_string(i);
            return false;
        }
        elements++;
    }
    if (elements == 0) {
        *why = "hatch without boundary";
        return false;
    }
    if (reals != r.reals.size()) {
        *why = "hatch lists " + std::to_string(reals) + " reals, holds " + std::to_string(r.reals.size());
        return false;
    }
    return true;
}

// Records the main program accepts: header byte 0 = 2, types 1, 2, 3 and 10
// with the counts their type has, at most 256 integers, 512 reals and 256
// points a record, only finite values, the zero end record.  *records gets
// the number of records.
inline void pps_check_2d(const std::vector<uint8_t>& bytes, std::vector<std::string>* faults,
                         size_t* records = nullptr)
{
    PphOutput2D o;
    if (records) *records = 0;
    if (!pph_2d_accepted(bytes)) {
        pps_fault(faults, "2D header not accepted (byte 0 must be 2)");
        return;
    }
    if (!pph_decode_2d(bytes, &o)) {
        pps_fault(faults, "2D file malformed");
        return;
    }
    if (!pps_zero_end(bytes)) pps_fault(faults, "2D end record not 16 zero bytes");
    if (records) *records = o.records.size();
    for (size_t i = 0; i < o.records.size(); i++) {
        const PphRecord& r = o.records[i];
        std::string at = "record " + std::to_string(i + 1) + ": ";
        if (r.ints.size() > 256 || r.reals.size() > 512) pps_fault(faults, at + "too many values");
        if (!pps_all_finite(r.reals)) pps_fault(faults, at + "value not finite");
        std::string why;
        switch (r.type) {
        case 1:
            if (r.reals.size() != 2 || !r.ints.empty()) pps_fault(faults, at + "point counts");
            break;
        case 2:
            if (r.ints.size() != 2 || r.ints[0] < 1 || r.ints[0] > 256 || r.ints[1] != 0 ||
                r.reals.size() != 2 * (size_t)r.ints[0])
                pps_fault(faults, at + "polyline counts");
            break;
        case 3:
            if (r.reals.size() != 5 || !r.ints.empty()) pps_fault(faults, at + "arc counts");
            break;
        case 10:
            if (!pps_hatch_consistent(r, &why)) pps_fault(faults, at + why);
            break;
        default:
            pps_fault(faults, at + "record type " + std::to_string(r.type));
        }
    }
}

// ---------------------------------------------------------------- 3D

struct PpsPoint {
    double x, y;
};

// The two ends of a contour piece; false for a full circle, which closes
// itself (two angles of 0, or a span of 360 or more).
inline bool pps_piece_ends(const PphNode& n, PpsPoint* a, PpsPoint* b)
{
    const std::vector<double>& v = n.doubles;
    if (n.type == 1) {
        size_t k = v.size();
        *a = {v[0], v[1]};
        *b = {v[k - 2], v[k - 1]};
        return true;
    }
    double a1 = v[3], a2 = v[4];
    if ((a1 == 0 && a2 == 0) || std::fabs(a2 - a1) >= 360) return false;
    const double rad = 3.14159265358979 / 180;
    *a = {v[0] + v[2] * cos(a1 * rad), v[1] + v[2] * sin(a1 * rad)};
    *b = {v[0] + v[2] * cos(a2 * rad), v[1] + v[2] * sin(a2 * rad)};
    return true;
}

// Largest size of the part: the largest coordinate or radius of any piece.
inline double pps_part_size(const PphOutput3D& o)
{
    double size = 0;
    for (const PphNode& n : o.nodes) {
        if (n.type == 1)
            for (double v : n.doubles) size = std::max(size, std::fabs(v));
        if (n.type == 2)
            size = std::max({size, std::fabs(n.doubles[0]) + n.doubles[2], std::fabs(n.doubles[1]) + n.doubles[2]});
    }
    return size;
}

// The ends of the pieces pair up into closed loops: every end meets an even
// number of ends within tol.  Ends left over must lie on y = 0 when
// open_on_axis (a revolved contour closes on its axis).  Returns the first
// loose end's description, "" when the pieces close.
inline std::string pps_loose_end(const std::vector<const PphNode*>& pieces, double tol, bool open_on_axis)
{
    std::vector<PpsPoint> ends;
    for (const PphNode* n : pieces) {
        PpsPoint a, b;
        if (!pps_piece_ends(*n, &a, &b)) continue;
        ends.push_back(a);
        ends.push_back(b);
    }
    std::vector<int> cluster(ends.size(), -1);
    for (size_t i = 0; i < ends.size(); i++) {
        if (cluster[i] >= 0) continue;
        cluster[i] = (int)i;
        int count = 1;
        for (size_t j = i + 1; j < ends.size(); j++)
            if (cluster[j] < 0 && std::fabs(ends[j].x - ends[i].x) <= tol && std::fabs(ends[j].y - ends[i].y) <= tol) {
                cluster[j] = (int)i;
                count++;
            }
        if (count % 2 == 0) continue;
        if (open_on_axis && std::fabs(ends[i].y) <= tol) continue;
        std::string at = "(";
        at += pph_num(ends[i].x);
        at += ", ";
        at += pph_num(ends[i].y);
        at += ")";
        return at;
    }
    return "";
}

// The boundary elements of a hatch record as contour pieces (type 1 and 2
// nodes), for the loop test of pps_loose_end.
inline std::vector<PphNode> pps_hatch_pieces(const PphRecord& r)
{
    std::vector<PphNode> pieces;
    std::string why;
    if (r.type != 10 || !pps_hatch_consistent(r, &why)) return pieces;
    size_t at = 2;
    for (size_t i = 2; i + 1 < r.ints.size();) {
        PphNode n;
        size_t count = r.ints[i] == 2 ? 2 * (size_t)r.ints[i + 1] : 5;
        n.type = r.ints[i] == 2 ? 1 : 2;
        n.doubles.assign(r.reals.begin() + at, r.reals.begin() + at + count);
        at += count;
        i += r.ints[i] == 2 ? 2 : 1;
        pieces.push_back(n);
    }
    return pieces;
}

// The hatch's boundary closes within 0.1 % of its largest coordinate:
// "" or the first loose end.
inline std::string pps_hatch_loose_end(const PphRecord& r)
{
    std::vector<PphNode> pieces = pps_hatch_pieces(r);
    PphOutput3D o;
    o.nodes = pieces;
    std::vector<const PphNode*> p;
    for (const PphNode& n : pieces) p.push_back(&n);
    return pps_loose_end(p, 0.001 * pps_part_size(o), false);
}

struct PpsSolidCounts {
    std::map<int, int> by_class;  // solids made in each class
};

// The node list the main program rebuilds solids from: the flags (class 1
// always, only classes 1, 2, 4, 8), each node's counts fitting its type and
// class within the flags, contours that close (open_contours: ids allowed
// to stay open), solids made from contours with pieces, and placements,
// swaps and combines that name solids made before them in their class.
inline void pps_check_3d(const std::vector<uint8_t>& bytes, std::vector<std::string>* faults,
                         PpsSolidCounts* solids = nullptr, const std::set<int>& open_contours = {})
{
    PphOutput3D o;
    if (!pph_decode_3d(bytes, &o)) {
        pps_fault(faults, "3D file malformed");
        return;
    }
    if (!pps_zero_end(bytes)) pps_fault(faults, "3D end mark not 16 zero bytes");
    if (!(o.flags & 1) || (o.flags & ~15)) pps_fault(faults, "class flags " + std::to_string(o.flags));
    // File order is newest first: walk it backwards to follow the run.
    std::map<int, std::vector<const PphNode*>> contours;
    std::map<int, std::set<int>> made;  // class -> solid ids
    std::map<int, bool> revolved;       // contour id -> some solid revolves it
    std::vector<std::pair<int, const PphNode*>> solid_nodes;
    for (size_t k = o.nodes.size(); k-- > 0;) {
        const PphNode& n = o.nodes[k];
        std::string at = "node " + std::to_string(o.nodes.size() - k) + " (type " + std::to_string(n.type) + "): ";
        if (n.cls != 1 && n.cls != 2 && n.cls != 4 && n.cls != 8) pps_fault(faults, at + "class " + std::to_string(n.cls));
        else if (!(o.flags & n.cls)) pps_fault(faults, at + "class not in the flags");
        if (!pps_all_finite(n.doubles)) pps_fault(faults, at + "value not finite");
        size_t ni = n.ints.size(), nd = n.doubles.size();
        auto known = [&](int id) { return made[n.cls].count(id) > 0; };
        switch (n.type) {
        case 1:
            if (ni != 2 || n.ints[1] < 1 || nd != 2 * (size_t)n.ints[1]) { pps_fault(faults, at + "polyline counts"); break; }
            contours[n.ints[0]].push_back(&n);
            break;
        case 2:
            if (ni != 1 || nd != 5) { pps_fault(faults, at + "arc counts"); break; }
            contours[n.ints[0]].push_back(&n);
            break;
        case 3:
            if (ni != 4 || nd != 1) { pps_fault(faults, at + "solid counts"); break; }
            if (n.ints[1] < 1 || n.ints[1] > 3) pps_fault(faults, at + "solid kind " + std::to_string(n.ints[1]));
            if (contours[n.ints[2]].empty())
                pps_fault(faults, at + "solid " + std::to_string(n.ints[0]) + " names contour " +
                                      std::to_string(n.ints[2]) + " without pieces");
            if (n.ints[1] != 2) revolved[n.ints[2]] = true;
            made[n.cls].insert(n.ints[0]);
            if (solids) solids->by_class[n.cls]++;
            break;
        case 4:
            if (ni != 1 || nd != 6) { pps_fault(faults, at + "placement counts"); break; }
            if (!known(n.ints[0])) pps_fault(faults, at + "places solid " + std::to_string(n.ints[0]) + " not made before");
            break;
        case 5:
            if (ni != 3 || nd != 0) { pps_fault(faults, at + "swap counts"); break; }
            if (!known(n.ints[0])) pps_fault(faults, at + "swaps solid " + std::to_string(n.ints[0]) + " not made before");
            if (n.ints[1] < 1 || n.ints[1] > 3 || n.ints[2] < 1 || n.ints[2] > 3) pps_fault(faults, at + "axis");
            break;
        case 6:
            if (ni != 3 || nd != 0) { pps_fault(faults, at + "combine counts"); break; }
            if (n.ints[0] != 0 && n.ints[0] != 1) pps_fault(faults, at + "combine op " + std::to_string(n.ints[0]));
            if (!known(n.ints[1]) || !known(n.ints[2]))
                pps_fault(faults, at + "combines " + std::to_string(n.ints[1]) + " and " + std::to_string(n.ints[2]) +
                                      ", not both made before in class " + std::to_string(n.cls));
            break;
        default:
            pps_fault(faults, at + "node type");
        }
    }
    double tol = 0.001 * pps_part_size(o);
    for (const auto& c : contours) {
        if (open_contours.count(c.first)) continue;
        std::string loose = pps_loose_end(c.second, tol, revolved[c.first]);
        if (!loose.empty()) pps_fault(faults, "contour " + std::to_string(c.first) + " open at " + loose);
    }
}
