// The program's calls into the page (web/page.js provides Module.page): the
// terminal's output, the keys, the suspending wait for a key, the canvas (and
// the values read out on it), the sound (speaker/web_speaker.cpp) and the end
// of the program.
mergeInto(LibraryManager.library, {
  ft_page_write: function (bytes, size) {
    Module.page.write(HEAPU8.slice(bytes, bytes + size));
  },
  ft_page_take_keys: function (buffer, capacity) {
    return Module.page.takeKeys(HEAPU8.subarray(buffer, buffer + capacity));
  },
  ft_page_wait_key__deps: ['$Asyncify'],
  ft_page_wait_key: function (timeoutMs) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.waitForKey(timeoutMs, wakeUp);
    });
  },
  // How: 0 hidden, 1 in the terminal's place, 2 beside the terminal. The page
  // is handed the reading of the frame's values under a point with it.
  ft_page_show_canvas__deps: ['ft_page_readout_at'],
  ft_page_show_canvas: function (how) {
    Module.page.showCanvas(how, function (x, y) {
      return UTF8ToString(_ft_page_readout_at(x, y));
    });
  },
  // `anew`: 1 for a screen drawn anew, 0 for the same one shown again.
  ft_page_present: function (rgba, anew) {
    Module.page.present(HEAPU8.subarray(rgba, rgba + 640 * 480 * 4), anew !== 0);
  },
  // The caption, and what the screen is (JSON: graph/screen_info.h).
  ft_page_caption: function (text, info) {
    Module.page.caption(UTF8ToString(text), JSON.parse(UTF8ToString(info)));
  },
  ft_page_chosen_cell: function (text, left, top, right, bottom) {
    var said = UTF8ToString(text);
    Module.page.chosenCell(said, said ? { left: left, top: top, right: right, bottom: bottom } : null);
  },
  // A file the program keeps (a saved screen): the page offers it as a
  // download. 0 when it did.
  ft_page_keep_file: function (name, bytes, size) {
    return Module.page.keepFile(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
  },
  // Option 1's sound: `count` 16-bit mono samples at `rate` a second, played
  // in place of any sound playing (the page keeps a copy). 1 where they are on
  // their way to be heard, 0 where the page plays no sound.
  ft_page_sound_ready: function () {
    return Module.page.soundReady() ? 1 : 0;
  },
  ft_page_play_sound: function (samples, count, rate) {
    return Module.page.playSound(HEAP16.slice(samples >> 1, (samples >> 1) + count), rate) ? 1 : 0;
  },
  ft_page_stop_sound: function () {
    Module.page.stopSound();
  },
  ft_page_sound_playing: function () {
    return Module.page.soundPlaying() ? 1 : 0;
  },
  ft_page_ended: function (status) {
    Module.page.ended(status);
  },
});
