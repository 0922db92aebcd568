// What the tests of the symbol commands share: the stored entities read
// back, files read by lines, and a fixture with a folder of its own for the
// configuration files, the shipped symbol libraries and picture menus, and
// the drawing settings the symbols depend on.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "annotate/text/text_place.h"
#include "command/panel_menu.h"
#include "core/dwformat.h"
#include "core/sys_paths.h"
#include "draft2d/tests/command_fixture.h"
#include "model2d/ent_store.h"
#include "model2d/tests/screen_fixture.h"
#include "model2d/view_map.h"
#include "symbols/weld_service.h"
#include "symbols/weld_state.h"
#include "ui/dlg.h"

namespace sym_test {

// A copy of one stored entity that owns its numbers and text, so a test can go on using it after
// the model has been cleared.
struct Ent {
    int type, colour, line_type, level;
    std::vector<int> ints;
    std::vector<double> reals;
    std::string text;
    // The undo step that created the entity; different steps mean that the entities can be told
    // apart by undo.
    int step;
};

// The stored entities, oldest first.
inline std::vector<Ent> stored()
{
    std::vector<Ent> out;
    for (EntityNode* n = ent_list_tail; n; n = n->newer) {
        EntityRecord e;
        ent_get(&e, n);
        // The mask drops the top bit of the type byte, so the value compares directly with the
        // ENT_ constants.
        Ent x{e.type & 0x7f, e.colour, e.line_type, e.level, std::vector<int>(e.ints, e.ints + e.n_ints),
              std::vector<double>(e.reals, e.reals + e.n_reals), e.n_text ? std::string(e.text) : "",
              n->created_step};
        out.push_back(x);
    }
    return out;
}

// Opened in binary so that the CR is seen and taken off here; "A\r\nB" gives "A" and "B". A file
// that cannot be opened gives an empty vector, so callers check the size before indexing.
inline std::vector<std::string> lines_of(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::vector<std::string> out;
    std::string l;
    while (std::getline(f, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        out.push_back(l);
    }
    return out;
}

// Binary mode keeps the line ends exactly as the test spells them, and an existing file is
// replaced.
inline void write_file(const std::string& path, const std::string& text)
{
    std::ofstream f(path, std::ios::binary);
    f << text;
}

// True for a directory as well as for a file.
inline bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The picture items of a form, in their order.
inline std::vector<DlgPicture*> pictures_of(DialogForm* f)
{
    std::vector<DlgPicture*> out;
    for (DialogItem* it = dlg_first_item(f); it; it = dlg_next_item(f, it))
        if (it->kind == DLG_PICTURE) out.push_back(reinterpret_cast<DlgPicture*>(it));
    return out;
}

// Falls back to the current directory when the variable is not set.
inline std::string bin_dir()
{
    const char* bin = std::getenv("QUORLIN_BINARY_DIR");
    return bin ? bin : ".";
}

// Points the global directories at a test folder and puts them back afterwards. A derived class
// names its folder; two classes with the same name would delete each other's files, because clean
// empties the folder before and after each test.
class SymbolsTest : public DraftCommands {
protected:
    virtual const char* folder() const = 0;
    char kept_config[SYS_DIR_SIZE], kept_symbols[SYS_DIR_SIZE], kept_panels[SYS_DIR_SIZE], kept_data[SYS_DIR_SIZE];
    std::string dir;
    void SetUp() override
    {
        DraftCommands::SetUp();
        screen_test::use_build_fonts();
        // The old directories are copied whole before any of them is overwritten, since TearDown
        // restores them from these buffers.
        memcpy(kept_config, sys_config_dir, SYS_DIR_SIZE);
        memcpy(kept_symbols, sys_symbol_dir, SYS_DIR_SIZE);
        memcpy(kept_panels, sys_panel_dir1, SYS_DIR_SIZE);
        memcpy(kept_data, sys_data_dir, SYS_DIR_SIZE);
        char cwd[MAX_PATH];
        GetCurrentDirectoryA(sizeof cwd, cwd);
        // Ends in a backslash because file names and search patterns are appended to it directly.
        dir = std::string(cwd) + "\\" + folder() + "\\";
        CreateDirectoryA(dir.c_str(), nullptr);
        // Files left by a run that broke off would otherwise be read as settings.
        clean();
        snprintf(sys_config_dir, SYS_DIR_SIZE, "%s", dir.c_str());
        snprintf(sys_data_dir, SYS_DIR_SIZE, "%s", dir.c_str());
        snprintf(sys_symbol_dir, SYS_DIR_SIZE, "%s\\symbols\\", bin_dir().c_str());
        snprintf(sys_panel_dir1, SYS_DIR_SIZE, "%s\\panels\\", bin_dir().c_str());
        // 1 is a millimetre drawing; tests of inch drawings set 0.
        drw_header[DRW_HDR_UNITS] = 1;
        drw_header[DRW_HDR_COLOUR] = 7, drw_header[DRW_HDR_LINETYPE] = 1, drw_header[DRW_HDR_LEVEL] = 0;
        drw_header[DRW_HDR_TEXT_FONT] = 1;
        drw_values[DRW_VAL_SCALE] = 1;
        text_height = 5, text_slant = 0, text_width_factor = 1;
        weld_type3_option = 0;
        // Store mode: symbols built by a test go into the model, where stored() finds them.
        weld_add_mode = 1;
        ent_undo_step = 0;
    }
    void TearDown() override
    {
        clean();
        memcpy(sys_config_dir, kept_config, SYS_DIR_SIZE);
        memcpy(sys_symbol_dir, kept_symbols, SYS_DIR_SIZE);
        memcpy(sys_panel_dir1, kept_panels, SYS_DIR_SIZE);
        memcpy(sys_data_dir, kept_data, SYS_DIR_SIZE);
        file_preset_active = 0;
        drw_header[DRW_HDR_UNITS] = 1;
        drw_values[DRW_VAL_SCALE] = 1;
        weld_add_mode = 0;
        // Last, in the reverse order of SetUp.
        DraftCommands::TearDown();
    }
    // Needs dir to be set: with an empty dir the pattern would be "*" and match files of the
    // current directory. Subfolders are left alone.
    void clean()
    {
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((dir + "*").c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE) return;
        do {
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA((dir + fd.cFileName).c_str());
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    // Names without their folder, in the order the file system returns them, which need not be
    // sorted.
    std::vector<std::string> files() const
    {
        std::vector<std::string> out;
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((dir + "*.con").c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE) return out;
        do out.push_back(fd.cFileName);
        while (FindNextFileA(h, &fd));
        FindClose(h);
        return out;
    }
};

}  // namespace sym_test
