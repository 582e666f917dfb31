// Plays the page in Debian's headless Chromium as a phone would (390 x 844 at pixel ratio 3,
// touch) and checks what a player meets: the start menu draws without an error, a tap on PLAY
// starts the tutorial with its sound, taps on the centre tile at its moments are judged, two
// fingers at once reach the game, the finished tutorial's high score is still there after a
// reload, a hidden tab pauses the game, the browser's output latency reaches the game's clock,
// and the installed page works offline. The game is read through window.tessellonHook.
//   node web/test/check.cjs URL OUTPUT_FOLDER
// Needs puppeteer-core in $TESSELLON_WEB_CACHE/node (scripts/install-web-deps.sh).
const fs = require('fs');
const path = require('path');
const os = require('os');

const cache = process.env.TESSELLON_WEB_CACHE ||
  path.join(process.env.XDG_CACHE_HOME || path.join(os.homedir(), '.cache'), 'tessellon-web');
const puppeteer = require(path.join(cache, 'node', 'node_modules', 'puppeteer-core'));

const [url, outDir] = process.argv.slice(2);
if (!url || !outDir) {
  console.error('usage: node check.cjs URL OUTPUT_FOLDER');
  process.exit(2);
}
fs.mkdirSync(outDir, {recursive: true});

const phone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
// Where a point of the game's 1080 x 1920 canvas lands in the letterboxed viewport.
function toViewport(x, y) {
  const scale = Math.min(phone.width / 1080, phone.height / 1920);
  return {
    x: (phone.width - 1080 * scale) / 2 + x * scale,
    y: (phone.height - 1920 * scale) / 2 + y * scale,
  };
}

const failures = [];
let passed = 0;
function check(ok, what) {
  console.log((ok ? 'ok: ' : 'FAILED: ') + what);
  if (ok) passed += 1;
  else failures.push(what);
  return ok;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function waitFor(predicate, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await predicate()) return true;
    await sleep(100);
  }
  return predicate();
}

// Counts the distinct colours of the canvas's pixels: a blank canvas has one.
async function canvasColours(page) {
  return page.evaluate(() => {
    const source = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = 108;
    copy.height = 192;
    const ctx = copy.getContext('2d');
    ctx.drawImage(source, 0, 0, copy.width, copy.height);
    const data = ctx.getImageData(0, 0, copy.width, copy.height).data;
    const colours = new Set();
    for (let i = 0; i < data.length; i += 4) {
      colours.add((data[i] >> 4) << 8 | (data[i + 1] >> 4) << 4 | (data[i + 2] >> 4));
    }
    return colours.size;
  });
}

// The game as the page's test hook shows it.
class Hook {
  constructor(page) {
    this.page = page;
    this.seen = 0;  // events before this index were read
  }
  // The latest frame and every event since the last call.
  async read() {
    const {frame, events, total} = await this.page.evaluate((from) => {
      const hook = window.tessellonHook || {events: [], total: 0, frame: null};
      const first = hook.total - hook.events.length;  // the number of the first event kept
      return {frame: hook.frame, events: hook.events.slice(Math.max(0, from - first)), total: hook.total};
    }, this.seen);
    this.seen = total;
    return {frame, events};
  }
  // Forgets what was read (after a reload).
  reset() {
    this.seen = 0;
  }
  // The page's clock (performance.now, ms) against this process's wall clock (ms).
  async pageClock() {
    const origin = await this.page.evaluate(() => performance.timeOrigin);
    return (pageMs) => origin + pageMs;
  }
}

// CSS pixels of the page per canvas pixel (what the game measures touches in).
async function cssPerPixel(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return canvas.getBoundingClientRect().width / canvas.width;
  });
}

// Taps the centre tile at each of its moments until `wanted` taps were judged good. Returns
// the verdicts of the centre tile and the events seen on the way.
async function playTutorial(page, hook, wanted, onFirstSuccess) {
  const toWall = await hook.pageClock();
  const scale = await cssPerPixel(page);
  const verdicts = [];
  const seen = [];
  let pending = null;  // the target waiting for its tap
  // A touch is judged against the frame that takes it in, whose time span must hold the
  // moment; it reaches the game later than it is sent (it waits for a busy frame to end). The
  // lead starts at 40 ms and learns from each judged error.
  let leadMs = 40;
  const end = Date.now() + 90000;
  while (Date.now() < end && verdicts.filter((v) => v.kind === 'success').length < wanted) {
    const {frame, events} = await hook.read();
    seen.push(...events);
    for (const e of events) {
      if (e.event === 'target' && e.x === 1 && e.y === 1) pending = e;
      if (e.event === 'verdict' && e.x === 1 && e.y === 1) {
        verdicts.push(e);
        if (e.kind === 'success') leadMs = Math.min(120, Math.max(0, leadMs + 0.7 * e.delta * 1000));
        if (e.kind === 'failed') leadMs = Math.min(120, leadMs + 40);
        if (e.kind === 'success' && verdicts.filter((v) => v.kind === 'success').length === 1) {
          await onFirstSuccess();
        }
      }
    }
    if (pending && frame) {
      const due = toWall(frame.wallMs + (pending.moment - frame.time) * 1000) - leadMs;
      const target = pending;
      pending = null;
      await sleep(Math.max(0, due - Date.now()));
      await page.touchscreen.tap(target.screenX * scale, target.screenY * scale);
    }
    await sleep(20);
  }
  return {verdicts, seen};
}

