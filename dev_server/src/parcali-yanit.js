'use strict';
// A large JSON reply written in slices. TLS encrypts all of one write before any of it
// reaches the socket: written whole, 27 MB would be encrypted before the first byte left,
// and the client would wait for that. In slices the client reads (and decrypts) the
// first ones while the server still encrypts the rest.
const DILIM = 256 * 1024;

// `json` is a Buffer; the reply gets its length, so it is not sent chunked.
function parcaliJsonGonder(res, json) {
  res.type('json').set('Content-Length', String(json.length));
  let konum = 0;
  const surdur = () => {
    while (konum < json.length) {
      const dilim = json.subarray(konum, konum + DILIM);
      konum += dilim.length;
      // Wait until the system took what is queued; a client that went away never drains,
      // and the rest is dropped with the response.
      if (!res.write(dilim)) return res.once('drain', surdur);
    }
    return res.end();
  };
  surdur();
}

module.exports = { parcaliJsonGonder, DILIM };
