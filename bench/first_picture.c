/* Times a program's first pictures from outside: starts it, samples the X root window every few
 * milliseconds and reports when the first non-black picture appeared and when the screen first
 * showed the picture it settled on.
 *
 *   first_picture [--timeout S] [--settle S] [--interval MS] [--tolerance F] [--lit F] [--loading S]
 *                 [--keep] [--trace FILE] -- PROGRAM [ARGS...]
 *
 * Give the display the size of the program's window: the whole root window is sampled. Each
 * sample is shrunk to a grid of 64 x 48 blocks (their mean colour); a block has changed when
 * its colour moved by more than a few levels. Two samples are "the same picture" when at most
 * a share F of the blocks changed (--tolerance, default 0.2): the animations of a menu (the
 * game's animals, a scrolling text, blinking eyes) stay under that, going from a loading
 * picture to a menu does not. The screen has settled when a picture that covers most of the
 * screen (--lit, default half of the blocks not black) has stood for S seconds (--settle,
 * default 2): every sample of the last S seconds is the same picture as the newest. With
 * --loading S the program's first such picture is taken for its loading picture, which on a
 * busy machine can stand longer than that: it counts as settled only once it has stood S
 * seconds.
 *
 * The settled time is then found strictly: the blocks that differed from the last sample at
 * any time while the picture stood are its animations and are left out, and it is the first
 * sample from which every later one matches the last in all but 1 % of the other blocks (a
 * rarer animation, such as a blink, that did not happen while the picture stood). Prints one
 * line:
 *
 *   pid=1234 first_picture=0.183 settled=0.441 samples=210 sample_ms=1.9
 *
 * (seconds from the start; -1 when it never happened before the timeout). The program's
 * standard output goes to standard error, so that standard output carries that line alone.
 * With --keep the tool then waits, the program running, until it is told to end (SIGTERM,
 * SIGINT, SIGHUP) or the program ends: the caller can measure the program in the meantime.
 * Either way the program is ended and waited for before the tool exits, never left behind. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <errno.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { GridW = 64, GridH = 48, Cells = GridW * GridH };
/* A block whose mean colour moves by more than this in any channel counts as changed. */
enum { BlockTolerance = 12 };
/* A block brighter than this in any channel is not black. */
enum { BlackLevel = 16 };

typedef struct {
    double time;
    uint8_t cells[Cells * 3];
} Sample;

static volatile sig_atomic_t stopRequested = 0;
static pid_t childPid = 0;
static void OnSignal(int sig) {
    (void)sig;
    stopRequested = 1;
}

static double Now(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

static int ShiftOf(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        shift++;
    }
    return shift;
}

/* The mean colour of each block, from every second pixel of every second row. */
static void Shrink(XImage* image, uint8_t* cells) {
    const int rs = ShiftOf(image->red_mask), gs = ShiftOf(image->green_mask), bs = ShiftOf(image->blue_mask);
    const int bytes = image->bits_per_pixel / 8;
    for (int gy = 0; gy < GridH; gy++) {
        const int y0 = gy * image->height / GridH, y1 = (gy + 1) * image->height / GridH;
        for (int gx = 0; gx < GridW; gx++) {
            const int x0 = gx * image->width / GridW, x1 = (gx + 1) * image->width / GridW;
            unsigned long sum[3] = {0, 0, 0}, count = 0;
            for (int y = y0; y < y1; y += 2) {
                const uint8_t* row = (const uint8_t*)image->data + (size_t)y * image->bytes_per_line;
                for (int x = x0; x < x1; x += 2) {
                    uint32_t pixel;
                    if (bytes == 4) {
                        memcpy(&pixel, row + (size_t)x * 4, 4);
                    } else {
                        pixel = (uint32_t)XGetPixel(image, x, y);
                    }
                    sum[0] += (pixel & image->red_mask) >> rs;
                    sum[1] += (pixel & image->green_mask) >> gs;
                    sum[2] += (pixel & image->blue_mask) >> bs;
                    count++;
                }
            }
            uint8_t* cell = cells + 3 * (gy * GridW + gx);
            for (int c = 0; c < 3; c++) cell[c] = (uint8_t)(count ? sum[c] / count : 0);
        }
    }
}

static int BlockChanged(const uint8_t* a, const uint8_t* b, int i) {
    for (int c = 0; c < 3; c++) {
        if (abs(a[3 * i + c] - b[3 * i + c]) > BlockTolerance) return 1;
    }
    return 0;
}

