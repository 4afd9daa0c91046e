"""What a screen reader reads of a running Quenlay, through AT-SPI.

Run by .ci/x11_session.sh in a D-Bus session of its own while the program
runs on an X display with Qt's accessibility on. Checks the names a screen
reader announces (the lists by what they choose, the reverse page's result
box by its own caption, the about page's note as plain text) and that the
outcome of an ID query reaches it as a notification shown, while a second
keystroke in the ID field changes no result's name. Waits generously and
says what it waited for when it gives up.

    /usr/bin/python3 .ci/atspi_check.py
"""
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def fail(message):
    print(f"AT-SPI check: {message}", file=sys.stderr)
    sys.exit(1)


def application(name, seconds=60):
    end = time.time() + seconds
    while time.time() < end:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and (app.get_name() or "").lower() == name.lower():
                return app
        time.sleep(0.5)
    fail(f"no application named {name} appeared in the AT-SPI tree within {seconds} s")


def objects(root):
    """Every object below root, depth first (a list's entries left out)."""
    stack = [root]
    while stack:
        obj = stack.pop()
        yield obj
        if obj.get_role_name() == "list":
            continue
        children = [obj.get_child_at_index(i) for i in range(obj.get_child_count())]
        stack.extend(reversed([c for c in children if c]))


def find(root, role, name=None):
    return [o for o in objects(root) if o.get_role_name() == role and (name is None or o.get_name() == name)]


app = application("Quenlay")

# The tree: names a screen reader reads.
lists = [o.get_name() for o in find(app, "combo box")]
if lists != ["省份", "城市", "区县"]:
    fail(f"the lists are named {lists}, expected 省份, 城市, 区县")
inner = [p for p in find(app, "panel", "查询结果") if any(c.get_name() == "全称" for c in objects(p))]
if not inner:
    fail("the reverse page's result box is not named 查询结果")
notes = [o.get_description() for o in find(app, "label", "(含1999年和2006年最新数据库)")]
if not notes or "<" in notes[0] or "与历史数据不符" not in notes[0]:
    fail(f"the about page's note reads {notes}")
for picture in find(app, "image"):
    if not picture.get_name():
        fail("a picture of the about page has no name")
print(f"AT-SPI check: lists {lists}, result box 查询结果, about note plain: {notes[0][:24]}…")

# The events of a query and of two keystrokes after it.
seen = []


def record(event):
    try:
        seen.append((event.type, event.detail1, event.source.get_role_name(), event.source.get_name()))
    except GLib.Error:
        pass


listener = Atspi.EventListener.new(record)
for kind in ("object:property-change:accessible-name", "object:state-changed:showing"):
    listener.register(kind)


def wait(what, until, seconds=30):
    end = time.time() + seconds
    while time.time() < end:
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)
        if until():
            return
        time.sleep(0.1)
    fail(f"waited {seconds} s for {what}; events seen: {seen}")


def keys(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


expected = "查询完毕。省份：北京市，城市：市辖区，区县：东城区，性别：男，出生日期：1900年01月01日"
keys("type", "--delay", "30", "110101190001010014")
keys("key", "Return")
wait("the outcome of the query as a notification shown",
     lambda: any(e[0] == "object:state-changed:showing" and e[1] == 1 and e[2] == "notification" and e[3] == expected
                 for e in seen))
results = ("省份", "城市", "区县", "性别", "出生日期")
keys("key", "BackSpace")
wait("the five results emptied by the first keystroke",
     lambda: sum(e[0] == "object:property-change:accessible-name" and e[3] in results for e in seen) >= 5)
time.sleep(1)
del seen[:]
keys("key", "BackSpace")
time.sleep(2)
wait("the second keystroke's events", lambda: True)
changed = [e for e in seen if e[0] == "object:property-change:accessible-name" and e[2] == "label"]
if changed:
    fail(f"a keystroke that changes no result changed the names of {changed}")
print(f"AT-SPI check: the query was announced as “{expected}”; a second keystroke changed no result's name")
