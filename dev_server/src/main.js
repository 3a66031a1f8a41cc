#!/usr/bin/env node
'use strict';
// Entry point: node dev_server/src/main.js [--port N] [--data DIR] ...
// Prints "listening on https://HOST:PORT" once it accepts connections.
const fs = require('node:fs');
const { secenekleriOku, kullanim, SecenekHatasi } = require('./secenekler');
const { sunucuOlustur } = require('./sunucu');

async function ana() {
  let secenekler;
  try {
    secenekler = secenekleriOku(process.argv.slice(2), process.env);
  } catch (hata) {
    if (!(hata instanceof SecenekHatasi)) throw hata;
    process.stderr.write(`norvik dev server: ${hata.message}\n${kullanim()}\n`);
    process.exit(2);
  }
  if (secenekler.yardim) {
    process.stdout.write(`${kullanim()}\n`);
    return;
  }
  for (const dosya of [secenekler.sertifika, secenekler.anahtar]) {
    if (!fs.existsSync(dosya)) {
      process.stderr.write(`norvik dev server: ${dosya} is missing; run scripts/make-dev-certs.sh first\n`);
      process.exit(1);
    }
  }

  const sunucu = sunucuOlustur(secenekler);
  const { adres } = await sunucu.dinle();
  process.stdout.write(`norvik dev server listening on ${adres}\n`);

  let kapaniyor = false;
  const kapat = async () => {
    if (kapaniyor) return;
    kapaniyor = true;
    await sunucu.kapat();
    process.exit(0);
  };
  process.on('SIGINT', kapat);
  process.on('SIGTERM', kapat);
}

ana().catch((hata) => {
  process.stderr.write(`norvik dev server: ${hata.stack ?? hata}\n`);
  process.exit(1);
});
