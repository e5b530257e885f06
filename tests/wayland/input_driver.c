/* The Wayland tier's hands: one virtual keyboard and one virtual pointer on
 * the compositor's seat, kept for the whole test and driven by lines on
 * standard input.
 *
 *   quorvale-wl-input WIDTH HEIGHT
 *
 * WIDTH x HEIGHT is the output layout, which absolute pointer positions are
 * measured against. Commands, one a line; each is answered "ok" once the
 * compositor has taken it (a round trip), or "error: ..." on standard
 * output:
 *
 *   key NAME down|up      an xkb keysym name: F1, Escape, Up, b, Return
 *   move X Y              the pointer to X, Y of the layout
 *   button left|right down|up
 *   sync                  nothing but the round trip
 *
 * "ready" comes first, once both devices are on the seat: clients bind the
 * seat's keyboard only after a keyboard has appeared there, so the program
 * under test is started after it.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <linux/input-event-codes.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

struct driver {
  struct wl_display *display;
  struct wl_seat *seat;
  struct zwp_virtual_keyboard_manager_v1 *keyboard_manager;
  struct zwlr_virtual_pointer_manager_v1 *pointer_manager;
  struct zwp_virtual_keyboard_v1 *keyboard;
  struct zwlr_virtual_pointer_v1 *pointer;
  struct xkb_keymap *keymap;
  uint32_t width, height;
};

static void global(void *data, struct wl_registry *registry, uint32_t name,
                   const char *interface, uint32_t version) {
  struct driver *d = data;
  (void)version;
  if (!d->seat && strcmp(interface, wl_seat_interface.name) == 0) {
    d->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
  } else if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
    d->keyboard_manager =
        wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1);
  } else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
    d->pointer_manager =
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
  }
}

static void global_remove(void *data, struct wl_registry *registry, uint32_t name) {
  (void)data, (void)registry, (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

static uint32_t now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

/* The keymap goes to the compositor as a file: a sealed memfd holding the
 * text with its terminating NUL, as wl_keyboard.keymap has it. */
static int send_keymap(struct driver *d) {
  struct xkb_context *context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (!context) return -1;
  struct xkb_rule_names names = {"evdev", "pc105", "us", "", ""};
  d->keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  xkb_context_unref(context);
  if (!d->keymap) return -1;
  char *text = xkb_keymap_get_as_string(d->keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
  if (!text) return -1;
  size_t size = strlen(text) + 1;
  int fd = memfd_create("quorvale-keymap", MFD_CLOEXEC);
  int ok = fd >= 0 && write(fd, text, size) == (ssize_t)size;
  free(text);
  if (!ok) {
    if (fd >= 0) close(fd);
    return -1;
  }
  zwp_virtual_keyboard_v1_keymap(d->keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                 (uint32_t)size);
  close(fd);
  return 0;
}

/* The evdev code of the key whose first level gives the keysym, or -1. */
static int evdev_code(struct driver *d, const char *name) {
  xkb_keysym_t wanted = xkb_keysym_from_name(name, XKB_KEYSYM_NO_FLAGS);
  if (wanted == XKB_KEY_NoSymbol) return -1;
  for (xkb_keycode_t k = xkb_keymap_min_keycode(d->keymap);
       k <= xkb_keymap_max_keycode(d->keymap); ++k) {
    const xkb_keysym_t *syms;
    if (xkb_keymap_key_get_syms_by_level(d->keymap, k, 0, 0, &syms) > 0 &&
        syms[0] == wanted)
      return (int)k - 8;  /* xkb key codes are evdev codes plus 8 */
  }
  return -1;
}

static int pressed(const char *state, uint32_t *out) {
  if (strcmp(state, "down") == 0) return *out = 1, 0;
  if (strcmp(state, "up") == 0) return *out = 0, 0;
  return -1;
}

/* Runs one command line; the error text, or NULL. */
static const char *command(struct driver *d, char *line) {
  char *words[4] = {0};
  int n = 0;
  for (char *w = strtok(line, " \t\n"); w && n < 4; w = strtok(NULL, " \t\n")) words[n++] = w;
  if (n == 0) return "empty command";
  uint32_t state;
  if (strcmp(words[0], "key") == 0 && n == 3) {
    int code = evdev_code(d, words[1]);
    if (code < 0) return "no such key";
    if (pressed(words[2], &state)) return "key state is down or up";
    zwp_virtual_keyboard_v1_key(d->keyboard, now_ms(), (uint32_t)code, state);
  } else if (strcmp(words[0], "move") == 0 && n == 3) {
    long x = strtol(words[1], NULL, 10), y = strtol(words[2], NULL, 10);
    if (x < 0 || y < 0 || x >= d->width || y >= d->height) return "outside the layout";
    zwlr_virtual_pointer_v1_motion_absolute(d->pointer, now_ms(), (uint32_t)x, (uint32_t)y,
                                            d->width, d->height);
    zwlr_virtual_pointer_v1_frame(d->pointer);
  } else if (strcmp(words[0], "button") == 0 && n == 3) {
    uint32_t button;
    if (strcmp(words[1], "left") == 0) button = BTN_LEFT;
    else if (strcmp(words[1], "right") == 0) button = BTN_RIGHT;
    else return "button is left or right";
    if (pressed(words[2], &state)) return "button state is down or up";
    zwlr_virtual_pointer_v1_button(d->pointer, now_ms(), button, state);
    zwlr_virtual_pointer_v1_frame(d->pointer);
  } else if (strcmp(words[0], "sync") != 0 || n != 1) {
    return "unknown command";
  }
  return wl_display_roundtrip(d->display) < 0 ? "the compositor went away" : NULL;
}

int main(int argc, char **argv) {
  struct driver d = {0};
  if (argc != 3 || (d.width = (uint32_t)atoi(argv[1])) == 0 ||
      (d.height = (uint32_t)atoi(argv[2])) == 0) {
    fprintf(stderr, "usage: %s WIDTH HEIGHT\n", argv[0]);
    return 2;
  }
  d.display = wl_display_connect(NULL);
  if (!d.display) {
    fprintf(stderr, "%s: no Wayland display: %s\n", argv[0], strerror(errno));
    return 1;
  }
  struct wl_registry *registry = wl_display_get_registry(d.display);
  wl_registry_add_listener(registry, &registry_listener, &d);
  wl_display_roundtrip(d.display);
  if (!d.seat || !d.keyboard_manager || !d.pointer_manager) {
    fprintf(stderr, "%s: the compositor offers no seat, virtual keyboard or virtual pointer\n",
            argv[0]);
    return 1;
  }
  d.keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(d.keyboard_manager, d.seat);
  d.pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(d.pointer_manager, d.seat);
  if (send_keymap(&d) != 0) {
    fprintf(stderr, "%s: no keymap\n", argv[0]);
    return 1;
  }
  if (wl_display_roundtrip(d.display) < 0) {
    fprintf(stderr, "%s: the compositor refused the devices\n", argv[0]);
    return 1;
  }
  setvbuf(stdout, NULL, _IOLBF, 0);
  puts("ready");

  char line[256];
  while (fgets(line, sizeof line, stdin)) {
    const char *error = command(&d, line);
    if (error) printf("error: %s\n", error);
    else puts("ok");
    if (error && strcmp(error, "the compositor went away") == 0) return 1;
  }
  zwp_virtual_keyboard_v1_destroy(d.keyboard);
  zwlr_virtual_pointer_v1_destroy(d.pointer);
  wl_display_roundtrip(d.display);
  wl_display_disconnect(d.display);
  xkb_keymap_unref(d.keymap);
  return 0;
}
