// The Windows printer: the system print dialog gives the printer's device
// context, and the drawing goes to it as GDI lines with solid pens.  One
// printer document exists at a time.
#include <windows.h>
#include <commdlg.h>

#include <cstdlib>

#include "output/print/prn.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

// Keeps one global device context from the start of a document to its end or abort, and every
// drawing call goes to it or returns 0 when there is none. The w_ functions at the end adapt these
// calls to the PrintDriver table and keep a flag in the context's driver_data that tells whether
// that context has begun a document. Opening, setting up, starting or asking for the extents can
// each begin the document, since page sizes can only be read from a live device context.
HDC__* win_print_dc;
int32_t win_print_docs_started;
// When set, it is called in place of PrintDlgA with the same PRINTDLGA, so it has to fill hDC and
// return non-zero to let the document start.
int (*win_print_dialog_hook)(void* print_dlg);

// Ends a document that is still open and releases its context, so that a
// new one never overwrites it.
static void drop_open_doc()
{
    if (!win_print_dc) return;
    AbortDoc(win_print_dc);
    DeleteDC(win_print_dc);
    win_print_dc = nullptr;
}

int win_print_begin_doc(XDrawableRec* owner, const char* document, int use_default)
{
    drop_open_doc();
    PRINTDLGA pd = {};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = owner ? owner->hwnd : nullptr;
    // PD_RETURNDEFAULT yields the default printer's context without showing a dialog; it needs
    // hDevMode and hDevNames to be null, which the zeroed structure gives.
    pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | (use_default ? PD_RETURNDEFAULT : 0);
    pd.nFromPage = pd.nToPage = 1;
    pd.nCopies = 1;
    pd.nMinPage = pd.nMaxPage = 0;
    BOOL ok = win_print_dialog_hook ? win_print_dialog_hook(&pd) : PrintDlgA(&pd);
    // The caller owns these two blocks. Only the device context is used further on, so they are
    // freed before the result is examined, on success and failure alike.
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
    if (!ok || !pd.hDC) return 0;
    win_print_dc = pd.hDC;
    DOCINFOA di = {};
    di.cbSize = sizeof di;
    di.lpszDocName = document;
    // StartDoc returns a job number above zero on success; otherwise the context is released at
    // once, so a non-null win_print_dc means a started document.
    if (StartDocA(win_print_dc, &di) <= 0) {
        DeleteDC(win_print_dc);
        win_print_dc = nullptr;
        return 0;
    }
    win_print_docs_started++;
    return 1;
}

int win_print_start_page() { return win_print_dc ? StartPage(win_print_dc) : 0; }
int win_print_end_page() { return win_print_dc ? EndPage(win_print_dc) : 0; }
int win_print_move_to(int32_t x, int32_t y) { return win_print_dc ? MoveToEx(win_print_dc, x, y, nullptr) : 0; }
int win_print_line_to(int32_t x, int32_t y) { return win_print_dc ? LineTo(win_print_dc, x, y) : 0; }

// Ends the document; the context is released when that succeeded, or
// always when the document is given up.
static int end_with(int (*end)(HDC), bool release_anyway)
{
    if (!win_print_dc) return 0;
    // A pen still selected in a context cannot be deleted, so the stock pen is swapped in first
    // and the pen last made by win_print_set_pen is freed. If no pen was set, the stock pen comes
    // back and is left alone.
    HGDIOBJ pen = SelectObject(win_print_dc, GetStockObject(BLACK_PEN));
    if (pen && pen != GetStockObject(BLACK_PEN)) DeleteObject(pen);
    int ok = end(win_print_dc) > 0;
    // After a failed EndDoc the context stays open, until win_print_abort_doc or the next
    // win_print_begin_doc releases it.
    if (ok || release_anyway) {
        DeleteDC(win_print_dc);
        win_print_dc = nullptr;
    }
    return ok;
}

int win_print_end_doc() { return end_with([](HDC dc) { return EndDoc(dc); }, false); }
int win_print_abort_doc() { return end_with([](HDC dc) { return AbortDoc(dc); }, true); }

