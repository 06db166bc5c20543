// Drive C: of the PC page: the folder /C of the module's file system,
// mounted over the browser's IndexedDB so that it survives a reload. What the
// PC writes is saved when the drive's files change (at the PC's keyboard
// waits, and every few seconds); what the person adds is saved at once.
"use strict";

class QuilDrive {
  constructor(folder) {
    this.folder = folder;
    this.module = null;
    this.saving = Promise.resolve();
    this.savedSignature = "";
    this.onChange = () => {};
    this.onTrouble = () => {};
  }

  // Mounts the folder and loads it from IndexedDB; before the PC starts.
  mount(module) {
    this.module = module;
    const { FS, IDBFS } = module;
    FS.mkdir(this.folder);
    FS.mount(IDBFS, {}, this.folder);
    return this.sync(true).then(() => {
      this.savedSignature = this.signature();
      this.onChange();
    });
  }

  sync(populate) {
    this.saving = this.saving.then(
      () => new Promise((resolve) => this.module.FS.syncfs(populate, (error) => {
        if (error) this.onTrouble("drive C: could not be " + (populate ? "loaded from" : "kept in") + " this browser's storage");
        resolve();
      })),
    );
    return this.saving;
  }

  // The files, sorted by name: [{name, size}].
  list() {
    const { FS } = this.module;
    return FS.readdir(this.folder)
      .filter((name) => name !== "." && name !== "..")
      .map((name) => ({ name, stat: FS.stat(this.folder + "/" + name) }))
      .filter((entry) => FS.isFile(entry.stat.mode))
      .map((entry) => ({ name: entry.name, size: entry.stat.size, time: entry.stat.mtime.getTime() }))
      .sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  }

  signature() {
    return this.list().map((f) => f.name + ":" + f.size + ":" + f.time).join("/");
  }

  // Saves and tells when the files changed since the last look.
  checkForChanges() {
    if (!this.module) return this.saving;
    const now = this.signature();
    if (now === this.savedSignature) return this.saving;
    this.savedSignature = now;
    this.onChange();
    return this.sync(false);
  }

  read(name) {
    if (!this.module) return Promise.reject(new Error("drive C: is not loaded yet"));
    try {
      return Promise.resolve(this.module.FS.readFile(this.folder + "/" + name));
    } catch (error) {
      return Promise.reject(new Error("C:\\" + name + " is not there"));
    }
  }

  // A name the PC can use: upper case, 8 characters and an extension of 3.
  static dosName(name) {
    const clean = (text, width) => text.toUpperCase().replace(/[^A-Z0-9!#$%&'()@^_`{}~-]/g, "_").slice(0, width);
    const dot = name.lastIndexOf(".");
    const stem = clean(dot > 0 ? name.slice(0, dot) : name, 8) || "FILE";
    const extension = dot > 0 ? clean(name.slice(dot + 1), 3) : "";
    return extension ? stem + "." + extension : stem;
  }

  remove(name) {
    this.module.FS.unlink(this.folder + "/" + name);
    return this.checkForChanges();
  }

  async add(fileList) {
    const added = [];
    for (const file of Array.from(fileList)) {
      const name = QuilDrive.dosName(file.name);
      this.module.FS.writeFile(this.folder + "/" + name, new Uint8Array(await file.arrayBuffer()));
      added.push(name);
    }
    await this.checkForChanges();
    return added;
  }
}
