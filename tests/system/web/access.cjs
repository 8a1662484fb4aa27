// node access.cjs <pages dir> <stand> <out dir> <scenecompare> <Linux pages dir>
// What a screen reader hears of <stand>.html, read from Chromium's own accessibility tree
// (DevTools' Accessibility.getFullAXTree) in Debian's headless Chromium (cdp.cjs):
// - the window is a region named by its title, placed where the window is drawn; the page
//   buttons, and on «Эксперимент» the stand's controls, are there with their roles and names;
// - the scene control dragged as on Linux (<stand>-4-dragged.txt; the scene then equals the
//   Linux build's pixel for pixel) gives the slider the value the stand's read-out shows, as
//   its aria-valuetext («λ = … нм», «расстояние … см») and aria-valuenow;
// - the keyboard's focus stays on the canvas, which names the focused control as its active
//   descendant: Tab moves it to the next control, and the copy of each lies exactly inside the
//   yellow focus frame the stand draws around it; a reader that moves the focus to a copy moves
//   the stand's focus there, the page's focus goes back to the canvas and the next Tab goes on
//   from that control;
// - a wrong answer typed and «Проверить» activated as a reader activates a button puts «Неверно
//   !» into an assertive live region; reset and checked again, it is spoken again (the region's
//   text set anew, seen by a mutation observer);
// - the page shows the same pixels with the copy as without it.
// Every wait polls with a deadline. Exit code 0 when all holds.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { openPage, waitFor, decodePng, compareShot, saveShot } = require('./cdp.cjs');
const { readGeometry } = require('./pupil.cjs');

const [pagesDir, stand, outDir, scenecompare, linuxPages] = process.argv.slice(2);
const { scenes, buttonRow, experimentButton } = readGeometry(linuxPages);
const pageButtons = ['Заставка', 'Ход работы', 'Эксперимент', 'Калькулятор', 'Закрыть'];

// Each stand's controls on «Эксперимент» as a reader must find them, its slider's value as the
// read-out field shows it, and the answer field a wrong answer is typed into.
const stands = {
    spectrolab: {
        controls: [['slider', /^Курсор длины волны/], ['spinbutton', /постоянн.* решетки/i],
                   ['listbox', /^Максимумы$/], ['textbox', /^Ответ: длина световой волны/],
                   ['button', /^Проверить$/]],
        slider: /^Курсор длины волны/,
        readout: /^Длина волны, нм$/,
        valueText: (readout) => `λ = ${readout} нм`,
        answer: /^Ответ: длина световой волны/,
    },
    focuslab: {
        controls: [['slider', /^Ползунок расстояния/], ['slider', /^Линейка/],
                   ['textbox', /^Расстояние до предмета d, см$/],
                   ['textbox', /^Ответ: фокусное расстояние/], ['button', /^Проверить$/]],
        slider: /^Ползунок расстояния/,
        readout: /^Расстояние до предмета d, см$/,
        valueText: (readout) => `расстояние ${readout} см`,
        answer: /^Ответ: фокусное расстояние/,
    },
}[stand];

function log(text) {
    console.log(`web access ${stand}: ${text}`);
}

// Counts every text a live region of the copy takes on: a region emptied and set again to the
// same text counts again, one set twice within one task of the page does not.
const liveObserver = `(() => {
    const mirror = document.getElementById('lab-access-mirror');
    const last = new WeakMap();
    window.labSpoken = [];
    new MutationObserver(() => {
        for (const e of mirror.querySelectorAll('[aria-live]')) {
            const text = e.textContent;
            if (text !== (last.get(e) || '')) {
                if (text) window.labSpoken.push(text);
                last.set(e, text);
            }
        }
    }).observe(mirror, { subtree: true, childList: true, characterData: true, attributes: true });
    return true;
})()`;

