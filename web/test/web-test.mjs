// The page test behind `./run web-test`: Debian's chromium, headless with WebGL 2 on SwiftShader, driven
// through the DevTools protocol. It plays the page as a phone would (touch only) and checks what a
// player sees, then runs a scripted seeded game and checks its summary.
//
//   node web-test.mjs URL      (URL: where build-web/ is served, e.g. http://127.0.0.1:8034/)
import puppeteer from "puppeteer-core";

const base = process.argv[2] || "http://127.0.0.1:8034/";
const chromium = process.env.KOSMARA_CHROMIUM || "/usr/bin/chromium";
// The shipped controls sit at fixed pixels of a 1920x1080 screen: a 960x540 page at two device pixels
// per CSS pixel gives the canvas exactly that.
const viewport = {width: 960, height: 540, deviceScaleFactor: 2, hasTouch: true};
const px = v => v / viewport.deviceScaleFactor;  // canvas pixels to CSS pixels

let failures = 0;
function check(ok, what, detail = "") {
    console.log(`${ok ? "ok  " : "FAIL"} ${what}${detail ? ": " + detail : ""}`);
    if (!ok) failures++;
}
const sleep = ms => new Promise(r => setTimeout(r, ms));

const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // chromium refuses root otherwise
const browser = await puppeteer.launch({executablePath: chromium, headless: true, args, protocolTimeout: 600000});

// A page with its console collected: lines, errors (a missing favicon aside) and a wait for a line.
async function openPage(url) {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    const log = {lines: [], errors: [], waiters: []};
    page.on("console", m => {
        const text = m.text();
        log.lines.push(text);
        if (m.type() === "error") log.errors.push(text);
        for (const w of [...log.waiters])
            if (w.test(text)) {
                log.waiters.splice(log.waiters.indexOf(w), 1);
                w.resolve(text);
            }
    });
    page.on("pageerror", e => log.errors.push("page error: " + e.message));
    log.waitFor = (test, ms) => {
        const found = log.lines.find(test);
        if (found) return Promise.resolve(found);
        return new Promise((resolve, reject) => {
            const w = {test, resolve};
            log.waiters.push(w);
            setTimeout(() => reject(new Error("timed out waiting for " + test)), ms);
        });
    };
    const started = Date.now();
    await page.goto(url);
    return {page, log, started};
}

