// The converter page's worker: quilconv's module, off the page's main thread.
// Each request brings the chosen files and quilconv's options; the files go
// into an empty folder of the module's memory file system, where the module
// finds the picture (and a .SCR's .PAL) by name.
"use strict";

importScripts("quilconv.js");

const moduleReady = createQuilconv({
  print: () => {},
  printErr: (line) => console.warn(line),
});

function resetFolder(FS) {
  const folder = "/pictures";
  try {
    for (const name of FS.readdir(folder)) {
      if (name !== "." && name !== "..") FS.unlink(folder + "/" + name);
    }
  } catch (missing) {
    FS.mkdir(folder);
  }
  FS.chdir(folder);
}

function convert(module, request) {
  const { FS } = module;
  resetFolder(FS);
  for (const file of request.files) FS.writeFile(file.name, new Uint8Array(file.bytes));
  const joined = new TextEncoder().encode(request.args.map((a) => a + "\0").join(""));
  const argsPtr = module._malloc(joined.length + 1);
  module.HEAPU8.set(joined, argsPtr);
  const nameBytes = new TextEncoder().encode(request.picture + "\0");
  const namePtr = module._malloc(nameBytes.length);
  module.HEAPU8.set(nameBytes, namePtr);
  const started = performance.now();
  let status;
  try {
    status = module._quilconvPage(argsPtr, joined.length, namePtr, request.utf8Copy ? 1 : 0);
  } finally {
    module._free(argsPtr);
    module._free(namePtr);
  }
  const millis = performance.now() - started;
  const copy = (ptr, size) => module.HEAPU8.slice(ptr, ptr + size);
  const text = copy(module._quilconvPageText(), module._quilconvPageTextSize());
  const preview = copy(module._quilconvPagePreview(), module._quilconvPagePreviewSize());
  return {
    id: request.id,
    status,
    millis,
    message: module.UTF8ToString(module._quilconvPageMessage()),
    fileName: module.UTF8ToString(module._quilconvPageFileName()),
    text,
    preview,
  };
}

moduleReady.then(
  (module) => {
    self.onmessage = (event) => {
      let reply;
      try {
        reply = convert(module, event.data);
      } catch (error) {
        reply = { id: event.data.id, status: -1, message: "the converter stopped: " + error };
      }
      const transfer = reply.text ? [reply.text.buffer, reply.preview.buffer] : [];
      self.postMessage(reply, transfer);
    };
    self.postMessage({ ready: true });
  },
  (error) => self.postMessage({ ready: false, message: "the converter could not start: " + error }),
);
