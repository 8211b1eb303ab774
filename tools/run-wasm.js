#!/usr/bin/env node
// Runs the web build's module under Node as the native program runs: the
// arguments after the module's path, standard input read whole, standard
// output and standard error written, the exit code returned. So that
// tools/compare-builds.py can hold the module to the native build's bytes:
//
//   node tools/run-wasm.js build/wasm/web/deviation-rank.js --utf-8 < scores.txt
//   python3 tools/compare-builds.py build/ci/src/deviation-rank build/wasm/web/deviation-rank.js \
//     --runner-b "node tools/run-wasm.js"
'use strict';
const fs = require('fs');
const path = require('path');

async function main() {
  const [modulePath, ...args] = process.argv.slice(2);
  const createDeviationRank = require(path.resolve(modulePath));
  const module = await createDeviationRank();
  const input = fs.readFileSync(0);
  const argumentBytes = Buffer.concat(args.map((a) => Buffer.from(a + '\0')).concat([Buffer.from('\0')]));
  const argumentsAt = module._malloc(argumentBytes.length);
  const inputAt = module._malloc(Math.max(input.length, 1));
  module.HEAPU8.set(argumentBytes, argumentsAt);
  module.HEAPU8.set(input, inputAt);
  const code = module._dr_run(argumentsAt, inputAt, input.length, 0);
  const bytes = (at, size) => Buffer.from(module.HEAPU8.slice(at, at + size));
  fs.writeSync(1, bytes(module._dr_output(), module._dr_output_size()));
  fs.writeSync(2, bytes(module._dr_error(), module._dr_error_size()));
  process.exitCode = code;
}

main();
