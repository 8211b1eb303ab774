// The deviation-rank package: load() gives the interface of the
// WebAssembly module (see index.d.ts and README.md), made once however
// often it is asked for.
import createDeviationRank from './deviation-rank.mjs';

let loading = null;

export function load() {
  loading = loading || createDeviationRank().then((module) => module.deviationRank);
  return loading;
}