/* The blocks that differ, leaving out those marked in skip (when given). */
static int ChangedBlocks(const uint8_t* a, const uint8_t* b, const uint8_t* skip) {
    int changed = 0;
    for (int i = 0; i < Cells; i++) changed += (!skip || !skip[i]) && BlockChanged(a, b, i);
    return changed;
}

static int LitBlocks(const uint8_t* cells) {
    int lit = 0;
    for (int i = 0; i < Cells; i++)
        lit += cells[3 * i] > BlackLevel || cells[3 * i + 1] > BlackLevel || cells[3 * i + 2] > BlackLevel;
    return lit;
}

static void EndChild(pid_t child) {
    if (child <= 0 || kill(child, 0) != 0) return;
    kill(child, SIGTERM);
    for (int i = 0; i < 100; i++) {
        if (waitpid(child, NULL, WNOHANG) == child) return;
        usleep(20000);
    }
    kill(child, SIGKILL);
    waitpid(child, NULL, 0);
}

/* The display went away (Xlib exits after this): the program goes with the tool, never left behind. */
static int OnDisplayLost(Display* display) {
    (void)display;
    fprintf(stderr, "first_picture: the display went away\n");
    EndChild(childPid);
    _exit(1);
}

static void Usage(void) {
    fprintf(stderr,
            "usage: first_picture [--timeout S] [--settle S] [--interval MS] [--tolerance F] [--lit F]\n"
            "                     [--loading S] [--keep] [--trace FILE] -- PROGRAM [ARGS...]\n");
    exit(2);
}

