/* Times a program's start as a person sees it: from just before it is started to the first damage the X server
 * reports on its first mapped top-level window, that is, the first frame of its pixels on the screen. Prints the
 * milliseconds on standard output, ends the program and exits 0; 1 when it ends or shows nothing in time.
 *
 *     firstframe PROGRAM [ARGUMENT...]
 *
 * The same measure for every program, from outside, whatever it paints after its first paint event. Needs a
 * display with the DAMAGE extension (Xvfb has it) and no window manager reparenting windows. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void end(pid_t child)
{
    kill(child, SIGKILL);
    waitpid(child, NULL, 0);
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        fputs("usage: firstframe PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    // Under Xvfb a connection is now and then refused while the last measured program's is being torn down; the
    // clock has not started yet, so trying again costs the measure nothing.
    Display *display = XOpenDisplay(NULL);
    for (int tries = 0; !display && tries < 100; ++tries) {
        const struct timespec pause = {0, 10 * 1000 * 1000};
        nanosleep(&pause, NULL);
        display = XOpenDisplay(NULL);
    }
    if (!display) {
        fputs("firstframe: no display\n", stderr);
        return 1;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        fputs("firstframe: the display has no DAMAGE extension\n", stderr);
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = now_ms();
    const pid_t child = fork();
    if (child < 0)
        return 1;
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }

    const double deadline = start + 60000;
    Window shown = None;
    const int fd = ConnectionNumber(display);
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && shown == None && event.xmap.event == root &&
                !event.xmap.override_redirect) {
                shown = event.xmap.window;
                XDamageCreate(display, shown, XDamageReportNonEmpty);
                XSync(display, False);
            } else if (event.type == damageEvent + XDamageNotify &&
                       ((XDamageNotifyEvent *)&event)->drawable == shown) {
                printf("%.1f\n", now_ms() - start);
                end(child);
                return 0;
            }
        }
        if (waitpid(child, NULL, WNOHANG) == child) {
            fprintf(stderr, "firstframe: %s ended before it showed anything\n", argv[1]);
            return 1;
        }
        const double left = deadline - now_ms();
        if (left <= 0) {
            fprintf(stderr, "firstframe: %s showed nothing within a minute\n", argv[1]);
            end(child);
            return 1;
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        struct timeval wait = {0, 10000}; /* also looks at the child every 10 ms */
        select(fd + 1, &readable, NULL, NULL, &wait);
    }
}
