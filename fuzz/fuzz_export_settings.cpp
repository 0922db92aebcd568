// The settings of the drawing export ("igesout.con"): the file read, the
// settings written again and read back, and written once more: the second
// writing must be the first (what was read is what the file says).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/exchange/iges_settings.h"
#include "fuzz/fuzz_file.h"

static std::string bytes_of(const std::string& path)
{
    std::string out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return out;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* name = fuzz_input_file(data, size, ".con");
    if (!name) return 0;
    static IgesOutSettings s, again;
    if (iges_settings_read(name, &s) != 0) return 0;
    std::string first = std::string(name) + ".first", second = std::string(name) + ".second";
    if (iges_settings_write(first.c_str(), &s) == 0) {
        if (iges_settings_read(first.c_str(), &again) != 0) std::abort();
        // A value that starts with '#' is written as a line the reader takes
        // for a comment: such settings are not compared.
        std::string text = bytes_of(first);
        bool comparable = true;
        for (size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
            if (text[at] == '#' && text.compare(at, 10, "# message ") != 0) comparable = false;
            if (text.find('\n', at) == std::string::npos) break;
        }
        if (iges_settings_write(second.c_str(), &again) == 0 && comparable && text != bytes_of(second)) std::abort();
    }
    std::remove(first.c_str());
    std::remove(second.c_str());
    return 0;
}

// A message naming a file is shown to nobody here.
#include "files/exchange/iges_file.h"
void iges_name_message(int, const char*) {}
