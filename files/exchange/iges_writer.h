// The IGES export's records and entity writers, shared by the export run
// and its tests.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "files/exchange/iges_settings.h"

struct EntityRecord;
struct EntityNode;

enum {
    IGES_LIST_ROOM = 610,     // DE numbers a member list holds
    IGES_LIST_LIMIT = 601,    // more than this and a point list stops
    IGES_BLOCK_CHUNK = 200,   // members of one subfigure of an exploded-to-chunks block
    IGES_NEST_LISTS = 495,    // nested subfigures of one block
};

// A member list: the DE numbers of the entities a subfigure will hold.  A
// negative entry -(j + 1) stands for the nested subfigure j (nested mode).
struct IgesMembers {
    int count = 0;
    int32_t de[IGES_LIST_ROOM];
    void clear() { count = 0; }
    void add(int n)
    {
        if (count < IGES_LIST_ROOM) de[count++] = n;
    }
};

// The five Directory Entry values every writer takes.
struct IgesPen {
    int font, level, weight, colour, status;
};

// A text as an IGES note writes it, in place: the display code page, the
// signs (degree, diameter, plus-minus) in their Latin-1 codes.
void iges_text_out(char* text);

// One export run: the open section files, the counters and the settings.
struct IgesWriter {
    FILE* d = nullptr;         // Directory Entry section
    FILE* p = nullptr;         // Parameter Data section
    FILE* report = nullptr;    // null when the report is off
    int de = 1;                // next DE sequence number
    int pn = 1;                // next P sequence number
    int failed = 0;            // a write to d or p failed
    const IgesOutSettings* s = nullptr;
    double grad_width = 0;
    int32_t steps = 0;         // progress steps counted
    std::string params;        // scratch of the parameter text
};

// The writer of the current export (the maps read it).
extern IgesWriter* iges_current;

// Status number of the four two-digit parts given as text, e.g. "00010200".
int iges_status(const char* digits);
// Status text of a blank digit pair and six more digits.
int iges_status_of(int blank, const char* six);

// A Directory Entry line: nine fields (-1 blank) and the sequence number.
void iges_de_record(char* out, const int fields[9], const char* label, int seq);
// The pieces of a parameter text as P lines; returns their number.
int iges_param_lines(FILE* f, const std::string& text, int de, int first_seq, std::string* lines_out);
// Cuts a Global text into pieces (the same rule without Hollerith ends).
void iges_cut_text(const std::string& text, int hollerith_end, std::string* pieces, int* count, int max);

// One entity: its DE pair and P lines; the number of its first DE line.
// list null: it enters no member list.
int iges_emit(IgesWriter& w, int type, const IgesPen& pen, const char* label, int subscript,
              const std::string& params, IgesMembers* list);

int iges_write_point(IgesWriter& w, const IgesPen& pen, double x, double y, IgesMembers* list);
// n points (x, y pairs): one 110 a segment.  1; -1 after the member-list
// limit; a segment of zero length is passed over alone.
int iges_write_lines(IgesWriter& w, const IgesPen& pen, int n, const double* pts, IgesMembers* list);
int iges_write_arc(IgesWriter& w, const IgesPen& pen, const double* arc, IgesMembers* list);
// A text record's lines as one 212; dimension 1 uses the later-line ratio
// and enters no list.
int iges_write_text(IgesWriter& w, const IgesPen& pen, EntityRecord* e, IgesMembers* list, int dimension);
int iges_write_instance(IgesWriter& w, const IgesPen& pen, int def_de, double x, double y, double scale,
                        IgesMembers* list);
int iges_write_subfigure(IgesWriter& w, const IgesPen& pen, int depth, const char* name, int count,
                         const int32_t* members, IgesMembers* list);
// An arrow line of n points with code (start kind * 100 + end kind) and
// the two arrowhead sizes.
int iges_write_arrow(IgesWriter& w, const IgesPen& pen, int n, const double* pts, int code, double s0,
                     double s1, IgesMembers* list);
int iges_write_arc_arrow(IgesWriter& w, const IgesPen& pen, const double* arc, int code, double size);
int iges_write_segments(IgesWriter& w, const IgesPen& pen, const EntityRecord* e, IgesMembers* list);
int iges_write_dimension(IgesWriter& w, const IgesPen& pen, EntityRecord* e, IgesMembers* list);
int iges_write_dim_text(IgesWriter& w, const IgesPen& pen, EntityRecord* e);
int iges_write_symbol(IgesWriter& w, const IgesPen& pen, EntityRecord* e, IgesMembers* list);

// The pen of an entity from the maps.
IgesPen iges_pen_of(const EntityRecord* e, int status);
// Writes one top-level entity (its type word without 0x400) by kind; node
// is its place in the entity list (blocks walk their members from it).
void iges_write_entity(IgesWriter& w, EntityRecord* e, const EntityNode* node, int blank);
// The name of a drawing entity kind for the report.
const char* iges_kind_name(int kind);
// A report line for an entity read (type word and kind).
void iges_report_entity(IgesWriter& w, const EntityRecord* e);
void iges_report_rule(FILE* f);
