// What the program asks of the browser (src/platform/web/), linked into cupidora.js with
// --js-library. Each function is thin; the state they share is $CupidoraPage, which the page's
// tests and measurements also read as Module.cupidoraPage.
mergeInto(LibraryManager.library, {
  // allocateUTF8 is the runtime's; it takes memory with malloc, which the answer frees.
  $CupidoraPage__deps: ['malloc', 'free', '$callUserCallback'],
  $CupidoraPage__postset: 'Module["cupidoraPage"] = CupidoraPage;',
  $CupidoraPage: {
    // The data folder, in memory while the program runs and kept in IndexedDB (IDBFS).
    dataFolder: '/persistent',
    // Why the stored data folder could not be read at start-up; while set, nothing is sent back,
    // so a store that started empty never overwrites what the browser keeps.
    storageError: '',
    // How long a browser may take to answer before its answer counts as a failure.
    answerMs: 10000,
    // The syncs: how many, how many failed, the last one's bytes and milliseconds.
    syncs: { count: 0, failed: 0, lastBytes: 0, lastMs: 0 },
    waiting: [],      // tickets for the next sync
    inFlight: false,
    // The first touch, click or key, and when the sound device was running after it; the last time
    // a touch asked a suspended device to resume.
    audio: { firstInputAt: null, runningAt: null, resumeAskedAt: null },
    // How long after a touch asked for it a device counts as running already: the browser takes a
    // few milliseconds to resume, and the sound of the touch that unlocked it should be heard.
    resumeGraceMs: 250,

    describe: function (error) {
      if (!error) return 'an unknown error';
      if (typeof error === 'string') return error;
      return (error.name ? error.name + ': ' : '') + (error.message || String(error));
    },

    // Reads the stored folder before the program starts (a run dependency holds main back).
    mountDataFolder: function () {
      FS.mkdir(CupidoraPage.dataFolder);
      FS.mount(IDBFS, {}, CupidoraPage.dataFolder);
      addRunDependency('cupidora-data-folder');
      var answered = false;
      var finish = function (error) {
        if (answered) return;
        answered = true;
        clearTimeout(timer);
        if (error) CupidoraPage.storageError = error;
        removeRunDependency('cupidora-data-folder');
      };
      var timer = setTimeout(function () {
        finish('IndexedDB did not answer within ' + CupidoraPage.answerMs / 1000 + ' s');
      }, CupidoraPage.answerMs);
      try {
        FS.syncfs(true, function (error) { finish(error ? CupidoraPage.describe(error) : ''); });
      } catch (error) {
        finish(CupidoraPage.describe(error));
      }
    },

    // The bytes of every file in the folder, which is what a sync can have to send at most.
    folderBytes: function (path) {
      var total = 0;
      FS.readdir(path).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var child = path + '/' + name;
        var stat = FS.stat(child);
        total += FS.isDir(stat.mode) ? CupidoraPage.folderBytes(child) : stat.size;
      });
      return total;
    },

    // Through callUserCallback, which drops an answer that comes after the program has ended.
    answer: function (tickets, error) {
      callUserCallback(function () {
        tickets.forEach(function (ticket) {
          var text = allocateUTF8(error || '');
          try {
            _cupidora_data_persisted(ticket, error ? 0 : 1, text);
          } finally {
            _free(text);
          }
        });
      });
    },

    // One sync at a time; whatever asks meanwhile rides on the next one, which starts after it
    // and so carries every write made before it was asked for.
    sync: function () {
      var tickets = CupidoraPage.waiting;
      CupidoraPage.waiting = [];
      CupidoraPage.inFlight = true;
      var started = performance.now();
      var bytes = 0;
      try {
        bytes = CupidoraPage.folderBytes(CupidoraPage.dataFolder);
      } catch (e) {
        bytes = 0;
      }
      var answered = false;
      var done = function (error) {
        if (answered) return;
        answered = true;
        clearTimeout(timer);
        CupidoraPage.inFlight = false;
        CupidoraPage.syncs.count += 1;
        if (error) CupidoraPage.syncs.failed += 1;
        CupidoraPage.syncs.lastBytes = bytes;
        CupidoraPage.syncs.lastMs = performance.now() - started;
        CupidoraPage.answer(tickets, error ? 'IndexedDB did not take the save: ' + error : '');
        if (CupidoraPage.waiting.length) CupidoraPage.sync();
      };
      var timer = setTimeout(function () {
        done('no answer within ' + CupidoraPage.answerMs / 1000 + ' s');
      }, CupidoraPage.answerMs);
      try {
        FS.syncfs(false, function (error) { done(error ? CupidoraPage.describe(error) : ''); });
      } catch (error) {
        done(CupidoraPage.describe(error));
      }
    },

    // Sound: browsers keep an audio context suspended until the player touches the page. The
    // first touch, click or key resumes it (the program's own listeners, which also keep the
    // timings; SDL's own try on touchstart alone is not a gesture every browser accepts).
    audioContext: function () {
      return Module['SDL2'] && Module['SDL2'].audioContext;
    },
    listenForAudioUnlock: function () {
      var events = ['pointerdown', 'pointerup', 'touchstart', 'touchend', 'mousedown', 'click', 'keydown'];
      var unlock = function () {
        var audio = CupidoraPage.audio;
        if (audio.firstInputAt === null) audio.firstInputAt = performance.now();
        var context = CupidoraPage.audioContext();
        if (!context) return;
        if (context.state === 'running') {
          if (audio.runningAt === null) audio.runningAt = performance.now();
          events.forEach(function (name) { document.removeEventListener(name, unlock, true); });
          return;
        }
        context.onstatechange = function () {
          if (context.state === 'running' && audio.runningAt === null) audio.runningAt = performance.now();
        };
        audio.resumeAskedAt = performance.now();
        var resumed = context.resume();
        if (resumed && resumed.catch) resumed.catch(function () {});
      };
      events.forEach(function (name) { document.addEventListener(name, unlock, true); });
    },
  },

  cupidora_persist_data__deps: ['$CupidoraPage'],
  cupidora_persist_data: function (ticket) {
    if (CupidoraPage.storageError) {
      CupidoraPage.answer([ticket], 'the browser\'s storage could not be read at start-up (' +
                          CupidoraPage.storageError + '), so nothing is written back to it');
      return;
    }
    CupidoraPage.waiting.push(ticket);
    if (!CupidoraPage.inFlight) CupidoraPage.sync();
  },

  cupidora_storage_error__deps: ['$CupidoraPage'],
  cupidora_storage_error: function () {
    return CupidoraPage.storageError ? allocateUTF8(CupidoraPage.storageError) : 0;
  },

  cupidora_start_page_services__deps: ['$CupidoraPage', '$callUserCallback'],
  cupidora_start_page_services: function () {
    CupidoraPage.listenForAudioUnlock();
    // Hidden or without focus, the game pauses; shown with focus again, it goes on.
    var hidden = document.visibilityState === 'hidden';
    var blurred = false;
    // Through callUserCallback, which takes the program's end (a quit) as the end it is.
    var report = function () {
      callUserCallback(function () { _cupidora_page_active(hidden || blurred ? 0 : 1); });
    };
    document.addEventListener('visibilitychange', function () {
      hidden = document.visibilityState === 'hidden';
      report();
    });
    window.addEventListener('blur', function () { blurred = true; report(); });
    window.addEventListener('focus', function () { blurred = false; report(); });
    // The page goes away: the program ends as a quit does. A page the browser keeps to show
    // again (back and forward) starts anew, since the program it held has ended.
    window.addEventListener('pagehide', function () {
      callUserCallback(function () { _cupidora_page_gone(); });
    });
    window.addEventListener('pageshow', function (event) { if (event.persisted) location.reload(); });
    if (hidden) report();
  },

  cupidora_audio_running__deps: ['$CupidoraPage'],
  cupidora_audio_running: function () {
    var context = CupidoraPage.audioContext();
    if (!context) return 0;
    if (context.state === 'running') return 1;
    var asked = CupidoraPage.audio.resumeAskedAt;
    return asked !== null && performance.now() - asked < CupidoraPage.resumeGraceMs ? 1 : 0;
  },

  cupidora_can_vibrate: function () {
    return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function' ? 1 : 0;
  },

  cupidora_vibrate: function (milliseconds) {
    try {
      navigator.vibrate(milliseconds);
    } catch (e) {
      // A browser that refuses (no gesture yet) just does not vibrate.
    }
  },

  cupidora_browser_language__deps: ['malloc'],
  cupidora_browser_language: function () {
    var language = (typeof navigator !== 'undefined' && navigator.language) || '';
    return allocateUTF8(language);
  },

  // A setting of the page's config.json (page.js reads it before the program starts), or null.
  cupidora_page_setting__deps: ['malloc'],
  cupidora_page_setting: function (name) {
    var config = Module['pageConfig'];
    var value = config && config[UTF8ToString(name)];
    return typeof value === 'string' ? allocateUTF8(value) : 0;
  },

  // Sends one report that outlives the page; false when the browser would not queue it.
  cupidora_send_beacon: function (url, body) {
    try {
      return navigator.sendBeacon(UTF8ToString(url), UTF8ToString(body)) ? 1 : 0;
    } catch (e) {
      return 0;
    }
  },
});
