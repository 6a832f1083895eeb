// What the tests of docs/ci.md and action.yml read from them, and the
// action's steps run as a GitHub runner would, in a Debian root.
//
//   node workflows.mjs recipe CI_MD        the shell of every `run:` step of
//                                          the from-source workflow, in order,
//                                          each ending in a NUL byte
//   node workflows.mjs inputs CI_MD        the `with:` of the step that uses
//                                          the action, as NAME=VALUE lines
//   node workflows.mjs installs FILE       the packages that FILE's `run:`
//                                          steps name to `apt-get install`
//   node workflows.mjs run ACTION_YML ROOT STORE [NAME=VALUE...]
//       runs the action's steps in the Debian root ROOT (packaging/in_root.sh)
//       with the given inputs: its source is ROOT/github/action, the caller's
//       folder ROOT/github/workspace. actions/cache keeps what it saves in
//       STORE/KEY, restored at its step and saved once every step passed.
//       Prints each step as it ran or was skipped, and the run's time.
import { spawnSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

// The YAML reader of the schema tests' packages.
const require = createRequire(fileURLToPath(new URL('../schema/package.json', import.meta.url)));
const YAML = require('yaml');
const inRoot = fileURLToPath(new URL('in_root.sh', import.meta.url));

// The workflows of a Markdown file's ```yaml blocks, or the one YAML file.
function documents(path) {
  const text = readFileSync(path, 'utf8');
  if (!path.endsWith('.md')) return [YAML.parse(text)];
  const out = [];
  for (const [, indent, body] of text.matchAll(/^( *)```yaml\n([\s\S]*?)^\1```$/gm)) {
    out.push(YAML.parse(body.split('\n').map((line) => line.slice(indent.length)).join('\n')));
  }
  return out;
}

// Every step of every job of the workflows (or the action's own).
function steps(path) {
  return documents(path).flatMap((doc) =>
    doc.runs ? doc.runs.steps : Object.values(doc.jobs ?? {}).flatMap((job) => job.steps));
}

function fail(message) {
  console.error(`workflows.mjs: ${message}`);
  process.exit(1);
}

// A `${{ ... }}` expression of the few kinds that the action uses: a
// context value, or one compared with a quoted text.
function evaluate(expression, context) {
  const comparison = /^(.+?)\s*(==|!=)\s*'([^']*)'$/.exec(expression.trim());
  if (comparison) {
    const same = String(evaluate(comparison[1], context)) === comparison[3];
    return comparison[2] === '==' ? same : !same;
  }
  let value = context;
  for (const part of expression.trim().split('.')) {
    if (value === undefined || !(part in value)) fail(`the expression "${expression}" is not known here`);
    value = value[part];
  }
  return value;
}

const substitute = (text, context) =>
  String(text).replace(/\$\{\{(.*?)\}\}/g, (_, expression) => evaluate(expression, context));

function run([actionFile, root, store, ...assignments]) {
  const action = YAML.parse(readFileSync(actionFile, 'utf8'));
  const inputs = Object.fromEntries(
    Object.entries(action.inputs ?? {}).map(([name, input]) => [name, String(input.default ?? '')]));
  for (const assignment of assignments) {
    const [name, value] = assignment.split(/=(.*)/s);
    if (!(name in inputs)) fail(`the action has no input "${name}"`);
    inputs[name] = value;
  }
  const temp = '/github/temp';
  const context = { inputs, runner: { temp }, github: { action_path: '/github/action' }, steps: {} };
  mkdirSync(join(root, temp), { recursive: true });
  const started = process.hrtime.bigint();
  const saves = [];
  for (const [index, step] of action.runs.steps.entries()) {
    const name = step.name ?? step.id ?? step.uses;
    if (step.if !== undefined && !evaluate(step.if, context)) {
      console.log(`skipped: ${name}`);
      continue;
    }
    const outputs = {};
    if (step.uses !== undefined) {
      // actions/cache: restore the path from the store, saved after the job.
      if (!/^actions\/cache@/.test(step.uses)) fail(`the step "${name}" uses ${step.uses}, which is not simulated`);
      const key = substitute(step.with.key, context);
      const path = substitute(step.with.path, context);
      const kept = join(store, key);
      outputs['cache-hit'] = String(existsSync(kept));
      if (existsSync(kept)) cpSync(kept, join(root, path), { recursive: true });
      else saves.push([join(root, path), kept]);
    } else {
      if (step.shell !== 'bash') fail(`the step "${name}" runs in ${step.shell}, not bash`);
      const output = `${temp}/output-${index}`;
      const env = {
        GITHUB_ACTION_PATH: context.github.action_path,
        GITHUB_OUTPUT: output,
        GITHUB_WORKSPACE: '/github/workspace',
        RUNNER_TEMP: temp,
      };
      for (const [key, value] of Object.entries(step.env ?? {})) env[key] = substitute(value, context);
      const folder = join(env.GITHUB_WORKSPACE, substitute(step['working-directory'] ?? '.', context));
      const result = spawnSync('bash', [inRoot, root, folder, step.run,
                                        ...Object.entries(env).map(([k, v]) => `${k}=${v}`)],
                               { stdio: ['ignore', 'inherit', 'inherit'] });
      if (result.status !== 0) fail(`the step "${name}" exited with ${result.status}`);
      if (existsSync(join(root, output))) {
        for (const line of readFileSync(join(root, output), 'utf8').split('\n')) {
          const [key, value] = line.split(/=(.*)/s);
          if (key) outputs[key] = value;
        }
      }
    }
    if (step.id) context.steps[step.id] = { outputs };
    console.log(`ran: ${name}`);
  }
  for (const [from, to] of saves) {
    if (!existsSync(from)) fail(`the cache's path ${from} does not exist after the job`);
    rmSync(to, { recursive: true, force: true });
    cpSync(from, to, { recursive: true });
  }
  console.log(`the action's steps took ${(Number(process.hrtime.bigint() - started) / 1e9).toFixed(1)} s`);
}

const [command, ...args] = process.argv.slice(2);
if (command === 'recipe') {
  for (const step of steps(args[0])) {
    if (step.run !== undefined) process.stdout.write(step.run + '\0');
  }
} else if (command === 'inputs') {
  const uses = steps(args[0]).filter((step) => /\/linkpage@/.test(step.uses ?? ''));
  if (uses.length !== 1) fail(`${args[0]}: ${uses.length} steps use the action, not one`);
  for (const [name, value] of Object.entries(uses[0].with ?? {})) console.log(`${name}=${value}`);
} else if (command === 'installs') {
  const names = new Set();
  for (const step of steps(args[0])) {
    for (const [, words] of String(step.run ?? '').matchAll(/apt-get install (.*)/g)) {
      for (const word of words.trim().split(/\s+/)) if (!word.startsWith('-')) names.add(word);
    }
  }
  console.log([...names].sort().join(' '));
} else if (command === 'run') {
  run(args);
} else {
  fail(`usage: workflows.mjs recipe|inputs|installs|run ...`);
}
