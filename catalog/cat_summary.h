// The summary catalogue: the open catalogue turned into a flat bill of
// quantities.  Items that describe the same thing (the same first key and,
// when both have one, the same second key) become one item at level 0
// whose quantity value holds the total; the result is written as a second
// catalogue file, "<name>_s.arc".  The open catalogue stays as it is.
#pragma once
#include <cstdint>
#include <string>

struct AttrDef;
struct CatalogueBuffer;

enum { CAT_KEY_NAMING = 0, CAT_KEY_NAME = 1, CAT_COMPARE_NORMAL = 0, CAT_COMPARE_EXACT = 1 };

struct SummaryOptions {
    int key_kind = CAT_KEY_NAMING;
    int compare = CAT_COMPARE_NORMAL;
    std::string key_attribute;   // empty: no second key
};

// The keys of an item.
std::string cat_summary_item_key(const char* item, int key_kind, int compare);
std::string cat_summary_value_key(const std::string& attribute, const char* item, int compare);
// The quantity an item counts with (1 without a quantity value).
int32_t cat_summary_quantity(const char* item);
// The proposed summary file name of a catalogue.
std::string cat_summary_name(const char* catalogue_name);
// The groups of the shown items as new items into out (a new block): their
// number.
int32_t cat_summary_build(int32_t count, const char* items, const AttrDef* defs, int n_defs,
                          const SummaryOptions& options, CatalogueBuffer* out);
// The options dialog: 1 confirmed; 0 with inp_back (asks for the name
// again) or inp_break set.
int cat_summary_dialog(SummaryOptions* options, const AttrDef* defs, int n_defs);
// The services entry: asks for the file name and the options, then writes
// the summary.  name is restored before the call returns.
void cat_summary_cmd(char* name, int32_t count, const char* items, const AttrDef* defs, int n_defs);
