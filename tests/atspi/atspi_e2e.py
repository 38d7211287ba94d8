#!/usr/bin/python3
"""The real program over AT-SPI, as a screen reader sees it.

Starts the program (argument 1, with the options after it: --language en
for the English run) on the X display and session bus it is given
(run-atspi.sh makes both), then, with the keyboard alone:
  1. the main window is the one frame; on every page, every showing
     focusable object has a name and a role a screen reader announces;
  2. Ctrl+Shift+Tab goes back a page; Up and Down move the radio choice;
     Tab round the page stops on no plot before the first run;
  3. Tab to "Energie in eV", type the energy, Enter runs "automatisch"; the
     W plot's description then names the maximum and the energy (with the
     minus sign U+2212), a notification says it, no focus event comes
     from anything not shown, and Tab round the page stops on the W plot
     alone;
  4. Shift+F10 on the focused plot opens the picture menu, whose entries
     have their names; Escape closes it;
  5. two more runs bracket 1s; the study on the evaluation page is announced at
     its end with its rows.
Every wait has a deadline; a failure says what was expected and what was
found.
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

WAIT = float(os.environ.get("ATSPI_WAIT", "20"))  # seconds per wait

# Qt's own parts that may stay as Qt makes them, with the reason.
ALLOWED_UNNAMED = {
    # The drop-down list of the element box: its items carry the names.
    ("list", "combo box"): "the popup list of a combo box; its items are named",
}


class Failure(Exception):
    pass


# Popup menus are no children of the application in Qt's tree; a screen
# reader learns of them from events, and so does this script.
EVENTS = []


def on_event(event):
    EVENTS.append(event)


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_until(what, probe, timeout=WAIT):
    """probe() until it gives something true; fails naming what after timeout."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        pump()
        try:
            last = probe()
        except Exception as e:  # an object can go away between two calls
            last = None
            error = e
        else:
            error = None
        if last:
            return last
        if time.monotonic() > deadline:
            detail = f" ({error})" if error else ""
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}{detail}")
        time.sleep(0.05)  # poll interval; each probe re-reads the tree


def find_app(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def fresh(obj):
    obj.clear_cache()
    return obj


def walk(obj, parent_role=""):
    yield obj, parent_role
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, obj.getRoleName())


def states(obj):
    return obj.getState()


def showing(obj):
    s = states(obj)
    return s.contains(pyatspi.STATE_SHOWING) and s.contains(pyatspi.STATE_VISIBLE)


def focused_object(app):
    # Qt marks the current page tab focused whether the tabs have the focus
    # or not; it counts only when its tab list has it.
    for obj, parent_role in walk(fresh(app)):
        if not states(obj).contains(pyatspi.STATE_FOCUSED):
            continue
        if obj.getRoleName() == "page tab" and not states(obj.parent).contains(pyatspi.STATE_FOCUSED):
            continue
        # So does a table its current cell, on a hidden page too.
        if obj.getRoleName() == "table cell" and not (showing(obj) and states(obj.parent).contains(pyatspi.STATE_FOCUSED)):
            continue
        return obj
    return None


def find(app, role, name=None, only_showing=True):
    for obj, _ in walk(fresh(app)):
        if obj.getRoleName() == role and (name is None or obj.name == name) and (not only_showing or showing(obj)):
            return obj
    return None


# Keys, as X keysyms; modifiers as X masks.
KEYSYM = {"Tab": 0xFF09, "Return": 0xFF0D, "Escape": 0xFF1B, "F10": 0xFFC7, "Up": 0xFF52, "Down": 0xFF54,
          "Right": 0xFF53, "space": 0x20}
MINUS = "\u2212"
# Roles a screen reader takes for windows or for nothing at all.
UNSPOKEN_ROLES = {"frame", "filler", "unknown", "invalid"}
SHIFT, CONTROL = 1, 4


