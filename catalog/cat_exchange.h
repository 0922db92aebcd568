// Values moved between the drawings' description files (".inf") and the
// catalogue items along the pairs of the template list: a template field
// gives or takes the value of a catalogue attribute.  Items named "*..."
// or "_..." have no description.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct AttrDef;
struct CatalogueBuffer;
struct TemplateLink;

// The description file of an item: its name without extension, ".inf".
std::string cat_item_inf_path(const char* item_name);
// Field values of the descriptions into the items (option-1 entries
// ignored): 0, or -1 with the message in *message.
int cat_read_descriptions(const AttrDef* defs, int n_defs, std::string* message, const TemplateLink* links,
                          int n_links, CatalogueBuffer* b);
// Item values into the descriptions (option-1 entries take the parent's
// value): 0, or -1 with the message.  Descriptions that could not be made
// are named in *failed; *longest is the longest such name (at most 80).
int cat_write_descriptions(std::string* message, const TemplateLink* links, int n_links, const CatalogueBuffer& b,
                           std::vector<std::string>* failed, int* longest);
