/*
 * Follows the Wayland keyboard through an event queue of its own on SDL's connection and answers
 * which keys are held. Construction goes from registry to seat to keyboard, and from then on the
 * listener callbacks record keys by evdev code with the tick each went down. Those callbacks run
 * only while the queue is dispatched, in the constructor's round trips or in Update, which the
 * held-key queries call first. The queries then match evdev codes to SDL keys through the
 * compositor's keymap. Built without Wayland support, the factory just returns null.
 */
#include "host/sdl/wayland/keyboard_watch.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#if QUORVALE_HAVE_WAYLAND && defined(SDL_VIDEO_DRIVER_WAYLAND)
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstring>
#endif

namespace host::sdl {

#if QUORVALE_HAVE_WAYLAND && defined(SDL_VIDEO_DRIVER_WAYLAND)
namespace {

// The seat versions whose events the listeners below know.
constexpr std::uint32_t kSeatVersion = 5;

// Borrows the display and owns the other Wayland and xkb objects it holds, so it must be destroyed
// while SDL's connection is still open.
class WaylandKeyboardWatch : public KeyboardWatch {
 public:
  explicit WaylandKeyboardWatch(wl_display* display) : display_(display) {
    context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    queue_ = wl_display_create_queue(display_);
    auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
    // The wrapper is local and has to be freed here; whatever else was made is left to the
    // destructor. keyboard_ stays null, so Ready() reports the failure.
    if (context_ == nullptr || queue_ == nullptr || wrapped == nullptr) {
      if (wrapped != nullptr) wl_proxy_wrapper_destroy(wrapped);
      return;
    }
    // A new proxy inherits the queue of the one that creates it. Setting the queue on the wrapper
    // before asking for the registry puts registry, seat and keyboard on this queue from birth, so
    // none of their events lands on SDL's, and SDL's own display proxy is left as it was.
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), queue_);
    registry_ = wl_display_get_registry(wrapped);
    wl_proxy_wrapper_destroy(wrapped);
    wl_registry_add_listener(registry_, &kRegistry, this);
    // The globals, then the seat's capabilities, then the keyboard's keymap.
    for (int i = 0; i < 3; ++i) wl_display_roundtrip_queue(display_, queue_);
  }

  // The proxies go before the queue they are attached to. The display is SDL's and is not closed.
  ~WaylandKeyboardWatch() override {
    if (keyboard_ != nullptr) wl_keyboard_destroy(keyboard_);
    if (seat_ != nullptr) wl_seat_destroy(seat_);
    if (registry_ != nullptr) wl_registry_destroy(registry_);
    if (queue_ != nullptr) wl_event_queue_destroy(queue_);
    if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
    if (context_ != nullptr) xkb_context_unref(context_);
  }

  bool Ready() const { return keyboard_ != nullptr; }

  void Update() override {
    // Dispatches only events already read from the socket and queued; it neither reads nor blocks.
    if (queue_ != nullptr) wl_display_dispatch_queue_pending(display_, queue_);
  }

  std::optional<bool> Held(SDL_Keycode key) override {
    Update();
    return Among(key, [&](std::uint32_t code) { return down_.count(code) != 0; });
  }

  // Key events do not touch arrival_, so a key released since the keyboard came still counts here
  // until the next Enter.
  std::optional<bool> HeldOnArrival(SDL_Keycode key) override {
    Update();
    return Among(key, [&](std::uint32_t code) {
      return std::find(arrival_.begin(), arrival_.end(), code) != arrival_.end();
    });
  }

  std::vector<HeldKey> Repeating() override {
    Update();
    std::vector<HeldKey> held;
    if (keymap_ == nullptr) return held;
    for (const auto& [code, since] : down_) {
      // xkb keycodes are evdev codes plus 8: evdev 30 is keycode 38. The keymap decides which keys
      // repeat.
      if (!xkb_keymap_key_repeats(keymap_, code + 8)) continue;
      const SDL_Keycode key = SdlKeyOf(code);
      if (key != SDLK_UNKNOWN) held.push_back({key, since});
    }
    return held;
  }

