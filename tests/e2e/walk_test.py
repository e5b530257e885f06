#!/usr/bin/env python3
"""A windowed walk: the question answered No, the 484 x 448 window, the first
picture, the caption at the zero point, a turn to the right by the pointer,
a walk with the up arrow, and Esc."""

import time

from scenario import GAME_SIZE, Scenario, xdrive

START_CAPTION = "Quorvale - 25, -5.5"


def body(s):
    x = s.x_server()
    window = s.start_windowed()
    s.check((window.width, window.height) == GAME_SIZE, "the client area is 484 x 448")
    # The design caption, or already the read-out if the pointer crossed it.
    s.check(window.caption() in ("Quorvale", START_CAPTION),
            "the new window is captioned Quorvale (%r)" % window.caption())
    extents = s.framed(window)
    if x.window_manager:
        s.check(extents[2] > 0, "the window manager gives the window a title bar")

    s.rest_pointer(window)
    s.caption_becomes(window, START_CAPTION)
    first = s.settled_shot("first-view", window)
    s.check_world_and_title(first, "the first picture")

    # The pointer just right of the dead zone turns the view right: the
    # facing falls, the pitch stays, and the title slides to the left.
    zx, zy = window.zero_point()
    facings, pitches = [25.0], [-5.5]
    deadline = time.monotonic() + 20
    step = 0
    while facings[-1] > 20 and time.monotonic() < deadline:
        x.pointer_to(zx + 11 + step % 2, zy)  # each move refreshes the caption
        step += 1
        read = xdrive.facing_and_pitch(window.caption())
        if read:
            facings.append(read[0])
            pitches.append(read[1])
        time.sleep(0.02)
    s.rest_pointer(window)
    turned = s.settled_shot("turned-right", window)
    after_turn = window.caption()
    read = xdrive.facing_and_pitch(after_turn)
    s.check(read is not None, "the caption reads facing and pitch (%r)" % after_turn)
    if read:
        facings.append(read[0])
        pitches.append(read[1])
    s.check(all(b <= a for a, b in zip(facings, facings[1:])),
            "the facing only falls while the pointer is right of the zero point: %r" % facings)
    s.check(0 < facings[-1] <= 21, "the view turned right by a few degrees: %r" % facings[-1])
    s.check(set(pitches) == {-5.5}, "a pointer level with the zero point keeps the pitch: %r"
            % sorted(set(pitches)))
    x0 = first.centroid_x(xdrive.is_title)
    x1 = turned.centroid_x(xdrive.is_title)
    s.check(x0 is not None and x1 is not None and x1 < x0 - 10,
            "the title moves left across the picture as the view turns right (%r -> %r)"
            % (x0, x1))

    # Holding the up arrow walks: the picture changes while the facing stays.
    x.key_down("Up")
    try:
        xdrive.poll("the walk to change the picture", lambda: turned.changed_fraction(
            s.shot("walking", window), 8) > 0.01, timeout=10)
    except xdrive.DriveError as e:
        s.fail(str(e))
    finally:
        x.key_up("Up")
    walked = s.settled_shot("walked", window)
    s.check_changed(turned, walked, "the walk changes the picture")
    x.pointer_to(zx + 1, zy)
    time.sleep(0.2)
    s.check(window.caption() == after_turn,
            "walking leaves facing and pitch alone (%r, was %r)" % (window.caption(), after_turn))

    x.press("Escape")
    s.check_exit(True, "Esc")


if __name__ == "__main__":
    Scenario("walk").run(body)
