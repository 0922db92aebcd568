// Changing one attribute in every catalogue item at once: a value replaced
// by another, the values of an attribute deleted, or values renamed to a
// defined attribute.  The new item block is built in memory; it has
// CAT_GROW_STEP bytes of free room afterwards.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct AttrDef;
struct CatalogueBuffer;

struct ReplaceRequest {
    int32_t type = 0;            // 1 text, 2 integer, 3 real; -1 renaming
    int32_t chosen = 0;
    int32_t include_hidden = 0;
    std::string name;            // the attribute chosen from the definitions
    std::string old_text;        // type 1; renaming: the name looked for
    int32_t old_int = 0;
    double old_real = 0;
    std::string new_text;        // type 1; renaming: the new name
    int32_t new_int = 0;
    double new_real = 0;
};

// The item rewritten into out: its new length when a value was renamed,
// replaced or left out, else 0 (out then holds a copy).
int32_t cat_replace_in_item(const char* item, const ReplaceRequest& request, std::vector<char>* out,
                            int delete_mode);
// Rewrites every item (hidden ones only when the request includes them or
// renames).  1 when any item changed.
int cat_replace_all(CatalogueBuffer* b, const ReplaceRequest& request, int delete_mode);

// The three dialogs: 1 when the catalogue was changed.
int cat_replace_value_dialog(CatalogueBuffer* b, const AttrDef* defs, int n_defs, ReplaceRequest* request);
int cat_delete_values_dialog(CatalogueBuffer* b, const AttrDef* defs, int n_defs, ReplaceRequest* request);
int cat_rename_values_dialog(CatalogueBuffer* b, const AttrDef* defs, int n_defs, ReplaceRequest* request);
