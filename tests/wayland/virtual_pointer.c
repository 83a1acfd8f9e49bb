/* A pointer for the real-window tests on a wlroots compositor, which has no
 * pointer of its own when it runs headless: a virtual pointer that moves and
 * clicks as the command line says, then goes.
 *
 *   virtual-pointer [--extent W H] COMMAND...
 *     to X Y          move to X, Y of the output layout (logical pixels)
 *     by DX DY        move by DX, DY
 *     click [BUTTON]  press and release left (the default), right or middle
 *     sleep MS        wait, sending nothing
 *   virtual-pointer [--extent W H] -
 *     the same commands from standard input, a line at a time as they come,
 *     until it ends: the pointer stays on the seat in between, as a mouse
 *     does, while other programs start and end. After each line it prints
 *     "done" on standard output.
 *
 * "to" needs the extent: the size of the box around every output, which the
 * compositor maps the pointer's places onto.
 * A client sees the pointer only once the compositor has told it that the
 * seat has one: start with a sleep before the first move, as with wtype. */
#include "virtual-pointer-client.h"

#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

static struct zwlr_virtual_pointer_manager_v1* manager;
static struct wl_seat* seat;

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
    (void)data, (void)version;
    if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
    } else if (strcmp(interface, wl_seat_interface.name) == 0 && !seat) {
        seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    }
}

static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data, (void)registry, (void)name;
}

static const struct wl_registry_listener registry_listener = {.global = global,
                                                              .global_remove = global_remove};

static uint32_t now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

static void sleep_ms(long ms) {
    struct timespec t = {ms / 1000, (ms % 1000) * 1000000};
    nanosleep(&t, NULL);
}

static int usage(const char* why) {
    fprintf(stderr, "virtual-pointer: %s\n", why);
    return 2;
}

static int number(const char* text, long* value) {
    char* end;
    *value = strtol(text, &end, 10);
    return *text && !*end;
}

static int button_code(const char* name) {
    if (strcmp(name, "left") == 0) return BTN_LEFT;
    if (strcmp(name, "right") == 0) return BTN_RIGHT;
    if (strcmp(name, "middle") == 0) return BTN_MIDDLE;
    return -1;
}

struct extent {
    long w, h;
};

/* Runs the commands words[0..count); 0 when all ran, else the exit status. */
static int run(struct wl_display* display, struct zwlr_virtual_pointer_v1* pointer,
               struct extent extent, char** words, int count) {
    for (int arg = 0; arg < count; ++arg) {
        const char* command = words[arg];
        long a = 0, b = 0;
        if (strcmp(command, "sleep") == 0) {
            if (arg + 1 >= count || !number(words[arg + 1], &a) || a < 0)
                return usage("sleep needs milliseconds");
            ++arg;
            sleep_ms(a);
            continue;
        }
        if (strcmp(command, "to") == 0 || strcmp(command, "by") == 0) {
            if (arg + 2 >= count || !number(words[arg + 1], &a) || !number(words[arg + 2], &b))
                return usage("a move needs two numbers");
            arg += 2;
            if (command[0] == 't') {
                if (a < 0 || b < 0 || a >= extent.w || b >= extent.h)
                    return usage("a place outside the --extent");
                zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), (uint32_t)a, (uint32_t)b,
                                                        (uint32_t)extent.w, (uint32_t)extent.h);
            } else {
                zwlr_virtual_pointer_v1_motion(pointer, now_ms(), wl_fixed_from_int((int)a),
                                               wl_fixed_from_int((int)b));
            }
        } else if (strcmp(command, "click") == 0) {
            int code = BTN_LEFT;
            if (arg + 1 < count && button_code(words[arg + 1]) >= 0)
                code = button_code(words[++arg]);
            zwlr_virtual_pointer_v1_button(pointer, now_ms(), (uint32_t)code,
                                           WL_POINTER_BUTTON_STATE_PRESSED);
            zwlr_virtual_pointer_v1_frame(pointer);
            zwlr_virtual_pointer_v1_button(pointer, now_ms(), (uint32_t)code,
                                           WL_POINTER_BUTTON_STATE_RELEASED);
        } else {
            fprintf(stderr, "virtual-pointer: unknown command %s\n", command);
            return 2;
        }
        zwlr_virtual_pointer_v1_frame(pointer);
        if (wl_display_roundtrip(display) < 0) return usage("the display went away");
    }
    return 0;
}

/* The commands of standard input, a line at a time. */
static int run_lines(struct wl_display* display, struct zwlr_virtual_pointer_v1* pointer,
                     struct extent extent) {
    char line[4096];
    while (fgets(line, sizeof line, stdin)) {
        char* words[256];
        int count = 0;
        for (char* word = strtok(line, " \t\n"); word && count < 256; word = strtok(NULL, " \t\n"))
            words[count++] = word;
        const int status = run(display, pointer, extent, words, count);
        if (status) return status;
        printf("done\n");
        fflush(stdout);
    }
    return 0;
}

int main(int argc, char** argv) {
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) return usage("no Wayland display");
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!manager) return usage("the compositor has no virtual pointers");

    struct extent extent = {0, 0};
    int arg = 1;
    if (arg < argc && strcmp(argv[arg], "--extent") == 0) {
        if (arg + 2 >= argc || !number(argv[arg + 1], &extent.w) || !number(argv[arg + 2], &extent.h))
            return usage("--extent needs a width and a height");
        arg += 3;
    }

    struct zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
    wl_display_roundtrip(display);
    const int status = argc - arg == 1 && strcmp(argv[arg], "-") == 0
                           ? run_lines(display, pointer, extent)
                           : run(display, pointer, extent, argv + arg, argc - arg);
    if (status) return status;
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    if (seat) wl_seat_destroy(seat);
    zwlr_virtual_pointer_manager_v1_destroy(manager);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
