// Bundles the page into dist/: one script, one style sheet and the page itself.
import { build } from 'esbuild';
import { copyFileSync, mkdirSync } from 'node:fs';

mkdirSync('dist', { recursive: true });
await build({
  entryPoints: ['src/main.js'],
  bundle: true,
  minify: true,
  sourcemap: true,
  target: 'es2020',
  outfile: 'dist/workbench.js',
  logLevel: 'warning',
});
copyFileSync('src/index.html', 'dist/index.html');
