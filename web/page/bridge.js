// The bridge: the object the program calls through web/library.js
// (Module.page). Each call is handed on to the module it concerns: the
// terminal's output, the keys and the waits for one (the run), the canvas
// and its frames, the caption and the cell chosen with Tab (the readout), the
// sound, the end of the program; a file the program keeps is offered here as
// a download.
function createBridge(ctx) {
  // The bytes of a file the program keeps (a saved screen), saved by the
  // browser as a download under the name; 0 when offered.
  function keepFile(name, bytes) {
    try {
      const url = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
      const link = document.createElement('a');
      link.href = url;
      link.download = name;
      link.hidden = true;
      document.body.append(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(url), 60000);
      return 0;
    } catch (e) {
      console.error(e);
      return 1;
    }
  }

  return {
    write: (bytes) => ctx.run.write(bytes),
    takeKeys: (into) => ctx.run.takeKeys(into),
    waitForKey: (timeoutMs, wakeUp) => ctx.run.waitForKey(timeoutMs, wakeUp),
    // How: 0 (or false) hidden, 1 in the terminal's place, 2 beside it;
    // `reader` reads out the frame's values under a point of it.
    showCanvas: (how, reader) => ctx.canvas.show(how, reader),
    // `anew`: a screen drawn anew, not the same one shown again (in other
    // colours, with another caption).
    present: (rgba, anew) => ctx.canvas.present(rgba, anew),
    // The cell the keyboard chose ("" and null for none).
    chosenCell: (text, rect) => ctx.readout.chosenCell(text, rect),
    // What the screen shows, on the line above the canvas, and what it is
    // (its demonstration, screen, values and their keys: graph/screen_info.h).
    caption: (text, info) => ctx.readout.caption(text, info),
    keepFile,
    // Option 1's sound: 16-bit samples (an Int16Array of the page's own) at
    // `rate` a second, in place of any playing; true where they are on their
    // way to be heard.
    soundReady: () => ctx.sound.ready(),
    playSound: (samples, rate) => ctx.sound.play(samples, rate),
    stopSound: () => ctx.sound.stop(),
    soundPlaying: () => ctx.sound.playing(),
    ended: (status) => ctx.run.ended(status),
  };
}
