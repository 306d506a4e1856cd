// Khronos glTF-Validator over .glb files: one line per file with its
// counts of errors and warnings (and their messages); exit 1 when any file
// has one of either.
//   node validate.mjs FILE.glb...
import { readFile } from 'node:fs/promises';
import { basename } from 'node:path';
import validator from 'gltf-validator';

let bad = 0;
for (const file of process.argv.slice(2)) {
  const report = await validator.validateBytes(new Uint8Array(await readFile(file)), {
    maxIssues: 20,
  });
  const { numErrors, numWarnings } = report.issues;
  console.log(`${basename(file)}: ${numErrors} errors, ${numWarnings} warnings`);
  for (const m of report.issues.messages)
    if (m.severity <= 1) console.log(`  ${m.code} ${m.pointer ?? ''} ${m.message}`);
  if (numErrors > 0 || numWarnings > 0) bad += 1;
}
process.exit(bad > 0 ? 1 : 0);
