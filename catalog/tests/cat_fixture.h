// What the catalogue tests share: the trees the build gives them, the
// generated English catalogue, files in the user's configuration directory
// and the reader flags as a command finds them.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "ui/inp_state.h"

inline std::string cat_tree_path(const char* variable, const std::string& rel)
{
    const char* top = getenv(variable);
    return std::string(top && *top ? top : ".") + "/" + rel;
}
inline std::string build_file(const std::string& rel) { return cat_tree_path("QUORLIN_BINARY_DIR", rel); }
inline std::string config_file(const std::string& name) { return std::string(sys_config_dir) + name; }

inline std::string read_bytes(const std::string& path)
{
    std::string out;
    if (FILE* f = fopen(path.c_str(), "rb")) {
        char buf[65536];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        fclose(f);
    }
    return out;
}

inline void write_bytes(const std::string& path, const std::string& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

inline bool file_exists(const std::string& path)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (f) fclose(f);
    return f != nullptr;
}

// Description records in the other byte order: each record's five numbers
// and its real reversed, walked by the lengths of this order.
inline std::vector<char> in_other_order(const std::vector<char>& recs)
{
    std::vector<char> d = recs;
    for (size_t at = 0; at + 28 <= d.size();) {
        int32_t len;
        memcpy(&len, recs.data() + at + 4, 4);
        for (int k = 0; k < 5; k++) std::reverse(d.begin() + at + 4 * k, d.begin() + at + 4 * k + 4);
        std::reverse(d.begin() + at + 20, d.begin() + at + 28);
        if (len < 28) break;
        at += len;
    }
    return d;
}

class CatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(msg_load_file(build_file("lang/estr.en").c_str()), 0) << "generated catalogue";
        // The built-in names, as the system settings set them.
        snprintf(attr_defs_file, sizeof attr_defs_file, "stand.ams");
        snprintf(cat_columns_file, sizeof cat_columns_file, "stand.ems");
        snprintf(cat_tlist_file, sizeof cat_tlist_file, "stand.xms");
        // No installation: nothing is copied in from a shipped cfg folder.
        sys_lib_dir[0] = 0;
        for (const char* n : {"stand.ams", "stand.ems", "stand.xms"}) remove(config_file(n).c_str());
        sys_go_on = 1;
        con_error = 0;
        inp_break = inp_back = inp_pending_key = 0;
    }
};
