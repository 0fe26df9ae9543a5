// The values a screen was computed with, as buttons beside its caption, made
// from what the program says the screen is (graph/screen_info.h), never from
// the caption's text: each value's name, its text and its keys (a step less,
// a step more), the key back to the first values. The buttons show the
// program's own values and send the keys, as typed. On a screen the values do
// not change, the info names the screen they act from: their buttons are
// shown inactive, the note beside them ("acts from screen 3"; a key still
// changes the value, as on the keyboard).
// Uses ctx.buttons (how a button is pressed) and ctx.run (the keys typed).
function createValues(ctx) {
  const valuesRow = document.getElementById('values');
  // The keys as the program names them, in the bytes a terminal sends.
  const keyBytes = { Left: KeyBytes.ArrowLeft, Right: KeyBytes.ArrowRight, Up: KeyBytes.ArrowUp,
    Down: KeyBytes.ArrowDown, Home: KeyBytes.Home };
  const ActsId = 'values-acts';
  let valuesShown = '';

  // The screen's values with their keys' bytes; null where it has none (a
  // screen of no demonstration, a message in the caption's place).
  function valuesOf(info) {
    if (!info || !info.values || !info.values.length || !keyBytes[info.home]) return null;
    const acts = info.actsFrom > 0 ? `acts from screen ${info.actsFrom}` : '';
    const parameters = info.values.filter((v) => keyBytes[v.less] && keyBytes[v.more])
      .map((v) => ({ name: v.name, value: v.shown, less: keyBytes[v.less], more: keyBytes[v.more], acts }));
    return parameters.length ? { parameters, home: keyBytes[info.home] } : null;
  }

  // The buttons for the screen's values (none where it has none).
  function show(info) {
    const found = valuesOf(info);
    const parameters = found ? found.parameters : null;
    const names = parameters ? parameters.map((p) => p.name).join('\n') : '';
    valuesRow.hidden = !parameters;
    // The same parameters: only their values and where they act change (the
    // buttons stay, and with them the keyboard on one).
    if (names === valuesShown) {
      if (parameters) {
        valuesRow.querySelectorAll('output').forEach((o, n) => { o.textContent = parameters[n].value; });
        showActs(parameters[0].acts);
      }
      return;
    }
    valuesShown = names;
    valuesRow.replaceChildren();
    if (!parameters) return;
    for (const p of parameters) {
      const group = document.createElement('span');
      group.className = 'value';
      const less = valueButton('\u25c0', `${p.name}: less`, p.less);
      const more = valueButton('\u25b6', `${p.name}: more`, p.more);
      less.classList.add('step');
      more.classList.add('step');
      const shown = document.createElement('output');
      shown.textContent = p.value;
      shown.setAttribute('aria-label', p.name);
      group.append(less, shown, more);
      valuesRow.appendChild(group);
    }
    const note = document.createElement('span');
    note.id = ActsId;
    note.className = 'acts';
    valuesRow.appendChild(note);
    valuesRow.appendChild(valueButton('Reset', 'First values', found.home));
    showActs(parameters[0].acts);
  }
  // Where the values act, on a screen they do not change ("acts from screen
  // 3"): their buttons inactive (still focusable, still pressed), described
  // by the note; nothing where they act.
  function showActs(acts) {
    const note = document.getElementById(ActsId);
    note.textContent = acts;
    note.hidden = !acts;
    for (const button of valuesRow.querySelectorAll('button.step')) {
      if (acts) {
        button.setAttribute('aria-disabled', 'true');
        button.setAttribute('aria-describedby', ActsId);
      } else {
        button.removeAttribute('aria-disabled');
        button.removeAttribute('aria-describedby');
      }
    }
  }
  function valueButton(label, name, keys) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = label;
    button.setAttribute('aria-label', name);
    ctx.buttons.pressed(button, () => ctx.run.type(textEncoder.encode(keys)));
    return button;
  }

  return { show };
}
