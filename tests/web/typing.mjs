// The keys that choose a menu option and answer what it asks, as the page's
// tests type them (tests/support/typing.h spells the same for the native
// tests): each piece once the program has taken the one before and waits, as
// a person types.
import { type } from './browser.mjs';

// The menu's graphics options and how many screens each shows.
export const screensPerOption = { 2: 4, 3: 4, 4: 4, 5: 8 };

// Option 1 for the counts, in pieces: the option, then the samples taken and
// the intermediate values, each with its Enter.
export const samplingTheorem = (samples, points) => ['1\r', `${samples}\r`, `${points}\r`];

// Types the pieces into the page one after another.
export async function typeEach(page, pieces) {
  for (const piece of pieces) await type(page, piece);
}

// A graphics option chosen, then Enter until its screen `screen` (from 1) is
// on view.
export async function toScreen(page, option, screen = 1) {
  await typeEach(page, [`${option}\r`, ...Array(screen - 1).fill('\r')]);
}
