// node scorm-course.cjs <package zip> <stand> <runtime dir> <out dir> <x86_64 stand>
// A stand's SCORM 1.2 package in a course system's player (scorm-host.html), the course
// system's real run-time scorm-again (scorm12.js of <runtime dir>) committing to a local server
// as to the course system's own, the package unpacked and served as a course system serves it,
// the pupil in Debian's headless Chromium (cdp.cjs):
// - the lesson starts with no start form: the learner's name, the variant the program takes
//   from the learner's id (1 + FNV-1a of "<stand>:<code>:<id>" mod 40) and the manifest's lesson
//   code are in the window's title; the run-time's status went from "not attempted" to
//   "incomplete";
// - the pupil types three trials and a wrong answer: «Неверно !», the course holds "failed" and
//   the score 30 (a complete, right table); then the right answer (the x86_64 build's --key):
//   «Верно !», "passed", 90 for the second try, the session's time, one interaction a check and
//   the record in cmi.suspend_data; the page's end (pagehide) commits and finishes the session;
// - a new browser with nothing in its storage opens the course again: the table and the answer
//   come back from cmi.suspend_data alone, with the program served as a course system that does
//   not know the type of .wasm files serves it (application/octet-stream);
// - the player whose course refuses every commit (error 101): the lesson goes on, a check still
//   gives its verdict, and the one Russian line of the refusal shows on «Измерения»;
// - the package's pages asked for no file it does not hold, and no page logged an error.
// Every wait polls with a deadline. Exit code 0 when all holds.
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { startChromium, pressKey, typeText, waitFor, saveShot } = require('./cdp.cjs');

const [zip, stand, runtimeDir, outDir, x86Stand] = process.argv.slice(2);
const learner = { id: 's-1042', name: 'Иванова, Мария', shown: 'Иванова Мария' };

// Each stand's three trials (right by its row check), a wrong and a right answer from the
// hidden value of the variant, as the pupil types them.
const stands = {
    spectrolab: {
        rows: [['1', '1', '2,75', '550'], ['1', '2', '5,5', '550'], ['2', '1', '1,375', '550']],
        hidden: (key, variant) => {
            const m = key.match(new RegExp(`Вариант +${variant}: λ = (\\d+) нм`));
            return m && { wave: +m[1] };
        },
        wrong: (h) => [String(h.wave + 100), '1'],
        right: (h) => [String(h.wave), '1'],
    },
    focuslab: {
        rows: [['4', '4', '2', '50'], ['3', '6', '2', '50'], ['6', '3', '2', '50']],
        hidden: (key, variant) => {
            const m = key.match(new RegExp(`Вариант +${variant}: F = (\\d+),(\\d) см`));
            return m && { mm: +m[1] * 10 + +m[2] };
        },
        wrong: (h) => [comma((h.mm + 10) / 10, 1), '0,02', comma(1000 / h.mm, 2), '0,01'],
        right: (h) => [comma(h.mm / 10, 1), '0,02', comma(1000 / h.mm, 2), '0,01'],
    },
}[stand];

function comma(value, places) {
    return value.toFixed(places).replace('.', ',');
}

// A SCORM 1.2 timespan (HH[HH]:MM:SS[.SS]) in seconds; NaN for anything else.
function seconds(timespan) {
    const m = /^(\d{2,4}):([0-5]\d):([0-5]\d(?:\.\d{1,2})?)$/.exec(timespan || '');
    return m ? +m[1] * 3600 + +m[2] * 60 + +m[3] : NaN;
}

function log(text) {
    console.log(`scorm course ${stand}: ${text}`);
}

// The lesson code as the program puts it (separators dropped, upper case, Cyrillic look-alikes
// read as Latin).
function canonical(code) {
    const cyrillic = 'АВЕЁКМНОРСТУХ', latin = 'ABEEKMHOPCTYX';
    return [...code.replace(/[\s.-]/g, '').toUpperCase()]
        .map((c) => (cyrillic.includes(c) ? latin[cyrillic.indexOf(c)] : c)).join('');
}