async function main() {
    fs.mkdirSync(outDir, { recursive: true });
    let opened;
    const finish = async (code) => {
        if (opened) await opened.close();
        process.exit(code);
    };
    const fail = (text) => {
        log(text);
        return finish(1);
    };
    try {
        opened = await openPage(pagesDir, `${stand}.html`);
        const { page, evaluate, errors } = opened;
        const shot = (name) => saveShot(page, path.join(outDir, `${stand}-${name}.png`));
        let last = null;
        const compare = (reference, rect, file, diff) => compareShot(scenecompare, reference, rect, file, diff);
        const locate = (name, seconds) => waitFor(seconds, async () => {
            await page('Input.dispatchMouseEvent', { type: 'mouseMoved', x: 0, y: 0 });
            last = compare(path.join(linuxPages, `${stand}-1-title.png`), buttonRow, await shot(name),
                           path.join(outDir, `${stand}-${name}-diff.png`));
            const m = last.text.match(/found at (\d+),(\d+)/) ||
                      last.text.match(/best placement (\d+),(\d+) \(\d+ of \d+ rows equal\), (\d+) pixels differ/);
            if (!m || (m[3] !== undefined && +m[3] > 20)) return null;
            return { x: +m[1] - buttonRow[0], y: +m[2] - buttonRow[1] };
        });
        const sameScene = async (name, reference) => {
            const same = await waitFor(60, async () => {
                last = compare(reference, scenes[stand], await shot(name), path.join(outDir, `${stand}-${name}-diff.png`));
                return last.same;
            });
            log(`${name}: ${last.text}`);
            return same;
        };
        const mouse = (type, found, [x, y]) => page('Input.dispatchMouseEvent',
            { type, x: found.x + x, y: found.y + y, button: type === 'mouseMoved' ? 'none' : 'left',
              buttons: type === 'mouseReleased' ? 0 : 1, clickCount: 1 });
        const key = async (name, code, text = undefined) => {
            const k = { key: name, code: /^[0-9]$/.test(name) ? `Digit${name}` : name === ',' ? 'Comma' : name,
                        windowsVirtualKeyCode: code };
            await page('Input.dispatchKeyEvent', { type: 'keyDown', ...k, text });
            await page('Input.dispatchKeyEvent', { type: 'keyUp', ...k });
        };

        // The page's accessibility tree as a reader gets it: every node that is not ignored,
        // with its role, name, value, properties, text (its own and its descendants' static
        // texts) and the DOM node behind it.
        await page('Accessibility.enable');
        await page('DOM.enable');
        const tree = async () => {
            const { nodes } = await page('Accessibility.getFullAXTree');
            const byId = new Map(nodes.map((n) => [n.nodeId, n]));
            const textOf = (n) => (n.role?.value === 'StaticText' ? n.name?.value || '' :
                (n.childIds || []).map((c) => byId.get(c)).filter(Boolean).map(textOf).join(''));
            return nodes.filter((n) => !n.ignored).map((n) => ({
                role: n.role?.value, name: n.name?.value || '', value: n.value?.value,
                props: Object.fromEntries((n.properties || []).map((p) => [p.name, p.value.value !== undefined ? p.value.value : p.value.relatedNodes])),
                text: textOf(n), dom: n.backendDOMNodeId,
            }));
        };
        // Runs `fn` (a function's source) on the DOM element behind an accessibility node.
        const onElement = async (node, fn) => {
            const { object } = await page('DOM.resolveNode', { backendNodeId: node.dom });
            const r = await page('Runtime.callFunctionOn', { objectId: object.objectId, functionDeclaration: fn, returnByValue: true });
            return r.result.value;
        };
        const rectOf = (node) => onElement(node, 'function () { const r = this.getBoundingClientRect(); return [r.left + scrollX, r.top + scrollY, r.width, r.height]; }');
        const find = (nodes, role, name) => nodes.find((n) => n.role === role && (name instanceof RegExp ? name.test(n.name) : n.name === name));
        // The node the reader hears as focused: the canvas holds the page's focus and names the
        // control's copy as its active descendant.
        const focusedControl = async () => {
            const nodes = await tree();
            const canvas = nodes.find((n) => n.props.focused === true && n.role !== 'RootWebArea');
            const ref = canvas && canvas.props.activedescendant;
            if (!canvas || canvas.role !== 'application' || !ref || !ref.length) return null;
            return nodes.find((n) => n.dom === ref[0].backendDOMNodeId) || null;
        };

        const found = await locate('title', 180);
        if (!found) return fail(`no window within 180 s: ${last && last.text} ${errors.join('; ')}`);
        const title = decodePng(fs.readFileSync(path.join(linuxPages, `${stand}-1-title.png`)));
        const pageTitle = await evaluate('document.title');
        const region = await waitFor(30, async () => find(await tree(), 'region', pageTitle));
        if (!region) return fail(`no region named «${pageTitle}» for the window`);
        const regionRect = await rectOf(region);
        const expectRect = [found.x, found.y, title.width, title.height];
        if (regionRect.some((v, i) => Math.abs(v - expectRect[i]) > 1))
            return fail(`the window's copy is at ${regionRect}, the window at ${expectRect}`);
        log(`the window is a region «${pageTitle}» at ${regionRect}, where it is drawn`);

        await evaluate(liveObserver);
        await page('Input.dispatchMouseEvent', { type: 'mouseMoved', x: found.x + experimentButton[0], y: found.y + experimentButton[1] });
        await mouse('mousePressed', found, experimentButton);
        await mouse('mouseReleased', found, experimentButton);
        if (!(await sameScene('experiment', path.join(linuxPages, `${stand}-3-experiment.png`)))) return finish(1);

        // The controls with their roles and names; the page buttons are buttons.
        let nodes = await waitFor(30, async () => {
            const n = await tree();
            return stands.controls.every(([role, name]) => find(n, role, name)) ? n : null;
        });
        if (!nodes) {
            const n = await tree();
            const missing = stands.controls.filter(([role, name]) => !find(n, role, name));
            return fail(`not in the tree: ${missing.map(([r, n]) => `${r} ${n}`).join(', ')}`);
        }
        for (const name of pageButtons)
            if (!find(nodes, 'button', name)) return fail(`no button «${name}»`);
        for (const [role, name] of stands.controls) {
            const r = await rectOf(find(nodes, role, name));
            if (r[2] <= 0 || r[3] <= 0 || r[0] < found.x || r[1] < found.y ||
                r[0] + r[2] > found.x + title.width || r[1] + r[3] > found.y + title.height)
                return fail(`the ${role} ${name} is placed at ${r}, outside the window`);
        }
        log(`the controls are there: ${stands.controls.map(([r, n]) => `${r} «${find(nodes, r, n).name}»`).join(', ')}`);

        // The drag, and the slider's value after it as the read-out shows it.
        const sliderText = async () => {
            const n = await tree();
            const s = find(n, 'slider', stands.slider), r = find(n, 'textbox', stands.readout);
            return { slider: s, readout: r && r.text, valueText: s && await onElement(s, 'function () { return this.getAttribute("aria-valuetext"); }') };
        };
        const before = await sliderText();
        const [fx, fy, tx, ty] = fs.readFileSync(path.join(linuxPages, `${stand}-4-dragged.txt`), 'utf8')
            .trim().split(/\s+/).map(Number);
        await page('Input.dispatchMouseEvent', { type: 'mouseMoved', x: found.x + fx, y: found.y + fy });
        await mouse('mousePressed', found, [fx, fy]);
        await mouse('mouseMoved', found, [tx, ty]);
        await mouse('mouseReleased', found, [tx, ty]);
        if (!(await sameScene('dragged', path.join(linuxPages, `${stand}-4-dragged.png`)))) return finish(1);
        let after = null;
        const agreed = await waitFor(10, async () => {
            after = await sliderText();
            return after.readout && after.readout !== before.readout &&
                   after.valueText === stands.valueText(after.readout) &&
                   after.slider.value === Number(after.readout.replace(',', '.'));
        });
        if (!agreed)
            return fail(`after the drag the read-out shows «${after.readout}» (before «${before.readout}»), ` +
                        `the slider says «${after.valueText}», value ${after.slider && after.slider.value}`);
        log(`after the drag the slider «${after.slider.name}» says «${after.valueText}» (value ${after.slider.value}, ` +
            `${after.slider.props.valuemin}–${after.slider.props.valuemax}), as the read-out «${after.readout}»`);

        // Tab moves the reader's focus with the stand's: each control's copy lies inside the
        // yellow frame drawn around it.
        const framed = async (node) => {
            const [x, y, w, h] = (await rectOf(node)).map(Math.round);
            const png = decodePng(fs.readFileSync(await shot('focus')));
            const yellow = (px, py) => { const [r, g, b] = png.at(px, py); return r === 255 && g === 214 && b === 0; };
            const edge = [];
            for (let px = x - 3; px <= x + w + 2; px++) edge.push([px, y - 3], [px, y + h + 2]);
            for (let py = y - 3; py <= y + h + 2; py++) edge.push([x - 3, py], [x + w + 2, py]);
            return edge.every(([px, py]) => yellow(px, py));
        };
        const tabbed = [];
        for (let i = 0; i < 2; i++) {
            const was = await focusedControl();
            await key('Tab', 9);
            let now = null;
            const moved = await waitFor(10, async () => {
                now = await focusedControl();
                return now && (!was || now.dom !== was.dom) && (await framed(now));
            });
            if (!moved)
                return fail(`Tab did not move the reader's focus to the framed control: from ${was && `${was.role} «${was.name}»`} ` +
                            `to ${now && `${now.role} «${now.name}»`}`);
            tabbed.push(`${now.role} «${now.name}»`);
        }
        log(`Tab moves the focus the reader hears, framed on the canvas: ${tabbed.join(', then ')}`);

        // A reader's move of the focus to the answer field's copy: the stand's focus follows,
        // the page's focus is back on the canvas, and Tab goes on from the field.
        nodes = await tree();
        const answer = find(nodes, 'textbox', stands.answer);
        await onElement(answer, 'function () { this.focus(); }');
        const onAnswer = await waitFor(10, async () => {
            const f = await focusedControl();
            return f && f.dom === answer.dom && (await evaluate('document.activeElement.tagName')) === 'CANVAS';
        });
        if (!onAnswer) return fail('a reader\'s focus on the answer field\'s copy did not reach the stand\'s field');
        await key('Tab', 9);
        const next = await waitFor(10, async () => {
            const f = await focusedControl();
            return f && f.dom !== answer.dom && (await framed(f)) ? f : null;
        });
        if (!next) return fail('Tab after a reader\'s focus on the answer field did not move on');
        log(`a reader's focus on «${answer.name}» moves the stand's focus there; Tab goes on to ${next.role} «${next.name}»`);

        // A wrong answer (the read-out's value and a digit more) typed into the field, checked
        // through the button's copy as a reader activates it: «Неверно !» in a live region; reset
        // and checked again, spoken again.
        const check = async () => {
            const n = await tree();
            await onElement(find(n, 'textbox', stands.answer), 'function () { this.focus(); }');
            if (!(await waitFor(10, async () => (await focusedControl())?.dom === find(n, 'textbox', stands.answer).dom)))
                return 'the answer field did not take the focus';
            for (const c of `${after.readout}1`) await key(c, c === ',' ? 188 : c.charCodeAt(0), c);
            const typed = await waitFor(10, async () => find(await tree(), 'textbox', stands.answer).text === `${after.readout}1`);
            if (!typed) return 'the typed answer did not reach the field';
            await onElement(find(await tree(), 'button', /^Проверить$/), 'function () { this.click(); }');
            return null;
        };
        const spoken = (count) => waitFor(10, async () => {
            const said = await evaluate('window.labSpoken.filter((t) => t.startsWith("Неверно !"))');
            const live = (await tree()).find((n) => n.props.live === 'assertive' && n.text.startsWith('Неверно !'));
            return said.length === count && live ? live : null;
        });
        let problem = await check();
        if (problem) return fail(problem);
        let live = await spoken(1);
        if (!live) return fail(`no «Неверно !» in a live region after «Проверить»: spoken ${await evaluate('JSON.stringify(window.labSpoken)')}`);
        log(`«Проверить» with a wrong answer: ${live.role} (live ${live.props.live}) «${live.text}»`);
        await onElement(find(await tree(), 'button', /^Сброс$/), 'function () { this.click(); }');
        if (!(await waitFor(10, async () => find(await tree(), 'button', /^Проверить$/)))) return fail('«Сброс» did not reset the check');
        problem = await check();
        if (problem) return fail(problem);
        live = await spoken(2);
        if (!live) return fail(`the second «Неверно !» was not spoken again: spoken ${await evaluate('JSON.stringify(window.labSpoken)')}`);
        log(`checked again: «${live.text}» spoken again (${await evaluate('window.labSpoken.length')} texts of live regions)`);

        // The copy adds no pixel: the page with it and without it, taken in turns until two
        // follow each other with nothing drawn between them. The focus goes to the button
        // first, so that no caret blinks.
        await onElement(find(await tree(), 'button', /^Сброс$/), 'function () { this.focus(); }');
        const mirrorShown = (on) => evaluate(`document.getElementById('lab-access-mirror').style.display = '${on ? '' : 'none'}'`);
        let differ = -1;
        const same = await waitFor(30, async () => {
            const a = decodePng(fs.readFileSync(await shot('with-copy')));
            await mirrorShown(false);
            const b = decodePng(fs.readFileSync(await shot('without-copy')));
            await mirrorShown(true);
            differ = 0;
            for (let y = 0; y < a.height; y++)
                for (let x = 0; x < a.width; x++)
                    if (a.at(x, y).some((v, i) => v !== b.at(x, y)[i])) ++differ;
            return differ === 0;
        });
        if (!same) return fail(`the copy changes ${differ} pixels of the page`);
        log('the page shows the same pixels with the copy and without it');

        if (errors.length) return fail(`errors in the page: ${errors.join('; ')}`);
        const stats = await evaluate("document.getElementById('lab-access-mirror').labStats");
        log(`all held (${stats.objects} objects in the copy, ${stats.syncs} updates)`);
        return finish(0);
    } catch (e) {
        return fail(`failed: ${e.stack || e.message}`);
    }
}

main();
