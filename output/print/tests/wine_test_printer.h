// The tests' printer in the Wine prefix: a PostScript printer (Wine's
// driver and its generic PPD) made the default printer, every job it gets
// written to its port.  A port "|cat >> FILE" appends each job to FILE.
#pragma once

// 0 when the printer is the default printer; wineps (may be null) is Wine's
// wineps.drv, copied into the system folder when that has none.  A printer
// of the same name is replaced.  Failures are written to stderr.
int wine_test_printer_add(const char* port, const char* wineps);
// Deletes the printer (nothing when there is none).
void wine_test_printer_remove();
