// A PostScript printer made the default printer of the Wine prefix for the
// tests, its port a pipe that appends every job to a file, so that print
// jobs can be read back; and its removal.
#include "output/print/tests/wine_test_printer.h"

#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <string>

// Installs the driver files, registers the driver and creates the printer in that order, because
// each stage relies on the one before it. Adding first removes any printer of the same name, so
// add can be repeated with another port. The two names below are shared by add and remove and must
// stay the same between runs, or remove no longer finds what add created.
static const char* const kName = "Quorlin test printer";
static const char* const kDriver = "Wine PostScript Driver";

static bool write_file(const std::string& path, const void* data, DWORD size)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD done = 0;
    // A write can succeed with fewer bytes than asked for, so the count is compared too.
    bool ok = WriteFile(h, data, size, &done, nullptr) && done == size;
    CloseHandle(h);
    return ok;
}

int wine_test_printer_add(const char* port, const char* wineps)
{
    char dir[MAX_PATH];
    DWORD need = 0;
    if (!GetPrinterDriverDirectoryA(nullptr, nullptr, 1, (BYTE*)dir, sizeof dir, &need)) {
        fprintf(stderr, "no printer driver folder (%lu)\n", GetLastError());
        return 1;
    }
    CreateDirectoryA(dir, nullptr);
    std::string folder = std::string(dir) + "\\";
    char sys[MAX_PATH];
    GetSystemDirectoryA(sys, sizeof sys);
    std::string driver = folder + "wineps.drv", system_copy = std::string(sys) + "\\wineps.drv";
    // The caller's driver only fills a gap and does not replace one already in the system folder.
    // The result is not checked here because the copy from the system folder just below fails if
    // the file is still absent.
    if (wineps && GetFileAttributesA(system_copy.c_str()) == INVALID_FILE_ATTRIBUTES)
        CopyFileA(wineps, system_copy.c_str(), FALSE);
    if (!CopyFileA(system_copy.c_str(), driver.c_str(), FALSE)) {
        fprintf(stderr, "wineps.drv not copied (%lu)\n", GetLastError());
        return 1;
    }
    // Opened as a data file, since only its PPD resource is wanted and none of its code has to
    // run.
    HMODULE spool = LoadLibraryExA("winspool.drv", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HRSRC res = spool ? FindResourceA(spool, MAKEINTRESOURCEA(1), "PPDFILE") : nullptr;
    HGLOBAL data = res ? LoadResource(spool, res) : nullptr;
    if (!data || !write_file(folder + "generic.ppd", LockResource(data), SizeofResource(spool, res))) {
        fprintf(stderr, "generic PPD not written (%lu)\n", GetLastError());
        return 1;
    }
    DRIVER_INFO_3A di = {};
    di.cVersion = 3;
    di.pName = (char*)kDriver;
    di.pDriverPath = (char*)"wineps.drv";
    di.pDataFile = (char*)"generic.ppd";
    di.pConfigFile = (char*)"wineps.drv";
    // A driver left by an earlier run counts as success, which lets the set-up run again on the
    // same prefix.
    if (!AddPrinterDriverA(nullptr, 3, (BYTE*)&di) && GetLastError() != ERROR_PRINTER_DRIVER_ALREADY_INSTALLED) {
        fprintf(stderr, "AddPrinterDriver failed (%lu)\n", GetLastError());
        return 1;
    }
    wine_test_printer_remove();
    PRINTER_INFO_2A pi = {};
    pi.pPrinterName = (char*)kName;
    pi.pPortName = (char*)port;
    pi.pDriverName = (char*)kDriver;
    pi.pPrintProcessor = (char*)"WinPrint";
    pi.pDatatype = (char*)"RAW";
    pi.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    HANDLE h = AddPrinterA(nullptr, 2, (BYTE*)&pi);
    if (!h) {
        fprintf(stderr, "AddPrinter failed (%lu)\n", GetLastError());
        return 1;
    }
    // This closes only the handle; the printer itself stays installed.
    ClosePrinter(h);
    if (!SetDefaultPrinterA(kName)) {
        fprintf(stderr, "SetDefaultPrinter failed (%lu)\n", GetLastError());
        return 1;
    }
    return 0;
}

void wine_test_printer_remove()
{
    HANDLE old;
    // Opening fails when no printer has this name, which makes removal a no-op then.
    if (OpenPrinterA((char*)kName, &old, nullptr)) {
        DeletePrinter(old);
        ClosePrinter(old);
    }
}
