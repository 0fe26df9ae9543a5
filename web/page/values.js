// The values a screen was computed with, as buttons beside its caption, made
// from what the program says the screen is (graph/screen_info.h), never from
// the caption's text: each value's name, its text and its keys (a step less,
// a step more), the key back to the first values, the screen's named cases
// (option 1's "well sampled", "aliased", ...) and its one-key actions (option
// 1's Rebuild and Hear). The buttons show the program's own values and send
// the keys, as typed. On a screen the values do not change, the info names
// the screen they act from: their buttons are shown inactive, the note beside
// them ("acts from screen 3"; a key still changes the value, as on the
// keyboard); an action that does nothing here is shown so, described by its
// reason (its key is still sent: the program says why in the caption).
// Uses ctx.buttons (how a button is pressed, and the page's buttons for a
// screen with values) and ctx.run (the keys typed).
function createValues(ctx) {
  const valuesRow = document.getElementById('values');
  // The keys as the program names them, in the bytes a terminal sends; a key
  // named by one printable character is that character.
  const keyBytes = { Left: KeyBytes.ArrowLeft, Right: KeyBytes.ArrowRight, Up: KeyBytes.ArrowUp,
    Down: KeyBytes.ArrowDown, Home: KeyBytes.Home, PageUp: KeyBytes.PageUp, PageDown: KeyBytes.PageDown,
    PgUp: KeyBytes.PageUp, PgDn: KeyBytes.PageDown };
  const bytesOf = (name) => keyBytes[name] || (/^[!-~]$/.test(name || '') ? name : null);
  const ActsId = 'values-acts';
  const CasesId = 'values-cases';
  let shape = '';       // the names of what the buttons are for, while they stay
  let cases = null;     // the named cases on view: their count, key and the one taken last

  // The screen's values, cases and actions with their keys' bytes; null where
  // it has none (a screen of no demonstration, a message in the caption's place).
  function contentsOf(info) {
    if (!info) return null;
    const acts = info.actsFrom > 0 ? `acts from screen ${info.actsFrom}` : '';
    const home = bytesOf(info.home);
    const parameters = home ? (info.values || []).filter((v) => bytesOf(v.less) && bytesOf(v.more))
      .map((v) => ({ name: v.name, value: v.shown, less: bytesOf(v.less), more: bytesOf(v.more), acts })) : [];
    const presets = info.presets || [];
    const named = presets.length && bytesOf(info.presetKey)
      ? { names: presets, key: bytesOf(info.presetKey), last: info.preset } : null;
    const actions = (info.actions || []).filter((a) => bytesOf(a.key))
      .map((a) => ({ name: a.name, shown: a.shown, key: bytesOf(a.key), unoffered: a.unoffered }));
    if (!parameters.length && !named && !actions.length) return null;
    return { parameters, home, named, actions };
  }

  // The buttons for the screen's values (none where it has none).
  function show(info) {
    const found = contentsOf(info);
    ctx.buttons.screenHasValues(Boolean(found));
    const next = found ? [...found.parameters.map((p) => p.name), '|', ...(found.named ? found.named.names : []),
      '|', ...found.actions.map((a) => a.name)].join('\n') : '';
    valuesRow.hidden = !found;
    cases = found && found.named;
    // The same buttons: only their values, where they act and the actions'
    // states change (the buttons stay, and with them the keyboard on one).
    if (next !== shape) {
      shape = next;
      valuesRow.replaceChildren();
      if (found) makeButtons(found);
    }
    if (!found) return;
    valuesRow.querySelectorAll('.value output').forEach((o, n) => { o.textContent = found.parameters[n].value; });
    showActs(found.parameters.length ? found.parameters[0].acts : '');
    found.actions.forEach((a, n) => showAction(n, a));
  }
  function makeButtons(found) {
    for (const p of found.parameters) {
      const group = document.createElement('span');
      group.className = 'value';
      const less = valueButton('\u25c0', `${p.name}: less`, p.less);
      const more = valueButton('\u25b6', `${p.name}: more`, p.more);
      less.classList.add('step');
      more.classList.add('step');
      const shown = document.createElement('output');
      shown.setAttribute('aria-label', p.name);
      group.append(less, shown, more);
      valuesRow.appendChild(group);
    }
    const note = document.createElement('span');
    note.id = ActsId;
    note.className = 'acts';
    valuesRow.appendChild(note);
    if (found.parameters.length) valuesRow.appendChild(valueButton('Reset', 'First values', found.home));
    found.actions.forEach((a, n) => {
      const button = valueButton('', '', a.key);
      button.classList.add('action');
      const why = document.createElement('span');
      why.id = `values-action-${n}`;
      why.className = 'unseen';
      valuesRow.append(button, why);
    });
    if (found.named) valuesRow.append(...caseButtons(found.named.names));
  }
  // The named cases behind one button, "Cases", which shows and hides their
  // list over the picture (a row of them would take the picture's room on a
  // phone). A case's button sends the key that steps through them as often as
  // it takes from the case taken last to this one, as one burst (at least
  // once: pressed again, the case is taken again), and closes the list.
  function caseButtons(names) {
    const toggle = document.createElement('button');
    toggle.type = 'button';
    toggle.className = 'action';
    toggle.textContent = 'Cases';
    toggle.setAttribute('aria-expanded', 'false');
    toggle.setAttribute('aria-controls', CasesId);
    const list = document.createElement('div');
    list.id = CasesId;
    list.className = 'cases';
    list.setAttribute('role', 'group');
    list.setAttribute('aria-label', 'Cases');
    list.hidden = true;
    const open = (shown) => showCases(toggle, list, shown);
    ctx.buttons.pressed(toggle, () => open(list.hidden));
    names.forEach((name, k) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = name;
      ctx.buttons.pressed(button, () => {
        open(false);
        if (!cases) return;
        const count = cases.names.length;
        const times = ((((k - cases.last - 1) % count) + count) % count) + 1;
        ctx.run.type(textEncoder.encode(cases.key.repeat(times)));
      });
      list.appendChild(button);
    });
    // Esc in the list closes it; a press anywhere else too.
    list.addEventListener('keydown', (e) => {
      if (e.key !== 'Escape') return;
      e.preventDefault();
      open(false);
      toggle.focus();
    });
    return [toggle, list];
  }
  function showCases(toggle, list, shown) {
    list.hidden = !shown;
    toggle.setAttribute('aria-expanded', String(shown));
  }
  document.addEventListener('pointerdown', (e) => {
    const list = document.getElementById(CasesId);
    const toggle = list && valuesRow.querySelector(`[aria-controls="${CasesId}"]`);
    if (list && !list.hidden && !list.contains(e.target) && !toggle.contains(e.target)) showCases(toggle, list, false);
  }, true);
  // Where the values act, on a screen they do not change ("acts from screen
  // 3"): their buttons inactive (still focusable, still pressed), described
  // by the note; nothing where they act.
  function showActs(acts) {
    const note = document.getElementById(ActsId);
    note.textContent = acts;
    note.hidden = !acts;
    for (const button of valuesRow.querySelectorAll('button.step')) inactive(button, acts ? ActsId : '');
  }
  // An action's button: its name and what it is now ("Rebuild: sinc sum");
  // where it does nothing here, inactive and described by why.
  function showAction(n, action) {
    const button = valuesRow.querySelectorAll('button.action')[n];
    const label = action.shown ? `${action.name}: ${action.shown}` : action.name;
    if (button.textContent !== label) button.textContent = label;
    button.setAttribute('aria-label', label);
    const why = document.getElementById(`values-action-${n}`);
    why.textContent = action.unoffered || '';
    inactive(button, action.unoffered ? why.id : '');
  }
  function inactive(button, describedBy) {
    if (describedBy) {
      button.setAttribute('aria-disabled', 'true');
      button.setAttribute('aria-describedby', describedBy);
    } else {
      button.removeAttribute('aria-disabled');
      button.removeAttribute('aria-describedby');
    }
  }
  function valueButton(label, name, keys) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = label;
    if (name) button.setAttribute('aria-label', name);
    ctx.buttons.pressed(button, () => ctx.run.type(textEncoder.encode(keys)));
    return button;
  }

  return { show };
}
