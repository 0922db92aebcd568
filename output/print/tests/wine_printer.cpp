// Test set-up of the end-to-end print test: the tests' printer made the
// default printer of the prefix, or removed again.
//
//     wine_printer.exe PORT [DRIVER]
//     wine_printer.exe --remove
//
// PORT receives every job (a Unix path, or "|cat >> FILE" to append them);
// DRIVER is Wine's wineps.drv when the prefix's system folder has none.
// Exit code 0 when done.
#include <cstdio>
#include <cstring>

#include "output/print/tests/wine_test_printer.h"

int main(int argc, char** argv)
{
    if (argc == 2 && strcmp(argv[1], "--remove") == 0) {
        wine_test_printer_remove();
        return 0;
    }
    if (argc != 2 && argc != 3) {
        fprintf(stderr, "usage: wine_printer PORT [DRIVER] | --remove\n");
        return 2;
    }
    return wine_test_printer_add(argv[1], argc == 3 ? argv[2] : nullptr) == 0 ? 0 : 1;
}
