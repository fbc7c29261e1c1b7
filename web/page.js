// The page around the game. It checks for WebGL 2, downloads the program and its data with a
// progress bar, and starts the game on the canvas. Options come from the address (?scene=Game&...),
// which the program reads itself, as it reads a command line. Standard output (the trace, with
// trace=console) goes to the console a line a message; standard error (the log) too, by its level.
// A run that cannot start shows its one line on the page, as the command line would print it.
(function () {
  'use strict';

  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const bar = loading.querySelector('.bar');
  const fill = loading.querySelector('.fill');
  const percent = loading.querySelector('.percent');
  const message = document.getElementById('message');

  // The files the program needs besides this page, fetched together for one progress bar.
  const PROGRAM = 'cupidora.js';
  const WASM = 'cupidora.wasm';
  const DATA = 'cupidora.data';

  let lastErrorLine = '';

  function showMessage(text) {
    loading.hidden = true;
    message.textContent = text;
    message.hidden = false;
    console.error(text);
  }

  function hasWebGl2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return false;
    }
  }

  // Touching the game never scrolls, zooms or selects the page: the canvas's own touch handlers
  // take the touches, and these stop what the browser would do with what is left.
  function holdThePageStill() {
    const stop = (event) => {
      if (event.cancelable) event.preventDefault();
    };
    document.addEventListener('touchmove', stop, { passive: false });
    document.addEventListener('gesturestart', stop, { passive: false });
    document.addEventListener('dblclick', stop, { passive: false });
    document.addEventListener('wheel', (event) => { if (event.ctrlKey) stop(event); }, { passive: false });
  }

  function setProgress(fraction) {
    const value = Math.max(0, Math.min(100, Math.floor(fraction * 100)));
    fill.style.width = value + '%';
    percent.textContent = value + '%';
    bar.setAttribute('aria-valuenow', String(value));
  }

  // Downloads every file, reporting the bytes received of all of them together. A size the
  // server does not say counts as what has arrived so far.
  async function downloadAll(urls) {
    const received = urls.map(() => 0);
    const totals = urls.map(() => 0);
    const report = () => {
      let got = 0;
      let all = 0;
      for (let i = 0; i < urls.length; ++i) {
        got += received[i];
        all += Math.max(totals[i], received[i]);
      }
      setProgress(all > 0 && totals.every((t) => t > 0) ? got / all : 0);
    };
    const one = async (url, i) => {
      const response = await fetch(url);
      if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
      totals[i] = Number(response.headers.get('Content-Length')) || 0;
      if (!response.body || !response.body.getReader) {
        const buffer = await response.arrayBuffer();
        received[i] = buffer.byteLength;
        report();
        return buffer;
      }
      const reader = response.body.getReader();
      const chunks = [];
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        chunks.push(value);
        received[i] += value.length;
        report();
      }
      const bytes = new Uint8Array(received[i]);
      let offset = 0;
      for (const chunk of chunks) {
        bytes.set(chunk, offset);
        offset += chunk.length;
      }
      totals[i] = received[i];
      report();
      return bytes.buffer;
    };
    return Promise.all(urls.map(one));
  }

  // A config.json beside the page holds the settings of the site that serves it, such as the
  // analytics collector ({"analytics": "https://..."}). Without one, or offline, there are none; a
  // file that is not a JSON object is said so on the console and counts as none.
  async function readConfig() {
    // Offline the site's settings cannot be had (the offline copy keeps the build, not them).
    if (navigator.onLine === false) return {};
    let response;
    try {
      response = await fetch('config.json', { cache: 'no-store' });
    } catch (e) {
      return {};
    }
    if (!response.ok) return {};
    try {
      const config = await response.json();
      if (config && typeof config === 'object' && !Array.isArray(config)) return config;
    } catch (e) {
      // said below
    }
    console.error('config.json is not a JSON object; the page runs without its settings');
    return {};
  }

  function logLine(line) {
    // The log's lines start with their level: [error], [warning] or [message].
    if (line.startsWith('[error]')) console.error(line);
    else if (line.startsWith('[warning]')) console.warn(line);
    else console.info(line);
  }

  // Offline starts: sw.js keeps this build's files, so a later start needs no network. A new
  // build's worker waits; before the game downloads, the page lets a waiting one take over and
  // reloads once under it, so a start never mixes two builds. The worker is registered after the
  // first frame, so its own downloads never slow a first visit. False: the page is reloading.
  async function useOfflineCopy() {
    const workers = navigator.serviceWorker;
    if (!workers || !window.isSecureContext) return true;
    const hadController = !!workers.controller;
    let asked = false;
    let reloading = false;
    workers.addEventListener('controllerchange', () => {
      // A page that has launched the game (window.Module) holds every file it needs and plays on;
      // one still downloading under a replaced build starts again. A first visit's worker taking
      // over changes nothing: the page's files are its build's.
      if (reloading || window.Module !== undefined || !(asked || hadController)) return;
      reloading = true;
      location.reload();
    });
    const register = () => {
      workers.register('sw.js').catch((error) => console.warn('No offline copy: ' + error.message));
    };
    const drawn = () => document.body.dataset.firstFrame !== undefined;
    const observer = new MutationObserver(() => {
      if (!drawn()) return;
      observer.disconnect();
      register();
    });
    observer.observe(document.body, { attributes: true, attributeFilter: ['data-first-frame'] });
    let waiting = null;
    try {
      waiting = (await workers.getRegistration())?.waiting || null;
    } catch (error) {
      console.warn('No offline copy: ' + error.message);
    }
    if (!waiting) return true;
    asked = true;
    waiting.postMessage('take-over');
    // The reload follows at once. Should the worker not take over soon, this start is the build
    // the page came with, and the next start the new one.
    return new Promise((resolve) => {
      waiting.addEventListener('statechange', () => {
        if (waiting.state === 'redundant') resolve(true);
      });
      setTimeout(() => resolve(true), 5000);
    });
  }

  async function start() {
    if (!hasWebGl2()) {
      showMessage('Cupidora needs WebGL 2, which this browser does not offer. ' +
                  'Please open the game in a recent Chrome, Firefox, Safari or Edge.');
      return;
    }
    holdThePageStill();
    if (!(await useOfflineCopy())) return;
    let program, wasm, data, config;
    try {
      [[program, wasm, data], config] = await Promise.all([downloadAll([PROGRAM, WASM, DATA]), readConfig()]);
    } catch (error) {
      showMessage('The game could not be downloaded (' + error.message + '). Please reload the page.');
      return;
    }

    window.Module = {
      canvas: canvas,
      arguments: [],
      pageConfig: config,
      print: (line) => console.log(line),
      printErr: (line) => {
        lastErrorLine = line;
        logLine(line);
      },
      locateFile: (path) => path,
      // The downloads above are what the program would otherwise fetch by itself.
      instantiateWasm: (imports, done) => {
        WebAssembly.instantiate(wasm, imports).then(
          (result) => done(result.instance, result.module),
          (error) => showMessage('The game could not start: ' + error.message));
        return {};
      },
      getPreloadedPackage: () => data,
      onRuntimeInitialized: () => {
        loading.hidden = true;
      },
      onFirstFrame: () => {
        document.body.dataset.firstFrame = String(performance.now());
      },
      onExit: (status) => {
        document.body.dataset.exitStatus = String(status);
        if (status !== 0) showMessage(lastErrorLine || 'The game stopped with status ' + status + '.');
      },
      onAbort: (what) => {
        showMessage('The game stopped because of an error: ' + what);
      },
    };

    const script = document.createElement('script');
    script.src = URL.createObjectURL(new Blob([program], { type: 'text/javascript' }));
    document.body.appendChild(script);
  }

  start();
})();