// The variant of a learner in a course: 1 + the 64-bit FNV-1a of "<stand>:<code>:<id>" mod 40.
function courseVariant(code, id) {
    let h = 0xcbf29ce484222325n;
    for (const byte of Buffer.from(`${stand}:${code}:${id}`, 'utf8')) {
        h ^= BigInt(byte);
        h = (h * 0x100000001b3n) & 0xffffffffffffffffn;
    }
    return Number(h % 40n) + 1;
}

// The course system's server: the player, the run-time, the unpacked package under course/, the
// last accepted commit as the next session's data (`cmi`), and the commits (`commit`, refused
// with error 101 for `commit?refuse`).
function courseServer(hostPage, runtime, course) {
    const state = { commits: [], refused: 0, kept: {}, missing: [], wasmType: 'application/wasm' };
    const types = { '.html': 'text/html', '.js': 'text/javascript', '.png': 'image/png', '.xml': 'application/xml' };
    const server = http.createServer((req, res) => {
        const url = new URL(req.url, 'http://x');
        if (req.method === 'POST' && url.pathname === '/commit') {
            let body = '';
            req.on('data', (chunk) => { body += chunk; });
            req.on('end', () => {
                const refuse = url.search === '?refuse';
                let answer = { result: false, errorCode: 101 };
                if (refuse) {
                    ++state.refused;
                } else {
                    try {
                        state.kept = JSON.parse(body);
                        state.commits.push(state.kept);
                        answer = { result: true, errorCode: 0 };
                    } catch (e) {
                        state.missing.push(`a commit that is no JSON: ${body.slice(0, 80)}`);
                    }
                }
                res.writeHead(200, { 'Content-Type': 'application/json' });
                res.end(JSON.stringify(answer));
            });
            return;
        }
        if (url.pathname === '/cmi') {
            res.writeHead(200, { 'Content-Type': 'application/json' });
            res.end(JSON.stringify(state.kept));
            return;
        }
        let file = null;
        if (url.pathname === '/host.html') file = hostPage;
        else if (url.pathname === '/scorm12.js') file = path.join(runtime, 'scorm12.js');
        else if (url.pathname.startsWith('/course/')) {
            file = path.join(course, decodeURIComponent(url.pathname.slice('/course/'.length)));
            if (!file.startsWith(course + path.sep)) file = null;
        }
        if (!file || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
            // The browser asks for the site's icon by itself; anything else is the pages' own.
            if (url.pathname !== '/favicon.ico') state.missing.push(url.pathname);
            res.writeHead(404);
            res.end();
            return;
        }
        const type = path.extname(file) === '.wasm' ? state.wasmType : types[path.extname(file)];
        res.writeHead(200, { 'Content-Type': type || 'application/octet-stream' });
        fs.createReadStream(file).pipe(res);
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
        const { port } = server.address();
        resolve({ state, url: (file) => `http://127.0.0.1:${port}/${file}`,
                  close: () => new Promise((r) => { server.close(() => r()); server.closeAllConnections(); }) });
    }));
}

// The screen readers' copy of the stand in the player's frame: every element with its role,
// name, own text and centre in the player's page.
const mirrorScript = `(() => {
    const frame = document.getElementById('sco');
    const d = frame && frame.contentDocument;
    const m = d && d.getElementById('lab-access-mirror');
    if (!m) return null;
    const f = frame.getBoundingClientRect();
    return [...m.querySelectorAll('*')].map((e) => {
        const r = e.getBoundingClientRect();
        return { role: e.getAttribute('role') || '', name: e.getAttribute('aria-label') || '',
                 text: e.childElementCount ? '' : e.textContent, live: e.hasAttribute('aria-live'),
                 x: f.left + r.left + r.width / 2, y: f.top + r.top + r.height / 2 };
    });
})()`;

