'use strict';
// Releases for the client's updater: a folder per platform and version under
// DATA/releases, its "hashes.json", and the update-info document.
const fs = require('node:fs');
const path = require('node:path');
const crypto = require('node:crypto');
const { pipeline } = require('node:stream/promises');

const UYGULAMA_ADI = 'Norvik Keral';
const ACIKLAMA = 'Norvik Keral masaüstü istemcisinin sürümleri.';
const PLATFORM_DESENI = /^[a-z0-9_-]{1,32}$/;

async function blake2b512Base64(dosya) {
  const ozet = crypto.createHash('blake2b512');
  await pipeline(fs.createReadStream(dosya), ozet);
  return ozet.digest('base64');
}

// Files below the folder, as paths relative to it with "\" separators (the
// client compares them with the paths of its installed files on Windows).
function dosyalariTopla(kok) {
  const sonuc = [];
  const gez = (klasor, parcalar) => {
    const girdiler = fs.readdirSync(klasor, { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1));
    for (const g of girdiler) {
      const tam = path.join(klasor, g.name);
      if (g.name.includes('\\')) throw new Error(`"${tam}": a "\\" in a file name cannot be told from a separator`);
      if (g.isDirectory()) gez(tam, [...parcalar, g.name]);
      else if (g.isFile()) sonuc.push({ tam, goreli: [...parcalar, g.name] });
      else throw new Error(`"${tam}" is neither a file nor a folder (links are not published)`);
    }
  };
  gez(kok, []);
  return sonuc;
}

function surumKlasoru(veriKlasoru, platform, shortVersion) {
  return path.join(veriKlasoru, 'releases', platform, String(shortVersion));
}

// Copies the folder into the data folder, writes its "hashes.json" and records
// the release. A failure leaves neither a half-copied folder nor a record.
async function surumYayinla(depo, veriKlasoru, secenekler) {
  const { kaynak, version, platform = 'windows', mandatory = false, changes = [] } = secenekler;
  const shortVersion = Number(secenekler.shortVersion);
  const date = secenekler.date ?? new Date().toISOString();
  if (!Number.isSafeInteger(shortVersion) || shortVersion < 0) throw new Error('short version must be a whole number >= 0');
  if (typeof version !== 'string' || version.trim() === '') throw new Error('version must be a non-empty text');
  if (!PLATFORM_DESENI.test(platform)) throw new Error('platform must match [a-z0-9_-]{1,32}');
  for (const c of changes) {
    if (typeof c?.message !== 'string' || !(c.type === null || typeof c.type === 'string')) {
      throw new Error('each change needs a text "message" and a text or null "type"');
    }
  }
  if (!fs.statSync(kaynak, { throwIfNoEntry: false })?.isDirectory()) throw new Error(`"${kaynak}" is not a folder`);
  if (depo.surum(platform, shortVersion)) throw new Error(`${platform} ${shortVersion} is already published`);

  const hedef = surumKlasoru(veriKlasoru, platform, shortVersion);
  if (fs.existsSync(hedef)) throw new Error(`"${hedef}" already exists; remove it or pick another short version`);
  fs.mkdirSync(path.dirname(hedef), { recursive: true });
  const gecici = fs.mkdtempSync(path.join(path.dirname(hedef), `.yayin-${shortVersion}-`));
  try {
    const hashes = [];
    for (const d of dosyalariTopla(kaynak)) {
      if (d.goreli.length === 1 && ['hashes.json', 'release.json', 'release.json.sig'].includes(d.goreli[0])) {
        throw new Error(`a release cannot hold its own "${d.goreli[0]}" at the top of the folder`);
      }
      const kopya = path.join(gecici, 'files', ...d.goreli);
      fs.mkdirSync(path.dirname(kopya), { recursive: true });
      fs.copyFileSync(d.tam, kopya);
      hashes.push({
        path: d.goreli.join('\\'),
        calculatedHash: await blake2b512Base64(kopya),
        length: fs.statSync(kopya).size,
      });
    }
    const hashesMetni = Buffer.from(JSON.stringify(hashes, null, 2));
    fs.writeFileSync(path.join(gecici, 'hashes.json'), hashesMetni);
    // The signed statement is in the folder before the release is offered.
    if (secenekler.bildirim) {
      const { json, imza } = secenekler.bildirim({ shortVersion, platform, hashesMetni });
      fs.writeFileSync(path.join(gecici, 'release.json'), json);
      fs.writeFileSync(path.join(gecici, 'release.json.sig'), imza);
    }
    fs.renameSync(gecici, hedef);
    try {
      depo.surumEkle({
        platform,
        shortVersion,
        version: version.trim(),
        changes: changes.map((c) => ({ type: c.type ?? null, message: c.message })),
        date,
        mandatory,
        klasor: path.relative(veriKlasoru, hedef),
      });
    } catch (hata) {
      fs.rmSync(hedef, { recursive: true, force: true });
      throw hata;
    }
    return { klasor: hedef, hashes };
  } finally {
    fs.rmSync(gecici, { recursive: true, force: true });
  }
}

function surumAdresi(temelAdres, platform, shortVersion) {
  return `${temelAdres}/guncellemeler/${platform}/${shortVersion}`;
}

// Exactly the keys the client's updater requires, "descriptipn" included.
function guncellemeBilgisi(depo, temelAdres) {
  return {
    appName: UYGULAMA_ADI,
    descriptipn: ACIKLAMA,
    items: depo.surumler().map((s) => ({
      version: s.version,
      shortVersion: s.short_version,
      changes: s.changes,
      date: s.date,
      mandatory: s.mandatory,
      url: surumAdresi(temelAdres, s.platform, s.short_version),
      platform: s.platform,
    })),
  };
}

// Maps "/<platform>/<shortVersion>/<file path>" to a file of a published
// release, or null. The file path may use "/" or "\" (as in "hashes.json").
function surumDosyasi(depo, veriKlasoru, istenen) {
  let cozulmus;
  try {
    cozulmus = decodeURIComponent(istenen);
  } catch {
    return null;
  }
  const parcalar = cozulmus.replace(/\\/g, '/').split('/').filter((p, i) => i > 0 || p !== '');
  if (parcalar.length < 3) return null;
  const [platform, kisa, ...dosya] = parcalar;
  if (!PLATFORM_DESENI.test(platform) || !/^\d{1,15}$/.test(kisa)) return null;
  if (dosya.some((p) => p === '' || p === '.' || p === '..' || p.includes('\0'))) return null;
  const surum = depo.surum(platform, Number(kisa));
  if (!surum) return null;
  const kok = path.resolve(veriKlasoru, surum.klasor);
  if (dosya.length === 1 && ['hashes.json', 'release.json', 'release.json.sig'].includes(dosya[0])) {
    return { dosya: path.join(kok, dosya[0]), json: dosya[0] !== 'release.json.sig' };
  }
  const filesKoku = path.join(kok, 'files');
  const tam = path.resolve(filesKoku, ...dosya);
  if (!tam.startsWith(filesKoku + path.sep)) return null;
  return fs.statSync(tam, { throwIfNoEntry: false })?.isFile() ? { dosya: tam, json: false } : null;
}

module.exports = { surumYayinla, guncellemeBilgisi, surumDosyasi, blake2b512Base64, UYGULAMA_ADI };
