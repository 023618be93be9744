"""Reading a program's window over AT-SPI, as a screen reader does: the events that
have come in handed to their listeners, a wait for what the window shows, and its
tree of accessible objects."""
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402


def pump(seconds=0.0):
    """Lets the AT-SPI events that have come in reach their listeners."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def wait_for(condition, seconds=30.0):
    """The condition's first true value within `seconds`, else its last value."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump()
        result = condition()
        if result:
            return result
        time.sleep(0.05)
    return condition()


def children(accessible):
    return [accessible.get_child_at_index(i) for i in range(accessible.get_child_count())]


def descendants(accessible):
    for child in children(accessible):
        if child is None:
            continue
        yield child
        yield from descendants(child)