int win_print_set_pen(int32_t width, int red, int green, int blue)
{
    if (!win_print_dc) return 0;
    // COLORREF holds red in the low byte, then green, then blue: 255, 128, 0 gives 255 + 32768 =
    // 33023. Each component must be 0 to 255, or it spills into the next one.
    HPEN pen = CreatePen(PS_SOLID, width, (COLORREF)(red + 256 * green + 65536 * blue));
    HGDIOBJ old = SelectObject(win_print_dc, pen);
    // The old pen is deleted only once the new one has replaced it. When CreatePen fails, nothing
    // is selected, the current pen stays and the result is 0.
    return old ? DeleteObject(old) : 0;
}

int win_print_device_caps(int32_t* dpi_x, int32_t* dpi_y, int32_t* width, int32_t* height)
{
    if (!win_print_dc) {
        *dpi_x = *dpi_y = *width = *height = 0;
        return 0;
    }
    *dpi_x = GetDeviceCaps(win_print_dc, LOGPIXELSX);
    *dpi_y = GetDeviceCaps(win_print_dc, LOGPIXELSY);
    *width = GetDeviceCaps(win_print_dc, HORZRES);
    *height = GetDeviceCaps(win_print_dc, VERTRES);
    // The height doubles as the success value, matching the 0 returned without a context.
    return *height;
}

// ---- the slots of the Windows printer ----------------------------------------

static int32_t* flag_of(PrintDriverContext* c) { return (int32_t*)c->driver_data; }

static const char* doc_name(PrintDriverContext* c) { return c->printer ? c->printer->document_name : "None"; }

static int w_open(PrintDriverContext* c)
{
    // The flag is allocated once and reused when the same context is opened again.
    if (!c->driver_data) c->driver_data = calloc(1, sizeof(int32_t));
    if (!c->driver_data) return 0;
    *flag_of(c) = win_print_begin_doc(main_window, doc_name(c), 1);
    return *flag_of(c);
}

static int w_setup(PrintDriverContext* c)
{
    if (!flag_of(c)) return 0;
    // Another printer means another device context, so the document begun on the current one is
    // given up before the dialog appears. If the user cancels, the flag becomes 0 and w_start_doc
    // or w_extents later falls back to the default printer.
    if (*flag_of(c)) win_print_abort_doc();
    *flag_of(c) = win_print_begin_doc(main_window, doc_name(c), 0);
    return *flag_of(c);
}

static int w_start_doc(PrintDriverContext* c, double, double)
{
    if (!flag_of(c)) return 0;
    // The document is normally open already from w_open or w_setup; beginning again would abort it
    // and lose the printer chosen in the dialog.
    if (*flag_of(c)) return 1;
    *flag_of(c) = win_print_begin_doc(main_window, doc_name(c), 1);
    return *flag_of(c);
}

static int w_end_doc(PrintDriverContext* c)
{
    if (flag_of(c)) *flag_of(c) = 0;
    return win_print_end_doc();
}

static int w_abort_doc(PrintDriverContext* c)
{
    if (flag_of(c)) *flag_of(c) = 0;
    return win_print_abort_doc();
}

static void w_start_page(PrintDriverContext*) { win_print_start_page(); }
static void w_end_page(PrintDriverContext*) { win_print_end_page(); }
static void w_move(PrintDriverContext*, int32_t x, int32_t y) { win_print_move_to(x, y); }
static void w_line(PrintDriverContext*, int32_t x, int32_t y) { win_print_line_to(x, y); }
static void w_pen(PrintDriverContext*, int32_t width, int r, int g, int b, int) { win_print_set_pen(width, r, g, b); }

static void w_extents(PrintDriverContext* c, int32_t* dpi_x, int32_t* dpi_y, int32_t* w, int32_t* h,
                      int32_t* pen_flag)
{
    // The resolution and page size come from the device context, so a document is begun here if
    // the context has none.
    if (flag_of(c) && !*flag_of(c)) *flag_of(c) = win_print_begin_doc(main_window, doc_name(c), 1);
    win_print_device_caps(dpi_x, dpi_y, w, h);
    *pen_flag = 0;
}

// The entries are positional and must follow the field order of PrintDriver.
const PrintDriver win_print_driver = {w_open,     w_setup, w_start_doc, w_end_doc, w_abort_doc, w_start_page,
                                      w_end_page, w_move,  w_line,      w_pen,     w_extents};
