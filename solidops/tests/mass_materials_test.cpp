/*
 * Exercises mass_load_materials, which fills parallel lists of names and densities and reports the
 * place of a fault. One test reads the installed table; the other writes small files into the
 * working directory, loads each one and removes it before the next.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "solidops/mass_cmds.h"

namespace {

std::string write_file(const char* name, const char* text)
{
    std::string path = std::string(name);
    // Binary mode keeps the \r\n of the cases as given; text mode on Windows would write \r\r\n.
    FILE* f = fopen(path.c_str(), "wb");
    fputs(text, f);
    fclose(f);
    return path;
}

TEST(Materials, TheInstalledTableReadsWhole)
{
    std::vector<std::string> names;
    std::vector<double> rho;
    int bad = -1;
    ASSERT_EQ(mass_load_materials(MATERIALS_FILE, &names, &rho, &bad), 0);
    EXPECT_GE(names.size(), 20u);
    ASSERT_EQ(names.size(), rho.size());
    for (size_t i = 0; i < rho.size(); i++) {
        EXPECT_GT(rho[i], 0.5) << names[i];
        EXPECT_LT(rho[i], 25) << names[i];
    }
}

TEST(Materials, FaultyFilesGiveTheLineAndNoList)
{
    struct Case {
        const char* name;
        const char* text;
        int result;
        int line;
    };
    // Lines count from 1. strtod takes both nan and inf as numbers, so those two cases need more
    // than a plain parse to be refused.
    const Case cases[] = {
        {"good", "# metals\r\n2\r\naluminium;2.7\r\nsteel;7.85\r\n", 0, -1},
        {"count above lines", "3\r\naluminium;2.7\r\nsteel;7.85\r\n", 1, 3},
        {"count zero", "0\r\naluminium;2.7\r\n", 1, 1},
        {"missing density", "2\r\naluminium;2.7\r\nsteel\r\n", 1, 3},
        {"density not a number", "2\r\naluminium;2.7\r\nsteel;nan\r\n", 1, 3},
        {"density infinite", "2\r\naluminium;inf\r\nsteel;7.85\r\n", 1, 2},
    };
    for (const Case& c : cases) {
        std::string path = write_file("materials_case.dat", c.text);
        std::vector<std::string> names;
        std::vector<double> rho;
        int bad = -1;
        EXPECT_EQ(mass_load_materials(path.c_str(), &names, &rho, &bad), c.result) << c.name;
        if (c.result == 0) {
            ASSERT_EQ(names.size(), 2u);
            EXPECT_EQ(names[0], "aluminium");
            EXPECT_EQ(rho[0], 2.7);
            EXPECT_EQ(rho[1], 7.85);
        } else {
            EXPECT_TRUE(names.empty()) << c.name;
            // The line before the faulty one is accepted too: with 3 announced and two given, bad
            // may be 2 or 3.
            EXPECT_GE(bad, c.line - 1) << c.name;
            EXPECT_LE(bad, c.line) << c.name;
        }
        remove(path.c_str());
    }
    std::vector<std::string> names;
    std::vector<double> rho;
    int bad = 0;
    EXPECT_EQ(mass_load_materials("no_such_dir\\ro.dat", &names, &rho, &bad), -1);
}

}  // namespace
