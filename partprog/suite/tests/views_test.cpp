// The option lists of every part library against what the part programs
// draw: views.txt names what each program draws for each code of each of
// its selection strings; every item of every option group of every built
// library must be that name for the code the item gives (item i, code i),
// every picture a program draws must be offered, and every code the table
// names must draw something, codes of different names different pictures
// and codes of one name one picture; a code past the table draws nothing
// of its own.  A name in brackets is drawn but no view of the part: no
// item may give it and none has to.
#include "partprog/harness/pph_harness.h"
#include "partprog/suite/pps_rows.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::vector<std::string>>;  // per selection string, per code

std::string trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

std::vector<std::string> split(const std::string& s, char sep)
{
    std::vector<std::string> out;
    std::stringstream ss(s);
    std::string part;
    while (std::getline(ss, part, sep)) out.push_back(trim(part));
    return out;
}

std::string read_text(const std::string& path)
{
    std::vector<uint8_t> b;
    if (!pph_read_file(path, &b)) return "";
    return std::string(b.begin(), b.end());
}

bool no_view(const std::string& name)
{
    return !name.empty() && name[0] == '[';
}

const std::map<std::string, Names>& views()
{
    static std::map<std::string, Names> table = [] {
        std::map<std::string, Names> t;
        std::stringstream lines(read_text(pps_env("QUORLIN_SOURCE_DIR") + "/partprog/suite/views.txt"));
        std::string line;
        while (std::getline(lines, line)) {
            line = trim(line);
            if (line.empty() || line[0] == '#') continue;
            size_t cut = line.find_first_of(" \t");
            Names names;
            for (const std::string& group : split(line.substr(cut + 1), '/')) names.push_back(split(group, '|'));
            t[line.substr(0, cut)] = names;
        }
        return t;
    }();
    return table;
}

struct Library {
    std::string file, program;
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;  // title, items
};

// The built libraries with their option groups, as the part dialog reads
// them from the ".pdt" files.
std::vector<Library> libraries()
{
    std::vector<Library> out;
    std::string dir = pps_env("QUORLIN_BINARY_DIR") + "/parts/";
    std::stringstream list(read_text(dir + "libraries.txt"));
    std::string line;
    while (std::getline(list, line)) {
        std::stringstream words(line);
        Library lib;
        if (!(words >> lib.file >> lib.program)) continue;
        std::stringstream pdt(read_text(dir + lib.file + ".pdt"));
        std::string l;
        bool in_group = false;
        while (std::getline(pdt, l)) {
            l = trim(l);
            if (l == "<opt>" || l == "<opt2>") {
                in_group = true;
                lib.groups.push_back({});
                if (std::getline(pdt, l)) lib.groups.back().first = trim(l);
            } else if (l == "<endsec>") {
                in_group = false;
            } else if (in_group) {
                lib.groups.back().second.push_back(l);
            }
        }
        out.push_back(lib);
    }
    return out;
}

TEST(PartLibraryViews, EveryOptionItemNamesWhatItsCodeDraws)
{
    std::vector<Library> libs = libraries();
    ASSERT_GT(libs.size(), 100u) << "no built part libraries";
    for (const Library& lib : libs) {
        auto v = views().find(lib.program);
        if (v == views().end()) {
            ADD_FAILURE() << lib.program << " (library " << lib.file << ") is not in views.txt";
            continue;
        }
        ASSERT_LE(lib.groups.size(), v->second.size()) << lib.file << ": more option groups than selection strings";
        for (size_t g = 0; g < lib.groups.size(); g++) {
            const std::vector<std::string>& items = lib.groups[g].second;
            const std::vector<std::string>& names = v->second[g];
            for (size_t i = 0; i < items.size(); i++) {
                if (i >= names.size()) {
                    ADD_FAILURE() << lib.file << ", " << lib.groups[g].first << ": item \"" << items[i] << "\" gives code "
                                  << i << ", which " << lib.program << " does not draw";
                    continue;
                }
                EXPECT_FALSE(no_view(names[i])) << lib.file << ", " << lib.groups[g].first << ": item \"" << items[i]
                                                << "\" gives code " << i << ", which draws no view: " << names[i];
                EXPECT_EQ(items[i], names[i]) << lib.file << ", " << lib.groups[g].first << ": item " << i
                                              << " gives code " << i << " of " << lib.program;
            }
            // Every picture the program draws is offered: the codes past the
            // last item only repeat pictures the items give.
            for (size_t c = items.size(); c < names.size(); c++) {
                if (no_view(names[c])) continue;
                bool repeats = false;
                for (size_t i = 0; i < items.size() && i < names.size(); i++) repeats = repeats || names[i] == names[c];
                EXPECT_TRUE(repeats) << lib.file << ", " << lib.groups[g].first << ": code " << c << " of "
                                     << lib.program << " (" << names[c] << ") is not offered";
            }
        }
    }
}

