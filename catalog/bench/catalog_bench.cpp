// Catalogue benchmark: catalogues of n items, flat and in groups of 100,
// read, written, listed, sorted by a text (the shipped collation order) and
// by an integer, filtered by a pattern and by a range, exported as text with
// the columns of the shipped column file and summed up by item name (every
// item a group of its own).  Prints the
// milliseconds of each step for each size and, for the two largest sizes,
// the ratio of their times.
//
//     catalog_bench [n ...]     (default 10000 100000 1000000)
//
// The shipped "sort.con" is taken from QUORLIN_BINARY_DIR/catalog_cfg.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "catalog/attributes/attr_defs.h"
#include "catalog/attributes/cat_columns.h"
#include "catalog/cat_buffer.h"
#include "catalog/cat_collate.h"
#include "catalog/cat_filter.h"
#include "catalog/cat_lines.h"
#include "catalog/cat_sort.h"
#include "catalog/cat_summary.h"
#include "catalog/cat_text.h"
#include "core/con_reader.h"
#include "core/sys_settings.h"

namespace {

// Appends the four bytes in the machine's own order, the form in which cat_read takes a file
// without swapping it.
void put(std::string& s, int32_t v) { s.append((const char*)&v, 4); }

// Builds one value record: seven words (28 bytes), the name with its NUL, then the data. Type 1
// takes text, type 2 takes i, and other types take r. "Quantity" with an integer gives 28 + 9 + 4
// = 41 bytes, which is what the length word must say for the reader's checks to pass.
void value(std::string& s, const char* name, int type, const std::string& text, int32_t i, double r)
{
    std::string d;
    if (type == 1) d = text + '\0';
    else if (type == 2) put(d, i);
    else d.append((const char*)&r, 8);
    put(s, (int32_t)(28 + std::strlen(name) + 1 + d.size()));
    put(s, type);
    for (int32_t n : {12, 2, 12, 1, 124}) put(s, n);
    s += name;
    s += '\0';
    s += d;
}

// Builds one item: length, level and flags (12 bytes), the name with its NUL, three values and a
// closing zero word. The values follow from seed alone: 1000 gives "Plastic 3", quantity 0 and
// mass 125.
std::string item(int32_t level, const std::string& name, uint32_t seed)
{
    static const char* materials[] = {"Steel", "Brass", "Bronze", "Aluminium", "Cast iron", "Copper", "Plastic"};
    std::string v;
    value(v, "Material", 1, std::string(materials[seed % 7]) + " " + std::to_string(seed % 997), 0, 0);
    value(v, "Quantity", 2, "", (int32_t)(seed % 1000), 0);
    value(v, "Mass", 3, "", 0, (seed % 10007) * 0.125);
    std::string s;
    // The values are built first because the length, which covers the closing word too, stands in
    // front of them.
    put(s, (int32_t)(12 + name.size() + 1 + v.size() + 4));
    put(s, level);
    put(s, 0);
    s += name;
    s += '\0';
    s += v;
    put(s, 0);
    return s;
}

// The start value is fixed, so runs with the same n measure the same data. With groups, an item at
// level 0 is followed by up to 100 at level 1, and n counts both kinds: 10000 items are 100 groups
// and 9900 parts.
std::string make(int n, bool groups)
{
    std::string all;
    uint32_t seed = 12345;
    for (int i = 0; i < n; i++) {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // dropped.
        uint32_t r = seed >> 8;
        if (groups && i % 101 == 0) all += item(0, "*group " + std::to_string(i / 101), r);
        else all += item(groups ? 1 : 0, "drawings\\part" + std::to_string(r % 1000000), r);
    }
    return all;
}

double ms_since(std::chrono::steady_clock::time_point t0)
{
    // The steady clock is not moved by changes of the system time, so a difference cannot turn
    // negative.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}   // namespace

int main(int argc, char** argv)
{
    std::vector<int> sizes;
    // Sizes are used in the order given. The growth check below takes the last one as the largest,
    // so they should rise.
    for (int i = 1; i < argc; i++) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {10000, 100000, 1000000};
    sys_go_on = 1;
    cat_view_width = 70;
    cat_view_rows = -1;
    cat_view_opt1 = 0;
    cat_view_opt2 = 1;
    cat_view_opt3 = 1;
    const char* top = std::getenv("QUORLIN_BINARY_DIR");
    std::string con = std::string(top && *top ? top : ".") + "/catalog_cfg/sort.con";
    CollationTable* table = nullptr;
    // The run goes on without the order; table then goes to the sorts and filters as
    // cat_collation_read left it.
    if (cat_collation_read(con.c_str(), &table) != 0) std::printf("no collation order at %s\n", con.c_str());
    std::vector<AttrDef> defs(3, attr_def_new());
    const char* names[] = {"Material", "Quantity", "Mass"};
    for (int k = 0; k < 3; k++) {
        std::snprintf(defs[(size_t)k].name, sizeof defs[0].name, "%s", names[k]);
        // Gives 1, 2 and 3, the same numbers that item() uses as the types of these three values.
        defs[(size_t)k].flags = k + 1;
        defs[(size_t)k].show_flags = 3;
    }
    const char* steps[] = {"read", "write", "list rows", "sort text", "sort integer", "filter pattern", "filter range",
                           "text export", "summary"};
    // The shipped column file's set.
    ColumnSet columns;
    for (const char* c : {"<i>", "Name", "Quantity", "Material", "Drawing", "Standard", "Mass", "<o>"}) {
        columns.names.push_back(c);
        columns.kinds.push_back(0);
    }
    columns.kinds[1] = 1;
    columns.kinds[2] = columns.kinds[3] = 2;
    columns.separator = ';';
    columns.extension = "csv";
    std::map<std::string, double> last, before;
    int last_n = 0, before_n = 0;
    for (int n : sizes) {
        for (bool groups : {false, true}) {
            std::string layout = groups ? "groups" : "flat";
            std::string path = "catalog_bench.arc";
            {
                // Writes the test file outside the timed part. The scope ends before the clock
                // starts, so the generated text and its buffer are released by then.
                std::string body = make(n, groups);
                CatalogueBuffer b;
                cat_buffer_new(&b);
                cat_buffer_reserve(&b, (int64_t)body.size(), CAT_GROW_STEP);
                std::memcpy(b.items, body.data(), body.size());
                b.used = (int32_t)body.size();
                b.count = n;
                cat_write(path.c_str(), b.count, b.items, b.used);
                cat_buffer_free(&b);
            }
            double t[9];
            auto t0 = std::chrono::steady_clock::now();
            CatalogueBuffer b;
            // Without the catalogue there is nothing to measure, and the program ends with code 1.
            if (cat_read(path.c_str(), &b) != 0) return 1;
            t[0] = ms_since(t0);
            t0 = std::chrono::steady_clock::now();
            // Replaces the file with the block just read.
            cat_write(path.c_str(), b.count, b.items, b.used);
            t[1] = ms_since(t0);
            t0 = std::chrono::steady_clock::now();
            int32_t rows;
            char* list = cat_list_rows(&rows, b.count, b.items, defs.data(), 3);
            t[2] = ms_since(t0);
            // The clock has already been read, so releasing the rows does not count in the step.
            std::free(list);
            SortRequest r{};
            std::strcpy(r.name, "Material");
            r.type = 1;
            t0 = std::chrono::steady_clock::now();
            // Sorts the items in the buffer itself. The integer sort below therefore starts from
            // the order by material, and the later steps work on the result of both.
            cat_sort_levels(b.count, b.items, r, table);
            t[3] = ms_since(t0);
            std::strcpy(r.name, "Quantity");
            r.type = 2;
            r.descending = 1;
            t0 = std::chrono::steady_clock::now();
            cat_sort_levels(b.count, b.items, r, table);
            t[4] = ms_since(t0);
            FilterCondition c{};
            c.type = 1;
            std::strcpy(c.name, "Material");
            // Aims at Brass and Bronze, two of the seven materials, so about two items in seven
            // match.
            std::strcpy(c.text, "B*");
            t0 = std::chrono::steady_clock::now();
            cat_filter_apply(1, b.count, b.items, &c, 1, 0, table);
            t[5] = ms_since(t0);
            FilterCondition q{};
            q.type = 2;
            std::strcpy(q.name, "Quantity");
            // Quantities run from 0 to 999, so this range covers about a tenth of them.
            q.int_from = 100;
            q.int_to = 199;
            t0 = std::chrono::steady_clock::now();
            cat_filter_apply(1, b.count, b.items, &q, 1, CAT_FILTER_GROUPS, table);
            t[6] = ms_since(t0);
            t0 = std::chrono::steady_clock::now();
            {
                // The inner scope makes the release of the three vectors part of the export time;
                // the summary below counts the release of its buffer in the same way.
                std::vector<std::string> lines, missing, cut;
                cat_export_lines(columns, b.count, b.items, &lines, &missing, &cut);
                cat_export_write("catalog_bench.csv", lines);
            }
            t[7] = ms_since(t0);
            std::remove("catalog_bench.csv");
            // Stands between two clock readings, so its time falls in neither the export nor the
            // summary.
            cat_filter_apply(0, b.count, b.items, &q, 1, 0, table);
            t0 = std::chrono::steady_clock::now();
            {
                SummaryOptions o;
                o.key_kind = CAT_KEY_NAME;
                CatalogueBuffer out;
                cat_summary_build(b.count, b.items, defs.data(), 3, o, &out);
                cat_buffer_free(&out);
            }
            t[8] = ms_since(t0);
            cat_buffer_free(&b);
            std::remove(path.c_str());
            for (int k = 0; k < 9; k++) {
                std::printf("%8d %-6s %-15s %10.1f ms\n", n, layout.c_str(), steps[k], t[k]);
                // The key joins layout and step, such as "flat sort text"; the target check below
                // compares against exactly these strings.
                last[layout + " " + steps[k]] = t[k];
            }
        }
        before_n = last_n;
        last_n = n;
        // The first size has no predecessor, so before_n is still 0 and no ratios are printed.
        if (before_n) {
            for (const auto& [step, ms] : last) {
                auto it = before.find(step);
                if (it == before.end() || !(it->second > 0)) continue;
                double ratio = ms / it->second;
                std::printf("t(%d)/t(%d) %-22s %6.1f", last_n, before_n, step.c_str(), ratio);
                // The flat sorts grow as n log n: at most 13 for ten times the
                // items, from the two largest sizes (the smaller ones still
                // fit the processor's caches and say little of the growth).
                if (n == sizes.back() && last_n == 10 * before_n &&
                    (step == "flat sort text" || step == "flat sort integer"))
                    std::printf("   (target at most 13: %s)", ratio <= 13 ? "met" : "NOT MET");
                std::printf("\n");
            }
        }
        // The copy is made after the ratios are printed; made earlier, a size would be compared
        // with itself.
        before = last;
    }
    cat_collation_free(&table);
    return 0;
}
