#!/usr/bin/env node
'use strict';
// Publishes a release folder for the client's updater:
//   node dev_server/src/publish.js --from FOLDER --version 1.2.0 --short-version 120
//        [--platform windows] [--mandatory] [--change "type:message"]... [--data DIR]
//        [--key FILE | --unsigned] [--expires YYYY-MM-DDTHH:MM:SSZ]
// The release folder gets "release.json" (version, platform, the digest of its
// "hashes.json", an expiry: 30 days unless --expires says otherwise) and
// "release.json.sig", signed with the Ed25519 private key in FILE (by default the
// development key scripts/make-dev-certs.sh makes). The running server picks the
// release up at once (same SQLite file).
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const { Depo } = require('./depo');
const { surumYayinla } = require('./surum');
const { secenekleriOku } = require('./secenekler');

function oku(argv) {
  const s = {
    changes: [],
    mandatory: false,
    platform: 'windows',
    key: path.resolve(__dirname, '../../.dev-certs/update.key'),
    imzali: true,
  };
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
    else if (a === '--key') s.key = deger(i++, a);
    else if (a === '--unsigned') s.imzali = false;
    else if (a === '--expires') s.expires = deger(i++, a);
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
  if (s.expires === undefined) s.expires = new Date(Date.now() + 30 * 86400000).toISOString().replace(/\.\d{3}Z$/, 'Z');
  if (!/^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}Z$/.test(s.expires)) throw new Error('--expires must read YYYY-MM-DDTHH:MM:SSZ');
  return s;
}

// "release.json" and the Base64 of its Ed25519 signature.
function bildirimImzalayan(anahtarDosyasi, expires) {
  let anahtar;
  try {
    anahtar = crypto.createPrivateKey(fs.readFileSync(anahtarDosyasi));
  } catch (hata) {
    throw new Error(`cannot read the signing key ${anahtarDosyasi} (run scripts/make-dev-certs.sh, or pass --key or --unsigned): ${hata.message}`);
  }
  if (anahtar.asymmetricKeyType !== 'ed25519') throw new Error(`${anahtarDosyasi} is not an Ed25519 private key`);
  return ({ shortVersion, platform, hashesMetni }) => {
    const hashes = crypto.createHash('blake2b512').update(hashesMetni).digest('base64');
    const json = Buffer.from(`${JSON.stringify({ shortVersion, platform, hashes, expires }, null, 2)}\n`);
    const imza = `${crypto.sign(null, json, anahtar).toString('base64')}\n`;
    return { json, imza };
  };
}

async function ana() {
  let s;
  try {
    s = oku(process.argv.slice(2));
  } catch (hata) {
    process.stderr.write(
      `publish: ${hata.message}\nusage: node dev_server/src/publish.js --from FOLDER --version TEXT --short-version N ` +
        '[--platform windows] [--mandatory] [--change "type:message"]... [--date ISO] [--data DIR] ' +
        '[--key FILE | --unsigned] [--expires YYYY-MM-DDTHH:MM:SSZ]\n',
    );
    process.exit(2);
  }
  const bildirim = s.imzali ? bildirimImzalayan(s.key, s.expires) : undefined;
  const veriKlasoru = s.data ? path.resolve(s.data) : secenekleriOku([], process.env).veriKlasoru;
  fs.mkdirSync(veriKlasoru, { recursive: true, mode: 0o700 });
  const depo = new Depo(veriKlasoru);
  try {
    const { klasor, hashes } = await surumYayinla(depo, veriKlasoru, { ...s, kaynak: path.resolve(s.kaynak), bildirim });
    process.stdout.write(`published ${s.platform} ${s.version} (${s.shortVersion}): ${hashes.length} file(s) in ${klasor}\n`);
  } finally {
    depo.kapat();
  }
}

ana().catch((hata) => {
  process.stderr.write(`publish: ${hata.message}\n`);
  process.exit(1);
});