  int RepeatDelayMs() const override { return repeatDelay_; }
  // The rate is in keys per second: 25 gives 40 ms. A rate of 0 gives a period of 0, meaning no
  // repeat, and the test also avoids dividing by zero.
  int RepeatPeriodMs() const override { return repeatRate_ > 0 ? 1000 / repeatRate_ : 0; }

 private:
  // Whether any key code `is` holds produces `key` on the keymap's first
  // level; nullopt where the keymap cannot tell.
  template <typename Is>
  std::optional<bool> Among(SDL_Keycode key, Is is) {
    if (keymap_ == nullptr) return std::nullopt;
    // Goes by name from SDL key to keysym, ignoring case and folding to lower, so SDL's "A" meets
    // the keymap's "a". A name xkb does not know gives no symbol, and the answer is then nullopt.
    const xkb_keysym_t sym =
        xkb_keysym_to_lower(xkb_keysym_from_name(SDL_GetKeyName(key), XKB_KEYSYM_CASE_INSENSITIVE));
    if (sym == XKB_KEY_NoSymbol) return std::nullopt;
    bool known = false;
    const xkb_keycode_t last = xkb_keymap_max_keycode(keymap_);
    // Several physical keys may make the same symbol, so the search goes on past a match that is
    // not held. Only the first layout is looked at.
    for (xkb_keycode_t k = xkb_keymap_min_keycode(keymap_); k <= last; ++k) {
      const xkb_keysym_t* syms = nullptr;
      const int n = xkb_keymap_key_get_syms_by_level(keymap_, k, 0, 0, &syms);
      for (int i = 0; i < n; ++i)
        if (xkb_keysym_to_lower(syms[i]) == sym) {
          known = true;
          // Keycodes below 8 have no evdev code; the unsigned subtraction would wrap.
          if (k >= 8 && is(k - 8)) return true;
        }
    }
    if (!known) return std::nullopt;
    return false;
  }

  // The SDL key a key code makes on the keymap's first level.
  SDL_Keycode SdlKeyOf(std::uint32_t code) {
    const xkb_keysym_t* syms = nullptr;
    if (xkb_keymap_key_get_syms_by_level(keymap_, code + 8, 0, 0, &syms) < 1) return SDLK_UNKNOWN;
    char name[64];
    // The keysym's name is handed to SDL as a key name, which works where both spell it alike, as
    // with "F1". Otherwise SDL returns SDLK_UNKNOWN and Repeating leaves the key out.
    if (xkb_keysym_get_name(syms[0], name, sizeof name) <= 0) return SDLK_UNKNOWN;
    return SDL_GetKeyFromName(name);
  }

