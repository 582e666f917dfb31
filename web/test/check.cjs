// Opens the page in Debian's headless Chromium as a phone would (390 x 844 at pixel ratio 3,
// touch), and checks what a player sees first: the start menu draws, nothing is reported as an
// error, and a tap on PLAY starts the tutorial.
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
function check(ok, what) {
  console.log((ok ? 'ok: ' : 'FAILED: ') + what);
  if (!ok) failures.push(what);
}

async function waitFor(predicate, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (predicate()) return true;
    await new Promise((resolve) => setTimeout(resolve, 100));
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

(async () => {
  const args = ['--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true, args});
  const log = [];
  const errors = [];
  try {
    const page = await browser.newPage();
    page.on('console', (message) => {
      log.push(`${message.type()}: ${message.text()}`);
      if (message.type() === 'error') errors.push(message.text());
    });
    page.on('pageerror', (error) => errors.push(String(error)));
    page.on('requestfailed', (request) => errors.push(`${request.url()}: ${request.failure().errorText}`));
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
    await page.goto(url, {waitUntil: 'load'});

    const menuDrawn = await waitFor(() => log.some((line) => /Drawing with the/.test(line)), 60);
    check(menuDrawn, 'the game started and opened its renderer');
    await new Promise((resolve) => setTimeout(resolve, 2000));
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

    const play = toViewport(540, 960 + 120);
    await page.touchscreen.tap(play.x, play.y);
    const started = await waitFor(() => log.some((line) => /"event":"game_started"/.test(line)), 20);
    check(started, 'a tap on PLAY starts a level');
    const audio = await page.evaluate(() =>
      window.Module && Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none');
    check(audio === 'running', `the sound runs after the first tap (audio context: ${audio})`);
    await new Promise((resolve) => setTimeout(resolve, 2000));
    await page.screenshot({path: path.join(outDir, 'tutorial.png')});
    check(errors.length === 0, 'no error in the console');
  } finally {
    fs.writeFileSync(path.join(outDir, 'console.log'), log.join('\n') + '\n');
    if (errors.length) console.log('console errors:\n  ' + errors.join('\n  '));
    await browser.close();
  }
  process.exit(failures.length === 0 ? 0 : 1);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
