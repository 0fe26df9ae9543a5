// The values a screen was computed with, as buttons beside its caption. A
// screen that can be changed names its values and their keys in its caption
// ("... screen 2 of 4: 3 periods: ... Left/Right: periods, Home: first
// values. ..."): the buttons show the program's own values and send the
// keys, as typed. On a screen the values do not change, the caption says
// after them where they act ("2i added (the constant acts from screen 3):
// ..."): their buttons are shown inactive, the note beside them (a key still
// changes the value, as on the keyboard).
// Uses ctx.buttons (how a button is pressed) and ctx.run (the keys typed).
function createValues(ctx) {
  const valuesRow = document.getElementById('values');
  const valueKeys = [
    { keys: 'Left/Right', less: '\x1b[D', more: '\x1b[C' },
    { keys: 'Up/Down', less: '\x1b[B', more: '\x1b[A' },
  ];
  const ActsId = 'values-acts';
  let valuesShown = '';

  function parseValues(text) {
    const m = /^.+? - screen \d+ of \d+: (.*)$/.exec(text);
    if (!m) return null;
    const rest = m[1];
    let said = rest.slice(0, Math.max(0, rest.indexOf(': ')));
    const acts = / \(the [^()]+ (acts from screen \d+)\)$/.exec(said);
    if (acts) said = said.slice(0, acts.index);
    const values = said.split(', ');
    const parameters = [];
    valueKeys.forEach((k, n) => {
      const named = new RegExp(`${k.keys}: ([^,.]+)`).exec(rest);
      if (named && values[n]) parameters.push({ ...k, name: named[1], value: values[n], acts: acts ? acts[1] : '' });
    });
    return parameters.length && /Home: /.test(rest) ? parameters : null;
  }

  // The buttons for the caption's values (none where it names none).
  function show(text) {
    const parameters = parseValues(text);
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
    valuesRow.appendChild(valueButton('Reset', 'First values', KeyBytes.Home));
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