  static void Global(void* data, wl_registry* registry, std::uint32_t name,
                     const char* interface, std::uint32_t version) {
    auto* self = static_cast<WaylandKeyboardWatch*>(data);
    // Only the first seat announced is used.
    if (self->seat_ != nullptr || std::strcmp(interface, wl_seat_interface.name) != 0) return;
    self->seat_ = static_cast<wl_seat*>(
        wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, kSeatVersion)));
    wl_seat_add_listener(self->seat_, &kSeat, self);
  }
  static void GlobalGone(void*, wl_registry*, std::uint32_t) {}

  static void Capabilities(void* data, wl_seat* seat, std::uint32_t caps) {
    auto* self = static_cast<WaylandKeyboardWatch*>(data);
    const bool has = (caps & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    // Capabilities may be announced more than once; the null checks keep it to one keyboard object
    // at a time.
    if (has && self->keyboard_ == nullptr) {
      self->keyboard_ = wl_seat_get_keyboard(seat);
      wl_keyboard_add_listener(self->keyboard_, &kKeyboard, self);
    } else if (!has && self->keyboard_ != nullptr) {
      wl_keyboard_destroy(self->keyboard_);
      self->keyboard_ = nullptr;
      // No releases can arrive through a destroyed keyboard, so its keys would otherwise stay
      // down.
      self->down_.clear();
    }
  }
  static void SeatName(void*, wl_seat*, const char*) {}

  static void Keymap(void* data, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size) {
    auto* self = static_cast<WaylandKeyboardWatch*>(data);
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
      void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
      if (text != MAP_FAILED) {
        // The size counts the text's terminating null, which the parser is not given.
        xkb_keymap* keymap =
            xkb_keymap_new_from_buffer(self->context_, static_cast<const char*>(text), size - 1,
                                       XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
        munmap(text, size);
        // A keymap that fails to compile leaves the previous one in use.
        if (keymap != nullptr) {
          if (self->keymap_ != nullptr) xkb_keymap_unref(self->keymap_);
          self->keymap_ = keymap;
        }
      }
    }
    // The descriptor belongs to the receiver, so it is closed on every path, even for a format
    // that is not read.
    close(fd);
  }

  static void Enter(void* data, wl_keyboard*, std::uint32_t, wl_surface*, wl_array* keys) {
    auto* self = static_cast<WaylandKeyboardWatch*>(data);
    self->arrival_.clear();
    self->down_.clear();
    const Uint32 now = SDL_GetTicks();
    const auto* key = static_cast<const std::uint32_t*>(keys->data);
    // The array's size is in bytes: 8 bytes hold two key codes.
    for (std::size_t i = 0; i < keys->size / sizeof *key; ++i) {
      self->arrival_.push_back(key[i]);
      // A key held through the change of window keeps the time it went
      // down, as a server's own repeat does.
      const auto before = self->leftDown_.find(key[i]);
      // A key down since tick 1000 that was held at Leave and is listed again at tick 1400 keeps
      // 1000; one not held at Leave gets 1400.
      self->down_[key[i]] = before != self->leftDown_.end() ? before->second : now;
    }
    self->leftDown_.clear();
  }

  static void Leave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
    auto* self = static_cast<WaylandKeyboardWatch*>(data);
    // The held keys are put aside for the next Enter to take their times from. The swap brings the
    // older set into down_, hence the clear.
    self->leftDown_.swap(self->down_);
    self->down_.clear();
  }

  static void Key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
                  std::uint32_t state) {
    auto* self = static_cast<WaylandKeyboardWatch*>(data);
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED)
      self->down_[key] = SDL_GetTicks();
    else
      self->down_.erase(key);
  }

  static void Modifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t,
                        std::uint32_t, std::uint32_t) {}

  static void RepeatInfo(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
    auto* self = static_cast<WaylandKeyboardWatch*>(data);
    self->repeatRate_ = std::max(rate, 0);
    self->repeatDelay_ = std::max(delay, 0);
  }

  // The entries are matched by position to the protocol's events. libwayland keeps a pointer to
  // the table, not a copy, so the tables must outlive the proxies.
  static constexpr wl_registry_listener kRegistry{Global, GlobalGone};
  static constexpr wl_seat_listener kSeat{Capabilities, SeatName};
  static constexpr wl_keyboard_listener kKeyboard{Keymap, Enter, Leave, Key, Modifiers,
                                                  RepeatInfo};

  wl_display* display_;
  wl_event_queue* queue_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_seat* seat_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  // The keys down now, by evdev code, with the tick each went down at; and
  // those the compositor listed when the keyboard last came.
  std::map<std::uint32_t, Uint32> down_;
  // The keys that were down when the keyboard last left a window of ours.
  std::map<std::uint32_t, Uint32> leftDown_;
  std::vector<std::uint32_t> arrival_;
  // Until the compositor says otherwise, the protocol's defaults.
  int repeatRate_ = 25;
  int repeatDelay_ = 600;
};

}  // namespace

std::unique_ptr<KeyboardWatch> KeyboardWatch::On(SDL_Window* window) {
  if (window == nullptr) return nullptr;
  SDL_SysWMinfo info;
  // SDL reads the caller's version from the structure, so it must be filled in before the query.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND)
    return nullptr;
  auto watch = std::make_unique<WaylandKeyboardWatch>(info.info.wl.display);
  // With no keyboard after the round trips the watch is dropped here, and its destructor frees
  // what it had made.
  if (!watch->Ready()) return nullptr;
  return watch;
}

#else

std::unique_ptr<KeyboardWatch> KeyboardWatch::On(SDL_Window*) { return nullptr; }

#endif

}  // namespace host::sdl
