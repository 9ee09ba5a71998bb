/* Times a program's first pictures from outside: samples the X root window every few milliseconds
 * while a program someone else started comes up, and reports when the first non-black picture
 * appeared and when the screen first showed the picture it settled on.
 *
 *   first_picture (--pid PID --started T | --ready) [--timeout S] [--settle S] [--interval MS]
 *                 [--tolerance F] [--lit F] [--loading S] [--mapped] [--keep] [--trace FILE]
 *
 * It only watches: the caller starts the program (PID) and gives the moment it did, T, in seconds
 * of the realtime clock (`date +%s.%N`, or bash's $EPOCHREALTIME), read right before starting it.
 * Times are counted from T, so the start of the program and whatever the caller does between
 * reading T and starting it are in the figures (from bash, a fork and an exec: about a
 * millisecond more than from a small C program). T is set against this tool's realtime clock
 * once; from there the monotonic clock counts. With --ready the tool first gets ready to sample
 * (the display opened, the memory for the samples taken), says "ready" on standard output and
 * then reads the line "PID T" from standard input: started that way, before the program, its
 * coming up does not compete with the program's start (which otherwise cost the game a few tens
 * of milliseconds on a busy 2-core machine), and its first sample follows the start at once.
 * Started after the program, it says on standard error when its first sample was already lit:
 * the first picture may have come earlier. Sampling ends when the program is gone (ended, or a
 * zombie its parent has not yet waited for), at the timeout (counted from T) or once the screen
 * has settled.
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
 * (seconds from T; -1 when it never happened before the timeout; " exited=1" at the end when
 * the program was gone before the screen settled).
 *
 * With --mapped the tool also notes when a window was first mapped on the screen after T (a
 * window manager maps its frame; the client's own map is noted when there is none) and when the
 * first sample lit the --lit share of the screen (the first full picture: the game's loading
 * picture), and adds both to the line, in seconds from T (-1 when not seen):
 *
 *   ... mapped=0.012 full_picture=0.150
 *
 * It is meant for a window brought back on a running program (restored from minimised, T read
 * right before asking for the restore) or a program that maps its window some time after its
 * start: the pictures then count from the map. Maps before the line "PID T" was read (with
 * --ready) or before the tool came up are not counted. With --keep the tool then waits until it is
 * told to end (SIGTERM, SIGINT, SIGHUP) or the program ends, so that a caller can tell when the
 * program went. The program is never signalled: ending it is the caller's business. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/types.h>
#include <time.h>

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
static void OnSignal(int sig) {
    (void)sig;
    stopRequested = 1;
}

static double ClockSeconds(clockid_t clock) {
    struct timespec now;
    clock_gettime(clock, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

static double Now(void) { return ClockSeconds(CLOCK_MONOTONIC); }

static void Pause(double seconds) {
    if (seconds <= 0) return;
    const struct timespec pause = {(time_t)seconds, (long)((seconds - (time_t)seconds) * 1e9)};
    nanosleep(&pause, NULL);
}

/* Gone once ended; a zombie counts as gone too, its parent (the caller's shell) may take a while
 * to wait for it. */
static int ProgramGone(pid_t pid) {
    if (kill(pid, 0) != 0 && errno == ESRCH) return 1;
    char path[64], text[512];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE* stat = fopen(path, "r");
    if (!stat) return 0; /* no /proc here: kill's answer stands */
    const size_t length = fread(text, 1, sizeof text - 1, stat);
    fclose(stat);
    text[length] = 0;
    const char* state = strrchr(text, ')'); /* the name in brackets may hold anything */
    return state && state[1] == ' ' && (state[2] == 'Z' || state[2] == 'X');
}

/* Seconds as a shell gives them: "1712345678.123456789", with a comma under some locales. */
static int ParseSeconds(const char* text, double* seconds) {
    char copy[64];
    if (strlen(text) >= sizeof copy) return 0;
    strcpy(copy, text);
    char* comma = strchr(copy, ',');
    if (comma) *comma = '.';
    char* end;
    *seconds = strtod(copy, &end);
    return end != copy && *end == 0;
}

/* Says "ready" and reads the line "PID T": the caller starts the program only once this tool can
 * sample, so that coming up does not take the machine from the program's own start. */
static int ReadStart(pid_t* pid, double* startedAt) {
    printf("ready\n");
    fflush(stdout);
    char line[128], startText[64];
    long given = 0;
    if (!fgets(line, sizeof line, stdin) || sscanf(line, "%ld %63s", &given, startText) != 2 || given <= 0)
        return 0;
    *pid = (pid_t)given;
    return ParseSeconds(startText, startedAt);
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

/* Notes the moment of the first map among the events already read or waiting (the time it is
 * read: the event carries none), in seconds since start. */
static void NoteMaps(Display* display, double start, double* mapped) {
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && *mapped < 0) *mapped = Now() - start;
    }
}

/* Waits until the monotonic moment `until`, reading the display's events as they come so that a
 * map is noted within a millisecond or so rather than at the next sample. */
static void WaitNotingMaps(Display* display, double until, double start, double* mapped) {
    struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    for (;;) {
        NoteMaps(display, start, mapped);
        const double left = until - Now();
        if (left <= 0) return;
        const int ms = (int)(left * 1000) + 1;
        if (poll(&connection, 1, ms) <= 0) {
            if (Now() >= until) return;
        }
    }
}

