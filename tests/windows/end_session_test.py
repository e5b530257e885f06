#!/usr/bin/env python3
"""The end of the Windows session (a logoff) as the program meets it: with
the world on screen, or with the start-up question still up, it ends as a
run ended from outside does on Linux (SIGTERM): the box closed, the
windows gone, status 0."""

from wine_scenario import GAME_SIZE, WineScenario


def end_session(s):
    done = s.wine([s.helper("end_session")], timeout=60)
    s.check(done.returncode == 0 and "session ended" in done.stdout,
            "the session's end is announced: %r %r" % (done.stdout, done.stderr))


def body(s):
    s.x_server()
    game = s.start()
    game.answer(game.wait_question(), yes=False)
    window = game.wait_main_window(GAME_SIZE)
    s.rest_pointer(window)
    s.caption_becomes(window, "Quorvale - 25, -5.5")
    end_session(s)
    s.check_exit(True, "the session's end while the world is shown")
    s.server.pointer_to(s.server.width - 1, s.server.height - 1)

    game = s.start()
    game.wait_question()
    end_session(s)
    s.check_exit(True, "the session's end while the question is up")


if __name__ == "__main__":
    WineScenario("end_session").run(body)
