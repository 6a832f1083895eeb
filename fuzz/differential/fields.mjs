// The keys of a link item, in the order of the reader's table of fields
// (list/fields.h, kLinkFields), which `decode_batch --fields` prints: what
// the generator writes, the reference reads and the harness compares. The
// harness sets them before anything is generated or judged.
import { execFileSync } from 'node:child_process';

export const linkKeys = [];

export function setLinkKeys(keys) {
  linkKeys.splice(0, linkKeys.length, ...keys);
}

// The keys that the driver `driver` (decode_batch) reads.
export function driverLinkKeys(driver) {
  const keys = execFileSync(driver, ['--fields'], { encoding: 'utf8' }).trim().split(' ');
  if (keys.length === 0 || keys.some((k) => !/^[a-z]+$/.test(k))) {
    throw new Error(`decode_batch --fields said ${JSON.stringify(keys)}`);
  }
  return keys;
}
