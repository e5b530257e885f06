#!/usr/bin/env python3
"""The compositor every Wayland scenario needs: a headless sway starts as
the tier's unprivileged user, shows its output at the size the scenarios
expect, takes the virtual keyboard and pointer, gives a picture through
grim, and ends when told. Should it fail, the tier's summary names this
test, and the scenarios that need it do not run."""

from wayland_scenario import OUTPUT_SIZE, Scenario


def body(s):
    c = s.wayland()
    outputs = c.outputs()
    s.check(len(outputs) == 1, "one output (%r)" % [o.get("name") for o in outputs])
    if outputs:
        mode = outputs[0].get("current_mode", {})
        s.check((mode.get("width"), mode.get("height")) == OUTPUT_SIZE,
                "the output is %dx%d (%r)" % (OUTPUT_SIZE + (mode,)))
    seats = c.swaymsg("get_seats")
    kinds = sorted(d.get("type") for seat in seats for d in seat.get("devices", []))
    s.check("keyboard" in kinds and "pointer" in kinds,
            "the seat has the virtual keyboard and pointer (%r)" % kinds)
    c.pointer_to(10, 20)
    picture = s.shot("empty-output")
    s.check((picture.width, picture.height) == OUTPUT_SIZE, "grim shoots the whole output")
    sway = c.sway
    s.end_wayland()
    s.check(sway.poll() is not None, "the compositor has ended")


if __name__ == "__main__":
    Scenario("compositor").run(body)
