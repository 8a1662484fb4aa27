// The bench page's link to a course system (an LMS) that opened it as a SCORM 1.2 lesson. The
// course system puts its run-time object `API` into the window that holds the page's frame, or
// into the window that opened the page; this script finds it, opens the session and hands the
// program `window.labCourse` (the learner, the lesson code the teacher set, the work kept from
// the last session, and save/report). On a page with no course system around it, labCourse is
// null and the lesson runs as on its own.
//
// The course system's answers never stop the lesson: every call is caught, and a refusal comes
// back to the program as one Russian line for the page's status line. The program never gives
// the page a lesson's hidden value, so nothing here can send it.
(function () {
  'use strict';
  window.labCourse = null;
  window.labCourseStartError = '';

  // How many windows up the frames' chain the search goes: course systems nest the lesson a few
  // frames deep; the chain of a page is never longer than this in practice.
  var MOST_HOPS = 16;
  // A save commits at once only when the last commit is at least this old; a later commit
  // takes what was saved in between.
  var COMMIT_PAUSE_MS = 10000;

  // The run-time object of `win` or of a window above it. A window of another origin cannot be
  // read: the search steps over it to its parent, which may be readable again.
  function apiAbove(win) {
    for (var hops = 0; win && hops < MOST_HOPS; ++hops) {
      try {
        var api = win.API;
        if (api && typeof api.LMSInitialize === 'function') return api;
      } catch (e) {
        // Another origin's window.
      }
      var parent = null;
      try {
        parent = win.parent;
      } catch (e) {
        return null;
      }
      if (!parent || parent === win) return null;
      win = parent;
    }
    return null;
  }

  function findApi() {
    var api = apiAbove(window);
    if (api) return api;
    try {
      return window.opener ? apiAbove(window.opener) : null;
    } catch (e) {
      return null;
    }
  }

  var api = findApi();
  if (!api) return;

  // A call of the run-time object: its answer as a string, or null when it threw.
  var thrown = '';
  function call(name, args) {
    try {
      var value = api[name].apply(api, args || []);
      return value === undefined || value === null ? '' : String(value);
    } catch (e) {
      thrown = name + ': ' + (e && e.message ? e.message : String(e));
      return null;
    }
  }

  // What went wrong with the last call, as the course system names it: "ошибка 101 (General
  // Exception)". A call that threw is named by its exception.
  function failure(answer) {
    if (answer === null) return 'сбой связи с курсом (' + thrown + ')';
    var code = call('LMSGetLastError', []);
    if (code === null || code === '' || code === '0') return 'ошибка без кода';
    var text = call('LMSGetErrorString', [code]);
    return 'ошибка ' + code + (text ? ' (' + text + ')' : '');
  }

  function refused(what, why) {
    return 'Курс не принял ' + what + ': ' + why + '. Работа сохранена в браузере.';
  }

  // Sets one element; answers null or what went wrong.
  function set(element, value) {
    var answer = call('LMSSetValue', [element, String(value)]);
    return answer === 'true' ? null : failure(answer);
  }

  function get(element) {
    var value = call('LMSGetValue', [element]);
    return value === null ? '' : value;
  }

  var started = call('LMSInitialize', ['']);
  if (started !== 'true') {
    window.labCourseStartError = 'Курс не открыл урок: ' + failure(started) +
        '. Работа идёт без курса и сохраняется в браузере.';
    return;
  }
  var startedAt = Date.now();
  var lastCommit = 0;
  var commitTimer = null;
  // What the last commit was refused with, null when it was taken: until a commit is taken,
  // the work since the last one taken is not in the course, and every save says so.
  var commitRefusal = null;
  var finished = false;

  function two(n) {
    return (n < 10 ? '0' : '') + n;
  }

  // The time since LMSInitialize as SCORM 1.2 writes a timespan: HHHH:MM:SS.SS.
  function sessionTime() {
    var centis = Math.max(0, Math.floor((Date.now() - startedAt) / 10));
    var hours = Math.min(9999, Math.floor(centis / 360000));
    var h = String(hours);
    while (h.length < 4) h = '0' + h;
    return h + ':' + two(Math.floor(centis / 6000) % 60) + ':' + two(Math.floor(centis / 100) % 60) +
        '.' + two(centis % 100);
  }

  // The clock time now as SCORM 1.2 writes a time: HH:MM:SS.
  function clockTime() {
    var now = new Date();
    return two(now.getHours()) + ':' + two(now.getMinutes()) + ':' + two(now.getSeconds());
  }

  function commit() {
    if (commitTimer !== null) {
      clearTimeout(commitTimer);
      commitTimer = null;
    }
    lastCommit = Date.now();
    var answer = call('LMSCommit', ['']);
    commitRefusal = answer === 'true' ? null : failure(answer);
    return commitRefusal;
  }

  function commitLater() {
    if (commitTimer !== null || finished) return;
    commitTimer = setTimeout(function () {
      commitTimer = null;
      if (!finished) commit();
    }, Math.max(0, lastCommit + COMMIT_PAUSE_MS - Date.now()));
  }

  function firstOf(whys) {
    for (var i = 0; i < whys.length; ++i) {
      if (whys[i]) return whys[i];
    }
    return null;
  }

  var status = get('cmi.core.lesson_status');
  if (status === 'not attempted') set('cmi.core.lesson_status', 'incomplete');

  window.labCourse = {
    learnerName: get('cmi.core.student_name'),
    learnerId: get('cmi.core.student_id'),
    launchData: get('cmi.launch_data'),
    suspendData: get('cmi.suspend_data'),

    save: function (suspendData) {
      var whys = [set('cmi.suspend_data', suspendData), set('cmi.core.exit', 'suspend')];
      if (Date.now() - lastCommit >= COMMIT_PAUSE_MS) commit();
      else commitLater();
      var why = firstOf(whys) || commitRefusal;
      return why ? refused('запись', why) : '';
    },

    report: function (result) {
      var r;
      try {
        r = JSON.parse(result);
      } catch (e) {
        return refused('результат проверки', 'результат не прочитан');
      }
      var score = Math.max(0, Math.min(100, Math.round(Number(r.score) || 0)));
      var whys = [
        set('cmi.core.score.min', 0),
        set('cmi.core.score.max', 100),
        set('cmi.core.score.raw', score),
        set('cmi.core.lesson_status', r.passed ? 'passed' : 'failed'),
        set('cmi.core.session_time', sessionTime()),
      ];
      // Interactions are optional in SCORM 1.2: a course system without them is left alone.
      var children = get('cmi.interactions._children');
      var count = parseInt(get('cmi.interactions._count'), 10);
      if (/\bid\b/.test(children) && count >= 0) {
        var at = 'cmi.interactions.' + count + '.';
        whys.push(set(at + 'id', 'check' + (parseInt(r.tries, 10) || count + 1)),
                  set(at + 'type', 'fill-in'),
                  set(at + 'student_response', String(r.response || '').slice(0, 255)),
                  set(at + 'result', r.passed ? 'correct' : 'wrong'),
                  set(at + 'time', clockTime()));
      }
      whys.push(commit());
      var why = firstOf(whys);
      return why ? refused('результат проверки', why) : '';
    },
  };

  // The session ends with the page: its time, a last commit and the finish, once, whichever of
  // the two events comes (pagehide is the one browsers send when a page is thrown away without
  // a question).
  function finish() {
    if (finished) return;
    finished = true;
    if (commitTimer !== null) clearTimeout(commitTimer);
    set('cmi.core.session_time', sessionTime());
    call('LMSCommit', ['']);
    call('LMSFinish', ['']);
  }
  window.addEventListener('pagehide', finish);
  window.addEventListener('beforeunload', finish);
})();
