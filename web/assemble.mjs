// Puts the web page together from its template: build/fourier-tutor.html with
// every style, script and the WebAssembly inside it, and build/site/ with the
// same as separate files for a web server. The page's script is its modules
// (page/*.js) and page.js, joined in one closure.
// Usage: node assemble.mjs <web sources> <build folder> <node_modules>
import { copyFileSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { Script } from 'node:vm';

const [source, build, modules] = process.argv.slice(2);
const read = (path) => readFileSync(path, 'utf8');
const xterm = join(modules, '@xterm', 'xterm');
const styles = [join(xterm, 'css', 'xterm.css'), join(source, 'page.css')];
// The teacher's guide, rendered once here: the page shows it offline.
const { marked } = await import(pathToFileURL(join(modules, 'marked', 'lib', 'marked.esm.js')).href);
const guide = marked.parse(read(join(source, '..', 'doc', 'teaching.md')))
  // Its first heading names the dialog.
  .replace(/<h1>/, '<h1 id="guide-title" tabindex="-1">');
if (!guide.includes('id="guide-title"')) throw new Error('doc/teaching.md lacks a first heading');
const template = read(join(source, 'page.html')).replace('<!-- guide -->', () => guide);
if (template.includes('<!-- guide -->') || !template.includes('id="guide-title"'))
  throw new Error('page.html lacks <!-- guide -->');

// A module keeps its state inside its factory: at its top level it declares
// functions only (common.js: constants only), so that no module can reach
// into another's variables; the modules' functions have names of their own.
const names = new Set();
function moduleText(name) {
  const text = read(join(source, 'page', name));
  text.split('\n').forEach((line, k) => {
    if (/^(\s|\/\/|}|$)/.test(line)) return;  // inside a declaration, or a comment
    const declared = name === 'common.js' ? /^const (\w+) =/.exec(line) : /^function (\w+)\(/.exec(line);
    if (!declared) throw new Error(`web/page/${name}:${k + 1}: at the top level: ${line}`);
    if (names.has(declared[1])) throw new Error(`web/page/${name}:${k + 1}: ${declared[1]} declared twice`);
    names.add(declared[1]);
  });
  compiles(text, `web/page/${name}`);
  return `// ---- web/page/${name}\n${text}`;
}
// A syntax error fails the build, not the page (and names the file's line).
function compiles(text, filename) {
  new Script(`'use strict'; ${text}`, { filename });
}
const pageModules = readdirSync(join(source, 'page')).filter((name) => name.endsWith('.js')).sort();
const script = ["(function () {\n'use strict';", ...pageModules.map(moduleText), read(join(source, 'page.js')), '})();\n']
  .join('\n');
compiles(read(join(source, 'page.js')), 'web/page.js');
compiles(script, 'page.js');

// Inside a script element nothing may close it early.
const inline = (text) => text.replace(/<\/(script)/gi, '<\\/$1');

function page(head, body) {
  for (const marker of ['<!-- styles -->', '<!-- scripts -->'])
    if (!template.includes(marker)) throw new Error(`page.html lacks ${marker}`);
  // Replaced by functions: the texts hold '$' patterns of their own.
  return template.replace('<!-- styles -->', () => head).replace('<!-- scripts -->', () => body);
}

const notice = `<!-- The terminal component, xterm.js:\n${read(join(xterm, 'LICENSE')).replace(/--/g, '- -')}-->\n`;
const single = page(
  `${notice}<style>\n${styles.map(read).join('\n')}</style>`,
  [read(join(xterm, 'lib', 'xterm.js')), read(join(build, 'fourier-tutor-inline.js')), script]
    .map((text) => `<script>\n${inline(text)}\n</script>`)
    .join('\n'),
);
writeFileSync(join(build, 'fourier-tutor.html'), single);

const site = join(build, 'site');
mkdirSync(site, { recursive: true });
copyFileSync(join(xterm, 'css', 'xterm.css'), join(site, 'xterm.css'));
copyFileSync(join(source, 'page.css'), join(site, 'page.css'));
copyFileSync(join(xterm, 'lib', 'xterm.js'), join(site, 'xterm.js'));
copyFileSync(join(build, 'fourier-tutor.js'), join(site, 'fourier-tutor.js'));
copyFileSync(join(build, 'fourier-tutor.wasm'), join(site, 'fourier-tutor.wasm'));
writeFileSync(join(site, 'page.js'), script);
copyFileSync(join(xterm, 'LICENSE'), join(site, 'xterm-LICENSE'));
writeFileSync(
  join(site, 'index.html'),
  page(
    '<link rel="stylesheet" href="xterm.css">\n<link rel="stylesheet" href="page.css">',
    ['xterm.js', 'fourier-tutor.js', 'page.js'].map((s) => `<script src="${s}"></script>`).join('\n'),
  ),
);
