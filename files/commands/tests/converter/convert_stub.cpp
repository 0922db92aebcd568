// Stand-in for the converter programs "dxfin", "igesin" and "cdr" in the
// file command tests, started as a real child process.  It writes the words
// it was started with to "<program>_args.txt", one a line.  The foreign
// file (for dxfin and igesin the name argument with ".dxf" or ".igs", for
// cdr the file named) carries the result: when it begins with "WRITE" (cdr:
// "OLD"), the bytes after that word become the drawing, written under the
// name with ".dwb" (cdr: in place of the file); "SLOW" does the same after
// two seconds, long enough for a key pressed meanwhile; any other file gets
// no result.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

static bool read_all(const std::string& name, std::string* out)
{
    FILE* f = std::fopen(name.c_str(), "rb");
    if (!f)
        return false;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out->append(buf, n);
    std::fclose(f);
    return true;
}

int main(int argc, char** argv)
{
    std::string program = argv[0];
    size_t slash = program.find_last_of("\\/");
    if (slash != std::string::npos)
        program = program.substr(slash + 1);
    size_t dot = program.find('.');
    if (dot != std::string::npos)
        program = program.substr(0, dot);
    if (FILE* log = std::fopen((program + "_args.txt").c_str(), "wb")) {
        for (int i = 1; i < argc; ++i)
            std::fprintf(log, "%s\n", argv[i]);
        std::fclose(log);
    }
    if (argc > 2 && std::strcmp(argv[1], "-o") == 0) {
        if (FILE* log = std::fopen((program + "_runs.txt").c_str(), "ab")) {
            for (int i = 1; i < argc; ++i)
                std::fprintf(log, "|%s", argv[i]);
            std::fprintf(log, "\n");
            std::fclose(log);
        }
        std::string data;
        if (!read_all(argv[argc - 1], &data))
            return 3;
        if (data.compare(0, 5, "EMPTY") == 0)
            return 0;
        size_t word = data.compare(0, 5, "WRITE") == 0 ? 5 : data.compare(0, 4, "SLOW") == 0 ? 4 : 0;
        if (!word)
            return 1;
        if (word == 4)
            Sleep(2000);
        FILE* f = std::fopen(argv[2], "wb");
        if (!f)
            return 1;
        std::fwrite(data.data() + word, 1, data.size() - word, f);
        std::fclose(f);
        return 0;
    }
    bool dxf = program == "dxfin", cdr = program == "cdr";
    int at = dxf ? 2 : 1;
    if (argc <= at)
        return 2;
    std::string name = argv[at];
    std::string source = cdr ? name : name + (dxf ? ".dxf" : ".igs");
    std::string word = cdr ? "OLD" : "WRITE", data;
    if (!read_all(source, &data) || data.compare(0, word.size(), word) != 0)
        return 1;
    FILE* f = std::fopen((cdr ? name : name + ".dwb").c_str(), "wb");
    if (!f)
        return 1;
    std::fwrite(data.data() + word.size(), 1, data.size() - word.size(), f);
    std::fclose(f);
    return 0;
}