// Both fingers down in one touch event, then both up, as a phone sends two fingers that land
// together. DevTools' touch input would split them into one event per finger, and on a busy
// machine a frame can run between the two; the page's own events keep them in one.
async function twoFingerTap(page, a, b) {
  await page.evaluate((a, b) => {
    const canvas = document.getElementById('canvas');
    const finger = (identifier, p) => new Touch({
      identifier, target: canvas, clientX: p.x, clientY: p.y, pageX: p.x, pageY: p.y,
      screenX: p.x, screenY: p.y, radiusX: 5, radiusY: 5, force: 1,
    });
    const both = [finger(101, a), finger(102, b)];
    const send = (type, touches) => canvas.dispatchEvent(new TouchEvent(type, {
      touches, targetTouches: touches, changedTouches: both, bubbles: true, cancelable: true,
    }));
    send('touchstart', both);
    send('touchend', []);
  }, a, b);
}

(async () => {
  const args = ['--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true, args});
  const log = [];
  const errors = [];
  let expectErrors = false;  // while the server is away on purpose
  try {
    const page = await browser.newPage();
    page.on('console', (message) => {
      log.push(`${message.type()}: ${message.text()}`);
      if (message.type() === 'error' && !expectErrors) errors.push(message.text());
    });
    page.on('pageerror', (error) => errors.push(String(error)));
    page.on('requestfailed', (request) => {
      if (!expectErrors) errors.push(`${request.url()}: ${request.failure().errorText}`);
    });
    page.on('response', (response) => {
      if (response.status() >= 400) errors.push(`${response.url()}: HTTP ${response.status()}`);
    });
    await page.emulate({userAgent: await browser.userAgent(), viewport: phone});
    // The check reads the canvas back after it was shown: WebGL must keep its drawing buffer.
    await page.evaluateOnNewDocument(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, attributes) {
        if (type === 'webgl' || type === 'webgl2') {
          attributes = Object.assign({}, attributes, {preserveDrawingBuffer: true});
        }
        return getContext.call(this, type, attributes);
      };
    });
    const hook = new Hook(page);
    await page.goto(url, {waitUntil: 'load'});

    const started = () => log.some((line) => /Drawing with the/.test(line));
    check(await waitFor(started, 60), 'the game started and opened its renderer');
    await sleep(2000);
    await page.screenshot({path: path.join(outDir, 'start-menu.png')});
    const colours = await canvasColours(page);
    check(colours > 3, `the start menu is drawn (${colours} colours on the canvas)`);
    const frameMs = await page.evaluate(() => new Promise((resolve) => {
      let frames = 0;
      const start = performance.now();
      function tick() {
        if (++frames === 60) resolve((performance.now() - start) / 60);
        else requestAnimationFrame(tick);
      }
      requestAnimationFrame(tick);
    }));
    console.log(`frame time: ${frameMs.toFixed(1)} ms`);
    check(errors.length === 0, 'no error in the console before the first tap');
    const first = await hook.read();
    check(first.frame && first.frame.highScore === null && first.frame.tutorial,
      'a first start has no high score and plays the tutorial');

    const play = toViewport(540, 960 + 120);
    await page.touchscreen.tap(play.x, play.y);
    const tutorialStarted = await waitFor(async () => {
      const {events} = await hook.read();
      first.events.push(...events);
      return first.events.some((e) => e.event === 'game_started');
    }, 20);
    check(tutorialStarted, 'a tap on PLAY starts the tutorial');
    const audio = await page.evaluate(() =>
      window.Module && Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none');
    check(audio === 'running', `the sound runs after the first tap (audio context: ${audio})`);

    // While the tutorial waits after its first good tap, two fingers land on the tiles left
    // and right of the centre at once: both touches reach the game, and both tiles are judged
    // in the same frame (a tile without a target is a wrong tap; the tutorial ignores it then).
    const scale = await cssPerPixel(page);
    const grid = first.events.filter((e) => e.event === 'tiles').pop();
    const tileAt = (x, y) => {
      const tile = grid && grid.tiles.find((t) => t.x === x && t.y === y);
      return tile ? {x: tile.screenX * scale, y: tile.screenY * scale} : null;
    };
    check(grid && tileAt(0, 1) && tileAt(2, 1), 'the hook shows where the tiles are');
    let twoFingers = false;
    const {verdicts, seen} = await playTutorial(page, hook, 4, async () => {
      twoFingers = true;
      await twoFingerTap(page, tileAt(0, 1), tileAt(2, 1));
    });
    fs.writeFileSync(path.join(outDir, 'tutorial-events.json'), JSON.stringify(seen, null, 1));
    await page.screenshot({path: path.join(outDir, 'tutorial.png')});
    const good = verdicts.filter((v) => v.kind === 'success');
    check(good.length === 4, `the centre tile's taps were judged: ${verdicts.map((v) =>
      v.kind + (v.delta !== null ? ` ${(v.delta * 1000).toFixed(0)} ms` : '')).join(', ')}`);
    const touches = seen.filter((e) => e.event === 'touch');
    const pair = touches.filter((t, i) => touches.some((u, j) => j !== i && u.frame === t.frame));
    const onTile = (t, x, y) => {
      const tile = grid.tiles.find((g) => g.x === x && g.y === y);
      return Math.abs(t.x - tile.screenX) < 3 && Math.abs(t.y - tile.screenY) < 3;
    };
    const fingersOk = twoFingers && pair.length === 2 && onTile(pair[0], 0, 1) && onTile(pair[1], 2, 1);
    // On a failure every touch the game took in is listed (frame, x, y), to tell a lost finger
    // from two fingers taken in over two frames.
    const touchList = (list) => JSON.stringify(list.map((t) => [t.frame, Math.round(t.x), Math.round(t.y)]));
    check(fingersOk, `two fingers at once reach the game's touches (${fingersOk
      ? JSON.stringify(pair.map((t) => [Math.round(t.x), Math.round(t.y)]))
      : `all touches: ${touchList(touches)}`})`);
    const pairFrame = pair.length ? pair[0].frame : -1;
    const sides = seen.filter((e) => e.event === 'verdict' && e.frame === pairFrame && e.y === 1 && e.x !== 1);
    check(sides.length === 2 && sides[0].x !== sides[1].x,
      `both tiles under them are judged in that frame (${sides.map((v) => `${v.x},${v.y} ${v.kind}`).join('; ')})`);

    // The tutorial ends as a finished level; its score becomes the saved high score.
    const savesBefore = await page.evaluate(() => Module.tessellonSaves || 0);
    let finishedHigh = null;
    const finished = await waitFor(async () => {
      const {frame, events} = await hook.read();
      seen.push(...events);
      if (frame && frame.highScore !== null && seen.some((e) => e.event === 'game_finished')) {
        finishedHigh = frame.highScore;
      }
      return finishedHigh !== null;
    }, 30);
    check(finished && finishedHigh > 0, `the finished tutorial set a high score (${finishedHigh})`);
    check(await waitFor(() => page.evaluate((before) =>
      (Module.tessellonSaves || 0) > before && !Module.tessellonSaving(), savesBefore), 10),
      'the save reached the browser\'s storage');
    check(errors.length === 0, 'no error in the console while playing');

    await page.reload({waitUntil: 'load'});
    hook.reset();
    const reloaded = await waitFor(async () => {
      const {frame} = await hook.read();
      return frame && frame.frame > 30 ? frame : null;
    }, 60);
    const after = (await hook.read()).frame;
    check(reloaded && after && after.highScore === finishedHigh && !after.tutorial,
      `after a reload the high score is ${after && after.highScore} (tutorial: ${after && after.tutorial})`);
    // The score panel of the next level shows it.
    await page.touchscreen.tap(play.x, play.y);
    const levelStarted = await waitFor(async () => {
      const {events} = await hook.read();
      return events.some((e) => e.event === 'game_started' && e.level === '2');
    }, 20);
    check(levelStarted, 'PLAY now starts the first level');
    await sleep(1500);
    await page.screenshot({path: path.join(outDir, 'high-score.png')});

    // A hidden tab pauses the game as a locked phone does, and showing it resumes.
    const pauses = [];
    const readPauses = async () => {
      const {events} = await hook.read();
      pauses.push(...events.filter((e) => e.event === 'pause').map((e) => e.paused));
    };
    await readPauses();
    const other = await browser.newPage();
    await other.bringToFront();
    let hidden = await page.evaluate(() => document.visibilityState);
    if (hidden !== 'hidden') {
      // This browser keeps a tab in the background visible: tell the page as a browser would.
      await page.evaluate(() => {
        Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});
        Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
        document.dispatchEvent(new Event('visibilitychange'));
      });
      hidden = 'hidden (told by the check)';
    }
    await sleep(500);
    await readPauses();
    const pausedWhileHidden = pauses.length === 1 && pauses[0] === true;
    await page.bringToFront();
    await other.close();
    await page.evaluate(() => {
      if (Object.getOwnPropertyDescriptor(document, 'hidden')) {
        delete document.visibilityState;
        delete document.hidden;
        document.dispatchEvent(new Event('visibilitychange'));
      }
    });
    await waitFor(async () => {
      await readPauses();
      return pauses.length >= 2;
    }, 10);
    const resumed = (await hook.read()).frame;
    check(pausedWhileHidden && pauses.length === 2 && pauses[1] === false && resumed && !resumed.paused,
      `a hidden tab pauses the game and showing it resumes (${hidden}; notices: ${JSON.stringify(pauses)})`);

    // The heard-position clock uses the latency the browser reports for its sound output.
    const reported = await page.evaluate(() => {
      const context = Module.SDL2.audioContext;
      const seconds = (v) => (typeof v === 'number' && isFinite(v) && v > 0 ? v : 0);
      return {base: context.baseLatency, output: context.outputLatency,
        ms: 1000 * (seconds(context.baseLatency) + seconds(context.outputLatency))};
    });
    await sleep(1200);  // the game reads it again at most once a second
    const used = (await hook.read()).frame.outputLatencyMs;
    check(Math.abs(used - reported.ms) < 0.5,
      `the game's clock uses the browser's output latency: ${used.toFixed(1)} ms ` +
      `(baseLatency ${reported.base}, outputLatency ${reported.output})`);
    check(errors.length === 0, 'no error in the console');

    // Installable: the manifest parses and names PNG icons of the sizes it states.
    const install = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      const manifest = await (await fetch(link.href)).json();
      const icons = [];
      for (const icon of manifest.icons || []) {
        const response = await fetch(new URL(icon.src, link.href));
        const bytes = new Uint8Array(await response.arrayBuffer());
        icons.push({src: icon.src, sizes: icon.sizes, type: icon.type, head: Array.from(bytes.slice(0, 24))});
      }
      return {name: manifest.name, display: manifest.display, icons};
    });
    const pngSize = (head) => {
      const signature = [137, 80, 78, 71, 13, 10, 26, 10];
      if (!signature.every((b, i) => head[i] === b)) return null;
      const word = (at) => ((head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]) >>> 0;
      return `${word(16)}x${word(20)}`;
    };
    const icons = install.icons.map((icon) => `${icon.src} ${icon.sizes}: ${pngSize(icon.head)}`);
    check(install.name === 'Tessellon' && install.icons.length >= 2 &&
      install.icons.every((icon) => icon.type === 'image/png' && pngSize(icon.head) === icon.sizes) &&
      install.icons.some((icon) => icon.sizes === '512x512'),
      `the manifest parses and its icons are PNGs of their sizes (${icons.join(', ')})`);

    // Offline: once the service worker keeps the page, it loads with the server gone.
    const kept = await waitFor(() => page.evaluate(() => !!navigator.serviceWorker.controller), 30);
    check(kept, 'the service worker keeps the page');
    const server = Number(process.env.TESSELLON_CHECK_SERVER_PID || 0);
    expectErrors = true;  // the browser's own update check of the worker fails from now on
    let gone = true;
    if (server) {
      process.kill(server);
      gone = check(await waitFor(() => fetch(url).then(() => false, () => true), 10), 'the server is down');
    } else {
      await page.setOfflineMode(true);
    }
    if (gone) {
      await page.reload({waitUntil: 'load'});
      hook.reset();
      const offline = await waitFor(async () => {
        const {frame} = await hook.read();
        return frame && frame.frame > 30;
      }, 60);
      const offlineFrame = (await hook.read()).frame;
      await page.screenshot({path: path.join(outDir, 'offline.png')});
      check(offline && offlineFrame.highScore === finishedHigh && colours > 3 && (await canvasColours(page)) > 3,
        `with the server ${server ? 'stopped' : 'unreachable'} the page loads and runs again (high score ${offlineFrame && offlineFrame.highScore})`);
    }
  } finally {
    fs.writeFileSync(path.join(outDir, 'console.log'), log.join('\n') + '\n');
    if (errors.length) console.log('console errors:\n  ' + errors.join('\n  '));
    await browser.close();
  }
  console.log(`check: ${passed} passed, ${failures.length} failed`);
  process.exit(failures.length === 0 ? 0 : 1);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
