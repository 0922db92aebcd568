// Sorting a catalogue by the values of one attribute.  The order applies
// among siblings only: every item keeps its parent and each subtree moves
// with its root.  Texts compare in the collation order (or as whole numbers
// on request), integers and reals numerically; items without the attribute
// gather last ascending and first descending.  Equal texts keep their order
// ascending and reverse it descending; equal numbers the opposite.  Also
// the attribute chooser the sort, the filter and the value replacement
// share.
#pragma once
#include <cstdint>
#include <string>

struct AttrDef;
struct CollationTable;

struct SortRequest {
    char name[180];
    int32_t type;         // 1 text, 2 integer, 3 real
    int32_t descending;
    int32_t numeric;      // texts compared as whole numbers where both read as one
    int32_t chosen;
};

struct SortNode {
    int32_t type = 0;
    std::string text;         // collation key bytes (or the text itself)
    int32_t integer = 0;
    double real = 0;
    int32_t offset = 0, length = 0, level = 0;
    int32_t has_key = 0;
    // The text read as a whole number (numeric comparison).
    int32_t number = 0;
    int32_t number_ok = 0;
};

// The key of an item for the request: 1 when the item has the attribute.
int cat_sort_key_of(const char* item, const SortRequest& request, SortNode* node, const CollationTable* table);
// 1 when a (the item met first) comes before b ascending, as the Parts'
// comparison of two keys gives it.
int cat_sort_compare(const SortNode& a, const SortNode& b, int numeric);
// Sorts in place among siblings; the count and the used size stay.
void cat_sort_levels(int32_t count, char* items, const SortRequest& request, const CollationTable* table);
// Reads a text as "%d" does; false when it holds no number (or the number
// is out of range, or 2147483647).
bool cat_read_int(const char* text, int32_t* out);

// The name of a value type (1 text, 2 integer, 3 real; "?" for others).
const char* cat_type_name(int type);

// The sort dialog: 1 when the catalogue was sorted.
int cat_sort_dialog(int32_t count, char* items, const AttrDef* defs, int n_defs, SortRequest* request,
                    const CollationTable* table);
// A list of the definitions' names: 1 with the pick's name and type, 0 when
// left (inp_back or inp_break set).
int cat_choose_attribute(const AttrDef* defs, int n_defs, char* name, size_t name_size, int32_t* type);
