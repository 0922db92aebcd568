// Test helper: sends a window message to the top-level window whose title
// begins with a text, as the system does when the user closes the window by
// its frame or logs off.
//
//   send_window_message close|logoff TITLE
//
// Exit code 0 when the window was found and the message handed over, 1 when
// no such window exists, 2 for a bad command line.
#include <windows.h>

#include <cstdio>
#include <cstring>

struct Search {
    const char* title;
    HWND found;
};

static BOOL CALLBACK match(HWND hwnd, LPARAM param)
{
    Search* s = (Search*)param;
    char text[256] = "";
    GetWindowTextA(hwnd, text, sizeof text);
    if (!strncmp(text, s->title, strlen(s->title))) {
        s->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

int main(int argc, char** argv)
{
    if (argc != 3 || (strcmp(argv[1], "close") && strcmp(argv[1], "logoff"))) {
        fprintf(stderr, "usage: send_window_message close|logoff TITLE\n");
        return 2;
    }
    Search s = {argv[2], nullptr};
    EnumWindows(match, (LPARAM)&s);
    if (!s.found) return 1;
    if (!strcmp(argv[1], "close")) {
        PostMessageA(s.found, WM_CLOSE, 0, 0);
    } else {
        DWORD_PTR answer = 0;
        // The program ends while it answers: the call then reports a failure.
        SendMessageTimeoutA(s.found, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 20000, &answer);
    }
    return 0;
}
