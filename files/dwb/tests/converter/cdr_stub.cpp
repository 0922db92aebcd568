// Stand-in for the old-format converter in the conversion tests.  It writes
// the words it was started with to "cdr_args.txt", one a line, and rewrites
// a file that begins with "OLD" as an empty drawing; any other file stays as
// it is (a file it cannot convert).
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (FILE* log = std::fopen("cdr_args.txt", "wb")) {
        for (int i = 1; i < argc; ++i)
            std::fprintf(log, "%s\n", argv[i]);
        std::fclose(log);
    }
    if (argc < 2)
        return 2;
    char head[3] = {};
    FILE* f = std::fopen(argv[1], "rb");
    if (!f)
        return 1;
    size_t got = std::fread(head, 1, 3, f);
    std::fclose(f);
    if (got != 3 || std::memcmp(head, "OLD", 3) != 0)
        return 1;
    f = std::fopen(argv[1], "wb");
    if (!f)
        return 1;
    unsigned char bytes[4 + 70 + 140 + 304 + 18] = {};
    const unsigned magic = 100146;
    std::memcpy(bytes, &magic, 4);
    std::fwrite(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    return 0;
}