// The share of pixels that are neither black nor one flat colour, from a screenshot decoded in the page.
async function detailOf(page) {
    const png = await page.screenshot({encoding: "base64"});
    return page.evaluate(async data => {
        const img = new Image();
        img.src = "data:image/png;base64," + data;
        await img.decode();
        const c = document.createElement("canvas");
        c.width = img.width;
        c.height = img.height;
        const g = c.getContext("2d");
        g.drawImage(img, 0, 0);
        const d = g.getImageData(0, 0, c.width, c.height).data;
        let lit = 0;
        const colours = new Set();
        for (let i = 0; i < d.length; i += 4) {
            if (d[i] + d[i + 1] + d[i + 2] > 60) lit++;
            colours.add((d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | d[i + 2] >> 4);
        }
        return {lit: lit / (d.length / 4), colours: colours.size};
    }, png);
}

// Touches through the protocol, so two fingers can be down at once (ids tell them apart).
// One protocol session per page: the browser keeps the fingers that are down per session.
const sessions = new Map();
async function touch(page, type, points) {
    if (!sessions.has(page)) sessions.set(page, await page.target().createCDPSession());
    await sessions.get(page).send("Input.dispatchTouchEvent", {
        type,
        touchPoints: points.map(([x, y, id]) => ({x: px(x), y: px(y), id, radiusX: 4, radiusY: 4, force: 1})),
    });
}

// The player's craft in the newest scene dump the page wrote (dump=1): its world position and forward.
async function playerPose(page) {
    return page.evaluate(() => {
        const FS = Module.FS;
        const names = FS.readdir("/tmp").filter(n => /^scene-\d+\.\d+\.json$/.test(n)).sort();
        if (!names.length) return null;
        const dump = JSON.parse(FS.readFile("/tmp/" + names[names.length - 1], {encoding: "utf8"}));
        const objects = dump.objects || [];
        const player = objects.find(o => o.tag === "Player" && o.activeInHierarchy);
        return player ? {time: dump.time, rotation: player.rotation} : null;
    });
}

// "[  31.50s] hud: Kills 2  Score 500  Armor 200" -> {t, kills, score}.
function hudOf(line) {
    const m = /^\[\s*([\d.]+)s\] hud: Kills (\d+)\s+Score (\d+)/.exec(line);
    return m && {t: Number(m[1]), kills: Number(m[2]), score: Number(m[3])};
}

try {
    // ---- Play by touch
    // SwiftShader draws a 1920x1080 canvas at a few frames a second here: at 20 simulated frames per
    // second the 30 game seconds below pass in a few minutes.
    const {page, log, started} = await openPage(base + "?dump=1&fps=20");
    await page.waitForFunction("window.kosmaraFirstFrameMs !== undefined", {timeout: 60000});
    const firstFrame = await page.evaluate("window.kosmaraFirstFrameMs");
    console.log(`time to first frame: ${Math.round(firstFrame)} ms after navigation (${Date.now() - started} ms wall)`);
    await sleep(1000);
    const menu = await detailOf(page);
    check(menu.lit > 0.01 && menu.colours > 8, "the menu draws", `${(menu.lit * 100).toFixed(1)}% lit, ${menu.colours} colours`);

    // "Mission 1" is the menu's first button, centred at (960, 345) of the 1920x1080 layout.
    await touch(page, "touchStart", [[960, 345, 1]]);
    await sleep(100);
    await touch(page, "touchEnd", []);
    const firstHud = await log.waitFor(t => hudOf(t) !== null, 120000).catch(() => null);
    check(firstHud !== null, "a touch tap on Mission 1 starts the mission", firstHud || "no HUD line");
    const missionStart = firstHud ? hudOf(firstHud).t - 5 : 0;

    // Touch drag on the stick (area 40,680 360x360): hold it right for two seconds.
    await sleep(3000);
    const before = await playerPose(page);
    await touch(page, "touchStart", [[220, 860, 2]]);
    for (let x = 220; x <= 390; x += 34) {
        await touch(page, "touchMove", [[x, 860, 2]]);
        await sleep(30);
    }
    await sleep(6000);
    const during = await playerPose(page);
    await touch(page, "touchEnd", []);
    // The angle between the two orientations (quaternions x, y, z, w).
    const angle = before && during ? 2 * Math.acos(Math.min(1, Math.abs(
        before.rotation.reduce((sum, v, i) => sum + v * during.rotation[i], 0)))) * 180 / Math.PI : 0;
    check(angle > 10, "a touch drag on the stick turns the craft",
          before && during ? `${angle.toFixed(1)} degrees from ${before.time} s to ${during.time} s` : "no player in the dumps");

    // The Fire button (area 1560,620 240x240), held for a second.
    const shotsBefore = log.lines.length;
    await touch(page, "touchStart", [[1680, 740, 3]]);
    await sleep(1500);
    await touch(page, "touchEnd", []);
    const fired = await page.evaluate(() => {
        const FS = Module.FS;
        const names = FS.readdir("/tmp").filter(n => /^scene-\d+\.\d+\.json$/.test(n)).sort();
        const text = FS.readFile("/tmp/" + names[names.length - 1], {encoding: "utf8"});
        return (text.match(/"name": ?"[^"]*(Bullet|Missile|Projectile|Rocket|Shot)[^"]*"/gi) || []).length;
    });
    check(fired > 0, "the Fire button fires", `${fired} shots in the scene`);

    // The HUD after 30 game seconds of the mission.
    const late = await log.waitFor(t => { const h = hudOf(t); return h && h.t >= missionStart + 30; }, 400000).catch(() => null);
    check(late !== null, "the HUD shows kills and score after 30 game seconds", late || "no HUD line");
    check(log.errors.length === 0, "no errors on the console while playing", log.errors.slice(0, 3).join(" | "));
    await page.close();

    // ---- A scripted seeded run, headless in the page
    const run = await openPage(base + "?mode=play&mission=Mission1&seed=7&seconds=30");
    await run.log.waitFor(t => t.startsWith("kosmara: exit"), 300000);
    const out = run.log.lines.join("\n");
    const exit = /kosmara: exit (\d+)/.exec(out);
    const summaryAt = out.indexOf("summary: {");
    let summary = null;
    if (summaryAt >= 0) {
        const text = out.slice(summaryAt + "summary: ".length);
        try { summary = JSON.parse(text.slice(0, text.indexOf("\n}") + 2)); } catch { summary = null; }
    }
    check(exit && exit[1] === "0", "the scripted run exits with 0", exit ? exit[0] : "no exit line");
    check(summary && summary.errors === 0 && /^[0-9a-f]{16}$/.test(summary.stateHash) &&
          summary.mission === "Mission1", "the scripted run prints a summary without errors",
          summary ? `hash ${summary.stateHash}, ${summary.frames} frames in ${summary.wallSeconds.toFixed(2)} s` : "no summary");
    check(run.log.errors.length === 0, "no errors on the console in the scripted run", run.log.errors.slice(0, 3).join(" | "));
} catch (e) {
    check(false, "the page test ran to its end", e.message);
} finally {
    await browser.close();
}
console.log(failures ? `web-test: ${failures} check(s) failed` : "web-test: every check passed");
process.exit(failures ? 1 : 0);
