// Shared pieces of the calculation tests: the trees the build gives the
// tests, the generated English catalogue, and scratch files in the test's own
// directory.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"

inline std::string calc_tree_path(const char* variable, const std::string& rel)
{
    const char* top = getenv(variable);
    return std::string(top && *top ? top : ".") + "/" + rel;
}
inline std::string source_path(const std::string& rel) { return calc_tree_path("QUORLIN_SOURCE_DIR", rel); }
inline std::string build_path(const std::string& rel) { return calc_tree_path("QUORLIN_BINARY_DIR", rel); }
inline std::string scratch_path(const std::string& name) { return calc_tree_path("QUORLIN_TEST_DIR", name); }

inline void write_scratch(const std::string& name, const std::string& bytes)
{
    FILE* f = fopen(scratch_path(name).c_str(), "wb");
    ASSERT_NE(f, nullptr) << name;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// The data directory as the installation lays it out, in dir (a folder of
// the test's directory, made anew): the shipped tables and the generated
// pictures side by side; the pictures' texts drawn in the build's fonts.
inline void calc_install_data(const std::string& dir)
{
    namespace fs = std::filesystem;
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& from : {source_path("data/calc"), build_path("calc")})
        for (const auto& e : fs::directory_iterator(from))
            if (e.path().extension() == ".dat" || e.path().extension() == ".dwb")
                fs::copy_file(e.path(), fs::path(dir) / e.path().filename());
    snprintf(sys_data_dir, sizeof sys_data_dir, "%s\\", dir.c_str());
    snprintf(sys_lib_dir, sizeof sys_lib_dir, "%s\\", build_path("fonts").c_str());
}

// The build's catalogue loaded, the reader flags as a command finds them, and
// the data directory set to dir (with its '\').
class CalcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(msg_load_file(build_path("lang/estr.en").c_str()), 0) << "generated catalogue";
        sys_go_on = 1;
        con_error = 0;
        set_data_dir(source_path("data/calc/"));
    }
    void TearDown() override { sys_data_dir[0] = 0; }

    static void set_data_dir(const std::string& dir)
    {
        snprintf(sys_data_dir, sizeof sys_data_dir, "%s", dir.c_str());
    }
};
