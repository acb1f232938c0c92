// The page test behind `./run web-test`: Debian's chromium, headless with WebGL 2 on SwiftShader, driven
// through the DevTools protocol. It plays the page as a phone would (touch only) and checks what a
// player sees, then runs a scripted seeded game and checks its summary.
//
//   node web-test.mjs URL      (URL: where build-web/ is served, e.g. http://127.0.0.1:8034/)
//   KOSMARA_NATIVE_HASH=H      the desktop's state hash of `play --mission Mission1 --seed 7 --seconds 30`
import puppeteer from "puppeteer-core";

const base = process.argv[2] || "http://127.0.0.1:8034/";
const chromium = process.env.KOSMARA_CHROMIUM || "/usr/bin/chromium";
// A 640x360 page at two device pixels per CSS pixel: a 1280x720 canvas, which SwiftShader draws at a
// usable rate. The shipped controls sit at pixels of the 1920x1080 UI canvas, scaled to the screen.
const viewport = {width: 640, height: 360, deviceScaleFactor: 2, hasTouch: true};
const px = v => v * viewport.width / 1920;  // UI canvas pixels to CSS pixels

let failures = 0;
function check(ok, what, detail = "") {
    console.log(`${ok ? "ok  " : "FAIL"} ${what}${detail ? ": " + detail : ""}`);
    if (!ok) failures++;
}
// Every wait below is on the game's state (its game time, its lines, its scene dumps), never on the
// wall clock: under load the page draws only a few frames a second. These bound a wait that fails.
const kMinute = 60000;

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

// Touches through the protocol, so two fingers can be down at once (ids tell them apart): each event
// lists the fingers down after it. One protocol session per page: the browser keeps the fingers per session.
const sessions = new Map();
async function touch(page, type, points) {
    if (!sessions.has(page)) sessions.set(page, await page.target().createCDPSession());
    await sessions.get(page).send("Input.dispatchTouchEvent", {
        type,
        touchPoints: points.map(([x, y, id]) => ({x: px(x), y: px(y), id, radiusX: 4, radiusY: 4, force: 1})),
    });
}

// The newest scene dump the page wrote (dump=S): its game time, the player's rotation and the shots in
// flight (the gun's RayShot beams, the LaserBolt projectiles).
async function newestDump(page) {
    return page.evaluate(() => {
        const FS = Module.FS;
        const names = FS.readdir("/tmp").filter(n => /^scene-\d+\.\d+\.json$/.test(n)).sort();
        if (!names.length) return null;
        const text = FS.readFile("/tmp/" + names[names.length - 1], {encoding: "utf8"});
        const dump = JSON.parse(text);
        const objects = dump.objects || [];
        const player = objects.find(o => o.tag === "Player" && o.activeInHierarchy);
        return {time: dump.time, rotation: player ? player.rotation : null,
                shots: objects.filter(o => /^(RayShot|LaserBolt)$/.test(o.name) && o.activeInHierarchy).length};
    });
}

// Waits until the game has run to `t` game seconds (window.kosmaraGameTime, from its stamped lines).
async function untilGameTime(page, t, ms = 5 * kMinute) {
    await page.waitForFunction(t => window.kosmaraGameTime >= t, {timeout: ms, polling: 50}, t);
    return page.evaluate("window.kosmaraGameTime");
}

// The angle in degrees between two orientations (quaternions x, y, z, w).
function angleBetween(a, b) {
    const dot = a.reduce((sum, v, i) => sum + v * b[i], 0);
    return 2 * Math.acos(Math.min(1, Math.abs(dot))) * 180 / Math.PI;
}

// "[  31.50s] hud: Kills 2  Score 500  Armor 200" -> {t, kills, score}.
function hudOf(line) {
    const m = /^\[\s*([\d.]+)s\] hud: Kills (\d+)\s+Score (\d+)/.exec(line);
    return m && {t: Number(m[1]), kills: Number(m[2]), score: Number(m[3])};
}

