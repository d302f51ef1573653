// Linked before the program (--pre-js). Under node, where the browser build's tests fly headless
// levels, no page fetches the files that come after the start: they are written into the game's
// content from the build's late/ folder beside thudder.js before the game runs.
if (typeof process === 'object' && process.versions && process.versions.node) {
  Module.preRun = [].concat(Module.preRun || [], () => {
    const fs = require('fs');
    const path = require('path');
    const copy = (from, to) => {
      for (const entry of fs.readdirSync(from, { withFileTypes: true })) {
        if (entry.isDirectory()) {
          FS.createPath(to, entry.name, true, true);
          copy(path.join(from, entry.name), `${to}/${entry.name}`);
        } else {
          FS.writeFile(`${to}/${entry.name}`, fs.readFileSync(path.join(from, entry.name)));
        }
      }
    };
    const late = path.join(__dirname, 'late');
    if (fs.existsSync(late)) {
      FS.createPath('/', 'content', true, true);
      copy(late, '/content');
    }
  });
}
