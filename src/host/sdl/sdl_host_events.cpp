// The SDL host's event pump: SDL's events delivered to the forms' handlers.
#include "host/sdl/sdl_host.h"

#include <SDL2/SDL.h>

#include <vector>

#include "host/posix/end_signals.h"
#include "host/sdl/keymap.h"

namespace host::sdl {

void SdlHost::DoEvents() {
  if (!started_) return;
  // A signal that asks the program to end closes every window the way its
  // close button would, as an interrupt always did.
  if (EndRequested() != 0) CloseEveryShownForm();
  // One pump, then what it brought: a stream of mouse motion cannot keep
  // this loop going.
  SDL_PumpEvents();
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Dispatch(e);
  if (keyEvents_.Watching())
    if (Form* f = Find(keyboardForm_); f != nullptr && f->shown)
      keyEvents_.Watch(*f->events, HeldProbe(f->window));
  windowSystem_->Settle(false);
}

void SdlHost::ModesChanged() {
  for (auto& [id, f] : forms_) f.period = 0;
}

void SdlHost::Dispatch(const SDL_Event& e) {
  if (windowSystem_->ModesChanged(e)) ModesChanged();
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Form* f = FormOfWindowId(e.key.windowID);
      if (f == nullptr || !f->shown) {
        if (windowSystem_->KeepsClosedWindows()) {
          KeyOfKeptWindow(e.key);
          return;
        }
        keyEvents_.Unheard(e.key);
        return;
      }
      keyEvents_.Deliver(e.key, *f->events);
      return;
    }
    case SDL_MOUSEMOTION: {
      Form* f = FormOfWindowId(e.motion.windowID);
      if (f == nullptr || !f->shown) return;
      f->events->Form_MouseMove(ButtonStateFor(e.motion.state),
                                ShiftStateFor(static_cast<std::uint16_t>(SDL_GetModState())),
                                static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      return;
    }
    case SDL_WINDOWEVENT: {
      Form* f = FormOfWindowId(e.window.windowID);
      if (f == nullptr || !f->shown) return;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          Close(IdOf(*f));
          return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          keyboardForm_ = IdOf(*f);
          keyEvents_.KeyboardArrived([this, window = f->window](SDL_Keycode key) {
            return windowSystem_->KeyHeldOnArrival(window, key);
          });
          return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (keyboardForm_ == IdOf(*f)) keyboardForm_ = 0;
          return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
          f->events->Form_Resize();
          return;
        default: return;
      }
    }
    case SDL_QUIT:
      CloseEveryShownForm();
      return;
    default: return;
  }
}

void SdlHost::KeyOfKeptWindow(const SDL_KeyboardEvent& key) {
  Form* next = nullptr;
  for (auto& [id, f] : forms_)
    if (f.shown && f.window != nullptr) next = &f;  // the newest shown form
  // SDL's own repeats of a key go with the window.
  if (next == nullptr || (key.type == SDL_KEYDOWN && key.repeat != 0)) {
    if (key.type == SDL_KEYUP) keyEvents_.Unheard(key);
    return;
  }
  // A release of a key that is still down is SDL's letting go as the
  // window loses the keyboard; the watch for its real release takes it.
  if (key.type == SDL_KEYUP && windowSystem_->KeyHeld(next->window, key.keysym.sym) == true) {
    keyEvents_.Unheard(key);
    return;
  }
  SDL_KeyboardEvent forNext = key;
  forNext.windowID = SDL_GetWindowID(next->window);
  keyEvents_.Deliver(forNext, *next->events);
}

KeyEvents::HeldProbe SdlHost::HeldProbe(SDL_Window* window) {
  return [this, window](SDL_Keycode key) { return windowSystem_->KeyHeld(window, key); };
}

void SdlHost::CloseEveryShownForm() {
  std::vector<FormId> shown;
  for (const auto& [id, f] : forms_)
    if (f.shown) shown.push_back(id);
  for (FormId id : shown) Close(id);
}

}  // namespace host::sdl