int main(int argc, char** argv) {
    double timeout = 30, settle = 2, interval = 0.01, tolerance = 0.2, litShare = 0.5;
    double loading = 0;
    int keep = 0, first = 1;
    const char* tracePath = NULL;
    for (; first < argc; first++) {
        const char* arg = argv[first];
        const int hasValue = first + 1 < argc;
        if (!strcmp(arg, "--")) {
            first++;
            break;
        } else if (!strcmp(arg, "--timeout") && hasValue) {
            timeout = atof(argv[++first]);
        } else if (!strcmp(arg, "--settle") && hasValue) {
            settle = atof(argv[++first]);
        } else if (!strcmp(arg, "--interval") && hasValue) {
            interval = atof(argv[++first]) / 1000;
        } else if (!strcmp(arg, "--tolerance") && hasValue) {
            tolerance = atof(argv[++first]);
        } else if (!strcmp(arg, "--lit") && hasValue) {
            litShare = atof(argv[++first]);
        } else if (!strcmp(arg, "--trace") && hasValue) {
            tracePath = argv[++first];
        } else if (!strcmp(arg, "--loading") && hasValue) {
            loading = atof(argv[++first]);
        } else if (!strcmp(arg, "--keep")) {
            keep = 1;
        } else {
            Usage();
        }
    }
    if (first >= argc || timeout <= 0 || settle <= 0 || interval <= 0) Usage();
    const int allowedChanges = (int)(tolerance * Cells), leastLit = (int)(litShare * Cells);

    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "first_picture: cannot open the display %s\n",
                getenv("DISPLAY") ? getenv("DISPLAY") : "(unset)");
        return 1;
    }
    XSetIOErrorHandler(OnDisplayLost);
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);

    /* Shared memory spares the copy through the socket: a 1920 x 1080 sample costs a few ms. */
    XShmSegmentInfo shm = {0};
    XImage* image = NULL;
    if (XShmQueryExtension(display)) {
        image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen),
                                ZPixmap, NULL, &shm, width, height);
        if (image) {
            shm.shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * image->height, IPC_CREAT | 0600);
            shm.shmaddr = image->data = shm.shmid >= 0 ? shmat(shm.shmid, NULL, 0) : (char*)-1;
            if (shm.shmid < 0 || shm.shmaddr == (char*)-1 || !XShmAttach(display, &shm)) {
                if (shm.shmid >= 0) shmctl(shm.shmid, IPC_RMID, NULL);
                XDestroyImage(image);
                image = NULL;
            } else {
                XSync(display, False);
                shmctl(shm.shmid, IPC_RMID, NULL); /* freed when both sides detach */
            }
        }
    }
    const int useShm = image != NULL;

    const size_t capacity = (size_t)(timeout / interval) + 16;
    Sample* samples = malloc(capacity * sizeof(Sample));
    if (!samples) {
        fprintf(stderr, "first_picture: no memory for %zu samples\n", capacity);
        return 1;
    }
    FILE* trace = tracePath ? fopen(tracePath, "w") : NULL;

    signal(SIGINT, OnSignal);
    signal(SIGTERM, OnSignal);
    signal(SIGHUP, OnSignal);

    const double start = Now();
    const pid_t child = fork();
    childPid = child;
    if (child < 0) {
        perror("first_picture: fork");
        return 1;
    }
    if (child == 0) {
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        signal(SIGHUP, SIG_DFL);
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[first], argv + first);
        fprintf(stderr, "first_picture: cannot start %s: %s\n", argv[first], strerror(errno));
        _exit(127);
    }

    size_t count = 0;
    double firstPicture = -1, grabTime = 0;
    const Sample* loadingPicture = NULL; /* the first that covers the screen */
    int exited = 0, settled = 0;
    double standing = 0; /* how long the settled picture had stood when the sampling stopped */
    while (!stopRequested && count < capacity) {
        const double due = start + count * interval;
        double now = Now();
        if (now - start > timeout) break;
        if (due > now) {
            const double wait = due - now;
            struct timespec pause = {(time_t)wait, (long)((wait - (time_t)wait) * 1e9)};
            nanosleep(&pause, NULL);
        }
        int status;
        if (waitpid(child, &status, WNOHANG) == child) {
            exited = 1;
            break;
        }
        const double before = Now();
        XImage* grabbed = image;
        if (useShm) {
            if (!XShmGetImage(display, root, image, 0, 0, AllPlanes)) break;
        } else {
            grabbed = XGetImage(display, root, 0, 0, width, height, AllPlanes, ZPixmap);
            if (!grabbed) break;
        }
        Sample* sample = &samples[count];
        sample->time = before - start;
        Shrink(grabbed, sample->cells);
        if (!useShm) XDestroyImage(grabbed);
        grabTime += Now() - before;

        const int lit = LitBlocks(sample->cells);
        if (firstPicture < 0 && lit > 0) firstPicture = sample->time;
        if (trace) {
            fprintf(trace, "%.4f lit=%d changed=%d\n", sample->time, lit,
                    count ? ChangedBlocks(sample->cells, samples[count - 1].cells, NULL) : Cells);
        }
        count++;

        /* Settled: a picture covers the screen and every sample of the last `settle` seconds matches it. */
        if (lit < leastLit) continue;
        if (!loadingPicture) loadingPicture = sample;
        double stand = settle;
        if (loading > settle && ChangedBlocks(loadingPicture->cells, sample->cells, NULL) <= allowedChanges)
            stand = loading;
        if (sample->time - firstPicture < stand) continue;
        int steady = 1;
        for (size_t i = count; i-- > 0 && sample->time - samples[i].time <= stand;) {
            if (ChangedBlocks(samples[i].cells, sample->cells, NULL) > allowedChanges) {
                steady = 0;
                break;
            }
        }
        if (steady) {
            settled = 1;
            standing = stand;
            break;
        }
    }

    double settledAt = -1;
    if (settled) {
        const uint8_t* last = samples[count - 1].cells;
        static uint8_t animated[Cells];
        size_t from = count - 1;
        while (from > 0 && samples[count - 1].time - samples[from - 1].time <= standing) from--;
        for (size_t i = from; i < count; i++) {
            for (int b = 0; b < Cells; b++) animated[b] |= (uint8_t)BlockChanged(samples[i].cells, last, b);
        }
        int still = 0;
        for (int b = 0; b < Cells; b++) still += !animated[b];
        const int allowedStrictly = still / 100;
        from = count - 1;
        while (from > 0 && ChangedBlocks(samples[from - 1].cells, last, animated) <= allowedStrictly) from--;
        settledAt = samples[from].time;
        if (trace) {
            fprintf(trace, "# against the last sample, %d animated blocks left out, %d allowed:\n",
                    Cells - still, allowedStrictly);
            for (size_t i = 0; i < count; i++)
                fprintf(trace, "%.4f differs=%d\n", samples[i].time,
                        ChangedBlocks(samples[i].cells, last, animated));
        }
    }
    printf("pid=%d first_picture=%.3f settled=%.3f samples=%zu sample_ms=%.1f%s\n", (int)child, firstPicture,
           settledAt, count, count ? 1000 * grabTime / count : 0.0, exited ? " exited=1" : "");
    fflush(stdout);

    if (trace) fclose(trace);
    if (useShm) {
        XShmDetach(display, &shm);
        shmdt(shm.shmaddr);
    }
    XCloseDisplay(display);
    free(samples);
    while (keep && !stopRequested && !exited) {
        const struct timespec pause = {0, 50000000};
        nanosleep(&pause, NULL);
        exited = waitpid(child, NULL, WNOHANG) == child;
    }
    if (!exited) EndChild(child);
    return settled ? 0 : 3;
}
