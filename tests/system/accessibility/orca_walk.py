"""One keyboard walk of a stand with the Orca screen reader listening, read from Orca's own log.

orca_walk.py <stand> <log copy>: starts Orca (speech and braille output switched off: Orca still
logs every phrase it would speak as «SPEECH OUTPUT», here line by line), gives the stand's window the keyboard and
walks it with real X keys (xdotool) as a pupil who cannot see the screen would: to the
experiment page, to each scene control, a key on each, a wrong answer checked twice. After each
key the phrase Orca must speak is awaited in its log, with a deadline. The spoken lines of the
walk are copied to <log copy>. Exit code 0 when every phrase was spoken.
"""
import os
import re
import subprocess
import sys
import tempfile
import time

stand, copy = sys.argv[1], sys.argv[2]
work = tempfile.mkdtemp()
debug_log = os.path.join(work, 'orca.log')


# Orca as installed, with its log written line by line (it buffers the file otherwise, and the
# walk reads what was spoken as it goes).
LAUNCH = """
import builtins, runpy, sys
plain_open = builtins.open
def line_open(file, mode='r', *args, **kwargs):
    if file == sys.argv[-1] and 'w' in mode and not args and 'buffering' not in kwargs:
        kwargs['buffering'] = 1
    return plain_open(file, mode, *args, **kwargs)
builtins.open = line_open
sys.argv = ['/usr/bin/orca'] + sys.argv[1:]
runpy.run_path('/usr/bin/orca', run_name='__main__')
"""


def log(text):
    print(f'orca walk {stand}: {text}', flush=True)


def spoken():
    try:
        with open(debug_log, encoding='utf-8', errors='replace') as f:
            return re.findall(r"SPEECH OUTPUT: '(.*)'(?: voice=\w+)? ?\{[^{}\n]*\}$", f.read(),
                              re.MULTILINE)
    except FileNotFoundError:
        return []


def wait_said(pattern, since, seconds=20):
    """The first phrase after the `since`-th that matches `pattern`, polled until the deadline."""
    deadline = time.monotonic() + seconds
    while True:
        lines = spoken()[since:]
        for line in lines:
            if re.search(pattern, line):
                return line
        if time.monotonic() > deadline:
            return None
        time.sleep(0.1)


def key(*names):
    subprocess.run(['xdotool', 'key', '--clearmodifiers', *names], check=True)


def type_text(text):
    subprocess.run(['xdotool', 'type', '--delay', '60', text], check=True)


class Walk:
    def __init__(self):
        self.failed = False

    def expect(self, what, pattern, keys=(), seconds=20):
        since = len(spoken())
        if keys:
            key(*keys)
        line = wait_said(pattern, since, seconds)
        if line is None:
            log(f'FAIL {what}: Orca did not speak /{pattern}/ within {seconds} s; it said '
                f'{spoken()[since:][-8:]}')
            self.failed = True
        else:
            log(f'{what}: «{line}»')
        return line is not None

    def tab_to(self, what, pattern, back=False, presses=40):
        """Presses Tab (Shift+Tab) until Orca speaks `pattern`."""
        for _ in range(presses):
            since = len(spoken())
            key('shift+Tab' if back else 'Tab')
            if wait_said(pattern, since, 3):
                log(f'{what}: reached')
                return True
        log(f'FAIL {what}: {presses} presses of Tab never reached /{pattern}/')
        self.failed = True
        return False


def main():
    prefs = os.path.join(work, 'prefs')
    os.makedirs(prefs)
    orca = subprocess.Popen([sys.executable, '-c', LAUNCH, '--disable', 'speech', '--disable', 'braille',
                             '--disable', 'main-window', '--disable', 'splash-window',
                             '--user-prefs', prefs, '--debug-file', debug_log],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            start_new_session=True)
    w = Walk()
    try:
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and not os.path.exists(debug_log):
            time.sleep(0.1)
        window = None
        while time.monotonic() < deadline and not window:
            found = subprocess.run(['xdotool', 'search', '--onlyvisible', '--pid', os.environ['LAB_PROGRAM_PID']],
                                   capture_output=True, text=True).stdout.split()
            window = found[0] if found else None
            time.sleep(0.2)
        if not window:
            log('FAIL no window of the program within 60 s')
            return 1
        # Orca listens once it has started its registry; then the window gets the keyboard.
        while time.monotonic() < deadline:
            with open(debug_log, encoding='utf-8', errors='replace') as f:
                if 'ORCA: Starting registry' in f.read():
                    break
            time.sleep(0.1)
        since = len(spoken())
        subprocess.run(['xdotool', 'windowfocus', '--sync', window], check=True)
        if not wait_said(r'frame', since, 30):
            log(f'FAIL Orca did not speak the window given the keyboard: {spoken()[-5:]}')
            return 1
        if not w.tab_to('the page button', r'^Эксперимент push button'):
            return 1
        key('space')
        if stand == 'spectrolab':
            if w.tab_to('the maxima', r'Максимум порядка 1'):
                w.expect('Right on the maxima', r'Максимум порядка 2', ['Right'])
            if w.tab_to('the spin button', r'Изменить постоянную решетки d = 1,0·10⁻⁵ м'):
                w.expect('Up on the spin button', r'^d = 1,1·10⁻⁵ м', ['Up'])
            if w.tab_to('the cursor', r'Курсор длины волны на спектре slider λ = 380 нм'):
                w.expect('Right on the cursor', r'^λ = 381 нм', ['Right'])
                w.expect('PgUp on the cursor', r'^λ = 391 нм', ['Prior'])
            answers, wrong = [r'Ответ: длина световой волны'], '500'
        else:
            if w.tab_to('the ruler', r'Линейка.*slider ноль линейки'):
                w.expect('Left on the ruler', r'^ноль линейки .* см (левее|правее) линзы', ['Left'])
            if w.tab_to('the knob', r'Ползунок расстояния.*slider расстояние 10,00 см'):
                w.expect('PgDn on the knob', r'^расстояние 9,00 см', ['Next'])
                w.expect('Right on the knob', r'^расстояние 8,98 см', ['Right'])
            answers, wrong = [r'Ответ: фокусное расстояние', r'Ответ: оптическая сила'], '7'
        for attempt in (1, 2):
            back = attempt == 2
            for i, answer in enumerate(answers):
                if i == 0 and not w.tab_to(f'the answer field ({attempt})', answer, back=back):
                    return 1
                if i > 0 and not w.tab_to(f'the answer field ({attempt})', answer):
                    return 1
                type_text(wrong)
            if w.tab_to(f'the check button ({attempt})', r'Проверить push button'):
                w.expect(f'check {attempt} of a wrong answer', r'Неверно !', ['space'])
                key('space')  # «Сброс»: the answer is cleared for the next check
        return 1 if w.failed else 0
    finally:
        with open(copy, 'w', encoding='utf-8') as f:
            f.write('\n'.join(spoken()) + '\n')
        orca.terminate()
        try:
            orca.wait(10)
        except subprocess.TimeoutExpired:
            orca.kill()


sys.exit(main())
