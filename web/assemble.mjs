// Puts the web page together from its template: build/fourier-tutor.html with
// every style, script and the WebAssembly inside it, and build/site/ with the
// same as separate files for a web server.
// Usage: node assemble.mjs <web sources> <build folder> <node_modules>
import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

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
  [join(xterm, 'lib', 'xterm.js'), join(build, 'fourier-tutor-inline.js'), join(source, 'page.js')]
    .map((path) => `<script>\n${inline(read(path))}\n</script>`)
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
copyFileSync(join(source, 'page.js'), join(site, 'page.js'));
copyFileSync(join(xterm, 'LICENSE'), join(site, 'xterm-LICENSE'));
writeFileSync(
  join(site, 'index.html'),
  page(
    '<link rel="stylesheet" href="xterm.css">\n<link rel="stylesheet" href="page.css">',
    ['xterm.js', 'fourier-tutor.js', 'page.js'].map((s) => `<script src="${s}"></script>`).join('\n'),
  ),
);
