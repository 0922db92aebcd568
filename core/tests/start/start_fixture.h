// Fixture of the start-up and directory tests: each test runs in a fresh
// directory of its own under the test's working directory, with every
// directory setting cleared and the error log going to "log.txt" there.
#pragma once
#include "core/con_reader.h"
#include "core/sys_paths.h"
#include "core/sys_start.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

// The file's bytes, CR dropped (the error log is written in text mode).
inline std::string read_text(const std::string& path)
{
    std::string s;
    if (FILE* f = fopen(path.c_str(), "rb")) {
        for (int c; (c = fgetc(f)) != EOF;)
            if (c != '\r') s += static_cast<char>(c);
        fclose(f);
    }
    return s;
}

inline std::string read_bytes(const std::string& path)
{
    std::string s;
    if (FILE* f = fopen(path.c_str(), "rb")) {
        for (int c; (c = fgetc(f)) != EOF;) s += static_cast<char>(c);
        fclose(f);
    }
    return s;
}

inline void write_bytes(const std::string& path, const std::string& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

inline bool file_exists(const std::string& path) { return fs::exists(path); }

// Makes a fresh directory for the running test (w_<suite>_<test>) under the
// current one, enters it and returns the directory it left.
inline fs::path enter_test_dir()
{
    fs::path home = fs::current_path();
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = home / (std::string("w_") + t->test_suite_name() + "_" + t->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::current_path(dir);
    return home;
}

class StartTest : public ::testing::Test {
protected:
    fs::path home;

    void SetUp() override
    {
        home = enter_test_dir();
        for (char* d : all_dirs()) d[0] = '\0';
        sys_conf_path[0] = '\0';
        sys_config_status = 0;
        sys_go_on = 1;
        con_error = 0;
        con_line_no = 0;
        sys_error_log = fopen("log.txt", "w");
    }

    void TearDown() override
    {
        if (sys_error_log) fclose(sys_error_log);
        sys_error_log = nullptr;
        fs::current_path(home);
    }

    std::string log_text()
    {
        if (sys_error_log) fflush(sys_error_log);
        return read_text("log.txt");
    }

    // Every directory text of paths.con in file order (line 41 is the
    // configuration directory), then bin and lib.
    static std::vector<char*> paths_dirs()
    {
        return {sys_drawing_dir, sys_drawing_dir1, sys_drawing_dir2, sys_block_dir, sys_block_dir1,
                sys_block_dir2, sys_symbol_dir, sys_symbol_dir1, sys_symbol_dir2, sys_part_dir,
                sys_part_dir1, sys_part_dir2, sys_help_dir, sys_plot_dir, sys_prn_dir, sys_las_dir,
                sys_icon_dir, sys_macro_dir, sys_macro_dir1, sys_panel_dir1, sys_panel_dir2,
                sys_panel_block_dir1, sys_panel_block_dir2, sys_panel_symbol_dir1, sys_panel_symbol_dir2,
                sys_panel_part_dir1, sys_panel_part_dir2, sys_data_dir, sys_backup_dir, sys_config_dir,
                sys_catalogue_dir};
    }
    static std::vector<char*> all_dirs()
    {
        std::vector<char*> v = paths_dirs();
        v.push_back(sys_bin_dir);
        v.push_back(sys_lib_dir);
        return v;
    }
    static std::vector<int*> paths_modes()
    {
        return {&sys_drawing_mode, &sys_drawing_mode1, &sys_drawing_mode2, &sys_block_mode,
                &sys_block_mode1, &sys_block_mode2, &sys_symbol_mode, &sys_symbol_mode1,
                &sys_symbol_mode2, &sys_spare_mode1, &sys_spare_mode2};
    }
};
