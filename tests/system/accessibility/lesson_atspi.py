"""A lesson started and read through the real AT-SPI bus, as a screen reader reads it.

lesson_atspi.py <stand> <field name> <field text> <secret>...: waits for the stand's start
form, fills it in and presses «Начать» through the form's own accessible interfaces (text and
action, as an assistive tool does), waits until the window's name tells the lesson, then reads
every object of the application, hidden ones included: its name, description, text and value.
The read-out named <field name> must hold <field text> (so the tree read is the stand's), and
none of the <secret> numbers (the hidden value, in every way it may be written) may be found
anywhere. Then «Проверить» of the page «Измерения», pressed twice on the empty table, must be
spoken twice: a notice shown with the same verdict each time. Every wait polls with a deadline.
Exit code 0 when all holds.
"""
import re
import sys

import pyatspi

from atspi_client import application, wait_for, walk

stand, field_name, field_text, *secrets = sys.argv[1:]
FORM = 'Лабораторная работа (урок)'


def log(text):
    print(f'atspi lesson {stand}: {text}', flush=True)


def readable(obj):
    texts = [obj.name or '', obj.description or '']
    try:
        t = obj.queryText()
        texts.append(t.getText(0, -1))
    except NotImplementedError:
        pass
    try:
        v = obj.queryValue()
        texts.append(str(v.currentValue))
        texts.append(v.getValueText() if hasattr(v, 'getValueText') else '')
    except NotImplementedError:
        pass
    return [t for t in texts if t]


def main():
    app = wait_for(60, lambda: application(stand))
    if not app:
        log('the program is not on the accessibility bus within 60 s')
        return 1

    def form_fields():
        for o in walk(app):
            if o.getRoleName() == 'dialog' and o.name == FORM:
                fields = {c.name: c for c in walk(o) if c.getRoleName() == 'text'}
                buttons = {c.name: c for c in walk(o) if c.getRoleName() == 'push button'}
                if 'Фамилия и имя' in fields and 'Начать' in buttons:
                    return fields, buttons
        return None

    found = wait_for(60, form_fields)
    if not found:
        log('no start form with its named fields within 60 s')
        return 1
    fields, buttons = found
    for name, text in (('Фамилия и имя', 'Петров Пётр'), ('Класс', '9Б'),
                       ('Вариант, от 1 до 40', '7')):
        fields[name].queryEditableText().setTextContents(text)
    action = buttons['Начать'].queryAction()
    action.doAction(next(i for i in range(action.nActions) if action.getName(i) in ('Press', 'press', 'click')))
    log('start form filled in and «Начать» pressed through the bus')

    def started():
        return any('урок ABC12' in (o.name or '') and 'вариант 7' in (o.name or '')
                   for o in app)
    if not wait_for(60, started):
        log('the lesson did not start within 60 s: ' + '; '.join(o.name or '' for o in app))
        return 1

    def read_all():
        texts = {}
        shown = None
        for o in walk(app):
            for t in readable(o):
                texts.setdefault(t, o.getRoleName())
            if o.name == field_name and o.getRoleName() == 'text':
                shown = o.queryText().getText(0, -1)
        return texts, shown

    frames = [o.name for o in walk(app) if o.getRoleName() == 'frame']
    if len(frames) != 1:
        log(f'the lesson\'s window is not the one frame: {frames}')
        return 1
    texts, shown = read_all()
    if shown != field_text:
        log(f'«{field_name}» reads {shown!r}, not {field_text!r}')
        return 1
    leaks = []
    for secret in secrets:
        pattern = re.compile(r'(?<![\d,.])' + re.escape(secret) + r'(?![\d]|[,.]\d)')
        leaks += [f'{role}: {text!r}' for text, role in texts.items() if pattern.search(text)]
    if leaks:
        log('the hidden value can be read: ' + '; '.join(leaks))
        return 1
    log(f'«{field_name}» reads {shown!r}; {len(texts)} texts on the bus, none with '
        + ', '.join(secrets))

    shown_notices = []

    def keep(event):
        if event.detail1 == 1 and event.source.getRoleName() == 'notification':
            shown_notices.append(event.source.name)
    pyatspi.Registry.registerEventListener(keep, 'object:state-changed:showing')
    page_button = next(o for o in walk(app) if o.getRoleName() == 'push button'
                       and o.name == 'Измерения')
    page_button.queryAction().doAction(0)
    check = wait_for(20, lambda: next(
        (o for o in walk(app) if o.getRoleName() == 'push button' and o.name == 'Проверить'
         and o.getState().contains(pyatspi.STATE_SHOWING)), None))
    if not check:
        log('no «Проверить» showing on the page «Измерения»')
        return 1
    for press in (1, 2):
        check.queryAction().doAction(0)
        if not wait_for(20, lambda: len(shown_notices) >= press):
            log(f'press {press} of «Проверить»: no notice spoken within 20 s')
            return 1
    if shown_notices[0] != shown_notices[1] or not shown_notices[0].startswith('Неверно'):
        log(f'the two checks were spoken as {shown_notices}')
        return 1
    log(f'«Проверить» pressed twice: «{shown_notices[0]}» spoken twice')
    return 0


sys.exit(main())
