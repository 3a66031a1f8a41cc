'use strict';
// Command-line flags, each with an environment variable behind it; a flag
// wins over its variable, the variable over the default.
const path = require('node:path');

const DEPO_KOKU = path.resolve(__dirname, '..', '..');
const SUNUCU_KOKU = path.resolve(__dirname, '..');

const TANIMLAR = {
  port: { env: 'NORVIK_PORT', varsayilan: '9000', aciklama: 'TCP port; 0 picks a free one' },
  host: {
    env: 'NORVIK_HOST',
    varsayilan: 'localhost',
    aciklama: 'address to listen on; "localhost" serves 127.0.0.1 and ::1',
  },
  data: { env: 'NORVIK_DATA', varsayilan: path.join(SUNUCU_KOKU, 'data'), aciklama: 'data folder (SQLite file, releases)' },
  cert: { env: 'NORVIK_CERT', varsayilan: path.join(DEPO_KOKU, '.dev-certs', 'server.pem'), aciklama: 'server certificate (PEM)' },
  key: { env: 'NORVIK_KEY', varsayilan: path.join(DEPO_KOKU, '.dev-certs', 'server.key'), aciklama: 'server private key (PEM)' },
  domain: { env: 'NORVIK_DOMAIN', varsayilan: 'keral', aciklama: 'service domain of the request prefix /fapiv1/<domain>.' },
  'public-url': {
    env: 'NORVIK_PUBLIC_URL',
    varsayilan: '',
    aciklama: 'base address put into release links (default: https://<host>:<port>)',
  },
  'max-upload-mb': { env: 'NORVIK_MAX_UPLOAD_MB', varsayilan: '5', aciklama: 'largest accepted picture, in MB' },
  'demo-users': { env: 'NORVIK_DEMO_USERS', varsayilan: '0', aciklama: 'seed three demo members (1/0)', bayrak: true },
  'log-requests': {
    env: 'NORVIK_LOG_REQUESTS',
    varsayilan: '0',
    aciklama: 'print each request and a summary of each form (no typed values) (1/0)',
    bayrak: true,
  },
  'seed-users': {
    env: 'NORVIK_SEED_USERS',
    varsayilan: '0',
    aciklama: 'fill the store up to N generated members, some with pictures (0..1000000)',
  },
};

function kullanim() {
  const satirlar = Object.entries(TANIMLAR).map(
    ([ad, t]) => `  --${ad}${t.bayrak ? '' : ' VALUE'}`.padEnd(26) + `${t.aciklama} [env ${t.env}]`,
  );
  return `usage: node dev_server/src/main.js [options]\n${satirlar.join('\n')}\n  --help                  this text`;
}

class SecenekHatasi extends Error {}

function secenekleriOku(argv, env) {
  const ham = {};
  for (const [ad, t] of Object.entries(TANIMLAR)) ham[ad] = env[t.env] ?? t.varsayilan;
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    if (arg === '--help' || arg === '-h') return { yardim: true };
    const e = /^--([a-z-]+)(?:=(.*))?$/s.exec(arg);
    if (!e || !(e[1] in TANIMLAR)) throw new SecenekHatasi(`unknown option "${arg}"`);
    const t = TANIMLAR[e[1]];
    if (e[2] !== undefined) ham[e[1]] = e[2];
    else if (t.bayrak) ham[e[1]] = '1';
    else if (i + 1 < argv.length) ham[e[1]] = argv[++i];
    else throw new SecenekHatasi(`option --${e[1]} needs a value`);
  }

  const port = Number(ham.port);
  if (!/^\d+$/.test(ham.port) || port > 65535) throw new SecenekHatasi(`--port must be 0..65535, not "${ham.port}"`);
  const enBuyukResimMb = Number(ham['max-upload-mb']);
  if (!(enBuyukResimMb > 0 && enBuyukResimMb <= 50)) throw new SecenekHatasi('--max-upload-mb must be above 0 and at most 50');
  if (!/^[A-Za-z0-9_-]{1,64}$/.test(ham.domain)) throw new SecenekHatasi('--domain must match [A-Za-z0-9_-]{1,64}');
  if (ham['public-url'] && !/^https?:\/\/[^\s/]+(\/[^\s]*)?$/.test(ham['public-url'])) {
    throw new SecenekHatasi('--public-url must be an http(s) address');
  }
  if (!ham.host) throw new SecenekHatasi('--host must not be empty');
  const uretilecek = Number(ham['seed-users']);
  if (!/^\d+$/.test(ham['seed-users']) || uretilecek > 1_000_000) {
    throw new SecenekHatasi(`--seed-users must be 0..1000000, not "${ham['seed-users']}"`);
  }
  return {
    port,
    host: ham.host,
    veriKlasoru: path.resolve(ham.data),
    sertifika: path.resolve(ham.cert),
    anahtar: path.resolve(ham.key),
    alan: ham.domain,
    genelAdres: ham['public-url'] || null,
    enBuyukResimMb,
    demoUyeler: ['1', 'true', 'yes'].includes(String(ham['demo-users']).toLowerCase()),
    uretilecekUye: uretilecek,
    istekGunlugu: ['1', 'true', 'yes'].includes(String(ham['log-requests']).toLowerCase()),
  };
}

module.exports = { secenekleriOku, kullanim, SecenekHatasi, DEPO_KOKU };