// One browser's session of the course: the player opened at `file` in a fresh Chromium.
async function openCourse(server, file) {
    const tab = await startChromium();
    const opened = Date.now();
    const { page } = tab;
    await page('Emulation.setDeviceMetricsOverride', { width: 1280, height: 1024, deviceScaleFactor: 1, mobile: false });
    await page('Page.navigate', { url: server.url(file) });
    const evaluate = async (expression) =>
        (await page('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true })).result.value;
    const mirror = async () => {
        try {
            return (await evaluate(mirrorScript)) || [];
        } catch (e) {
            return [];  // the page is being replaced
        }
    };
    const find = async (role, name) => (await mirror()).find((e) => e.role === role && (name instanceof RegExp ? name.test(e.name) : e.name === name));
    const click = async (e) => {
        for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased'])
            await page('Input.dispatchMouseEvent', { type, x: e.x, y: e.y, button: 'left', buttons: type === 'mousePressed' ? 1 : 0, clickCount: 1 });
    };
    const key = (name, code) => pressKey(page, name, code);
    const type = (text) => typeText(page, text);
    // The grid's cells, a row of them for each trial (the last column, the program's own
    // check of the row, left out).
    const cells = async () => {
        const all = (await mirror()).filter((e) => e.role === 'gridcell');
        const width = stands.rows[0].length + 1;
        const rows = [];
        for (let i = 0; i + width <= all.length; i += width) rows.push(all.slice(i, i + width - 1));
        return rows;
    };
    // What the player read of the manifest and the course's data, once it has.
    const ready = () => waitFor(60, async () => {
        try {
            return await evaluate('window.hostReady');
        } catch (e) {
            return null;
        }
    });
    return { tab, opened, page, evaluate, mirror, find, click, key, type, cells, ready };
}

async function main() {
    fs.mkdirSync(outDir, { recursive: true });
    const course = fs.mkdtempSync(path.join(os.tmpdir(), 'lab-scorm-'));
    execFileSync('unzip', ['-q', zip, '-d', course]);
    const server = await courseServer(path.join(__dirname, 'scorm-host.html'), runtimeDir, course);
    const { state } = server;
    let session = null;
    const errors = [];
    const end = async () => {
        if (session) {
            errors.push(...session.tab.errors);
            await session.tab.close();
            session = null;
        }
    };
    const finish = async (code) => {
        await end();
        await server.close();
        fs.rmSync(course, { recursive: true, force: true });
        process.exit(code);
    };
    const fail = async (text) => {
        if (session) await saveShot(session.page, path.join(outDir, `${stand}-failed.png`)).catch(() => {});
        log(text);
        return finish(1);
    };
    try {
        // The first session: the start, three trials, a wrong and a right answer.
        session = await openCourse(server, 'host.html');
        const host = await session.ready();
        if (!host) return fail('the player did not read the manifest');
        const code = canonical(host.launchData);
        const variant = courseVariant(code, learner.id);
        const lessonWindow = await waitFor(180, () => session.find('region', /урок/));
        if (!lessonWindow) return fail(`no lesson window within 180 s: ${JSON.stringify(await session.mirror()).slice(0, 400)}`);
        const expectedTitle = `урок ${code} · ${learner.shown} · вариант ${variant}`;
        if (!lessonWindow.name.endsWith(expectedTitle)) return fail(`the window is «${lessonWindow.name}», not «… ${expectedTitle}»`);
        if (await session.find('textbox', 'Фамилия и имя')) return fail('the start form was shown');
        const started = await session.evaluate('[API.isInitialized(), API.cmi.core.lesson_status]');
        if (!started[0] || started[1] !== 'incomplete')
            return fail(`the run-time is ${started[0] ? '' : 'not '}initialised with the status «${started[1]}»`);
        log(`launched ${host.launch} with the code ${host.launchData}: «${lessonWindow.name}», no start form, status incomplete`);

        const key = execFileSync(x86Stand, ['--key', code], { encoding: 'utf8', env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
        const hidden = stands.hidden(key, variant);
        if (!hidden) return fail(`variant ${variant} is not in the key of ${code}`);

        await session.click(await session.find('button', 'Измерения'));
        const grid = await waitFor(30, async () => ((await session.cells()).length >= 3 ? session.cells() : null));
        if (!grid) return fail('no table of trials on «Измерения»');
        for (let r = 0; r < stands.rows.length; r++) {
            for (let c = 0; c < stands.rows[r].length; c++) {
                await session.click(grid[r][c]);
                await session.type(stands.rows[r][c]);
            }
        }
        const answerFields = (await session.mirror()).filter((e) => e.role === 'textbox' &&
            /^(Длина волны|Фокусное расстояние|Оптическая сила|Абсолютная погрешность)/.test(e.name));
        if (answerFields.length !== stands.right({ wave: 0, mm: 10 }).length)
            return fail(`the answer fields are ${JSON.stringify(answerFields.map((e) => e.name))}`);
        const answer = async (values) => {
            for (let i = 0; i < values.length; i++) {
                await session.click(answerFields[i]);
                await session.key('End', 35);
                for (let n = 0; n < 12; n++) await session.key('Backspace', 8);
                await session.type(values[i]);
            }
            await session.click(await session.find('button', 'Проверить'));
        };
        const verdict = (text) => waitFor(30, async () => (await session.mirror()).find((e) => e.live && e.text === text));
        // A commit the course holds, with the status and the score asked for.
        const committed = (status, score) => waitFor(30, () => {
            const core = state.kept.cmi?.core;
            return core && core.lesson_status === status && String(core.score?.raw) === String(score) ? state.kept : null;
        });

        await answer(stands.wrong(hidden));
        if (!(await verdict('Неверно !'))) return fail('no «Неверно !» for the wrong answer');
        if (!(await committed('failed', 30)))
            return fail(`the course holds no "failed" with 30 after the wrong answer: ${JSON.stringify(state.kept.cmi?.core)}`);
        log('the wrong answer: «Неверно !», the course holds failed with the score 30');

        await answer(stands.right(hidden));
        if (!(await verdict('Верно !'))) return fail(`no «Верно !» for the right answer ${stands.right(hidden).join(' ')}`);
        if (!(await committed('passed', 90)))
            return fail(`the course holds no "passed" with 90 after the right second try: ${JSON.stringify(state.kept.cmi?.core)}`);
        // The run-time's data model as it renders it for a commit (its interactions can be
        // written, not read, through the API).
        const cmi = await session.evaluate('JSON.stringify(API.renderCMIToJSONObject())');
        const model = JSON.parse(cmi);
        const c = model.cmi || model;
        const interactions = Object.values(c.interactions?.childArray || c.interactions || {});
        const runtime = { status: c.core.lesson_status, raw: c.core.score.raw, min: c.core.score.min, max: c.core.score.max,
                          exit: c.core.exit, sessionTime: c.core.session_time, suspendData: c.suspend_data,
                          interactions: interactions.map((i) => ({ id: i.id, type: i.type, response: i.student_response,
                                                                    result: i.result, time: i.time })) };
        fs.writeFileSync(path.join(outDir, `${stand}-cmi.json`), JSON.stringify(model, null, 1));
        log(`the run-time holds: lesson_status ${runtime.status}, score.raw ${runtime.raw} (${runtime.min}..${runtime.max}), ` +
            `exit ${runtime.exit}, session_time ${runtime.sessionTime}, suspend_data ${runtime.suspendData.length} characters, ` +
            `interactions ${JSON.stringify(runtime.interactions)}`);
        const record = JSON.parse(runtime.suspendData);
        const rightLine = stands.right(hidden);
        const problems = [
            runtime.status === 'passed' && runtime.raw === '90' && runtime.min === '0' && runtime.max === '100' || 'status or score',
            runtime.exit === 'suspend' || 'exit',
            seconds(runtime.sessionTime) > 0 && seconds(runtime.sessionTime) <= (Date.now() - session.opened) / 1000 || 'session time',
            runtime.interactions.length === 2 || 'number of interactions',
            runtime.interactions.map((i) => `${i.id} ${i.type} ${i.result}`).join(', ') === 'check1 fill-in wrong, check2 fill-in correct' || 'interactions',
            /^\d\d:\d\d:\d\d$/.test(runtime.interactions[1]?.time) || 'interaction time',
            rightLine.every((v, i) => i % 2 === 1 || runtime.interactions[1]?.response.includes(v)) || 'the response',
            JSON.stringify(record.rows.slice(0, 3)) === JSON.stringify(stands.rows) || 'the rows in suspend_data',
            record.tries === 2 && record.right === true && record.code === code && record.variant === variant || 'the record',
            JSON.stringify(state.kept.cmi.suspend_data) === JSON.stringify(runtime.suspendData) || 'the committed suspend_data',
        ].filter((p) => p !== true);
        if (problems.length) return fail(`the run-time's values are wrong: ${problems.join('; ')}`);

        // The page's end finishes the session: a last commit with the session's time.
        const before = state.commits.length;
        await session.page('Page.navigate', { url: 'about:blank' });
        const last = await waitFor(20, () => (state.commits.length > before ? state.commits[state.commits.length - 1] : null));
        if (!last) return fail('leaving the page committed nothing');
        log(`leaving the page: ${state.commits.length - before} commit(s), the last with session_time ${last.cmi.core.session_time}, ` +
            `${state.commits.length} accepted in all`);
        await end();

        // A new browser, nothing in its storage: the course's data alone brings the work back.
        state.wasmType = 'application/octet-stream';
        session = await openCourse(server, 'host.html');
        if (!(await session.ready())?.resumed) return fail('the player did not resume');
        const back = await waitFor(180, async () => {
            const rows = await session.cells();
            return rows.length >= 3 && JSON.stringify(rows.slice(0, 3).map((r) => r.map((e) => e.name))) === JSON.stringify(stands.rows) ? rows : null;
        });
        if (!back) return fail(`the table did not come back from suspend_data: ${JSON.stringify((await session.mirror()).filter((e) => e.role === "gridcell" || e.role === "textbox"))}`);
        const answersBack = (await session.mirror()).filter((e) => e.role === 'textbox' && e.name !== 'Вывод').map((e) => e.text);
        if (JSON.stringify(answersBack) !== JSON.stringify(stands.right(hidden)))
            return fail(`the answer came back as ${JSON.stringify(answersBack)}`);
        const storage = await session.evaluate("Object.keys(document.getElementById('sco').contentWindow.localStorage).length");
        log(`a new browser (${storage} item(s) in its storage, all written since), the program served as application/octet-stream: ` +
            'the three trials and the answer are back on «Измерения»');
        await end();

        // The course that refuses every commit: the lesson goes on, its refusal is one line.
        state.wasmType = 'application/wasm';
        session = await openCourse(server, 'host.html?refuse');
        const refusedAt = state.refused;
        const again = await waitFor(180, async () => ((await session.cells()).length >= 3 ? session.find('textbox', 'Вывод') : null));
        if (!again) return fail('the lesson did not open in the refusing course');
        await session.click(again);
        await session.type('Найдено.');
        const saveLine = await waitFor(30, async () => (await session.mirror()).find((e) => /^Курс не принял запись: ошибка 101/.test(e.text)));
        if (!saveLine) return fail(`no line of the refused record: ${JSON.stringify((await session.mirror()).map((e) => e.text).filter(Boolean))}`);
        log(`a record the course refused: «${saveLine.text}»`);
        await session.click(await session.find('button', 'Проверить'));
        if (!(await verdict('Верно !'))) return fail('no verdict in the refusing course');
        const reportLine = await waitFor(30, async () => (await session.mirror()).find((e) => /^Курс не принял результат проверки: ошибка 101/.test(e.text)));
        if (!reportLine) return fail('no line of the refused check');
        const lines = (await session.mirror()).filter((e) => /^Курс не/.test(e.text));
        if (lines.length !== 1 || lines[0].text.includes('\n')) return fail(`not one line of the course: ${JSON.stringify(lines.map((e) => e.text))}`);
        log(`a check the course refused: «Верно !» and «${reportLine.text}» (${state.refused - refusedAt} commits refused)`);
        await saveShot(session.page, path.join(outDir, `${stand}-refused.png`));
        await end();

        if (state.missing.length) return fail(`the package lacks what its pages asked for: ${state.missing.join(', ')}`);
        if (errors.length) return fail(`errors in the pages: ${errors.join('; ')}`);
        log('all held');
        return finish(0);
    } catch (e) {
        return fail(`failed: ${e.stack || e.message}`);
    }
}

main();
