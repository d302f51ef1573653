// "Save clip" in the browser (an emscripten JS library, linked into thudder.js). The page has one
// game at a time, so a clip takes a load of the page of its own, as natively it takes a process:
//  1. the game asks for one (thudder_clip_ask): the request is kept in the tab's session
//     storage, the save is stored, and the page loads again;
//  2. that load finds the request (thudder_clip_take) and, instead of the game, replays the
//     flight in the canvas while a MediaRecorder records the canvas and the sound (the gain
//     node every OpenAL source of the game ends in, also led into a media stream), with a
//     progress bar over the page (thudder_clip_start, thudder_clip_progress);
//  3. once the flight ended (thudder_clip_finish) the file is offered: through the Web Share
//     API where the device shares files (a tap on "Share clip": sharing needs a gesture),
//     else as a download; then the page loads the game again, which names the outcome in a
//     toast (thudder_clip_told).
// Module.thudderClipStats tells the browser tests what was recorded and how it was offered.
mergeInto(LibraryManager.library, {
  $ThudderClip__postset: 'Module["thudderClipStats"] = ThudderClip.stats;',
  $ThudderClip: {
    kRequest: 'thudder-clip',
    kTold: 'thudder-clip-told',
    request: null,
    recorder: null,
    chunks: [],
    panel: null,
    bar: null,
    stats: { state: 'none' },

    // A fixed panel at the bottom of the page, outside the canvas, so it is not recorded.
    makePanel: function() {
      const panel = document.createElement('div');
      panel.id = 'clip-panel';
      panel.style.cssText = 'position:fixed;left:8%;right:8%;bottom:6%;padding:12px;border-radius:12px;' +
        'background:rgba(0,0,0,0.6);color:#fff;font:16px sans-serif;text-align:center;z-index:10';
      document.body.appendChild(panel);
      return panel;
    },
    // Back to the game, which shows `text` in a toast.
    back: function(text) {
      ThudderClip.stats.told = text;
      sessionStorage.setItem(ThudderClip.kTold, text);
      location.reload();
    },
    type: function() {
      const types = ['video/webm;codecs=vp9,opus', 'video/webm;codecs=vp8,opus', 'video/webm', 'video/mp4'];
      for (const type of types) if (MediaRecorder.isTypeSupported(type)) return type;
      return '';
    },
    offer: function(blob) {
      const request = ThudderClip.request;
      // The name is the native one; a recorder that writes MP4 gets that ending.
      const name = blob.type.startsWith('video/mp4') ? request.name.replace(/\.webm$/, '.mp4') : request.name;
      const file = new File([blob], name, { type: blob.type });
      const stats = ThudderClip.stats;
      stats.name = name;
      stats.bytes = blob.size;
      stats.type = blob.type;
      stats.blob = blob;
      const download = function() {
        stats.state = 'downloaded';
        const link = document.createElement('a');
        link.href = URL.createObjectURL(blob);
        link.download = name;
        document.body.appendChild(link);
        link.click();
        // The browser has taken the file over before the page goes.
        setTimeout(function() { ThudderClip.back('Clip saved: ' + name); }, 1500);
      };
      if (!(navigator.canShare && navigator.canShare({ files: [file] }))) return download();
      stats.state = 'offered';
      const panel = ThudderClip.panel;
      panel.textContent = '';
      const button = document.createElement('button');
      button.id = 'clip-share';
      button.textContent = 'Share clip';
      button.style.cssText = 'font:bold 20px sans-serif;padding:12px 28px;border:0;border-radius:10px;background:#3c3;color:#fff';
      panel.appendChild(button);
      button.addEventListener('click', function() {
        button.disabled = true;
        navigator.share({ files: [file], title: name }).then(function() {
          stats.state = 'shared';
          ThudderClip.back('Clip shared: ' + name);
        }, function(e) {
          // Left without sharing: the file is not lost, it is downloaded instead.
          if (e && e.name === 'AbortError') ThudderClip.back('No clip: not shared');
          else download();
        });
      });
    },
  },

  thudder_clip_ask__deps: ['$ThudderClip'],
  thudder_clip_ask: function(id, name) {
    sessionStorage.setItem(ThudderClip.kRequest, JSON.stringify({ id: UTF8ToString(id), name: UTF8ToString(name) }));
    // The page loads again once the save is in the browser's storage (the game's loop is paused).
    const reload = function() {
      if (FS.syncFSRequests > 0) return setTimeout(reload, 50);
      FS.syncfs(false, function() { location.reload(); });
    };
    reload();
  },

  // The flight id of a clip asked for by the page's last load ("" when none), written into
  // `out` (`size` bytes); the request is forgotten, so a clip that fails is not tried again.
  thudder_clip_take__deps: ['$ThudderClip'],
  thudder_clip_take: function(out, size) {
    const kept = typeof sessionStorage !== 'undefined' ? sessionStorage.getItem(ThudderClip.kRequest) : null;
    if (!kept) return stringToUTF8('', out, size);
    sessionStorage.removeItem(ThudderClip.kRequest);
    try {
      ThudderClip.request = JSON.parse(kept);
    } catch (e) {
      ThudderClip.request = null;
    }
    stringToUTF8(ThudderClip.request ? String(ThudderClip.request.id) : '', out, size);
  },

  // The outcome of the last clip, for the game's toast ("" when none), and forgets it.
  thudder_clip_told__deps: ['$ThudderClip'],
  thudder_clip_told: function(out, size) {
    const told = typeof sessionStorage !== 'undefined' ? sessionStorage.getItem(ThudderClip.kTold) : null;
    if (told) sessionStorage.removeItem(ThudderClip.kTold);
    stringToUTF8(told || '', out, size);
  },

  // The replay is about to play its first frame: the recording starts. False when this
  // browser records no canvas (then the reason is told and the game comes back).
  thudder_clip_start__deps: ['$ThudderClip'],
  thudder_clip_start: function() {
    const canvas = Module.canvas;
    const type = typeof MediaRecorder !== 'undefined' && canvas.captureStream ? ThudderClip.type() : '';
    if (!type) {
      ThudderClip.back('No clip: this browser cannot record the game');
      return false;
    }
    const stream = canvas.captureStream(30);
    const stats = ThudderClip.stats;
    stats.sound = false;
    if (typeof AL !== 'undefined' && AL.currentCtx && AL.currentCtx.gain) {
      const sound = AL.currentCtx.audioCtx.createMediaStreamDestination();
      AL.currentCtx.gain.connect(sound);
      for (const track of sound.stream.getAudioTracks()) stream.addTrack(track);
      stats.sound = true;
    }
    const recorder = new MediaRecorder(stream, { mimeType: type });
    recorder.ondataavailable = function(e) { if (e.data.size) ThudderClip.chunks.push(e.data); };
    recorder.onstop = function() {
      for (const track of stream.getTracks()) track.stop();
      stats.wallSeconds = (performance.now() - stats.started) / 1000;
      ThudderClip.offer(new Blob(ThudderClip.chunks, { type: recorder.mimeType || type }));
    };
    recorder.start(1000);
    ThudderClip.recorder = recorder;
    stats.state = 'recording';
    stats.started = performance.now();
    const panel = ThudderClip.makePanel();
    ThudderClip.panel = panel;
    const track = document.createElement('div');
    track.style.cssText = 'height:10px;border-radius:5px;background:rgba(255,255,255,0.3);overflow:hidden';
    const bar = document.createElement('div');
    bar.id = 'clip-bar';
    bar.style.cssText = 'height:100%;width:0;background:#3c3';
    track.appendChild(bar);
    panel.appendChild(track);
    ThudderClip.bar = bar;
    return true;
  },

  thudder_clip_progress__deps: ['$ThudderClip'],
  thudder_clip_progress: function(share) {
    if (ThudderClip.bar) ThudderClip.bar.style.width = Math.round(Math.min(share, 1) * 100) + '%';
  },

  // The replay ended after `frames` frames of 1/60 s; `failure` is "" or why it could not be
  // played, and then no clip is offered.
  thudder_clip_finish__deps: ['$ThudderClip'],
  thudder_clip_finish: function(frames, failure) {
    const why = UTF8ToString(failure);
    const stats = ThudderClip.stats;
    stats.frames = frames;
    stats.seconds = frames / 60;
    const recorder = ThudderClip.recorder;
    if (why || !recorder) {
      if (recorder) {
        recorder.onstop = null;
        recorder.stop();
      }
      stats.state = 'failed';
      ThudderClip.back('No clip: ' + (why || 'the replay did not start'));
      return;
    }
    recorder.stop();
  },
});