class ProgramViews : public testing::TestWithParam<std::string> {};

TEST_P(ProgramViews, EachNamedCodeDrawsItsOwnPicture)
{
    const std::string program = GetParam();
    static const std::map<std::string, std::string> built = pps_built_programs();
    auto exe = built.find(program);
    if (exe == built.end()) GTEST_SKIP() << program << " is not built";
    std::string bad;
    static const std::vector<PpsRow> rows = pps_read_rows(&bad);
    const PpsRow* row = nullptr;
    for (const PpsRow& r : rows)
        if (r.program == program) {
            row = &r;
            break;
        }
    ASSERT_NE(row, nullptr) << program << " has no size row";
    const Names& names = views().at(program);
    std::string dir = pph_scratch_dir(("views_" + program).c_str());
    for (size_t g = 0; g < names.size(); g++) {
        std::map<std::string, std::pair<std::string, size_t>> pictures;  // dump -> name, code
        std::map<std::string, size_t> first_of;                           // name -> its first code
        std::vector<std::string> dumps;                                   // per code
        // The codes of the table, then the first code past it and '9', which
        // the programs' "any other code" branches answer.
        std::vector<size_t> codes;
        for (size_t c = 0; c <= names[g].size(); c++) codes.push_back(c);
        if (names[g].size() < 9) codes.push_back(9);
        for (size_t c : codes) {
            bool past = c >= names[g].size();
            PphInput in;
            in.values = row->values;
            in.codes.assign(names.size(), 0);
            in.codes[g] = (int32_t)c;
            std::vector<uint8_t> out;
            std::string where = program + ", selection string " + std::to_string(g) + ", code " + std::to_string(c) +
                                (past ? " (past the table)" : " (" + names[g][c] + ")");
            if (!pph_run_part(exe->second, dir, pph_tmp0_bytes(in), &out)) {
                ADD_FAILURE() << where << ": " << pph_last_failure();
                continue;
            }
            PphOutput2D o;
            ASSERT_TRUE(pph_decode_2d(out, &o)) << where;
            std::string dump = pph_dump_2d(o);
            auto seen = pictures.find(dump);
            if (past) {
                EXPECT_TRUE(o.records.empty() || seen != pictures.end())
                    << where << " draws a picture of its own that the table does not name";
                continue;
            }
            EXPECT_FALSE(o.records.empty()) << where << " draws nothing";
            auto same_name = first_of.find(names[g][c]);
            if (same_name != first_of.end())
                EXPECT_EQ(dumps[same_name->second], dump)
                    << where << " draws another picture than code " << same_name->second << " of the same name";
            else
                first_of[names[g][c]] = c;
            dumps.push_back(dump);
            if (seen == pictures.end())
                pictures[dump] = {names[g][c], c};
            else
                EXPECT_EQ(seen->second.first, names[g][c])
                    << where << " draws the same as code " << seen->second.second << " (" << seen->second.first << ")";
        }
    }
}

std::vector<std::string> table_programs()
{
    std::vector<std::string> p;
    for (const auto& v : views()) p.push_back(v.first);
    return p;
}

INSTANTIATE_TEST_SUITE_P(Views, ProgramViews, testing::ValuesIn(table_programs()),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
