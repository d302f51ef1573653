// The browser build's video (an emscripten JS library, linked into thudder.js): each clip the
// game plays gets a muted video element fed with the clip's bytes. The element decodes and
// plays in real time; the game's player says which moment it shows (thudder_video_show), and
// the frontend copies every new frame of the element into the target's WebGL texture
// (thudder_video_copy_frame). Under node (the headless tests) there is no element: clips keep
// their timing and show no picture.
//
// Module.thudderVideoStats counts what happened, for the browser tests: clips opened, frames
// copied, clips that reached their end, and per clip the length the game read from the file,
// the element's own duration, frames copied and whether it ended.
mergeInto(LibraryManager.library, {
  $ThudderVideo__postset: 'Module["thudderVideoStats"] = ThudderVideo.stats;',
  $ThudderVideo: {
    nextId: 1,
    clips: {},
    stats: { opened: 0, copied: 0, ended: 0, clips: [] },
    // The element's newest frame: the count of presented frames where the browser reports
    // them, else its playback position.
    frameKey: function(clip) {
      return clip.presented > 0 ? clip.presented : clip.element.currentTime;
    },
  },

  thudder_video_open__deps: ['$ThudderVideo'],
  thudder_video_open: function(bytes, size, length, frameRate) {
    const record = { length: length, duration: 0, frames: 0, ended: false };
    const clip = { element: null, url: null, rate: frameRate, until: 0, presented: 0, copied: null, record: record };
    if (typeof document !== 'undefined') {
      clip.url = URL.createObjectURL(new Blob([HEAPU8.slice(bytes, bytes + size)], { type: 'video/webm' }));
      const element = document.createElement('video');
      element.muted = true;
      element.playsInline = true;
      element.setAttribute('playsinline', '');
      element.preload = 'auto';
      // In the page (browsers pace elements that are not), but neither seen nor in the way.
      element.style.cssText = 'position:fixed;left:0;top:0;width:2px;height:2px;opacity:0.01;pointer-events:none';
      element.addEventListener('loadedmetadata', function() { record.duration = element.duration; });
      element.addEventListener('ended', function() {
        if (!record.ended) ThudderVideo.stats.ended++;
        record.ended = true;
      });
      if (element.requestVideoFrameCallback) {
        const onFrame = function(now, meta) {
          clip.presented = meta.presentedFrames;
          if (clip.element) element.requestVideoFrameCallback(onFrame);
        };
        element.requestVideoFrameCallback(onFrame);
      }
      element.src = clip.url;
      document.body.appendChild(element);
      clip.element = element;
    }
    const id = ThudderVideo.nextId++;
    ThudderVideo.clips[id] = clip;
    ThudderVideo.stats.opened++;
    ThudderVideo.stats.clips.push(record);
    return id;
  },

  // The player shows the frame at `seconds`: the element plays on (or again) and is moved there
  // when it has drifted by more than a few frames (it loaded late, or the page was paused).
  thudder_video_show__deps: ['$ThudderVideo'],
  thudder_video_show: function(id, seconds) {
    const clip = ThudderVideo.clips[id];
    if (!clip || !clip.element) return;
    const element = clip.element;
    // Frames up to a little past the one asked for are shown; past that the player has stopped
    // asking (it ended or stopped) and the picture holds, as natively.
    clip.until = seconds + 1.5 / clip.rate;
    if (element.readyState >= 1 && Math.abs(element.currentTime - seconds) > 0.2) element.currentTime = seconds;
    if (element.paused && !element.ended) element.play().catch(function() {});
  },

  thudder_video_rewind__deps: ['$ThudderVideo'],
  thudder_video_rewind: function(id) {
    const clip = ThudderVideo.clips[id];
    if (!clip || !clip.element) return;
    clip.element.currentTime = 0;
    clip.until = 1.5 / clip.rate;
  },

  thudder_video_close__deps: ['$ThudderVideo'],
  thudder_video_close: function(id) {
    const clip = ThudderVideo.clips[id];
    if (!clip) return;
    delete ThudderVideo.clips[id];
    if (!clip.element) return;
    const element = clip.element;
    clip.element = null;
    element.pause();
    element.removeAttribute('src');
    element.load();
    element.remove();
    URL.revokeObjectURL(clip.url);
  },

  // Copies the element's picture into `texture` when it holds a frame not copied yet; 1 then.
  thudder_video_copy_frame__deps: ['$ThudderVideo', '$GL'],
  thudder_video_copy_frame: function(id, texture) {
    const clip = ThudderVideo.clips[id];
    if (!clip || !clip.element) return 0;
    const element = clip.element;
    if (!element.paused && element.currentTime > clip.until) element.pause();
    if (element.readyState < 2) return 0;  // no picture yet
    const key = ThudderVideo.frameKey(clip);
    if (key === clip.copied) return 0;
    clip.copied = key;
    GLctx.bindTexture(GLctx.TEXTURE_2D, GL.textures[texture]);
    GLctx.texImage2D(GLctx.TEXTURE_2D, 0, GLctx.RGBA8, GLctx.RGBA, GLctx.UNSIGNED_BYTE, element);
    ThudderVideo.stats.copied++;
    clip.record.frames++;
    return 1;
  },
});
