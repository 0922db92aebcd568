// The catalogue filter: up to eight conditions on attribute values; an
// item passes when any one holds (or, inverted, when none holds).  Failing
// items get CAT_HIDDEN, passing ones lose it; a failing item with children
// stays shown unless the option hides a failing group with its subtree.
// Also the dialogs that keep the conditions.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct AttrDef;
struct CollationTable;

enum {
    CAT_FILTER_MAX = 8,
    CAT_FILTER_GROUPS = 1,     // option: a failing group hidden with its subtree
    CAT_FILTER_INVERT = 2,     // option: the items that satisfy a condition are hidden
};

struct FilterCondition {
    int32_t type;            // 1 text, 2 integer, 3 real
    char name[80];
    char text[80];           // text or wildcard pattern (type 1)
    std::string key;         // the pattern in collation order, made when the filter runs
    int32_t int_from, int_to;
    double real_from, real_to;
    int32_t as_number;       // type 1: the text value read as an integer in the integer range
    int32_t set;             // 1 once complete
};

// Apply 0 (or no conditions): every item shown.  Returns 1.
int cat_filter_apply(int apply, int32_t count, char* items, FilterCondition* conditions, int n_conditions,
                     int options, const CollationTable* table);
// 1 when the item satisfies the condition (its key made).
bool cat_filter_holds(const char* item, const FilterCondition& c, const CollationTable* table);
// 0 cancelled, 1 applied or cleared, 2 closed to hide picked items.
int cat_filter_dialog(int32_t count, char* items, const AttrDef* defs, int n_defs, FilterCondition* conditions,
                      int* n_conditions, int* options, const CollationTable* table);
// Fills or edits one condition: 1 when it was completed.
int cat_filter_condition_dialog(int editing, int index, FilterCondition* conditions, const AttrDef* defs,
                                int n_defs);
// The list row of a condition (55 characters).
void cat_filter_row(const FilterCondition& c, char* out);
