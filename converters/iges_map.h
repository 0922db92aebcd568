// The mapping of igesin: the entities of an IGES file read onto the XY
// plane of the current drawing, with the transformation matrices (124)
// applied: points (116), lines (110), circular arcs (100), conic arcs (104)
// and parametric splines (112) and rational B-splines (126) as fine
// polylines, copious data (106) as polylines, notes (212) as texts,
// composite curves (102) and subfigure instances (408 of 308) through their
// members; levels by number, colours to pens, line fonts to line types, the
// file's units (millimetres or inches).  What has no form in the drawing is
// counted by entity type for the report: surfaces, faces and solids also
// where they hang below another entity (a face in a shell).
#pragma once
#include <map>
#include <string>

#include "converters/convert_out.h"
#include "converters/iges_read.h"

class IgesMapper {
public:
    explicit IgesMapper(const IgesFile& f) : f_(f) {}
    void units();
    void run();
    std::string report() const;
    int millimetres = 1;

private:
    ConvXf matrix_of(const IgesEntry& e, int depth = 0) const;
    ConvHead head(const IgesEntry& e);
    void convert(const IgesEntry& e, const ConvXf& outer, int depth);
    void conic(const IgesEntry& e, const ConvXf& xf);
    void parametric_spline(const IgesEntry& e, const ConvXf& xf);
    void bspline(const IgesEntry& e, const ConvXf& xf);
    void polyline(const IgesEntry& e, const ConvXf& xf, const std::vector<double>& pts);
    // Counts e by its type (and form) among what is not converted.
    void count_unread(const IgesEntry& e);
    double num(const IgesEntry& e, size_t k) const { return k < e.params.size() ? e.params[k].number() : 0; }
    long whole(const IgesEntry& e, size_t k) const { return k < e.params.size() ? e.params[k].integer() : 0; }
    const IgesFile& f_;
    double scale_ = 1;
    std::map<int, int> levels_;   // IGES level: the drawing's level number
    std::map<std::string, long> unmapped_;
    long stored_ = 0;
};