def key(name, modifiers=0):
    if modifiers:
        pyatspi.Registry.generateKeyboardEvent(modifiers, None, pyatspi.KEY_LOCKMODIFIERS)
    try:
        pyatspi.Registry.generateKeyboardEvent(KEYSYM[name], None, pyatspi.KEY_SYM)
    finally:
        if modifiers:
            pyatspi.Registry.generateKeyboardEvent(modifiers, None, pyatspi.KEY_UNLOCKMODIFIERS)


def type_text(text):
    for ch in text:
        pyatspi.Registry.generateKeyboardEvent(ord(ch), None, pyatspi.KEY_SYM)


def describe(obj):
    return f"{obj.getRoleName()} {obj.name!r}" if obj is not None else "nothing"


def tab_to(app, name, limit=40):
    """Tab until the object named name has the focus."""
    for _ in range(limit):
        now = wait_until("a focused object", lambda: focused_object(app))
        if now.name == name:
            return now
        key("Tab")
        wait_until(f"the focus to leave {describe(now)}", lambda: focused_object(app) != now or None, timeout=5)
    raise Failure(f"{name!r} not reached in {limit} Tab presses; focus on {describe(focused_object(app))}")


def tab_round(app, limit=40):
    """The names Tab visits from the focused object until it is back there."""
    first = wait_until("a focused object", lambda: focused_object(app))
    names, now = [first.name], first
    for _ in range(limit):
        key("Tab")
        wait_until(f"the focus to leave {describe(now)}", lambda: focused_object(app) != now or None, timeout=5)
        now = wait_until("a focused object", lambda: focused_object(app))
        if now == first:
            return names
        names.append(now.name)
    raise Failure(f"Tab did not come back to {describe(first)} in {limit} presses: {names!r}")


# Both plots' names in either language.
PLOT_NAMES = {"Diagramm W(r)", "Diagramm Psi(r)", "Plot W(r)", "Plot Psi(r)"}


def check_plot_stops(app, expected, absent):
    names = tab_round(app)
    stops = [n for n in names if n in PLOT_NAMES]
    if stops != expected:
        raise Failure(f"Tab stops on the plots {stops!r} {absent}; the chain is {names!r}")
    return names


def check_names(app, page):
    missing, unspoken = [], []
    for obj, parent_role in walk(fresh(app)):
        s = states(obj)
        if not (s.contains(pyatspi.STATE_FOCUSABLE) and showing(obj)):
            continue
        if obj.getRoleName() in UNSPOKEN_ROLES:
            unspoken.append(f"{obj.getRoleName()} {obj.name!r}")
        if obj.name.strip():
            continue
        if (obj.getRoleName(), parent_role) in ALLOWED_UNNAMED:
            continue
        missing.append(f"{obj.getRoleName()} in {parent_role}")
    if missing:
        raise Failure(f"page {page!r}: focusable objects without a name: {', '.join(missing)}")
    if unspoken:
        raise Failure(f"page {page!r}: focusable objects a screen reader does not announce: {', '.join(unspoken)}")


def check_one_frame(app):
    """A screen reader takes the nearest frame for the window: there is one."""
    frames = [obj for obj, _ in walk(fresh(app)) if obj.getRoleName() == "frame"]
    if len(frames) != 1 or frames[0].parent != app:
        raise Failure(f"frames: {[describe(f) for f in frames]!r}; expected the main window alone")
    tabs = find(app, "page tab list")
    roles = [tabs.getChildAtIndex(i).getRoleName() for i in range(tabs.childCount)]
    if set(roles) != {"page tab"}:
        raise Failure(f"the page tab list holds {roles!r}")


def pages(app):
    tabs = wait_until("the page tabs", lambda: find(app, "page tab list"))
    return [tabs.getChildAtIndex(i) for i in range(tabs.childCount) if tabs.getChildAtIndex(i).getRoleName() == "page tab"]


def selected_page(app):
    # Qt names the tab list after the page it shows.
    tabs = find(app, "page tab list")
    return tabs.name if tabs is not None else None


