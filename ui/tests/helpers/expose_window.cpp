// A test helper that does what the window system does when a window of
// another program is taken away from over part of a window: the part is
// marked for painting, and the window gets its paint messages.  (The
// display the tests run on keeps the windows' pixels itself, so that
// taking a window away never repaints what it covered.)
//
//     expose_window X Y W H [N]
//
// X, Y, W, H: the screen rectangle; the window under its centre is the one
// exposed.  N (default 1): the rectangle is cut into N strips across, each
// exposed and painted on its own, so that N exposes arrive.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 5) {
        fprintf(stderr, "usage: expose_window X Y W H [N]\n");
        return 2;
    }
    int x = atoi(argv[1]), y = atoi(argv[2]), w = atoi(argv[3]), h = atoi(argv[4]);
    int n = argc > 5 ? atoi(argv[5]) : 1;
    if (w <= 0 || h <= 0 || n <= 0 || n > w) {
        fprintf(stderr, "expose_window: an empty rectangle\n");
        return 2;
    }
    POINT centre = {x + w / 2, y + h / 2};
    HWND window = WindowFromPoint(centre);
    if (!window) {
        fprintf(stderr, "expose_window: no window at %ld, %ld\n", centre.x, centre.y);
        return 1;
    }
    POINT corner = {x, y};
    ScreenToClient(window, &corner);
    for (int i = 0; i < n; i++) {
        // Strips with a column left between them, so that each stays a
        // rectangle of its own.
        int x0 = corner.x + i * w / n, x1 = corner.x + (i + 1) * w / n - (n > 1 ? 1 : 0);
        if (x1 <= x0) x1 = x0 + 1;
        RECT r = {x0, corner.y, x1, corner.y + h};
        InvalidateRect(window, &r, FALSE);
        UpdateWindow(window);
    }
    return 0;
}
