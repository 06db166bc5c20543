// What the page tests share: a static server for build/web/ on 127.0.0.1,
// Debian's chromium headless through puppeteer-core, the pictures they
// convert (made from the sample picture), and the native programs' runs.
import { execFileSync } from "node:child_process";
import { createRequire } from "node:module";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const webDir = process.env.QUIL_WEB_DIR ?? path.join(root, "build/web");
export const nativeDir = process.env.QUIL_NATIVE_DIR ?? path.join(root, "build/dev/programs");
// puppeteer-core is installed apart from the sources (scripts/test_pages.sh).
const modules = process.env.QUIL_TEST_MODULES ?? path.join(root, "build/web-tests");
const puppeteer = (await import(createRequire(path.join(modules, "package.json")).resolve("puppeteer-core"))).default;

const kTypes = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm" };

// Serves the folder on a free port of 127.0.0.1 until closed.
export async function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname).replace(/^\/$/, "/index.html");
    const file = path.join(folder, path.normalize(name));
    if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": kTypes[path.extname(file)] ?? "application/octet-stream" });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((r) => server.close(r)) };
}

export async function launchBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "quil-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: process.env.QUIL_CHROMIUM ?? "/usr/bin/chromium",
    headless: true,
    userDataDir: profile,
    protocolTimeout: 120_000,
    // As root chromium needs --no-sandbox; the rest keep it off the network.
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage"],
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

export function temporaryFolder(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `quil-${name}-`));
}

// The sample picture as RGB bytes, 320 x 200.
function sampleRgb() {
  const pixels = fs.readFileSync(path.join(root, "sample/QUILTON.SCR"));
  const palette = fs.readFileSync(path.join(root, "sample/QUILTON.PAL"));
  const rgb = Buffer.alloc(320 * 200 * 3);
  for (let i = 0; i < 320 * 200; ++i) {
    for (let c = 0; c < 3; ++c) {
      const v = palette[pixels[i] * 3 + c];
      rgb[i * 3 + c] = (v << 2) | (v >> 4);
    }
  }
  return rgb;
}

// The sample picture in every format the importer reads, in `folder`:
// [{name, files: [names]}], the picture's name first.
export function makePictures(folder) {
  const ppm = path.join(folder, "sample.ppm");
  fs.writeFileSync(ppm, Buffer.concat([Buffer.from("P6\n320 200\n255\n"), sampleRgb()]));
  const convert = (args) => execFileSync("convert", args, { cwd: folder, stdio: "pipe" });
  convert(["sample.ppm", "-colors", "256", "PNG8:sample.png"]);
  convert(["sample.ppm", "-colors", "200", "sample.gif"]);
  convert(["sample.ppm", "-type", "TrueColor", "BMP3:sample.bmp"]);
  convert(["sample.ppm", "-colors", "256", "sample.pcx"]);
  // A photograph's shape and size: fitted to the screen, reduced by libimagequant.
  convert(["sample.ppm", "-resize", "1024x683!", "-quality", "88", "photo.jpg"]);
  fs.copyFileSync(path.join(root, "sample/QUILTON.SCR"), path.join(folder, "SAMPLE.SCR"));
  fs.copyFileSync(path.join(root, "sample/QUILTON.PAL"), path.join(folder, "SAMPLE.PAL"));
  fs.copyFileSync(path.join(root, "sample/QUILTON.SCR"), path.join(folder, "LONE.SCR"));  // no .PAL beside it
  // Cut short in the middle of its pixels.
  const png = fs.readFileSync(path.join(folder, "sample.png"));
  fs.writeFileSync(path.join(folder, "broken.png"), png.subarray(0, Math.floor(png.length / 2)));
  return [
    { name: "sample.png", files: ["sample.png"] },
    { name: "sample.gif", files: ["sample.gif"] },
    { name: "sample.bmp", files: ["sample.bmp"] },
    { name: "sample.pcx", files: ["sample.pcx"] },
    { name: "photo.jpg", files: ["photo.jpg"] },
    { name: "SAMPLE.SCR", files: ["SAMPLE.SCR", "SAMPLE.PAL"] },
  ];
}

// Native quilconv in `folder` on one picture: {status, text, preview, stderr}.
export function nativeQuilconv(folder, picture, options) {
  const out = path.join(folder, "native-out");
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(out);
  const args = [picture, ...options, "-o", path.join(out, "out.ans"), "--preview", path.join(out, "out.png")];
  try {
    execFileSync(path.join(nativeDir, "quilconv"), args, { cwd: folder, stdio: "pipe" });
  } catch (failure) {
    return { status: failure.status, stderr: failure.stderr.toString() };
  }
  return {
    status: 0,
    text: fs.readFileSync(path.join(out, "out.ans")),
    preview: fs.readFileSync(path.join(out, "out.png")),
  };
}

// Native quilpc, headless, on a script in a drive folder; returns the status.
export function nativeQuilpc(drive, script) {
  const file = path.join(drive, "..", path.basename(drive) + "-road.txt");
  fs.writeFileSync(file, script);
  try {
    execFileSync(path.join(nativeDir, "quilpc"), ["--headless", "--script", file, "--drive", drive], { stdio: "pipe" });
    return 0;
  } catch (failure) {
    return failure.status;
  }
}

// Waits until `check` gives a true value, at most `seconds`.
export async function until(check, seconds, what) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`gave up after ${seconds} s waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}