def go_to_page(app, name):
    for _ in range(len(pages(app)) + 1):
        if selected_page(app) == name:
            return
        before = selected_page(app)
        key("Tab", CONTROL)
        wait_until(f"Ctrl+Tab to leave page {before!r}", lambda: selected_page(app) != before or None)
    raise Failure(f"page {name!r} not reached with Ctrl+Tab")


def announced(part):
    """The text of a notification shown since EVENTS was cleared that holds part."""
    for e in EVENTS:
        if e.type == "object:state-changed:showing" and e.detail1 == 1 and e.source.getRoleName() == "notification":
            if part in e.source.name:
                return e.source.name
    return None


def check_focus_events():
    """Focus events come from what is shown: a hidden page has none."""
    pump()
    hidden = [describe(e.source) for e in EVENTS
              if e.type == "object:state-changed:focused" and e.detail1 == 1 and not showing(fresh(e.source))]
    if hidden:
        raise Failure(f"focus events from what is not shown: {hidden!r}")


def clear_field():
    """Ctrl+A in the focused field, so that typing replaces its text."""
    pyatspi.Registry.generateKeyboardEvent(CONTROL, None, pyatspi.KEY_LOCKMODIFIERS)
    try:
        pyatspi.Registry.generateKeyboardEvent(ord("a"), None, pyatspi.KEY_SYM)
    finally:
        pyatspi.Registry.generateKeyboardEvent(CONTROL, None, pyatspi.KEY_UNLOCKMODIFIERS)


# What the check looks for, in the language the program speaks.
TEXTS = {
    "de": {"log": "Protokoll", "calculator": "Berechnung", "energy": "Energie in eV", "w_plot": "Diagramm W(r)",
           "decays": "Die Kurve klingt ab.", "dpsi": "Psi Strich", "save": "Bild speichern",
           "evaluation": "Auswertung", "brackets": "Eingegrenzte Eigenwerte", "study": "Konvergenz untersuchen",
           "study_done": "Fertig nach", "rows": " Zeilen."},
    "en": {"log": "Log", "calculator": "Calculation", "energy": "Energy in eV", "w_plot": "Plot W(r)",
           "decays": "The curve decays.", "dpsi": "Psi prime", "save": "Save picture",
           "evaluation": "Analysis", "brackets": "Bracketed eigenvalues", "study": "Study convergence",
           "study_done": "Done after", "rows": " rows."},
}


