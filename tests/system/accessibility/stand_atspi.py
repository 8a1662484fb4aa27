"""A stand read and worked through the real AT-SPI bus, as a screen reader and its user do.

stand_atspi.py <stand>: waits for the stand's window on the accessibility bus, checks that the
window is the only frame (the pages are parts of it), opens «Эксперимент» through the button's
action, and then, for each scene control of the stand, reads its Value interface and the spoken
value ("valuetext"), moves it by a key and by the mouse (real X input through xdotool) and
waits for the value-changed event and the new value. Then a wrong answer is checked twice and
each check must be spoken as a notice (a showing event of a notification with the verdict).
Every object of the tree answers a GetAll of each of its interfaces over D-Bus (the request
generic D-Bus tools make first). Every wait polls with a deadline. Exit code 0 when all holds.
"""
import os
import re
import subprocess
import sys

import pyatspi
from gi.repository import Gio, GLib

from atspi_client import application, pump, wait_for, walk

stand = sys.argv[1]
failures = []


def log(text):
    print(f'atspi stand {stand}: {text}', flush=True)


def fail(text):
    failures.append(text)
    log('FAIL ' + text)


def find(app, role, name):
    for o in walk(app):
        if o.getRoleName() == role and o.name == name:
            return o
    return None


def showing(obj):
    return obj.getState().contains(pyatspi.STATE_SHOWING)


def valuetext(obj):
    return dict(a.split(':', 1) for a in obj.getAttributes() if ':' in a).get('valuetext')


def press(obj):
    action = obj.queryAction()
    action.doAction(next(i for i in range(action.nActions)
                         if action.getName(i).lower() in ('press', 'click')))


def xdotool(*args):
    subprocess.run(['xdotool', *map(str, args)], check=True)


def centre(obj, dx=0, dy=0):
    e = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x + e.width // 2 + dx, e.y + e.height // 2 + dy


class Events:
    """The events of the given kinds, kept as (type, role, name, detail1) in arrival order."""

    def __init__(self, *kinds):
        self.seen = []
        self.kinds = kinds
        for kind in kinds:
            pyatspi.Registry.registerEventListener(self.keep, kind)

    def keep(self, event):
        try:
            self.seen.append((event.type, event.source.getRoleName(), event.source.name,
                              event.detail1))
        except Exception:
            self.seen.append((event.type, None, None, event.detail1))

    def of(self, kind, name):
        return [e for e in self.seen if e[0].startswith(kind) and e[2] == name]

    def clear(self):
        pump(0.3)
        self.seen.clear()


# ---------------------------------------------------------------- the controls

def slide(events, control, key, expect_value, expect_text, how):
    """Focuses `control`, makes the move `key` (a key name or a function doing it) and waits
    for the value-changed event and the new value."""
    events.clear()
    control.queryComponent().grabFocus()
    wait_for(10, lambda: control.getState().contains(pyatspi.STATE_FOCUSED))
    if callable(key):
        key()
    else:
        xdotool('key', key)
    name = control.name

    def changed():
        return (events.of('object:property-change:accessible-value', name)
                and abs(control.queryValue().currentValue - expect_value) < 1e-6)
    if not wait_for(15, changed):
        fail(f'«{name}» by {how}: no value-changed event with value {expect_value} within 15 s '
             f'(value {control.queryValue().currentValue}, events {events.seen[-5:]})')
        return
    if expect_text is not None and valuetext(control) != expect_text:
        fail(f'«{name}» by {how}: spoken value {valuetext(control)!r}, not {expect_text!r}')
        return
    log(f'«{name}» by {how}: {control.queryValue().currentValue:g}, «{valuetext(control)}»')


def check_numbers(control, current, minimum, maximum, step, text):
    v = control.queryValue()
    got = (v.currentValue, v.minimumValue, v.maximumValue, v.minimumIncrement)
    want = (current, minimum, maximum, step)
    if any(abs(a - b) > 1e-6 for a, b in zip(got, want)):
        fail(f'«{control.name}» value, range and step {got}, not {want}')
    if valuetext(control) != text:
        fail(f'«{control.name}» spoken value {valuetext(control)!r}, not {text!r}')


