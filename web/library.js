// The program's calls into the page (web/page.js provides Module.page): the
// terminal's output, the keys, the suspending wait for a key, the canvas and
// the end of the program.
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
  ft_page_show_canvas: function (shown) {
    Module.page.showCanvas(shown !== 0);
  },
  ft_page_present: function (rgba) {
    Module.page.present(HEAPU8.subarray(rgba, rgba + 640 * 480 * 4));
  },
  ft_page_caption: function (text) {
    Module.page.caption(UTF8ToString(text));
  },
  ft_page_ended: function (status) {
    Module.page.ended(status);
  },
});