def run(program, *options):
    english = any(a in ("--language", "--sprache") and b.lower() == "en" for a, b in zip(options, options[1:]))
    say = TEXTS["en" if english else "de"]
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               LC_ALL="de_DE.UTF-8", LANG="de_DE.UTF-8")  # the decimal comma
    proc = subprocess.Popen([program, *options], env=env)
    started = time.monotonic()
    try:
        app = wait_until("the program on the accessibility bus", lambda: find_app(proc.pid))
        wait_until("the window to take the focus", lambda: focused_object(app))
        check_one_frame(app)
        names = [t.name for t in pages(app)]
        for page in names:
            go_to_page(app, page)
            # The page's controls are there once one of them shows.
            check_names(app, page)
        print(f"names: every showing focusable object named on {len(names)} pages: {', '.join(names)}")

        # Back a page, as forward.
        go_to_page(app, say["log"])
        key("Tab", SHIFT | CONTROL)
        wait_until(f"Ctrl+Shift+Tab to go back to {say['calculator']!r}",
                   lambda: selected_page(app) == say["calculator"])
        print("pages: Ctrl+Tab forward, Ctrl+Shift+Tab back")

        # The radio choice moves with Up and Down too; it is said.
        for kind in ("object:state-changed:showing", "object:state-changed:focused"):
            pyatspi.Registry.registerEventListener(on_event, kind)
        tab_to(app, "W(r)")
        for press, chosen in (("Down", "Psi(r)"), ("Up", "W(r)")):
            key(press)
            radio = wait_until(f"{press} to choose {chosen}", lambda: (focused_object(app) or app).name == chosen
                               and focused_object(app))
            if not states(radio).contains(pyatspi.STATE_CHECKED):
                raise Failure(f"{press}: {describe(radio)} has the focus but is not checked")
        print("radio: Down and Up move the choice")
        chain = check_plot_stops(app, [], "before the first run")
        print(f"tab before the first run: {', '.join(chain)}")

        field = tab_to(app, say["energy"])
        EVENTS.clear()
        type_text("-13,6057")
        key("Return")
        plot = wait_until("the W plot", lambda: find(app, "image", say["w_plot"]))

        def described():
            text = fresh(plot).description
            return text if "52,92 pm" in text and MINUS + "13,6057" in text else None

        try:
            text = wait_until("the W plot's description to name 52,92 pm", described)
        except Failure as f:
            raise Failure(f"{f}; it reads {fresh(plot).description!r}")
        print(f"automatic: {plot.name}: {text}")
        said = wait_until("a notification of the result", lambda: announced("52,92 pm"))
        if say["decays"] not in said or MINUS + "13,6057" not in said:
            raise Failure(f"the notification says {said!r}")
        print(f"announced: {said}")
        check_focus_events()
        dpsi = find(app, "text", say["dpsi"])
        if dpsi is None:
            raise Failure(f"no field named {say['dpsi']!r}")

        chain = check_plot_stops(app, [say["w_plot"]], "after a run shown as W(r)")
        print(f"tab after the run: {', '.join(chain)}")
        tab_to(app, say["w_plot"])
        EVENTS.clear()
        key("F10", SHIFT)

        def shown_menu():
            for e in EVENTS:
                if e.type == "object:state-changed:showing" and e.detail1 == 1 and e.source.getRoleName() == "popup menu":
                    return e.source
            return None

        menu = wait_until("the picture menu after Shift+F10", shown_menu)
        entries = [menu.getChildAtIndex(i) for i in range(menu.childCount)]
        names = [e.name for e in entries if e is not None and e.getRoleName() == "menu item" and showing(e)]
        if say["save"] not in names or any(not n.strip() for n in names):
            raise Failure(f"picture menu entries: {names!r}")
        focused = wait_until("a focused menu entry", lambda: next(
            (e.source for e in EVENTS if e.type == "object:state-changed:focused" and e.detail1 == 1
             and e.source.getRoleName() == "menu item"), None))
        print(f"menu: {', '.join(names)}; chosen: {focused.name}")
        key("Escape")
        wait_until("Escape to close the menu", lambda: not showing(fresh(menu)) or None)
        wait_until("the focus back on the plot", lambda: (focused_object(app) or plot).name == say["w_plot"] and
                   focused_object(app))
        if field is None:
            raise Failure("no energy field")

        # Two runs bracket 1s; the study of that bracket.
        tab_to(app, say["energy"])
        for energy in ("-14", "-13"):
            clear_field()
            type_text(energy)
            key("Return")
            wait_until(f"the run at {energy} eV announced", lambda: announced(f"{MINUS}{energy[1:]} eV"))
        go_to_page(app, say["evaluation"])
        tab_to(app, say["brackets"])
        key("Right")
        tab_to(app, say["study"])
        EVENTS.clear()
        key("space")
        end = wait_until("the study's end announced", lambda: announced(say["study_done"]), timeout=WAIT * 3)
        if not end.endswith(say["rows"]):
            raise Failure(f"the study's end says {end!r}")
        print(f"study: {end}")
        check_focus_events()
        print(f"atspi: passed in {time.monotonic() - started:.1f} s")
    finally:
        proc.terminate()
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()


if __name__ == "__main__":
    try:
        run(*sys.argv[1:])
    except Failure as f:
        print(f"atspi: FAILED: {f}", file=sys.stderr)
        sys.exit(1)