def drag(control, dx):
    def move():
        x, y = centre(control)
        xdotool('mousemove', '--sync', x, y)
        xdotool('mousedown', 1)
        for step in range(1, 6):
            xdotool('mousemove', '--sync', x + dx * step // 5, y)
        xdotool('mouseup', 1)
    return move


def spectrolab_controls(app, events):
    cursor = find(app, 'slider', 'Курсор длины волны на спектре')
    spin = find(app, 'spin button', 'Изменить постоянную решетки')
    maxima = find(app, 'list', 'Максимумы')
    scene = find(app, 'filler', 'Схема опыта: решетка, линза и экран с максимумами')
    if not (cursor and spin and maxima and scene):
        fail(f'controls missing: cursor {cursor}, spin {spin}, maxima {maxima}, scene {scene}')
        return
    check_numbers(cursor, 380, 380, 760, 1, 'λ = 380 нм')
    check_numbers(spin, 1.0, 1.0, 3.0, 0.1, 'd = 1,0·10⁻⁵ м')
    slide(events, cursor, 'Right', 381, 'λ = 381 нм', 'key Right')
    slide(events, cursor, 'Page_Up', 391, 'λ = 391 нм', 'key PgUp')
    # The bar is one pixel a nanometre: a drag of 100 px is 100 nm.
    slide(events, cursor, drag(cursor, 100), 491, 'λ = 491 нм', 'mouse drag')
    slide(events, spin, 'Up', 1.1, 'd = 1,1·10⁻⁵ м', 'key Up')

    # The list of maxima holds the drawn ones only, each inside the scene, in order of k.
    def items():
        return [maxima.getChildAtIndex(i) for i in range(maxima.childCount)]
    s = scene.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    before = items()
    for item in before:
        e = item.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if not (showing(item) and s.y <= e.y and e.y + e.height <= s.y + s.height):
            fail(f'maximum «{item.name}» listed but not drawn in the scene')
    names = [i.name for i in before]
    if 'Центральный максимум, порядок 0' not in names or len(names) % 2 != 1:
        fail(f'the list of maxima is not symmetric about order 0: {names}')
    selected = [i.name for i in before if i.getState().contains(pyatspi.STATE_SELECTED)]
    if selected != ['Максимум порядка 1']:
        fail(f'selected maxima {selected}, not the chosen order 1')
    # A wider grating spacing draws more maxima: the list follows.
    events.clear()
    spin.queryComponent().grabFocus()
    for _ in range(10):
        xdotool('key', 'Up')
    if not wait_for(15, lambda: len(items()) > len(before)):
        fail(f'the list of maxima did not grow with d: {len(before)} then {len(items())}')
    else:
        log(f'maxima listed: {len(before)} at d = 1,1, {len(items())} at d = 2,1')
    first = next(i for i in items() if i.name == 'Максимум порядка 1')
    first.queryComponent().grabFocus()
    wait_for(10, lambda: first.getState().contains(pyatspi.STATE_FOCUSED))
    events.clear()
    xdotool('key', 'Right')
    second = lambda: next((i for i in items() if i.name == 'Максимум порядка 2'), None)
    if not wait_for(15, lambda: second() and second().getState().contains(pyatspi.STATE_SELECTED)
                    and second().getState().contains(pyatspi.STATE_FOCUSED)
                    and events.of('object:state-changed:selected', 'Максимум порядка 2')):
        fail(f'Right on order 1 did not select and focus order 2 with an event: {events.seen[-6:]}')
    else:
        log('Right on the chosen maximum: order 2 selected and focused, with its event')


def focuslab_controls(app, events):
    knob = find(app, 'slider', 'Ползунок расстояния от линзы до свечи')
    ruler = find(app, 'slider', 'Линейка, ее можно перетаскивать по схеме')
    if not (knob and ruler):
        fail(f'controls missing: knob {knob}, ruler {ruler}')
        return
    check_numbers(knob, 10.0, 1.0, 10.0, 0.025, 'расстояние 10,00 см')
    slide(events, knob, 'Page_Down', 9.0, 'расстояние 9,00 см', 'key PgDn')
    slide(events, knob, 'Right', 8.975, None, 'key Right')
    # 40 px to the cm: a drag of 80 px to the right brings the candle 2 cm nearer.
    slide(events, knob, drag(knob, 80), 6.975, None, 'mouse drag')
    start = ruler.queryValue().currentValue
    text = valuetext(ruler) or ''
    if not re.fullmatch(r'ноль линейки \d+,\d\d см (левее|правее) линзы, край \d+,\d\d см '
                        r'(выше|ниже) оси', text):
        fail(f'the ruler tells {text!r}')
    slide(events, ruler, 'Left', start - 0.025, None, 'key Left')
    slide(events, ruler, 'shift+Left', start - 0.275, None, 'key Shift+Left')
    slide(events, ruler, drag(ruler, 40), start + 0.725, None, 'mouse drag')
    # The right answers are not there to be read before the check, nor told by the fields'
    # events when another lens is chosen (which writes them anew).
    lens = find(app, 'text', 'Номер линзы')
    events.clear()
    lens.queryComponent().grabFocus()
    wait_for(10, lambda: lens.getState().contains(pyatspi.STATE_FOCUSED))
    xdotool('key', 'Up')
    if not wait_for(15, lambda: events.of('object:text-changed', 'Номер линзы')):
        fail('the lens number did not change with Up')
    pump(1.0)
    for name in ('Правильное фокусное расстояние, см', 'Правильная оптическая сила, дптр'):
        if any(o.name == name for o in walk(app)):
            fail(f'the hidden field «{name}» is on the bus before the check')
        if events.of('object:text-changed', name):
            fail(f'the hidden field «{name}» told its text when another lens was chosen')


# ---------------------------------------------------------------- the verdict

def verdict_spoken_twice(app, events, answer_fields, button_name, wrong):
    button = find(app, 'push button', button_name)
    fields = [find(app, 'text', n) for n in answer_fields]
    if not button or not all(fields):
        fail(f'no «{button_name}» or answer fields {answer_fields}')
        return
    for attempt in (1, 2):
        for f in fields:
            f.queryEditableText().setTextContents(wrong)
        events.clear()
        press(button)

        def spoken():
            return [e for e in events.seen if e[0] == 'object:state-changed:showing'
                    and e[1] == 'notification' and e[3] == 1 and e[2].startswith('Неверно')]
        if not wait_for(15, spoken):
            fail(f'check {attempt} of a wrong answer: no notice shown within 15 s '
                 f'({events.seen[-6:]})')
            return
        log(f'check {attempt}: the notice «{spoken()[0][2]}» shown')
        # The stand's button now resets the answer («Сброс»); a second check starts again.
        reset = find(app, 'push button', 'Сброс')
        if reset:
            press(reset)
            wait_for(10, lambda: find(app, 'push button', button_name))
            button = find(app, 'push button', button_name)
    if stand == 'focuslab':
        press(button)
        shown = lambda: next((o for o in walk(app) if o.name == 'Правильное фокусное расстояние, см'
                              and showing(o)), None)
        if not wait_for(10, shown):
            fail('the right answer shown after the check is not on the bus')
        elif not re.fullmatch(r'\d+', shown().queryText().getText(0, -1)):
            fail(f'the right answer shown reads {shown().queryText().getText(0, -1)!r}')
        else:
            log(f'after the check the right answer is read: «{shown().queryText().getText(0, -1)}»')


# ---------------------------------------------------------------- GetAll

def get_all_everywhere(app):
    """Asks every object of the application for all properties of each of its interfaces."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session.call_sync('org.a11y.Bus', '/org/a11y/bus', 'org.a11y.Bus', 'GetAddress',
                                None, GLib.VariantType('(s)'), 0, 5000, None).unpack()[0]
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    pid = int(os.environ['LAB_PROGRAM_PID'])
    names = bus.call_sync('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus',
                          'ListNames', None, None, 0, 5000, None).unpack()[0]
    owner = None
    for n in names:
        if n.startswith(':'):
            try:
                p = bus.call_sync('org.freedesktop.DBus', '/org/freedesktop/DBus',
                                  'org.freedesktop.DBus', 'GetConnectionUnixProcessID',
                                  GLib.Variant('(s)', (n,)), None, 0, 5000, None).unpack()[0]
            except GLib.Error:
                continue
            if p == pid:
                owner = n
    if not owner:
        fail('the program has no connection on the accessibility bus')
        return
    todo, seen, answered = ['/org/a11y/atspi/accessible/root'], set(), 0
    while todo and len(seen) < 400:
        path = todo.pop()
        if path in seen or path == '/org/a11y/atspi/null':
            continue
        seen.add(path)

        def call(interface, method, args=None):
            return bus.call_sync(owner, path, interface, method, args, None, 0, 5000,
                                 None).unpack()
        interfaces = call('org.a11y.atspi.Accessible', 'GetInterfaces')[0]
        for interface in interfaces:
            try:
                props = call('org.freedesktop.DBus.Properties', 'GetAll',
                             GLib.Variant('(s)', (interface,)))[0]
            except GLib.Error as e:
                fail(f'GetAll {interface} of {path}: {e.message}')
                return
            answered += 1
            if interface == 'org.a11y.atspi.Accessible':
                name = call('org.freedesktop.DBus.Properties', 'Get',
                            GLib.Variant('(ss)', (interface, 'Name')))[0]
                if props.get('Name') != name:
                    fail(f'GetAll of {path} says Name {props.get("Name")!r}, Get {name!r}')
        for _, child in call('org.a11y.atspi.Accessible', 'GetChildren')[0]:
            todo.append(child)
    log(f'GetAll answered for {answered} interfaces of {len(seen)} objects')


def main():
    app = wait_for(60, lambda: application(stand))
    if not app:
        log('the program is not on the accessibility bus within 60 s')
        return 1
    frames = lambda: [o for o in walk(app) if o.getRoleName() == 'frame']
    window = wait_for(60, lambda: len(frames()) == 1 and frames()[0])
    if not window:
        fail(f'the window is not the one frame: {[(f.name) for f in frames()]}')
        return 1
    # A screen reader presents focus only in the active window: the window says when it is.
    xdotool('windowfocus', '--sync', subprocess.run(
        ['xdotool', 'search', '--onlyvisible', '--pid', os.environ['LAB_PROGRAM_PID']], capture_output=True,
        text=True, check=True).stdout.split()[0])
    if not wait_for(20, lambda: window.getState().contains(pyatspi.STATE_ACTIVE)):
        fail('the window is never active')
    press(find(app, 'push button', 'Эксперимент'))
    page = wait_for(20, lambda: (p := find(app, 'panel', 'Эксперимент')) and showing(p) and p)
    if not page:
        fail('no page «Эксперимент» showing after its button')
        return 1
    events = Events('object:property-change:accessible-value', 'object:state-changed:showing',
                    'object:state-changed:selected', 'object:text-changed')
    if stand == 'spectrolab':
        spectrolab_controls(app, events)
        verdict_spoken_twice(app, events, ['Ответ: длина световой волны, нм'], 'Проверить', '500')
    else:
        focuslab_controls(app, events)
        verdict_spoken_twice(app, events, ['Ответ: фокусное расстояние, см',
                                           'Ответ: оптическая сила, дптр'], 'Проверить', '7')
    get_all_everywhere(app)
    return 1 if failures else 0


sys.exit(main())
