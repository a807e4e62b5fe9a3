// The page's side of the game (run before the game's program): the data
// folder in the browser's IndexedDB, the hooks the game calls
// (Module.lumiPage) and the ones the player and tests use (window.lumi).
(function () {
  'use strict';
  var DATA = '/data';
  var status = document.getElementById('status');

  function say(text, isError) {
    if (!status) return;
    status.textContent = text;
    status.className = isError ? 'error' : '';
    status.style.display = text ? 'block' : 'none';
  }

  // ---- the data folder: read before the game starts, written back after
  // every change the game makes (one write-back at a time; changes during
  // one are written by the next).
  var syncing = false;
  var again = false;
  var waiters = [];
  function writeBack() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error('Lumi: the game could not be written to the browser\'s storage: ' + err);
      if (again) {
        again = false;
        writeBack();
        return;
      }
      var done = waiters;
      waiters = [];
      done.forEach(function (resolve) { resolve(); });
    });
  }
  function written() {
    return new Promise(function (resolve) {
      if (!syncing && !again) resolve();
      else waiters.push(resolve);
    });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency('lumi-data');
    FS.syncfs(true, function (err) {
      if (err) console.error('Lumi: the saved game could not be read from the browser\'s storage: ' + err);
      removeRunDependency('lumi-data');
    });
  });

  var mainStarted = 0;
  Module.onRuntimeInitialized = function () { mainStarted = performance.now(); };
  var started;
  var ready = new Promise(function (resolve) { started = resolve; });

  Module.lumiPage = {
    dataChanged: writeBack,
    started: function () {
      say('');
      console.log('Lumi: the first frame ' + Math.round(performance.now()) + ' ms after the page opened' +
                  ' (the game began ' + Math.round(mainStarted) + ' ms after it)');
      started();
    },
    fail: function (text) {
      console.error('Lumi: ' + text);
      say(text, true);
    },
    // False when the browser refuses the tab (a pop-up blocker).
    openTab: function (url) {
      var tab = window.open(url, '_blank');
      if (!tab) return false;
      tab.opener = null;  // the page in the tab never reaches back into the game
      return true;
    },
    // Software WebGL (no graphics card): the game draws without smoothed
    // edges there, as the desktop window does.
    softwareGl: function () {
      try {
        var gl = document.createElement('canvas').getContext('webgl2');
        if (!gl) return false;
        var info = gl.getExtension('WEBGL_debug_renderer_info');
        var name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
        var lose = gl.getExtension('WEBGL_lose_context');
        if (lose) lose.loseContext();
        return /SwiftShader|llvmpipe|softpipe|Software/i.test(name);
      } catch (e) {
        return false;
      }
    },
  };

  // Texts the game returns live in its memory until its next answer.
  function call(name, types, args) {
    return Module.ccall(name, 'string', types, args);
  }

  // A save file given to the page (dropped onto it, or by a test): checked
  // by the game, which makes it the data folder's save and stops; once the
  // folder is written back the page starts again from it. Resolves with ''
  // when taken, else with the reason it was not.
  function importSave(bytes) {
    return ready.then(function () {
      var data = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
      var at = Module._malloc(Math.max(1, data.length));
      Module.HEAPU8.set(data, at);
      var error = call('lumi_web_import_save', ['number', 'number'], [at, data.length]);
      Module._free(at);
      if (error) return error;
      writeBack();
      return written().then(function () {
        location.reload();
        return '';
      });
    });
  }

  window.lumi = {
    ready: ready,
    // The page plays itself with ?autoplay=good or ?autoplay=bad.
    autoplay: true,
    importSave: importSave,
    // The data folder's save as JSON text, or null.
    save: function () { return call('lumi_web_save_text', [], []) || null; },
    // Where a button shows, in CSS pixels from the page's top-left, or null.
    locate: function (name) {
      var text = call('lumi_web_locate', ['string'], [name]);
      return text ? JSON.parse(text) : null;
    },
    // The touches the game saw in its last frame: finger ids and phases.
    touches: function () { return JSON.parse(call('lumi_web_touches', [], [])); },
    // Where the Lumi stands in the world, or null before a level.
    lumiPosition: function () {
      var text = call('lumi_web_lumi_position', [], []);
      return text ? JSON.parse(text) : null;
    },
    // The save file as the browser keeps it, downloaded as "game_data.dat"
    // (for `lumi save import` on a desktop); false when there is none.
    downloadSave: function () {
      var bytes;
      try {
        bytes = FS.readFile(DATA + '/game_data.dat');
      } catch (e) {
        return false;
      }
      var link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
      link.download = 'game_data.dat';
      link.click();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
      return true;
    },
    // The game's own time in each frame since the last call, milliseconds:
    // { logic: [...], draw: [...] }.
    frameFigures: function () { return JSON.parse(call('lumi_web_frame_figures', [], [])); },
    // Runs a test hook of the game ("show_rewarded_video", "Revive_RV");
    // '' when it ran, else the reason.
    hook: function (name, argument) { return call('lumi_web_run_hook', ['string', 'string'], [name, argument || '']); },
    frames: function () { return Module._lumi_web_frames(); },
    written: written,
  };

  // ---- a save file dropped onto the page.
  window.addEventListener('dragover', function (e) {
    e.preventDefault();
    e.dataTransfer.dropEffect = 'copy';
  });
  window.addEventListener('drop', function (e) {
    e.preventDefault();
    var file = e.dataTransfer.files && e.dataTransfer.files[0];
    if (!file) return;
    file.arrayBuffer().then(importSave).then(function (error) {
      if (error) {
        say('That file is not a Lumi save: ' + error, true);
        setTimeout(function () { say(''); }, 6000);
      } else {
        say('Save taken in; starting again…');
      }
    });
  });
})();
