// The page around the program (hanjadic.js): the canvas, keys, text input and paste, the mouse,
// the clipboard bridge, the program directory in the browser's storage, the closing screen, and
// the test interface window.hanjadic (ready, run, screen, clipboard).
'use strict';
(function () {
  const PROGRAM_DIR = '/hanjadic';
  const SHIPPED_DIR = '/shipped';
  // The files the program writes (kept across visits) and those it only reads (always the
  // shipped ones).
  const EDITABLE = ['hmean.dat', 'hanja.tbl', 'hjidiom.dat'];
  const READ_ONLY = ['hanja.fnt', 'HANJA24.FNT', 'hbusu.fnt', 'HANJA.HLP'];

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const input = document.getElementById('input');
  const unfocused = document.getElementById('unfocused');
  const closed = document.getElementById('closed');
  const status = document.getElementById('status');

  // Platform options from the address: ?video=hercules, ?ems=off, ?ems-pages=N.
  const query = new URLSearchParams(location.search);
  const args = [];
  for (const name of ['video', 'ems', 'ems-pages']) {
    if (query.has(name)) args.push(`--${name}=${query.get(name)}`);
  }

  let filesChanged = false;
  let storing = Promise.resolve();
  let resetting = false;
  let pageClipboard = '';
  let ended = false;
  let readyResolve;
  const ready = new Promise((resolve) => { readyResolve = resolve; });
  let runWaiters = [];

  // ---- Files: the program directory lives in IndexedDB (IDBFS); a first visit fills it from
  // the shipped files, later visits keep the edited ones.
  function mountStorage() {
    FS.mkdir(PROGRAM_DIR);
    FS.mount(IDBFS, {}, PROGRAM_DIR);
    Module.addRunDependency('storage');
    FS.syncfs(true, (error) => {
      if (error) console.error('hanjadic: stored files could not be read', error);
      Module.removeRunDependency('storage');
    });
  }

  function exists(path) {
    try { FS.stat(path); return true; } catch (e) { return false; }
  }

  function sameFile(a, b) {
    try {
      const x = FS.readFile(a), y = FS.readFile(b);
      return x.length === y.length && x.every((byte, i) => byte === y[i]);
    } catch (e) {
      return false;
    }
  }

  // The edited files stay as stored; the read-only ones follow the shipped files.
  function copyShipped() {
    if (!exists(SHIPPED_DIR)) return;
    const copy = (name) => {
      FS.writeFile(`${PROGRAM_DIR}/${name}`, FS.readFile(`${SHIPPED_DIR}/${name}`));
      filesChanged = true;
    };
    for (const name of EDITABLE) if (!exists(`${PROGRAM_DIR}/${name}`)) copy(name);
    for (const name of READ_ONLY) if (!sameFile(`${PROGRAM_DIR}/${name}`, `${SHIPPED_DIR}/${name}`)) copy(name);
  }

  // Every change to a file marks the storage out of date; the program has it written before
  // its next screen (or wait for a key).
  function watchWrites() {
    for (const name of ['write', 'rename', 'unlink', 'truncate', 'mknod', 'rmdir']) {
      const original = FS[name];
      FS[name] = function () {
        filesChanged = true;
        return original.apply(this, arguments);
      };
    }
  }

  function storeFiles() {
    if (!filesChanged || resetting) return storing;
    filesChanged = false;
    storing = storing.then(() => new Promise((resolve) => {
      FS.syncfs(false, (error) => {
        if (error) {
          console.error('hanjadic: files could not be stored', error);
          status.textContent = '저장하지 못했습니다 · could not store the edits';
        }
        resolve();
      });
    }));
    return storing;
  }

  // ---- Screen
  // The picture keeps the 4:3 shape of the monitor: VGA's square pixels, Hercules' 400 lines
  // drawn taller. Whole-number widths keep every emulated column the same size; a page too
  // small for the screen shrinks it.
  function fitCanvas() {
    const room = document.fullscreenElement ? 0
      : document.getElementById('typing').offsetHeight + document.getElementById('tools').offsetHeight + 40;
    const fit = Math.min((window.innerWidth - 16) / 640, (window.innerHeight - room) / 480);
    const scale = fit >= 1 ? Math.floor(fit) : Math.max(fit, 0.25);
    canvas.style.width = `${Math.round(640 * scale)}px`;
    canvas.style.height = `${Math.round(480 * scale)}px`;
  }

  // One image of the screen's size, refilled from the program's memory for every screen.
  let shown = null;
  // Only the rows first..last changed since the last screen.
  function present(pointer, width, height, first, last) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      fitCanvas();
    }
    if (!shown || shown.width !== width || shown.height !== height) shown = context.createImageData(width, height);
    const begin = first * width * 4, end = (last + 1) * width * 4;
    shown.data.set(Module.HEAPU8.subarray(pointer + begin, pointer + end), begin);
    context.putImageData(shown, 0, 0, 0, first, width, last - first + 1);
  }

  function screenPng() {
    const pointer = Module._hj_web_screen_rgba();
    const width = Module._hj_web_screen_width(), height = Module._hj_web_screen_height();
    const image = document.createElement('canvas');
    image.width = width;
    image.height = height;
    const bytes = new Uint8ClampedArray(Module.HEAPU8.buffer, pointer, width * height * 4);
    image.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(bytes), width, height), 0, 0);
    return image.toDataURL('image/png');
  }

  // Calls an entry point of the program with a text. Not through ccall: the program is asleep
  // in one of its waits whenever the page runs, and ccall would take such a call for a sleep.
  function callWithText(entry, text, ...rest) {
    const size = Module.lengthBytesUTF8(text) + 1;
    const pointer = Module._malloc(size);
    Module.stringToUTF8(text, pointer, size);
    try {
      return entry(pointer, ...rest);
    } finally {
      Module._free(pointer);
    }
  }

  // ---- Keys and text
  const shiftsHeld = { ShiftLeft: false, ShiftRight: false };

  function modifiers(event) {
    if (event.code in shiftsHeld) shiftsHeld[event.code] = event.type === 'keydown';
    if (!event.shiftKey) shiftsHeld.ShiftLeft = shiftsHeld.ShiftRight = false;
    let bits = 0;
    if (event.shiftKey && !shiftsHeld.ShiftRight) bits |= 1;
    if (shiftsHeld.ShiftRight) bits |= 2;
    if (event.ctrlKey) bits |= 4;
    if (event.altKey) bits |= 8;
    if (event.getModifierState && event.getModifierState('CapsLock')) bits |= 16;
    if (event.getModifierState && event.getModifierState('NumLock')) bits |= 32;
    return bits;
  }

  function onKey(event) {
    if (ended || !Module.calledRun) return;
    // An input method at work keeps its keys; its finished text arrives as compositionend.
    if (event.isComposing || event.keyCode === 229) return;
    // Ctrl-V (and Cmd-V) stay the browser's paste, which hands the text over as typed keys.
    if ((event.ctrlKey || event.metaKey) && event.code === 'KeyV') return;
    if (event.metaKey) return;
    // Alt-Enter and F11 toggle full screen, as in the window.
    if ((event.code === 'F11' || (event.altKey && event.code === 'Enter')) && !event.ctrlKey) {
      event.preventDefault();
      if (event.type === 'keydown' && !event.repeat) toggleFullScreen();
      return;
    }
    const taken = callWithText(Module._hj_web_key, event.code, modifiers(event),
      event.type === 'keydown' ? 1 : 0);
    if (taken) event.preventDefault();
  }

  function toggleFullScreen() {
    const frame = document.getElementById('frame');
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (frame.requestFullscreen) frame.requestFullscreen().catch(() => {});
  }
  document.addEventListener('fullscreenchange', () => {
    fitCanvas();
    focusInput();
  });

  function typeText(text) {
    if (ended || !text) return;
    callWithText(Module._hj_web_text, text);
  }

  input.addEventListener('keydown', onKey);
  input.addEventListener('keyup', onKey);
  input.addEventListener('compositionend', (event) => {
    typeText(event.data);
    input.value = '';
  });
  input.addEventListener('input', (event) => {
    if (event.isComposing) return;
    if (event.inputType === 'insertText' && event.data) typeText(event.data);
    input.value = '';
  });
  input.addEventListener('paste', (event) => {
    event.preventDefault();
    typeText(event.clipboardData.getData('text/plain'));
  });

  // ---- Focus: the hidden text field takes the keys; a click on the screen gives it back.
  function focusInput() { input.focus({ preventScroll: true }); }
  input.addEventListener('focus', () => { unfocused.hidden = true; });
  input.addEventListener('blur', () => {
    unfocused.hidden = ended;
    // Keys held when the page lost focus are let go.
    shiftsHeld.ShiftLeft = shiftsHeld.ShiftRight = false;
    if (Module.calledRun && !ended) callWithText(Module._hj_web_key, '', 0, 0);
  });

  // ---- Mouse: positions in pixels of the emulated screen.
  function screenPoint(event) {
    const box = canvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) * canvas.width / box.width);
    const y = Math.floor((event.clientY - box.top) * canvas.height / box.height);
    return [Math.min(Math.max(x, 0), canvas.width - 1), Math.min(Math.max(y, 0), canvas.height - 1)];
  }
  function mouse(kind, event, amount) {
    if (ended || !Module.calledRun) return;
    const [x, y] = screenPoint(event);
    Module._hj_web_mouse(x, y, kind, amount === undefined ? event.buttons : amount);
  }
  canvas.addEventListener('mousedown', (event) => { focusInput(); event.preventDefault(); mouse(1, event); });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  canvas.addEventListener('wheel', (event) => {
    event.preventDefault();
    mouse(3, event, event.deltaY < 0 ? 1 : -1);
  }, { passive: false });

  // ---- Clipboard bridge: the system clipboard where the browser allows it, else the page's own.
  function clipboardWrite(text) {
    pageClipboard = text;
    if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(text).catch(() => {});
  }

  // ---- Reset and the closing screen
  document.getElementById('reset').addEventListener('click', () => {
    if (!confirm('고친 뜻, 등록한 숙어와 다시 만든 색인을 모두 지우고 처음 사전으로 되돌릴까요?\n' +
                 'Reset to the shipped dictionary? Edited meanings, registered idioms and a rebuilt index are lost.')) {
      focusInput();
      return;
    }
    resetting = true;
    const db = IDBFS.dbs && IDBFS.dbs[PROGRAM_DIR];
    if (db) db.close();
    const request = indexedDB.deleteDatabase(PROGRAM_DIR);
    request.onsuccess = request.onerror = request.onblocked = () => location.reload();
  });
  document.getElementById('restart').addEventListener('click', () => location.reload());

  // ---- The program's side of the page (called from platform/frontend_web.cpp)
  window.Module = {
    arguments: args,
    canvas: canvas,
    // No terminal: text mode shows on the canvas, keys come from the page.
    stdin: () => null,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    preRun: [mountStorage],
    onRuntimeInitialized() {
      copyShipped();
      FS.chdir(PROGRAM_DIR);
      watchWrites();
      if (Module._hj_web_start) Module._hj_web_start();
      focusInput();
    },
    hjPresent: present,
    hjFilesChanged: () => (filesChanged && !resetting ? 1 : 0),
    hjStoreFiles: storeFiles,
    hjClipboardWrite: clipboardWrite,
    hjClipboardRead: () => pageClipboard,
    hjKeyWait() {
      if (!performance.getEntriesByName('hanjadic-ready').length) performance.mark('hanjadic-ready');
      readyResolve();
      if (runWaiters.length && Module._hj_web_script_done()) {
        const waiters = runWaiters;
        runWaiters = [];
        for (const resolve of waiters) resolve();
      }
    },
    hjClosed() {
      ended = true;
      closed.hidden = false;
      unfocused.hidden = true;
      document.getElementById('restart').focus();
    },
  };

  window.addEventListener('resize', fitCanvas);
  fitCanvas();

  // ---- The test interface
  window.hanjadic = {
    ready,
    run(script) {
      return ready.then(() => new Promise((resolve, reject) => {
        const bad = callWithText(Module._hj_web_run_script, script);
        if (bad) reject(new Error(`key script line ${bad}: ${Module.UTF8ToString(Module._hj_web_script_error())}`));
        else runWaiters.push(resolve);
      }));
    },
    screen: screenPng,
    clipboard: () => pageClipboard,
  };
})();
