"""What the AT-SPI test clients share: waiting with a deadline while the bus's events are
delivered, walking an application's tree, and finding the stand's application on the bus."""
import time

import pyatspi
from gi.repository import GLib


def pump(seconds=0.0):
    """Delivers the events that have arrived (and those arriving within `seconds`)."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= deadline:
            return
        time.sleep(0.02)


def wait_for(seconds, probe):
    """The first true answer of `probe`, asked until the deadline while events are delivered."""
    deadline = time.monotonic() + seconds
    while True:
        pump()
        try:
            found = probe()
        except Exception:  # an object that went away while it was read
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            return None
        time.sleep(0.1)


def walk(obj, depth=0):
    yield obj
    if depth > 30:
        return
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def application(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    return None