/* The display went away: Xlib would exit after this anyway, with a less helpful word. */
static int OnDisplayLost(Display* display) {
    (void)display;
    fprintf(stderr, "first_picture: the display went away\n");
    _Exit(1);
}

static void Usage(void) {
    fprintf(stderr,
            "usage: first_picture (--pid PID --started T | --ready) [--timeout S] [--settle S]\n"
            "                     [--interval MS] [--tolerance F] [--lit F] [--loading S] [--mapped]\n"
            "                     [--keep] [--trace FILE]\n");
    exit(2);
}

int main(int argc, char** argv) {
    double timeout = 30, settle = 2, interval = 0.01, tolerance = 0.2, litShare = 0.5;
    double loading = 0;
    double startedAt = 0; /* realtime seconds */
    int keep = 0, hasStart = 0, ready = 0, watchMaps = 0;
    pid_t pid = 0;
    const char* tracePath = NULL;
    for (int first = 1; first < argc; first++) {
        const char* arg = argv[first];
        const int hasValue = first + 1 < argc;
        if (!strcmp(arg, "--pid") && hasValue) {
            pid = (pid_t)atol(argv[++first]);
        } else if (!strcmp(arg, "--started") && hasValue) {
            if (!ParseSeconds(argv[++first], &startedAt)) Usage();
            hasStart = 1;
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
        } else if (!strcmp(arg, "--mapped")) {
            watchMaps = 1;
        } else if (!strcmp(arg, "--keep")) {
            keep = 1;
        } else if (!strcmp(arg, "--ready")) {
            ready = 1;
        } else {
            Usage();
        }
    }
    if (ready ? pid > 0 || hasStart : pid <= 0 || !hasStart) Usage();
    if (timeout <= 0 || settle <= 0 || interval <= 0) Usage();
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

    if (watchMaps) {
        XSelectInput(display, root, SubstructureNotifyMask);
        XSync(display, False);
    }
    if (ready && !ReadStart(&pid, &startedAt)) {
        fprintf(stderr, "first_picture: expected \"PID T\" on standard input\n");
        return 2;
    }
    /* Maps before the start are not the one timed. */
    if (watchMaps) XSync(display, True);
    /* The start on the monotonic clock, from the two clocks read together: later steps of the
     * realtime clock do not reach the figures. */
    const double sinceStart = ClockSeconds(CLOCK_REALTIME) - startedAt;
    const double start = Now() - sinceStart;
    if (sinceStart < -1 || sinceStart > timeout) {
        fprintf(stderr, "first_picture: the start %.3f is %.3f s from now, outside 0 to the timeout\n",
                startedAt, -sinceStart);
        return 2;
    }

    signal(SIGINT, OnSignal);
    signal(SIGTERM, OnSignal);
    signal(SIGHUP, OnSignal);

    /* Samples fall on a grid of the interval counted from the start; the slots that passed before
     * this tool was up are skipped, not caught up on. */
    const double elapsed = Now() - start; /* a start up to 1 s ahead is let through as clock noise */
    size_t slot = elapsed > 0 ? (size_t)(elapsed / interval) : 0;
    if (trace) fprintf(trace, "# sampling from %.4f s after the start\n", elapsed);
    size_t count = 0;
    double firstPicture = -1, fullPicture = -1, mapped = -1, grabTime = 0;
    const Sample* loadingPicture = NULL; /* the first that covers the screen */
    int exited = 0, settled = 0;
    double standing = 0; /* how long the settled picture had stood when the sampling stopped */
    while (!stopRequested && count < capacity) {
        const double now = Now();
        if (now - start > timeout) break;
        if (watchMaps) {
            WaitNotingMaps(display, start + slot++ * interval, start, &mapped);
        } else {
            Pause(start + slot++ * interval - now);
        }
        if (ProgramGone(pid)) {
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
        if (watchMaps) NoteMaps(display, start, &mapped); /* those the grab's round trip read */
        Sample* sample = &samples[count];
        sample->time = before - start;
        Shrink(grabbed, sample->cells);
        if (!useShm) XDestroyImage(grabbed);
        grabTime += Now() - before;

        const int lit = LitBlocks(sample->cells);
        if (firstPicture < 0 && lit > 0) {
            firstPicture = sample->time;
            if (count == 0)
                fprintf(stderr,
                        "first_picture: the screen was lit at the first sample, %.3f s after the start: "
                        "the first picture may have come earlier\n",
                        firstPicture);
        }
        if (trace) {
            fprintf(trace, "%.4f lit=%d changed=%d\n", sample->time, lit,
                    count ? ChangedBlocks(sample->cells, samples[count - 1].cells, NULL) : Cells);
        }
        count++;

        /* Settled: a picture covers the screen and every sample of the last `settle` seconds matches it. */
        if (lit < leastLit) continue;
        if (fullPicture < 0) fullPicture = sample->time;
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
    printf("pid=%d first_picture=%.3f settled=%.3f samples=%zu sample_ms=%.1f%s", (int)pid, firstPicture, settledAt,
           count, count ? 1000 * grabTime / count : 0.0, exited ? " exited=1" : "");
    if (watchMaps) printf(" mapped=%.3f full_picture=%.3f", mapped, fullPicture);
    printf("\n");
    fflush(stdout);

    if (trace) fclose(trace);
    if (useShm) {
        XShmDetach(display, &shm);
        shmdt(shm.shmaddr);
    }
    XCloseDisplay(display);
    free(samples);
    while (keep && !stopRequested && !ProgramGone(pid)) Pause(0.05);
    return settled ? 0 : 3;
}
