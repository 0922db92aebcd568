// Fixture of the language and settings tests: each test runs in a fresh
// directory with a library directory "lib\" (and "lib\cfg\"), a user
// configuration directory "conf\" and the error log in "log.txt"; the
// generated English catalogue of the build is loaded.
#pragma once
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_start.h"
#include "core/tests/start/start_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

inline std::string read_file(const std::string& path) { return read_bytes(path); }
inline void write_file(const std::string& path, const std::string& bytes) { write_bytes(path, bytes); }

// Lines joined with CR LF, each one ended.
inline std::string crlf(std::initializer_list<const char*> lines)
{
    std::string s;
    for (const char* l : lines) s += std::string(l) + "\r\n";
    return s;
}
inline std::string crlf(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

// A file of the build tree (generated language files).
inline std::string build_file(const std::string& rel)
{
    const char* bin = getenv("QUORLIN_BINARY_DIR");
    return std::string(bin ? bin : ".") + "/" + rel;
}

inline std::string source_file(const std::string& rel)
{
    const char* src = getenv("QUORLIN_SOURCE_DIR");
    return std::string(src ? src : ".") + "/" + rel;
}

class LangTest : public ::testing::Test {
protected:
    fs::path home;

    void SetUp() override
    {
        home = enter_test_dir();
        fs::create_directories(fs::path("lib") / "cfg");
        fs::create_directories("conf");
        snprintf(sys_lib_dir, sizeof sys_lib_dir, "lib\\");
        snprintf(sys_config_dir, sizeof sys_config_dir, "conf\\");
        sys_error_log = fopen("log.txt", "w");
        sys_lang = 0;
        sys_go_on = 1;
        con_error = 0;
        ASSERT_EQ(msg_load_file(build_file("lang/estr.en").c_str()), 0) << "generated catalogue";
    }

    void TearDown() override
    {
        if (sys_error_log) fclose(sys_error_log);
        sys_error_log = nullptr;
        sys_lib_dir[0] = 0;
        sys_config_dir[0] = 0;
        fs::current_path(home);
    }

    std::string log_text()
    {
        fflush(sys_error_log);
        std::string s = read_file("log.txt");
        std::string out;
        for (char c : s) if (c != '\r') out += c;
        return out;
    }
};
