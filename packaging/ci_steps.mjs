// Prints the shell of every `run:` step of the workflow in docs/ci.md, in
// order, each ending in a NUL byte.
//
//   node ci_steps.mjs CI_MD
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

// The YAML reader of the schema tests' packages.
const require = createRequire(fileURLToPath(new URL('../schema/package.json', import.meta.url)));
const YAML = require('yaml');

const text = readFileSync(process.argv[2], 'utf8');
const block = /^( *)```yaml\n([\s\S]*?)^\1```$/m.exec(text);
if (!block) throw new Error(`${process.argv[2]}: no yaml block`);
const indent = block[1].length;
const workflow = YAML.parse(block[2].split('\n').map((line) => line.slice(indent)).join('\n'));
for (const job of Object.values(workflow.jobs)) {
  for (const step of job.steps) {
    if (step.run !== undefined) process.stdout.write(step.run + '\0');
  }
}