try {
    // ---- Play by touch
    // hud=0.25: a stamped line every quarter game second, the clock the waits below read; dump=0.5: the
    // scene as JSON every half game second.
    const {page, log, started} = await openPage(base + "?dump=0.5&hud=0.25");
    await page.waitForFunction("window.kosmaraFirstFrameMs !== undefined", {timeout: kMinute});
    const firstFrame = await page.evaluate("window.kosmaraFirstFrameMs");
    console.log(`time to first frame: ${Math.round(firstFrame)} ms after navigation (${Date.now() - started} ms wall)`);
    let menu = {lit: 0, colours: 0};
    for (let t = 0.5; t <= 5 && !(menu.lit > 0.01 && menu.colours > 8); t += 0.5) {
        await untilGameTime(page, t);
        menu = await detailOf(page);
    }
    check(menu.lit > 0.01 && menu.colours > 8, "the menu draws", `${(menu.lit * 100).toFixed(1)}% lit, ${menu.colours} colours`);

    // "Mission 1" is the menu's first button, centred at (960, 345) of the 1920x1080 layout.
    let now = await page.evaluate("window.kosmaraGameTime");
    await touch(page, "touchStart", [[960, 345, 1]]);
    await untilGameTime(page, now + 0.25);
    await touch(page, "touchEnd", []);
    const firstHud = await log.waitFor(t => hudOf(t) !== null, 5 * kMinute).catch(() => null);
    check(firstHud !== null, "a touch tap on Mission 1 starts the mission", firstHud || "no HUD line");
    const missionStart = firstHud ? hudOf(firstHud).t : 0;

    // Two fingers, as on a phone: the stick (area 40,680 360x360) dragged right and held, then Fire
    // (area 1560,620 240x240) held with the other finger while the stick stays held.
    const dumpAfter = async t => {
        await untilGameTime(page, t);
        for (;;) {  // the dump of that time is written in the same frame as the line
            const d = await newestDump(page);
            if (d && d.time >= t - 0.5) return d;
            await untilGameTime(page, (await page.evaluate("window.kosmaraGameTime")) + 0.25);
        }
    };
    const before = await dumpAfter(missionStart + 2);
    const stick = [220, 860, 2], fire = [1680, 740, 3];
    await touch(page, "touchStart", [stick]);
    for (let x = 220; x <= 390; x += 34)
        await touch(page, "touchMove", [[x, 860, 2]]);
    const held = [390, 860, 2];
    now = await page.evaluate("window.kosmaraGameTime");
    await untilGameTime(page, now + 0.5);
    await touch(page, "touchStart", [held, fire]);
    const during = await dumpAfter(now + 2.5);
    check(before.rotation && during.rotation && angleBetween(before.rotation, during.rotation) > 10,
          "a touch drag on the stick turns the craft",
          before.rotation && during.rotation
              ? `${angleBetween(before.rotation, during.rotation).toFixed(1)} degrees from ${before.time} s to ${during.time} s`
              : "no player in the dumps");
    check(during.shots > before.shots, "the Fire button fires while the stick is held",
          `${before.shots} shots in the scene before, ${during.shots} while held`);
    // Fire lifted: the stick stays held and goes on turning the craft.
    await touch(page, "touchEnd", [held]);
    const afterFire = await dumpAfter(during.time + 1.5);
    check(afterFire.rotation && angleBetween(during.rotation, afterFire.rotation) > 5,
          "lifting Fire leaves the stick held",
          afterFire.rotation ? `${angleBetween(during.rotation, afterFire.rotation).toFixed(1)} degrees more` : "no player");
    await touch(page, "touchEnd", []);

    // The HUD after 30 game seconds of the mission, and the frame time meanwhile (a measurement).
    const drawn = await page.evaluate(() => [window.kosmaraFrames, performance.now()]);
    const late = await log.waitFor(t => { const h = hudOf(t); return h && h.t >= missionStart + 30; }, 10 * kMinute).catch(() => null);
    const drawnLate = await page.evaluate(() => [window.kosmaraFrames, performance.now()]);
    if (drawnLate[0] > drawn[0])
        console.log(`frame time in Mission1 at 1280x720: ${((drawnLate[1] - drawn[1]) / (drawnLate[0] - drawn[0])).toFixed(1)} ms ` +
                    `(${drawnLate[0] - drawn[0]} frames)`);
    check(late !== null, "the HUD shows kills and score after 30 game seconds", late || "no HUD line");
    check(log.errors.length === 0, "no errors on the console while playing", log.errors.slice(0, 3).join(" | "));
    await page.close();

    // ---- A scripted seeded run, headless in the page
    const run = await openPage(base + "?mode=play&mission=Mission1&seed=7&seconds=30");
    await run.log.waitFor(t => t.startsWith("kosmara: exit"), 5 * kMinute);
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
    // ./run web-test passes the desktop build's hash of the same run.
    const desktopHash = process.env.KOSMARA_NATIVE_HASH;
    if (desktopHash)
        check(summary && summary.stateHash === desktopHash, "the scripted run's state hash is the desktop build's",
              `page ${summary ? summary.stateHash : "none"}, desktop ${desktopHash}`);
    check(run.log.errors.length === 0, "no errors on the console in the scripted run", run.log.errors.slice(0, 3).join(" | "));
} catch (e) {
    check(false, "the page test ran to its end", e.message);
} finally {
    await browser.close();
}
console.log(failures ? `web-test: ${failures} check(s) failed` : "web-test: every check passed");
process.exit(failures ? 1 : 0);
