#!/usr/bin/env node
'use strict';
// Publishes a release folder for the client's updater:
//   node dev_server/src/publish.js --from FOLDER --version 1.2.0 --short-version 120
//        [--platform windows] [--mandatory] [--change "type:message"]... [--data DIR]
// The running server picks the release up at once (same SQLite file).
const fs = require('node:fs');
const path = require('node:path');
const { Depo } = require('./depo');
const { surumYayinla } = require('./surum');
const { secenekleriOku } = require('./secenekler');

function oku(argv) {
  const s = { changes: [], mandatory: false, platform: 'windows' };
  const deger = (i, ad) => {
    if (i + 1 >= argv.length) throw new Error(`${ad} needs a value`);
    return argv[i + 1];
  };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a === '--from') s.kaynak = deger(i++, a);
    else if (a === '--version') s.version = deger(i++, a);
    else if (a === '--short-version') s.shortVersion = deger(i++, a);
    else if (a === '--platform') s.platform = deger(i++, a);
    else if (a === '--data') s.data = deger(i++, a);
    else if (a === '--date') s.date = deger(i++, a);
    else if (a === '--mandatory') s.mandatory = true;
    else if (a === '--change') {
      // "type:message", or just "message" for a change without a type.
      const t = deger(i++, a);
      const e = /^([A-Za-z0-9_-]{1,32}):(.*)$/s.exec(t);
      s.changes.push(e ? { type: e[1], message: e[2].trim() } : { type: null, message: t });
    } else throw new Error(`unknown option "${a}"`);
  }
  if (!s.kaynak || !s.version || s.shortVersion === undefined) {
    throw new Error('--from, --version and --short-version are required');
  }
  if (!/^\d+$/.test(s.shortVersion)) throw new Error('--short-version must be a whole number');
  return s;
}

async function ana() {
  let s;
  try {
    s = oku(process.argv.slice(2));
  } catch (hata) {
    process.stderr.write(
      `publish: ${hata.message}\nusage: node dev_server/src/publish.js --from FOLDER --version TEXT --short-version N ` +
        '[--platform windows] [--mandatory] [--change "type:message"]... [--date ISO] [--data DIR]\n',
    );
    process.exit(2);
  }
  const veriKlasoru = s.data ? path.resolve(s.data) : secenekleriOku([], process.env).veriKlasoru;
  fs.mkdirSync(veriKlasoru, { recursive: true, mode: 0o700 });
  const depo = new Depo(veriKlasoru);
  try {
    const { klasor, hashes } = await surumYayinla(depo, veriKlasoru, { ...s, kaynak: path.resolve(s.kaynak) });
    process.stdout.write(`published ${s.platform} ${s.version} (${s.shortVersion}): ${hashes.length} file(s) in ${klasor}\n`);
  } finally {
    depo.kapat();
  }
}

ana().catch((hata) => {
  process.stderr.write(`publish: ${hata.message}\n`);
  process.exit(1);
});
