// Text exchange of a catalogue with spreadsheets and other programs: one
// line per item with the columns of the catalogue column file, as
// separated fields or in fixed widths, and the import of such a file into
// new items.
//
// Separated fields: each field is followed by the separator.  A field that
// holds the separator or a double quote, or a first field that begins
// with '#', is written in double quotes with its inner quotes doubled, as
// spreadsheets read it; the import reads such fields back.
//
// The file begins with a header line: '#' and the column names in the
// layout of the lines, which the import passes over as a comment.  A
// column of the attribute that names the item (ATTR_ROLE_ITEM) holds the
// item's name when the item has no value of it and is a drawing; the
// import makes such a field the item's name again.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct AttrDef;
struct CatalogueBuffer;
struct ColumnSet;

// The export lines of all items (case and code page applied), and the
// report lines of missing and cut values ("column : item"; an empty text
// counts as missing); skipped gets the items whose fixed-width line begins
// with '#', which the import would pass over as a comment.
void cat_export_lines(const ColumnSet& set, int32_t count, const char* items, std::vector<std::string>* lines,
                      std::vector<std::string>* missing, std::vector<std::string>* cut, const AttrDef* defs = nullptr,
                      int n_defs = 0, std::vector<std::string>* skipped = nullptr);
// The header line of the export (case and code page applied).
std::string cat_export_header(const ColumnSet& set);
// Writes the lines to path (the old file replaced only when all went well)
// and two empty lines behind them: 0, or -1.
int cat_export_write(const char* path, const std::vector<std::string>& lines);
// The services entry: asks for the file, writes it and shows the reports.
int cat_export_text(const char* catalogue_name, int32_t count, const char* items, const AttrDef* defs, int n_defs);

// The items of a text file's lines into out (a new block): the number of
// items made; report lines for the lines that lacked fields.  -1 when the
// file cannot be read.
int cat_import_file(const char* path, const ColumnSet& set, const AttrDef* defs, int n_defs, CatalogueBuffer* out,
                    std::vector<std::string>* reports);
// The services entry: 1 when the catalogue's items were replaced by those
// of the chosen file (the old block freed).
int cat_import_text(const char* catalogue_name, int32_t* count, int32_t* used, int32_t* capacity, char** items,
                    const AttrDef* defs, int n_defs);
